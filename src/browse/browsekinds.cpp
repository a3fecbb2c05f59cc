/*
 * Keeps one BrowseKind entry for each main kind in a static table and finds entries by Kind, by
 * search kind number or by custom page position. Each entry lists its members in BrowseKind's
 * order: table and query text, three field lists, two ORDER BY clauses, further field names,
 * options and the search titles. Each title is tied to a field and, for some, to a SearchLookup.
 * browseKind indexes the table directly, while the two number lookups scan it.
 */
#include "browse/browsekinds.h"

#include "core/errors.h"

namespace brevanta
{

namespace
{

using L = SearchLookup;

// Indexed by Kind (strain, plasmid, oligo, antibody, inventory).
const std::vector<BrowseKind> &table()
{
    // Built once on the first call. Entries must stay in Kind's numbering order, because
    // browseKind indexes by it and does not compare an entry's own kind field. Each kind's last
    // title is "Attachment name", the same text as AttachmentSearch::kChoice, tied to ID with
    // L::Attachment instead of to a text field.
    static const std::vector<BrowseKind> kinds = {
        {Kind::Strain,
         0,
         5,
         "STRAINS",
         "SELECT * FROM STRAINS",
         {"NAME", "SELMARKER", "COMMENT1", "COMMENT2", "OTHERMARKER", "REFERENCE", "KEYWORD", "PHENOTYPE", "GENOTYPE",
          "ORGIN", "PROJECT", "STRAINNO", "ALLPLASMIDS", "TIMEADDED", "STRAINPOSITION"},
         {"NAME", "SELMARKER", "COMMENT1", "COMMENT2", "OTHERMARKER", "REFERENCE", "KEYWORD", "PHENOTYPE", "GENOTYPE",
          "ORGIN", "PROJECT", "STRAINNO", "ALLPLASMIDS", "TIMEADDED", "STRAINPOSITION"},
         {"NAME", "SELMARKER", "COMMENT1", "COMMENT2", "OTHERMARKER", "REFERENCE", "KEYWORD", "PHENOTYPE", "GENOTYPE",
          "ORGIN", "PROJECT", "STRAINNO", "ALLPLASMIDS", "TIMEADDED", "STRAINPOSITION"},
         "ORDER BY STRAINNO",
         "ORDER BY NAME",
         "CUSTOMSTRAIN",
         "LOCATION",
         "STRAINNO",
         {BrowseOption::SpeciesFilter},
         {{"Name", "NAME"},
          {"Marker(s)", "SELMARKER"},
          {"Comment 1", "COMMENT1"},
          {"Comment 2", "COMMENT2"},
          {"Reference", "REFERENCE"},
          {"Keyword", "KEYWORD"},
          {"Genotype", "GENOTYPE"},
          {"Phenotype", "PHENOTYPE"},
          {"Orgin", "ORGIN"},
          {"Project", "PROJECT"},
          {"Number", "STRAINNO"},
          {"Plasmid(s)", "ALLPLASMIDS"},
          {"Strain position", "STRAINPOSITION"},
          {"Timestamp", "TIMEADDED"},
          {"Other marker", "OTHERMARKER"},
          {"Location", "LOCATION", L::Location},
          {"Species", "SPECIESID", L::Species},
          {"Attachment name", "ID", L::Attachment}}},
        {Kind::Plasmid,
         2,
         7,
         "PLASMID",
         "SELECT * FROM PLASMID",
         {"NAME", "POLYLINKER", "LENGHTBP", "REFERENCE", "SELMARKER", "OTHERMARKER", "COMMENT1", "COMMENT2", "ORGIN",
          "TIMEADDED", "KEYWORD", "PLASMIDNO"},
         {"NAME", "POLYLINKER", "LENGHTBP", "REFERENCE", "SELMARKER", "OTHERMARKER", "COMMENT1", "COMMENT2", "ORGIN",
          "TIMEADDED", "KEYWORD", "PLASMIDNO"},
         {"NAME", "POLYLINKER", "LENGHTBP", "REFERENCE", "SELMARKER", "OTHERMARKER", "COMMENT1", "COMMENT2", "ORGIN",
          "TIMEADDED", "KEYWORD", "PLASMIDNO"},
         "ORDER BY ID",
         "ORDER BY NAME",
         "CUSTOMPLASMID",
         "LOCATION",
         "PLASMIDNO",
         {BrowseOption::EmptyOneColumnOrdered},
         {{"Name", "NAME"},
          {"Polylinker", "POLYLINKER"},
          {"Length bp", "LENGHTBP"},
          {"Reference", "REFERENCE"},
          {"Marker(s)", "SELMARKER"},
          {"Comment 1", "COMMENT1"},
          {"Comment 2", "COMMENT2"},
          {"Orgin", "ORGIN"},
          {"Keyword", "KEYWORD"},
          {"Number", "PLASMIDNO"},
          {"Timestamp", "TIMEADDED"},
          {"Other marker(s)", "OTHERMARKER"},
          {"Location", "LOCATION", L::Location},
          {"Attachment name", "ID", L::Attachment}}},
        {Kind::Oligo,
         1,
         6,
         "OLIGO",
         "SELECT * FROM OLIGO",
         {"NAME", "SEQUENCE", "RE", "COMMENT1", "COMMENT2", "REFERENCE", "PROJECT", "OLIGONO", "LENGTHBP", "TIMEADDED",
          "KEYWORD"},
         // The custom oligo page does not search the keyword.
         {"NAME", "SEQUENCE", "RE", "COMMENT1", "COMMENT2", "REFERENCE", "PROJECT", "OLIGONO", "LENGTHBP", "TIMEADDED"},
         {"NAME", "SEQUENCE", "RE", "COMMENT1", "COMMENT2", "REFERENCE", "PROJECT", "OLIGONO", "LENGTHBP", "TIMEADDED"},
         "ORDER BY ID",
         "ORDER BY NAME",
         "CUSTOMOLIGO",
         "LOCATION",
         "OLIGONO",
         {},
         {{"Name", "NAME"},
          {"Sequence", "SEQUENCE"},
          {"Restriction site(s)", "RE"},
          {"Comment 1", "COMMENT1"},
          {"Comment 2", "COMMENT2"},
          {"Reference", "REFERENCE"},
          {"Project", "PROJECT"},
          {"Number", "OLIGONO"},
          {"Length bp", "LENGTHBP"},
          {"Keyword", "KEYWORD"},
          {"Timestamp", "TIMEADDED"},
          {"Location", "LOCATION", L::Location},
          {"Attachment name", "ID", L::Attachment}}},
        {Kind::Antibody,
         3,
         8,
         "ANTIBODY",
         "SELECT * FROM ANTIBODY",
         {"ABNAME", "EXCITE", "EMIT", "ABSIZE", "ISOTYPE", "CONCENTRATION", "CLONENUMBER", "SPECIFICITY", "COMMENT1",
          "COMMENT2", "PROJECT", "KEYWORD", "TIMEADDED", "REFERENCE", "ABNUMBER"},
         {"ABNAME", "EXCITE", "EMIT", "ABSIZE", "ISOTYPE", "CONCENTRATION", "CLONENUMBER", "SPECIFICITY", "COMMENT1",
          "COMMENT2", "PROJECT", "KEYWORD", "TIMEADDED", "REFERENCE", "ABNUMBER"},
         {"ABNAME", "EXCITE", "EMIT", "ABSIZE", "ISOTYPE", "CONCENTRATION", "CLONENUMBER", "SPECIFICITY", "COMMENT1",
          "COMMENT2", "PROJECT", "KEYWORD", "TIMEADDED", "REFERENCE", "ABNUMBER"},
         "ORDER BY ID",
         "ORDER BY ABNAME",
         "CUSTOMANTIBODY",
         "LOCATIONID",
         "ABNUMBER",
         {},
         {{"Name", "ABNAME"},
          {"Excitation", "EXCITE"},
          {"Emission", "EMIT"},
          {"Size", "ABSIZE"},
          {"Isotype", "ISOTYPE"},
          {"Concentration", "CONCENTRATION"},
          {"Clone number", "CLONENUMBER"},
          {"Specificity", "SPECIFICITY"},
          {"Comment 1", "COMMENT1"},
          {"Comment 2", "COMMENT2"},
          {"Project", "PROJECT"},
          {"Reference", "REFERENCE"},
          {"Keyword", "KEYWORD"},
          {"Number", "ABNUMBER"},
          {"Timestamp", "TIMEADDED"},
          {"Emmision", "EMIT"}, // the grid's own spelling of the title
          {"Location", "LOCATIONID", L::Location},
          {"Attachment name", "ID", L::Attachment}}},
        {Kind::Inventory,
         4,
         9,
         "INVENTORY",
         "SELECT * FROM INVENTORY",
         {"NAME", "INVPOSITION", "COST", "REF", "COMPANY", "INVENTORYNO", "OWNER", "DOP", "KEYWORD", "COMMENT1",
          "COMMENT2"},
         {"NAME", "INVPOSITION", "COST", "REF", "COMPANY", "INVENTORYNO", "OWNER", "DOP", "KEYWORD", "COMMENT1",
          "COMMENT2"},
         // A title-click sort of the custom page also searches the time stamp.
         {"NAME", "INVPOSITION", "COST", "REF", "COMPANY", "INVENTORYNO", "OWNER", "DOP", "KEYWORD", "COMMENT1",
          "COMMENT2", "TIMEADDED"},
         "ORDER BY NAME",
         "ORDER BY NAME",
         "CUSTOMID",
         "LOCATIONID",
         "INVENTORYNO",
         {BrowseOption::CustomSortReopens},
         {{"Name", "NAME"},
          {"Position", "INVPOSITION"},
          {"Cost", "COST"},
          {"Reference", "REF"},
          {"Company", "COMPANY"},
          {"Inventory number", "INVENTORYNO"},
          {"Owner", "OWNER"},
          {"Date of purchase", "DOP"},
          {"Keyword", "KEYWORD"},
          {"Comment 1", "COMMENT1"},
          {"Comment 2", "COMMENT2"},
          {"Timestamp", "TIMEADDED"},
          // The titles of the main inventory grid.
          {"Description", "NAME"},
          {"Manufacturer", "REF"},
          {"Supplier", "COMPANY"},
          {"Unit cost", "COST"},
          {"Location", "LOCATIONID", L::Location},
          {"Attachment name", "ID", L::Attachment}}},
    };
    // Callers keep pointers into this one vector, as title() returns, and these stay valid for the
    // run.
    return kinds;
}

} // namespace

const SearchTitle *BrowseKind::title(const QString &text) const
{
    // An exact, case-sensitive match, returning the first entry with that text. Several titles can
    // share a field, e.g. inventory's "Name" and "Description" both give NAME. Null means no title
    // matched.
    for (const SearchTitle &t : titles)
        if (text == QLatin1String(t.title))
            return &t;
    return nullptr;
}

const BrowseKind &browseKind(Kind kind)
{
    // Non-main kinds are refused before the table is indexed.
    if (!isMainKind(kind))
        throw AppError(QStringLiteral("This list cannot be searched."));
    // The Kind's integer value is the position in the table.
    return table()[static_cast<size_t>(kind)];
}

std::optional<Kind> kindOfSearchKind(int searchKind)
{
    // Linear scan. Each number occurs in one entry only, so the first match is the only one; a
    // number no entry has gives nullopt.
    for (const BrowseKind &b : table())
        if (b.searchKind == searchKind)
            return b.kind;
    return std::nullopt;
}

std::optional<Kind> kindOfCustomPage(int pagePosition)
{
    // The same scan over the page positions; an unknown position gives nullopt rather than
    // throwing.
    for (const BrowseKind &b : table())
        if (b.customPage == pagePosition)
            return b.kind;
    return std::nullopt;
}

} // namespace brevanta
