// Imports against a real database: the transaction and prepared statement
// of the data module, ten rows of each kind read back, all or nothing, undo.

#include "core/errors.h"
#include "data/transaction.h"
#include "import/importrun.h"
#include "testworld.h"

#include <QTest>

using namespace brevanta;

// Registers Kind so it can be used as a data column in QTest::addColumn and read back with QFETCH.
Q_DECLARE_METATYPE(brevanta::Kind)

namespace
{
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Counts all rows of the named table through the test world's own connection, outside any open
// import transaction.
int count(TestWorld &w, const char *table)
{
    return w.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + s(table)).toInt();
}

// Ten rows: numbers 1..10 with row 5 empty, every other box "b<box>r<row>".
PreviewTable tenRows(const ImportKind &kind)
{
    // One list of lines for each box of the kind; box 0 holds the number and the others hold text.
    BoxLines lines(kind.boxes.size());
    for (int r = 1; r <= 10; ++r) {
        // Row 5 gets an empty number; for other rows the number is ten times the row, so row 3
        // gives "30" and box 2 gives "b2r3".
        lines[0] << (r == 5 ? QString() : QString::number(r * 10));
        for (size_t b = 1; b < kind.boxes.size(); ++b)
            lines[b] << QStringLiteral("b%1r%2").arg(b).arg(r);
    }
    return buildPreview(kind, lines, QStringLiteral("species text"), QStringLiteral("location text"));
}
} // namespace

class TestImportRun : public QObject
{
    Q_OBJECT
private slots:
    void transactionAndPreparedStatement()
    {
        TestWorld w;
        w.openData();
        {
            Transaction t;
            PreparedStatement insert(t, QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT) VALUES (:id, :Text)"));
            // Parameter names come back in upper case, whatever case the SQL used for them.
            QCOMPARE(insert.names(), (QStringList{QStringLiteral("ID"), QStringLiteral("TEXT")}));
            insert.setParam(QStringLiteral("ID"), 1);
            // With only ID bound, exec throws, because a parameter with no value is refused rather
            // than sent as null.
            QVERIFY_THROWS_EXCEPTION(DbError, insert.exec()); // TEXT has no value
            QVERIFY_THROWS_EXCEPTION(DbError, insert.setParam(QStringLiteral("nothere"), 1));
            // Names are matched without regard to case, so "text" binds the ":Text" placeholder.
            insert.setParam(QStringLiteral("text"), QStringLiteral("a"));
            QCOMPARE(insert.exec(), 1);
            insert.setParam(QStringLiteral("id"), 2);
            QCOMPARE(insert.exec(), 1); // the text stays bound
            PreparedStatement max(t, QStringLiteral("SELECT MAX(ID) FROM LOCATIONS"));
            // A statement on the same transaction sees both uncommitted rows, while count() on the
            // world's connection sees none.
            QCOMPARE(max.selectValue().toInt(), 2); // the transaction sees its own rows
            QCOMPARE(count(w, "LOCATIONS"), 0);     // nobody else does
        }                                           // ends without commit: rolled back
        QCOMPARE(count(w, "LOCATIONS"), 0);
        {
            Transaction t;
            PreparedStatement insert(t, QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT) VALUES (:id, :text)"));
            insert.setParam(QStringLiteral("id"), 7);
            insert.setParam(QStringLiteral("text"), QStringLiteral("b"));
            insert.exec();
            PreparedStatement none(t, QStringLiteral("SELECT ID FROM LOCATIONS WHERE ID = 99"));
            // selectValue gives a null QVariant when the query returns no row.
            QVERIFY(none.selectValue().isNull());
            t.commit();
            QVERIFY(!t.isActive());
            // After commit the transaction is inactive, and a statement made on it refuses to run.
            QVERIFY_THROWS_EXCEPTION(DbError, insert.exec()); // its transaction has ended
        }
        // Only the committed row 7 is kept; both rows from the first block were rolled back.
        QCOMPARE(count(w, "LOCATIONS"), 1);
    }

