// The built statements run against a real database with the demo data: every
// offered search column and every sortable column gives valid SQL, and the
// searches find exactly the rows they should.
#include "browse/browsekinds.h"
#include "browse/customliststatements.h"
#include "browse/markstatements.h"
#include "browse/searchstatements.h"
#include "browse/sortstatements.h"
#include "core/errors.h"
#include "data/clientdataset.h"
#include "testworld.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace brevanta;

namespace
{

// Every test text and title goes through this helper, so literals with "µ", "°" or "δ" reach
// QString as UTF-8 and match what the database returns.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A grid column: the field it shows and its title.
struct GridColumn {
    // Field name compared upper-cased against Snapshot keys, and passed unchanged to the sort
    // statements as the clicked column.
    const char *field;
    // Title the search box offers; the one-column searches find their column by this text, not by
    // the field.
    const char *title;
};

// The columns of the main grids (and the custom inventory grid's own titles).
std::vector<GridColumn> gridColumns(Kind kind)
{
    // An unknown kind gets an empty list, so the loops over it run no iterations. everyColumnSorts
    // takes entry [1] as the column for its final plain sort.
    switch (kind) {
    case Kind::Strain:
        return {{"STRAINNO", "Number"},
                {"NAME", "Name"},
                {"GENOTYPE", "Genotype"},
                {"ALLPLASMIDS", "Plasmid(s)"},
                {"SELMARKER", "Marker(s)"},
                {"PHENOTYPE", "Phenotype"},
                {"STRAINPOSITION", "Strain position"},
                {"KEYWORD", "Keyword"},
                {"COMMENT1", "Comment 1"},
                {"COMMENT2", "Comment 2"},
                {"locationname", "Location"},
                {"OTHERMARKER", "Other marker"},
                {"REFERENCE", "Reference"},
                {"ORGIN", "Orgin"},
                {"speciesname", "Species"},
                {"PROJECT", "Project"},
                {"TIMEADDED", "Timestamp"}};
    case Kind::Oligo:
        return {{"OLIGONO", "Number"},         {"NAME", "Name"},          {"SEQUENCE", "Sequence"},
                {"RE", "Restriction site(s)"}, {"LENGTHBP", "Length bp"}, {"locationname", "Location"},
                {"COMMENT1", "Comment 1"},     {"COMMENT2", "Comment 2"}, {"REFERENCE", "Reference"},
                {"PROJECT", "Project"},        {"KEYWORD", "Keyword"},    {"TIMEADDED", "Timestamp"}};
    case Kind::Plasmid:
        return {{"PLASMIDNO", "Number"},
                {"NAME", "Name"},
                {"POLYLINKER", "Polylinker"},
                {"LENGHTBP", "Length bp"},
                {"REFERENCE", "Reference"},
                {"SELMARKER", "Marker(s)"},
                {"OTHERMARKER", "Other marker(s)"},
                {"COMMENT1", "Comment 1"},
                {"COMMENT2", "Comment 2"},
                {"ORGIN", "Orgin"},
                {"KEYWORD", "Keyword"},
                {"locationname", "Location"},
                {"TIMEADDED", "Timestamp"}};
    case Kind::Antibody:
        return {{"ABNUMBER", "Number"},         {"ABNAME", "Name"},           {"CLONENUMBER", "Clone number"},
                {"SPECIFICITY", "Specificity"}, {"ABSIZE", "Size"},           {"ISOTYPE", "Isotype"},
                {"KEYWORD", "Keyword"},         {"locationname", "Location"}, {"EXCITE", "Excitation"},
                {"EMIT", "Emmision"},           {"REFERENCE", "Reference"},   {"CONCENTRATION", "Concentration"},
                {"COMMENT1", "Comment 1"},      {"COMMENT2", "Comment 2"},    {"PROJECT", "Project"},
                {"TIMEADDED", "Timestamp"}};
    case Kind::Inventory:
        // The last four inventory entries repeat NAME, COST, REF and COMPANY under the custom
        // grid's titles, so each of those fields is searched once under each title.
        return {{"INVENTORYNO", "Inventory number"},
                {"NAME", "Description"},
                {"INVPOSITION", "Position"},
                {"REF", "Manufacturer"},
                {"COMPANY", "Supplier"},
                {"OWNER", "Owner"},
                {"DOP", "Date of purchase"},
                {"KEYWORD", "Keyword"},
                {"COMMENT1", "Comment 1"},
                {"COMMENT2", "Comment 2"},
                {"TIMEADDED", "Timestamp"},
                {"COST", "Unit cost"},
                {"LocationName", "Location"},
                {"NAME", "Name"},
                {"COST", "Cost"},
                {"REF", "Reference"},
                {"COMPANY", "Company"}};
    default:
        return {};
    }
}

// The rows of a dataset as texts, taken before any search narrows it.
struct Snapshot {
    // One hash per record, keyed by upper-cased field name with the dataset's display text as
    // value.
    QList<QHash<QString, QString>> rows;

