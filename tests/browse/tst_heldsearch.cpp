// Searches answered from the rows a dataset holds must give exactly the rows
// the engine gives, in the same order: thousands of search texts drawn from
// the data (parts of values, other case, "%", "_", quotes, letters beyond
// ASCII, digits, nothing) on every kind, every column choice and the custom
// lists, each compared row by row with the engine's answer to the same
// statement. BREVANTA_SEED repeats a run; a failure prints its seed.

#include "browse/browsekinds.h"
#include "browse/searchstatements.h"
#include "browse/sortstatements.h"
#include "core/settingsfile.h"
#include "data/browseshape.h"
#include "data/clientdataset.h"
#include "data/connection.h"
#include "data/engineupper.h"
#include "data/legacytext.h"
#include "legacydatabase.h"
#include "testworld.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace brevanta;

namespace
{

// Pieces of values: case pairs beyond ASCII, "ß" (which UPPER keeps), Greek
// with its final sigma, dotless i and long s (whose capitals are ASCII),
// quotes, LIKE's own signs, digits and blanks.
const QStringList kWords = {QStringLiteral("ura3"),
                            QStringLiteral("URA3-52"),
                            QStringLiteral("leu2\u0394"),
                            QStringLiteral("Stra\u00dfe"),
                            QStringLiteral("STRASSE"),
                            QStringLiteral("\u03b1\u03b2\u03b3"),
                            QStringLiteral("\u0391\u0392\u0393"),
                            QStringLiteral("\u03c3\u03c2\u03a3"),
                            QStringLiteral("\u0131nt"),
                            QStringLiteral("\u017fon"),
                            QStringLiteral("O'Brien"),
                            QStringLiteral("50%"),
                            QStringLiteral("a_b"),
                            QStringLiteral("\u00e9t\u00e9"),
                            QStringLiteral("\u00c9T\u00c9"),
                            QStringLiteral("M\u00fcller"),
                            QStringLiteral("12"),
                            QStringLiteral("2024-05-01"),
                            QStringLiteral("x\U0001F600y"),
                            QStringLiteral("\u01c5ab"),
                            QStringLiteral("ab "),
                            QStringLiteral(" "),
                            QStringLiteral("his3"),
                            QStringLiteral("\u00b5l"),
                            QStringLiteral("\u2126hm"),
                            QStringLiteral("\u212aelvin")};

} // namespace

class TestHeldSearch : public QObject
{
    Q_OBJECT

private:
    // The seed comes from BREVANTA_SEED when it is set, otherwise from a fixed default, and
    // compareOne puts it into every failure message. Qt reads a value that does not parse as a
    // whole number as 0, so such a setting runs with seed 0.
    quint32 m_seed = qEnvironmentVariableIsSet("BREVANTA_SEED")
                         ? static_cast<quint32>(qEnvironmentVariableIntValue("BREVANTA_SEED"))
                         : 20261213;
    // This must stay declared after m_seed, because members are initialised in declaration order
    // and the generator is seeded from it. The object lives across all slots, so a run repeats
    // only with the same seed and the same slots in the same order.
    QRandomGenerator m_rng{m_seed};

    // Returns a number from 0 to n - 1, so n must be above zero.
    int any(int n) { return static_cast<int>(m_rng.bounded(n)); }
    QString anyWord() { return kWords[any(kWords.size())]; }
    // The draw is one in ten null, one in ten an empty string, otherwise one to three words joined
    // by single spaces, for example "ura3" and "50%" give "ura3 50%". With asciiOnly, every word
    // beyond ASCII becomes "plain", so those columns hold only ASCII.
    QVariant anyValue(bool asciiOnly)
    {
        const int r = any(10);
        if (r == 0)
            return QVariant(); // null
        if (r == 1)
            return QString(); // empty
        QString v;
        const int words = 1 + any(3);
        for (int i = 0; i < words; ++i) {
            QString w = anyWord();
            if (asciiOnly && !LegacyText::isAscii(w))
                w = QStringLiteral("plain");
            v += (i ? QStringLiteral(" ") : QString()) + w;
        }
        // Caps the value at 90 UTF-16 units, since three long words can run past that.
        return v.left(90);
    }

