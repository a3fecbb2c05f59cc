/*
 * Tests for the data module: where the database path comes from, which browse statements and named
 * objects exist, which fields each dataset and its item model carry, how lookups and calculated
 * fields read, how reloads keep or move the cursor, which isolation a statement runs under, and
 * how statement parameters bind. Each test builds its own TestWorld, which supplies the folder,
 * settings file and database, and opens a DataModule through it. Rows are written with w.exec
 * straight to the database, so the datasets only see them after a later open or reload.
 */
#include "core/apppaths.h"
#include "core/errors.h"
#include "core/settingsfile.h"
#include "data/clientdataset.h"
#include "data/datasetmodel.h"
#include "data/statementquery.h"
#include "testworld.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace brevanta;

// Qt test object: each private slot is one test, and each slot ending in _data feeds rows to the
// slot of the same name, which reads them with QFETCH.
class TestDataModule : public QObject
{
    Q_OBJECT

private slots:
    // Path resolution fills in a path too short to be one and keeps every
    // other stored path as it stands, also one whose file is missing for now.
    void pathResolution_data()
    {
        QTest::addColumn<QString>("stored");   // "<none>" for no key
        // "<default>" becomes folder() + "db.fdb"; "<stored>" becomes the stored string after
        // "<other>" has been replaced.
        QTest::addColumn<QString>("expected"); // "<default>", "<stored>"
        QTest::newRow("no key") << "<none>"
                                << "<default>";
        // "a.fd" has 4 characters, so it is treated as too short and the default path takes its
        // place.
        QTest::newRow("shorter than 5") << "a.fd"
                                        << "<default>";
        // The missing file is kept as stored; pathResolution opens the database only when the file
        // exists, so this row checks resolution alone.
        QTest::newRow("missing file") << "/nowhere/at/all/lab.fdb"
                                      << "<stored>";
        // "<other>" is replaced by a copy of the test database, so the stored path names a real
        // file that is not the default, and the open can be checked.
        QTest::newRow("existing file") << "<other>"
                                       << "<stored>";
        // Server forms (host:path, host/port:path, host:alias) are not local files, so
        // QFile::exists fails and only resolution and write-back are checked for them.
        QTest::newRow("server") << "labhost:/srv/brevanta/lab.fdb"
                                << "<stored>";
        QTest::newRow("server and port") << "labhost/3051:/srv/brevanta/lab.fdb"
                                         << "<stored>";
        QTest::newRow("server alias") << "labhost:lab"
                                      << "<stored>";
    }
    void pathResolution()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        TestWorld w;
        // Removing the settings file means any Database/Path key comes only from this row.
        QFile::remove(w.iniPath());
        const QString other = w.folder() + QStringLiteral("other.fdb");
        QFile::copy(w.dbPath(), other);
        if (stored == QStringLiteral("<other>"))
            stored = other;
        if (stored != QStringLiteral("<none>"))
            writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), stored);
        // For example "a.fd" expects folder() + "db.fdb", while "labhost:lab" expects
        // "labhost:lab" itself.
        expected = expected == QStringLiteral("<default>") ? w.folder() + QStringLiteral("db.fdb") : stored;
        QCOMPARE(DataModule::dbPath(), expected);
        // Lower-case section and key names must still read the value, and in the "no key" row the
        // path can only be there if dbPath() wrote the resolved default back.
        QCOMPARE(readStringSetting(QStringLiteral("database"), QStringLiteral("path")), expected);
        // Only existing local files are opened; the missing file and the server rows stop here.
        if (QFile::exists(expected)) {
            DataModule &d = w.openData();
            QCOMPARE(d.databasePath(), expected);
        }
        // Resolution never asks the user anything, not even for a missing file.
        QVERIFY(w.prompter.shown.isEmpty());
        QCOMPARE(DataModule::appFolder(), w.folder());
        // appFolder() ends in '/', which is why folder() + "db.fdb" needs no separator.
        QVERIFY(DataModule::appFolder().endsWith(QLatin1Char('/')));
    }

    void browseStatementsAndObjectNames()
    {
        TestWorld w;
        DataModule &d = w.openData();
        // Gives the query's SQL lines joined by '|', or "<missing>" when the object is absent or
        // not a BrowseQuery, so a wrong object fails as a mismatch instead of a null dereference.
        auto lines = [&](const char *name) {
            auto *q = qobject_cast<BrowseQuery *>(d.object(QLatin1String(name)));
            return q ? q->sql().join(QLatin1Char('|')) : QStringLiteral("<missing>");
        };
        QCOMPARE(lines("StrainQuery"), QStringLiteral("select * from strains|order by strainno"));
        QCOMPARE(lines("StorageQuery"), QStringLiteral("select * from locations|order by text"));
        QCOMPARE(lines("AntibioticQuery"), QStringLiteral("select * from selection|order by text"));
        QCOMPARE(lines("CustomInventoryQuery"),
                 QStringLiteral("select * from inventory|where customid = 1|order by name"));
        QCOMPARE(lines("CustomAntibodyQuery"),
                 QStringLiteral("select * from antibody|where customantibody = 1|order by abname"));
        // These objects only have to exist under these names; their contents are not checked.
        for (const char *name : {"StrainDataset", "UserUtilQuery", "SpeciesSource", "CustomAntibodyDatasource",
                                 "CustomOligoDataset", "UtilQuery"})
            QVERIFY2(d.object(QLatin1String(name)), name);
    }

    // Which fields each dataset carries, derived ones included.
    void fields_data()
    {
        QTest::addColumn<QString>("dataset");
        // present and absent are space-separated field names; an empty string checks nothing.
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("absent");
        QTest::newRow("strain") << "StrainDataset"
                                << "CUSTOMSTRAIN locationname speciesname ALLSELMAR"
                                << "";
        QTest::newRow("custom strain") << "CustomStrainDataset"
                                       << "CUSTOMSTRAIN locationname speciesname"
                                       << "";
        // Only the custom plasmid dataset carries the custom flag, and it has no locationname
        // lookup, unlike the plain one.
        QTest::newRow("plasmid") << "PlasmidDataset"
                                 << "PLASMIDNUMBER locationname"
                                 << "CUSTOMPLASMID";
        QTest::newRow("custom plasmid") << "CustomPlasmidDataset"
                                        << "CUSTOMPLASMID"
                                        << "locationname";
        QTest::newRow("oligo") << "OligoDataset"
                               << "locationname"
                               << "CUSTOMOLIGO";
        QTest::newRow("custom oligo") << "CustomOligoDataset"
                                      << "CUSTOMOLIGO locationname"
                                      << "";
        QTest::newRow("antibody") << "AntibodyDataset"
                                  << "locationname"
                                  << "CUSTOMANTIBODY";
        QTest::newRow("custom antibody") << "CustomAntibodyDataset"
                                         << "CUSTOMANTIBODY locationname"
                                         << "";
        // Both inventory datasets carry CUSTOMID, and their lookup field is spelled LocationName.
        QTest::newRow("inventory") << "InventoryDataset"
                                   << "CUSTOMID LocationName"
                                   << "";
        QTest::newRow("custom inventory") << "CustomInventoryDataset"
                                          << "CUSTOMID LocationName"
                                          << "";
        // The account list carries no passwords.
        QTest::newRow("user") << "UserDataset"
                              << "NAME RIGHTS sRights"
                              << "PWD";
        // Species has no location lookup.
        QTest::newRow("species") << "SpeciesDataset"
                                 << "NAME COLOR"
                                 << "locationname";
    }
    void fields()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, present);
        QFETCH(QString, absent);
        TestWorld w(true, true);
        DataModule &d = w.openData();
        auto *ds = qobject_cast<ClientDataset *>(d.object(dataset));
        QVERIFY(ds);
        const QStringList names = ds->fieldNames();
        // Present fields must match in case; absent ones are checked case-insensitively at 143, so
        // "pwd" would also fail the user row.
        for (const QString &f : present.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(names.contains(f), qPrintable(f + QStringLiteral(" missing: ") + names.join(QLatin1Char(' '))));
        for (const QString &f : absent.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(!names.contains(f, Qt::CaseInsensitive), qPrintable(f));
        // The world must hold rows for every dataset here, and an opened dataset puts its cursor
        // on row 0.
        QVERIFY(ds->recordCount() > 0);
        QCOMPARE(ds->currentRow(), 0);
        DatasetModel *model = nullptr;
        // Finds the model bound to this dataset among the module's children; if several match, the
        // last one wins.
        for (DatasetModel *m : d.findChildren<DatasetModel *>())
            if (m->dataset() == ds)
                model = m;
        QVERIFY(model);
        // The tester checks the model's consistency while it lives and reports failures through
        // QtTest.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), ds->recordCount());
        QCOMPARE(model->columnCount(), ds->fieldCount());
    }

    void lookupsAndCalculatedFields()
    {
        TestWorld w;
        w.openData();
        // At 30 characters the name is longer than the 20 kept by the species lookup.
        const QString longSpecies = QStringLiteral("Saccharomyces paradoxus var. X"); // 30 characters
        const QString longPlace = QStringLiteral("Freezer A, -80 °C, rack 12, box 7, left side, top shelf, room 2");
        // The rows go in between the two openData calls, so the datasets used from 177 on contain
        // them.
        w.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (3, '%1')").arg(longSpecies));
        w.exec(QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT) VALUES (2, '%1')").arg(longPlace));
        w.exec(
            QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, LOCATION) VALUES (1, 'a', 3, 1, 2)"));
        w.exec(
            QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, LOCATION) VALUES (2, 'b', 9, 2, 77)"));
        // No SPECIESID or LOCATION, so both keys are null.
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO) VALUES (3, 'c', 3)"));
        w.exec(QStringLiteral("INSERT INTO ANTIBODY (ID, ABNAME, LOCATIONID) VALUES (1, 'x', 2)"));
        w.exec(QStringLiteral("INSERT INTO INVENTORY (ID, NAME, LOCATIONID) VALUES (1, 'y', 2)"));
        w.exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS) VALUES (2, 'r1', 1)"));
        w.exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS) VALUES (3, 'r2', 2)"));
        w.exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS) VALUES (4, 'r3', 3)"));
        w.exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS) VALUES (5, 'r5', 5)"));
        // Rights 5 and -1 lie outside the levels that have names.
        w.exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS) VALUES (6, 'rm', -1)"));
        DataModule &d = w.openData();
        ClientDataset *s = d.dataset(Kind::Strain);
        // Row 0 is strain 1 because the browse statement orders by strainno. The species lookup
        // keeps 20 characters and the strain location lookup keeps 50.
        QCOMPARE(s->value(0, QStringLiteral("speciesname")).toString(), longSpecies.left(20));
        QCOMPARE(s->value(0, QStringLiteral("locationname")).toString(), longPlace.left(50));
        QCOMPARE(s->value(1, QStringLiteral("speciesname")).toString(), QString()); // dangling keys
        QCOMPARE(s->value(1, QStringLiteral("locationname")).toString(), QString());
        QCOMPARE(s->value(2, QStringLiteral("speciesname")).toString(), QString()); // null keys
        // The antibody location lookup keeps 20 characters, while inventory keeps 50.
        QCOMPARE(d.dataset(Kind::Antibody)->value(0, QStringLiteral("locationname")).toString(), longPlace.left(20));
        QCOMPARE(d.dataset(Kind::Inventory)->value(0, QStringLiteral("LocationName")).toString(), longPlace.left(50));

        ClientDataset *u = d.dataset(Kind::User);
        QStringList rights;
        // Builds "NAME=sRights" for each row; the admin row comes from the world, not from this
        // test's inserts.
        for (int r = 0; r < u->recordCount(); ++r)
            rights << u->text(r, u->fieldIndex(QStringLiteral("NAME"))) + QLatin1Char('=') +
                          u->text(r, u->fieldIndex(QStringLiteral("sRights")));
        // Lower RIGHTS values give more: 1 gives Read, Write, Delete and 3 gives only Read, while
        // 5 and -1 give empty text.
        QCOMPARE(rights, QStringList({QStringLiteral("admin=Read, Write, Delete, Manage accounts"),
                                      QStringLiteral("r1=Read, Write, Delete"), QStringLiteral("r2=Read, Write"),
                                      QStringLiteral("r3=Read"), QStringLiteral("r5="), QStringLiteral("rm=")}));

        // A renamed location shows at once after the locations reload.
        w.exec(QStringLiteral("UPDATE LOCATIONS SET TEXT = 'Fridge' WHERE ID = 2"));
        // Reloading only the locations is enough for the strain lookup to show the new text; the
        // strains are not reloaded.
        d.reload(Kind::Location);
        QCOMPARE(s->value(0, QStringLiteral("locationname")).toString(), QStringLiteral("Fridge"));
    }

    void reloadAndRelocate()
    {
        TestWorld w;
        DataModule &d = w.openData();
        // Strain number 5 in two species; names differing only by case.
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO) VALUES (1, 'yA', 1, 5)"));
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO) VALUES (2, 'ya', 2, 5)"));
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO) VALUES (3, 'Ya', 1, 7)"));
        ClientDataset *s = d.dataset(Kind::Strain);
        // Returns true and moves the cursor to the first match: STRAINNO 7 matches only ID 3.
        QVERIFY(d.reloadAndRelocate(Kind::Strain, QStringLiteral("STRAINNO"), 7));
        QCOMPARE(s->fieldValue(QStringLiteral("ID")).toInt(), 3);
        // The string "5" matches the numeric field. Two strains have 5, so the cursor goes to
        // whichever is row 0 rather than to a fixed ID.
        QVERIFY(d.reloadAndRelocate(Kind::Strain, QStringLiteral("STRAINNO"), QStringLiteral("5")));
        QCOMPARE(s->fieldValue(QStringLiteral("ID")).toInt(), s->value(0, QStringLiteral("ID")).toInt()); // first
        // Name matching is case-sensitive: "ya" picks ID 2, not "yA" (1) or "Ya" (3).
        QVERIFY(d.reloadAndRelocate(Kind::Strain, QStringLiteral("NAME"), QStringLiteral("ya")));
        QCOMPARE(s->fieldValue(QStringLiteral("ID")).toInt(), 2); // exact case
        QSignalSpy moved(s, &ClientDataset::currentRowChanged);
        // "YA" matches no name exactly, so the call returns false and the cursor stays put.
        QVERIFY(!d.reloadAndRelocate(Kind::Strain, QStringLiteral("NAME"), QStringLiteral("YA")));
        QCOMPARE(s->fieldValue(QStringLiteral("ID")).toInt(), 2); // no match: the cursor stays
        // A prefix is not a match.
        QVERIFY(!d.reloadAndRelocate(Kind::Strain, QStringLiteral("NAME"), QStringLiteral("y")));
        QCOMPARE(s->fieldValue(QStringLiteral("ID")).toInt(), 2);
    }

    void reloadKeepsTheBrowseStatement()
    {
        TestWorld w;
        DataModule &d = w.openData();
        w.exec(QStringLiteral("INSERT INTO OLIGO (ID, NAME, OLIGONO) VALUES (1, 'keep', 1)"));
        w.exec(QStringLiteral("INSERT INTO OLIGO (ID, NAME, OLIGONO) VALUES (2, 'drop', 2)"));
        // The browse statement is replaced by a filtered one, and the reloads must reuse it.
        d.query(Kind::Oligo)->setSql({QStringLiteral("select * from oligo"), QStringLiteral("where name = 'keep'")});
        d.reload(Kind::Oligo);
        QCOMPARE(d.dataset(Kind::Oligo)->recordCount(), 1);
        w.exec(QStringLiteral("INSERT INTO OLIGO (ID, NAME, OLIGONO) VALUES (3, 'keep', 3)"));
        d.reload(Kind::Oligo);
        // The second reload picks up the new 'keep' row under the same filter: 1 becomes 2.
        QCOMPARE(d.dataset(Kind::Oligo)->recordCount(), 2);
    }

    void failedReloadKeepsTheRows()
    {
        TestWorld w;
        DataModule &d = w.openData();
        w.exec(QStringLiteral("INSERT INTO OLIGO (ID, NAME, OLIGONO) VALUES (1, 'a', 1)"));
        d.reload(Kind::Oligo);
        // The statement now names a column that does not exist, so the reload fails at the engine.
        d.query(Kind::Oligo)->setSql({QStringLiteral("select * from oligo where nosuchcolumn = 1")});
        QVERIFY_THROWS_EXCEPTION(DbError, d.reload(Kind::Oligo));
        // The failed reload leaves the one row loaded before it.
        QCOMPARE(d.dataset(Kind::Oligo)->recordCount(), 1);
    }

    void speciesRefreshHookFires()
    {
        TestWorld w;
        DataModule &d = w.openData();
        // speciesRefreshed fires for a species reload only: one species reload plus one strain
        // reload gives a count of 1.
        QSignalSpy spy(&d, &DataModule::speciesRefreshed);
        d.reload(Kind::Species);
        d.reload(Kind::Strain);
        QCOMPARE(spy.count(), 1);
    }

    void everyStatementRunsReadCommitted()
    {
        TestWorld w;
        DataModule &d = w.openData();
        StatementQuery &q = *d.utilQuery();
        // Packs isolation and lock timeout into one number: isolation 2 with a timeout of -1 gives
        // 2*100 - 1 = 199.
        q.setSql(QStringLiteral("SELECT MON$ISOLATION_MODE * 100 + MON$LOCK_TIMEOUT AS MODE FROM MON$TRANSACTIONS "
                                "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
        q.open();
        const int mode = q.value(QStringLiteral("MODE")).toInt();
        q.close();
        // Read committed (2 or 3), waiting on locks (-1).
        QVERIFY2(mode == 199 || mode == 299, qPrintable(QString::number(mode)));
    }

    void statementParameters()
    {
        TestWorld w;
        DataModule &d = w.openData();
        StatementQuery &q = *d.utilQuery(Kind::Species);
        q.setSql(QStringLiteral("INSERT INTO SPECIES (ID, NAME, REFERENCE) VALUES (:ID, :name, :Ref)"));
        // Parameter names match case-insensitively: "id" fills :ID and "NAME" fills :name.
        q.setParam(QStringLiteral("id"), 4);
        // The quote and ":x" in the value are bound, not written into the SQL text, so they are
        // stored as written (checked at 285).
        q.setParam(QStringLiteral("NAME"), QStringLiteral("it's ':x' here"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.execSql()); // :Ref has no value: nothing is written
        // A count of 0 confirms the failed execution wrote nothing.
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM SPECIES")).toInt(), 0);
        // A null QVariant counts as a value: :Ref binds NULL and the insert can run.
        q.setParam(QStringLiteral("REF"), QVariant());
        // execSql returns the number of rows affected.
        QCOMPARE(q.execSql(), 1);
        QCOMPARE(w.scalar(QStringLiteral("SELECT NAME FROM SPECIES WHERE ID = 4")).toString(),
                 QStringLiteral("it's ':x' here"));
        // The parser skips ':no' inside quotes and :comment after "--", upper-cases names and
        // keeps repeats in order, so :Yes and :yes give YES twice.
        const ParsedStatement p =
            ParsedStatement::parse(QStringLiteral("update t set a = ':no', b = :Yes -- :comment\nwhere c = :yes"));
        QCOMPARE(p.names, QStringList({QStringLiteral("YES"), QStringLiteral("YES")}));
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
