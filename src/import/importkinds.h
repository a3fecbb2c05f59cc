#pragma once

#include "core/kind.h"

#include <vector>

namespace brevanta
{

// The steps of an import wizard, in the order they can come.
enum class ImportStep { Intro, Species, Location, First, Second, Third, Fourth, Fifth, Sixth };

// A paste box: where it stands, its caption, the preview column it fills,
// the parameter of the INSERT it is bound to and the width of its column.
struct ImportBox {
    ImportStep step; // First .. Fourth
    const char *caption;
    const char *name; // objectName
    int column;       // preview column (1 ..)
    const char *heading;
    const char *param;
    int width; // characters of the stored column; 0 for the integer number column
};

// Everything in which the five import wizards differ. The first box is the
// number box, the second the name box.
struct ImportKind {
    Kind kind;
    const char *table;
    const char *suffix;      // of the invented object names ("" for strains, "Plasmid", ...)
    const char *page;        // the sub-page of SettingsPageControl
    const char *caption;     // its tab caption
    const char *pageControl; // the page control of the wizard's steps
    const char *grid;        // the preview grid
    const char *progress;    // the progress bar
    const char *firstLabel;  // the first instruction on the first page
    std::vector<ImportStep> steps;
    int columnCount; // of the preview, column 0 included
    std::vector<ImportBox> boxes;
    // Preview columns that no box fills: species and location texts and the
    // always empty ones, each with its heading.
    int speciesColumn;  // -1: none
    int locationColumn; // -1: none
    std::vector<std::pair<int, const char *>> emptyColumns;

    const char *insert;        // the INSERT, exactly
    bool numberAsInteger;      // the number is converted by the program; else bound as text
    const char *speciesParam;  // nullptr: none
    const char *locationParam; // nullptr: none
    const char *stampParam;    // nullptr: TIMEADDED is not written
    const char *deleteSql;     // one row by key, for "Undo this import"

    bool beginShowsNumberBox; // "Begin" shows the number box again (after "I do not have a ... number")
    bool firstNextStartsEnabled;
    bool showsKindPageByNavigation; // after the import: the page button's command, not just the page

    // Texts.
    const char *introRequired1;
    const char *introRequired2;
    const char *locationQuestion; // nullptr: no location page
    const char *locationPrefix;
    const char *locationMessage;
    const char *firstInstruction1;
    const char *firstInstruction2;
    const char *noNumberButton;
    const char *noNumberMessage; // nullptr: none
    const char *nounPlural;      // "strains", for messages of this program's own
};

const ImportKind &importKind(Kind kind);
// The five in the order of the Settings page's sub-pages.
const std::vector<ImportKind> &importKinds();

// The object name of a wizard page ("ImportPageFirst", "ImportPageFirstPlasmid").
const char *stepName(ImportStep step);

// Texts every wizard shares.
namespace ImportTexts
{
inline constexpr const char *kIntro1 =
    "In order to import data, you need to prepare a Excel sheet with the data you want to import.";
inline constexpr const char *kIntro2 =
    "You will be asked to copy the content column-by-column from Exel and paste into Brevanta.";
inline constexpr const char *kSpeciesQuestion = "Select the species you are importing into Brevanta.";
inline constexpr const char *kSpeciesPrefix = "You have selected ";
inline constexpr const char *kSpeciesMessage = "Register or select a species to continue.";
inline constexpr const char *kSpeciesEmpty = "No species select.";
inline constexpr const char *kLocationEmpty = "No storage selected.";
inline constexpr const char *kChoiceEnding = ", please click \"Next\"";
inline constexpr const char *kMandatory = "Mandatory";
inline constexpr const char *kOptional = "Optional";
inline constexpr const char *kCopyFields = "Copy fields below from Excel and paste into respective column.";
inline constexpr const char *kAutomaticallyAdded = "Automatically added";
inline constexpr const char *kFifth1 = "All data is prepared to be imported.";
inline constexpr const char *kFifth2 = "Please click \"Preview\" to continue.";
inline constexpr const char *kSixth1 = "This view represent how the data will be presented in Brevanta.";
inline constexpr const char *kSixth2 = "Click \"Import\" to complete or \"Cancel\" to go back.";
inline constexpr const char *kDone = "Import done.";
} // namespace ImportTexts

} // namespace brevanta
