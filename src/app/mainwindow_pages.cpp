// Moving between the pages, the database commands, exit, and the one-line
// forwards to the parts that own the behaviour.

#include "app/clicklabel.h"
#include "app/customlistpage.h"
#include "app/mainmenus.h"
#include "app/mainwindow.h"
#include "app/mainwindow_tables.h"
#include "app/pagehost.h"
#include "app/searchbar.h"
#include "app/settingspage.h"
#include "browse/browsekinds.h"
#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "data/datamodule.h"
#include "import/importkinds.h"
#include "import/importwizards.h"
#include "users/session.h"

#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace brevanta
{

RecordWorkflow &MainWindow::records()
{
    return m_host->records();
}

ReportCommands &MainWindow::reports()
{
    return m_host->reports();
}

RecordGrid *MainWindow::grid(const QString &name) const
{
    return m_host->grid(name);
}

int MainWindow::speciesKey() const
{
    return m_searchBar->speciesKey();
}

int MainWindow::searchKind() const
{
    return m_searchBar->searchKind();
}

void MainWindow::fillSearchColumns(int section)
{
    m_searchBar->fillSearchColumns(section);
}

// Scans every tab for a page with the given object name. With duplicate names the last match wins,
// and an unknown name leaves the current tab unchanged.
void MainWindow::showPage(const QString &name)
{
    for (int i = 0; i < m_pageControl->count(); ++i)
        if (m_pageControl->widget(i)->objectName() == name)
            m_pageControl->setCurrentIndex(i);
}

void MainWindow::showSettingsPage(const QString &name)
{
    m_settings->showPage(name);
}

QString MainWindow::currentPageName() const
{
    // Returns an empty string when the tab control has no current widget.
    return m_pageControl->currentWidget() ? m_pageControl->currentWidget()->objectName() : QString();
}

QString MainWindow::currentSettingsPageName() const
{
    return m_settings->currentPageName();
}

// Only custom-list pages cast to CustomListPage; on any other tab, or with no tab, the result is
// nullopt.
std::optional<Kind> MainWindow::currentCustomKind() const
{
    if (const auto *page = qobject_cast<const CustomListPage *>(m_pageControl->currentWidget()))
        return page->kind();
    return std::nullopt;
}

// For each kKindPages entry of the kind, the search kind is set before the page switch and the
// column refill, so the columns match the shown page.
void MainWindow::showKindPage(Kind kind)
{
    for (const shell::KindPageSpec &spec : shell::kKindPages) {
        if (spec.kind != kind)
            continue;
        m_dmod.setKindReadFirst(kind); // its rows still to come before the others'
        m_searchBar->setSearchKind(spec.searchIndex);
        showPage(QLatin1String(spec.page));
        m_searchBar->fillSearchColumns(spec.columnSection);
    }
}

// Settings always opens on Startpage and returns the strain import wizard to its start.
void MainWindow::showSettings()
{
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QStringLiteral("Startpage"));
    m_settings->resetImportWizard(Kind::Strain);
}

// The matching entry's position i also indexes m_kindButtons, so that list must follow kKindPages
// order. When no kind matches and the item is the custom-list entry, the custom list opens with
// column section 4.
void MainWindow::showSearchKindPage()
{
    const int item = m_searchBar->searchKind();
    for (int i = 0; i < int(std::size(shell::kKindPages)); ++i) {
        const shell::KindPageSpec &spec = shell::kKindPages[i];
        if (spec.searchIndex != item)
            continue;
        m_kindButtons.at(i)->setFocus();
        showPage(QLatin1String(spec.page));
        m_searchBar->fillSearchColumns(spec.columnSection);
        return;
    }
    if (item == kCustomSearchKind) {
        m_customButton->setFocus();
        showCustomList();
        m_searchBar->fillSearchColumns(4);
    }
}

void MainWindow::showSpeciesPage()
{
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QStringLiteral("SpeciesPage"));
}

// showSettings runs first so the settings tab is current, then StrainColumns replaces Startpage
// inside it.
void MainWindow::showColumnSettings()
{
    showSettings();
    showSettingsPage(QStringLiteral("StrainColumns"));
}

void MainWindow::updateCustomListCounts()
{
    m_host->customLists().customRecordCount();
}

// Switches to the custom page for the kind and fills the search columns from the kind's kKindPages
// entry. If no custom page has that kind, nothing changes.
void MainWindow::openCustomList(Kind kind)
{
    for (CustomListPage *page : m_customPages) {
        if (page->kind() != kind)
            continue;
        m_searchBar->setSearchKind(kCustomSearchKind);
        m_pageControl->setCurrentWidget(page);
        for (const shell::KindPageSpec &spec : shell::kKindPages)
            if (spec.kind == kind)
                m_searchBar->fillSearchColumns(spec.columnSection);
    }
}

// Counts are refreshed before visibleKinds is read. With no visible lists a message explains how
// to fill one; with exactly one it opens directly; with several a popup at the cursor lets the
// user choose.
void MainWindow::showCustomList()
{
    updateCustomListCounts();
    const QList<Kind> shown = m_host->customLists().visibleKinds();
    if (shown.isEmpty())
        prompter().message(QStringLiteral("You need to add data to the custom list first.\n"
                                          "Click \"(+) Custom list\" to copy data to the custom list."));
    else if (shown.size() == 1)
        openCustomList(shown.first());
    else
        m_menus->customPopup()->popup(QCursor::pos());
}

void MainWindow::setGridHelpVisible(bool visible)
{
    m_dragColumnLabel->setVisible(visible);
    m_hideLabel->setVisible(visible);
}

void MainWindow::exitProgram()
{
    // quit asks the event loop to end after close has been requested.
    close();
    QCoreApplication::quit();
}

// Runs the given DataModule member with the window's prompter. An AppError is reported with an
// empty context text; other exception types are not caught here.
void MainWindow::databaseCommand(void (DataModule::*command)(Prompter &))
{
    try {
        (m_dmod.*command)(prompter());
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QString());
    }
}

void MainWindow::copyDatabase()
{
    databaseCommand(&DataModule::copyDatabase);
}

void MainWindow::changeDatabase()
{
    databaseCommand(&DataModule::changeDatabase);
}

void MainWindow::convertDatabaseToUtf8()
{
    // Only the UTF-8 conversion passes the Admin gate first; copying and changing the database run
    // without a gate.
    if (checkGate(Gate::Admin, m_dmod, prompter()))
        databaseCommand(&DataModule::convertToUtf8);
}

void MainWindow::importRecords(Kind kind)
{
    showPage(QStringLiteral("Settingpage"));
    m_settings->showImportWizard(kind, true);
}

void MainWindow::showImportedRecords(Kind kind)
{
    if (importKind(kind).showsKindPageByNavigation) {
        showKindPage(kind);
        return;
    }
    for (const shell::KindPageSpec &spec : shell::kKindPages)
        if (spec.kind == kind)
            showPage(QLatin1String(spec.page));
}

void MainWindow::clearImportSelectionLabels()
{
    m_imports->clearSelectionLabels();
}

} // namespace brevanta