    // A text to search for, drawn from the values held.
    QString anyText(const QStringList &values)
    {
        // The draw is one in twenty empty, one in twenty a bare word, one in twenty a number from
        // 0 to 199, and otherwise a slice of a held value. This keeps most texts matching some
        // rows while still testing texts that match none.
        const int r = any(20);
        if (r == 0)
            return QString();
        if (r == 1)
            return anyWord();
        if (r == 2)
            return QString::number(any(200));
        // With no held values a word stands in, and an empty held value is returned as the empty
        // text.
        QString v = values.isEmpty() ? anyWord() : values[any(values.size())];
        if (v.isEmpty())
            return v;
        const int from = any(static_cast<int>(v.size()));
        // mid stops at the end of the value. From position 5 with length 6 on "URA3-52", it gives
        // "52".
        QString t = v.mid(from, 1 + any(6));
        // The slice is then upper-cased, lower-cased, given a "_", given a "%" or given a trailing
        // quote, one in eight each, and left as it is three times in eight. For example, "A3-"
        // becomes "a3-" in the second case.
        switch (any(8)) {
        case 0:
            t = t.toUpper();
            break;
        case 1:
            t = t.toLower();
            break;
        case 2:
            // The "_" and "%" cases need at least two characters, so a one-character slice stays a
            // plain letter.
            if (t.size() > 1)
                t[any(static_cast<int>(t.size()))] = QLatin1Char('_');
            break;
        case 3:
            if (t.size() > 1)
                t.insert(any(static_cast<int>(t.size())), QLatin1Char('%'));
            break;
        case 4:
            t += QLatin1Char('\'');
            break;
        default:
            break;
        }
        return t;
    }