    // Taken before any search, so later searches on the same dataset leave the expected counts
    // unchanged.
    explicit Snapshot(const ClientDataset &ds)
    {
        for (int r = 0; r < ds.recordCount(); ++r) {
            QHash<QString, QString> row;
            for (int f = 0; f < ds.fieldCount(); ++f)
                row.insert(ds.field(f).name.toUpper(), ds.text(r, f));
            rows << row;
        }
    }
    // Rows where any of fields contains needle, without regard to case.
    int count(const QStringList &fields, const QString &needle,
              const std::function<bool(const QHash<QString, QString> &)> &also = {}) const
    {
        int n = 0;
        for (const auto &row : rows) {
            // The also predicate is checked before any text match. speciesFilter passes an empty
            // needle and relies on this predicate to pick the rows.
            if (also && !also(row))
                continue;
            // Each row is counted at most once: a row with "a" in both NAME and GENOTYPE adds 1,
            // not 2.
            for (const QString &f : fields)
                if (row.value(f.toUpper()).contains(needle, Qt::CaseInsensitive)) {
                    ++n;
                    break;
                }
        }
        return n;
    }
};

QStringList allColumns(Kind kind)
{
    QStringList out;
    // These are the columns the all-columns search is expected to cover, so expected counts are
    // Snapshot::count over exactly this list.
    for (const char *c : browseKind(kind).allColumns)
        out << QLatin1String(c);
    return out;
}

// Runs fn and fails the test with the engine's text if it throws.
#define RUNS(statement)                                                                                                \
    do {                                                                                                               \
        try {                                                                                                          \
            statement;                                                                                                 \
        } catch (const AppError &e) {                                                                                  \
            QFAIL(qPrintable(e.message()));                                                                            \
        }                                                                                                              \
    } while (false)

// The five kinds with a main grid. Each data-driven test gets one row per kind, and customFlags
// sums the other kinds' custom lists from here.
const Kind kMainKinds[] = {Kind::Strain, Kind::Plasmid, Kind::Oligo, Kind::Antibody, Kind::Inventory};

} // namespace

