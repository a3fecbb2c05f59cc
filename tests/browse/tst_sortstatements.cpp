// The title-click sort statements of the main and custom grids: the order
// column (looked-up names replaced by their keys) and the search in force.
#include "browse/searchstatements.h"
#include "browse/sortstatements.h"

#include <QTest>

#include <initializer_list>

using namespace brevanta;

namespace
{

// Converts a UTF-8 C string to a QString, so that expected statement lines can be written as plain
// literals throughout the tables.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds one expected statement as a list, one entry per literal, kept in the order given, because
// the statements are compared line by line.
QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << u(t);
    return out;
}

// The all-columns condition lines for "ABC".
QStringList conditions(std::initializer_list<const char *> columns)
{
    QStringList out;
    // i counts the columns already emitted and n is the total, so the first and last lines can
    // each be told apart from the rest.
    int i = 0;
    const int n = static_cast<int>(columns.size());
    for (const char *c : columns) {
        // The first column opens with "WHERE (", later ones start with "or", and only the last
        // closes the quote and the parenthesis. For example, {"NAME","RE"} gives "WHERE
        // (UPPER(NAME) LIKE '%ABC%'" and then "or UPPER(RE) LIKE '%ABC%')". A single column is
        // both first and last, giving "WHERE (UPPER(NAME) LIKE '%ABC%')". The text is fixed to
        // ABC, so rows that use this helper must search for "abc".
        out << QString((i == 0 ? u("WHERE (UPPER(") : u("or UPPER(")) + u(c) + u(") LIKE '%ABC%") +
                       (i == n - 1 ? u("')") : u("'")));
        ++i;
    }
    return out;
}

// Builds a SearchState from the four fields the title-click sorts read. Only the cross-check at
// the end of the class uses it; the data-driven tests fill their state from fetched columns
// instead.
SearchState state(const char *text, int columnItem, const char *title, int speciesKey)
{
    SearchState s;
    s.text = u(text);
    s.columnItem = columnItem;
    s.columnTitle = u(title);
    s.speciesKey = speciesKey;
    return s;
}

} // namespace

// Holds three data-driven pairs (the order column, the main-grid sort and the custom-grid sort)
// plus one test that ties the all-columns sort to the plain all-columns search.
class TestSortStatements : public QObject
{
    Q_OBJECT

private:
    // Declares the columns shared by mainGrid_data and customGrid_data. Their order must match the
    // order in which row streams its values, and their names must match the QFETCH calls in
    // mainGrid and customGrid.
    void addColumns()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columnItem");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("speciesKey");
        QTest::addColumn<QStringList>("expected");
    }
    static void row(const char *name, Kind kind, const char *field, const char *text, int columnItem, const char *title,
                    int speciesKey, const QStringList &expected)
    {
        // Kind is streamed as an int because the column is declared as int; the test functions
        // cast it back to Kind before calling the code under test.
        QTest::newRow(name) << static_cast<int>(kind) << u(field) << u(text) << columnItem << u(title) << speciesKey
                            << expected;
    }

