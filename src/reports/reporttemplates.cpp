// The 22 report templates as table entries: an overview (one row per record
// under column headings) and a detailed report (one labelled block per
// record) for every list that prints. Two builders turn the entries into
// bands and boxes.

#include "core/errors.h"
#include "reports/reporttemplate.h"

namespace brevanta
{

namespace
{

// Overview column: heading above a value box of the master data band.
struct Column {
    // Heading shown in the header above the column.
    const char *heading;
    // Dataset field printed in the data band.
    const char *field;
    // Left edge in millimetres, shared by the heading and the value box so the two line up.
    double left;
    double width;
    // Set only for the species column of the species overview.
    bool italic = false;
};

// Detailed report entry: a label and, 5 mm below it, the value.
struct Labelled {
    const char *label;
    const char *field;
    // Top of the label within its band; the value box starts kLabelGap below it.
    double top;
    double x;
    // Width of both label and value; 106 unless an entry widens it.
    double width = 106;
    // Height of the value box only; labels take kLabelHeight.
    double height = 5;
    bool italic = false;
};

struct OverviewEntry {
    const char *name;
    const char *title;
    const char *dataSet;
    double headerHeight;
    // Position of the header's second rule, which is also the bottom of the heading boxes: 21 − 11
    // gives 10 mm headings for strains, 20 − 11 gives 9 mm for the others.
    double secondLine;
    double bandHeight;
    // Height of each value box, placed 1 mm below the top of the data band.
    double valueHeight;
    std::vector<Column> columns;
};

struct DetailEntry {
    const char *name;
    const char *title;
    const char *dataSet;
    bool landscape;
    // Height of one record's labelled block.
    double bandHeight;
    std::vector<Labelled> fields;
};

// Overviews are landscape, so lefts and widths lie within a printable width of 297 − 20 = 277 mm.
const std::vector<Column> kStrainColumns = {
    {"Strain number", "STRAINNO", 0, 29},  {"Name", "NAME", 32, 29},
    {"Plasmid(s)", "ALLPLASMIDS", 63, 54}, {"Marker(s)", "SELMARKER", 120, 39},
    {"Genotype", "GENOTYPE", 161, 74},     {"Strain position", "STRAINPOSITION", 235, 30},
};
const std::vector<Column> kPlasmidColumns = {
    {"Number", "PLASMIDNO", 0, 22},        {"Name", "NAME", 23, 40},
    {"Marker(s)", "SELMARKER", 61, 46},    {"Length", "LENGHTBP", 103, 39},
    {"Polylinker", "POLYLINKER", 127, 64}, {"Reference", "REFERENCE", 192, 55},
};
const std::vector<Column> kOligoColumns = {
    {"Oligo number", "OLIGONO", 0, 19},
    {"Name", "NAME", 28, 40},
    {"Restriction site(s)", "RE", 70, 34},
    {"Sequence", "SEQUENCE", 105, 165},
};
const std::vector<Column> kAntibodyColumns = {
    {"Number", "ABNUMBER", 0, 29},       {"Name", "ABNAME", 24, 40},
    {"Excitation", "EXCITE", 64, 26},    {"Emission", "EMIT", 93, 28},
    {"Isotype", "ISOTYPE", 117, 42},     {"Specificity", "SPECIFICITY", 149, 42},
    {"Reference", "REFERENCE", 189, 42}, {"Location", "locationname", 234, 42},
};
const std::vector<Column> kInventoryColumns = {
    {"Number", "INVENTORYNO", 1, 21}, {"Description", "NAME", 32, 66},      {"Location", "LocationName", 85, 58},
    {"Manufacturer", "REF", 145, 73}, {"Date of purchase", "DOP", 206, 73},
};
// Differs from the inventory columns only in the Number, Description and Manufacturer widths.
const std::vector<Column> kCustomInventoryColumns = {
    {"Number", "INVENTORYNO", 1, 28}, {"Description", "NAME", 32, 55},      {"Location", "LocationName", 85, 58},
    {"Manufacturer", "REF", 145, 60}, {"Date of purchase", "DOP", 206, 73},
};

// Per row: name, title, dataset, header height, second rule, band height per record, value height,
// then the columns.
const OverviewEntry kOverviews[] = {
    {"StrainReport", "Strains | Overview", "StrainDataset", 28, 21, 16, 11, kStrainColumns},
    {"CustomReport", "Strains | Overview - Custom", "CustomDataset", 28, 21, 16, 11, kStrainColumns},
    {"PlasmidReport", "Plasmids | Overview", "PlasmidDataset", 22, 20, 11, 5, kPlasmidColumns},
    {"CustomPlasmidReport", "Plasmids | Overview", "CustomPlasmidDataset", 22, 20, 13, 5, kPlasmidColumns},
    {"OligoReport", "Oligos | Overview", "OligoDataset", 22, 20, 13, 5, kOligoColumns},
    {"CustomOligoReport", "Oligos | Overview - Custom", "CustomOligoDataset", 22, 20, 13, 5, kOligoColumns},
    {"AntibodyReport", "Antibodies | Overview", "AntibodyDataset", 22, 20, 10, 5, kAntibodyColumns},
    {"CustomAntibodyReport", "Antibodies | Overview - Custom", "CustomAntibodyDataset", 22, 20, 12, 5,
     kAntibodyColumns},
    {"InventoryReport", "Inventories | Overview", "InventoryDataset", 22, 20, 10, 5, kInventoryColumns},
    {"CustomInventoryReport", "Inventories | Overview - Custom", "CustomInventoryDataset", 22, 20, 9, 5,
     kCustomInventoryColumns},
};

// Two columns of labelled values at x = 10 and x = 156; Genotype and Phenotype are 219 mm wide and
// span both. The caller chooses the position label and whether the species value is italic.
std::vector<Labelled> strainDetail(const char *positionLabel, bool italicSpecies)
{
    // Comment 1 has a 12 mm value: label at 37, value from 42 to 54, where Comment 2's label
    // begins.
    return {
        {"Species", "speciesname", 7, 10, 106, 5, italicSpecies},
        {"Strain number", "STRAINNO", 22, 10},
        {"Name", "NAME", 37, 10},
        {positionLabel, "STRAINPOSITION", 53, 10},
        {"Plasmid(s)", "ALLPLASMIDS", 71, 10},
        {"Marker(s)", "SELMARKER", 88, 10},
        {"Other marker(s)", "OTHERMARKER", 105, 10},
        {"Genotype", "GENOTYPE", 122, 10, 219},
        {"Phenotype", "PHENOTYPE", 140, 10, 219},
        {"Reference", "REFERENCE", 7, 156},
        {"Keyword", "KEYWORD", 22, 156},
        {"Comment 1", "COMMENT1", 37, 156, 106, 12},
        {"Comment 2", "COMMENT2", 54, 156, 106, 12},
        {"Orgin", "ORGIN", 71, 156},
        {"Project", "PROJECT", 88, 156},
        {"Location", "locationname", 104, 156},
    };
}
const std::vector<Labelled> kPlasmidDetail = {
    {"Number", "PLASMIDNO", 5, 10},
    {"Name", "NAME", 18, 10},
    {"Length (bp)", "LENGHTBP", 31, 10},
    {"Marker(s)", "SELMARKER", 45, 10},
    {"Other marker(s)", "OTHERMARKER", 60, 10},
    {"Polylinker", "POLYLINKER", 74, 10},
    {"Keyword", "KEYWORD", 88, 10},
    {"Reference", "REFERENCE", 102, 10},
    {"Comment 1", "COMMENT1", 116, 10, 177},
    {"Comment 2", "COMMENT2", 130, 10, 177},
    {"Orgin", "ORGIN", 144, 10},
};
// Comments widen to 180 mm on the portrait page, whose printable width is 190 mm.
const std::vector<Labelled> kOligoDetail = {
    {"Number", "OLIGONO", 3, 8},           {"Name", "NAME", 19, 8},
    {"Sequence", "SEQUENCE", 34, 8},       {"Restriction site(s)", "RE", 49, 8},
    {"Comment 1", "COMMENT1", 64, 8, 180}, {"Comment 2", "COMMENT2", 80, 8, 180},
    {"Reference", "REFERENCE", 96, 8},     {"Project", "PROJECT", 112, 8},
    {"Length (bp)", "LENGTHBP", 129, 8},   {"Keyword", "KEYWORD", 145, 8},
    {"Location", "locationname", 160, 8},
};
const std::vector<Labelled> kAntibodyDetail = {
    {"Number", "ABNUMBER", 3, 5},
    {"Name", "ABNAME", 16, 5},
    {"Size", "ABSIZE", 29, 5},
    {"Clone number", "CLONENUMBER", 43, 5},
    {"Excite", "EXCITE", 56, 5},
    {"Emission", "EMIT", 71, 5},
    {"Concentration", "CONCENTRATION", 86, 5},
    {"Isotype", "ISOTYPE", 99, 5},
    {"Specificity", "SPECIFICITY", 114, 5},
    {"Project", "PROJECT", 129, 5},
    {"Comment 1", "COMMENT1", 144, 5, 182},
    {"Comment 2", "COMMENT2", 160, 5, 182},
    {"Keyword", "KEYWORD", 175, 5},
    {"Reference", "REFERENCE", 190, 5},
    {"Location", "locationname", 203, 5},
};
const std::vector<Labelled> kInventoryDetail = {
    {"Inventory number", "INVENTORYNO", 4, 5},
    {"Description", "NAME", 17, 5},
    {"Unit cost", "COST", 30, 5},
    {"Manufacturer", "REF", 44, 5},
    {"Supplier", "COMPANY", 57, 5},
    {"Owner", "OWNER", 71, 5},
    {"Date of purchase", "DOP", 86, 5},
    {"Keyword", "KEYWORD", 100, 5},
    {"Comment 1", "COMMENT1", 115, 5, 182},
    {"Comment 2", "COMMENT2", 130, 5, 182},
    {"Location", "LocationName", 145, 5},
};

// Only the strain details are landscape; the band height is the height of one record's block.
const DetailEntry kDetails[] = {
    {"StrainReportDetail", "Strains | Detailed", "StrainDataset", true, 150, strainDetail("Strain position", true)},
    {"CustomReportDetail", "Strains | Detailed - Custom", "CustomDataset", true, 150, strainDetail("Position", false)},
    {"PlasmidReportDetail", "Plasmids | Detail", "PlasmidDataset", false, 154, kPlasmidDetail},
    {"CustomPlasmidReportDetail", "Plasmids | Detail - Custom", "CustomPlasmidDataset", false, 154, kPlasmidDetail},
    {"OligoReportDetail", "Oligos | Detail", "OligoDataset", false, 180, kOligoDetail},
    {"CustomOligoReportDetail", "Oligos | Detail - Custom", "CustomOligoDataset", false, 180, kOligoDetail},
    {"AntibodyReportDetail", "Antibodies | Detail", "AntibodyDataset", false, 221, kAntibodyDetail},
    {"CustomAntibodyReportDetail", "Antibodies | Detail - Custom", "CustomAntibodyDataset", false, 221,
     kAntibodyDetail},
    {"InventoryReportDetail", "Inventories | Detail", "InventoryDataset", false, 222, kInventoryDetail},
    {"CustomInventoryReportDetail", "Inventories | Detail  - Custom", "CustomInventoryDataset", false, 222,
     kInventoryDetail},
};

// The title box is 7 mm tall at the top of the header, and the header's first rule sits just below
// it.
constexpr double kTitleHeight = 7;
constexpr double kHeadingTop = 11;
// A detailed report's header holds only the title and its rule.
constexpr double kDetailHeader = 10;
constexpr double kFooterHeight = 6;
// The footer's rule lies 3 mm into its 6 mm band.
constexpr double kFooterLine = 3;
constexpr double kLabelHeight = 5;
constexpr double kLabelGap = 5;

// Titles 12 pt bold; headings and labels 10 pt bold; values 10 pt regular or italic.
const TextStyle kTitle{12, true, false};
const TextStyle kHeading{10, true, false};
const TextStyle kValue{10, false, false};
const TextStyle kItalicValue{10, false, true};

// All entries are UTF-8 literals.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Common to every template: a title box across the printable width, a rule below it and a rule in
// the footer. Header and band heights are left for the caller to set.
ReportTemplate frame(const char *name, const char *title, const char *dataSet, bool detailed, bool landscape)
{
    ReportTemplate t;
    t.name = text(name);
    t.title = text(title);
    t.dataSet = text(dataSet);
    t.detailed = detailed;
    t.landscape = landscape;
    t.footerHeight = kFooterHeight;
    // Brace order follows TemplateBox: band, x, y, width, height, fixed text, field, style.
    t.boxes.push_back({Band::Header, 0, 0, t.printableWidth(), kTitleHeight, t.title, {}, kTitle});
    t.lines.push_back({Band::Header, kTitleHeight});
    t.lines.push_back({Band::Footer, kFooterLine});
    return t;
}

ReportTemplate overview(const OverviewEntry &e)
{
    // Every overview is landscape and not detailed.
    ReportTemplate t = frame(e.name, e.title, e.dataSet, false, true);
    t.headerHeight = e.headerHeight;
    t.bandHeight = e.bandHeight;
    t.lines.push_back({Band::Header, e.secondLine});
    const double headingHeight = e.secondLine - kHeadingTop;
    for (const Column &c : e.columns) {
        // Each column adds one heading box to the header and one value box to the data band at the
        // same left and width.
        t.boxes.push_back({Band::Header, c.left, kHeadingTop, c.width, headingHeight, text(c.heading), {}, kHeading});
        t.boxes.push_back(
            {Band::Data, c.left, 1, c.width, e.valueHeight, {}, text(c.field), c.italic ? kItalicValue : kValue});
    }
    return t;
}

void addLabelled(ReportTemplate &t, Band band, const Labelled &l)
{
    // A label at top 22 puts its default 5 mm value box from 27 to 32.
    t.boxes.push_back({band, l.x, l.top, l.width, kLabelHeight, text(l.label), {}, kHeading});
    t.boxes.push_back(
        {band, l.x, l.top + kLabelGap, l.width, l.height, {}, text(l.field), l.italic ? kItalicValue : kValue});
}

ReportTemplate detail(const DetailEntry &e)
{
    ReportTemplate t = frame(e.name, e.title, e.dataSet, true, e.landscape);
    t.headerHeight = kDetailHeader;
    t.bandHeight = e.bandHeight;
    for (const Labelled &l : e.fields)
        addLabelled(t, Band::Data, l);
    return t;
}

// Species print one page per record: the overview puts the two values
// straight on the page below its headings, the detailed report holds its
// labelled values in the page header.
ReportTemplate speciesOverview()
{
    // Portrait, one page per record.
    ReportTemplate t = frame("SpeciesReport", "Species | Overview", "SpeciesDataset", false, false);
    t.pagePerRecord = true;
    t.headerHeight = 22;
    t.bandHeight = 11;
    t.lines.push_back({Band::Header, 20});
    const Column columns[] = {{"Species", "NAME", 1, 58, true}, {"Reference", "REFERENCE", 68, 106}};
    for (const Column &c : columns) {
        t.boxes.push_back({Band::Header, c.left, 12, c.width, 7, text(c.heading), {}, kHeading});
        t.boxes.push_back(
            {Band::Data, c.left, 28 - t.headerHeight, c.width, 5, {}, text(c.field), c.italic ? kItalicValue : kValue});
    }
    return t;
}

ReportTemplate speciesDetail()
{
    ReportTemplate t = frame("SpeciesReportDetail", "Species | Detail", "SpeciesDataset", true, false);
    t.pagePerRecord = true;
    // With no data band height, all four labelled values sit in the 71 mm header; the last value
    // runs from 59 to 64 mm.
    t.headerHeight = 71;
    t.bandHeight = 0;
    const Labelled fields[] = {
        {"Species", "NAME", 14, 8, 106, 5, true},
        {"Reference", "REFERENCE", 28, 8},
        {"Comment 1", "COMMENT1", 41, 8},
        {"Comment 2", "COMMENT2", 54, 8},
    };
    for (const Labelled &l : fields)
        addLabelled(t, Band::Header, l);
    return t;
}

// Ten overviews, the species overview, ten detailed reports and the species detail: 22 templates
// in this order.
std::vector<ReportTemplate> buildAll()
{
    std::vector<ReportTemplate> all;
    for (const OverviewEntry &e : kOverviews)
        all.push_back(overview(e));
    all.push_back(speciesOverview());
    for (const DetailEntry &e : kDetails)
        all.push_back(detail(e));
    all.push_back(speciesDetail());
    return all;
}

} // namespace

const std::vector<ReportTemplate> &reportTemplates()
{
    // Built once on the first call; the returned templates live until the program ends, so
    // references to them stay valid.
    static const std::vector<ReportTemplate> all = buildAll();
    return all;
}

// Exact, case-sensitive match on the name; the first match is returned.
const ReportTemplate &reportTemplate(const QString &name)
{
    for (const ReportTemplate &t : reportTemplates())
        if (t.name == name)
            return t;
    throw AppError(QStringLiteral("There is no report template named \"%1\".").arg(name));
}

} // namespace brevanta
