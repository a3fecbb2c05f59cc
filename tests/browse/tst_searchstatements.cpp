// The search statements, line by line, for every kind: all columns and one
// column, with and without text, species key and custom-list flag.
#include "browse/browsekinds.h"
#include "browse/searchstatements.h"

#include <QTest>

#include <initializer_list>

using namespace brevanta;

namespace
{

// Decodes each literal as UTF-8. Rows such as "ura3δ0" and "200 µl" hold letters outside ASCII,
// and these must arrive as the intended characters before searchLiteral upper-cases them.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds an expected statement from literal lines in the order given. The searches are compared as
// whole QStringLists, so both the order and the count of lines must match exactly.
QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << u(t);
    return out;
}

// The all-columns lists, as the search tests them.
QStringList strainColumns()
{
    // The strain columns in the order the all-columns search emits them. conditions() turns each
    // entry into one line, so moving, adding or respelling an entry here changes the expected
    // statement line for line.
    return lines({"NAME", "SELMARKER", "COMMENT1", "COMMENT2", "OTHERMARKER", "REFERENCE", "KEYWORD", "PHENOTYPE",
                  "GENOTYPE", "ORGIN", "PROJECT", "STRAINNO", "ALLPLASMIDS", "TIMEADDED", "STRAINPOSITION"});
}
QStringList oligoColumns()
{
    // The oligo columns in search order. KEYWORD comes last here, so it carries the closing
    // parenthesis; the custom oligo page removes it, and TIMEADDED then closes the group instead.
    return lines({"NAME", "SEQUENCE", "RE", "COMMENT1", "COMMENT2", "REFERENCE", "PROJECT", "OLIGONO", "LENGTHBP",
                  "TIMEADDED", "KEYWORD"});
}
QStringList plasmidColumns()
{
    // The plasmid columns in the order the plasmid search emits them. The spellings are compared
    // character for character with the built lines.
    return lines({"NAME", "POLYLINKER", "LENGHTBP", "REFERENCE", "SELMARKER", "OTHERMARKER", "COMMENT1", "COMMENT2",
                  "ORGIN", "TIMEADDED", "KEYWORD", "PLASMIDNO"});
}
QStringList antibodyColumns()
{
    // The antibody columns, starting with ABNAME. NAME is not in this list, which is why the
    // custom antibody search below orders by ABNAME.
    return lines({"ABNAME", "EXCITE", "EMIT", "ABSIZE", "ISOTYPE", "CONCENTRATION", "CLONENUMBER", "SPECIFICITY",
                  "COMMENT1", "COMMENT2", "PROJECT", "KEYWORD", "TIMEADDED", "REFERENCE", "ABNUMBER"});
}
QStringList inventoryColumns()
{
    // The inventory columns. This list leaves out TIMEADDED, which only the sorted custom
    // inventory search adds as a final extra line.
    return lines({"NAME", "INVPOSITION", "COST", "REF", "COMPANY", "INVENTORYNO", "OWNER", "DOP", "KEYWORD", "COMMENT1",
                  "COMMENT2"});
}

// The condition lines of an all-columns search for the upper-case text t.
QStringList conditions(const QStringList &columns, const QString &t)
{
    // Starts empty, so an empty column list gives no condition lines at all.
    QStringList out;
    for (int i = 0; i < columns.size(); ++i) {
        // Only the first line opens "WHERE (" and every later line begins with "or". The OR group
        // is therefore bracketed, and an "AND SPECIESID" or "AND CUSTOM…" line that follows
        // applies to the whole group, not just the last column.
        const QString start = i == 0 ? QStringLiteral("WHERE (UPPER(") : QStringLiteral("or UPPER(");
        // Only the last line closes the bracket. For columns {NAME, KEY} and t "ABC" this gives
        // "WHERE (UPPER(NAME) LIKE '%ABC%'" and "or UPPER(KEY) LIKE '%ABC%')". A single column
        // gets both the opening and the closing: "WHERE (UPPER(NAME) LIKE '%ABC%')".
        const QString end = i == columns.size() - 1 ? QStringLiteral("%')") : QStringLiteral("%'");
        // t goes in unchanged. Callers pass the already upper-cased literal, because the tests
        // compare it with the output of searchLiteral.
        out << QString(start + columns[i] + QStringLiteral(") LIKE '%") + t + end);
    }
    return out;
}

// Appends one UTF-8 line to a copy of a, so that rows can chain list + conditions(...) + "AND …" +
// "ORDER BY …" and read like the statement. Neither operand is modified.
QStringList operator+(const QStringList &a, const char *line)
{
    QStringList out = a;
    out << u(line);
    return out;
}

} // namespace

