// Page switching, the database menu, exit and the account page.

#include "app/errors.h"
#include "app/prompter.h"
#include "app/tfm.h"
#include "app/tfm_tables.h"
#include "users/useraccounts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

namespace brevanta
{

// Each kKindPages entry for this kind sets the search kind, shows its page and refills the search
// columns; a kind with no entry changes nothing.
void TFm::showKindPage(Kind kind)
{
    for (const tfm::KindPageSpec &spec : tfm::kKindPages) {
        if (spec.kind != kind)
            continue;
        m_searchCombobox->setCurrentIndex(spec.searchIndex);
        showPage(QLatin1String(spec.page));
        FillSearchColumns(spec.columnSection);
    }
}

void TFm::StrainMenuButtonClick()
{
    showKindPage(Kind::Strain);
}
void TFm::OligoMenuButtonClick()
{
    showKindPage(Kind::Oligo);
}
void TFm::PlasmidsMenuButtonClick()
{
    showKindPage(Kind::Plasmid);
}
void TFm::AntibodyMenuButtonClick()
{
    showKindPage(Kind::Antibody);
}
void TFm::InventoryMenuButtonClick()
{
    showKindPage(Kind::Inventory);
}

// Also puts the strain import wizard back on its introduction page, which the import-main button
// leaves untouched.
void TFm::SettingsMenuButtonClick()
{
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QStringLiteral("Startpage"));
    resetImportWizard(Kind::Strain);
}

// The chosen index is looked up in kKindPages; the first match focuses its menu button, shows its
// page, fills its columns and returns. An index without an entry does something only when it is 5:
// that opens the custom list through CustomButtonClick and fills section 4.
void TFm::SearchComboboxChange()
{
    const int item = m_searchCombobox->currentIndex();
    for (const tfm::KindPageSpec &spec : tfm::kKindPages) {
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

void TFm::OpenSpeciesClick()
{
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QStringLiteral("SpeciesPage"));
}

void TFm::OpenSettingsClick()
{
    SettingsMenuButtonClick();
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QStringLiteral("Startpage"));
}

void TFm::Showhidecolumns1Click()
{
    SettingsMenuButtonClick();
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QStringLiteral("StrainColumns"));
}

void TFm::HideLabelClick()
{
    setGridHelpVisible(false);
}

// Closes the main window, then ends the event loop.
void TFm::Exit1Click()
{
    close();
    QCoreApplication::quit();
}

// Runs one TDMod command through a member pointer, with the window's prompter; an AppError becomes
// an error message instead of leaving the slot.
void TFm::databaseCommand(void (TDMod::*command)(Prompter &))
{
    try {
        (m_dmod.*command)(prompter());
    } catch (const AppError &e) {
        prompter().error(e.message());
    }
}

void TFm::Makeacopy1Click()
{
    databaseCommand(&TDMod::Makeacopy1Click);
}

void TFm::Load1Click()
{
    databaseCommand(&TDMod::Load1Click);
}

void TFm::Button55Click()
{
    m_accounts->CreateNewUser();
}

void TFm::Button56Click()
{
    m_accounts->EditCurrentUseraccount();
}

void TFm::Button57Click()
{
    m_accounts->DeleteUserAccount();
}

} // namespace brevanta