private slots:
    // Each row pairs a clicked grid field with the column the statement must order by. Looked-up
    // display names map to their key columns: speciesname maps to SPECIESID. The location key is
    // LOCATION for strains, plasmids and oligos but LOCATIONID for antibodies and inventory, where
    // the field is spelled LocationName. Plain fields such as STRAINNO and COST map to themselves.
    void orderColumn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::newRow("strain number") << static_cast<int>(Kind::Strain) << u("STRAINNO") << u("STRAINNO");
        QTest::newRow("strain species") << static_cast<int>(Kind::Strain) << u("speciesname") << u("SPECIESID");
        QTest::newRow("strain location") << static_cast<int>(Kind::Strain) << u("locationname") << u("LOCATION");
        QTest::newRow("plasmid location") << static_cast<int>(Kind::Plasmid) << u("locationname") << u("LOCATION");
        QTest::newRow("oligo location") << static_cast<int>(Kind::Oligo) << u("locationname") << u("LOCATION");
        QTest::newRow("antibody location") << static_cast<int>(Kind::Antibody) << u("locationname") << u("LOCATIONID");
        QTest::newRow("inventory location")
            << static_cast<int>(Kind::Inventory) << u("LocationName") << u("LOCATIONID");
        QTest::newRow("inventory cost") << static_cast<int>(Kind::Inventory) << u("COST") << u("COST");
    }
    void orderColumn()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, column);
        QCOMPARE(SearchStatements::sortColumnOfField(static_cast<Kind>(kind), field), column);
    }

    // With no text, no LIKE condition is added whatever column is chosen (see the "single column
    // chosen" row). A nonzero speciesKey adds the strain species filter: as WHERE when there is no
    // other condition, or as an AND line after it. A speciesKey of 0 adds no filter. Search text
    // is upper-cased, so "abc" becomes '%ABC%'.
    void mainGrid_data()
    {
        addColumns();
        row("strains name, all species, no text", Kind::Strain, "NAME", "", 0, "All columns", 0,
            lines({"SELECT * FROM STRAINS", "ORDER BY NAME"}));
        row("strains name, species 3, no text", Kind::Strain, "NAME", "", 0, "All columns", 3,
            lines({"SELECT * FROM STRAINS", "WHERE SPECIESID = '3'", "ORDER BY NAME"}));
        row("strains no text, single column chosen", Kind::Strain, "NAME", "", 2, "Genotype", 3,
            lines({"SELECT * FROM STRAINS", "WHERE SPECIESID = '3'", "ORDER BY NAME"}));
        // Here the species filter follows the Genotype condition as its own AND line, and the
        // order column is the clicked field, not the searched one.
        row("strains number, genotype abc, species 3", Kind::Strain, "STRAINNO", "abc", 3, "Genotype", 3,
            lines({"SELECT * FROM STRAINS", "WHERE UPPER(GENOTYPE) LIKE '%ABC%'", "AND SPECIESID = '3'",
                   "ORDER BY STRAINNO"}));
        row("strains genotype abc, all species", Kind::Strain, "STRAINNO", "abc", 3, "Genotype", 0,
            lines({"SELECT * FROM STRAINS", "WHERE UPPER(GENOTYPE) LIKE '%ABC%'", "ORDER BY STRAINNO"}));
        // Clicking a looked-up title orders by its key column, as the orderColumn table shows:
        // locationname orders by LOCATION here.
        row("strains location title", Kind::Strain, "locationname", "", 0, "All columns", 0,
            lines({"SELECT * FROM STRAINS", "ORDER BY LOCATION"}));
        row("strains species title", Kind::Strain, "speciesname", "", 0, "All columns", 0,
            lines({"SELECT * FROM STRAINS", "ORDER BY SPECIESID"}));
        // The strain all-columns block, shared by the next two rows. The column order matters
        // because the statement lists one line per column in this order.
        const QStringList strainAll =
            conditions({"NAME", "SELMARKER", "COMMENT1", "COMMENT2", "OTHERMARKER", "REFERENCE", "KEYWORD", "PHENOTYPE",
                        "GENOTYPE", "ORGIN", "PROJECT", "STRAINNO", "ALLPLASMIDS", "TIMEADDED", "STRAINPOSITION"});
        row("strains all columns abc", Kind::Strain, "GENOTYPE", "abc", 0, "All columns", 0,
            QStringList{u("SELECT * FROM STRAINS")} + strainAll + QStringList{u("ORDER BY GENOTYPE")});
        // The species filter comes after the closing parenthesis of the all-columns block, so the
        // OR conditions stay grouped and the filter applies to all of them.
        row("strains all columns abc, species 2", Kind::Strain, "speciesname", "abc", 0, "All columns", 2,
            QStringList{u("SELECT * FROM STRAINS")} + strainAll +
                QStringList{u("AND SPECIESID = '2'"), u("ORDER BY SPECIESID")});
        // The species filter belongs to strains alone.
        row("plasmids location, no text", Kind::Plasmid, "locationname", "", 0, "All columns", 3,
            lines({"SELECT * FROM PLASMID", "ORDER BY LOCATION"}));
        // The speciesKey of 3 is ignored for plasmids, and the Polylinker title searches the
        // POLYLINKER column.
        row("plasmids name, polylinker bam", Kind::Plasmid, "NAME", "bam", 1, "Polylinker", 3,
            lines({"SELECT * FROM PLASMID", "WHERE UPPER(POLYLINKER) LIKE '%BAM%'", "ORDER BY NAME"}));
        row("plasmids all columns", Kind::Plasmid, "PLASMIDNO", "abc", 0, "All columns", 0,
            QStringList{u("SELECT * FROM PLASMID")} +
                conditions({"NAME", "POLYLINKER", "LENGHTBP", "REFERENCE", "SELMARKER", "OTHERMARKER", "COMMENT1",
                            "COMMENT2", "ORGIN", "TIMEADDED", "KEYWORD", "PLASMIDNO"}) +
                QStringList{u("ORDER BY PLASMIDNO")});
        row("oligos location, no text", Kind::Oligo, "locationname", "", 0, "All columns", 0,
            lines({"SELECT * FROM OLIGO", "ORDER BY LOCATION"}));
        row("oligos all columns", Kind::Oligo, "SEQUENCE", "abc", 0, "All columns", 0,
            QStringList{u("SELECT * FROM OLIGO")} +
                conditions({"NAME", "SEQUENCE", "RE", "COMMENT1", "COMMENT2", "REFERENCE", "PROJECT", "OLIGONO",
                            "LENGTHBP", "TIMEADDED", "KEYWORD"}) +
                QStringList{u("ORDER BY SEQUENCE")});
        row("antibodies location, no text", Kind::Antibody, "locationname", "", 0, "All columns", 0,
            lines({"SELECT * FROM ANTIBODY", "ORDER BY LOCATIONID"}));
        // The title as spelled, "Emmision", selects the EMIT column. The digits in "519" are
        // unchanged by upper-casing.
        row("antibodies Emmision title", Kind::Antibody, "ABNAME", "519", 5, "Emmision", 0,
            lines({"SELECT * FROM ANTIBODY", "WHERE UPPER(EMIT) LIKE '%519%'", "ORDER BY ABNAME"}));
        // In the all-columns search, clicking locationname still orders by the antibody key
        // column, LOCATIONID.
        row("antibodies all columns", Kind::Antibody, "locationname", "abc", 0, "All columns", 0,
            QStringList{u("SELECT * FROM ANTIBODY")} +
                conditions({"ABNAME", "EXCITE", "EMIT", "ABSIZE", "ISOTYPE", "CONCENTRATION", "CLONENUMBER",
                            "SPECIFICITY", "COMMENT1", "COMMENT2", "PROJECT", "KEYWORD", "TIMEADDED", "REFERENCE",
                            "ABNUMBER"}) +
                QStringList{u("ORDER BY LOCATIONID")});
        row("inventory location, no text", Kind::Inventory, "LocationName", "", 0, "All columns", 0,
            lines({"SELECT * FROM INVENTORY", "ORDER BY LOCATIONID"}));
        // The quote in the text is doubled inside the SQL literal: o'brien becomes '%O''BRIEN%'.
        // The Supplier title searches COMPANY.
        row("inventory supplier o'brien", Kind::Inventory, "DOP", "o'brien", 4, "Supplier", 0,
            lines({"SELECT * FROM INVENTORY", "WHERE UPPER(COMPANY) LIKE '%O''BRIEN%'", "ORDER BY DOP"}));
        // The Location title on inventory does not match LOCATIONID directly. It selects the keys
        // from LOCATIONS whose TEXT matches the search.
        row("inventory location name", Kind::Inventory, "NAME", "fridge", 9, "Location", 0,
            lines({"SELECT * FROM INVENTORY",
                   "WHERE LOCATIONID IN (SELECT ID FROM LOCATIONS WHERE UPPER(TEXT) LIKE '%FRIDGE%')",
                   "ORDER BY NAME"}));
        row("inventory all columns", Kind::Inventory, "COST", "abc", 0, "All columns", 0,
            QStringList{u("SELECT * FROM INVENTORY")} +
                conditions({"NAME", "INVPOSITION", "COST", "REF", "COMPANY", "INVENTORYNO", "OWNER", "DOP", "KEYWORD",
                            "COMMENT1", "COMMENT2"}) +
                QStringList{u("ORDER BY COST")});
    }
    void mainGrid()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, columnItem);
        QFETCH(QString, title);
        QFETCH(int, speciesKey);
        QFETCH(QStringList, expected);
        // The state is filled from the fetched row fields and then passed unchanged to both calls
        // below. Equal results therefore show that the statement depends only on the arguments and
        // not on an earlier click.
        SearchState s;
        s.text = text;
        s.columnItem = columnItem;
        s.columnTitle = title;
        s.speciesKey = speciesKey;
        QCOMPARE(SearchStatements::titleClickSort(static_cast<Kind>(kind), field, s), expected);
        // A second click on the same title gives the same statement.
        QCOMPARE(SearchStatements::titleClickSort(static_cast<Kind>(kind), field, s), expected);
    }

    // The custom grid always adds a "CUSTOM… = '1'" restriction: as WHERE when there is no text,
    // or as an AND line after the search. The inventory restriction column is CUSTOMID, not a
    // kind-named column. The species key is never applied here, even when it is nonzero.
    void customGrid_data()
    {
        addColumns();
        row("oligos sequence, no text", Kind::Oligo, "SEQUENCE", "", 0, "All columns", 0,
            lines({"SELECT * FROM OLIGO", "WHERE CUSTOMOLIGO = '1'", "ORDER BY SEQUENCE"}));
        row("strains species, no text, species filter ignored", Kind::Strain, "speciesname", "", 0, "All columns", 3,
            lines({"SELECT * FROM STRAINS", "WHERE CUSTOMSTRAIN = '1'", "ORDER BY SPECIESID"}));
        // The Genotype search comes first and the CUSTOMSTRAIN restriction follows as AND, in the
        // same position the main grid gives the species filter.
        row("strains genotype ura3", Kind::Strain, "NAME", "ura3", 3, "Genotype", 3,
            lines({"SELECT * FROM STRAINS", "WHERE UPPER(GENOTYPE) LIKE '%URA3%'", "AND CUSTOMSTRAIN = '1'",
                   "ORDER BY NAME"}));
        row("plasmids location, no text", Kind::Plasmid, "locationname", "", 0, "All columns", 0,
            lines({"SELECT * FROM PLASMID", "WHERE CUSTOMPLASMID = '1'", "ORDER BY LOCATION"}));
        row("plasmids other marker", Kind::Plasmid, "NAME", "kan", 7, "Other marker(s)", 0,
            lines({"SELECT * FROM PLASMID", "WHERE UPPER(OTHERMARKER) LIKE '%KAN%'", "AND CUSTOMPLASMID = '1'",
                   "ORDER BY NAME"}));
        row("antibodies location, no text", Kind::Antibody, "locationname", "", 0, "All columns", 0,
            lines({"SELECT * FROM ANTIBODY", "WHERE CUSTOMANTIBODY = '1'", "ORDER BY LOCATIONID"}));
        row("inventory location, no text", Kind::Inventory, "LocationName", "", 0, "All columns", 0,
            lines({"SELECT * FROM INVENTORY", "WHERE CUSTOMID = '1'", "ORDER BY LOCATIONID"}));
        row("inventory owner", Kind::Inventory, "INVENTORYNO", "rossi", 6, "Owner", 0,
            lines({"SELECT * FROM INVENTORY", "WHERE UPPER(OWNER) LIKE '%ROSSI%'", "AND CUSTOMID = '1'",
                   "ORDER BY INVENTORYNO"}));
        // The speciesKey of 3 is ignored here as well; only the custom restriction follows the OR
        // block.
        row("strains all columns", Kind::Strain, "GENOTYPE", "abc", 0, "All columns", 3,
            QStringList{u("SELECT * FROM STRAINS")} +
                conditions({"NAME", "SELMARKER", "COMMENT1", "COMMENT2", "OTHERMARKER", "REFERENCE", "KEYWORD",
                            "PHENOTYPE", "GENOTYPE", "ORGIN", "PROJECT", "STRAINNO", "ALLPLASMIDS", "TIMEADDED",
                            "STRAINPOSITION"}) +
                QStringList{u("AND CUSTOMSTRAIN = '1'"), u("ORDER BY GENOTYPE")});
        // The custom oligo all-columns block stops at TIMEADDED and has no KEYWORD line, unlike
        // the main-grid oligo row.
        row("oligos all columns, no keyword", Kind::Oligo, "locationname", "abc", 0, "All columns", 0,
            QStringList{u("SELECT * FROM OLIGO")} +
                conditions({"NAME", "SEQUENCE", "RE", "COMMENT1", "COMMENT2", "REFERENCE", "PROJECT", "OLIGONO",
                            "LENGTHBP", "TIMEADDED"}) +
                QStringList{u("AND CUSTOMOLIGO = '1'"), u("ORDER BY LOCATION")});
        row("plasmids all columns", Kind::Plasmid, "NAME", "abc", 0, "All columns", 0,
            QStringList{u("SELECT * FROM PLASMID")} +
                conditions({"NAME", "POLYLINKER", "LENGHTBP", "REFERENCE", "SELMARKER", "OTHERMARKER", "COMMENT1",
                            "COMMENT2", "ORGIN", "TIMEADDED", "KEYWORD", "PLASMIDNO"}) +
                QStringList{u("AND CUSTOMPLASMID = '1'"), u("ORDER BY NAME")});
        row("antibodies all columns", Kind::Antibody, "ABNAME", "abc", 0, "All columns", 0,
            QStringList{u("SELECT * FROM ANTIBODY")} +
                conditions({"ABNAME", "EXCITE", "EMIT", "ABSIZE", "ISOTYPE", "CONCENTRATION", "CLONENUMBER",
                            "SPECIFICITY", "COMMENT1", "COMMENT2", "PROJECT", "KEYWORD", "TIMEADDED", "REFERENCE",
                            "ABNUMBER"}) +
                QStringList{u("AND CUSTOMANTIBODY = '1'"), u("ORDER BY ABNAME")});
        // The custom inventory block ends with TIMEADDED, which the main-grid inventory row does
        // not search.
        row("inventory all columns, with time stamp", Kind::Inventory, "LocationName", "abc", 0, "All columns", 0,
            QStringList{u("SELECT * FROM INVENTORY")} +
                conditions({"NAME", "INVPOSITION", "COST", "REF", "COMPANY", "INVENTORYNO", "OWNER", "DOP", "KEYWORD",
                            "COMMENT1", "COMMENT2", "TIMEADDED"}) +
                QStringList{u("AND CUSTOMID = '1'"), u("ORDER BY LOCATIONID")});
    }
    // Unlike mainGrid, this calls the sort only once per row.
    void customGrid()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, columnItem);
        QFETCH(QString, title);
        QFETCH(int, speciesKey);
        QFETCH(QStringList, expected);
        SearchState s;
        s.text = text;
        s.columnItem = columnItem;
        s.columnTitle = title;
        s.speciesKey = speciesKey;
        QCOMPARE(SearchStatements::customTitleClickSort(static_cast<Kind>(kind), field, s), expected);
    }

    // A sort with "All columns" and a text is the all-columns search of the
    // grid's kind ordered by the clicked column.
    void allColumnsSortIsTheSearchReordered()
    {
        // The title is empty and columnItem is 0 here, with text "gatc" and no species.
        const QStringList searched = SearchStatements::titleClickSort(Kind::Oligo, u("NAME"), state("gatc", 0, "", 0));
        QStringList search = SearchStatements::searchAllColumns(0, 1, u("gatc"));
        // Only the last line of the plain search is replaced. The sort must therefore match that
        // search line for line up to its ORDER BY, which is the clicked column.
        search.last() = u("ORDER BY NAME");
        QCOMPARE(searched, search);
    }
};

// Only strings are compared, so the tests run under a core application without a GUI.
QTEST_GUILESS_MAIN(TestSortStatements)
#include "tst_sortstatements.moc"
