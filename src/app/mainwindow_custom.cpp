// The custom lists in the main window: "(+) Custom list", "Remove", "Clear
// list", the "Custom list" button and the menu of custom pages.

#include "app/mainwindow.h"
#include "app/mainwindow_records.h"
#include "app/mainwindow_tables.h"
#include "browse/browsekinds.h"
#include "core/prompter.h"

#include <QComboBox>
#include <QCursor>
#include <QMenu>

namespace brevanta
{

void MainWindow::addToCustomList(Kind kind)
{
    // The ids that the record context gives for this kind's command are added to that kind's
    // custom list.
    m_recordParts->customLists.add(kind, m_recordParts->context.commandIds(kind));
}

void MainWindow::removeFromCustomList(Kind kind)
{
    m_recordParts->customLists.removeCurrent(kind);
}

void MainWindow::clearCustomList(Kind kind)
{
    m_recordParts->customLists.clear(kind);
}

void MainWindow::updateCustomListCounts()
{
    // Called for its effect of refreshing the counts; no result is used here.
    m_recordParts->customLists.customRecordCount();
}

void MainWindow::openCustomList(Kind kind)
{
    for (const shell::CustomPageSpec &page : shell::kCustomPages) {
        if (page.kind != kind)
            continue;
        // The search kind switches to the custom one before the page of the matching custom spec
        // is shown and its kind's search columns are filled.
        m_searchCombobox->setCurrentIndex(kCustomSearchKind);
        showPage(QLatin1String(page.page));
        for (const shell::KindPageSpec &spec : shell::kKindPages)
            if (spec.kind == kind)
                fillSearchColumns(spec.columnSection);
    }
}

void MainWindow::showCustomList()
{
    // The counts are refreshed first so visibleKinds reflects the lists as they are now. With no
    // list, a message is shown; with exactly one, it opens; with more, the menu of lists pops up
    // at the cursor.
    updateCustomListCounts();
    const QList<Kind> shown = m_recordParts->customLists.visibleKinds();
    if (shown.isEmpty())
        prompter().message(QStringLiteral("You need to add data to the custom list first.\n"
                                          "Click \"(+) Custom list\" to copy data to the custom list."));
    else if (shown.size() == 1)
        openCustomList(shown.first());
    else
        m_customPopup->popup(QCursor::pos());
}

} // namespace brevanta
