#pragma once

// The main window described as data: its pages, grids, buttons, pop-up menus
// and menu items per kind. The page classes (RecordPage, CustomListPage,
// ReferenceListPage, SettingsPage), MainMenus and MainWindow build themselves
// from these rows; a new kind or page is a new row here.

#include "core/kind.h"

namespace brevanta
{
namespace shell
{

// A page button of a record kind and the page it shows.
struct KindPageSpec {
    Kind kind;
    const char *button; // the large button
    const char *caption;
    int searchIndex; // item of SearchCombobox
    const char *page;
    int columnSection; // fillSearchColumns section
};
inline constexpr KindPageSpec kKindPages[] = {
    {Kind::Strain, "StrainMenuButton", "Strains", 0, "Strainpage", 0},
    {Kind::Oligo, "OligoMenuButton", "Oligos", 1, "Oligopage", 1},
    {Kind::Plasmid, "PlasmidsMenuButton", "Plasmids", 2, "Plasmidpage", 2},
    {Kind::Antibody, "AntibodyMenuButton", "Antibodies", 3, "Antibodypage", 3},
    {Kind::Inventory, "InventoryMenuButton", "Inventories", 4, "InventoryPage", 5},
};

// A record page: its grid and its buttons "Add new", "Edit", "Duplicate",
// "Print", "Delete", "(+) Custom list".
struct RecordPageSpec {
    Kind kind;
    const char *page;
    const char *grid;
    const char *add;
    const char *edit;
    const char *duplicate;
    const char *print;
    const char *remove;
    const char *addCustom;
};
// In the order of PageControl (inventory comes last, after the custom pages).
inline constexpr RecordPageSpec kRecordPages[] = {
    {Kind::Strain, "Strainpage", "StrainGrid", "Button10", "Button12", "Button15", "StrainPrintButton",
     "DeleteStrainButton", "AddCustomListButton"},
    {Kind::Oligo, "Oligopage", "OligoGrid", "Button17", "Button18", "Button19", "OligoPrintButton", "DeleteOligoButton",
     "AddCustomOligoButton"},
    {Kind::Antibody, "Antibodypage", "AntibodyGrid", "Button14", "Button41", "Button16", "AntibodyPrintButton",
     "DeleteAntibodyButton", "AddCustomAntibodyButton"},
    {Kind::Plasmid, "Plasmidpage", "PlasmidGrid", "Button20", "Button44", "Button21", "PlasmidPrintButton",
     "DeletePlasmidButton", "AddCustomPlasmidButton"},
    {Kind::Inventory, "InventoryPage", "InventoryGrid", "Button13", "Button23", "Button42", "InventoryPrintButton",
     "DeleteInventoryButton", "AddCustomInventoryButton"},
};

// A custom-list page: its grid and "Remove", "Print", "Clear list"; the
// custom-list menu item that opens it.
struct CustomPageSpec {
    Kind kind;
    const char *page;
    const char *grid;
    const char *removeButton;
    const char *print;
    const char *clear;
    const char *menuItem;
    const char *menuCaption;
};
inline constexpr CustomPageSpec kCustomPages[] = {
    {Kind::Strain, "CustomStrainsPage", "CustomStrainGrid", "CustomStrainRemoveButton", "CustomStrainPrintButton",
     "Button39", "Strains1", "Strains"},
    {Kind::Oligo, "CustomOligoPage", "CustomOligoGrid", "CustomOligoRemoveButton", "CustomOligoPrintButton", "Button47",
     "OligosMenu1", "Oligos"},
    {Kind::Plasmid, "CustomPlasmidPage", "CustomPlasmidGrid", "CustomPlasmidRemoveButton", "CustomPlasmidPrintButton",
     "Button59", "Plasmidsmenu1", "Plasmids"},
    {Kind::Antibody, "CustomAntibodyPage", "CustomAntibodyGrid", "CustomAntibodyRemoveButton",
     "CustomAntibodyPrintButton", "Button62", "Antibodies1", "Antibodies"},
    {Kind::Inventory, "CustomInventoryPage", "CustomInventoryGrid", "CustomInventoryRemoveButton",
     "CustomInventoryPrintButton", "Button90", "Inventories1", "Inventories"},
};

// A reference list on the Settings page: grid and "Add new", "Edit", "Delete".
struct ReferencePageSpec {
    Kind kind;
    const char *page;
    const char *caption;
    const char *grid;
    const char *add;
    const char *edit;
    const char *remove;
    const char *print; // nullptr: no print button
};
inline constexpr ReferencePageSpec kReferencePages[] = {
    {Kind::Location, "Storage", "Locations", "LocationGrid", "Button52", "Button53", "Button54", nullptr},
    {Kind::Antibiotic, "Antibiotics", "Antibiotics", "AntibioticGrid", "Button49", "Button50", "Button51", nullptr},
    {Kind::Species, "SpeciesPage", "Species", "SpeciesGrid", "Button33", "Button35", "Button36", "SpeciesPrintButton"},
};

// A grid's pop-up menu: "Highlight" with "On" and "Off", then the items of
// kPopupItems (pagecommands.h) and, for the five main kinds, "Add  to Custom list".
struct PopupSpec {
    Kind kind;
    const char *popup;
    const char *highlight;
    const char *on;
    const char *off;
    const char *addCustom; // nullptr: the kind has no custom list
    bool selection;        // marks and duplicates the selected rows, else the current row
};
inline constexpr PopupSpec kPopups[] = {
    {Kind::Strain, "StrainPopup", "Markup1", "On1", "Off1", "CopytoCustomlist1", true},
    {Kind::Oligo, "OligoPopup", "MenuItem13", "MenuItem14", "MenuItem15", "AddtoCustomlist1", true},
    {Kind::Antibody, "AntibodyPopup", "MenuItem16", "MenuItem17", "MenuItem18", "AddtoCustomlist2", true},
    {Kind::Plasmid, "PlasmidPopup", "MenuItem19", "MenuItem20", "MenuItem21", "AddtoCustomlist3", true},
    {Kind::Inventory, "InventoryPopup", "MenuItem293", "MenuItem294", "MenuItem295", "MenuItem301", true},
    {Kind::Species, "SpeciesPopup", "Highlight1", "On2", "Off2", nullptr, false},
};
inline const PopupSpec *popupOf(Kind kind)
{
    for (const PopupSpec &spec : kPopups)
        if (spec.kind == kind)
            return &spec;
    return nullptr;
}

// A menu item or button that acts on one kind.
struct KindItemSpec {
    Kind kind;
    const char *name;
    const char *caption;
};
// "Open": each acts as the matching page button.
inline constexpr KindItemSpec kOpenItems[] = {
    {Kind::Strain, "OpenStrains1", "Strains"},
    {Kind::Plasmid, "OpenPlasmids1", "Plasmids"},
    {Kind::Antibody, "OpenAntibodies1", "Antibodies"},
    {Kind::Oligo, "OpenOligos1", "Oligos"},
    {Kind::Inventory, "OpenInventories1", "Inventories"},
};
// "Tools" / "Import".
inline constexpr KindItemSpec kImportItems[] = {
    {Kind::Strain, "ImportStrains1", "Strains"},
    {Kind::Oligo, "ImportOligos1", "Oligos"},
    {Kind::Plasmid, "ImportPlasmids1", "Plasmids"},
    {Kind::Antibody, "ImportAntibodies1", "Antibodies"},
    {Kind::Inventory, "ImportInventories1", "Inventories"},
};
// The buttons under "What do you want to import?".
inline constexpr KindItemSpec kImportMainButtons[] = {
    {Kind::Strain, "ImportStrainsButton", "Strains"},
    {Kind::Plasmid, "ImportPlasmidsButton", "Plasmids"},
    {Kind::Antibody, "ImportAntibodiesButton", "Antibodies"},
    {Kind::Oligo, "ImportOligosButton", "Oligos"},
    {Kind::Inventory, "ImportInventoriesButton", "Inventories"},
};

// The show/hide check lists.
struct ColumnListSpec {
    Kind kind;
    const char *heading;
    const char *list;
    const char *selectAll;
};
inline constexpr ColumnListSpec kColumnLists[] = {
    {Kind::Strain, "Strains", "StrainsChecklistbox", "Button25"},
    {Kind::Oligo, "Oligos", "OligosChecklistbox", "Button28"},
    {Kind::Antibody, "Antibody", "AntibodyCheckListbox", "Button31"},
    {Kind::Plasmid, "Plasmids", "PlasmidsChecklistbox", "Button34"},
    {Kind::Inventory, "Inventory", "InventoryChecklistbox", "Button89"},
};

// The Settings side pictures and start-page links, and the sub-page each shows.
struct SettingsLinkSpec {
    const char *picture;
    const char *pictureCaption;
    const char *link; // nullptr: no start-page link
    const char *linkCaption;
    const char *description;
    const char *target;
};
inline constexpr SettingsLinkSpec kSettingsLinks[] = {
    {"Image22", "Home", nullptr, nullptr, nullptr, "Startpage"},
    {"StorageImg", "Locations", "StorageLinkLabel", "Storage list",
     "Manage where strains, oligos and plasmids are stored.", "Storage"},
    {"AntibioticImg", "Antibiotics", "AntibioticLinkLabel", "Antibiotic list", "Manage antibiotics and abbreviation.",
     "Antibiotics"},
    {"UserAccountImg", "User accounts", "UserAccountsLinkLabel", "User accounts",
     "Add or remove user accounts in Brevanta.", "USeraccounts"},
    {"ColumnImg", "Show/hide columns", "Label51", "Show/hide columns", "Decide which columns should be visible.",
     "StrainColumns"},
    {"SpeciesImg", "Species", "SpeciesLinkLabel", "Species", "Add or remove species that is used in Brevanta.",
     "SpeciesPage"},
    {"ImportImg", "Import data", "ImportLinkLabel", "Import data", "Import data from other source.", "ImportMainPage"},
};

// "File" / "Create new".
struct CreateItemSpec {
    Kind kind;
    const char *item;
    const char *caption;
    const char *shortcut;
};
inline constexpr CreateItemSpec kCreateItems[] = {
    {Kind::Strain, "Strain1", "Strain", "Ctrl+S"},       {Kind::Oligo, "Oligo1", "Oligo", "Ctrl+O"},
    {Kind::Antibody, "Antiobdy1", "Antibody", "Ctrl+A"}, {Kind::Plasmid, "Plasmid1", "Plasmid", "Ctrl+P"},
    {Kind::Species, "Species4", "Species", "Ctrl+E"},    {Kind::Inventory, "Inventory1", "Inventory", "Ctrl+I"},
};

// "Video tutorials".
struct TutorialSpec {
    const char *item;
    const char *caption;
    const char *path;
    bool separatorAfter;
};
inline constexpr TutorialSpec kTutorials[] = {
    {"Firsttimeusers1", "Getting started", "/public/tutorials/getting%20started/getting%20started.html", true},
    {"Addingspecies1", "Adding species", "/public/tutorials/add%20species/add%20species.html", false},
    {"Addingstorage1", "Adding storages", "/public/tutorials/add%20storage/add%20storage.html", false},
    {"Addingstrains1", "Adding strains", "/public/tutorials/add%20strain/add%20strain.html", false},
    {"Addingplasmids1", "Adding plasmids", "/public/tutorials/add%20plasmid/add%20plasmid.html", false},
    {"Addingoligos1", "Adding oligos", "/public/tutorials/add%20oligo/add%20oligo.html", true},
    {"Useraccounts1", "Adding user accounts", "/public/tutorials/useraccount/useraccount.html", true},
    {"Usingthecustomlist1", "Using the custom list", "/public/tutorials/custom%20list/custom%20list.html", true},
    {"Sortingdata1", "Moving columns and sorting data",
     "/public/tutorials/move%20and%20sort%20column/move%20and%20sort%20column.html", false},
    {"Showorhidecolumns1", "Show or hide columns", "/public/tutorials/Show_hide%20columns/Show_hide%20columns.html",
     true},
    {"Importstrains1", "Import data", "/public/tutorials/Import%20strains_all/Import%20strains_all.html", false},
};

// Lower-case nouns of the kinds, for messages.
inline const char *kindNoun(Kind kind)
{
    switch (kind) {
    case Kind::Strain:
        return "strain";
    case Kind::Plasmid:
        return "plasmid";
    case Kind::Oligo:
        return "oligo";
    case Kind::Antibody:
        return "antibody";
    case Kind::Inventory:
        return "inventory item";
    case Kind::Species:
        return "species";
    case Kind::Location:
        return "location";
    case Kind::Antibiotic:
        return "antibiotic";
    case Kind::User:
        return "user account";
    }
    return "";
}

} // namespace shell
} // namespace brevanta
