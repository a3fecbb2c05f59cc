// The record commands of the main window: the page buttons, "File" / "Create
// new", the Settings pages' buttons and the grid pop-ups hand their kind to
// the record workflow; "Highlight" marks rows. Every command shows its errors.

#include "app/mainwindow_records.h"
#include "app/mainwindow.h"
#include "browse/markstatements.h"
#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/prompter.h"

#include "app/widgetmaking.h"
#include <QMenu>

namespace brevanta
{

namespace
{

using ui::s;

// A grid's pop-up menu: "Highlight" with "On" and "Off", "Add new",
// "Duplicate", "Edit data" and, for the five main kinds, "Add  to Custom list".
struct PopupSpec {
    Kind kind;
    // Object name of the grid that receives this popup.
    const char *grid;
    // Object name of the popup, also used as the prefix of the Add new, Duplicate, Edit data and
    // History item names.
    const char *popup;
    const char *highlight;
    const char *on;
    const char *off;
    const char *addCustom; // nullptr: the kind has no custom list
    bool selection;        // marks and duplicates the selected rows, else the current row
};
// Holds one entry per kind whose grid gets a popup. Only Species marks and duplicates the current
// row and has no custom-list item.
constexpr PopupSpec kPopups[] = {
    {Kind::Strain, "StrainGrid", "StrainPopup", "Markup1", "On1", "Off1", "CopytoCustomlist1", true},
    {Kind::Oligo, "OligoGrid", "OligoPopup", "MenuItem13", "MenuItem14", "MenuItem15", "AddtoCustomlist1", true},
    {Kind::Antibody, "AntibodyGrid", "AntibodyPopup", "MenuItem16", "MenuItem17", "MenuItem18", "AddtoCustomlist2",
     true},
    {Kind::Plasmid, "PlasmidGrid", "PlasmidPopup", "MenuItem19", "MenuItem20", "MenuItem21", "AddtoCustomlist3", true},
    {Kind::Inventory, "InventoryGrid", "InventoryPopup", "MenuItem293", "MenuItem294", "MenuItem295", "MenuItem301",
     true},
    {Kind::Species, "SpeciesGrid", "SpeciesPopup", "Highlight1", "On2", "Off2", nullptr, false},
};

// Works like the menu helper elsewhere, but takes QString names and has no shortcut.
template <typename Fn> QAction *addItem(QMenu *menu, const QString &name, const QString &caption, Fn &&fn)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, menu, std::forward<Fn>(fn));
    return action;
}

} // namespace

// RecordParts is a complete type here through mainwindow_records.h, so the delete runs its
// destructor.
void MainWindow::RecordPartsDeleter::operator()(RecordParts *parts) const
{
    delete parts;
}

RecordWorkflow &MainWindow::records()
{
    return m_recordParts->workflow;
}

void MainWindow::wireRecordCommands()
{
    // RecordParts binds to *m_customPopup, so buildCustomPopup must already have run. reset
    // destroys any earlier parts.
    m_recordParts.reset(new RecordParts(*this, m_dmod, *m_customPopup));
    // Refreshes the custom-list counts each time the custom popup is about to open.
    connect(m_customPopup, &QMenu::aboutToShow, this, &MainWindow::updateCustomListCounts);
    for (const PopupSpec &spec : kPopups)
        buildRecordPopup(spec.kind);
}

// The grid is looked up by object name. If no grid matches, the popup is still built as a child of
// the window but is attached to nothing.
void MainWindow::buildRecordPopup(Kind kind)
{
    for (const PopupSpec &spec : kPopups) {
        if (spec.kind != kind)
            continue;
        auto *popup = new QMenu(this);
        popup->setObjectName(s(spec.popup));
        const QString name = s(spec.popup);
        const bool selection = spec.selection;
        // mark(n) returns a command bound to n: "On" passes 1 and "Off" passes 0. selection picks
        // the selected rows or only the current row.
        const auto mark = [this, kind, selection](int nValue) {
            return [this, kind, selection, nValue] {
                selection ? markSelection(kind, nValue) : markCurrent(kind, nValue);
            };
        };
        QMenu *highlight = popup->addMenu(QStringLiteral("Highlight"));
        highlight->setObjectName(s(spec.highlight));
        highlight->menuAction()->setObjectName(s(spec.highlight) + QStringLiteral("Item"));
        addItem(highlight, s(spec.on), QStringLiteral("On"), mark(1));
        addItem(highlight, s(spec.off), QStringLiteral("Off"), mark(0));
        // Item names are the popup name plus a suffix, for example "StrainPopup" gives
        // "StrainPopupAddNew".
        addItem(popup, name + QStringLiteral("AddNew"), QStringLiteral("Add new"), [this, kind] { addRecord(kind); });
        addItem(popup, name + QStringLiteral("Duplicate"), QStringLiteral("Duplicate"),
                [this, kind, selection] { selection ? duplicateSelection(kind) : duplicateCurrent(kind); });
        addItem(popup, name + QStringLiteral("EditData"), QStringLiteral("Edit data"),
                [this, kind] { editRecord(kind); });
        // History: the current record's changes.
        addItem(popup, name + QStringLiteral("History"), QStringLiteral("History.."),
                [this, kind] { records().showHistory(kind); });
        if (spec.addCustom)
            addItem(popup, s(spec.addCustom), QStringLiteral("Add  to Custom list"),
                    [this, kind] { addToCustomList(kind); });
        if (RecordGrid *grid = findChild<RecordGrid *>(s(spec.grid)))
            grid->setPopupMenu(popup);
    }
}

void MainWindow::addRecord(Kind kind)
{
    records().create(kind);
}

void MainWindow::editRecord(Kind kind)
{
    records().editCurrent(kind);
}

void MainWindow::duplicateSelection(Kind kind)
{
    records().duplicateSelection(kind);
}

void MainWindow::duplicateCurrent(Kind kind)
{
    records().duplicateCurrent(kind);
}

void MainWindow::deleteRecord(Kind kind)
{
    records().remove(kind);
}

// Takes the ids from the context's commandIds, while markCurrent uses currentIds; both go through
// markRows.
void MainWindow::markSelection(Kind kind, int nValue)
{
    markRows(kind, m_recordParts->context.commandIds(kind), nValue);
}

void MainWindow::markCurrent(Kind kind, int nValue)
{
    markRows(kind, m_recordParts->context.currentIds(kind), nValue);
}

// An AppError from MarkStatements is reported with the "Marking the records" context instead of
// leaving this method.
void MainWindow::markRows(Kind kind, const QList<int> &ids, int nValue)
{
    try {
        MarkStatements::markRows(m_dmod, kind, ids, nValue);
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Marking the records"));
    }
}

} // namespace brevanta