// Each data-driven slot has a matching _data slot whose rows QTest runs one by one through the
// QFETCH calls. speciesKey, searchKind and page are plain ints in the order the SearchStatements
// calls take them.
class TestSearchStatements : public QObject
{
    Q_OBJECT

private slots:
    // The strain example written out in full, line by line.
    void strainAllColumnsInFull()
    {
        // The whole strain statement with the text "abc". It is written out so that the output of
        // conditions() is itself checked against a literal: SELECT, fifteen condition lines, then
        // ORDER BY STRAINNO.
        const QStringList expected = lines({
            "SELECT * FROM STRAINS",
            "WHERE (UPPER(NAME) LIKE '%ABC%'",
            "or UPPER(SELMARKER) LIKE '%ABC%'",
            "or UPPER(COMMENT1) LIKE '%ABC%'",
            "or UPPER(COMMENT2) LIKE '%ABC%'",
            "or UPPER(OTHERMARKER) LIKE '%ABC%'",
            "or UPPER(REFERENCE) LIKE '%ABC%'",
            "or UPPER(KEYWORD) LIKE '%ABC%'",
            "or UPPER(PHENOTYPE) LIKE '%ABC%'",
            "or UPPER(GENOTYPE) LIKE '%ABC%'",
            "or UPPER(ORGIN) LIKE '%ABC%'",
            "or UPPER(PROJECT) LIKE '%ABC%'",
            "or UPPER(STRAINNO) LIKE '%ABC%'",
            "or UPPER(ALLPLASMIDS) LIKE '%ABC%'",
            "or UPPER(TIMEADDED) LIKE '%ABC%'",
            "or UPPER(STRAINPOSITION) LIKE '%ABC%')",
            "ORDER BY STRAINNO",
        });
        // Species key 0 adds no species line, and the lower-case "abc" shows up as "ABC" in every
        // LIKE pattern.
        QCOMPARE(SearchStatements::searchAllColumns(0, 0, QStringLiteral("abc")), expected);
        QStringList withSpecies = expected;
        // Inserting before the last line puts "AND SPECIESID = '2'" between the closing bracket
        // and ORDER BY. That is the only difference a non-zero species key makes when text is
        // given.
        withSpecies.insert(withSpecies.size() - 1, QStringLiteral("AND SPECIESID = '2'"));
        QCOMPARE(SearchStatements::searchAllColumns(2, 0, QStringLiteral("abc")), withSpecies);
    }