    void tenRowsOfEachKind_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("strain") << Kind::Strain;
        QTest::newRow("plasmid") << Kind::Plasmid;
        QTest::newRow("antibody") << Kind::Antibody;
        QTest::newRow("oligo") << Kind::Oligo;
        QTest::newRow("inventory") << Kind::Inventory;
    }
    void tenRowsOfEachKind()
    {
        QFETCH(Kind, kind);
        const ImportKind &k = importKind(kind);
        TestWorld w;
        w.openData();
        // One row with ID 41 is stored first, so the import must count up from the highest ID: ten
        // rows get 42 to 51.
        w.exec(QStringLiteral("INSERT INTO %1 (ID) VALUES (41)").arg(s(k.table)));
        PreviewTable preview = tenRows(k);
        // Species 3, location 4 and the stamp text are the values the import adds to every row of
        // kinds that have those parameters.
        const ImportValues values{3, 4, QStringLiteral("01.02.2026 10:11:12")};
        QList<int> progress;
        const QList<int> ids = runImport(k, preview, values, [&](int done) { progress << done; });
        QCOMPARE(ids.size(), 10);
        QCOMPARE(ids.first(), 42); // the next free ID, counted up
        QCOMPARE(ids.last(), 51);
        // The callback is given the number of rows done; the last call reports all 10.
        QCOMPARE(progress.last(), 10);
        QCOMPARE(preview.cell(5, 1), QStringLiteral("-1")); // the preview shows what was stored
        // 11 rows: the one stored by hand plus the ten imported.
        QCOMPARE(count(w, k.table), 11);

        for (int r = 1; r <= 10; ++r) {
            const QString where = QStringLiteral(" FROM %1 WHERE ID = %2").arg(s(k.table)).arg(ids[r - 1]);
            const QVariant number = w.scalar(QStringLiteral("SELECT ") + s(k.boxes[0].param) + where);
            // The empty number of row 5 is stored as -1, which is also what the preview then
            // shows.
            QCOMPARE(number.toInt(), r == 5 ? -1 : r * 10);
            for (size_t b = 1; b < k.boxes.size(); ++b)
                QCOMPARE(w.scalar(QStringLiteral("SELECT ") + s(k.boxes[b].param) + where).toString(),
                         QStringLiteral("b%1r%2").arg(b).arg(r));
            if (k.speciesParam)
                QCOMPARE(w.scalar(QStringLiteral("SELECT SPECIESID") + where).toInt(), 3);
            if (k.locationParam)
                QCOMPARE(w.scalar(QStringLiteral("SELECT ") + s(k.locationParam) + where).toInt(), 4);
            // TIMEADDED holds the stamp only for kinds with a stamp parameter; for the others it
            // is expected to stay null.
            const QVariant stamp = w.scalar(QStringLiteral("SELECT TIMEADDED") + where);
            if (k.stampParam)
                QCOMPARE(stamp.toString(), values.stamp);
            else
                QVERIFY(stamp.isNull());
            // COLOR is expected to be null for every kind after an import.
            QVERIFY(w.scalar(QStringLiteral("SELECT COLOR") + where).isNull());
        }
    }

    void allOrNothing_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("number5");
        QTest::addColumn<QString>("name5");
        QTest::addColumn<QString>("message");
        QTest::newRow("not an integer") << Kind::Strain << QStringLiteral("12a") << QStringLiteral("e")
                                        << QStringLiteral("'12a' is not a valid integer value\n\nRow 5, column "
                                                          "\"Strain number\". Nothing has been imported.");
        QTest::newRow("text number") << Kind::Oligo << QStringLiteral("x") << QStringLiteral("e")
                                     << QStringLiteral("'x' is not a valid integer value\n\nRow 5, column \"Oligo "
                                                       "number\". Nothing has been imported.");
        // A name of 101 characters is one over the 100 the plasmid name column holds.
        QTest::newRow("too long") << Kind::Plasmid << QStringLiteral("5") << QString(101, QLatin1Char('n'))
                                  << QStringLiteral("101 characters, more than the 100 the column holds\n\nRow 5, "
                                                    "column \"Name\". Nothing has been imported.");
        QTest::newRow("refused by the engine") << Kind::Strain << QStringLiteral("5") << QStringLiteral("refused")
                                               << QStringLiteral("refused by the test");
    }
    void allOrNothing()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, number5);
        QFETCH(QString, name5);
        QFETCH(QString, message);
        const ImportKind &k = importKind(kind);
        TestWorld w;
        w.openData();
        // The trigger only applies to STRAINS and raises this exception for a row named "refused",
        // which the last data row uses to make the database itself refuse row 5.
        w.exec(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused by the test'"));
        w.exec(QStringLiteral("CREATE TRIGGER T_REFUSE FOR STRAINS BEFORE INSERT AS BEGIN IF (NEW.NAME = 'refused') "
                              "THEN EXCEPTION E_REFUSED; END"));
        BoxLines lines(k.boxes.size());
        // Eight rows, where row 5 gets the bad number or name from the data row and the others are
        // valid.
        for (int r = 1; r <= 8; ++r) {
            lines[0] << (r == 5 ? number5 : QString::number(r));
            lines[1] << (r == 5 ? name5 : QStringLiteral("n%1").arg(r));
        }
        PreviewTable preview = buildPreview(k, lines);
        try {
            runImport(k, preview, ImportValues{});
            // Reaching this line means runImport did not throw, which fails the test.
            QFAIL("the import went through");
        } catch (const ImportError &e) {
            // The fault points at row 5, the one row with bad data.
            QCOMPARE(e.fault().row, 5);
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            QVERIFY(e.message().contains(QStringLiteral("Row 5")));
        }
        // Rows 1 to 4 had passed, yet none are kept: a failure in any row stores nothing.
        QCOMPARE(count(w, k.table), 0);
    }

    void emptyPreviewStoresNothing()
    {
        TestWorld w;
        w.openData();
        const ImportKind &k = importKind(Kind::Inventory);
        // No lines in any box gives an empty preview; the import returns no IDs and stores no row.
        PreviewTable preview = buildPreview(k, BoxLines(k.boxes.size()));
        QVERIFY(runImport(k, preview, ImportValues{}).isEmpty());
        QCOMPARE(count(w, "INVENTORY"), 0);
    }

    void undoRemovesExactlyTheImportedRows()
    {
        TestWorld w;
        w.openData();
        const ImportKind &k = importKind(Kind::Antibody);
        w.exec(QStringLiteral("INSERT INTO ANTIBODY (ID, ABNAME) VALUES (1, 'kept')"));
        PreviewTable first = tenRows(k);
        // The row with ID 1 is there first, so the first run gets IDs 2 to 11 and the second run
        // 12 to 21, for 21 rows in all.
        runImport(k, first, ImportValues{});
        PreviewTable second = tenRows(k);
        const QList<int> ids = runImport(k, second, ImportValues{});
        QCOMPARE(count(w, "ANTIBODY"), 21);
        // ids[3] is 15; it is deleted by hand before the undo.
        w.exec(QStringLiteral("DELETE FROM ANTIBODY WHERE ID = %1").arg(ids[3])); // one already gone
        // undoImport returns the number of rows it removed: 9, as the one deleted by hand is no
        // longer there.
        QCOMPARE(undoImport(k, ids), 9);
        // 21 minus 1 minus 9 leaves 11 rows, and the highest ID is 11, just below the second run's
        // first ID, so the first run is untouched.
        QCOMPARE(count(w, "ANTIBODY"), 11);
        QCOMPARE(w.scalar(QStringLiteral("SELECT MAX(ID) FROM ANTIBODY")).toInt(), ids.first() - 1);
        QCOMPARE(w.scalar(QStringLiteral("SELECT ABNAME FROM ANTIBODY WHERE ID = 1")).toString(),
                 QStringLiteral("kept"));
    }
};

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestImportRun)
#include "tst_importrun.moc"
