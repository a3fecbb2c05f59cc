/*
 * Describes every grid of the main window as constant data: the column layouts of each kind's main
 * and custom grids and of the reference grids, plus how each grid behaves and where its widths are
 * stored. kGrids ties each grid name to its kind, options, reported keys, width section and column
 * table; the lookups here search that table in its fixed order. mainGrid and customGrid find a
 * main kind's grids by the Custom and MultiSelect options. The settings section names of a main
 * kind's stored layout are built from a per-kind word, which exists only for the five main kinds.
 */
#include "browse/gridcolumns.h"

#include "core/errors.h"

#include <QStringList>

namespace brevanta
{

namespace
{

// Deduces N from the array reference, so a column count is a compile-time constant that always
// matches its table.
template <int N> constexpr int countOf(const GridColumnSpec (&)[N])
{
    return N;
}

// Main strain grid; only the number column is left-aligned, and a width of 0 leaves the location
// column at the grid's default width.
constexpr GridColumnSpec kStrainColumns[] = {
    {"STRAINNO", "Number", 103, true},
    {"NAME", "Name", 60, false},
    {"GENOTYPE", "Genotype", 81, false},
    {"ALLPLASMIDS", "Plasmid(s)", 76, false},
    {"SELMARKER", "Marker(s)", 60, false},
    {"PHENOTYPE", "Phenotype", 88, false},
    {"STRAINPOSITION", "Strain position", 85, false},
    {"KEYWORD", "Keyword", 82, false},
    {"COMMENT1", "Comment 1", 85, false},
    {"COMMENT2", "Comment 2", 90, false},
    {"locationname", "Location", 0, false},
    {"OTHERMARKER", "Other marker", 60, false},
    {"REFERENCE", "Reference", 60, false},
    {"ORGIN", "Orgin", 60, false},
    {"speciesname", "Species", 100, false},
    {"PROJECT", "Project", 60, false},
    {"TIMEADDED", "Timestamp", 50, false},
    // How many files are kept with the record (counted, never read).
    {"attachments", "Files", 60, false},
};

// Same fields as the main strain grid, but the species column sits before location and is
// narrower, 69 instead of 100.
constexpr GridColumnSpec kCustomStrainColumns[] = {
    {"STRAINNO", "Number", 103, true},
    {"NAME", "Name", 60, false},
    {"GENOTYPE", "Genotype", 81, false},
    {"ALLPLASMIDS", "Plasmid(s)", 76, false},
    {"SELMARKER", "Marker(s)", 60, false},
    {"PHENOTYPE", "Phenotype", 88, false},
    {"STRAINPOSITION", "Strain position", 85, false},
    {"KEYWORD", "Keyword", 82, false},
    {"COMMENT1", "Comment 1", 85, false},
    {"COMMENT2", "Comment 2", 90, false},
    {"speciesname", "Species", 69, false},
    {"locationname", "Location", 0, false},
    {"OTHERMARKER", "Other marker", 60, false},
    {"REFERENCE", "Reference", 60, false},
    {"ORGIN", "Orgin", 60, false},
    {"PROJECT", "Project", 60, false},
    {"TIMEADDED", "Timestamp", 50, false},
    // How many files are kept with the record (counted, never read).
    {"attachments", "Files", 60, false},
};

// Used by both the main and the custom oligo grid, so a change here changes both.
constexpr GridColumnSpec kOligoColumns[] = {
    {"OLIGONO", "Number", 100, true},
    {"NAME", "Name", 100, false},
    {"SEQUENCE", "Sequence", 311, false},
    {"RE", "Restriction site(s)", 126, false},
    {"LENGTHBP", "Length bp", 100, false},
    {"locationname", "Location", 94, false},
    {"COMMENT1", "Comment 1", 100, false},
    {"COMMENT2", "Comment 2", 100, false},
    {"REFERENCE", "Reference", 100, false},
    {"PROJECT", "Project", 100, false},
    {"KEYWORD", "Keyword", 100, false},
    {"TIMEADDED", "Timestamp", 60, false},
    // Computed from the sequence, not stored.
    {"seqlength", "Bases", 50, false},
    {"seqgc", "GC %", 50, false},
    {"seqtm",
     "Tm \xb0"
     "C",
     60, false},
    // How many files are kept with the record (counted, never read).
    {"attachments", "Files", 60, false},
};

// Shared by the main and the custom plasmid grid; the timestamp column takes the default width.
constexpr GridColumnSpec kPlasmidColumns[] = {
    {"PLASMIDNO", "Number", 100, true},
    {"NAME", "Name", 100, false},
    {"POLYLINKER", "Polylinker", 100, false},
    {"LENGHTBP", "Length bp", 100, false},
    {"REFERENCE", "Reference", 100, false},
    {"SELMARKER", "Marker(s)", 100, false},
    {"OTHERMARKER", "Other marker(s)", 100, false},
    {"COMMENT1", "Comment 1", 100, false},
    {"COMMENT2", "Comment 2", 100, false},
    {"ORGIN", "Orgin", 100, false},
    {"KEYWORD", "Keyword", 100, false},
    {"locationname", "Location", 60, false},
    {"TIMEADDED", "Timestamp", 0, false},
    // How many files are kept with the record (counted, never read).
    {"attachments", "Files", 60, false},
};

// Shared by the main and the custom antibody grid; the left-aligned number column takes the
// default width.
constexpr GridColumnSpec kAntibodyColumns[] = {
    {"ABNUMBER", "Number", 0, true},
    {"ABNAME", "Name", 160, false},
    {"CLONENUMBER", "Clone number", 84, false},
    {"SPECIFICITY", "Specificity", 99, false},
    {"ABSIZE", "Size", 80, false},
    {"ISOTYPE", "Isotype", 80, false},
    {"KEYWORD", "Keyword", 177, false},
    {"locationname", "Location", 168, false},
    {"EXCITE", "Excitation", 86, false},
    {"EMIT", "Emmision", 80, false},
    {"REFERENCE", "Reference", 185, false},
    {"CONCENTRATION", "Concentration", 80, false},
    {"COMMENT1", "Comment 1", 234, false},
    {"COMMENT2", "Comment 2", 80, false},
    {"PROJECT", "Project", 80, false},
    {"TIMEADDED", "Timestamp", 64, false},
    // How many files are kept with the record (counted, never read).
    {"attachments", "Files", 60, false},
};

// No column here is marked left-aligned. The location field is written "LocationName", which
// column() still finds for "locationname" because it compares without case.
constexpr GridColumnSpec kInventoryColumns[] = {
    {"INVENTORYNO", "Inventory number", 111, false},
    {"NAME", "Description", 86, false},
    {"INVPOSITION", "Position", 88, false},
    {"REF", "Manufacturer", 112, false},
    {"COMPANY", "Supplier", 88, false},
    {"OWNER", "Owner", 97, false},
    {"DOP", "Date of purchase", 128, false},
    {"KEYWORD", "Keyword", 104, false},
    {"COMMENT1", "Comment 1", 120, false},
    {"COMMENT2", "Comment 2", 100, false},
    {"TIMEADDED", "Timestamp", 92, false},
    {"COST", "Unit cost", 96, false},
    {"LocationName", "Location", 50, false},
    // How many files are kept with the record (counted, never read).
    {"attachments", "Files", 60, false},
};

// Differs from the main inventory layout in its titles, in placing the cost column fourth, and in
// narrower widths, mostly 50.
constexpr GridColumnSpec kCustomInventoryColumns[] = {
    {"INVENTORYNO", "Inventory number", 114, false},
    {"NAME", "Name", 50, false},
    {"INVPOSITION", "Position", 50, false},
    {"COST", "Cost", 50, false},
    {"REF", "Reference", 50, false},
    {"COMPANY", "Company", 50, false},
    {"OWNER", "Owner", 50, false},
    {"DOP", "Date of purchase", 50, false},
    {"KEYWORD", "Keyword", 50, false},
    {"COMMENT1", "Comment 1", 50, false},
    {"COMMENT2", "Comment 2", 50, false},
    {"TIMEADDED", "Timestamp", 50, false},
    {"LocationName", "Location", 50, false},
    // How many files are kept with the record (counted, never read).
    {"attachments", "Files", 60, false},
};

// Reference grids from here on; none of them is looked up by gridOf, since none has MultiSelect.
constexpr GridColumnSpec kSpeciesColumns[] = {
    {"NAME", "Name", 177, false},
    {"REFERENCE", "Reference", 100, false},
    {"COMMENT1", "Comment 1", 100, false},
    {"COMMENT2", "Comment 2", 100, false},
};

constexpr GridColumnSpec kLocationColumns[] = {
    {"TEXT", "Name", 245, false},
    {"COMMENT1", "Comment 1", 191, false},
    {"COMMENT2", "Comment 2", 173, false},
};

constexpr GridColumnSpec kAntibioticColumns[] = {
    {"TEXT", "Name", 161, false},          {"ABR", "Abbreviation", 83, false},    {"CONC", "Concentration", 89, false},
    {"COMMENT1", "Comment 1", 160, false}, {"COMMENT2", "Comment 2", 168, false},
};

// Backs UserGrid, whose null width section keeps these widths out of the settings.
constexpr GridColumnSpec kUserColumns[] = {
    {"NAME", "User name", 152, false},
    {"sRights", "Rights", 306, false},
};

// Expands to the array and its count, so each GridSpec's columnCount can never disagree with its
// columns.
#define COLUMNS(table) table, countOf(table)

using G = GridOption;
// Main grids select several rows, tint marked rows and report title clicks and double-clicks; the
// inventory grid also adds SelectionKept.
constexpr GridOptions kMainGrid = G::MultiSelect | G::Tints | G::TitleClicks | G::DoubleClick;
// Custom grids keep their selection painted and report title clicks, but do not tint rows or
// report double-clicks.
constexpr GridOptions kCustomGrid = G::Custom | G::MultiSelect | G::SelectionKept | G::TitleClicks;

// The main kinds' grids are the only entries with MultiSelect, so gridOf never matches a reference
// grid. Main grids report "+" and Delete, custom grids only Delete, and reference grids no keys.
const GridSpec kGrids[] = {
    {"StrainGrid", Kind::Strain, kMainGrid, GridKeys::AddAndDelete, "Straingrid", COLUMNS(kStrainColumns)},
    {"OligoGrid", Kind::Oligo, kMainGrid, GridKeys::AddAndDelete, "OligoGrid", COLUMNS(kOligoColumns)},
    {"AntibodyGrid", Kind::Antibody, kMainGrid, GridKeys::AddAndDelete, "AntibodyGrid", COLUMNS(kAntibodyColumns)},
    {"PlasmidGrid", Kind::Plasmid, kMainGrid, GridKeys::AddAndDelete, "PlasmidGrid", COLUMNS(kPlasmidColumns)},
    {"InventoryGrid", Kind::Inventory, kMainGrid | G::SelectionKept, GridKeys::AddAndDelete, "InventoryGrid",
     COLUMNS(kInventoryColumns)},
    {"SpeciesGrid", Kind::Species, G::Tints | G::DoubleClick, GridKeys::None, "SpeciesGrid", COLUMNS(kSpeciesColumns)},
    {"LocationGrid", Kind::Location, {}, GridKeys::None, "LocationGrid", COLUMNS(kLocationColumns)},
    {"AntibioticGrid", Kind::Antibiotic, {}, GridKeys::None, "AntibioticGrid", COLUMNS(kAntibioticColumns)},
    {"UserGrid", Kind::User, {}, GridKeys::None, nullptr, COLUMNS(kUserColumns)},
    {"CustomStrainGrid", Kind::Strain, kCustomGrid, GridKeys::Delete, "CustomStrainGrid",
     COLUMNS(kCustomStrainColumns)},
    {"CustomOligoGrid", Kind::Oligo, kCustomGrid, GridKeys::Delete, "CustomOligoGrid", COLUMNS(kOligoColumns)},
    {"CustomPlasmidGrid", Kind::Plasmid, kCustomGrid, GridKeys::Delete, "CustomPlasmidGrid", COLUMNS(kPlasmidColumns)},
    {"CustomAntibodyGrid", Kind::Antibody, kCustomGrid, GridKeys::Delete, "CustomAntibodyGrid",
     COLUMNS(kAntibodyColumns)},
    {"CustomInventoryGrid", Kind::Inventory, kCustomGrid, GridKeys::Delete, "CustomInventoryGrid",
     COLUMNS(kCustomInventoryColumns)},
};

#undef COLUMNS

// The word that starts a main kind's settings section names; any other kind raises AppError.
const char *kindWord(Kind kind)
{
    switch (kind) {
    case Kind::Strain:
        return "Strain";
    case Kind::Oligo:
        return "Oligo";
    case Kind::Plasmid:
        return "Plasmid";
    case Kind::Antibody:
        return "Antibody";
    case Kind::Inventory:
        return "Inventory";
    default:
        throw AppError(QStringLiteral("Only the five main kinds have a stored column layout."));
    }
}

// Returns the first entry matching kind, custom flag and MultiSelect; for a reference kind nothing
// matches and AppError is raised.
const GridSpec &gridOf(Kind kind, bool custom)
{
    for (const GridSpec &g : kGrids)
        if (g.kind == kind && g.custom() == custom && g.has(GridOption::MultiSelect))
            return g;
    throw AppError(QStringLiteral("Only the five main kinds have a main and a custom grid."));
}

} // namespace

// Linear scan returning the first match, case-insensitive, so "LOCATIONNAME" finds the
// "LocationName" column; no match gives nullptr.
const GridColumnSpec *GridSpec::column(const QString &field) const
{
    for (int i = 0; i < columnCount; ++i)
        if (field.compare(QLatin1String(columns[i].field), Qt::CaseInsensitive) == 0)
            return &columns[i];
    return nullptr;
}

namespace GridColumns
{

const GridSpec *specs()
{
    // Points into a static array, so the pointer stays valid for the program's lifetime.
    return kGrids;
}

int specCount()
{
    // Array size divided by element size gives the 14 entries of kGrids.
    return static_cast<int>(sizeof(kGrids) / sizeof(kGrids[0]));
}

const GridSpec *find(const QString &name)
{
    // Exact, case-sensitive comparison with the name; the first matching entry wins.
    for (const GridSpec &g : kGrids)
        if (name == QLatin1String(g.name))
            return &g;
    return nullptr;
}

const GridSpec &mainGrid(Kind kind)
{
    return gridOf(kind, false);
}

const GridSpec &customGrid(Kind kind)
{
    return gridOf(kind, true);
}

QString orderSection(Kind kind)
{
    // For strains: "Strain" + "GridOrder_user" gives "StrainGridOrder_user"; reference kinds throw
    // through kindWord.
    return QString::fromLatin1(kindWord(kind)) + QStringLiteral("GridOrder_user");
}

QString titleSection(Kind kind)
{
    return QString::fromLatin1(kindWord(kind)) + QStringLiteral("GridOrder_user_title");
}

// For antibodies gives "Antibody_col".
QString visibilitySection(Kind kind)
{
    return QString::fromLatin1(kindWord(kind)) + QStringLiteral("_col");
}

// Thirteen names: every grid except UserGrid, which matches the grids that have a width section.
// The order differs from kGrids.
QStringList widthLoadOrder()
{
    return {
        QStringLiteral("StrainGrid"),         QStringLiteral("PlasmidGrid"),       QStringLiteral("OligoGrid"),
        QStringLiteral("AntibioticGrid"),     QStringLiteral("AntibodyGrid"),      QStringLiteral("LocationGrid"),
        QStringLiteral("SpeciesGrid"),        QStringLiteral("InventoryGrid"),     QStringLiteral("CustomStrainGrid"),
        QStringLiteral("CustomOligoGrid"),    QStringLiteral("CustomPlasmidGrid"), QStringLiteral("CustomAntibodyGrid"),
        QStringLiteral("CustomInventoryGrid")};
}

// The same thirteen grids as the load order, but InventoryGrid comes fourth, and the custom
// plasmid and custom oligo grids swap places.
QStringList widthSaveOrder()
{
    return {
        QStringLiteral("StrainGrid"),         QStringLiteral("PlasmidGrid"),     QStringLiteral("OligoGrid"),
        QStringLiteral("InventoryGrid"),      QStringLiteral("AntibioticGrid"),  QStringLiteral("AntibodyGrid"),
        QStringLiteral("LocationGrid"),       QStringLiteral("SpeciesGrid"),     QStringLiteral("CustomStrainGrid"),
        QStringLiteral("CustomPlasmidGrid"),  QStringLiteral("CustomOligoGrid"), QStringLiteral("CustomAntibodyGrid"),
        QStringLiteral("CustomInventoryGrid")};
}

} // namespace GridColumns
} // namespace brevanta