    // Rows of every main kind, species and locations; a third of each kind
    // on its custom list. Texts beyond ASCII only where the columns hold them.
    void fill(const std::function<void(const QString &, const QVariantList &)> &insert, bool asciiOnly)
    {
        // Six species and six locations with IDs 1 to 6 come first, so that the strains' SPECIESID
        // (1 to 6) and the location values can point at them.
        for (int id = 1; id <= 6; ++id) {
            insert(QStringLiteral("INSERT INTO SPECIES (ID, NAME, COLOR) VALUES (?, ?, 0)"), {id, anyValue(asciiOnly)});
            insert(QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT, COLOR) VALUES (?, ?, 0)"),
                   {id, anyValue(asciiOnly)});
        }
        for (Kind kind : {Kind::Strain, Kind::Plasmid, Kind::Oligo, Kind::Antibody, Kind::Inventory}) {
            const BrowseKind &b = browseKind(kind);
            QStringList columns;
            // The number column is left out here because the statement already names it in fourth
            // place.
            for (const char *c : b.customSortAllColumns)
                if (QLatin1String(c) != QLatin1String(b.numberColumn))
                    columns << QLatin1String(c);
            const QString others = kind == Kind::Strain ? QStringLiteral(", SPECIESID") : QString();
            // For table T with number N, flag F, location Lc and columns A, B, this builds "INSERT
            // INTO T (ID, N, F, Lc, A, B) VALUES (?, ?, ?, ?, ?, ?)". Strains add ", SPECIESID" to
            // the names and one more "?". The values below must follow exactly that order.
            const QString sql =
                QStringLiteral("INSERT INTO %1 (ID, %2, %3, %4, %5%6) VALUES (?, ?, ?, ?")
                    .arg(QLatin1String(b.table), QLatin1String(b.numberColumn), QLatin1String(b.flagColumn),
                         QLatin1String(b.locationColumn), columns.join(QStringLiteral(", ")), others) +
                QStringLiteral(", ?").repeated(static_cast<int>(columns.size())) +
                (kind == Kind::Strain ? QStringLiteral(", ?)") : QStringLiteral(")"));
            for (int id = 1; id <= 90; ++id) {
                // The number is null in one of eight rows, otherwise -5 to 144, so negative and
                // repeated numbers occur. The flag is 1 in a third of the rows, which puts them on
                // the custom list. The location is null in one of eight rows, otherwise 1 to 7.
                QVariantList values{id, any(8) == 0 ? QVariant() : QVariant(any(150) - 5), any(3) == 0 ? 1 : 0,
                                    any(8) == 0 ? QVariant() : QVariant(1 + any(7))};
                for (int c = 0; c < columns.size(); ++c)
                    values << anyValue(asciiOnly);
                if (kind == Kind::Strain)
                    values << (any(8) == 0 ? QVariant() : QVariant(1 + any(6)));
                insert(sql, values);
            }
        }
    }

    // One search through the search bar's procedure beside the engine's rows
    // for its statement. Returns whether the rows came from memory.
    bool compareOne(DataModule &dmod, Kind kind, bool custom, int column, int species, const QString &text,
                    const QString &where)
    {
        // Runs the search twice. First, the text form of the procedure is read in full into a
        // separate reference dataset. Then the same procedure runs against the module's dataset,
        // which may answer from held rows. The test compares the IDs of both in order.
        const BrowseKind &b = browseKind(kind);
        // A column of -1 means all columns; any other value picks that title.
        const QString title = column < 0 ? QString() : QLatin1String(b.titles[static_cast<size_t>(column)].title);
        QStringList lines;
        if (custom)
            lines = column < 0 ? SearchStatements::searchCustomAllColumns(kind, text)
                               : SearchStatements::searchCustomOneColumn(kind, title, text);
        else
            lines = column < 0 ? SearchStatements::searchAllColumns(species, b.searchKind, text)
                               : SearchStatements::searchOneColumn(species, b.searchKind, title, text);
        // The engine's answer as the program asks it: the statement read in full.
        const QString statement = BrowseShape::parse(lines).fetchText(lines.join(QLatin1Char('\n')));
        BrowseQuery query(QStringLiteral("Reference"), lines);
        ClientDataset reference(QStringLiteral("ReferenceDataset"), &query);
        // A DbError during the full read marks the statement as one the engine refuses, and
        // engineIds stays empty.
        bool engineOk = true;
        try {
            reference.refreshInFull();
        } catch (const DbError &) {
            engineOk = false;
        }
        QList<int> engineIds;
        for (int r = 0; engineOk && r < reference.recordCount(); ++r)
            engineIds << reference.value(r, QStringLiteral("ID")).toInt();

        // Custom searches work on the custom list's dataset and all others on the kind's main
        // dataset.
        ClientDataset &rows = custom ? *dmod.customDataset(kind) : *dmod.dataset(kind);
        bool refused = false;
        try {
            if (custom && column < 0)
                SearchStatements::searchCustomAllColumns(dmod, kind, text);
            else if (custom)
                SearchStatements::searchCustomOneColumn(dmod, kind, title, text);
            else if (column < 0)
                SearchStatements::searchAllColumns(dmod, species, b.searchKind, text);
            else
                SearchStatements::searchOneColumn(dmod, species, b.searchKind, title, text);
        } catch (const DbError &) {
            refused = true;
        }
        const QString context = QStringLiteral("%1 (seed %2): %3").arg(where).arg(m_seed).arg(statement);
        // Both refusal outcomes return false, so the caller reads the whole kind again before the
        // next search.
        if (!engineOk) {
            // The engine refuses the statement: so must the search.
            if (!refused)
                QTest::qFail(qPrintable(context + QStringLiteral(": the engine refused, the search answered")),
                             __FILE__, __LINE__);
            return false;
        }
        if (refused) {
            QTest::qFail(qPrintable(context + QStringLiteral(": the search failed")), __FILE__, __LINE__);
            return false;
        }
        QList<int> heldIds;
        for (int r = 0; r < rows.recordCount(); ++r)
            heldIds << rows.value(r, QStringLiteral("ID")).toInt();
        // QList equality compares order too, so the same rows in another order fail.
        if (heldIds != engineIds) {
            QStringList a, e;
            for (int id : heldIds)
                a << QString::number(id);
            for (int id : engineIds)
                e << QString::number(id);
            QTest::qFail(qPrintable(context + QStringLiteral("\nmemory: ") + a.join(QLatin1Char(',')) +
                                    QStringLiteral("\nengine: ") + e.join(QLatin1Char(','))),
                         __FILE__, __LINE__);
            return false;
        }
        // Equal rows count as held only when the dataset reports that its last refresh took the
        // held path. Rows read again from the engine give false here.
        return rows.lastRefreshPath() == ClientDataset::RefreshPath::Held;
    }

    // Every text value of the data, for drawing search texts.
    static QStringList valuesOf(DataModule &dmod)
    {
        // Only non-null Data fields are taken, from the main kinds and also from the location and
        // species datasets. Repeated values stay in, so common values are drawn more often.
        QStringList values;
        for (Kind kind : {Kind::Strain, Kind::Plasmid, Kind::Oligo, Kind::Antibody, Kind::Inventory, Kind::Location,
                          Kind::Species}) {
            const ClientDataset &d = *dmod.dataset(kind);
            for (int r = 0; r < d.recordCount(); ++r)
                for (int f = 0; f < d.fieldCount(); ++f)
                    if (d.field(f).kind == DatasetField::Data && !d.isNull(r, f))
                        values << d.text(r, f);
        }
        return values;
    }

    // Random searches of every kind; returns how many were answered from memory.
    int randomSearches(DataModule &dmod, int count, int *asked)
    {
        const QStringList values = valuesOf(dmod);
        int held = 0;
        // Stops once a failure is recorded, so a run reports one failure with its seed.
        for (int i = 0; i < count && !QTest::currentTestFailed(); ++i) {
            const Kind kind = static_cast<Kind>(any(kMainKindCount));
            const bool custom = any(4) == 0;
            const BrowseKind &b = browseKind(kind);
            const int column = any(3) == 0 ? -1 : any(static_cast<int>(b.titles.size()));
            // A species filter appears only in strain searches outside the custom list, one in
            // three of them, as species 1 to 6.
            const int species = kind == Kind::Strain && !custom && any(3) == 0 ? 1 + any(6) : 0;
            const QString text = anyText(values);
            const QString where = QStringLiteral("search %1 (%2%3, column %4, species %5, \"%6\")")
                                      .arg(i)
                                      .arg(QLatin1String(b.table), custom ? QStringLiteral(" custom") : QString())
                                      .arg(column)
                                      .arg(species)
                                      .arg(text);
            // A held answer leaves the narrowed rows in place, so the next search starts from
            // them. Any other outcome resets the kind with an empty search, unless the test has
            // already failed.
            if (compareOne(dmod, kind, custom, column, species, text, where)) {
                ++held;
            } else if (!QTest::currentTestFailed()) {
                // Read the whole kind again, so that the next search may narrow it.
                if (custom)
                    SearchStatements::searchCustomAllColumns(dmod, kind, QString());
                else
                    SearchStatements::searchAllColumns(dmod, 0, b.searchKind, QString());
            }
            // Attachment names live in their own table: the engine answers those.
            if (column < 0 || b.titles[static_cast<size_t>(column)].lookup != SearchLookup::Attachment)
                ++*asked;
        }
        return held;
    }