    // The columns are the species key, the search kind (0 strains, 1 oligos, 2 plasmids, 3
    // antibodies, 4 inventory in these rows) and the raw text. The expected statement comes last.
    void searchAllColumns_data()
    {
        QTest::addColumn<int>("speciesKey");
        QTest::addColumn<int>("searchKind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        const QString abc = QStringLiteral("abc");
        // A one-line list, so that the local operator+ and QStringList concatenation can append to
        // it.
        const QStringList strains{QStringLiteral("SELECT * FROM STRAINS")};
        QTest::newRow("strains text all species")
            << 0 << 0 << abc << strains + conditions(strainColumns(), u("ABC")) + "ORDER BY STRAINNO";
        QTest::newRow("strains text species 2")
            << 2 << 0 << abc
            << strains + conditions(strainColumns(), u("ABC")) + "AND SPECIESID = '2'" + "ORDER BY STRAINNO";
        // With no text and species 0 there is no WHERE at all, only the kind's default order.
        QTest::newRow("strains no text all species") << 0 << 0 << QString() << strains + "ORDER BY STRAINNO";
        // With no text and a species key, the species test becomes the WHERE line itself and the
        // ORDER BY line is dropped. This differs from the shape used when text is given.
        QTest::newRow("strains no text species 2") << 2 << 0 << QString() << strains + "WHERE SPECIESID = '2'";
        // A negative key still filters and is quoted as '-1'. Among these rows, only 0 means every
        // species.
        QTest::newRow("strains species gone") << -1 << 0 << QString() << strains + "WHERE SPECIESID = '-1'";

        // Oligos, plasmids and antibodies order by ID, while inventory orders by NAME.
        QTest::newRow("oligos text") << 0 << 1 << abc
                                     << lines({"SELECT * FROM OLIGO"}) + conditions(oligoColumns(), u("ABC")) +
                                            "ORDER BY ID";
        QTest::newRow("oligos no text") << 0 << 1 << QString() << lines({"SELECT * FROM OLIGO", "ORDER BY ID"});
        QTest::newRow("plasmids text") << 0 << 2 << abc
                                       << lines({"SELECT * FROM PLASMID"}) + conditions(plasmidColumns(), u("ABC")) +
                                              "ORDER BY ID";
        QTest::newRow("plasmids no text") << 0 << 2 << QString() << lines({"SELECT * FROM PLASMID", "ORDER BY ID"});
        QTest::newRow("antibodies text") << 0 << 3 << abc
                                         << lines({"SELECT * FROM ANTIBODY"}) +
                                                conditions(antibodyColumns(), u("ABC")) + "ORDER BY ID";
        QTest::newRow("antibodies no text") << 0 << 3 << QString() << lines({"SELECT * FROM ANTIBODY", "ORDER BY ID"});
        QTest::newRow("inventory text") << 0 << 4 << abc
                                        << lines({"SELECT * FROM INVENTORY"}) +
                                               conditions(inventoryColumns(), u("ABC")) + "ORDER BY NAME";
        QTest::newRow("inventory no text")
            << 0 << 4 << QString() << lines({"SELECT * FROM INVENTORY", "ORDER BY NAME"});
        // The species filter narrows strains only.
        QTest::newRow("oligos ignore species") << 3 << 1 << QString() << lines({"SELECT * FROM OLIGO", "ORDER BY ID"});
        // Kind 5 and the out-of-range kind -1 both return an empty list, not a partial statement.
        QTest::newRow("custom list kind") << 0 << 5 << abc << QStringList();
        QTest::newRow("no kind") << 0 << -1 << abc << QStringList();
    }
    void searchAllColumns()
    {
        QFETCH(int, speciesKey);
        QFETCH(int, searchKind);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The whole list is compared, so a missing, extra or reordered line fails the row.
        QCOMPARE(SearchStatements::searchAllColumns(speciesKey, searchKind, text), expected);
    }

    // Same as the all-columns data, plus the grid title. The title selects the single column
    // through columnOfTitle.
    void searchOneColumn_data()
    {
        QTest::addColumn<int>("speciesKey");
        QTest::addColumn<int>("searchKind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        // A single column has no bracketed group: "WHERE UPPER(col) LIKE" and then ORDER BY that
        // same column.
        QTest::newRow("oligos sequence gatc")
            << 0 << 1 << u("Sequence") << u("gatc")
            << lines({"SELECT * FROM OLIGO", "WHERE UPPER(SEQUENCE) LIKE '%GATC%'", "ORDER BY SEQUENCE"});
        // Without text, the one-column oligo, antibody and inventory searches return only the
        // SELECT line, with no ORDER BY.
        QTest::newRow("oligos sequence no text")
            << 0 << 1 << u("Sequence") << QString() << lines({"SELECT * FROM OLIGO"});
        // Plasmids and strains, by contrast, keep "ORDER BY <column>" when the text is empty. The
        // shape with no text therefore depends on the kind.
        QTest::newRow("plasmids polylinker no text")
            << 0 << 2 << u("Polylinker") << QString() << lines({"SELECT * FROM PLASMID", "ORDER BY POLYLINKER"});
        QTest::newRow("plasmids polylinker text")
            << 0 << 2 << u("Polylinker") << u("bam")
            << lines({"SELECT * FROM PLASMID", "WHERE UPPER(POLYLINKER) LIKE '%BAM%'", "ORDER BY POLYLINKER"});
        QTest::newRow("strains genotype all species")
            << 0 << 0 << u("Genotype") << u("abc")
            << lines({"SELECT * FROM STRAINS", "WHERE UPPER(GENOTYPE) LIKE '%ABC%'", "ORDER BY GENOTYPE"});
        // With text, the species line goes after the condition and before ORDER BY, as in the
        // all-columns search.
        QTest::newRow("strains genotype species 3")
            << 3 << 0 << u("Genotype") << u("abc")
            << lines({"SELECT * FROM STRAINS", "WHERE UPPER(GENOTYPE) LIKE '%ABC%'", "AND SPECIESID = '3'",
                      "ORDER BY GENOTYPE"});
        QTest::newRow("strains no text all species")
            << 0 << 0 << u("Genotype") << QString() << lines({"SELECT * FROM STRAINS", "ORDER BY GENOTYPE"});
        // With a species key and no text, the strain search gives "WHERE SPECIESID = '3'" and
        // drops the ORDER BY, just as the all-columns search does.
        QTest::newRow("strains no text species 3")
            << 3 << 0 << u("Genotype") << QString() << lines({"SELECT * FROM STRAINS", "WHERE SPECIESID = '3'"});
        QTest::newRow("antibodies clone number")
            << 0 << 3 << u("Clone number") << u("12")
            << lines({"SELECT * FROM ANTIBODY", "WHERE UPPER(CLONENUMBER) LIKE '%12%'", "ORDER BY CLONENUMBER"});
        QTest::newRow("antibodies no text")
            << 0 << 3 << u("Clone number") << QString() << lines({"SELECT * FROM ANTIBODY"});
        QTest::newRow("inventory owner") << 0 << 4 << u("Owner") << u("keller")
                                         << lines({"SELECT * FROM INVENTORY", "WHERE UPPER(OWNER) LIKE '%KELLER%'",
                                                   "ORDER BY OWNER"});
        QTest::newRow("inventory no text") << 0 << 4 << u("Owner") << QString() << lines({"SELECT * FROM INVENTORY"});
        // The grid's spelling "Emmision" searches the emission column.
        QTest::newRow("antibodies Emmision")
            << 0 << 3 << u("Emmision") << u("488")
            << lines({"SELECT * FROM ANTIBODY", "WHERE UPPER(EMIT) LIKE '%488%'", "ORDER BY EMIT"});
        QTest::newRow("antibodies Emmision no text")
            << 0 << 3 << u("Emmision") << QString() << lines({"SELECT * FROM ANTIBODY"});
        // Looked-up names are searched in their own tables and ordered by the key.
        QTest::newRow("strains location")
            << 0 << 0 << u("Location") << u("freezer")
            << lines({"SELECT * FROM STRAINS",
                      "WHERE LOCATION IN (SELECT ID FROM LOCATIONS WHERE UPPER(TEXT) LIKE '%FREEZER%')",
                      "ORDER BY LOCATION"});
        // The species-name subquery and the species-key filter both apply. The rows must then
        // match the typed name and also belong to species 2.
        QTest::newRow("strains species name, species 2")
            << 2 << 0 << u("Species") << u("coli")
            << lines({"SELECT * FROM STRAINS",
                      "WHERE SPECIESID IN (SELECT ID FROM SPECIES WHERE UPPER(NAME) LIKE '%COLI%')",
                      "AND SPECIESID = '2'", "ORDER BY SPECIESID"});
        // Antibodies refer to locations through LOCATIONID, while strains use LOCATION. The
        // subquery and ORDER BY both use the kind's own column.
        QTest::newRow("antibodies location")
            << 0 << 3 << u("Location") << u("fridge")
            << lines({"SELECT * FROM ANTIBODY",
                      "WHERE LOCATIONID IN (SELECT ID FROM LOCATIONS WHERE UPPER(TEXT) LIKE '%FRIDGE%')",
                      "ORDER BY LOCATIONID"});
        // A title the kind does not know keeps the statement's shape with no
        // column; the database rejects it and the caller reports that.
        QTest::newRow("unknown title") << 0 << 1 << u("Colour") << u("x")
                                       << lines({"SELECT * FROM OLIGO", "WHERE UPPER() LIKE '%X%'", "ORDER BY "});
        // Kind 5 yields nothing here either, whatever the title.
        QTest::newRow("custom list kind") << 0 << 5 << u("Name") << u("x") << QStringList();
    }
    void searchOneColumn()
    {
        QFETCH(int, speciesKey);
        QFETCH(int, searchKind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(SearchStatements::searchOneColumn(speciesKey, searchKind, title, text), expected);
    }

    // Every title a grid of the kind shows maps to a table column.
    void everyTitleMaps_data()
    {
        // Rows are kept as ints, because the QTest data columns are registered as int. They are
        // cast back to Kind in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("column");
        // A table of title, column and kind, so the mapping reads as one list. Several titles may
        // map to the same column.
        struct Row {
            Kind kind;
            const char *title;
            const char *column;
        };
        // Aliases such as "Emission"/"Emmision", "Cost"/"Unit cost" and "Company"/"Supplier" each
        // get their own row, so every title accepted for a kind is checked.
        const Row rows[] = {
            {Kind::Strain, "Name", "NAME"},
            {Kind::Strain, "Marker(s)", "SELMARKER"},
            {Kind::Strain, "Comment 1", "COMMENT1"},
            {Kind::Strain, "Comment 2", "COMMENT2"},
            {Kind::Strain, "Reference", "REFERENCE"},
            {Kind::Strain, "Keyword", "KEYWORD"},
            {Kind::Strain, "Genotype", "GENOTYPE"},
            {Kind::Strain, "Phenotype", "PHENOTYPE"},
            {Kind::Strain, "Orgin", "ORGIN"},
            {Kind::Strain, "Project", "PROJECT"},
            {Kind::Strain, "Number", "STRAINNO"},
            {Kind::Strain, "Plasmid(s)", "ALLPLASMIDS"},
            {Kind::Strain, "Strain position", "STRAINPOSITION"},
            {Kind::Strain, "Timestamp", "TIMEADDED"},
            {Kind::Strain, "Other marker", "OTHERMARKER"},
            {Kind::Strain, "Location", "LOCATION"},
            {Kind::Strain, "Species", "SPECIESID"},
            {Kind::Plasmid, "Name", "NAME"},
            {Kind::Plasmid, "Polylinker", "POLYLINKER"},
            {Kind::Plasmid, "Length bp", "LENGHTBP"},
            {Kind::Plasmid, "Reference", "REFERENCE"},
            {Kind::Plasmid, "Marker(s)", "SELMARKER"},
            {Kind::Plasmid, "Comment 1", "COMMENT1"},
            {Kind::Plasmid, "Comment 2", "COMMENT2"},
            {Kind::Plasmid, "Orgin", "ORGIN"},
            {Kind::Plasmid, "Keyword", "KEYWORD"},
            {Kind::Plasmid, "Number", "PLASMIDNO"},
            {Kind::Plasmid, "Timestamp", "TIMEADDED"},
            {Kind::Plasmid, "Other marker(s)", "OTHERMARKER"},
            {Kind::Plasmid, "Location", "LOCATION"},
            {Kind::Oligo, "Name", "NAME"},
            {Kind::Oligo, "Sequence", "SEQUENCE"},
            {Kind::Oligo, "Restriction site(s)", "RE"},
            {Kind::Oligo, "Comment 1", "COMMENT1"},
            {Kind::Oligo, "Comment 2", "COMMENT2"},
            {Kind::Oligo, "Reference", "REFERENCE"},
            {Kind::Oligo, "Project", "PROJECT"},
            {Kind::Oligo, "Number", "OLIGONO"},
            {Kind::Oligo, "Length bp", "LENGTHBP"},
            {Kind::Oligo, "Keyword", "KEYWORD"},
            {Kind::Oligo, "Timestamp", "TIMEADDED"},
            {Kind::Oligo, "Location", "LOCATION"},
            {Kind::Antibody, "Name", "ABNAME"},
            {Kind::Antibody, "Excitation", "EXCITE"},
            {Kind::Antibody, "Emission", "EMIT"},
            {Kind::Antibody, "Emmision", "EMIT"},
            {Kind::Antibody, "Size", "ABSIZE"},
            {Kind::Antibody, "Isotype", "ISOTYPE"},
            {Kind::Antibody, "Concentration", "CONCENTRATION"},
            {Kind::Antibody, "Clone number", "CLONENUMBER"},
            {Kind::Antibody, "Specificity", "SPECIFICITY"},
            {Kind::Antibody, "Comment 1", "COMMENT1"},
            {Kind::Antibody, "Comment 2", "COMMENT2"},
            {Kind::Antibody, "Project", "PROJECT"},
            {Kind::Antibody, "Reference", "REFERENCE"},
            {Kind::Antibody, "Keyword", "KEYWORD"},
            {Kind::Antibody, "Number", "ABNUMBER"},
            {Kind::Antibody, "Timestamp", "TIMEADDED"},
            {Kind::Antibody, "Location", "LOCATIONID"},
            {Kind::Inventory, "Name", "NAME"},
            {Kind::Inventory, "Description", "NAME"},
            {Kind::Inventory, "Position", "INVPOSITION"},
            {Kind::Inventory, "Cost", "COST"},
            {Kind::Inventory, "Unit cost", "COST"},
            {Kind::Inventory, "Reference", "REF"},
            {Kind::Inventory, "Manufacturer", "REF"},
            {Kind::Inventory, "Company", "COMPANY"},
            {Kind::Inventory, "Supplier", "COMPANY"},
            {Kind::Inventory, "Inventory number", "INVENTORYNO"},
            {Kind::Inventory, "Owner", "OWNER"},
            {Kind::Inventory, "Date of purchase", "DOP"},
            {Kind::Inventory, "Keyword", "KEYWORD"},
            {Kind::Inventory, "Comment 1", "COMMENT1"},
            {Kind::Inventory, "Comment 2", "COMMENT2"},
            {Kind::Inventory, "Timestamp", "TIMEADDED"},
            {Kind::Inventory, "Location", "LOCATIONID"},
        };
        // Row names are "<kind number> <title>". A title shared by several kinds, such as "Name",
        // still gets a distinct row name for each kind.
        for (const Row &r : rows)
            QTest::addRow("%d %s", static_cast<int>(r.kind), r.title)
                << static_cast<int>(r.kind) << u(r.title) << u(r.column);
    }
    void everyTitleMaps()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, column);
        // columnOfTitle maps a grid title to the bare column name that the one-column search puts
        // inside UPPER() and ORDER BY.
        QCOMPARE(SearchStatements::columnOfTitle(static_cast<Kind>(kind), title), column);
        // Titles compare exactly, case and all.
        QCOMPARE(SearchStatements::columnOfTitle(static_cast<Kind>(kind), title.toLower() + QLatin1Char(' ')),
                 QString());
    }

    void searchCustomAllColumns_data()
    {
        // The page is a main-window page number: 5 to 9 are the custom strain, oligo, plasmid,
        // antibody and inventory lists in these rows.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QString abc = QStringLiteral("abc");
        // The custom list adds "AND CUSTOMSTRAIN = '1'" after the bracketed group and orders by
        // NAME, not by STRAINNO as the ordinary strain search does.
        QTest::newRow("strains text") << 5 << abc
                                      << lines({"SELECT * FROM STRAINS"}) + conditions(strainColumns(), u("ABC")) +
                                             "AND CUSTOMSTRAIN = '1'" + "ORDER BY NAME";
        // Without text, the custom flag becomes the WHERE line, and the ORDER BY is kept here,
        // unlike the species-only case.
        QTest::newRow("strains no text") << 5 << QString()
                                         << lines(
                                                {"SELECT * FROM STRAINS", "WHERE CUSTOMSTRAIN = '1'", "ORDER BY NAME"});
        // The custom oligo page leaves the keyword out.
        QStringList customOligo = oligoColumns();
        // removeAll drops KEYWORD, the last oligo column. conditions() then closes the bracket on
        // TIMEADDED instead.
        customOligo.removeAll(QStringLiteral("KEYWORD"));
        QTest::newRow("oligos text") << 6 << abc
                                     << lines({"SELECT * FROM OLIGO"}) + conditions(customOligo, u("ABC")) +
                                            "AND CUSTOMOLIGO = '1'" + "ORDER BY NAME";
        QTest::newRow("oligos no text") << 6 << QString()
                                        << lines({"SELECT * FROM OLIGO", "WHERE CUSTOMOLIGO = '1'", "ORDER BY NAME"});
        QTest::newRow("plasmids text") << 7 << abc
                                       << lines({"SELECT * FROM PLASMID"}) + conditions(plasmidColumns(), u("ABC")) +
                                              "AND CUSTOMPLASMID = '1'" + "ORDER BY NAME";
        QTest::newRow("plasmids no text")
            << 7 << QString() << lines({"SELECT * FROM PLASMID", "WHERE CUSTOMPLASMID = '1'", "ORDER BY NAME"});
        // The custom antibody list orders by ABNAME because the antibody table's name column has
        // that name.
        QTest::newRow("antibodies text") << 8 << abc
                                         << lines({"SELECT * FROM ANTIBODY"}) +
                                                conditions(antibodyColumns(), u("ABC")) + "AND CUSTOMANTIBODY = '1'" +
                                                "ORDER BY ABNAME";
        QTest::newRow("antibodies no text")
            << 8 << QString() << lines({"SELECT * FROM ANTIBODY", "WHERE CUSTOMANTIBODY = '1'", "ORDER BY ABNAME"});
        // The custom inventory flag is CUSTOMID, not a CUSTOM<kind> name.
        QTest::newRow("inventory text") << 9 << abc
                                        << lines({"SELECT * FROM INVENTORY"}) +
                                               conditions(inventoryColumns(), u("ABC")) + "AND CUSTOMID = '1'" +
                                               "ORDER BY NAME";
        QTest::newRow("inventory no text")
            << 9 << QString() << lines({"SELECT * FROM INVENTORY", "WHERE CUSTOMID = '1'", "ORDER BY NAME"});
        // Pages 4 and 10 are not custom lists, so the page overload returns an empty list for
        // them.
        QTest::newRow("settings page") << 4 << abc << QStringList();
        QTest::newRow("inventory page") << 10 << abc << QStringList();
    }
    void searchCustomAllColumns()
    {
        QFETCH(int, page);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // Checks the page-number overload. The Kind overload is then checked against the same
        // expected lines only when kindOfCustomPage finds a kind for the page.
        QCOMPARE(SearchStatements::searchCustomAllColumns(page, text), expected);
        // The main window names the list by its kind: the same lines.
        if (const std::optional<Kind> kind = kindOfCustomPage(page))
            QCOMPARE(SearchStatements::searchCustomAllColumns(*kind, text), expected);
    }

    void searchCustomOneColumn_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // A one-column custom search puts the custom flag between the condition and ORDER BY, in
        // the same place the species line takes for strains.
        QTest::newRow("strains genotype") << 5 << u("Genotype") << u("ura3")
                                          << lines({"SELECT * FROM STRAINS", "WHERE UPPER(GENOTYPE) LIKE '%URA3%'",
                                                    "AND CUSTOMSTRAIN = '1'", "ORDER BY GENOTYPE"});
        // With no text, the custom one-column search keeps "ORDER BY <column>" for every kind
        // tested here, unlike the ordinary one-column oligo, antibody and inventory searches.
        QTest::newRow("strains no text") << 5 << u("Genotype") << QString()
                                         << lines({"SELECT * FROM STRAINS", "WHERE CUSTOMSTRAIN = '1'",
                                                   "ORDER BY GENOTYPE"});
        QTest::newRow("oligos sequence") << 6 << u("Sequence") << u("gatc")
                                         << lines({"SELECT * FROM OLIGO", "WHERE UPPER(SEQUENCE) LIKE '%GATC%'",
                                                   "AND CUSTOMOLIGO = '1'", "ORDER BY SEQUENCE"});
        QTest::newRow("oligos no text") << 6 << u("Sequence") << QString()
                                        << lines(
                                               {"SELECT * FROM OLIGO", "WHERE CUSTOMOLIGO = '1'", "ORDER BY SEQUENCE"});
        QTest::newRow("plasmids marker") << 7 << u("Marker(s)") << u("kan")
                                         << lines({"SELECT * FROM PLASMID", "WHERE UPPER(SELMARKER) LIKE '%KAN%'",
                                                   "AND CUSTOMPLASMID = '1'", "ORDER BY SELMARKER"});
        QTest::newRow("plasmids no text")
            << 7 << u("Marker(s)") << QString()
            << lines({"SELECT * FROM PLASMID", "WHERE CUSTOMPLASMID = '1'", "ORDER BY SELMARKER"});
        QTest::newRow("antibodies isotype") << 8 << u("Isotype") << u("igg")
                                            << lines({"SELECT * FROM ANTIBODY", "WHERE UPPER(ISOTYPE) LIKE '%IGG%'",
                                                      "AND CUSTOMANTIBODY = '1'", "ORDER BY ISOTYPE"});
        QTest::newRow("antibodies no text")
            << 8 << u("Isotype") << QString()
            << lines({"SELECT * FROM ANTIBODY", "WHERE CUSTOMANTIBODY = '1'", "ORDER BY ISOTYPE"});
        QTest::newRow("inventory supplier") << 9 << u("Supplier") << u("roth")
                                            << lines({"SELECT * FROM INVENTORY", "WHERE UPPER(COMPANY) LIKE '%ROTH%'",
                                                      "AND CUSTOMID = '1'", "ORDER BY COMPANY"});
        QTest::newRow("inventory no text")
            << 9 << u("Supplier") << QString()
            << lines({"SELECT * FROM INVENTORY", "WHERE CUSTOMID = '1'", "ORDER BY COMPANY"});
        // A location title in a custom list still becomes a LOCATIONS subquery, followed by the
        // custom flag.
        QTest::newRow("inventory location")
            << 9 << u("Location") << u("bench")
            << lines({"SELECT * FROM INVENTORY",
                      "WHERE LOCATIONID IN (SELECT ID FROM LOCATIONS WHERE UPPER(TEXT) LIKE '%BENCH%')",
                      "AND CUSTOMID = '1'", "ORDER BY LOCATIONID"});
        // Page 3 has no custom list. kindOfCustomPage is assumed to give no kind here, so only the
        // page overload's empty result is compared.
        QTest::newRow("no page") << 3 << u("Name") << u("x") << QStringList();
    }
    void searchCustomOneColumn()
    {
        QFETCH(int, page);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(SearchStatements::searchCustomOneColumn(page, title, text), expected);
        // Running both overloads keeps the page path and the Kind path producing identical
        // statements.
        if (const std::optional<Kind> kind = kindOfCustomPage(page))
            QCOMPARE(SearchStatements::searchCustomOneColumn(*kind, title, text), expected);
    }

