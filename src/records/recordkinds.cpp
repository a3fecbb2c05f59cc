#include "records/recordkinds.h"

#include "core/errors.h"
#include "data/allocation.h"

namespace brevanta
{

namespace
{

constexpr Src T = Src::Text, I = Src::Integer, K = Src::Key, C = Src::Column;

std::vector<RecordKind> makeKinds()
{
    std::vector<RecordKind> kinds;

    // ------------------------------------------------------------------ strain
    kinds.push_back(RecordKind{
        Kind::Strain,
        "STRAINS",
        NumberRule::PerSpecies,
        nullptr,
        "STRAINNO",
        RecordGate::Write,
        RecordGate::Write,
        RecordGate::Delete,
        RecordGate::Write,
        true,
        DuplicateRule::Selection,
        false,
        "STRAINNO",
        "strainno",
        "Do you want to delete this strain permanently?",
        "Strain has been duplicated.",
        "Strains have been duplicated.",
        {"INSERT INTO STRAINS (id, name,speciesid, selmarker, color, comment1, comment2, othermarker, reference, "
         "keyword, phenotype, genotype, orgin, project, strainno, location, allplasmids, strainposition, timeadded)"
         " VALUES (:id, :name, :speciesID, :selmarker, :color, :comment1, :comment2, :othermarker, :reference, "
         ":keyword, :phenotype, :genotype, :orgin, :project, :strainno, :location, :allplasmids, :strainposition, "
         ":timeadded)",
         {{"id", Src::NextId},
          {"strainno", I, "STRAINNO"},
          {"name", T, "STRAINNAMEEDIT"},
          {"speciesID", K, "SPECIESIDCB"},
          {"color", Src::Zero},
          {"selmarker", T},
          {"comment1", T},
          {"comment2", T},
          {"othermarker", T},
          {"reference", T},
          {"keyword", T},
          {"phenotype", T},
          {"genotype", T},
          {"orgin", T},
          {"project", T},
          {"location", K, "LocationCB"},
          {"allplasmids", T},
          {"strainposition", T},
          {"timeadded", Src::Stamp}}},
        {"UPDATE STRAINS SET name = :name,"
         " strainno = :strainno,"
         " speciesID = :speciesID,"
         " selmarker = :selmarker,"
         " comment1 = :comment1,"
         " comment2 = :comment2,"
         " othermarker = :othermarker,"
         " reference = :reference,"
         " keyword = :keyword,"
         " phenotype = :phenotype,"
         " genotype = :genotype,"
         " orgin = :orgin,"
         " project = :project,"
         " location = :location,"
         " allplasmids = :allplasmids,"
         " strainposition = :strainposition",
         {{"name", T, "STRAINNAMEEDIT"},
          {"strainno", I, "STRAINNO"},
          {"speciesID", K, "SPECIESIDCB"},
          {"selmarker", T},
          {"comment1", T},
          {"comment2", T},
          {"othermarker", T},
          {"reference", T},
          {"keyword", T},
          {"phenotype", T},
          {"genotype", T},
          {"orgin", T},
          {"project", T},
          {"location", K, "LocationCB"},
          {"allplasmids", T},
          {"strainposition", T}}},
        {"INSERT INTO STRAINS (id,name,speciesid, selmarker, color, comment1, comment2, othermarker, reference, "
         "keyword, phenotype, genotype, orgin, project, strainno, location, allplasmids, strainposition, timeadded)"
         " VALUES (:id, :name, :speciesID, :selmarker, :color, :comment1, :comment2, :othermarker, :reference, "
         ":keyword, :phenotype, :genotype, :orgin, :project, :strainno, :location, :allplasmids, :strainposition, "
         ":timeadded)",
         {{"id", Src::NextId},
          {"strainno", Src::NextNumber},
          {"timeadded", Src::Stamp},
          {"name", C},
          {"speciesID", C},
          {"color", C},
          {"selmarker", C},
          {"comment1", C},
          {"comment2", C},
          {"othermarker", C},
          {"reference", C},
          {"keyword", C},
          {"phenotype", C},
          {"genotype", C},
          {"orgin", C},
          {"project", C},
          {"location", C},
          {"allplasmids", C},
          {"strainposition", C}}},
        "DELETE FROM STRAINS WHERE ID = :ID",
        {{"NAME", 100}, {"STRAINPOSITION", 50}, {"TIMEADDED", 25}},
        {"STRAINNO", "NAME", "Name"}});

    // ----------------------------------------------------------------- plasmid
    kinds.push_back(RecordKind{
        Kind::Plasmid,
        "PLASMID",
        NumberRule::Global,
        &Allocation::GetNextFreePlasmidNumber,
        "PLASMIDNO",
        RecordGate::Write,
        RecordGate::Write,
        RecordGate::Delete,
        RecordGate::Write,
        true,
        DuplicateRule::Selection,
        false,
        "NAME",
        "name",
        "Do you want to delete this plasmid permanently?",
        "Plasmid has been duplicated.",
        "Plasmids have been duplicated.",
        {"INSERT INTO PLASMID (id, name, polylinker, lenghtbp, reference, selmarker, othermarker, comment1, comment2, "
         "orgin, keyword, plasmidno, color, location, timeadded)"
         "VALUES (:id, :name, :polylinker, :lengthbp, :reference, :selmarker, :othermarker, :comment1, :comment2, "
         ":orgin, :keyword, :plasmidno, :color, :location, :timeadded)",
         {{"id", Src::NextId},
          {"name", T},
          {"polylinker", T},
          {"lengthbp", T, "LENGTHBP"},
          {"reference", T},
          {"selmarker", T},
          {"othermarker", T},
          {"comment1", T},
          {"comment2", T},
          {"orgin", T},
          {"keyword", T},
          {"plasmidno", I},
          {"color", Src::Zero},
          {"location", K, "LocationCB"},
          {"timeadded", Src::Stamp}}},
        // The number travels as text here; the database converts it.
        {"UPDATE PLASMID SET name = :name,"
         " POLYLINKER = :POLYLINKER,"
         " lenghtbp = :lenghtbp,"
         " reference = :reference,"
         " selmarker = :selmarker,"
         " othermarker = :othermarker,"
         " comment1 = :comment1,"
         " comment2 = :comment2,"
         " orgin = :orgin,"
         " keyword = :keyword,"
         " plasmidno = :plasmidno,"
         " location = :location",
         {{"name", T},
          {"POLYLINKER", T},
          {"lenghtbp", T, "LENGTHBP"},
          {"reference", T},
          {"selmarker", T},
          {"othermarker", T},
          {"comment1", T},
          {"comment2", T},
          {"orgin", T},
          {"keyword", T},
          {"plasmidno", T},
          {"location", K, "LocationCB"}}},
        {"INSERT INTO PLASMID (id, name, polylinker, lenghtbp, reference, selmarker, othermarker, comment1, comment2, "
         "orgin, keyword, plasmidno, color, location, timeadded)"
         "VALUES (:id, :name, :polylinker, :lengthbp, :reference, :selmarker, :othermarker, :comment1, :comment2, "
         ":orgin, :keyword, :plasmidno, :color, :location, :timeadded)",
         {{"id", Src::NextId},
          {"plasmidno", Src::NextNumber},
          {"color", C},
          {"name", C},
          {"polylinker", C},
          {"lengthbp", C, "LENGHTBP"},
          {"reference", C},
          {"selmarker", C},
          {"othermarker", C},
          {"comment1", C},
          {"comment2", C},
          {"orgin", C},
          {"keyword", C},
          {"location", C},
          {"timeadded", Src::Stamp}}},
        "DELETE FROM PLASMID WHERE ID = :ID",
        {{"NAME", 100}, {"TIMEADDED", 25}},
        {"PLASMIDNO", "NAME", "Name"}});

    // ------------------------------------------------------------------- oligo
    kinds.push_back(RecordKind{
        Kind::Oligo,
        "OLIGO",
        NumberRule::Global,
        &Allocation::GetNextFreeOligoNumber,
        "OLIGONO",
        RecordGate::Write,
        RecordGate::Write,
        RecordGate::Delete,
        RecordGate::Write,
        true,
        DuplicateRule::Selection,
        false,
        "OLIGONO",
        "oligono",
        "Do you want to delete this oligo permanently?",
        "Oligo has been duplicated.",
        "Oligos have been duplicated.",
        {"INSERT INTO OLIGO (id,name,color,sequence, re, comment1, comment2, reference, project, oligono, lengthbp, "
         "keyword, location, timeadded)"
         " VALUES (:id, :name, :color, :sequence, :re, :comment1, :comment2, :reference, :project, :oligono, "
         ":lengthbp, :keyword, :location, :timeadded)",
         {{"id", Src::NextId},
          {"name", T},
          {"color", Src::Zero},
          {"sequence", T},
          {"re", T},
          {"comment1", T},
          {"comment2", T},
          {"reference", T},
          {"project", T},
          {"oligono", I},
          {"lengthbp", T},
          {"keyword", T},
          {"location", K, "LocationCB"},
          {"timeadded", Src::Stamp}}},
        {"UPDATE OLIGO SET NAME = :name,"
         " sequence = :sequence,"
         " re = :re,"
         " comment1 = :comment1,"
         " comment2 = :comment2,"
         " REFERENCE = :REFERENCE,"
         " project = :project,"
         " oligono = :oligono,"
         " lengthbp = :lengthbp,"
         " keyword = :keyword,"
         " location = :location",
         {{"name", T},
          {"sequence", T},
          {"re", T},
          {"comment1", T},
          {"comment2", T},
          {"REFERENCE", T},
          {"project", T},
          {"oligono", I},
          {"lengthbp", T},
          {"keyword", T},
          {"location", K, "LocationCB"}}},
        {"INSERT INTO OLIGO (id,name,color,sequence, re, comment1, comment2, reference, project, oligono, lengthbp, "
         "keyword, location, timeadded)"
         " VALUES (:id, :name, :color, :sequence, :re, :comment1, :comment2, :reference, :project, :oligono, "
         ":lengthbp, :keyword, :location, :timeadded)",
         {{"id", Src::NextId},
          {"oligono", Src::NextNumber},
          {"name", C},
          {"color", C},
          {"sequence", C},
          {"re", C},
          {"comment1", C},
          {"comment2", C},
          {"reference", C},
          {"project", C},
          {"lengthbp", C},
          {"keyword", C},
          {"location", C},
          {"timeadded", Src::Stamp}}},
        "DELETE FROM OLIGO WHERE ID = :ID",
        {{"NAME", 100}, {"LENGTHBP", 100}, {"TIMEADDED", 25}},
        {"OLIGONO", "NAME", "Name"}});

    // ---------------------------------------------------------------- antibody
    // The edit statement leaves ABNUMBER alone: an antibody keeps its number.
    kinds.push_back(RecordKind{
        Kind::Antibody,
        "ANTIBODY",
        NumberRule::Global,
        &Allocation::GetNextFreeAntibodyNumber,
        "abnumber",
        RecordGate::Write,
        RecordGate::Write,
        RecordGate::Delete,
        RecordGate::Write,
        true,
        DuplicateRule::Selection,
        true,
        "ABNAME",
        "abname",
        "Do you want to delete this antibody permanently?",
        "Antibody has been duplicated.",
        "Antibodies have been duplicated.",
        {"INSERT INTO ANTIBODY (id, abnumber, abname, excite, emit, locationid, absize, isotype, concentration, "
         "clonenumber, specificity, comment1, comment2, project, keyword, reference, timeadded)"
         " VALUES (:id, :abnumber, :abname, :excite, :emit, :locationid, :absize, :isotype, :concentration, "
         ":clonenumber, :specificity, :comment1, :comment2, :project, :keyword, :reference, :timeadded)",
         {{"id", Src::NextId},
          {"abnumber", I},
          {"abname", T},
          {"excite", T},
          {"emit", T},
          {"locationid", K, "LocationCB"},
          {"absize", T},
          {"isotype", T},
          {"concentration", T},
          {"clonenumber", T},
          {"specificity", T},
          {"comment1", T},
          {"comment2", T},
          {"project", T},
          {"keyword", T},
          {"reference", T},
          {"timeadded", Src::Stamp}}},
        {"UPDATE ANTIBODY SET abname = :abname,"
         " excite = :excite,"
         " emit = :emit,"
         " locationid = :locationid,"
         " absize = :absize,"
         " isotype = :isotype,"
         " concentration = :concentration,"
         " clonenumber = :clonenumber,"
         " specificity = :specificity,"
         " comment1 = :comment1,"
         " comment2 = :comment2,"
         " project = :project,"
         " keyword = :keyword,"
         " reference = :reference",
         {{"abname", T},
          {"excite", T},
          {"emit", T},
          {"locationid", K, "LocationCB"},
          {"absize", T},
          {"isotype", T},
          {"concentration", T},
          {"clonenumber", T},
          {"specificity", T},
          {"comment1", T},
          {"comment2", T},
          {"project", T},
          {"keyword", T},
          {"reference", T}}},
        {"INSERT INTO ANTIBODY (id, abnumber, abname, excite, emit, locationid, absize, isotype, concentration, "
         "clonenumber, specificity, comment1, comment2, project, keyword, reference, color, timeadded)"
         " VALUES (:id, :abnumber, :abname, :excite, :emit, :locationid, :absize, :isotype, :concentration, "
         ":clonenumber, :specificity, :comment1, :comment2, :project, :keyword, :reference, :color, :timeadded)",
         {{"id", Src::NextId},
          {"abnumber", Src::NextNumber},
          {"abname", C},
          {"excite", C},
          {"emit", C},
          {"locationid", C},
          {"absize", C},
          {"isotype", C},
          {"concentration", C},
          {"clonenumber", C},
          {"specificity", C},
          {"comment1", C},
          {"comment2", C},
          {"project", C},
          {"keyword", C},
          {"reference", C},
          {"color", C},
          {"timeadded", Src::Stamp}}},
        "DELETE FROM ANTIBODY WHERE ID = :ID",
        {{"TIMEADDED", 25}},
        {"ABNUMBER", "ABNAME", "Name"}});

    // --------------------------------------------------------------- inventory
    // The new item's number travels as text (the database converts it); the
    // duplicate carries its source's time stamp and leaves the colour null.
    kinds.push_back(RecordKind{
        Kind::Inventory,
        "INVENTORY",
        NumberRule::Global,
        &Allocation::GetNextFreeINVENTORYNO,
        "number",
        RecordGate::Write,
        RecordGate::Write,
        RecordGate::Delete,
        RecordGate::Write,
        true,
        DuplicateRule::Selection,
        false,
        "NAME",
        "name",
        "Do you want to delete this inventory permanently?",
        "Inventory has been duplicated.",
        "Inventories have been duplicated.",
        {"INSERT INTO INVENTORY (id, name, invposition, cost, ref, company, inventoryno, owner, dop, keyword, "
         "comment1, "
         "comment2, timeadded, locationid)"
         " VALUES (:id, :name, :invposition, :cost, :ref, :company, :inventoryno, :owner, :dop, :keyword, :comment1, "
         ":comment2, :timeadded, :locationid)",
         {{"id", Src::NextId},
          {"name", T},
          {"invposition", T},
          {"cost", T},
          {"ref", T, "reference"},
          {"company", T},
          {"inventoryno", T, "number"},
          {"owner", T, "owner_"},
          {"dop", Src::Date, "DOP"},
          {"keyword", T},
          {"comment1", T},
          {"comment2", T},
          {"timeadded", Src::Stamp},
          {"locationid", K, "LocationCB"}}},
        {"UPDATE INVENTORY SET name = :name,"
         " invposition = :invposition,"
         " cost = :cost,"
         " ref = :ref,"
         " company = :company,"
         " inventoryno = :inventoryno,"
         " owner = :owner,"
         " dop = :dop,"
         " keyword = :keyword,"
         " comment1 = :comment1,"
         " comment2 = :comment2,"
         " locationid = :locationid",
         {{"name", T},
          {"invposition", T},
          {"cost", T},
          {"ref", T, "reference"},
          {"company", T},
          {"inventoryno", I, "number"},
          {"owner", T, "owner_"},
          {"dop", T, "DateEdit"},
          {"keyword", T},
          {"comment1", T},
          {"comment2", T},
          {"locationid", K, "LocationCB"}}},
        {"INSERT INTO INVENTORY (id, name, invposition, cost, ref, company, inventoryno, owner, DOP, keyword, "
         "comment1, "
         "comment2, timeadded, customid, locationid)"
         " VALUES (:id, :name, :invposition, :cost, :ref, :company, :inventoryno, :owner, :DOP, :keyword, :comment1, "
         ":comment2, :timeadded, :customid, :locationid)",
         {{"id", Src::NextId},
          {"inventoryno", Src::NextNumber},
          {"name", C},
          {"invposition", C},
          {"cost", C},
          {"ref", C},
          {"company", C},
          {"owner", C},
          {"DOP", C},
          {"keyword", C},
          {"comment1", C},
          {"comment2", C},
          {"timeadded", C},
          {"customid", Src::Zero},
          {"locationid", C}}},
        "DELETE FROM INVENTORY WHERE ID = :ID",
        {},
        {"INVENTORYNO", "NAME", "Name"}});

    // ----------------------------------------------------------------- species
    kinds.push_back(RecordKind{
        Kind::Species,
        "SPECIES",
        NumberRule::None,
        nullptr,
        nullptr,
        RecordGate::Write,
        RecordGate::Write,
        RecordGate::Delete,
        RecordGate::None,
        false,
        DuplicateRule::CurrentRowOnly,
        false,
        "ID",
        nullptr,
        "Do you want to delete this species permanently?",
        nullptr,
        nullptr,
        {"INSERT INTO SPECIES (id,name, comment1, comment2, reference, color)"
         "VALUES (:id, :name, :comment1, :comment2, :reference, :color)",
         {{"id", Src::NextId}, {"name", T}, {"comment1", T}, {"comment2", T}, {"reference", T}, {"color", Src::Zero}}},
        {"UPDATE SPECIES SET name = :name,"
         " comment1 = :comment1,"
         " comment2 = :comment2,"
         " reference = :reference",
         {{"name", T}, {"comment1", T}, {"comment2", T}, {"reference", T}}},
        {"INSERT INTO SPECIES (id,name, comment1, comment2, reference, color)"
         "VALUES (:id, :name, :comment1, :comment2, :reference, :color)",
         {{"id", Src::NextId}, {"name", C}, {"comment1", C}, {"comment2", C}, {"reference", C}, {"color", C}}},
        "DELETE FROM SPECIES WHERE ID = :ID",
        {},
        {nullptr, "NAME", "Species"}});

    // ---------------------------------------------------------------- location
    kinds.push_back(
        RecordKind{Kind::Location,
                   "LOCATIONS",
                   NumberRule::None,
                   nullptr,
                   nullptr,
                   RecordGate::None,
                   RecordGate::None,
                   RecordGate::None,
                   RecordGate::None,
                   false,
                   DuplicateRule::None,
                   false,
                   "ID",
                   nullptr,
                   "Do you want to delete this location permanently?",
                   nullptr,
                   nullptr,
                   {"INSERT INTO LOCATIONS (id,text,comment1,comment2,color)"
                    " VALUES (:id, :text, :comment1, :comment2, :color)",
                    {{"id", Src::NextId}, {"text", T}, {"comment1", T}, {"comment2", T}, {"color", Src::Zero}}},
                   {"UPDATE LOCATIONS SET TEXT = :text,"
                    " comment1 = :comment1,"
                    " comment2 = :comment2",
                    {{"text", T}, {"comment1", T}, {"comment2", T}}},
                   {nullptr, {}},
                   "DELETE FROM LOCATIONS WHERE ID = :ID",
                   {},
                   {nullptr, "TEXT", "Location"}});

    // -------------------------------------------------------------- antibiotic
    kinds.push_back(RecordKind{Kind::Antibiotic,
                               "SELECTION",
                               NumberRule::None,
                               nullptr,
                               nullptr,
                               RecordGate::Write,
                               RecordGate::Write,
                               RecordGate::Delete,
                               RecordGate::None,
                               false,
                               DuplicateRule::None,
                               false,
                               "ID",
                               nullptr,
                               "Do you want to delete this antibiotic permanently?",
                               nullptr,
                               nullptr,
                               {"INSERT INTO SELECTION (id,text,conc,comment1,comment2,color,abr)"
                                "VALUES (:id, :text, :conc, :comment1, :comment2, :color, :abr)",
                                {{"id", Src::NextId},
                                 {"text", T},
                                 {"conc", T},
                                 {"comment1", T},
                                 {"comment2", T},
                                 {"color", Src::Zero},
                                 {"abr", T}}},
                               {"UPDATE SELECTION SET text = :text,"
                                " conc = :conc,"
                                " comment1 = :comment1,"
                                " comment2 = :comment2,"
                                " abr = :abr",
                                {{"text", T}, {"conc", T}, {"comment1", T}, {"comment2", T}, {"abr", T}}},
                               {nullptr, {}},
                               "DELETE FROM SELECTION WHERE ID = :ID",
                               {},
                               {nullptr, "TEXT", "Antibiotic"}});
    return kinds;
}

} // namespace

int RecordKind::columnWidth(const QString &column) const
{
    for (const auto &[name, width] : narrowColumns)
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return width;
    return 255;
}

const RecordKind &recordKind(Kind kind)
{
    static const std::vector<RecordKind> kinds = makeKinds();
    for (const RecordKind &k : kinds)
        if (k.kind == kind)
            return k;
    throw AppError(QStringLiteral("User accounts have no record workflow."));
}

} // namespace brevanta