private slots:
    void upperIsTheEnginesForEveryCharacter();
    void searchesInMemoryEqualTheEngine();
    void searchesWithoutCharacterSetEqualTheEngine();
    void anotherWriterSendsTheSearchToTheEngine();
    void rowsSortedByAFigureAreSortedAgain();
};

// Sends characters in blocks of 1000, starting at U+0020 and going on while the block start is
// below U+30000. It skips surrogates and U+007F, and compares the engine's UPPER with engineUpper
// for each character. It counts every difference and reports the first.
void TestHeldSearch::upperIsTheEnginesForEveryCharacter()
{
    TestWorld world;
    world.openData();
    QSqlQuery q(Connection::database());
    QVERIFY(q.prepare(QStringLiteral("SELECT UPPER(CAST(? AS VARCHAR(8000) CHARACTER SET UTF8)) FROM RDB$DATABASE")));
    int differ = 0;
    QString first;
    for (char32_t from = 0x20; from < 0x30000; from += 1000) {
        std::u32string chars;
        for (char32_t c = from; c < from + 1000; ++c)
            if (!(c >= 0xD800 && c < 0xE000) && c != 0x7F)
                chars.push_back(c);
        const QString text = QString::fromUcs4(chars.data(), static_cast<qsizetype>(chars.size()));
        q.addBindValue(text);
        QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
        const std::u32string upper = q.value(0).toString().toStdU32String();
        // The comparison goes position by position, so the engine must give exactly one character
        // for each character sent. Otherwise every later position would be shifted.
        QCOMPARE(upper.size(), chars.size());
        // differ++ == 0 builds the message only for the first mismatch while still counting all of
        // them.
        for (size_t i = 0; i < chars.size(); ++i)
            if (upper[i] != engineUpper(chars[i]) && differ++ == 0)
                first = QStringLiteral("U+%1: engine U+%2, program U+%3")
                            .arg(static_cast<uint>(chars[i]), 4, 16, QLatin1Char('0'))
                            .arg(static_cast<uint>(upper[i]), 4, 16, QLatin1Char('0'))
                            .arg(static_cast<uint>(engineUpper(chars[i])), 4, 16, QLatin1Char('0'));
    }
    QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 characters differ, first %2").arg(differ).arg(first)));
}

