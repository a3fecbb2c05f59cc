/*
 * Checks the Allocation helpers that propose the next free key or record number by running "SELECT
 * MAX(column)+1" on the shared utility query. An empty table, or a column holding only NULLs,
 * yields 1. Deleted rows below the maximum make no difference. Strain numbers are counted within
 * one species. Afterwards the query is closed and its last SQL text can still be read. A failing
 * query raises DbError carrying the engine's own text.
 */
#include "core/errors.h"
#include "data/allocation.h"
#include "data/statementquery.h"
#include "testworld.h"

#include <QTest>

using namespace brevanta;

class TestAllocation : public QObject
{
    Q_OBJECT

private slots:
    void nextFreeId_data()
    {
        QTest::addColumn<QString>("table");
        for (const char *t : {"STRAINS", "PLASMID", "OLIGO", "ANTIBODY", "INVENTORY", "SPECIES", "LOCATIONS",
                              "SELECTION", "USERACCOUNT"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void nextFreeId()
    {
        QFETCH(QString, table);
        TestWorld w;
        DataModule &d = w.openData();
        StatementQuery &util = *d.utilQuery();
        // A fresh USERACCOUNT already holds the admin account with ID 1, so its first free ID is
        // 2. Every other table starts empty, so its first free ID is 1.
        const int start = table == QStringLiteral("USERACCOUNT") ? 2 : 1; // admin holds 1
        QCOMPARE(Allocation::nextFreeId(util, table), start);
        // The largest key governs, also with the rows below it gone.
        w.exec(QStringLiteral("INSERT INTO %1 (ID) VALUES (41)").arg(table));
        w.exec(QStringLiteral("INSERT INTO %1 (ID) VALUES (40)").arg(table));
        w.exec(QStringLiteral("DELETE FROM %1 WHERE ID < 41").arg(table));
        // Only 41 remains after the delete, so the answer is 41 + 1 = 42. The freed 40 is not
        // reused.
        QCOMPARE(Allocation::nextFreeId(util, table), 42);
        // The helper closes the query after reading the value, while text() still shows the SQL it
        // ran.
        QVERIFY(!util.isOpen());
        QCOMPARE(util.text(), QStringLiteral("SELECT MAX(ID)+1 AS MAXID FROM ") + table);
    }

    // which selects the helper that serves the row's table and number column.
    void recordNumbers_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("which");
        QTest::newRow("plasmid") << "PLASMID"
                                 << "PLASMIDNO" << 0;
        QTest::newRow("oligo") << "OLIGO"
                               << "OLIGONO" << 1;
        QTest::newRow("antibody") << "ANTIBODY"
                                  << "ABNUMBER" << 2;
        QTest::newRow("inventory") << "INVENTORY"
                                   << "INVENTORYNO" << 3;
    }
    void recordNumbers()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, which);
        TestWorld w;
        DataModule &d = w.openData();
        StatementQuery &util = *d.utilQuery();
        auto next = [&] {
            switch (which) {
            case 0:
                return Allocation::nextFreePlasmidNumber(util);
            case 1:
                return Allocation::nextFreeOligoNumber(util);
            case 2:
                return Allocation::nextFreeAntibodyNumber(util);
            default:
                return Allocation::nextFreeInventoryNumber(util);
            }
        };
        QCOMPARE(next(), 1);
        QCOMPARE(util.text(), QStringLiteral("SELECT MAX(%1)+1 AS MAXID FROM %2").arg(column, table));
        // A row with an ID but no number leaves MAX at NULL, so the proposal stays 1.
        w.exec(QStringLiteral("INSERT INTO %1 (ID) VALUES (1)").arg(table)); // a row without a number
        QCOMPARE(next(), 1);
        w.exec(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (2, 10)").arg(table, column));
        w.exec(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (3, 2)").arg(table, column));
        // The numbers 10 and 2 give MAX 10, hence 11.
        QCOMPARE(next(), 11);
        // Deleting the maximum makes its number the next proposal.
        w.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 10").arg(table, column));
        // With 10 deleted, MAX is 2, so 2 + 1 = 3.
        QCOMPARE(next(), 3);
    }

    void strainNumbersCountWithinTheSpecies()
    {
        TestWorld w;
        DataModule &d = w.openData();
        StatementQuery &util = *d.utilQuery();
        int id = 0;
        // Species 3 gets the numbers 1, 2 and 7, species 4 gets 100, and species 0 gets 4.
        for (int no : {1, 2, 7})
            w.exec(
                QStringLiteral("INSERT INTO STRAINS (ID, SPECIESID, STRAINNO) VALUES (%1, 3, %2)").arg(++id).arg(no));
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, SPECIESID, STRAINNO) VALUES (%1, 4, 100)").arg(++id));
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, SPECIESID, STRAINNO) VALUES (%1, 0, 4)").arg(++id));
        // Only the rows of species 3 count: MAX is 7, so the answer is 8, and the 100 of species 4
        // is ignored.
        QCOMPARE(Allocation::nextFreeStrainNumber(util, 3), 8);
        QCOMPARE(util.text(), QStringLiteral("SELECT MAX(STRAINNO)+1 AS MAXID FROM STRAINS WHERE SPECIESID = 3"));
        QCOMPARE(Allocation::nextFreeStrainNumber(util, 5), 1);
        // 0 is treated as an ordinary species ID: its one row, numbered 4, gives 5. Species 5 and
        // -1 have no rows and give 1.
        QCOMPARE(Allocation::nextFreeStrainNumber(util, 0), 5);
        QCOMPARE(Allocation::nextFreeStrainNumber(util, -1), 1);
    }

    void failingQueryRaisesTheEngineError()
    {
        TestWorld w;
        DataModule &d = w.openData();
        try {
            Allocation::nextFreeId(*d.utilQuery(), QStringLiteral("NOSUCHTABLE"));
            QFAIL("no error");
        } catch (const DbError &e) {
            // engineText carries the database engine's own message, which names the unknown table.
            QVERIFY2(e.engineText().contains(QStringLiteral("NOSUCHTABLE")), qPrintable(e.engineText()));
        }
    }
};

QTEST_GUILESS_MAIN(TestAllocation)
#include "tst_allocation.moc"
