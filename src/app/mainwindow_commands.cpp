// Page switching, the database menu, exit and the account page.

#include "app/mainwindow.h"
#include "app/mainwindow_tables.h"
#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "users/session.h"
#include "users/useraccounts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

namespace brevanta
{

// Walks every kKindPages entry and acts on each one whose kind matches, so a kind with no entry
// changes nothing. The search kind is set before the page is shown and its search columns are
// filled.
void MainWindow::showKindPage(Kind kind)
{
    for (const shell::KindPageSpec &spec : shell::kKindPages) {
        if (spec.kind != kind)
            continue;
        m_searchCombobox->setCurrentIndex(spec.searchIndex);
        showPage(QLatin1String(spec.page));
        fillSearchColumns(spec.columnSection);
    }
}

void MainWindow::showSettings()
{
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QStringLiteral("Startpage"));
    resetImportWizard(Kind::Strain);
}

void MainWindow::showSearchKindPage()
{
    // Maps the search combo's current index back to the first kind page with that search index,
    // then focuses its button, shows its page and fills its columns.
    const int item = m_searchCombobox->currentIndex();
    for (const shell::KindPageSpec &spec : shell::kKindPages) {
        if (spec.searchIndex != item)
            continue;
        if (auto *button = findChild<QPushButton *>(QLatin1String(spec.button)))
            button->setFocus();
        showPage(QLatin1String(spec.page));
        fillSearchColumns(spec.columnSection);
        return;
    }
    // Reached only when no kind page uses the index. Index 5 shows the custom list and fills
    // column section 4; any other unmatched index does nothing.
    if (item == 5) {
        if (auto *button = findChild<QPushButton *>(QStringLiteral("CustomButton")))
            button->setFocus();
        showCustomList();
        fillSearchColumns(4);
    }
}

void MainWindow::showSpeciesPage()
{
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QStringLiteral("SpeciesPage"));
}

void MainWindow::showColumnSettings()
{
    showSettings();
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QStringLiteral("StrainColumns"));
}

void MainWindow::hideGridHelp()
{
    setGridHelpVisible(false);
}

void MainWindow::exitProgram()
{
    // close runs the window's own close handling, and quit then ends the event loop.
    close();
    QCoreApplication::quit();
}

// Calls the given member of the data module with the prompter. An AppError is reported with empty
// context text instead of leaving the menu command.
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
    // Converting needs the Admin gate; when the gate is refused, nothing runs.
    if (checkGate(Gate::Admin, m_dmod, prompter()))
        databaseCommand(&DataModule::convertToUtf8);
}

void MainWindow::addAccount()
{
    m_accounts->addAccount();
}

void MainWindow::editAccount()
{
    m_accounts->editAccount();
}

void MainWindow::deleteAccount()
{
    m_accounts->deleteAccount();
}

} // namespace brevanta