void TestHeldSearch::searchesInMemoryEqualTheEngine()
{
    TestWorld world;
    DataModule &dmod = world.openData();
    // A failed QVERIFY inside the lambda leaves only the lambda, so the remaining inserts still
    // run. The recorded failure then makes randomSearches stop at once, and the test returns.
    fill(
        [&](const QString &sql, const QVariantList &values) {
            QSqlQuery q(Connection::database());
            QVERIFY2(q.prepare(sql), qPrintable(sql));
            for (const QVariant &v : values)
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text() + QStringLiteral(": ") + sql));
        },
        false);
    dmod.loadData();
    int asked = 0;
    const int held = randomSearches(dmod, 3000, &asked);
    if (QTest::currentTestFailed())
        return;
    qInfo("%d of %d searches answered from memory", held, asked);
    // Only the texts beyond ASCII searched in a number column of the engine's own refusing stay with it.
    QVERIFY2(held * 10 >= asked * 9, qPrintable(QStringLiteral("%1 of %2 from memory").arg(held).arg(asked)));
}

void TestHeldSearch::searchesWithoutCharacterSetEqualTheEngine()
{
    // Runs twice against a database made by LegacyDatabase::create, once with the values written
    // as Windows-1252 bytes and once as UTF-8 bytes, and requires half the searches held.
    for (const bool utf8 : {false, true}) {
        TestWorld world(false);
        LegacyDatabase::create(world.dbPath());
        QList<QByteArray> statements;
        const LegacyCodec codec;
        // The values as bytes: Windows-1252 or UTF-8, quotes doubled.
        fill(
            [&](const QString &sql, const QVariantList &values) {
                QString text = sql;
                // Each value replaces the first remaining "?", so values go in left to right. This
                // works only because none of the drawn values contains "?".
                for (const QVariant &v : values) {
                    // Ints go in bare and everything else goes in quoted, with inner quotes
                    // doubled: O'Brien becomes 'O''Brien'.
                    const QString literal =
                        v.isNull()
                            ? QStringLiteral("NULL")
                            : (v.typeId() == QMetaType::Int
                                   ? v.toString()
                                   : QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                                         QLatin1Char('\''));
                    text.replace(text.indexOf(QLatin1Char('?')), 1, literal);
                }
                std::optional<char32_t> refused;
                const QByteArray bytes = utf8 ? text.toUtf8() : codec.encode(text, &refused);
                // When encode reports a character it refused, the whole statement is stored as
                // UTF-8 bytes instead.
                statements << (refused ? text.toUtf8() : bytes);
            },
            false);
        LegacyDatabase::exec(world.dbPath(), statements);
        // The path setting must be written before openData so that the module opens this database.
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), world.dbPath());
        DataModule &dmod = world.openData();
        int asked = 0;
        const int held = randomSearches(dmod, 1000, &asked);
        if (QTest::currentTestFailed())
            return;
        qInfo("%s: %d of %d searches answered from memory", utf8 ? "UTF-8 bytes" : "Windows-1252 bytes", held, asked);
        QVERIFY2(held * 2 >= asked, qPrintable(QStringLiteral("%1 of %2 from memory").arg(held).arg(asked)));
    }
}

