// The client datasets keep their rows across changes, sorts and searches:
// after every step of a long random mix of the program's own changes, sorts
// and searches, with writes by a second connection in between, each dataset
// must hold exactly the rows, in exactly the order, that a fresh full read of
// its statement gives; and the order column must run as the engine's own
// ORDER BY runs it.

#include "browse/customliststatements.h"
#include "browse/markstatements.h"
#include "browse/searchstatements.h"
#include "browse/sortstatements.h"
#include "data/browseshape.h"
#include "data/changejournal.h"
#include "data/clientdataset.h"
#include "data/connection.h"
#include "data/dbcreate.h"
#include "recordtesting.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace brevanta;

namespace
{

// Texts that order in every way the engine's UTF8 comparison knows: blanks
// at the end, a tab, upper before lower case, letters beyond ASCII, empty.
const QStringList kNames = {QStringLiteral("abc"),        QStringLiteral("abc "),       QStringLiteral("abc\t"),
                            QStringLiteral("Abc"),        QStringLiteral("ab"),         QStringLiteral(""),
                            QStringLiteral(" "),          QStringLiteral("zeta"),       QStringLiteral("\u00e9t\u00e9"),
                            QStringLiteral("\u20ac uro"), QStringLiteral("ura3 delta"), QStringLiteral("URA3"),
                            QStringLiteral("b"),          QStringLiteral("B"),          QStringLiteral("x\U0001F600"),
                            QStringLiteral("x\uFF01"),    QStringLiteral("mid"),        QStringLiteral("ab c")};

// Texts that differ only in trailing blanks are equal in the engine's order.
QString trimmedEnd(QString s)
{
    // Only spaces are stripped, not tabs, so "abc " and "abc" give the same key "abc" while
    // "abc\t" keeps its tab and stays a key of its own.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace

// Each private slot below is run by QtTest as one test, in the order declared, and each builds its
// own TestWorld, so no test sees another's rows.
class TestKeptRows : public QObject
{
    Q_OBJECT

private:
    // With BREVANTA_SEED set, its integer value seeds the generator, otherwise a fixed default
    // does; either way the same seed replays the same random steps, so a failing run can be
    // repeated exactly.
    QRandomGenerator m_rng{qEnvironmentVariableIsSet("BREVANTA_SEED")
                               ? static_cast<quint32>(qEnvironmentVariableIntValue("BREVANTA_SEED"))
                               : 20261212};

    // bounded(n) yields 0 to n-1, so any of the 18 names can come out, each as likely.
    QString anyName() { return kNames[static_cast<int>(m_rng.bounded(kNames.size()))]; }
    // One draw in eight gives a null, the rest a name, so NULLs take part in every ordering.
    QVariant anyNameOrNull() { return m_rng.bounded(8) == 0 ? QVariant() : QVariant(anyName()); }
    // One draw in six gives a null, the rest an integer from 0 to 4, so small columns hold many
    // ties.
    QVariant anySmallOrNull() { return m_rng.bounded(6) == 0 ? QVariant() : QVariant(m_rng.bounded(5)); }

    // A fresh full read of rows' statement, with rows' field list.
    static void compareWithFullRead(const ClientDataset &rows, const QStringList &excluded, const QString &where)
    {
        // A new query object built from the same SQL, so the fresh read shares no cached rows or
        // state with the dataset being checked.
        BrowseQuery q(QStringLiteral("Fresh"), rows.query()->sql());
        ClientDataset fresh(QStringLiteral("FreshDataset"), &q);
        fresh.setExcludedColumns(excluded);
        fresh.refresh();
        // The refresh path is used only in the failure message, to tell whether a wrong row count
        // came from patching or from a full read.
        const QString path = rows.lastRefreshPath() == ClientDataset::RefreshPath::Kept
                                 ? QStringLiteral("kept")
                                 : QStringLiteral("read in full");
        // Counts are checked before cells, since the cell loop below indexes fresh with rows' row
        // numbers.
        QVERIFY2(rows.recordCount() == fresh.recordCount(), qPrintable(where +
                                                                       QStringLiteral(": %1 rows held (%2), %3 read; ")
                                                                           .arg(rows.recordCount())
                                                                           .arg(path)
                                                                           .arg(fresh.recordCount()) +
                                                                       rows.query()->text()));
        // The held dataset may carry more fields than the fresh one; only its leading
        // fresh.fieldCount() names must match, in the same order.
        QCOMPARE(rows.fieldNames().mid(0, fresh.fieldCount()), fresh.fieldNames());
        // Each cell must agree both in value and in null flag, so a null and an empty or zero
        // value are told apart.
        for (int r = 0; r < rows.recordCount(); ++r)
            for (int f = 0; f < fresh.fieldCount(); ++f)
                if (rows.value(r, f) != fresh.value(r, f) || rows.isNull(r, f) != fresh.isNull(r, f))
                    QFAIL(qPrintable(QStringLiteral("%1: row %2, field %3: %4 held, %5 read (%6)")
                                         .arg(where)
                                         .arg(r)
                                         .arg(fresh.field(f).name, rows.value(r, f).toString(),
                                              fresh.value(r, f).toString(), rows.query()->text())));

        // The statement exactly as written: the same rows, the order column in the same sequence.
        const BrowseShape shape = BrowseShape::parse(rows.query()->sql());
        // A plain forward-only query runs the statement text straight on the engine, bypassing
        // ClientDataset, so the engine's own ORDER BY sets the expected sequence.
        QSqlQuery engine(Connection::database());
        engine.setForwardOnly(true);
        QVERIFY2(engine.exec(rows.query()->text()), qPrintable(engine.lastError().text()));
        QList<int> engineIds;
        QStringList engineKeys;
        while (engine.next()) {
            engineIds << engine.value(QStringLiteral("ID")).toInt();
            // Null keys become "<null>" so that they can be compared as text; trailing blanks are
            // dropped because the engine ranks "abc " and "abc" as equal.
            if (shape.ordered())
                engineKeys << (engine.value(shape.orderColumn).isNull()
                                   ? QStringLiteral("<null>")
                                   : trimmedEnd(engine.value(shape.orderColumn).toString()));
        }
        QList<int> heldIds;
        QStringList heldKeys;
        for (int r = 0; r < rows.recordCount(); ++r) {
            heldIds << rows.value(r, QStringLiteral("ID")).toInt();
            if (shape.ordered())
                heldKeys << (rows.value(r, shape.orderColumn).isNull()
                                 ? QStringLiteral("<null>")
                                 : trimmedEnd(rows.value(r, shape.orderColumn).toString()));
        }
        // Without an order column the rows must match id for id in sequence; with one, rows with
        // equal keys may come in either order, so only the key sequence is compared.
        if (!shape.ordered())
            QCOMPARE(heldIds, engineIds);
        // For an unordered statement both key lists stay empty, so this check passes and the id
        // check above does the work.
        QCOMPARE(heldKeys, engineKeys);
        // Sorted, the id lists compare as multisets: the same rows are held, whatever their order
        // among ties.
        std::sort(engineIds.begin(), engineIds.end());
        std::sort(heldIds.begin(), heldIds.end());
        QCOMPARE(heldIds, engineIds);
    }

private slots:
    void textsOrderAsTheEngineOrdersThem();
    void randomChangesKeepEveryRowExact();
    void countersComeToAnOldDatabaseOnce();
    void anotherConnectionsChangesAreNotOwn();
};

void TestKeptRows::textsOrderAsTheEngineOrdersThem()
{
    // Each TestWorld opens its own data module; dmod is the module whose datasets the sorts act
    // on.
    TestWorld world;
    DataModule &dmod = world.openData();
    int id = 1;
    // Every name goes in twice, so each text value has a tie; STRAINNO = id % 3 cycles 1, 2, 0,
    // giving ties there too. 18 names times 2 gives ids 1 to 36.
    for (const QString &name : kNames)
        for (int copy = 0; copy < 2; ++copy) {
            QSqlQuery q(Connection::database());
            q.prepare(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO) VALUES (?, ?, ?)"));
            q.addBindValue(id);
            q.addBindValue(name);
            q.addBindValue(id % 3);
            QVERIFY(q.exec());
            ++id;
        }
    // A row with only its ID set puts nulls into NAME, STRAINNO and the other columns, so the
    // sorts must place them as the engine does.
    world.exec(QStringLiteral("INSERT INTO STRAINS (ID) VALUES (1000)"));
    dmod.reload(Kind::Strain);
    // Sorting by each field in turn, including an ID sort that has no ties, must reorder the rows
    // already held (Kept) rather than read them again.
    for (const char *field : {"NAME", "STRAINNO", "COMMENT1", "speciesname", "ID"}) {
        SearchStatements::titleClickSort(dmod, Kind::Strain, QString::fromLatin1(field), SearchState());
        QCOMPARE(dmod.dataset(Kind::Strain)->lastRefreshPath(), ClientDataset::RefreshPath::Kept);
        compareWithFullRead(*dmod.dataset(Kind::Strain), {}, QString::fromLatin1(field));
    }
}

void TestKeptRows::randomChangesKeepEveryRowExact()
{
    TestWorld world;
    DataModule &dmod = world.openData();
    // 120 random rows with ties and nulls in every sorted column give the later steps plenty to
    // reorder.
    for (int i = 1; i <= 120; ++i) {
        QSqlQuery q(Connection::database());
        q.prepare(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, LOCATION, COLOR, GENOTYPE, "
                                 "CUSTOMSTRAIN) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(i);
        q.addBindValue(anyNameOrNull());
        q.addBindValue(anySmallOrNull());
        q.addBindValue(anySmallOrNull());
        q.addBindValue(anySmallOrNull());
        q.addBindValue(anySmallOrNull());
        q.addBindValue(anyNameOrNull());
        // About one row in three starts on the custom list.
        q.addBindValue(m_rng.bounded(3) == 0 ? 1 : 0);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    dmod.loadData();

    // A second connection to the same database file; its writes are not the program's own changes,
    // so the datasets must notice them.
    QSqlDatabase second = Connection::openExtra(QStringLiteral("second"), world.dbPath());
    ScriptedContext context;
    RecordWorkflow workflow(dmod, context);
    ClientDataset &strains = *dmod.dataset(Kind::Strain);
    ClientDataset &custom = *dmod.customDataset(Kind::Strain);
    const QStringList sortFields = {QStringLiteral("NAME"),        QStringLiteral("STRAINNO"),
                                    QStringLiteral("speciesname"), QStringLiteral("locationname"),
                                    QStringLiteral("GENOTYPE"),    QStringLiteral("COLOR"),
                                    QStringLiteral("TIMEADDED"),   QStringLiteral("COMMENT1"),
                                    QStringLiteral("ID"),          QStringLiteral("CUSTOMSTRAIN")};
    const QStringList searchTitles = {QStringLiteral("Name"), QStringLiteral("Genotype"), QStringLiteral("Number")};
    // Picks one to three ids of held rows, possibly the same one twice; on an empty dataset it
    // returns an empty list.
    auto anyIds = [&](ClientDataset &rows) {
        QList<int> ids;
        const int n = 1 + static_cast<int>(m_rng.bounded(3));
        for (int i = 0; i < n && rows.recordCount() > 0; ++i)
            ids << rows.value(static_cast<int>(m_rng.bounded(rows.recordCount())), QStringLiteral("ID")).toInt();
        return ids;
    };
    // Tallies how often a re-read of the main rows patched what was held (kept) and how often it
    // read the rows in full.
    int kept = 0, full = 0;
    SearchState state;
    for (int step = 0; step < 400; ++step) {
        // Twelve equally likely choices: 7 and 8 both sort, so sorting comes twice as often, and
        // 10 and 11 both fall to the second connection.
        const int op = static_cast<int>(m_rng.bounded(12));
        QString what;
        // Which datasets the step re-reads: a change of a record re-reads the
        // kind's main rows, a custom-list change the custom list only.
        int mainReads = 0, customReads = 0;
        // The counters are connected only for this step and disconnected after it, so they count
        // just the refreshes this step caused.
        const QMetaObject::Connection c1 =
            connect(&strains, &ClientDataset::refreshed, this, [&mainReads] { ++mainReads; });
        const QMetaObject::Connection c2 =
            connect(&custom, &ClientDataset::refreshed, this, [&customReads] { ++customReads; });
        switch (op) {
        case 0:
            what = QStringLiteral("mark");
            // Marks one to three random rows with 0 or 1.
            MarkStatements::markRows(dmod, Kind::Strain, anyIds(strains), static_cast<int>(m_rng.bounded(2)));
            break;
        case 1:
            what = QStringLiteral("edit");
            if (strains.recordCount() > 0) {
                strains.setCurrentRow(static_cast<int>(m_rng.bounded(strains.recordCount())));
                const QString name = anyName();
                // Edit works on the current row, so no selection is left over from an earlier
                // duplicate step.
                context.selection.reset();
                const QString number = QString::number(m_rng.bounded(5));
                // The script fills the dialog and saves it when the workflow opens it.
                context.scripts << [name, number](RecordDialog &d) {
                    typeInto(d, QStringLiteral("STRAINNAMEEDIT"), name);
                    typeInto(d, QStringLiteral("STRAINNO"), number);
                    clickSave(d);
                };
                workflow.editCurrent(Kind::Strain);
            }
            break;
        case 2:
            what = QStringLiteral("insert");
            {
                const QString name = anyName();
                const QString number = QString::number(m_rng.bounded(5));
                context.scripts << [name, number](RecordDialog &d) {
                    typeInto(d, QStringLiteral("STRAINNAMEEDIT"), name);
                    typeInto(d, QStringLiteral("STRAINNO"), number);
                    clickSave(d);
                };
                workflow.create(Kind::Strain);
            }
            break;
        case 3:
            what = QStringLiteral("duplicate");
            context.selection = anyIds(strains);
            workflow.duplicateSelection(Kind::Strain);
            context.selection.reset();
            break;
        case 4:
            what = QStringLiteral("delete");
            if (strains.recordCount() > 0) {
                strains.setCurrentRow(static_cast<int>(m_rng.bounded(strains.recordCount())));
                // Answers yes to the delete confirmation.
                world.prompter.answers << true;
                workflow.remove(Kind::Strain);
            }
            break;
        case 5:
            what = QStringLiteral("custom add");
            {
                const QList<int> ids = anyIds(strains);
                CustomListStatements::setFlags(dmod, Kind::Strain, ids, 1);
            }
            break;
        case 6:
            what = QStringLiteral("custom remove");
            {
                const QList<int> ids = anyIds(custom);
                CustomListStatements::setFlags(dmod, Kind::Strain, ids, 0);
            }
            break;
        case 7:
        case 8:
            what = QStringLiteral("sort");
            SearchStatements::titleClickSort(dmod, Kind::Strain,
                                             sortFields[static_cast<int>(m_rng.bounded(sortFields.size()))], state);
            if (m_rng.bounded(3) == 0)
                SearchStatements::customTitleClickSort(
                    dmod, Kind::Strain, sortFields[static_cast<int>(m_rng.bounded(sortFields.size()))], state);
            break;
        case 9:
            what = QStringLiteral("search");
            // Only the first 12 names are searched, trimmed; one search in three has empty text.
            state.text = m_rng.bounded(3) == 0 ? QString() : kNames[static_cast<int>(m_rng.bounded(12))].trimmed();
            state.columnItem = static_cast<int>(m_rng.bounded(2));
            state.columnTitle = searchTitles[static_cast<int>(m_rng.bounded(searchTitles.size()))];
            // One search in four is limited to species 1 to 3; the others use 0.
            state.speciesKey = m_rng.bounded(4) == 0 ? 1 + static_cast<int>(m_rng.bounded(3)) : 0;
            if (state.columnItem == 0)
                SearchStatements::searchAllColumns(dmod, state.speciesKey, 0, state.text);
            else
                SearchStatements::searchOneColumn(dmod, state.speciesKey, 0, state.columnTitle, state.text);
            break;
        default: {
            what = QStringLiteral("second connection");
            QSqlQuery q(second);
            // Targets a random held row, or id 1 when none is held, in which case the update or
            // delete may change nothing.
            const int id =
                strains.recordCount() > 0
                    ? strains.value(static_cast<int>(m_rng.bounded(strains.recordCount())), QStringLiteral("ID"))
                          .toInt()
                    : 1;
            switch (m_rng.bounded(3)) {
            case 0:
                q.prepare(QStringLiteral("UPDATE STRAINS SET NAME = ?, COLOR = ? WHERE ID = ?"));
                q.addBindValue(anyNameOrNull());
                q.addBindValue(anySmallOrNull());
                q.addBindValue(id);
                break;
            case 1:
                // The new id is one past the largest, and the row goes on the custom list, so the
                // custom dataset sees foreign inserts too.
                q.prepare(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, CUSTOMSTRAIN) VALUES "
                                         "((SELECT MAX(ID) + 1 FROM STRAINS), ?, ?, 1)"));
                q.addBindValue(anyNameOrNull());
                q.addBindValue(anySmallOrNull());
                break;
            default:
                q.prepare(QStringLiteral("DELETE FROM STRAINS WHERE ID = ?"));
                q.addBindValue(id);
            }
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            // The program's next own steps read what the other connection wrote.
            {
                // The program's own custom-list change comes right after the foreign write, so its
                // refresh must take that write into account.
                const QList<int> ids = anyIds(strains);
                CustomListStatements::setFlags(dmod, Kind::Strain, ids, 1);
                if (customReads > 0)
                    compareWithFullRead(custom, {}, QStringLiteral("step %1, custom list").arg(step));
                // A failing QCOMPARE or QFAIL inside the helper only returns from the helper, so
                // the test checks for failure itself and stops.
                if (QTest::currentTestFailed())
                    return;
                customReads = 0; // the mark below changes rows the list then no longer shows as they are
            }
            // With no row shown nothing is marked and nothing read: a search reads the rows.
            if (strains.recordCount() == 0)
                SearchStatements::searchAllColumns(dmod, 0, 0, QString());
            else
                MarkStatements::markRows(dmod, Kind::Strain, anyIds(strains), 1);
            break;
        }
        }
        // No step may end with an error message shown to the user.
        QVERIFY2(world.prompter.errors().isEmpty(), qPrintable(world.prompter.errors().join(QLatin1Char('\n'))));
        const QString where = QStringLiteral("step %1 (%2)").arg(step).arg(what);
        disconnect(c1);
        disconnect(c2);
        // Only datasets re-read during this step are checked; the others still hold the rows from
        // their last read.
        if (mainReads > 0) {
            if (strains.lastRefreshPath() == ClientDataset::RefreshPath::Kept)
                ++kept;
            else
                ++full;
            compareWithFullRead(strains, {}, where);
            if (QTest::currentTestFailed())
                return;
        }
        if (customReads > 0) {
            compareWithFullRead(custom, {}, where + QStringLiteral(", custom list"));
            if (QTest::currentTestFailed())
                return;
        }
    }
    // Most steps patched or sorted the rows held; the others read them in full.
    QVERIFY2(kept > 150, qPrintable(QStringLiteral("%1 kept, %2 full").arg(kept).arg(full)));
    // Both paths must have been exercised: mostly patching, yet a good number of full reads, as
    // after foreign writes.
    QVERIFY2(full > 10, qPrintable(QStringLiteral("%1 kept, %2 full").arg(kept).arg(full)));
    second.close();
}

void TestKeptRows::countersComeToAnOldDatabaseOnce()
{
    TestWorld world;
    world.openData();
    // A database from before the counters.
    for (const char *table :
         {"STRAINS", "PLASMID", "OLIGO", "ANTIBODY", "INVENTORY", "SPECIES", "LOCATIONS", "SELECTION", "USERACCOUNT"}) {
        // Dropping the triggers and counters of all nine tables, plus the index, makes the
        // database look like an old one; reopening must create them again.
        world.exec(QStringLiteral("DROP TRIGGER %1_CHANGED").arg(QLatin1String(table)));
        world.exec(QStringLiteral("DROP SEQUENCE %1_CHANGES").arg(QLatin1String(table)));
    }
    world.exec(QStringLiteral("DROP INDEX STRAINS_NO_ID_ASC"));
    world.closeData();

    DataModule &again = world.openData();
    // After reopening, each of the nine tables has its counter and trigger again.
    QCOMPARE(world
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE TRIM(RDB$GENERATOR_NAME) LIKE "
                                        "'%_CHANGES'"))
                 .toInt(),
             9);
    QCOMPARE(
        world.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE TRIM(RDB$TRIGGER_NAME) LIKE '%_CHANGED'"))
            .toInt(),
        9);
    QCOMPARE(world
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = "
                                        "'STRAINS_NO_ID_ASC'"))
                 .toInt(),
             1);
    // Each counter is granted to PUBLIC, so writes by any user can move it.
    QCOMPARE(world
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'PUBLIC' AND "
                                        "RDB$PRIVILEGE = 'G' AND TRIM(RDB$RELATION_NAME) LIKE '%_CHANGES'"))
                 .toInt(),
             9);
    // The counter moves with every changed row, whoever writes it.
    const qint64 before = *ChangeJournal::readCounter(QStringLiteral("STRAINS"), Connection::defaultName());
    world.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME) VALUES (1, 'a')"));
    world.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME) VALUES (2, 'b')"));
    world.exec(QStringLiteral("UPDATE STRAINS SET NAME = 'c'"));
    // Two inserts plus an update of both rows make 4 changed rows, so the counter moves by 4.
    QCOMPARE(*ChangeJournal::readCounter(QStringLiteral("STRAINS"), Connection::defaultName()) - before, 4);
    // A change by someone else is read in full; the program's own change is patched.
    again.reload(Kind::Strain);
    QCOMPARE(again.dataset(Kind::Strain)->lastRefreshPath(), ClientDataset::RefreshPath::Full);
    MarkStatements::markRows(again, Kind::Strain, {2}, 1);
    // Marking is the module's own change, so the rows held are patched.
    QCOMPARE(again.dataset(Kind::Strain)->lastRefreshPath(), ClientDataset::RefreshPath::Kept);
    // The second held row must now show COLOR 1 from the mark.
    QCOMPARE(again.dataset(Kind::Strain)->value(1, QStringLiteral("COLOR")).toInt(), 1);
}

