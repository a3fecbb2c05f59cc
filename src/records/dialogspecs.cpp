/*
 * Holds the dialog tables for every record kind, built once on the first dialogSpec call into a
 * function-local static vector. Each kind's new dialog is written out in full. Its edit dialog is
 * that table run through derive(), with a new class name and caption, moved controls, hidden
 * controls and added controls. DialogSpec's control and tabSequence answer name and tab-order
 * queries on any table. The returned references stay valid because the vector is never changed
 * after it is built.
 */
#include "records/dialogspecs.h"

#include "core/errors.h"

#include <QString>

#include <cstring>

namespace brevanta
{

namespace
{

// Short name for the text box kind, keeping the table rows within one line.
constexpr Ctl T = Ctl::Text;

// The changes an edit dialog makes to its new dialog.
struct EditChanges {
    const char *className;
    const char *caption;
    // Pairs of a control name and its new x.
    std::vector<std::pair<const char *, int>> movedToX;
    // Replaces the new dialog's hidden list rather than adding to it.
    std::vector<const char *> hidden;
    std::vector<ControlSpec> added; // appended, also to the tab order
};

struct DialogPair {
    Kind kind;
    DialogSpec newDialog;
    DialogSpec editDialog;
};

// Starts from a copy of the new dialog, so the new dialog itself is never altered.
DialogSpec derive(const DialogSpec &base, const EditChanges &changes)
{
    DialogSpec d = base;
    d.className = changes.className;
    d.caption = changes.caption;
    // Every control with the name moves; a name that matches none changes nothing.
    for (const auto &[name, x] : changes.movedToX)
        for (ControlSpec &c : d.controls)
            if (std::strcmp(c.name, name) == 0)
                c.x = x;
    d.hidden = changes.hidden;
    if (!changes.added.empty()) {
        // The base's sequence is copied in first. Once the added names are pushed, tabOrder is no
        // longer empty, and tabSequence would otherwise return only those names.
        d.tabOrder = d.tabSequence();
        for (const ControlSpec &c : changes.added) {
            d.controls.push_back(c);
            d.tabOrder.push_back(c.name);
        }
    }
    return d;
}

// Each entry's fields follow DialogSpec in order: class name, caption, width, height, panel top,
// left and right label x, controls, tab order and focus. If a kind were listed twice, dialogSpec
// would return the first entry.
std::vector<DialogPair> makeDialogs()
{
    std::vector<DialogPair> all;
    auto add = [&](Kind kind, const DialogSpec &newDialog, const EditChanges &changes) {
        all.push_back({kind, newDialog, derive(newDialog, changes)});
    };

    // Strain: the columns split at x 303 (half of 607), so controls at 400 are on the right. The
    // comment boxes at x 88 with width 505 reach past the right label column at 312, so map widens
    // them by the right shift. The explicit tab order puts the disabled "Add" button (25 high) and
    // the strain position last. The species combo takes the focus.
    add(Kind::Strain,
        {"TNewStrainForm",
         "Add new strain",
         607,
         383,
         340,
         20,
         312,
         {{"Species:", "SPECIESIDCB", Ctl::Combo, 88, 48, 185, "SPECIESID", ComboList::Species},
          {"Number:", "STRAINNO", Ctl::Number, 88, 75, 185, "STRAINNO"},
          {"Name:", "STRAINNAMEEDIT", T, 88, 102, 185, "NAME"},
          {nullptr, "StrainPlasmidCB", Ctl::Combo, 88, 131, 121, nullptr, ComboList::Plasmids},
          {nullptr, "AddPlasmidButton", Ctl::Button, 215, 129, 58, nullptr, ComboList::None, 25, "Add", false},
          {"Plasmid(s):", "ALLPLASMIDS", T, 88, 160, 185, "ALLPLASMIDS"},
          {"Marker(s):", "SELMARKER", T, 88, 187, 185, "SELMARKER"},
          {"Genotype:", "GENOTYPE", T, 88, 214, 185, "GENOTYPE"},
          {"Phenotype:", "PHENOTYPE", T, 88, 241, 185, "PHENOTYPE"},
          {"Comment 1:", "COMMENT1", T, 88, 268, 505, "COMMENT1"},
          {"Comment 2:", "COMMENT2", T, 88, 297, 505, "COMMENT2"},
          {"Strain position:", "strainposition", T, 400, 51, 185, "STRAINPOSITION"},
          {"Keyword:", "KEYWORD", T, 400, 78, 185, "KEYWORD"},
          {"Orgin:", "ORGIN", T, 400, 105, 185, "ORGIN"},
          {"Project:", "PROJECT", T, 400, 134, 185, "PROJECT"},
          {"Other marker(s):", "OTHERMARKER", T, 400, 161, 185, "OTHERMARKER"},
          {"Reference:", "REFERENCE", T, 400, 188, 185, "REFERENCE"},
          {"Location:", "LocationCB", Ctl::Combo, 400, 215, 185, "LOCATION", ComboList::Locations}},
         {"SPECIESIDCB", "STRAINNO", "STRAINNAMEEDIT", "StrainPlasmidCB", "ALLPLASMIDS", "SELMARKER", "GENOTYPE",
          "PHENOTYPE", "COMMENT1", "COMMENT2", "KEYWORD", "ORGIN", "PROJECT", "OTHERMARKER", "REFERENCE", "LocationCB",
          "AddPlasmidButton", "strainposition"},
         "SPECIESIDCB"},
        {"TEditStrainForm", "Edit strain", {}, {}, {}});

    // Plasmid: an empty tab order follows the control order. The edit dialog moves two
    // right-column boxes from x 392 to 391.
    add(Kind::Plasmid,
        {"TNewPlasmidForm",
         "Add new plasmid",
         601,
         303,
         260,
         24,
         304,
         {{"Name:", "NAME", T, 96, 48, 185, "NAME"},
          {"Number:", "PLASMIDNO", Ctl::Number, 96, 75, 185, "PLASMIDNO"},
          {"Marker(s):", "SELMARKER", T, 96, 102, 185, "SELMARKER"},
          {"Polylinker:", "POLYLINKER", T, 96, 129, 185, "POLYLINKER"},
          {"Length BP:", "LENGTHBP", T, 96, 156, 185, "LENGHTBP"},
          {"Comment 1:", "COMMENT1", T, 96, 185, 481, "COMMENT1"},
          {"Comment 2:", "COMMENT2", T, 96, 212, 481, "COMMENT2"},
          {"Reference:", "REFERENCE", T, 392, 48, 185, "REFERENCE"},
          {"Orgin:", "ORGIN", T, 392, 75, 185, "ORGIN"},
          {"Keyword:", "KEYWORD", T, 392, 102, 185, "KEYWORD"},
          {"Other marker(s):", "OTHERMARKER", T, 392, 131, 185, "OTHERMARKER"},
          {"Location:", "LocationCB", Ctl::Combo, 392, 158, 185, "LOCATION", ComboList::Locations}},
         {},
         "NAME"},
        {"TEditPlasmidForm", "Edit plasmid", {{"REFERENCE", 391}, {"OTHERMARKER", 391}}, {}, {}});

    // Oligo: the sequence and comment boxes (119 + 459 = 578, past 393) span both columns. The
    // button with height 0 gets the edit height. Its x of 458 leaves room for the figures label
    // that OligoSequenceFields places to its left.
    add(Kind::Oligo,
        {"TNewOligoForm",
         "Add new oligo",
         599,
         303,
         260,
         24,
         325,
         {{"Name:", "NAME", T, 118, 46, 185, "NAME"},
          {"Number:", "OLIGONO", Ctl::Number, 118, 73, 185, "OLIGONO"},
          {"Length bp:", "LENGTHBP", T, 118, 100, 185, "LENGTHBP"},
          {"Restriction site(s):", "RE", T, 118, 129, 185, "RE"},
          {"Sequence:", "SEQUENCE", T, 119, 159, 459, "SEQUENCE"},
          {"Comment 1:", "COMMENT1", T, 119, 186, 459, "COMMENT1"},
          {"Comment 2:", "COMMENT2", T, 119, 215, 459, "COMMENT2"},
          {"Project:", "PROJECT", T, 393, 46, 185, "PROJECT"},
          {"Reference:", "REFERENCE", T, 393, 73, 185, "REFERENCE"},
          {"Keyword:", "KEYWORD", T, 393, 100, 185, "KEYWORD"},
          {"Location:", "LocationCB", Ctl::Combo, 393, 127, 185, "LOCATION", ComboList::Locations},
          // The sequence's reverse complement to the clipboard (beside its figures, OligoSequenceFields).
          {nullptr, "ReverseComplementButton", Ctl::Button, 458, 238, 120, nullptr, ComboList::None, 0,
           "Reverse complement"}},
         {},
         "NAME"},
        {"TEditOligoForm", "Edit oligo", {}, {}, {}});

    // Antibody: no explicit tab order, so the order of the controls; the focus goes to the number
    // box.
    add(Kind::Antibody,
        {"TNewAntibodyForm",
         "Add new antibody",
         585,
         321,
         278,
         24,
         302,
         {{"Number:", "abnumber", Ctl::Number, 96, 43, 185, "ABNUMBER"},
          {"Name:", "Abname", T, 96, 72, 185, "ABNAME"},
          {"Clone number:", "Clonenumber", T, 96, 99, 185, "CLONENUMBER"},
          {"Location:", "LocationCB", Ctl::Combo, 96, 126, 185, "LOCATIONID", ComboList::Locations},
          {"Keyword:", "keyword", T, 96, 153, 185, "KEYWORD"},
          {"Reference:", "reference", T, 96, 180, 185, "REFERENCE"},
          {"Size:", "Absize", T, 98, 207, 185, "ABSIZE"},
          {"Isotype:", "isotype", T, 98, 234, 185, "ISOTYPE"},
          {"Specificity:", "Specificity", T, 376, 43, 185, "SPECIFICITY"},
          {"Comment 1:", "comment1", T, 376, 72, 185, "COMMENT1"},
          {"Comment 2:", "comment2", T, 376, 100, 185, "COMMENT2"},
          {"Project:", "project", T, 376, 128, 185, "PROJECT"},
          {"Excitation:", "Excite", T, 376, 155, 185, "EXCITE"},
          {"Emission:", "Emit", T, 376, 182, 185, "EMIT"},
          {"Concentration:", "Concentration", T, 376, 209, 185, "CONCENTRATION"}},
         {},
         "abnumber"},
        {"TEditAntibodyForm", "Edit antibody", {}, {}, {}});

    // The new item's purchase date is picked from a calendar; the edit dialog
    // hides the picker and shows the stored text in a plain box instead.
    add(Kind::Inventory,
        {"TNewInventoryForm",
         "New inventory",
         584,
         272,
         229,
         24,
         302,
         {{"Number:", "number", Ctl::Number, 96, 43, 185, "INVENTORYNO"},
          {"Description:", "name", T, 96, 72, 185, "NAME"},
          {"Position:", "invposition", T, 96, 99, 185, "INVPOSITION"},
          {"Location:", "LocationCB", Ctl::Combo, 96, 126, 185, "LOCATIONID", ComboList::Locations},
          {"Unit cost:", "cost", T, 96, 153, 185, "COST"},
          {"Manufacturer:", "reference", T, 96, 180, 185, "REF"},
          {"Keyword:", "keyword", T, 376, 43, 185, "KEYWORD"},
          {"Comment 1:", "comment1", T, 376, 71, 185, "COMMENT1"},
          {"Comment 2:", "comment2", T, 376, 99, 185, "COMMENT2"},
          {"Supplier:", "company", T, 376, 126, 185, "COMPANY"},
          {"Owner:", "owner_", T, 376, 153, 185, "OWNER"},
          {"Purchased:", "DOP", Ctl::DatePicker, 376, 180, 81, "DOP"}},
         {},
         nullptr},
        {"TEditInventoryForm",
         "Edit inventory",
         {},
         {"DOP"},
         {{nullptr, "DateEdit", T, 376, 180, 65, "DOP", ComboList::None, 21, "2000-00-00"}}});

    // Species: both label x values are 24. Every control lies left of 165 (half of 331), so there
    // is a single column.
    add(Kind::Species,
        {"TNewSpeciesForm",
         "Add new species",
         331,
         210,
         167,
         24,
         24,
         {{"Name:", "NAME", T, 96, 39, 209, "NAME"},
          {"Comment 1:", "COMMENT1", T, 97, 69, 208, "COMMENT1"},
          {"Comment 2:", "COMMENT2", T, 97, 98, 208, "COMMENT2"},
          {"Reference:", "REFERENCE", T, 97, 125, 208, "REFERENCE"}},
         {},
         "NAME"},
        {"TEditSpeciesForm", "Edit species", {}, {}, {}});

    // Location: the comment boxes, 305 wide from x 96, stay left of the split at 214 but reach the
    // right label x of 24? No: the right label x only matters for right-column controls, and none
    // lie at or past 214.
    add(Kind::Location,
        {"TNewStorageForm",
         "Add new storage",
         429,
         188,
         145,
         24,
         24,
         {{"Name:", "TEXT", T, 96, 43, 185, "TEXT"},
          {"Comment 1:", "COMMENT1", T, 96, 70, 305, "COMMENT1"},
          {"Comment 2:", "COMMENT2", T, 96, 97, 305, "COMMENT2"}},
         {},
         "TEXT"},
        {"TEditLocationForm", "Edit location", {}, {}, {}});

    // Antibiotic: the abbreviation and concentration boxes are narrower (89); all controls are in
    // the left column, which starts at 262.
    add(Kind::Antibiotic,
        {"TNewAntibioticForm",
         "Add new antibiotic",
         525,
         249,
         206,
         24,
         24,
         {{"Name:", "TEXT", T, 96, 42, 185, "TEXT"},
          {"Abbreviation:", "ABR", T, 96, 69, 89, "ABR"},
          {"Concentration:", "CONC", T, 96, 96, 89, "CONC"},
          {"Comment 1:", "COMMENT1", T, 96, 123, 394, "COMMENT1"},
          {"Comment 2:", "COMMENT2", T, 96, 150, 394, "COMMENT2"}},
         {},
         "TEXT"},
        {"TEditAntibioticForm", "Edit antibiotic", {}, {}, {}});
    return all;
}

} // namespace

// A linear search that returns the first control with the name, or nullptr.
const ControlSpec *DialogSpec::control(const char *name) const
{
    for (const ControlSpec &c : controls)
        if (std::strcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

// Returns a copy, which derive extends without touching the spec it came from.
std::vector<const char *> DialogSpec::tabSequence() const
{
    if (!tabOrder.empty())
        return tabOrder;
    std::vector<const char *> order;
    for (const ControlSpec &c : controls)
        order.push_back(c.name);
    return order;
}

const DialogSpec &dialogSpec(Kind kind, bool edit)
{
    // Built on the first call and kept for the program's life.
    static const std::vector<DialogPair> dialogs = makeDialogs();
    for (const DialogPair &d : dialogs)
        if (d.kind == kind)
            return edit ? d.editDialog : d.newDialog;
    // Any kind with no entry in the table ends here.
    throw AppError(QStringLiteral("User accounts have no record dialog."));
}

} // namespace brevanta
