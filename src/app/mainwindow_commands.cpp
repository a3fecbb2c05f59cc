// Page switching, the database menu, exit and the account page.

#include "app/mainwindow.h"
#include "app/mainwindow_tables.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "users/session.h"
#include "users/useraccounts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

namespace brevanta
{

void MainWindow::showKindPage(Kind kind)
{
    for (const shell::KindPageSpec &spec : shell::kKindPages) {
        if (spec.kind != kind)
            continue;
        m_searchCombobox->setCurrentIndex(spec.searchIndex);
        showPage(QLatin1String(spec.page));
        FillSearchColumns(spec.columnSection);
    }
}

void MainWindow::StrainMenuButtonClick()
{
    showKindPage(Kind::Strain);
}
void MainWindow::OligoMenuButtonClick()
{
    showKindPage(Kind::Oligo);
}
void MainWindow::PlasmidsMenuButtonClick()
{
    showKindPage(Kind::Plasmid);
}
void MainWindow::AntibodyMenuButtonClick()
{
    showKindPage(Kind::Antibody);
}
void MainWindow::InventoryMenuButtonClick()
{
    showKindPage(Kind::Inventory);
}

void MainWindow::SettingsMenuButtonClick()
{
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QStringLiteral("Startpage"));
    resetImportWizard(Kind::Strain);
}

void MainWindow::SearchComboboxChange()
{
    const int item = m_searchCombobox->currentIndex();
    for (const shell::KindPageSpec &spec : shell::kKindPages) {
        if (spec.searchIndex != item)
            continue;
        if (auto *button = findChild<QPushButton *>(QLatin1String(spec.button)))
            button->setFocus();
        showPage(QLatin1String(spec.page));
        FillSearchColumns(spec.columnSection);
        return;
    }
    if (item == 5) {
        if (auto *button = findChild<QPushButton *>(QStringLiteral("CustomButton")))
            button->setFocus();
        CustomButtonClick();
        FillSearchColumns(4);
    }
}

void MainWindow::OpenSpeciesClick()
{
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QStringLiteral("SpeciesPage"));
}

void MainWindow::OpenSettingsClick()
{
    SettingsMenuButtonClick();
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QStringLiteral("Startpage"));
}

void MainWindow::Showhidecolumns1Click()
{
    SettingsMenuButtonClick();
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QStringLiteral("StrainColumns"));
}

void MainWindow::HideLabelClick()
{
    setGridHelpVisible(false);
}

void MainWindow::Exit1Click()
{
    close();
    QCoreApplication::quit();
}

void MainWindow::databaseCommand(void (DataModule::*command)(Prompter &))
{
    try {
        (m_dmod.*command)(prompter());
    } catch (const AppError &e) {
        prompter().error(e.message());
    }
}

void MainWindow::Makeacopy1Click()
{
    databaseCommand(&DataModule::Makeacopy1Click);
}

void MainWindow::Load1Click()
{
    databaseCommand(&DataModule::Load1Click);
}

void MainWindow::ConvertToUtf81Click()
{
    if (checkGate(Gate::Admin, m_dmod, prompter()))
        databaseCommand(&DataModule::ConvertToUtf8Click);
}

void MainWindow::Button55Click()
{
    m_accounts->CreateNewUser();
}

void MainWindow::Button56Click()
{
    m_accounts->EditCurrentUseraccount();
}

void MainWindow::Button57Click()
{
    m_accounts->DeleteUserAccount();
}

} // namespace brevanta
