#pragma once

#include "records/recordworkflow.h"

namespace brevanta
{

class PageHost;
class RecordGrid;

// What the record workflow, the colour marks and the custom lists read from
// the main window: the logged-in account's gates, the grids' selected rows
// (through the page host), the species filter and the window that owns the
// record dialogs.
class WindowContext : public RecordContext
{
public:
    WindowContext(PageHost &host, QWidget &window) : m_host(host), m_window(window) {}

    int rightsLevel() const override;
    // The session's gates: a level outside 0..3 passes none.
    bool canWrite() const override;
    bool canDelete() const override;
    // The selected rows of the kind's main grid in selection order; grids
    // without multiple selection answer with their current row.
    QList<int> selectedIds(Kind kind, const ClientDataset &rows) const override;
    int speciesFilterKey() const override;
    QWidget *dialogOwner() const override;

    // The rows a command on the selection acts on (marks, "(+) Custom list"):
    // every selected row when two or more are selected, the current row when
    // one is, none when none is. Grids without multiple selection: the current row.
    QList<int> commandIds(Kind kind) const;
    // The current row's key of the kind's main grid, or none.
    QList<int> currentIds(Kind kind) const;

    // The main grid of a kind (nullptr while it is no record grid).
    RecordGrid *mainGrid(Kind kind) const;

private:
    PageHost &m_host;
    QWidget &m_window;
};

} // namespace brevanta