void TestHeldSearch::anotherWriterSendsTheSearchToTheEngine()
{
    TestWorld world;
    DataModule &dmod = world.openData();
    world.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO) VALUES (1, 'ura3 one', 1)"));
    world.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO) VALUES (2, 'his3 two', 2)"));
    dmod.loadData();
    ClientDataset &strains = *dmod.dataset(Kind::Strain);
    // "URA" matches 'ura3 one' regardless of case, so one row is held.
    SearchStatements::searchAllColumns(dmod, 0, 0, QStringLiteral("URA"));
    QCOMPARE(strains.lastRefreshPath(), ClientDataset::RefreshPath::Held);
    QCOMPARE(strains.recordCount(), 1);

    // Another connection adds a match: the engine answers, and finds it.
    QSqlDatabase second = Connection::openExtra(QStringLiteral("second"), world.dbPath());
    QSqlQuery q(second);
    QVERIFY(q.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO) VALUES (3, 'ura3 three', 3)")));
    // The row added by the second connection is not among the held rows. The search must go to the
    // engine, which finds both ura3 rows.
    SearchStatements::searchAllColumns(dmod, 0, 0, QStringLiteral("ura"));
    QCOMPARE(strains.lastRefreshPath(), ClientDataset::RefreshPath::Full);
    QCOMPARE(strains.recordCount(), 2);

    // Emptied, the search reads every row again; the next one is from memory.
    SearchStatements::searchAllColumns(dmod, 0, 0, QString());
    QCOMPARE(strains.recordCount(), 3);
    // "3 t" occurs in "his3 two" and "ura3 three" but not in "ura3 one", so two rows come from
    // memory.
    SearchStatements::searchAllColumns(dmod, 0, 0, QStringLiteral("3 t"));
    QCOMPARE(strains.lastRefreshPath(), ClientDataset::RefreshPath::Held);
    QCOMPARE(strains.recordCount(), 2);
}

// Rows shown in the order of a computed figure (an oligo's length) are not
// in the statement's order: the search puts them back in it.
void TestHeldSearch::rowsSortedByAFigureAreSortedAgain()
{
    TestWorld world;
    DataModule &dmod = world.openData();
    // The lengths are 10, 2, 14, 3 and 6 for IDs 1 to 5, so sorting by length puts ID 2 first.
    const char *sequences[] = {"ACGTACGTAC", "AC", "ACGTACGTACGTAC", "ACG", "ACGTAC"};
    for (int id = 1; id <= 5; ++id)
        world.exec(QStringLiteral("INSERT INTO OLIGO (ID, NAME, OLIGONO, SEQUENCE) VALUES (%1, 'o%1', %1, '%2')")
                       .arg(id)
                       .arg(QLatin1String(sequences[id - 1])));
    dmod.loadData();
    ClientDataset &oligos = *dmod.dataset(Kind::Oligo);
    SearchStatements::titleClickSort(dmod, Kind::Oligo, QStringLiteral("seqlength"), SearchState());
    QCOMPARE(oligos.value(0, QStringLiteral("ID")).toInt(), 2);
    dmod.reload(Kind::Oligo);
    // Every sequence contains "AC", so both texts keep all five rows, which must come back in ID
    // order.
    for (const QString &text : {QString(), QStringLiteral("ac")}) {
        SearchStatements::searchAllColumns(dmod, 0, 1, text);
        QCOMPARE(oligos.lastRefreshPath(), ClientDataset::RefreshPath::Held);
        QList<int> ids;
        for (int r = 0; r < oligos.recordCount(); ++r)
            ids << oligos.value(r, QStringLiteral("ID")).toInt();
        QCOMPARE(ids, QList<int>({1, 2, 3, 4, 5}));
    }
}

QTEST_MAIN(TestHeldSearch)
#include "tst_heldsearch.moc"