    void customSearchesOfAListlessKindBuildNothing()
    {
        // These kinds have no custom list. All three custom builders must return an empty list for
        // them rather than a statement on some table.
        for (Kind kind : {Kind::Species, Kind::Location, Kind::Antibiotic, Kind::User}) {
            QVERIFY(SearchStatements::searchCustomAllColumns(kind, u("x")).isEmpty());
            QVERIFY(SearchStatements::searchCustomOneColumn(kind, u("Name"), u("x")).isEmpty());
            QVERIFY(SearchStatements::sortCustomAllColumnsSearch(kind, u("x"), u("NAME")).isEmpty());
        }
    }

    // The order argument replaces the default ORDER BY column. The text is fixed to "abc" in the
    // test slot.
    void sortAllColumnsSearch_data()
    {
        QTest::addColumn<int>("speciesKey");
        QTest::addColumn<int>("searchKind");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("strains") << 0 << 0 << u("NAME")
                                 << lines({"SELECT * FROM STRAINS"}) + conditions(strainColumns(), u("ABC")) +
                                        "ORDER BY NAME";
        // Sorting keeps the strain species filter: the AND line still comes before the new ORDER
        // BY.
        QTest::newRow("strains species 4") << 4 << 0 << u("SPECIESID")
                                           << lines({"SELECT * FROM STRAINS"}) + conditions(strainColumns(), u("ABC")) +
                                                  "AND SPECIESID = '4'" + "ORDER BY SPECIESID";
        // A species key of 4 on oligos adds no species line. The species filter applies only to
        // strains.
        QTest::newRow("oligos") << 4 << 1 << u("SEQUENCE")
                                << lines({"SELECT * FROM OLIGO"}) + conditions(oligoColumns(), u("ABC")) +
                                       "ORDER BY SEQUENCE";
        QTest::newRow("plasmids") << 0 << 2 << u("LOCATION")
                                  << lines({"SELECT * FROM PLASMID"}) + conditions(plasmidColumns(), u("ABC")) +
                                         "ORDER BY LOCATION";
        QTest::newRow("antibodies") << 0 << 3 << u("LOCATIONID")
                                    << lines({"SELECT * FROM ANTIBODY"}) + conditions(antibodyColumns(), u("ABC")) +
                                           "ORDER BY LOCATIONID";
        QTest::newRow("inventory") << 0 << 4 << u("COST")
                                   << lines({"SELECT * FROM INVENTORY"}) + conditions(inventoryColumns(), u("ABC")) +
                                          "ORDER BY COST";
        // Kind 5 gives no sorted search either.
        QTest::newRow("custom list kind") << 0 << 5 << u("NAME") << QStringList();
    }
    void sortAllColumnsSearch()
    {
        QFETCH(int, speciesKey);
        QFETCH(int, searchKind);
        QFETCH(QString, order);
        QFETCH(QStringList, expected);
        QCOMPARE(SearchStatements::sortAllColumnsSearch(speciesKey, searchKind, QStringLiteral("abc"), order),
                 expected);
    }

