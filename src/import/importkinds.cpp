/*
 * Describes each of the five kinds the import code handles: strains, plasmids, antibodies, oligos
 * and inventory. Each entry gives the kind's object names, the order of its steps, its field rows,
 * its INSERT and DELETE statements and its prompt texts. `makeKinds` builds the list, and
 * `importKinds` keeps it in a function-local static built on first use. `importKind` finds an
 * entry by `Kind`, and `stepName` maps each `ImportStep` to a fixed object name.
 */
#include "import/importkinds.h"

namespace brevanta
{

namespace
{

using S = ImportStep;

// The push order sets the list order, and Strain, pushed first, is the fallback `importKind`
// returns. In every entry the integer after the step list is one above the highest number its
// field rows use: Strain uses 1 to 18 and has 19.
std::vector<ImportKind> makeKinds()
{
    std::vector<ImportKind> kinds;

    // Strain is the only kind with a Species step, and the only one with values in the three slots
    // after the field rows: 15, 9 and two numbered labels. Its numbers 9 and 15 appear in no field
    // row here, and those two slots hold -1, -1 and an empty list for every other kind. The
    // speciesID and location names given after the INSERT are placeholders that appear in it.
    kinds.push_back(ImportKind{
        Kind::Strain,
        "STRAINS",
        "",
        "Importpage",
        "Import strains",
        "PageControlStrainImport",
        "StraingridIMPORT",
        "ImportProgress",
        "CopyStrainnumberlabel",
        {S::Intro, S::Species, S::Location, S::First, S::Second, S::Third, S::Fourth, S::Fifth, S::Sixth},
        19,
        {{S::First, "Strain number", "StrainnoImportMemo", 1, "Strain number", "strainno", 0},
         {S::First, "Name", "StrainnameImportMemo", 2, "Name", "name", 100},
         {S::Second, "Plasmid(s)", "StrainPlasmidImportMemo", 3, "Plasmid(s)", "allplasmids", 255},
         {S::Second, "Marker(s)", "StrainSelmarImportMemo", 4, "Allselmar", "selmarker", 255},
         {S::Second, "Other marker(s)", "StrainOthermarkerImportMemo", 5, "Othermarker", "othermarker", 255},
         {S::Second, "Strain position", "StrainpositionImportMemo", 18, "Strain position", "strainposition", 50},
         {S::Third, "Genotype", "StrainGenotypeImportMemo", 6, "Genotype", "genotype", 255},
         {S::Third, "Phenotype", "StrainPhenotypeImportMemo", 7, "Phenotype", "phenotype", 255},
         {S::Third, "Orgin", "StrainOrginImportMemo", 8, "Orgin", "orgin", 255},
         {S::Fourth, "Comment 1", "StrainComment1ImportMemo", 10, "Comment1", "comment1", 255},
         {S::Fourth, "Comment 2", "StrainComment2ImportMemo", 11, "Comment2", "comment2", 255},
         {S::Fourth, "Reference", "StrainReferenceImportMemo", 12, "Reference", "reference", 255},
         {S::Fourth, "Keyword", "StrainKeywordImportMemo", 13, "Keyword", "keyword", 255},
         {S::Fourth, "Project", "StrainProjectImportMemo", 14, "Project", "project", 255}},
        15,
        9,
        {{16, "Species marker"}, {17, "Marker(s)"}},
        "INSERT INTO STRAINS (id, name, speciesid, location, strainno, allplasmids, selmarker, othermarker, genotype, "
        "phenotype, orgin, comment1, comment2, reference, keyword, project, strainposition) VALUES (:id, :name, "
        ":speciesID, :location, :strainno, :allplasmids, :selmarker, :othermarker, :genotype, :phenotype, :orgin, "
        ":comment1, :comment2, :reference, :keyword, :project, :strainposition)",
        true,
        "speciesID",
        "location",
        nullptr,
        "DELETE FROM STRAINS WHERE ID = :ID",
        true,
        false,
        false,
        "Create a Excel sheet containing at least the Strain number and Strain name.",
        "Fields other than Strain number and Strain name are optional.",
        "Where are the strains stored?",
        "The strains are stored in ",
        "Register or select where the strains are stored.",
        "1. Copy Strain number from Excel and paste below (left column).",
        "2. Copy Strain name from Excel and paste below (right column).",
        "I do not have a strain number",
        "Paste the strain names in the right column, then click \"Next\".\nA strain number will automatically be "
        "assigned.\n\nThis field can be hidden in \"Settings\"  if not used.",
        "strains"});

    // Plasmid has no Species step and no timeadded name. The column name "LENGHTBP" appears in its
    // field row and in the INSERT spelled the same way. The location name "location" is a
    // placeholder of the INSERT.
    kinds.push_back(ImportKind{
        Kind::Plasmid,
        "PLASMID",
        "Plasmid",
        "ImportPlasmidsPage",
        "Import plasmids",
        "PageControlPlasmidImport",
        "PlasmidgridIMPORT",
        "ProgressBarPlasmid",
        "CopyPlasmidnumberlabel",
        {S::Intro, S::Location, S::First, S::Second, S::Third, S::Fourth, S::Fifth, S::Sixth},
        12,
        {{S::First, "Plasmid number", "PlasmidnoImportMemo", 1, "Plasmid number", "plasmidno", 0},
         {S::First, "Name", "PlasmidNameImportMemo", 2, "Name", "name", 100},
         {S::Second, "Polylinker", "PlasmidPolylinkerImportMemo", 3, "Polylinker", "polylinker", 255},
         {S::Second, "Length bp", "PlasmidLengthImportMemo", 4, "Length bp", "LENGHTBP", 255},
         {S::Second, "Reference", "PlasmidReferenceImportMemo", 5, "Reference", "reference", 255},
         {S::Second, "Marker(s)", "PlasmidSelmarkerImportMemo", 6, "Marker(s)", "selmarker", 255},
         {S::Third, "Other marker(s)", "PlasmidOthermarkerImportMemo", 7, "Other marker(s)", "othermarker", 255},
         {S::Third, "Comment 1", "PlasmidComment1ImportMemo", 8, "Comment 1", "comment1", 255},
         {S::Third, "Comment 2", "PlasmidComment2ImportMemo", 9, "Comment 2", "comment2", 255},
         {S::Fourth, "Orgin", "PlasmidOrginImportMemo", 10, "Orgin", "orgin", 255},
         {S::Fourth, "Keyword", "PlasmidKeywordImportMemo", 11, "Keyword", "keyword", 255}},
        -1,
        -1,
        {},
        "INSERT INTO PLASMID (id, plasmidno, name, polylinker, LENGHTBP, reference, selmarker, othermarker, comment1, "
        "comment2, orgin, keyword, location) VALUES (:id, :plasmidno, :name, :polylinker, :LENGHTBP, :reference, "
        ":selmarker, :othermarker, :comment1, :comment2, :orgin, :keyword, :location)",
        true,
        nullptr,
        "location",
        nullptr,
        "DELETE FROM PLASMID WHERE ID = :ID",
        false,
        false,
        false,
        "Create a Excel sheet containing at least the Plasmid number and name.",
        "Fields other than plasmid number and plasmid name are optional.",
        "Where are the plasmids stored?",
        "The plasmids are stored in ",
        "Register or select where the plasmids are stored.",
        "1. Copy plasmid number from Excel and paste below (left column).",
        "2. Copy plasmid name from Excel and paste below (right column).",
        "I do not have a plasmid number",
        "Paste the plasmid names in the right column, then click \"Next\".\nA plasmid number will automatically be "
        "assigned.\n\nThis field can be hidden in \"Settings\"  if not used.",
        "plasmids"});

    // Antibody names "locationid" and "timeadded", both placeholders of its INSERT. Its field rows
    // run from 1 to 14 and the integer after the step list is 15.
    kinds.push_back(ImportKind{
        Kind::Antibody,
        "ANTIBODY",
        "Antibody",
        "ImportAntibodypage",
        "Import antibodies",
        "PageControlAntibodyImport",
        "AntibodygridIMPORT",
        "ProgressBarAntibody",
        "CopyAntibodynumberlabel",
        {S::Intro, S::Location, S::First, S::Second, S::Third, S::Fourth, S::Fifth, S::Sixth},
        15,
        {{S::First, "Antibody number", "AntibodynoImportMemo", 1, "Antibody number", "abnumber", 0},
         {S::First, "Name", "Antibodynameimportmemo", 2, "Name", "abname", 255},
         {S::Second, "Excitation", "AntibodyExciteImportMemo", 3, "Excite", "excite", 255},
         {S::Second, "Emission", "AntibodyEmitImportMemo", 4, "Emission", "emit", 255},
         {S::Second, "Size", "AntibodyAbsizeImportMemo", 5, "Size", "absize", 255},
         {S::Second, "Isotype", "AntibodyIsotypeImportMemo", 6, "Isotype", "isotype", 255},
         {S::Third, "Concentration", "AntibodyConcentrationImportMemo", 7, "Concentration", "concentration", 255},
         {S::Third, "Clone number", "AntibodyClonenumberImportMemo", 8, "Clone number", "clonenumber", 255},
         {S::Third, "Specificity", "AntibodySpecificityImportMemo", 9, "Specificity", "specificity", 255},
         {S::Fourth, "Comment 1", "AntibodyComment1ImportMemo", 10, "Comment 1", "comment1", 255},
         {S::Fourth, "Comment 2", "AntibodyComment2ImportMemo", 11, "Comment 2", "comment2", 255},
         {S::Fourth, "Project", "AntibodyProjectImportMemo", 12, "Project", "project", 255},
         {S::Fourth, "Keyword", "AntibodyKeywordImportMemo", 13, "Keyword", "keyword", 255},
         {S::Fourth, "Reference", "AntibodyReferenceImportMemo", 14, "Reference", "reference", 255}},
        -1,
        -1,
        {},
        "INSERT INTO ANTIBODY (id, abname, excite, emit, absize, isotype, concentration, clonenumber, specificity, "
        "comment1, comment2, project, keyword, reference, abnumber, locationid, timeadded) VALUES (:id, :abname, "
        ":excite, :emit, :absize, :isotype, :concentration, :clonenumber, :specificity, :comment1, :comment2, "
        ":project, :keyword, :reference, :abnumber, :locationid, :timeadded)",
        false,
        nullptr,
        "locationid",
        "timeadded",
        "DELETE FROM ANTIBODY WHERE ID = :ID",
        false,
        false,
        false,
        "Create a Excel sheet containing at least the Antibody number and name.",
        "Fields other than antibody number and antibody name are optional.",
        "Where are the antibodies stored?",
        "The antibodies are stored in ",
        "Register or select where the antibodies are stored.",
        "1. Copy antibody number from Excel and paste below (left column).",
        "2. Copy antibody name from Excel and paste below (right column).",
        "I do not have a antibody number",
        "Paste the antibody names in the right column, then click \"Next\".\nA antibody number will automatically "
        "be assigned.\n\nThis field can be hidden in \"Settings\"  if not used.",
        "antibodies"});

    // Oligo leaves out the Fourth step, and its field rows only go up to Third. "LOCATION" and
    // "timeadded" are placeholders of its INSERT.
    kinds.push_back(ImportKind{
        Kind::Oligo,
        "OLIGO",
        "Oligo",
        "ImportOligopage",
        "Import oligos",
        "PageControlOligoImport",
        "OligogridIMPORT",
        "ProgressBarOligo",
        "CopyOligonumberlabel",
        {S::Intro, S::Location, S::First, S::Second, S::Third, S::Fifth, S::Sixth},
        11,
        {{S::First, "Oligo number", "OligoNoImportMemo", 1, "Oligo number", "OLIGONO", 0},
         {S::First, "Name", "OligoNameImportMemo", 2, "Name", "name", 100},
         {S::Second, "Sequence", "OligoSequenceImportMemo", 3, "Sequence", "sequence", 255},
         {S::Second, "Restriction site(s)", "OligoREImportMemo", 4, "Restriction site(s)", "re", 255},
         {S::Second, "Comment 1", "OligoComment1ImportMemo", 5, "Comment 1", "comment1", 255},
         {S::Second, "Comment 2", "OligoComment2ImportMemo", 6, "Comment 2", "comment2", 255},
         {S::Third, "Reference", "OligoReferenceImportMemo", 7, "Reference", "reference", 255},
         {S::Third, "Project", "OligoProjectImportMemo", 8, "Project", "project", 255},
         {S::Third, "Length (bp)", "OligoLengthImportMemo", 9, "Length (bp)", "LENGTHBP", 100},
         {S::Third, "Keyword", "OligoKeywordImportMemo", 10, "Keyword", "keyword", 255}},
        -1,
        -1,
        {},
        "INSERT INTO OLIGO (id, OLIGONO, name, sequence, re, comment1, comment2, reference, project, LENGTHBP, "
        "keyword, LOCATION, timeadded) VALUES (:id, :OLIGONO, :name, :sequence, :re, :comment1, :comment2, "
        ":reference, :project, :LENGTHBP, :keyword, :LOCATION, :timeadded)",
        false,
        nullptr,
        "LOCATION",
        "timeadded",
        "DELETE FROM OLIGO WHERE ID = :ID",
        false,
        false,
        false,
        "Create a Excel sheet containing at least the Oligo number and name.",
        "Fields other than oligo number and oligo name are optional.",
        "Where are the oligos stored?",
        "The oligos are stored in ",
        "Register or select where the oligos are stored.",
        "1. Copy oligo number from Excel and paste below (left column).",
        "2. Copy oligo name from Excel and paste below (right column).",
        "I do not have a oligo number",
        "Paste the oligo names in the right column, then click \"Next\".\nA oligo number will automatically be "
        "assigned.\n\nThis field can be hidden in \"Settings\"  if not used.",
        "oligos"});

    // Inventory has no Location step, no location placeholder, and nullptr for the three location
    // prompts and the last help text. Each column name in its field rows appears as a placeholder
    // in its INSERT.
    kinds.push_back(ImportKind{
        Kind::Inventory,
        "INVENTORY",
        "Inventory",
        "ImportInventory",
        "Import inventory",
        "MainInvPage",
        "ImportInventoryGrid",
        "ProgressBarInventory",
        "CopyInventorynumberlabel",
        {S::Intro, S::First, S::Second, S::Third, S::Fifth, S::Sixth},
        12,
        {{S::First, "Inventory number", "invnumbermemo", 1, "Number", "inventoryno", 0},
         {S::First, "Description", "invnamememo", 2, "Description", "name", 255},
         {S::Second, "Position", "invpositionmemo", 3, "Position", "invposition", 255},
         {S::Second, "Manufacturer", "invcompanymemo", 4, "Manufacturer", "ref", 255},
         {S::Second, "Supplier", "invrefmemo", 5, "Supplier", "company", 255},
         {S::Second, "Owner", "invownermemo", 6, "Owner", "owner", 255},
         {S::Third, "Date of purchase", "invdopmemo", 7, "Date of purchase", "dop", 255},
         {S::Third, "Keyword", "invkeywordmemo", 8, "Keyword", "keyword", 255},
         {S::Third, "Comment 1", "invcomment1memo", 9, "Comment 1", "comment1", 255},
         {S::Third, "Comment 2", "invcomment2memo", 10, "Comment 2", "comment2", 255},
         {S::Third, "Unit cost", "invcostmemo", 11, "Unit cost", "cost", 255}},
        -1,
        -1,
        {},
        "INSERT INTO INVENTORY (id, inventoryno, name, invposition, company, ref, owner, dop, keyword, comment1, "
        "comment2, timeadded, cost) VALUES (:id, :inventoryno, :name, :invposition, :company, :ref, :owner, :dop, "
        ":keyword, :comment1, :comment2, :timeadded, :cost)",
        false,
        nullptr,
        nullptr,
        "timeadded",
        "DELETE FROM INVENTORY WHERE ID = :ID",
        false,
        true,
        true,
        "Create a Excel sheet containing at least the Inventory number and description.",
        "Fields other than inventory number and description are optional.",
        nullptr,
        nullptr,
        nullptr,
        "1. Copy inventory number from Excel and paste below (left column).",
        "2. Copy description from Excel and paste below (right column).",
        "I do not have a inventory number",
        nullptr,
        "inventory items"});

    return kinds;
}

} // namespace

// The static is initialised once, on the first call, and every later call returns the same vector.
const std::vector<ImportKind> &importKinds()
{
    static const std::vector<ImportKind> kinds = makeKinds();
    return kinds;
}

// Searches linearly. A kind with no entry, such as Species, Location, Antibiotic or User, gets the
// first entry, which is Strain, rather than an error.
const ImportKind &importKind(Kind kind)
{
    for (const ImportKind &k : importKinds())
        if (k.kind == kind)
            return k;
    return importKinds().front();
}

// Each step has its own fixed name. The empty string is returned only for a value outside the
// enumerators listed.
const char *stepName(ImportStep step)
{
    switch (step) {
    case ImportStep::Intro:
        return "ImportPageIntro";
    case ImportStep::Species:
        return "ImportPageSpecies";
    case ImportStep::Location:
        return "ImportPageLocation";
    case ImportStep::First:
        return "ImportPageFirst";
    case ImportStep::Second:
        return "ImportPageSecond";
    case ImportStep::Third:
        return "ImportPageThird";
    case ImportStep::Fourth:
        return "ImportPageFourth";
    case ImportStep::Fifth:
        return "ImportPageFifth";
    case ImportStep::Sixth:
        return "ImportPageSixth";
    }
    return "";
}

} // namespace brevanta
