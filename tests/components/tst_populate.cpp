/*
 * Checks the routines that fill a KeyedComboBox from the species, location and plasmid tables of a
 * fresh test database. Each routine empties the box first, then puts a placeholder text with key 0
 * on top and selects it. It then adds one item per row, with the row's ID as the key, so texts and
 * keys match index for index.
 */
#include "components/keyedcombobox.h"
#include "components/populate.h"
#include "data/clientdataset.h"
#include "testworld.h"

#include <QTest>

using namespace brevanta;

namespace
{
// Copies the shared key list into a QList, so a whole key sequence compares in one QCOMPARE.
QList<int> keysOf(const KeyedComboBox &cb)
{
    QList<int> keys;
    for (int i = 0; i < cb.keys()->count(); ++i)
        keys << cb.keys()->at(i);
    return keys;
}
} // namespace

class TestPopulate : public QObject
{
    Q_OBJECT

private slots:
    // routine picks the fill routine by number: 0 for species, 1 for locations, 2 for plasmids.
    // first is the placeholder text that routine puts on top.
    void emptyTables_data()
    {
        QTest::addColumn<int>("routine");
        QTest::addColumn<QString>("first");
        QTest::newRow("species") << 0 << "All species";
        QTest::newRow("locations") << 1 << "Select location";
        QTest::newRow("plasmids") << 2 << "Select plasmid";
    }
    void emptyTables()
    {
        QFETCH(int, routine);
        QFETCH(QString, first);
        TestWorld w;
        DataModule &dmod = w.openData();
        KeyedComboBox cb;
        // A leftover item with key 77 shows that each routine empties the box before it fills it.
        cb.codedItems()->add(77, QStringLiteral("left over"));
        if (routine == 0)
            populateSpecies(dmod, &cb);
        else if (routine == 1)
            populateLocations(dmod, &cb);
        else
            populatePlasmids(dmod, &cb);
        QCOMPARE(cb.codedItems()->items(), QStringList{first});
        // With empty tables only the placeholder remains, and it is selected with key 0.
        QCOMPARE(keysOf(cb), QList<int>{0});
        QCOMPARE(cb.keyValue(), 0);
        QCOMPARE(cb.currentIndex(), 0);
    }

    void rowsInQueryOrder()
    {
        TestWorld w;
        DataModule &dmod = w.openData();
        w.exec(QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT, COLOR) VALUES (5, 'Rack 2', 0)"));
        w.exec(QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT, COLOR) VALUES (9, 'Freezer A', 0)"));
        w.exec(QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT, COLOR) VALUES (2, 'Shelf', 0)"));
        w.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (4, 'Yeast')"));
        w.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (1, 'E. coli')"));
        KeyedComboBox cb;
        populateLocations(dmod, &cb);
        QCOMPARE(cb.codedItems()->items(), (QStringList{QStringLiteral("Select location"), QStringLiteral("Freezer A"),
                                                        QStringLiteral("Rack 2"), QStringLiteral("Shelf")}));
        // The locations come in text order ("Freezer A", "Rack 2", "Shelf"), so the keys read 9,
        // 5, 2, not ID order or insert order.
        QCOMPARE(keysOf(cb), (QList<int>{0, 9, 5, 2}));

        // Refilling the same box with species replaces every location item.
        populateSpecies(dmod, &cb);
        QCOMPARE(cb.codedItems()->items(),
                 (QStringList{QStringLiteral("All species"), QStringLiteral("E. coli"), QStringLiteral("Yeast")}));
        QCOMPARE(keysOf(cb), (QList<int>{0, 1, 4}));

        // Refilled after a location was deleted: keys match the texts index for index.
        w.exec(QStringLiteral("DELETE FROM LOCATIONS WHERE ID = 9"));
        populateLocations(dmod, &cb);
        QCOMPARE(keysOf(cb), (QList<int>{0, 5, 2}));
        cb.show();
        // From the selected placeholder, one Down arrow lands on index 1. Its key must be 5 now
        // that ID 9 is gone.
        QTest::keyClick(&cb, Qt::Key_Down);
        QCOMPARE(cb.currentText(), QStringLiteral("Rack 2"));
        QCOMPARE(cb.keyValue(), 5);
    }

    void plasmidsFollowTheSearch()
    {
        TestWorld w;
        DataModule &dmod = w.openData();
        w.exec(QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO) VALUES (1, 'pA', 2)"));
        w.exec(QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO) VALUES (2, 'pB', 1)"));
        w.exec(QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO) VALUES (3, 'pC', 3)"));
        KeyedComboBox cb;
        populatePlasmids(dmod, &cb);
        // The plasmids follow PLASMIDNO: pB has number 1, pA number 2 and pC number 3.
        QCOMPARE(cb.codedItems()->items(), (QStringList{QStringLiteral("Select plasmid"), QStringLiteral("pB"),
                                                        QStringLiteral("pA"), QStringLiteral("pC")}));
        QCOMPARE(keysOf(cb), (QList<int>{0, 2, 1, 3}));

        // A search on the plasmid page narrows the picker to its result.
        dmod.query(Kind::Plasmid)
            ->setSql(
                {QStringLiteral("select * from plasmid where name <> 'pB'"), QStringLiteral("order by plasmidno")});
        // The fill reads the plasmid query's current SQL, which now excludes pB. So after the
        // placeholder only the keys 1 and 3 remain.
        populatePlasmids(dmod, &cb);
        QCOMPARE(keysOf(cb), (QList<int>{0, 1, 3}));
    }
};

QTEST_MAIN(TestPopulate)
#include "tst_populate.moc"
