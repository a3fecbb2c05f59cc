/*
 * Generates laboratory rows for a demo or benchmark database and writes them table by table into
 * an open database. fill drives one Filler, which holds the database handle and a seeded random
 * generator. Filler's insert builds one parameterised INSERT per table, numbers keys after the
 * table's current largest ID, and asks a per-table lambda for each row inside a single
 * transaction. SPECIES is filled first and its starting key is recorded, so that strains can point
 * at the new species. Cyclic rules on the row index n set COLOR, the custom flags and a few NULLs
 * at fixed rows.
 */
#include "data/demodata.h"

#include "core/errors.h"
#include "data/connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <random>

namespace brevanta
{
namespace DemoData
{

namespace
{

// Name lists sampled by pick; their lengths set the wrap points used below, such as 20 species and
// 8 locations.
const char *const kSpecies[] = {"Saccharomyces cerevisiae",
                                "Escherichia coli",
                                "Schizosaccharomyces pombe",
                                "Candida albicans",
                                "Bacillus subtilis",
                                "Pichia pastoris",
                                "Kluyveromyces lactis",
                                "Aspergillus nidulans",
                                "Neurospora crassa",
                                "Arabidopsis thaliana",
                                "Caenorhabditis elegans",
                                "Drosophila melanogaster",
                                "Danio rerio",
                                "Mus musculus",
                                "Homo sapiens (cell line)",
                                "Pseudomonas putida",
                                "Streptomyces coelicolor",
                                "Yarrowia lipolytica",
                                "Chlamydomonas reinhardtii",
                                "Mycobacterium smegmatis"};
// Entries hold UTF-8 text such as °C, which u converts as UTF-8 rather than Latin-1.
const char *const kLocations[] = {"Freezer A -80 °C", "Freezer B -80 °C",     "Fridge 1 4 °C",
                                  "Fridge 2 4 °C",    "Liquid nitrogen tank", "Cold room shelf 3",
                                  "Bench drawer 12",  "Glycerol stock box 7"};
const char *const kGenes[] = {"ura3", "leu2", "his3", "trp1",  "lys2",  "ade2",  "met15", "can1", "bar1",
                              "pep4", "prb1", "gal4", "gal80", "cdc28", "rad52", "sir2",  "tor1", "ssd1"};
const char *const kMarkers[] = {"KanMX", "NatMX", "HphMX", "URA3", "LEU2", "HIS3", "TRP1", "AmpR", "CmR", "TetR"};
const char *const kPeople[] = {"M. Keller",    "A. Novak",   "J. Okafor",  "L. Fontaine", "S. Yamamoto",
                               "R. Lindqvist", "P. O'Brien", "D. Alvarez", "K. Brandt",   "E. Rossi"};
const char *const kProjects[] = {"Autophagy screen", "Cell cycle",        "Stress response", "Metabolic engineering",
                                 "DNA repair",       "Protein secretion", "Ageing",          "Membrane trafficking"};
const char *const kWords[] = {"glycerol stock", "verified by PCR",   "sequenced",        "temperature sensitive",
                              "slow growth",    "from collaborator", "check before use", "backcrossed 3x",
                              "GFP tagged",     "deletion",          "overexpression",   "plasmid lost after 20 gen."};
// Each row holds a name, an abbreviation and a working concentration, read as a[0], a[1] and a[2]
// for SELECTION.
const char *const kAntibiotics[][3] = {{"Ampicillin", "Amp", "100 µg/ml"},        {"Kanamycin", "Kan", "50 µg/ml"},
                                       {"Chloramphenicol", "Cm", "34 µg/ml"},     {"Tetracycline", "Tet", "10 µg/ml"},
                                       {"Nourseothricin", "Nat", "100 µg/ml"},    {"Hygromycin B", "Hyg", "200 µg/ml"},
                                       {"Geneticin (G418)", "G418", "200 µg/ml"}, {"Zeocin", "Zeo", "50 µg/ml"}};
const char *const kTargets[] = {"GFP",        "HA tag", "Myc tag", "FLAG tag", "Tubulin",   "Actin",
                                "Histone H3", "Pgk1",   "Hsp104",  "Cdc28",    "Ubiquitin", "V5 tag"};
const char *const kHosts[] = {"mouse", "rabbit", "goat", "rat", "donkey"};
// Each row holds a label, an excitation and an emission value; the "none" and HRP rows carry empty
// wavelengths.
const char *const kDyes[][3] = {{"none", "", ""},
                                {"Alexa Fluor 488", "495", "519"},
                                {"Cy3", "550", "570"},
                                {"Alexa Fluor 647", "650", "668"},
                                {"HRP", "", ""}};
const char *const kItems[] = {
    "Pipette tips 200 µl",      "Petri dishes 90 mm", "Centrifuge tubes 50 ml", "Cryovials 2 ml",
    "Nitrile gloves M",         "Agarose LE",         "Yeast extract",          "Bacto peptone",
    "PCR plates 96 well",       "Microcentrifuge",    "Thermocycler",           "Gel documentation system",
    "Electroporation cuvettes", "Glass beads 0.5 mm"};
const char *const kCompanies[] = {"Sigma-Aldrich", "Thermo Fisher",       "Carl Roth", "Eppendorf",
                                  "Bio-Rad",       "New England Biolabs", "Qiagen",    "VWR"};

// N is deduced from the array type, so the range 0..N-1 always matches the list length with no
// separate count to keep in step.
template <size_t N> const char *pick(const char *const (&list)[N], std::mt19937 &rng)
{
    return list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

class Filler
{
public:
    // A fixed seed makes the random sequence, and so the generated rows, repeat from run to run
    // with the same standard library.
    explicit Filler(QSqlDatabase db) : m_db(db), m_rng(20130311) {}

    // On an empty table MAX(ID) is NULL, which toInt turns into 0, so new keys start at 1.
    int maxId(const QString &table)
    {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT MAX(ID) FROM ") + table) || !q.next())
            fail(q, table);
        return q.value(0).toInt();
    }

    // Runs one prepared insert per row, all inside one transaction.
    void insert(const QString &table, const QStringList &columns, int count,
                const std::function<QVariantList(int id, int n)> &row)
    {
        // A zero or negative count returns before any query or transaction is started.
        if (count <= 0)
            return;
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        // Example: table SPECIES with columns ID and NAME gives "INSERT INTO SPECIES (ID, NAME)
        // VALUES (?, ?)".
        const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                            columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                            marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        // Keys continue after the largest one present: with MAX(ID) 40 and count 3, the row lambda
        // gets ids 41, 42 and 43 with n 0, 1 and 2.
        const int first = maxId(table) + 1;
        m_db.transaction();
        QSqlQuery q(m_db);
        if (!q.prepare(sql))
            fail(q, sql);
        for (int n = 0; n < count; ++n) {
            // Values are bound by position, so each row list must follow the column order given by
            // the caller.
            const QVariantList values = row(first + n, n);
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values[i]);
            // A failed row rolls back the whole table's batch before throwing, so this table gets
            // all its rows or none; tables committed earlier in fill stay.
            if (!q.exec()) {
                m_db.rollback();
                fail(q, sql);
            }
        }
        m_db.commit();
    }

    // Both bounds are inclusive, so chance's rnd(1, 100) <= percent is true for exactly percent of
    // the 100 outcomes.
    int rnd(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(int percent) { return rnd(1, 100) <= percent; }
    template <size_t N> QString any(const char *const (&list)[N]) { return u(pick(list, m_rng)); }
    // Builds DD.MM.YYYY HH:MM:SS with zero padding, such as 07.03.2015 09:04:31; days stop at 28,
    // so every day and month pair is a real date.
    QString stamp()
    {
        return QStringLiteral("%1.%2.%3 %4:%5:%6")
            .arg(rnd(1, 28), 2, 10, QLatin1Char('0'))
            .arg(rnd(1, 12), 2, 10, QLatin1Char('0'))
            .arg(rnd(2009, 2026))
            .arg(rnd(7, 19), 2, 10, QLatin1Char('0'))
            .arg(rnd(0, 59), 2, 10, QLatin1Char('0'))
            .arg(rnd(0, 59), 2, 10, QLatin1Char('0'));
    }
    // Example result: "MATa ura3Δ0 leu2-17 his3Δ0", a mating type followed by two to six alleles,
    // each a deletion or a numbered allele at even odds.
    QString genotype()
    {
        QStringList parts{QStringLiteral("MATa")};
        const int n = rnd(2, 6);
        for (int i = 0; i < n; ++i)
            parts << any(kGenes) +
                         (chance(50) ? QStringLiteral("Δ0") : QStringLiteral("-") + QString::number(rnd(1, 99)));
        return parts.join(QLatin1Char(' '));
    }
    // Each base is drawn uniformly from A, C, G and T; the caller sets the length, 18 to 60 for
    // oligos.
    QString sequence(int length)
    {
        static const char bases[] = "ACGT";
        QString s;
        s.reserve(length);
        for (int i = 0; i < length; ++i)
            s += QLatin1Char(bases[rnd(0, 3)]);
        return s;
    }
    QString reference()
    {
        return any(kPeople) + QStringLiteral(" et al. (") + QString::number(rnd(1995, 2026)) + QLatin1Char(')');
    }
    QVariant nullOr(const QString &text, int percent)
    {
        return chance(percent) ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
    }

    // Marked noreturn, so callers can use it as a failure branch with nothing after it.
    [[noreturn]] void fail(const QSqlQuery &q, const QString &sql)
    {
        throw DbError(Connection::engineText(q.lastError()), sql);
    }

private:
    // A QSqlDatabase handle to the caller's connection, so the transactions started here act on
    // that connection.
    QSqlDatabase m_db;
    std::mt19937 m_rng;
};

} // namespace

// Sizes for the demo database: tens of records of each main kind, and 8 antibiotics and 8
// locations, so each table entry is used once.
Size Size::demo()
{
    Size s;
    s.species = 5;
    s.locations = 8;
    s.antibiotics = 8;
    s.strains = 60;
    s.plasmids = 40;
    s.oligos = 50;
    s.antibodies = 25;
    s.inventory = 30;
    return s;
}

// Example: bench(1000) gives 500 plasmids, 500 oligos, 100 antibodies and 100 inventory rows over
// 20 species and 30 locations; integer division drops remainders, so bench(5) gets no antibodies
// and no inventory.
Size Size::bench(int strains)
{
    Size s;
    s.species = 20;
    s.locations = 30;
    s.antibiotics = 8;
    s.strains = strains;
    s.plasmids = strains / 2;
    s.oligos = strains / 2;
    s.antibodies = strains / 10;
    s.inventory = strains / 10;
    return s;
}

void fill(QSqlDatabase db, const Size &size)
{
    Filler f(db);
    const int nLoc = size.locations;
    const int nSpecies = size.species;
    // Draws a location key between 1 and nLoc; qMax keeps the range valid when no locations are
    // asked for.
    auto location = [&](int n) -> QVariant {
        if (n == 3)
            return 9999; // a key that points to no location: the name shows empty
        return f.rnd(1, qMax(1, nLoc));
    };
    // Read before SPECIES is filled, so the new species get keys speciesBase+1 to
    // speciesBase+nSpecies, which the strain rows below rely on.
    const int speciesBase = f.maxId(QStringLiteral("SPECIES"));
    f.insert(QStringLiteral("SPECIES"),
             {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("REFERENCE"), QStringLiteral("COMMENT1"),
              QStringLiteral("COMMENT2"), QStringLiteral("COLOR")},
             nSpecies, [&](int id, int n) -> QVariantList {
                 // Names cycle through the 20 species, and from n 20 a number is appended, so n 25
                 // gives "Pichia pastoris 2".
                 const int k = n % 20;
                 QString name = u(kSpecies[k]);
                 if (n >= 20)
                     name += QStringLiteral(" ") + QString::number(n / 20 + 1);
                 return {id, name, f.reference(), QStringLiteral("Lab collection"), QString(), 0};
             });
    f.insert(QStringLiteral("LOCATIONS"),
             {QStringLiteral("ID"), QStringLiteral("TEXT"), QStringLiteral("COMMENT1"), QStringLiteral("COMMENT2"),
              QStringLiteral("COLOR")},
             nLoc, [&](int id, int n) -> QVariantList {
                 // Same wrap over the 8 locations: n 9 gives "Freezer B -80 °C, rack 2".
                 QString text = u(kLocations[n % 8]);
                 if (n >= 8)
                     text += QStringLiteral(", rack ") + QString::number(n / 8 + 1);
                 return {id, text, QStringLiteral("Room 2.14"), QString(), 0};
             });
    f.insert(QStringLiteral("SELECTION"),
             {QStringLiteral("ID"), QStringLiteral("TEXT"), QStringLiteral("ABR"), QStringLiteral("CONC"),
              QStringLiteral("COMMENT1"), QStringLiteral("COMMENT2"), QStringLiteral("COLOR")},
             size.antibiotics, [&](int id, int n) -> QVariantList {
                 // The table has 8 rows, so n % 8 starts again at Ampicillin when more than 8
                 // antibiotics are asked for.
                 const auto &a = kAntibiotics[n % 8];
                 return {id, u(a[0]), u(a[1]), u(a[2]), QStringLiteral("stock at -20 °C"), QString(), 0};
             });

    // Strain numbers run within each species.
    std::vector<int> strainNo(static_cast<size_t>(qMax(1, nSpecies)) + 1, 0);
    f.insert(QStringLiteral("STRAINS"),
             {QStringLiteral("ID"),          QStringLiteral("NAME"),           QStringLiteral("SPECIESID"),
              QStringLiteral("STRAINNO"),    QStringLiteral("SELMARKER"),      QStringLiteral("OTHERMARKER"),
              QStringLiteral("GENOTYPE"),    QStringLiteral("PHENOTYPE"),      QStringLiteral("ORGIN"),
              QStringLiteral("PROJECT"),     QStringLiteral("KEYWORD"),        QStringLiteral("REFERENCE"),
              QStringLiteral("COMMENT1"),    QStringLiteral("COMMENT2"),       QStringLiteral("LOCATION"),
              QStringLiteral("ALLPLASMIDS"), QStringLiteral("STRAINPOSITION"), QStringLiteral("COLOR"),
              QStringLiteral("TIMEADDED"),   QStringLiteral("CUSTOMSTRAIN")},
             size.strains, [&](int id, int n) -> QVariantList {
                 // sp runs from 1 to nSpecies, or is 0 when there are no species; strainNo has
                 // nSpecies+1 slots, so both cases have a counter.
                 const int sp = nSpecies > 0 ? f.rnd(1, nSpecies) : 0;
                 // Pre-increment numbers each species from 1: the third strain drawn for species 2
                 // gets number 3.
                 const int no = ++strainNo[static_cast<size_t>(sp)];
                 const QString gene = f.any(kGenes);
                 // Braced-list elements are evaluated left to right, so random draws follow column
                 // order. With n 0 and gene ura3 the name is "BY4700 ura3Δ" and ALLPLASMIDS ends
                 // in "pYES2-URA3", both from the same gene. COLOR is 1 when n % 9 is 4, NULL at n
                 // 5 and else 0; CUSTOMSTRAIN is 1 on every eleventh row from n 0 and NULL
                 // otherwise.
                 return {
                     id,
                     QStringLiteral("BY%1 %2Δ").arg(4700 + n).arg(gene),
                     sp ? QVariant(speciesBase + sp) : QVariant(0),
                     no,
                     QString(f.any(kMarkers) + QStringLiteral(", ") + f.any(kMarkers)),
                     f.chance(60) ? f.any(kMarkers) : QString(),
                     f.genotype(),
                     f.chance(50) ? QStringLiteral("ts at 37 °C") : QStringLiteral("wild-type growth"),
                     QString(QStringLiteral("from ") + f.any(kPeople)),
                     f.any(kProjects),
                     f.any(kWords),
                     f.reference(),
                     f.any(kWords),
                     f.chance(30) ? f.any(kWords) : QString(),
                     location(n),
                     QStringLiteral("pRS41%1, pYES2-%2").arg(f.rnd(0, 6)).arg(gene.toUpper()),
                     QStringLiteral("Box %1 / %2%3").arg(f.rnd(1, 40)).arg(QChar(u'A' + f.rnd(0, 8))).arg(f.rnd(1, 9)),
                     n % 9 == 4 ? QVariant(1) : (n == 5 ? QVariant(QMetaType::fromType<int>()) : QVariant(0)),
                     f.stamp(),
                     n % 11 == 0 ? QVariant(1) : QVariant(QMetaType::fromType<int>())};
             });
    f.insert(QStringLiteral("PLASMID"),
             {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("PLASMIDNO"), QStringLiteral("POLYLINKER"),
              QStringLiteral("LENGHTBP"), QStringLiteral("REFERENCE"), QStringLiteral("SELMARKER"),
              QStringLiteral("OTHERMARKER"), QStringLiteral("ORGIN"), QStringLiteral("KEYWORD"),
              QStringLiteral("COMMENT1"), QStringLiteral("COMMENT2"), QStringLiteral("LOCATION"),
              QStringLiteral("COLOR"), QStringLiteral("TIMEADDED"), QStringLiteral("CUSTOMPLASMID")},
             size.plasmids, [&](int id, int n) -> QVariantList {
                 // Name numbers cycle over 90 values, so n 95 gives pRS415 with a random
                 // upper-case gene. PLASMIDNO is n+1; COLOR is 1 when n % 7 is 2; CUSTOMPLASMID is
                 // 1 on every thirteenth row from n 0.
                 return {id,
                         QStringLiteral("pRS%1-%2").arg(410 + n % 90).arg(f.any(kGenes).toUpper()),
                         n + 1,
                         QStringLiteral("BamHI-EcoRI-XhoI"),
                         QString::number(f.rnd(2500, 12000)),
                         f.reference(),
                         f.any(kMarkers),
                         f.chance(40) ? f.any(kMarkers) : QString(),
                         QString(QStringLiteral("from ") + f.any(kPeople)),
                         f.any(kWords),
                         f.any(kWords),
                         QString(),
                         location(n),
                         n % 7 == 2 ? 1 : 0,
                         f.stamp(),
                         n % 13 == 0 ? QVariant(1) : QVariant(0)};
             });
    f.insert(QStringLiteral("OLIGO"),
             {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("OLIGONO"), QStringLiteral("SEQUENCE"),
              QStringLiteral("RE"), QStringLiteral("LENGTHBP"), QStringLiteral("REFERENCE"), QStringLiteral("PROJECT"),
              QStringLiteral("KEYWORD"), QStringLiteral("COMMENT1"), QStringLiteral("COMMENT2"),
              QStringLiteral("LOCATION"), QStringLiteral("COLOR"), QStringLiteral("TIMEADDED"),
              QStringLiteral("CUSTOMOLIGO")},
             size.oligos, [&](int id, int n) -> QVariantList {
                 // Drawn once so that SEQUENCE and LENGTHBP agree: a length of 24 gives a 24-base
                 // sequence and the text "24".
                 const int len = f.rnd(18, 60);
                 // Example name: n 0 with gene his3 gives "o1_his3_fw" or "o1_his3_rv" at even
                 // odds; COLOR is 1 when n % 8 is 1, and CUSTOMOLIGO is 1 on every seventeenth row
                 // from n 0.
                 return {id,
                         QStringLiteral("o%1_%2_%3")
                             .arg(n + 1)
                             .arg(f.any(kGenes))
                             .arg(f.chance(50) ? QStringLiteral("fw") : QStringLiteral("rv")),
                         n + 1,
                         f.sequence(len),
                         f.chance(40) ? QStringLiteral("BamHI") : QString(),
                         QString::number(len),
                         f.reference(),
                         f.any(kProjects),
                         QStringLiteral("primer"),
                         f.any(kWords),
                         QString(),
                         location(n),
                         n % 8 == 1 ? 1 : 0,
                         f.stamp(),
                         n % 17 == 0 ? QVariant(1) : QVariant(0)};
             });
    f.insert(QStringLiteral("ANTIBODY"),
             {QStringLiteral("ID"), QStringLiteral("ABNUMBER"), QStringLiteral("ABNAME"), QStringLiteral("CLONENUMBER"),
              QStringLiteral("SPECIFICITY"), QStringLiteral("ABSIZE"), QStringLiteral("ISOTYPE"),
              QStringLiteral("EXCITE"), QStringLiteral("EMIT"), QStringLiteral("CONCENTRATION"),
              QStringLiteral("REFERENCE"), QStringLiteral("PROJECT"), QStringLiteral("KEYWORD"),
              QStringLiteral("COMMENT1"), QStringLiteral("COMMENT2"), QStringLiteral("LOCATIONID"),
              QStringLiteral("COLOR"), QStringLiteral("TIMEADDED"), QStringLiteral("CUSTOMANTIBODY")},
             size.antibodies, [&](int id, int n) -> QVariantList {
                 // The dye cycles with n: n 1 gives Alexa Fluor 488 with excitation 495 and
                 // emission 519, and the dye's label goes into KEYWORD.
                 const auto &dye = kDyes[n % 5];
                 // ABNAME looks like "anti-GFP (rabbit) #3" for n 2; COLOR is NULL at n 2 and
                 // otherwise 1 when n % 6 is 1; CUSTOMANTIBODY is 1 on every fifth row from n 0.
                 return {id,
                         n + 1,
                         QStringLiteral("anti-%1 (%2) #%3").arg(f.any(kTargets), f.any(kHosts)).arg(n + 1),
                         QStringLiteral("clone %1").arg(f.rnd(1, 999)),
                         QStringLiteral("yeast, human"),
                         QStringLiteral("%1 kDa").arg(f.rnd(15, 180)),
                         QStringLiteral("IgG%1").arg(f.rnd(1, 3)),
                         u(dye[1]),
                         u(dye[2]),
                         QStringLiteral("1 mg/ml, use 1:%1").arg(f.rnd(1, 50) * 100),
                         f.reference(),
                         f.any(kProjects),
                         u(dye[0]),
                         f.any(kWords),
                         QString(),
                         location(n),
                         n == 2 ? QVariant(QMetaType::fromType<int>()) : QVariant(n % 6 == 1 ? 1 : 0),
                         f.stamp(),
                         n % 5 == 0 ? QVariant(1) : QVariant(0)};
             });
    f.insert(QStringLiteral("INVENTORY"),
             {QStringLiteral("ID"), QStringLiteral("INVENTORYNO"), QStringLiteral("NAME"),
              QStringLiteral("INVPOSITION"), QStringLiteral("REF"), QStringLiteral("COMPANY"), QStringLiteral("OWNER"),
              QStringLiteral("DOP"), QStringLiteral("COST"), QStringLiteral("KEYWORD"), QStringLiteral("COMMENT1"),
              QStringLiteral("COMMENT2"), QStringLiteral("LOCATIONID"), QStringLiteral("COLOR"),
              QStringLiteral("TIMEADDED"), QStringLiteral("CUSTOMID")},
             size.inventory, [&](int id, int n) -> QVariantList {
                 // A random item name gets " (2)" from n 14 and " (3)" from n 28, matching the
                 // 14-entry list. COST is text with a comma and two-digit cents, such as "37,05
                 // EUR"; DOP is D.M.YYYY without padding; COLOR is 1 when n % 10 is 3 and NULL
                 // otherwise.
                 return {id,
                         n + 1,
                         QString(f.any(kItems) + (n >= 14 ? QStringLiteral(" (%1)").arg(n / 14 + 1) : QString())),
                         QStringLiteral("Cabinet %1, shelf %2").arg(f.rnd(1, 12)).arg(f.rnd(1, 5)),
                         f.any(kCompanies),
                         f.any(kCompanies),
                         f.any(kPeople),
                         QStringLiteral("%1.%2.%3").arg(f.rnd(1, 28)).arg(f.rnd(1, 12)).arg(f.rnd(2010, 2026)),
                         QStringLiteral("%1,%2 EUR").arg(f.rnd(3, 900)).arg(f.rnd(0, 99), 2, 10, QLatin1Char('0')),
                         QStringLiteral("consumable"),
                         f.any(kWords),
                         QString(),
                         location(n),
                         n % 10 == 3 ? QVariant(1) : QVariant(QMetaType::fromType<int>()),
                         f.stamp(),
                         n % 9 == 0 ? QVariant(1) : QVariant(0)};
             });
}

} // namespace DemoData
} // namespace brevanta
