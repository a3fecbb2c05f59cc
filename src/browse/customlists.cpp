/*
 * Carries out the main window's custom-list commands on top of the steps in CustomListStatements,
 * and keeps the custom-list menu's captions and visibility in step with the lists. add, setFlag
 * and clear run their work inside command, so an AppError is reported through reportDatabaseError
 * and goes no further; removeCurrent goes through setFlag. writeFlags sets the menu caption from
 * the re-read list's count whether the statements succeed or fail. customRecordCount and
 * visibleKinds work on menu items found by object name in the menu held by reference.
 */
#include "browse/customlists.h"

#include "browse/customliststatements.h"
#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "data/clientdataset.h"

#include <QAction>
#include <QMenu>

namespace brevanta
{

namespace
{

namespace CLS = CustomListStatements;

// The kinds in the order the menu holds them.
constexpr Kind kMenuOrder[] = {Kind::Strain, Kind::Oligo, Kind::Plasmid, Kind::Antibody, Kind::Inventory};
// The order in which the count refresh sets the captions.
constexpr Kind kCountOrder[] = {Kind::Plasmid, Kind::Strain, Kind::Oligo, Kind::Antibody, Kind::Inventory};

// Looks the ID field up by name on every call and reads it as an integer from the given row.
int idOf(const ClientDataset &rows, int row)
{
    return rows.intValue(row, rows.fieldIndex(QStringLiteral("ID")));
}

} // namespace

CustomLists::CustomLists(DataModule &dmod, QMenu &menu) : m_dmod(dmod), m_menu(menu) {}

// Runs body and turns an AppError into the database error report titled for custom-list changes;
// exceptions of other types pass through unchanged.
void CustomLists::command(const std::function<void()> &body)
{
    try {
        body();
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Changing the custom list"));
    }
}

QAction *CustomLists::menuItem(Kind kind) const
{
    return m_menu.findChild<QAction *>(CLS::menuItemName(kind));
}

void CustomLists::writeFlags(Kind kind, const QList<int> &ids, int value)
{
    // Looked up before the statements run so that both the success and the failure path can set
    // the caption; when no item is found, the caption is skipped.
    QAction *item = menuItem(kind);
    try {
        const int n = CLS::setFlags(m_dmod, kind, ids, value);
        if (item)
            item->setText(CLS::changeCaption(kind, n));
    } catch (const AppError &) {
        // The records before the failing one are on the list: so says the caption.
        if (item)
            item->setText(CLS::changeCaption(kind, m_dmod.customDataset(kind)->recordCount()));
        // Rethrown after the caption is set, so the surrounding command reports it.
        throw;
    }
}

void CustomLists::add(Kind kind, const QList<int> &ids)
{
    if (ids.isEmpty())
        return;
    command([&] {
        // Only an add of several records moves the current row; a negative result of rowById
        // leaves the current row unchanged.
        if (ids.size() > 1) {
            // The last record taken is the current row, as if each had been visited.
            ClientDataset &rows = *m_dmod.dataset(kind);
            const int last = rows.rowById(ids.last());
            if (last >= 0)
                rows.setCurrentRow(last);
        }
        writeFlags(kind, ids, 1);
        // The message depends on the count alone: one id gives the single-record text, two or more
        // give the plural text.
        prompter().message(CLS::addedMessage(kind, ids.size() > 1));
    });
}

void CustomLists::setFlag(Kind kind, int value, int id)
{
    command([&] { writeFlags(kind, {id}, value); });
}

void CustomLists::removeCurrent(Kind kind)
{
    const ClientDataset &rows = *m_dmod.customDataset(kind);
    // An empty list, or one with no current row, runs no statement at all.
    if (rows.recordCount() == 0 || rows.currentRow() < 0)
        return;
    setFlag(kind, 0, idOf(rows, rows.currentRow()));
}

void CustomLists::clear(Kind kind)
{
    command([&] {
        CLS::clear(m_dmod, kind);
        if (QAction *item = menuItem(kind))
            item->setText(CLS::clearedCaption(kind));
    });
}

// Only counts above zero are written, so an empty list keeps whatever caption it had, but the
// third loop hides its item.
void CustomLists::customRecordCount()
{
    // The counts are of every row: rows still to come are read first.
    for (Kind kind : kMenuOrder)
        m_dmod.customDataset(kind)->readAllRows();
    for (Kind kind : kCountOrder) {
        const int n = m_dmod.customDataset(kind)->recordCount();
        if (QAction *item = menuItem(kind); item && n > 0)
            item->setText(CLS::countCaption(kind, n));
    }
    for (Kind kind : kMenuOrder)
        if (QAction *item = menuItem(kind))
            item->setVisible(m_dmod.customDataset(kind)->recordCount() > 0);
}

QList<Kind> CustomLists::visibleKinds() const
{
    QList<Kind> kinds;
    for (Kind kind : kMenuOrder)
        if (const QAction *item = menuItem(kind); item && item->isVisible())
            kinds.append(kind);
    return kinds;
}

} // namespace brevanta