// Each test builds its own TestWorld and opens its data. Searches, sorts and flag changes made by
// one test therefore never reach another.
class TestBrowseQueries : public QObject
{
    Q_OBJECT

private:
    static void addKinds()
    {
        // The kind is stored as int and cast back in each test. Rows are named after the kind's
        // table, so a failure shows which table broke.
        QTest::addColumn<int>("kind");
        for (Kind k : kMainKinds)
            QTest::addRow("%s", browseKind(k).table) << static_cast<int>(k);
    }

private slots:
    // Every title the search offers searches its column (the looked-up
    // names through their own tables) and finds what the grid shows.
    void everyTitleSearches_data() { addKinds(); }
    void everyTitleSearches()
    {
        QFETCH(int, kind);
        const Kind k = static_cast<Kind>(kind);
        const BrowseKind &b = browseKind(k);
        // A fresh world per data row keeps one kind's searches out of the next kind's snapshots.
        TestWorld w(true, true);
        DataModule &d = w.openData();
        // Both snapshots are taken before the first search narrows the datasets.
        const Snapshot all(*d.dataset(k));
        const Snapshot custom(*d.customDataset(k));
        // Without rows, every expected count would be 0 and the comparisons would prove nothing.
        QVERIFY(all.rows.size() > 0);

        for (const GridColumn &c : gridColumns(k)) {
            const QString title = u(c.title);
            // An ASCII letter, a digit, a non-ASCII character and an empty text. The empty text
            // must end the search on both grids.
            for (const QString &text : {u("a"), u("1"), u("µ"), QString()}) {
                // Both searches run for every title, so a title unknown to one statement builder
                // fails through RUNS with the engine's message.
                RUNS(SearchStatements::searchOneColumn(d, 0, b.searchKind, title, text));
                RUNS(SearchStatements::searchCustomOneColumn(d, b.customPage, title, text));
                // After the empty text, both datasets must be back at the snapshot sizes.
                if (text.isEmpty()) {
                    QCOMPARE(d.dataset(k)->recordCount(), all.rows.size());
                    QCOMPARE(d.customDataset(k)->recordCount(), custom.rows.size());
                    continue;
                }
                const QString field = u(c.field);
                // The datasets' lookup fields show the names the search tests
                // (the custom plasmid dataset carries no location name).
                QCOMPARE(d.dataset(k)->recordCount(), all.count({field}, text));
                // The custom count is checked only when the custom rows carry the field. With no
                // custom rows, the expected count is 0, so any row found fails.
                if (custom.rows.isEmpty() || custom.rows.first().contains(field.toUpper()))
                    QCOMPARE(d.customDataset(k)->recordCount(), custom.count({field}, text));
            }
        }
    }

    // Every sortable column of the main and custom grids sorts, with and
    // without a search in force.
    void everyColumnSorts_data() { addKinds(); }
    void everyColumnSorts()
    {
        QFETCH(int, kind);
        const Kind k = static_cast<Kind>(kind);
        TestWorld w(true, true);
        DataModule &d = w.openData();
        // Total row count before any sort, for the final check.
        const int total = d.dataset(k)->recordCount();
        for (const GridColumn &c : gridColumns(k)) {
            // Three search states per column: no text, "e" over all columns, and "e" in the column
            // being sorted.
            for (const SearchState &s :
                 {SearchState{QString(), 0, u("All columns"), 0}, SearchState{u("e"), 0, u("All columns"), 2},
                  SearchState{u("e"), 1, u(c.title), 1}}) {
                RUNS(SearchStatements::titleClickSort(d, k, u(c.field), s));
                RUNS(SearchStatements::customTitleClickSort(d, k, u(c.field), s));
                // After every sort the first row is current, or -1 when the search left no rows.
                QCOMPARE(d.dataset(k)->currentRow(), d.dataset(k)->recordCount() > 0 ? 0 : -1);
            }
        }
        // Sorting without a text shows every row again (strains: of all species).
        RUNS(SearchStatements::titleClickSort(d, k, u(gridColumns(k)[1].field), SearchState{}));
        QCOMPARE(d.dataset(k)->recordCount(), total);
    }