// Two data modules in one program, each on its own connection and database:
// what one of them wrote is no change of the other's own, so a row changed
// beside them by someone else is never missed.
void TestKeptRows::anotherConnectionsChangesAreNotOwn()
{
    TestWorld world;
    DataModule &first = world.openData();
    // Three rows in the first database, ids 1 to 3.
    for (int id = 1; id <= 3; ++id)
        world.exec(QStringLiteral("INSERT INTO STRAINS (ID, STRAINNO, NAME) VALUES (%1, %1, 'first')").arg(id));

    const QString otherPath = world.folder() + QStringLiteral("other.fdb");
    createDatabase(otherPath, false);
    DataModule other;
    // The connection name is set before opening, so the other module gets its own connection
    // instead of the default one.
    other.setConnectionName(QStringLiteral("other"));
    other.openDatabase(otherPath);
    other.loadData();
    // Row id 2 in the other database shares its id with a row in the first, so a mix-up between
    // the two would show.
    QSqlQuery seed(Connection::database(QStringLiteral("other")));
    QVERIFY2(seed.exec(QStringLiteral("INSERT INTO STRAINS (ID, STRAINNO, NAME) VALUES (2, 2, 'other')")),
             qPrintable(seed.lastError().text()));
    other.reload(Kind::Strain);

    first.reload(Kind::Strain);
    // The first module's own mark is patched (Kept).
    MarkStatements::markRows(first, Kind::Strain, {1}, 1);
    QCOMPARE(first.dataset(Kind::Strain)->lastRefreshPath(), ClientDataset::RefreshPath::Kept);

    // A mark made through the other module, in the other database, must not count as the first
    // module's own change.
    MarkStatements::markRows(other, Kind::Strain, {2}, 2);
    // A write to the first database from outside the module.
    world.exec(QStringLiteral("UPDATE STRAINS SET NAME = 'outside' WHERE ID = 3"));
    MarkStatements::markRows(first, Kind::Strain, {1}, 3);
    // The first module's next own mark finds the outside change and reads its rows in full.
    QCOMPARE(first.dataset(Kind::Strain)->lastRefreshPath(), ClientDataset::RefreshPath::Full);
    compareWithFullRead(*first.dataset(Kind::Strain), {}, QStringLiteral("after a change beside both"));
    Connection::close(QStringLiteral("other"));
}

// Builds the application object and runs every slot of TestKeptRows.
QTEST_MAIN(TestKeptRows)
#include "tst_keptrows.moc"
