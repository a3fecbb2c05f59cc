/*
 * KindCommands passes its kind, with each command, on to the host's record workflow, custom lists,
 * print menus or mark statements. makeRecordPopup builds a grid menu from a kPopups row: a
 * Highlight submenu with On and Off, the kPopupItems rows, an optional custom-list item, and oligo
 * extras. Every action calls through a pointer to the given KindCommands, so that object must
 * outlive the menu.
 */
#include "app/pagecommands.h"

#include "app/pagehost.h"
#include "app/widgetmaking.h"
#include "browse/gridexport.h"
#include "browse/markstatements.h"
#include "browse/oligosequencesearch.h"
#include "browse/recordgrid.h"
#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "reports/printmenus.h"
#include "reports/reportcommands.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>

namespace brevanta
{

namespace
{
using ui::s;

// Uses the menu as the connection's context, so the connection ends when the menu is destroyed.
template <typename Fn> QAction *addItem(QMenu *menu, const QString &name, const QString &caption, Fn &&fn)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, menu, std::forward<Fn>(fn));
    return action;
}
} // namespace

void KindCommands::add()
{
    m_host.records().create(m_kind);
}

void KindCommands::edit()
{
    m_host.records().editCurrent(m_kind);
}

void KindCommands::showHistory()
{
    m_host.records().showHistory(m_kind);
}

void KindCommands::duplicateSelection()
{
    m_host.records().duplicateSelection(m_kind);
}

void KindCommands::duplicateCurrent()
{
    m_host.records().duplicateCurrent(m_kind);
}

void KindCommands::remove()
{
    m_host.records().remove(m_kind);
}

// If the kind has no print menu, the click does nothing; otherwise the menu opens at the mouse
// pointer.
void KindCommands::print()
{
    if (const PrintMenuSpec *spec = printMenuFor(m_kind, false))
        m_host.reports().menu(printMenuIndex(*spec))->popup(QCursor::pos());
}

void KindCommands::exportSpreadsheet()
{
    // Indexed by the Kind's integer value, so these kKindCount names must follow the order of
    // Kind.
    static const char *const sheetNames[kKindCount] = {"Strains", "Plasmids",  "Oligos",      "Antibodies", "Inventory",
                                                       "Species", "Locations", "Antibiotics", "Users"};
    RecordGrid *grid = m_host.mainGrid(m_kind);
    // A kind with no main grid has nothing to export.
    if (!grid)
        return;
    const QString sheet = s(sheetNames[static_cast<int>(m_kind)]);
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Export to spreadsheet");
    dialog.filter = QStringLiteral("Excel workbooks (*.xlsx)|*.xlsx");
    dialog.defaultSuffix = QStringLiteral("xlsx");
    dialog.fileName = sheet + QStringLiteral(".xlsx");
    const std::optional<QString> file = prompter().saveFile(dialog);
    // A cancelled dialog (nullopt) or an empty file name ends the command quietly.
    if (!file || file->isEmpty())
        return;
    // The cursor is restored on success and in the AppError branch, before the error message is
    // shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        GridExport::writeSpreadsheet(*grid, *file, sheet);
        QApplication::restoreOverrideCursor();
    } catch (const AppError &e) {
        QApplication::restoreOverrideCursor();
        prompter().error(e.message());
    }
}

void KindCommands::addToCustomList()
{
    m_host.customLists().add(m_kind, m_host.recordContext().commandIds(m_kind));
}

void KindCommands::markSelection(int nValue)
{
    markRows(m_host.recordContext().commandIds(m_kind), nValue);
}

void KindCommands::markCurrent(int nValue)
{
    markRows(m_host.recordContext().currentIds(m_kind), nValue);
}

// A failure is reported through reportDatabaseError and, unlike the search bar, is not retried.
void KindCommands::markRows(const QList<int> &ids, int nValue)
{
    try {
        MarkStatements::markRows(m_host.dmod(), m_kind, ids, nValue);
    } catch (const AppError &e) {
        reportDatabaseError(m_host.dmod(), e, QStringLiteral("Marking the records"));
    }
}

QMenu *makeRecordPopup(const shell::PopupSpec &spec, KindCommands &commands, QWidget *parent)
{
    auto *popup = new QMenu(parent);
    const QString name = s(spec.popup);
    popup->setObjectName(name);
    const bool selection = spec.selection;
    KindCommands *c = &commands;
    // The selection flag is fixed when the menu is built, so each mark value becomes a no-argument
    // action that runs either markSelection or markCurrent.
    const auto mark = [c, selection](int nValue) {
        return [c, selection, nValue] { selection ? c->markSelection(nValue) : c->markCurrent(nValue); };
    };
    QMenu *highlight = popup->addMenu(QStringLiteral("Highlight"));
    highlight->setObjectName(s(spec.highlight));
    highlight->menuAction()->setObjectName(s(spec.highlight) + QStringLiteral("Item"));
    addItem(highlight, s(spec.on), QStringLiteral("On"), mark(1));
    addItem(highlight, s(spec.off), QStringLiteral("Off"), mark(0));
    for (const PopupItem &item : kPopupItems) {
        // Chooses the member once per item; on the Species pop-up (selection false), "Duplicate"
        // runs duplicateCurrent.
        void (KindCommands::*run)() = selection ? item.onSelection : item.onCurrent;
        // The object name is the pop-up name plus the suffix, e.g. "StrainPopup" with "AddNew"
        // gives "StrainPopupAddNew".
        addItem(popup, name + s(item.suffix), s(item.caption), [c, run] { (c->*run)(); });
    }
    // Species has no addCustom name, so its pop-up gets no custom-list item.
    if (spec.addCustom)
        addItem(popup, s(spec.addCustom), QStringLiteral("Add  to Custom list"), [c] { c->addToCustomList(); });
    if (spec.kind == Kind::Oligo) // "Reverse complement" of the current oligo
        OligoSequenceSearch::addToPopup(*popup, commands.host().dmod());
    return popup;
}

} // namespace brevanta
