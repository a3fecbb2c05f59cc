#pragma once

// The commands a page runs on its kind's records, and the grid pop-up menus
// built from their tables. A new command on a kind's records is a function
// of KindCommands; a new pop-up item is a row of kPopupItems; a new page
// button is an entry of the page's command row (recordpage.cpp,
// referencelistpage.cpp, customlistpage.cpp).

#include "app/mainwindow_tables.h"
#include "core/kind.h"

#include <QList>

class QMenu;
class QWidget;

namespace brevanta
{

class PageHost;

// The record commands of one kind: they hand the kind to the record
// workflow, the custom lists, the colour marks and the print menus, and show
// their own errors.
class KindCommands
{
public:
    KindCommands(PageHost &host, Kind kind) : m_host(host), m_kind(kind) {}

    Kind kind() const { return m_kind; }
    PageHost &host() const { return m_host; }

    void add();
    void edit();
    // "History..": the current record's changes.
    void showHistory();
    void duplicateSelection();
    // The species pop-up's "Duplicate": the current row alone.
    void duplicateCurrent();
    void remove();
    // The kind's print menu at the mouse pointer.
    void print();
    // "(+) Custom list": the selected rows (or the current one) onto the kind's list.
    void addToCustomList();
    // "Highlight": the colour mark nValue on the selected rows or on the current row.
    void markSelection(int nValue);
    void markCurrent(int nValue);
    // "Export to spreadsheet..": the kind's grid (its shown columns in their
    // order; the selected rows when two or more are, else the current view)
    // to an .xlsx file named in the save dialog.
    void exportSpreadsheet();

private:
    void markRows(const QList<int> &ids, int nValue);

    PageHost &m_host;
    Kind m_kind;
};

// An item of every grid pop-up after "Highlight": its objectName is the
// pop-up's name with the suffix; it runs onSelection on a page whose pop-up
// acts on the selected rows, onCurrent on one that acts on the current row.
struct PopupItem {
    const char *suffix;
    const char *caption;
    void (KindCommands::*onSelection)();
    void (KindCommands::*onCurrent)();
};
inline constexpr PopupItem kPopupItems[] = {
    {"AddNew", "Add new", &KindCommands::add, &KindCommands::add},
    {"Duplicate", "Duplicate", &KindCommands::duplicateSelection, &KindCommands::duplicateCurrent},
    {"EditData", "Edit data", &KindCommands::edit, &KindCommands::edit},
    {"History", "History..", &KindCommands::showHistory, &KindCommands::showHistory},
    {"ExportSheet", "Export to spreadsheet..", &KindCommands::exportSpreadsheet, &KindCommands::exportSpreadsheet},
};

// The pop-up menu of a kind's grid from its row of kPopups, acting through commands.
QMenu *makeRecordPopup(const shell::PopupSpec &spec, KindCommands &commands, QWidget *parent);

} // namespace brevanta