    // All-columns searches find the rows that hold the text in a listed column.
    void allColumnsFindWhatTheyShould_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // Quotes, non-ASCII letters and mixed case. The expected count is case-insensitive, so
        // "O'Brien et al." is matched the same way the engine must match it.
        QTest::newRow("strains O'Brien") << static_cast<int>(Kind::Strain) << u("o'brien");
        QTest::newRow("strains delta") << static_cast<int>(Kind::Strain) << u("ura3δ");
        QTest::newRow("strains degree") << static_cast<int>(Kind::Strain) << u("37 °c");
        QTest::newRow("plasmids O'Brien") << static_cast<int>(Kind::Plasmid) << u("O'Brien et al.");
        QTest::newRow("oligos primer") << static_cast<int>(Kind::Oligo) << u("primer");
        QTest::newRow("antibodies 488") << static_cast<int>(Kind::Antibody) << u("488");
        QTest::newRow("inventory micro") << static_cast<int>(Kind::Inventory) << u("200 µl");
        QTest::newRow("inventory O'Brien") << static_cast<int>(Kind::Inventory) << u("p. o'brien");
    }
    void allColumnsFindWhatTheyShould()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        const Kind k = static_cast<Kind>(kind);
        const BrowseKind &b = browseKind(k);
        TestWorld w(true, true);
        DataModule &d = w.openData();
        const Snapshot all(*d.dataset(k));
        // Expected count from the unsearched snapshot over the listed columns.
        const int expected = all.count(allColumns(k), text);
        // A zero expectation would make the search check trivially pass.
        QVERIFY2(expected > 0, "the demo data hold the text");
        RUNS(SearchStatements::searchAllColumns(d, 0, b.searchKind, text));
        QCOMPARE(d.dataset(k)->recordCount(), expected);
        // A reload after a change runs the search again.
        d.reload(k);
        QCOMPARE(d.dataset(k)->recordCount(), expected);
        // Emptying the box shows every row.
        RUNS(SearchStatements::searchAllColumns(d, 0, b.searchKind, QString()));
        QCOMPARE(d.dataset(k)->recordCount(), all.rows.size());
    }

    // A text that tries to end the literal is searched for like any other.
    void textCannotChangeTheStatement()
    {
        TestWorld w(true, true);
        DataModule &d = w.openData();
        // Strain count read straight from the table, so the later check does not depend on the
        // dataset.
        const int strains = w.scalar(u("SELECT COUNT(*) FROM STRAINS")).toInt();
        // Texts built to close the quoted literal. Each must find no strain through both the
        // all-columns and the one-column search.
        for (const QString &text : {u("x' OR '1'='1"), u("')) OR ((1=1"), u("'; DELETE FROM STRAINS; --")}) {
            RUNS(SearchStatements::searchAllColumns(d, 0, 0, text));
            QCOMPARE(d.dataset(Kind::Strain)->recordCount(), 0);
            RUNS(SearchStatements::searchOneColumn(d, 0, 0, u("Name"), text));
            QCOMPARE(d.dataset(Kind::Strain)->recordCount(), 0);
        }
        // An unchanged count shows the DELETE inside the third text never ran.
        QCOMPARE(w.scalar(u("SELECT COUNT(*) FROM STRAINS")).toInt(), strains);
        // A lone quote finds the names with a quote in them.
        RUNS(SearchStatements::searchAllColumns(d, 0, 0, QString()));
        const Snapshot everyStrain(*d.dataset(Kind::Strain));
        const int quoted = everyStrain.count(allColumns(Kind::Strain), u("'"));
        QVERIFY(quoted > 0);
        // A single quote must be searched as a character, and must find exactly the rows the
        // snapshot finds with it.
        RUNS(SearchStatements::searchAllColumns(d, 0, 0, u("'")));
        QCOMPARE(d.dataset(Kind::Strain)->recordCount(), quoted);
    }

    // A NUL or another control character pasted into the search box is left
    // out: the engine runs the statement and finds what the rest of the text finds.
    void controlCharactersInTheText()
    {
        TestWorld w(true, true);
        DataModule &d = w.openData();
        // Baseline count for the text without control characters.
        RUNS(SearchStatements::searchAllColumns(d, 0, 1, u("primer")));
        const int primers = d.dataset(Kind::Oligo)->recordCount();
        QVERIFY(primers > 0);
        // A NUL inside the word must give the same rows as the word alone.
        RUNS(SearchStatements::searchAllColumns(d, 0, 1, u("pri") + QChar(0) + u("mer")));
        QCOMPARE(d.dataset(Kind::Oligo)->recordCount(), primers);
        // Once the NUL, tab and newline are left out, no text remains. The test then expects every
        // oligo whose NAME is not null.
        RUNS(SearchStatements::searchOneColumn(d, 0, 1, u("Name"), QChar(0) + u("\t\n")));
        QCOMPARE(d.dataset(Kind::Oligo)->recordCount(),
                 w.scalar(u("SELECT COUNT(*) FROM OLIGO WHERE NAME IS NOT NULL")).toInt());
    }

    // "%" and "_" stay the wildcards of LIKE: the statement is valid and
    // matches every row with a text in a searched column.
    void wildcards()
    {
        TestWorld w(true, true);
        DataModule &d = w.openData();
        // Read before any search in this test, so this is the full strain count.
        const int strains = d.dataset(Kind::Strain)->recordCount();
        // "%" must match every strain, so the count stays at the unsearched total.
        RUNS(SearchStatements::searchAllColumns(d, 0, 0, u("%")));
        QCOMPARE(d.dataset(Kind::Strain)->recordCount(), strains);
        // "_," is one wildcard character and then a comma. The expected count is every row in
        // INVENTORY, checked directly in the table.
        RUNS(SearchStatements::searchOneColumn(d, 0, 4, u("Unit cost"), u("_,")));
        QCOMPARE(d.dataset(Kind::Inventory)->recordCount(), w.scalar(u("SELECT COUNT(*) FROM INVENTORY")).toInt());
    }

    // Location and species names are searched in their own tables.
    void lookupNames()
    {
        TestWorld w(true, true);
        DataModule &d = w.openData();
        const Snapshot strains(*d.dataset(Kind::Strain));
        // The snapshot holds the species names as the grid shows them, so the expected count uses
        // displayed text.
        const int coli = strains.count({u("speciesname")}, u("coli"));
        QVERIFY(coli > 0);
        // Upper-case "COLI" against the lower-case count checks that the lookup search ignores
        // case.
        RUNS(SearchStatements::searchOneColumn(d, 0, 0, u("Species"), u("COLI")));
        QCOMPARE(d.dataset(Kind::Strain)->recordCount(), coli);

        const int minus80 = strains.count({u("locationname")}, u("-80 °c"));
        QVERIFY(minus80 > 0);
        RUNS(SearchStatements::searchOneColumn(d, 0, 0, u("Location"), u("-80 °c")));
        QCOMPARE(d.dataset(Kind::Strain)->recordCount(), minus80);
        // Ordered by the location key.
        const ClientDataset &ds = *d.dataset(Kind::Strain);
        // Each consecutive pair of rows must have a LOCATION key that does not decrease.
        for (int r = 1; r < ds.recordCount(); ++r)
            QVERIFY(ds.intValue(r - 1, ds.fieldIndex(u("LOCATION"))) <= ds.intValue(r, ds.fieldIndex(u("LOCATION"))));

        // With the species filter on a species the location search stays within it.
        const int speciesId = w.scalar(u("SELECT MIN(ID) FROM SPECIES")).toInt();
        // Snapshot values are texts, so the id is compared as its decimal string.
        const QString sid = QString::number(speciesId);
        RUNS(SearchStatements::searchOneColumn(d, speciesId, 0, u("Location"), u("-80 °c")));
        // Expected rows need both the location text and the species id. The location search must
        // not escape the species filter.
        QCOMPARE(d.dataset(Kind::Strain)->recordCount(),
                 strains.count({u("locationname")}, u("-80 °c"),
                               [&](const QHash<QString, QString> &row) { return row.value(u("SPECIESID")) == sid; }));

        const Snapshot antibodies(*d.dataset(Kind::Antibody));
        // Antibodies use the same lookup path, checked on a second kind.
        RUNS(SearchStatements::searchOneColumn(d, 0, 3, u("Location"), u("fridge")));
        QCOMPARE(d.dataset(Kind::Antibody)->recordCount(), antibodies.count({u("locationname")}, u("fridge")));
    }

    // The species filter: all species, one species, a species that is gone.
    void speciesFilter()
    {
        TestWorld w(true, true);
        DataModule &d = w.openData();
        const Snapshot strains(*d.dataset(Kind::Strain));
        // The highest species id; the test asserts that at least one strain has it.
        const int speciesId = w.scalar(u("SELECT MAX(ID) FROM SPECIES")).toInt();
        RUNS(SearchStatements::searchAllColumns(d, speciesId, 0, QString()));
        // An empty needle, so only the species predicate selects rows.
        const int expected = strains.count({u("SPECIESID")}, QString(), [&](const QHash<QString, QString> &row) {
            return row.value(u("SPECIESID")) == QString::number(speciesId);
        });
        QVERIFY(expected > 0);
        QCOMPARE(d.dataset(Kind::Strain)->recordCount(), expected);
        // No species has id -1, and the test expects no rows at all.
        RUNS(SearchStatements::searchAllColumns(d, -1, 0, QString()));
        QCOMPARE(d.dataset(Kind::Strain)->recordCount(), 0);
        // Species 0 means no filter: every strain again.
        RUNS(SearchStatements::searchAllColumns(d, 0, 0, QString()));
        const ClientDataset &ds = *d.dataset(Kind::Strain);
        QCOMPARE(ds.recordCount(), strains.rows.size());
        const int no = ds.fieldIndex(u("STRAINNO"));
        // With no search, strains come back ordered by STRAINNO, with no pair out of order.
        for (int r = 1; r < ds.recordCount(); ++r)
            QVERIFY(ds.intValue(r - 1, no) <= ds.intValue(r, no));
    }

    // The custom oligo page does not search the keyword; the oligo page does.
    void customOligoKeyword()
    {
        TestWorld w(true, true);
        DataModule &d = w.openData();
        // A non-empty custom list keeps the zero result below from passing trivially.
        QVERIFY(d.customDataset(Kind::Oligo)->recordCount() > 0);
        RUNS(SearchStatements::searchAllColumns(d, 0, 1, u("primer")));
        // The oligo page search for "primer" is expected to find every oligo row.
        QCOMPARE(d.dataset(Kind::Oligo)->recordCount(), w.scalar(u("SELECT COUNT(*) FROM OLIGO")).toInt());
        // The custom oligo page must find none for the same text.
        RUNS(SearchStatements::searchCustomAllColumns(d, 6, u("primer")));
        QCOMPARE(d.customDataset(Kind::Oligo)->recordCount(), 0);
        // An empty text brings back exactly the rows flagged CUSTOMOLIGO = 1.
        RUNS(SearchStatements::searchCustomAllColumns(d, 6, QString()));
        QCOMPARE(d.customDataset(Kind::Oligo)->recordCount(),
                 w.scalar(u("SELECT COUNT(*) FROM OLIGO WHERE CUSTOMOLIGO = 1")).toInt());
    }

    // A statement the database rejects goes to the caller; the grid keeps its
    // rows and the query its last good statement, so later reloads work.
    void rejectedStatement()
    {
        TestWorld w(true, true);
        DataModule &d = w.openData();
        // A valid search whose statement and row count become the reference.
        RUNS(SearchStatements::searchOneColumn(d, 0, 1, u("Sequence"), u("gatc")));
        const QStringList good = d.query(Kind::Oligo)->sql();
        const int rows = d.dataset(Kind::Oligo)->recordCount();
        // "Colour" is not among the oligo titles. The test expects the DbError to reach the
        // caller.
        QVERIFY_THROWS_EXCEPTION(DbError, SearchStatements::searchOneColumn(d, 0, 1, u("Colour"), u("x")));
        // The query must still hold the last statement that ran, not the rejected one.
        QCOMPARE(d.query(Kind::Oligo)->sql(), good);
        QCOMPARE(d.dataset(Kind::Oligo)->recordCount(), rows);
        // Reloading runs the kept statement, so the row count is unchanged.
        RUNS(d.reload(Kind::Oligo));
        QCOMPARE(d.dataset(Kind::Oligo)->recordCount(), rows);

        // The same rule for the custom query, through a sort on a field the table lacks.
        const QStringList custom = d.customQuery(Kind::Strain)->sql();
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 SearchStatements::customTitleClickSort(d, Kind::Strain, u("NOSUCHFIELD"), {}));
        QCOMPARE(d.customQuery(Kind::Strain)->sql(), custom);
        QVERIFY_THROWS_EXCEPTION(DbError, SearchStatements::titleClickSort(d, Kind::Strain, u("NOSUCHFIELD"), {}));
    }

    // Nothing runs for a search kind or page that names no list.
    void noTargetNoChange()
    {
        TestWorld w(true, true);
        DataModule &d = w.openData();
        // Statement before the calls; any call that ran against strains would change it.
        const QStringList before = d.query(Kind::Strain)->sql();
        // These arguments name no list, and none of the three calls may throw or touch the strain
        // query.
        RUNS(SearchStatements::searchAllColumns(d, 0, 5, u("abc")));
        RUNS(SearchStatements::searchOneColumn(d, 0, 5, u("Name"), u("abc")));
        RUNS(SearchStatements::searchCustomAllColumns(d, 4, u("abc")));
        QCOMPARE(d.query(Kind::Strain)->sql(), before);
    }

    // Adding, removing and clearing for every kind.
    void customFlags_data() { addKinds(); }
    void customFlags()
    {
        QFETCH(int, kind);
        const Kind k = static_cast<Kind>(kind);
        const BrowseKind &b = browseKind(k);
        TestWorld w(true, true);
        DataModule &d = w.openData();
        const QString table = QLatin1String(b.table);
        const QString flag = QLatin1String(b.flagColumn);
        // Counts flagged rows directly in the table, independent of any dataset.
        auto onList = [&] {
            return w.scalar(QString(u("SELECT COUNT(*) FROM ") + table + u(" WHERE ") + flag + u(" = 1"))).toInt();
        };
        // Sum of the other kinds' custom lists, used to show that clearing stays within one kind.
        auto otherLists = [&] {
            int n = 0;
            for (Kind o : kMainKinds)
                if (o != k)
                    n += d.customDataset(o)->recordCount();
            return n;
        };
        const int before = onList();
        const int others = otherLists();
        // Before any change, the custom dataset matches the flag count in the table.
        QCOMPARE(d.customDataset(k)->recordCount(), before);

        // Three records not yet on the list.
        QList<int> ids;
        const ClientDataset &ds = *d.dataset(k);
        // Picks the first three records not yet flagged. COALESCE makes a null flag count as
        // unflagged.
        for (int r = 0; r < ds.recordCount() && ids.size() < 3; ++r) {
            const int id = ds.intValue(r, ds.fieldIndex(u("ID")));
            if (w.scalar(QString(u("SELECT COALESCE(") + flag + u(", 0) FROM ") + table + u(" WHERE ID = ") +
                                 QString::number(id)))
                    .toInt() != 1)
                ids << id;
        }
        QCOMPARE(ids.size(), 3);
        int count = 0;
        // setFlags returns the custom list's new row count, so it rises by 3.
        RUNS(count = CustomListStatements::setFlags(d, k, ids, 1));
        QCOMPARE(count, before + 3);
        QCOMPARE(onList(), before + 3);
        QCOMPARE(d.customDataset(k)->recordCount(), before + 3);
        // Adding them again changes nothing.
        RUNS(count = CustomListStatements::setFlags(d, k, ids, 1));
        QCOMPARE(count, before + 3);
        // Removing one.
        RUNS(count = CustomListStatements::setFlags(d, k, {ids[1]}, 0));
        QCOMPARE(count, before + 2);
        QCOMPARE(
            w.scalar(QString(u("SELECT ") + flag + u(" FROM ") + table + u(" WHERE ID = ") + QString::number(ids[1])))
                .toInt(),
            0);
        // No ids: nothing runs.
        RUNS(count = CustomListStatements::setFlags(d, k, {}, 1));
        QCOMPARE(count, before + 2);
        // Clearing empties this list only.
        RUNS(count = CustomListStatements::clear(d, k));
        QCOMPARE(count, 0);
        QCOMPARE(onList(), 0);
        QCOMPARE(d.customDataset(k)->recordCount(), 0);
        // The other kinds' lists must keep all their rows.
        QCOMPARE(otherLists(), others);
    }

    // The re-read after an add runs the statement the custom page holds, so
    // the count is that of the search in force there.
    void customCountFollowsSearch()
    {
        TestWorld w(true, true);
        DataModule &d = w.openData();
        const ClientDataset &custom = *d.customDataset(Kind::Strain);
        // At least two rows, so a search for one name really narrows the list.
        QVERIFY(custom.recordCount() >= 2);
        const QString name = custom.text(0, custom.fieldIndex(u("NAME")));
        // After this, the custom page holds a search that matches only that name.
        RUNS(SearchStatements::searchCustomOneColumn(d, 5, u("Name"), name));
        QCOMPARE(custom.recordCount(), 1);
        const ClientDataset &strains = *d.dataset(Kind::Strain);
        int other = -1;
        // The first strain whose CUSTOMSTRAIN is null, so it is not yet on the list.
        for (int r = 0; r < strains.recordCount() && other < 0; ++r)
            if (strains.isNull(r, strains.fieldIndex(u("CUSTOMSTRAIN"))))
                other = strains.intValue(r, strains.fieldIndex(u("ID")));
        QVERIFY(other > 0);
        int count = 0;
        // The count is 1: the re-read still runs the name search, so it does not count the whole
        // list plus one.
        RUNS(count = CustomListStatements::setFlags(d, Kind::Strain, {other}, 1));
        QCOMPARE(count, 1);
    }

    // Colour marks on several rows, every kind that has them.
    void marks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        for (Kind k : kMainKinds)
            QTest::addRow("%s", browseKind(k).table) << static_cast<int>(k) << QString::fromLatin1(browseKind(k).table);
        // Species has colour marks too, and it is the one kind expected to signal
        // speciesRefreshed.
        QTest::newRow("SPECIES") << static_cast<int>(Kind::Species) << u("SPECIES");
    }
    void marks()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        const Kind k = static_cast<Kind>(kind);
        TestWorld w(true, true);
        DataModule &d = w.openData();
        const ClientDataset &ds = *d.dataset(k);
        const int idField = ds.fieldIndex(u("ID"));
        // Rows 0, 2 and 3, so the marked rows are not all next to each other. The dataset needs at
        // least four rows.
        const QList<int> ids{ds.intValue(0, idField), ds.intValue(2, idField), ds.intValue(3, idField)};
        auto marked = [&] {
            return w.scalar(QString(u("SELECT COUNT(*) FROM ") + table + u(" WHERE COLOR = 1"))).toInt();
        };
        // Unmarking first gives a baseline that does not depend on marks already in the demo data.
        RUNS(MarkStatements::markRows(d, k, ids, 0));
        const int before = marked();
        // The spy starts after the first markRows, so it sees only signals from marking.
        QSignalSpy species(&d, &DataModule::speciesRefreshed);
        RUNS(MarkStatements::markRows(d, k, ids, 1));
        QCOMPARE(marked(), before + 3);
        for (int id : ids) {
            // Each marked record is found by id and must show COLOR 1 in the dataset, not only in
            // the table.
            const int row = ds.findRow(idField, id);
            QCOMPARE(ds.intValue(row, ds.fieldIndex(u("COLOR"))), 1);
        }
        // After marking, the current row is the last id in the list.
        QCOMPARE(ds.intValue(ds.currentRow(), idField), ids.last());
        // speciesRefreshed fires only when species are marked.
        QCOMPARE(species.count() > 0, k == Kind::Species);
        // Unmarking the same ids brings the table count back to the baseline.
        RUNS(MarkStatements::markRows(d, k, ids, 0));
        QCOMPARE(marked(), before);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestBrowseQueries)
#include "tst_browsequeries.moc"
