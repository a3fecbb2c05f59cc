#pragma once

#include "core/kind.h"
#include "labels/labeldialog.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace brevanta
{

class ClientDataset;
class DataModule;
class ReportCommands;

// The "Labels.." command of every record page and custom list: a button
// beside the page's "Print" button opens the label dialog for the page's
// kind; its labels go to the report preview (with its Print and Export) or
// straight to a PDF file through the report commands' export.
class LabelCommands : public QObject
{
    Q_OBJECT
public:
    // The IDs of a grid's selected rows (the grids live above this library).
    using SelectedIds = std::function<QList<int>(const QString &grid)>;

    LabelCommands(DataModule &dmod, ReportCommands &reports, SelectedIds selectedIds, QWidget *window);
    ~LabelCommands() override;

    // "Labels..": the dialog, then the preview or the PDF; errors are shown.
    void openLabels(Kind kind, bool custom);

    // The dataset rows a scope covers, in the grid's order: the current row,
    // the selected rows (the current one when none is selected) or every row.
    std::vector<int> rowsFor(Kind kind, bool custom, LabelScope scope) const;
    ClientDataset &dataset(Kind kind, bool custom) const;

    // Lays out and shows or writes labels without the dialog; throws AppError.
    void print(Kind kind, bool custom, LabelScope scope, const LabelOptions &options, LabelDialog::Output output);

    // The codes of the last labels printed, in order (for tests and the window's status).
    const QStringList &lastCodes() const { return m_lastCodes; }

private:
    DataModule &m_dmod;
    ReportCommands &m_reports;
    SelectedIds m_selectedIds;
    QPointer<QWidget> m_window;
    QStringList m_lastCodes;
};

} // namespace brevanta
