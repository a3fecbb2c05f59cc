/*
 * Holds the fixed description of each record kind: its table, numbering rule and allocator, gates,
 * options, duplicate rule, messages, columns, narrow widths and naming. makeKinds builds the list
 * once, on the first call to recordKind, which then searches it by kind. kindUses lists, for
 * locations, species and antibiotics, the tables and columns that refer to a record, with the
 * message used when a delete is blocked. Every other kind gets an empty entry. columnWidth,
 * numberColumn and deleteSql answer from a kind's own entry.
 */
#include "records/recordkinds.h"

#include "core/errors.h"
#include "data/allocation.h"

namespace brevanta
{

namespace
{

using R = ColumnRole;
using O = ColumnOption;

// kWriteGates asks Write in every slot except the third, which asks Delete. kSpeciesGates differs
// only in the last slot, which needs no gate. kOpenGates needs none anywhere; only locations use
// it.
constexpr KindGates kWriteGates{RecordGate::Write, RecordGate::Write, RecordGate::Delete, RecordGate::Write};
constexpr KindGates kSpeciesGates{RecordGate::Write, RecordGate::Write, RecordGate::Delete, RecordGate::None};
constexpr KindGates kOpenGates{RecordGate::None, RecordGate::None, RecordGate::None, RecordGate::None};

// The columns every kind shares at the start of its lists.
const RecordColumn kId{"id", R::Id};
// Oligo, antibody, location and antibiotic list their own colour column with options instead;
// inventory has none.
const RecordColumn kColour{"color", R::Colour};
// Inventory lists its own timeadded with CopyKeepsStamp; species, locations and antibiotics have
// no stamp column.
const RecordColumn kStamp{"timeadded", R::Stamp};

// Each entry is initialised by position, so the order of its fields must follow RecordKind's. The
// order of the entries is the order recordKind searches.
std::vector<RecordKind> makeKinds()
{
    std::vector<RecordKind> kinds;

    // Strains alone number per species and give no allocator function. Their speciesid column
    // carries an SQL condition on speciesID.
    kinds.push_back({Kind::Strain,
                     "STRAINS",
                     NumberRule::PerSpecies,
                     nullptr,
                     kWriteGates,
                     KindOption::SelectionGuard,
                     DuplicateRule::Selection,
                     "STRAINNO",
                     "Do you want to delete this strain permanently?",
                     "Strain has been duplicated.",
                     "Strains have been duplicated.",
                     {kId,
                      {"name", R::Entry, O::TightInCopy},
                      {"speciesid", R::Entry, O::Tight, "speciesID", "speciesID = :speciesID"},
                      {"selmarker"},
                      kColour,
                      {"comment1"},
                      {"comment2"},
                      {"othermarker"},
                      {"reference"},
                      {"keyword"},
                      {"phenotype"},
                      {"genotype"},
                      {"orgin"},
                      {"project"},
                      {"strainno", R::Number, O::SetAfterName},
                      {"location"},
                      {"allplasmids"},
                      {"strainposition"},
                      kStamp},
                     {{"NAME", 100}, {"STRAINPOSITION", 50}, {"TIMEADDED", 25}},
                     {"STRAINNO", "NAME", "Name", "strain"}});

    // An edit sends the plasmid number as typed; the database converts it.
    kinds.push_back({Kind::Plasmid,
                     "PLASMID",
                     NumberRule::Global,
                     &Allocation::nextFreePlasmidNumber,
                     kWriteGates,
                     KindOption::SelectionGuard | KindOption::ValuesTight,
                     DuplicateRule::Selection,
                     "NAME",
                     "Do you want to delete this plasmid permanently?",
                     "Plasmid has been duplicated.",
                     "Plasmids have been duplicated.",
                     {kId,
                      {"name"},
                      {"polylinker", R::Entry, {}, nullptr, "POLYLINKER = :POLYLINKER"},
                      {"lenghtbp", R::Entry, {}, "lengthbp", "lenghtbp = :lenghtbp"},
                      {"reference"},
                      {"selmarker"},
                      {"othermarker"},
                      {"comment1"},
                      {"comment2"},
                      {"orgin"},
                      {"keyword"},
                      {"plasmidno", R::Number, O::TextOnUpdate},
                      kColour,
                      {"location"},
                      kStamp},
                     {{"NAME", 100}, {"TIMEADDED", 25}},
                     {"PLASMIDNO", "NAME", "Name", "plasmid"}});

    // Like plasmids and antibodies, oligos number globally through their own Allocation function.
    kinds.push_back({Kind::Oligo,
                     "OLIGO",
                     NumberRule::Global,
                     &Allocation::nextFreeOligoNumber,
                     kWriteGates,
                     KindOption::SelectionGuard,
                     DuplicateRule::Selection,
                     "OLIGONO",
                     "Do you want to delete this oligo permanently?",
                     "Oligo has been duplicated.",
                     "Oligos have been duplicated.",
                     {kId,
                      {"name", R::Entry, O::Tight, nullptr, "NAME = :name"},
                      {"color", R::Colour, O::Tight},
                      {"sequence", R::Entry, O::Tight},
                      {"re"},
                      {"comment1"},
                      {"comment2"},
                      {"reference", R::Entry, {}, nullptr, "REFERENCE = :REFERENCE"},
                      {"project"},
                      {"oligono", R::Number},
                      {"lengthbp"},
                      {"keyword"},
                      {"location"},
                      kStamp},
                     {{"NAME", 100}, {"LENGTHBP", 100}, {"TIMEADDED", 25}},
                     {"OLIGONO", "NAME", "Name", "oligo"}});

    // An antibody keeps its number: the edit leaves it alone. A new antibody
    // names no colour; its copy takes the source's.
    kinds.push_back({Kind::Antibody,
                     "ANTIBODY",
                     NumberRule::Global,
                     &Allocation::nextFreeAntibodyNumber,
                     kWriteGates,
                     KindOption::SelectionGuard | KindOption::NewAtCurrentLocation,
                     DuplicateRule::Selection,
                     "ABNAME",
                     "Do you want to delete this antibody permanently?",
                     "Antibody has been duplicated.",
                     "Antibodies have been duplicated.",
                     {kId,
                      {"abnumber", R::Number, O::NotUpdated},
                      {"abname"},
                      {"excite"},
                      {"emit"},
                      {"locationid"},
                      {"absize"},
                      {"isotype"},
                      {"concentration"},
                      {"clonenumber"},
                      {"specificity"},
                      {"comment1"},
                      {"comment2"},
                      {"project"},
                      {"keyword"},
                      {"reference"},
                      {"color", R::Colour, O::NotInserted},
                      kStamp},
                     {{"TIMEADDED", 25}},
                     {"ABNUMBER", "ABNAME", "Name", "antibody"}});

    // A new item's number goes as typed (the database converts it); the
    // copy keeps its source's time stamp, names no colour and is on no
    // custom list.
    kinds.push_back({Kind::Inventory,
                     "INVENTORY",
                     NumberRule::Global,
                     &Allocation::nextFreeInventoryNumber,
                     kWriteGates,
                     KindOption::SelectionGuard,
                     DuplicateRule::Selection,
                     "NAME",
                     "Do you want to delete this inventory permanently?",
                     "Inventory has been duplicated.",
                     "Inventories have been duplicated.",
                     {kId,
                      {"name"},
                      {"invposition"},
                      {"cost"},
                      {"ref"},
                      {"company"},
                      {"inventoryno", R::Number, O::TextOnInsert},
                      {"owner"},
                      {"dop", R::Entry, O::CapitalsInCopy},
                      {"keyword"},
                      {"comment1"},
                      {"comment2"},
                      {"timeadded", R::Stamp, O::CopyKeepsStamp},
                      {"customid", R::Zero, O::NotInserted | O::NotUpdated},
                      {"locationid"}},
                     {},
                     {"INVENTORYNO", "NAME", "Name", "inventory item"}});

    // Species have no number column (null in naming), duplicate only the current row and have no
    // duplicate messages.
    kinds.push_back({Kind::Species,
                     "SPECIES",
                     NumberRule::None,
                     nullptr,
                     kSpeciesGates,
                     {KindOption::ValuesTight},
                     DuplicateRule::CurrentRowOnly,
                     nullptr,
                     "Do you want to delete this species permanently?",
                     nullptr,
                     nullptr,
                     {kId, {"name", R::Entry, O::Tight}, {"comment1"}, {"comment2"}, {"reference"}, kColour},
                     {},
                     {nullptr, "NAME", "Species", "species"}});

    // Locations alone use kOpenGates, no kind options and no duplicating. Every column except ID
    // is Tight.
    kinds.push_back({Kind::Location,
                     "LOCATIONS",
                     NumberRule::None,
                     nullptr,
                     kOpenGates,
                     {},
                     DuplicateRule::None,
                     nullptr,
                     "Do you want to delete this location permanently?",
                     nullptr,
                     nullptr,
                     {kId,
                      {"text", R::Entry, O::Tight, nullptr, "TEXT = :text"},
                      {"comment1", R::Entry, O::Tight},
                      {"comment2", R::Entry, O::Tight},
                      {"color", R::Colour, O::Tight}},
                     {},
                     {nullptr, "TEXT", "Location", "location"}});

    // Antibiotics live in SELECTION. Their text is what the strain and plasmid SELMARKER columns
    // name, as kindUses checks.
    kinds.push_back({Kind::Antibiotic,
                     "SELECTION",
                     NumberRule::None,
                     nullptr,
                     kWriteGates,
                     {KindOption::ValuesTight},
                     DuplicateRule::None,
                     nullptr,
                     "Do you want to delete this antibiotic permanently?",
                     nullptr,
                     nullptr,
                     {kId,
                      {"text", R::Entry, O::Tight},
                      {"conc", R::Entry, O::Tight},
                      {"comment1", R::Entry, O::Tight},
                      {"comment2", R::Entry, O::Tight},
                      {"color", R::Colour, O::Tight},
                      {"abr", R::Entry, O::Tight}},
                     {},
                     {nullptr, "TEXT", "Antibiotic", "antibiotic"}});
    return kinds;
}

} // namespace

// Matches without regard to case. For strains, "strainposition" gives 50, and any column not
// listed, such as "comment1", gives 255.
int RecordKind::columnWidth(const QString &column) const
{
    for (const auto &[name, width] : narrowColumns)
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return width;
    return 255;
}

// The first column with the Number role. Species, locations and antibiotics have none, so they get
// nullptr.
const RecordColumn *RecordKind::numberColumn() const
{
    for (const RecordColumn &c : columns)
        if (c.role == ColumnRole::Number)
            return &c;
    return nullptr;
}

// For table PLASMID this gives "DELETE FROM PLASMID WHERE ID = :ID"; the caller binds :ID.
QString RecordKind::deleteSql() const
{
    return QStringLiteral("DELETE FROM %1 WHERE ID = :ID").arg(QLatin1String(table));
}

const KindUses &kindUses(Kind kind)
{
    // An empty message and no uses: nothing blocks the delete.
    static const KindUses none{"", {}};
    // Strains, plasmids and oligos name a location in LOCATION, antibodies and inventory in
    // LOCATIONID. The last flag is set only on the two SELMARKER entries of the antibiotic uses.
    static const KindUses location{
        "The location \"%1\" cannot be deleted: it holds %2. Move those records to another location first.",
        {{"STRAINS", "LOCATION", "strain", "strains", false},
         {"PLASMID", "LOCATION", "plasmid", "plasmids", false},
         {"OLIGO", "LOCATION", "oligo", "oligos", false},
         {"ANTIBODY", "LOCATIONID", "antibody", "antibodies", false},
         {"INVENTORY", "LOCATIONID", "inventory item", "inventory items", false}}};
    static const KindUses species{
        "The species \"%1\" cannot be deleted: it is the species of %2. Give those records another species first.",
        {{"STRAINS", "SPECIESID", "strain", "strains", false}}};
    static const KindUses antibiotic{
        "The antibiotic \"%1\" cannot be deleted: the markers of %2 name it.",
        {{"STRAINS", "SELMARKER", "strain", "strains", true}, {"PLASMID", "SELMARKER", "plasmid", "plasmids", true}}};
    // Only these three kinds have records that others refer to.
    switch (kind) {
    case Kind::Location:
        return location;
    case Kind::Species:
        return species;
    case Kind::Antibiotic:
        return antibiotic;
    default:
        return none;
    }
}

// The list is built on the first call and kept for the program's life; the search runs over the
// eight entries in order. Kind::User is not among them and throws.
const RecordKind &recordKind(Kind kind)
{
    static const std::vector<RecordKind> kinds = makeKinds();
    for (const RecordKind &k : kinds)
        if (k.kind == kind)
            return k;
    throw AppError(QStringLiteral("User accounts have no record workflow."));
}

} // namespace brevanta