    void sortCustomAllColumnsSearch_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("expected");
        // Removes the same keyword column as the unsorted custom oligo search, so sorting does not
        // change the searched columns.
        QStringList customOligo = oligoColumns();
        customOligo.removeAll(QStringLiteral("KEYWORD"));
        QTest::newRow("strains") << 5 << u("GENOTYPE")
                                 << lines({"SELECT * FROM STRAINS"}) + conditions(strainColumns(), u("ABC")) +
                                        "AND CUSTOMSTRAIN = '1'" + "ORDER BY GENOTYPE";
        QTest::newRow("oligos") << 6 << u("NAME")
                                << lines({"SELECT * FROM OLIGO"}) + conditions(customOligo, u("ABC")) +
                                       "AND CUSTOMOLIGO = '1'" + "ORDER BY NAME";
        QTest::newRow("plasmids") << 7 << u("PLASMIDNO")
                                  << lines({"SELECT * FROM PLASMID"}) + conditions(plasmidColumns(), u("ABC")) +
                                         "AND CUSTOMPLASMID = '1'" + "ORDER BY PLASMIDNO";
        QTest::newRow("antibodies") << 8 << u("ABNUMBER")
                                    << lines({"SELECT * FROM ANTIBODY"}) + conditions(antibodyColumns(), u("ABC")) +
                                           "AND CUSTOMANTIBODY = '1'" + "ORDER BY ABNUMBER";
        // Sorting the custom inventory page also searches the time stamp.
        QTest::newRow("inventory") << 9 << u("DOP")
                                   << lines({"SELECT * FROM INVENTORY"}) +
                                          conditions(inventoryColumns() + "TIMEADDED", u("ABC")) +
                                          "AND CUSTOMID = '1'" + "ORDER BY DOP";
        // Page 0 has no custom list, so the expected result is empty.
        QTest::newRow("no page") << 0 << u("NAME") << QStringList();
    }
    void sortCustomAllColumnsSearch()
    {
        QFETCH(int, page);
        QFETCH(QString, order);
        QFETCH(QStringList, expected);
        // The text is fixed to "abc". Only the page and order vary across the rows.
        QCOMPARE(SearchStatements::sortCustomAllColumnsSearch(page, QStringLiteral("abc"), order), expected);
        if (const std::optional<Kind> kind = kindOfCustomPage(page))
            QCOMPARE(SearchStatements::sortCustomAllColumnsSearch(*kind, QStringLiteral("abc"), order), expected);
    }

    // What goes between '%' and '%': upper case as the engine maps it, quotes doubled.
    void searchLiteral_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        // Plain letters are upper-cased in the literal, and the surrounding '%' wildcards are
        // added by the statement, not here.
        QTest::newRow("plain") << u("abc") << u("ABC");
        // A single quote becomes two quotes. The quoted SQL literal then contains the quote
        // character instead of ending.
        QTest::newRow("quote") << u("O'Brien") << u("O''BRIEN");
        // Each of the four quotes is doubled, so the whole input stays inside one literal, and OR
        // appears only as searched text.
        QTest::newRow("attempt") << u("x' OR '1'='1") << u("X'' OR ''1''=''1");
        // Two quotes in give four quotes out. The doubling is applied per character, with no
        // special case for quotes that are already paired.
        QTest::newRow("only quotes") << u("''") << u("''''");
        QTest::newRow("blanks kept") << u("  a b ") << u("  A B ");
        QTest::newRow("greek delta") << u("ura3δ0") << u("URA3Δ0");
        // The micro sign upper-cases to capital Greek Mu, following Qt's toUpper mapping. A search
        // for "µl" then matches "ΜL" in the UPPER()ed column.
        QTest::newRow("micro sign") << u("200 µl") << u("200 ΜL");
        // "ß" is not expanded to "SS", so the literal keeps the input's letter count.
        QTest::newRow("sharp s stays one letter") << u("straße") << u("STRAßE");
        // '%' and '_' pass through unescaped, so they still act as LIKE wildcards inside the
        // pattern.
        QTest::newRow("wildcards untouched") << u("5%_") << u("5%_");
        // Control characters cannot stand in a statement and are not searched for.
        QTest::newRow("NUL dropped") << u("ab") + QChar(0) + u("c") << u("ABC");
        // Input that contains only control characters yields an empty literal.
        QTest::newRow("only a NUL") << QString(QChar(0)) << QString();
        // Tab, carriage return and line feed are removed, not replaced by spaces: "a\tb\r\nc"
        // becomes "ABC".
        QTest::newRow("tab and line breaks dropped") << u("a\tb\r\nc") << u("ABC");
        // ESC and DEL are dropped like the other control characters, so "x", ESC, DEL, "y" becomes
        // "XY".
        QTest::newRow("escape and DEL dropped") << u("x") + QChar(0x1b) + QChar(0x7f) + u("y") << u("XY");
    }
    void searchLiteral()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        // Compares the exact string, including leading and trailing blanks.
        QCOMPARE(SearchStatements::searchLiteral(text), literal);
    }

    // A number's text cannot be compared with a text outside ASCII, so the
    // record number is cast to UTF8 text for such a search; other searches
    // keep the plain column.
    void recordNumberWithTextOutsideAscii()
    {
        // The expected lines are built from the same helper, and then one line is patched for the
        // number column.
        QStringList expected{u("SELECT * FROM STRAINS")};
        QStringList columns = strainColumns();
        // The Greek delta goes through conditions() already in upper case, matching the output of
        // searchLiteral.
        expected << conditions(columns, u("URA3Δ"));
        // Index 12 is STRAINNO: index 0 is the SELECT line and STRAINNO is the twelfth strain
        // column. It is neither first nor last, so it keeps the "or" prefix and has no closing
        // bracket.
        expected[12] = u("or UPPER(CAST(STRAINNO AS VARCHAR(11) CHARACTER SET UTF8)) LIKE '%URA3Δ%'");
        expected << u("ORDER BY STRAINNO");
        QCOMPARE(SearchStatements::searchAllColumns(0, 0, u("ura3δ")), expected);

        // The inventory number column gets the same CAST when searched on its own with the text
        // "µ".
        QCOMPARE(SearchStatements::searchOneColumn(0, 4, u("Inventory number"), u("µ")),
                 lines({"SELECT * FROM INVENTORY",
                        "WHERE UPPER(CAST(INVENTORYNO AS VARCHAR(11) CHARACTER SET UTF8)) LIKE '%Μ%'",
                        "ORDER BY INVENTORYNO"}));
        // ASCII text such as "12" leaves the number column uncast, so the CAST depends on the text
        // as well as the column.
        QCOMPARE(SearchStatements::searchOneColumn(0, 3, u("Number"), u("12")),
                 lines({"SELECT * FROM ANTIBODY", "WHERE UPPER(ABNUMBER) LIKE '%12%'", "ORDER BY ABNUMBER"}));
        // A text column such as ABNAME is never cast, even when the text is outside ASCII.
        QCOMPARE(SearchStatements::searchOneColumn(0, 3, u("Name"), u("µ")),
                 lines({"SELECT * FROM ANTIBODY", "WHERE UPPER(ABNAME) LIKE '%Μ%'", "ORDER BY ABNAME"}));
        // The custom oligo search also casts its number column. Only that one line is checked, so
        // the rest of the statement is not pinned here.
        const QStringList custom = SearchStatements::searchCustomAllColumns(6, u("é"));
        QVERIFY(custom.contains(u("or UPPER(CAST(OLIGONO AS VARCHAR(11) CHARACTER SET UTF8)) LIKE '%É%'")));
    }

    // No text can end the literal: the search line holds exactly two quotes
    // outside the doubled ones.
    void textCannotEscapeTheLiteral()
    {
        // The name search on oligos, with text that tries to close the quote and append a second
        // statement.
        const QStringList built = SearchStatements::searchOneColumn(0, 1, u("Name"), u("'; DELETE FROM OLIGO; --"));
        // Three lines (SELECT, WHERE, ORDER BY) show that no extra statement line was produced.
        QCOMPARE(built.size(), 3);
        QString condition = built[1];
        // The quote in the input appears doubled as "''", and the pattern still ends with "%'".
        QCOMPARE(condition, u("WHERE UPPER(NAME) LIKE '%''; DELETE FROM OLIGO; --%'"));
        // After the doubled pairs are removed, only the opening and closing quotes of the literal
        // should remain.
        condition.replace(QStringLiteral("''"), QString());
        QCOMPARE(condition.count(QLatin1Char('\'')), 2);
    }
};

// Runs the tests with a QCoreApplication and no GUI, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestSearchStatements)
#include "tst_searchstatements.moc"
