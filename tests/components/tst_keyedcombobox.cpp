/*
 * Exercises KeyList, the growable int list behind KeyedComboBox, and the combo box that pairs each
 * item text with an integer key. The list tests pin the capacity steps, the bounds checks and the
 * state each operation leaves behind. The combo tests add items through codedItems(), which shares
 * the very key list that keys() returns. They check that texts and keys stay index for index under
 * adding, removing, clearing and sorting. A selection made from code through setKeyValue and one
 * made with the keyboard are told apart by which spied signals fire.
 */
#include "components/keyedcombobox.h"

#include <QSignalSpy>
#include <QTest>

using namespace brevanta;

namespace
{
// Which list operation a row of invalidIndex_data runs.
enum Op { GetAt, PutAt, DeleteAt, InsertAt, LastOfEmpty, SetCountTo, SetCapacityTo };
} // namespace

// Each slot builds its own KeyList or combo box, so no state passes from one test to the next.
class TestKeyedComboBox : public QObject
{
    Q_OBJECT

private slots:
    // The expected capacities trace the growth steps. The capacity is 0 until the first add, then
    // 4, 8, 16 and 32, then 48 and 64 for the 33rd and 49th items. So 5 items sit in 8 slots and
    // 17 items in 32.
    void growth_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("capacity");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("1") << 1 << 4;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("5") << 5 << 8;
        QTest::newRow("8") << 8 << 8;
        QTest::newRow("9") << 9 << 16;
        QTest::newRow("17") << 17 << 32;
        QTest::newRow("33") << 33 << 48;
        QTest::newRow("49") << 49 << 64;
    }
    void growth()
    {
        QFETCH(int, items);
        QFETCH(int, capacity);
        KeyList list;
        for (int i = 0; i < items; ++i)
            QCOMPARE(list.add(i * 10), i);
        QCOMPARE(list.count(), items);
        QCOMPARE(list.capacity(), capacity);
        // Reading every slot back shows that each growth step kept the values in order.
        for (int i = 0; i < items; ++i)
            QCOMPARE(list[i], i * 10);
    }

    // Each row pairs an operation with an argument just outside what it accepts on a three-item
    // list. insert takes 3, an append, but not 4. setCapacity refuses 2 because that would drop an
    // item. setCount and setCapacity both stop at MaxListSize.
    void invalidIndex_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("arg");
        // The list holds 3 items.
        QTest::newRow("get -1") << int(GetAt) << -1;
        QTest::newRow("get count") << int(GetAt) << 3;
        QTest::newRow("put count") << int(PutAt) << 3;
        QTest::newRow("delete count") << int(DeleteAt) << 3;
        QTest::newRow("delete -1") << int(DeleteAt) << -1;
        QTest::newRow("insert past count") << int(InsertAt) << 4;
        QTest::newRow("insert -1") << int(InsertAt) << -1;
        QTest::newRow("last of empty") << int(LastOfEmpty) << 0;
        QTest::newRow("count -1") << int(SetCountTo) << -1;
        QTest::newRow("count past max") << int(SetCountTo) << KeyList::MaxListSize + 1;
        QTest::newRow("capacity below count") << int(SetCapacityTo) << 2;
        QTest::newRow("capacity past max") << int(SetCapacityTo) << KeyList::MaxListSize + 1;
    }
    void invalidIndex()
    {
        QFETCH(int, op);
        QFETCH(int, arg);
        KeyList list;
        list.add(1);
        list.add(2);
        list.add(3);
        // A second list kept empty, so last() is tried with nothing in it while list keeps its
        // three items for the checks at the end.
        KeyList empty;
        try {
            switch (Op(op)) {
            case GetAt:
                list.at(arg);
                break;
            case PutAt:
                list.put(arg, 7);
                break;
            case DeleteAt:
                list.remove(arg);
                break;
            case InsertAt:
                list.insert(arg, 7);
                break;
            case LastOfEmpty:
                empty.last();
                break;
            case SetCountTo:
                list.setCount(arg);
                break;
            case SetCapacityTo:
                list.setCapacity(arg);
                break;
            }
            // Reached only when the operation returned without raising EListError, which fails the
            // row.
            QFAIL("no list error");
        } catch (const EListError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid index"));
        }
        // A rejected call must leave the list as it was: three items, with 3 still in the last
        // slot.
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.at(2), 3);
    }

    void operations()
    {
        KeyList list;
        // The value 5 is added twice, so indexOf can be checked for the first match.
        for (int v : {5, 9, 5, 2})
            list.add(v);
        // With 5 at both index 0 and index 2, indexOf returns the lower index. A value that is
        // absent gives -1.
        QCOMPARE(list.indexOf(5), 0);
        QCOMPARE(list.indexOf(2), 3);
        QCOMPARE(list.indexOf(42), -1);
        QCOMPARE(list.last(), 2);

        list.insert(1, 7); // 5 7 9 5 2
        list.insert(5, 8); // at the end
        QCOMPARE(list.count(), 6);
        // Six items overflow the first four slots, so the capacity steps to 8, as in growth.
        QCOMPARE(list.capacity(), 8);
        const QList<int> expected{5, 7, 9, 5, 2, 8};
        for (int i = 0; i < list.count(); ++i)
            QCOMPARE(list.data()[i], expected[i]);

        list.remove(0); // 7 9 5 2 8; the capacity stays
        QCOMPARE(list.at(0), 7);
        QCOMPARE(list.count(), 5);
        QCOMPARE(list.capacity(), 8);

        list.put(1, 11);
        QCOMPARE(list.at(1), 11);

        // A larger count raises the capacity and fills the new slots with 0.
        list.setCount(12);
        // The capacity becomes exactly 12, not the next growth step. The five old items keep their
        // places, so 8 is still at index 4.
        QCOMPARE(list.capacity(), 12);
        QCOMPARE(list.at(4), 8);
        QCOMPARE(list.at(11), 0);
        // Shrinking to 2 and growing back to 4 zeroes slot 3 instead of showing the 2 it held
        // before, so a shrink keeps no old values for later.
        list.setCount(2);
        list.setCount(4);
        QCOMPARE(list.at(3), 0);

        // Raising only the capacity keeps the count and the contents.
        list.setCapacity(100);
        QCOMPARE(list.capacity(), 100);
        QCOMPARE(list.at(1), 11);

        // clear releases the storage too: the capacity goes back to 0, not only the count.
        list.clear();
        QCOMPARE(list.count(), 0);
        QCOMPARE(list.capacity(), 0);
    }

    void comboStartsEmpty()
    {
        KeyedComboBox cb;
        // -1 is the key reported while no item is selected.
        QCOMPARE(cb.keyValue(), -1);
        QCOMPARE(cb.keys()->count(), 0);
        QVERIFY(!cb.isEditable());
        // The two pointers are compared, so the combo and its coded items name one shared key
        // list.
        QCOMPARE(cb.codedItems()->keys(), cb.keys());
    }

    // The items hold keys 0, 5, 9, 5 in that order. index is where setKeyValue should land, and
    // keyValue is what the box then reports. Key 5 appears twice and selects index 1, the first
    // match. Keys 7 and -1 match no item and leave nothing selected.
    void comboKeyValue_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("keyValue");
        QTest::newRow("third item") << 9 << 2 << 9;
        QTest::newRow("first item") << 0 << 0 << 0;
        QTest::newRow("absent key") << 7 << -1 << -1;
        QTest::newRow("minus one") << -1 << -1 << -1;
        QTest::newRow("shared key selects the first") << 5 << 1 << 5;
    }
    void comboKeyValue()
    {
        QFETCH(int, key);
        QFETCH(int, index);
        QFETCH(int, keyValue);
        KeyedComboBox cb;
        cb.codedItems()->add(0, QStringLiteral("Select location"));
        cb.codedItems()->add(5, QStringLiteral("Freezer A"));
        cb.codedItems()->add(9, QStringLiteral("Rack 2"));
        cb.codedItems()->add(5, QStringLiteral("Freezer A again"));
        // Adding items selects nothing.
        QCOMPARE(cb.currentIndex(), -1);
        QCOMPARE(cb.keyValue(), -1);

        QSignalSpy keyChanged(&cb, &KeyedComboBox::keyChanged);
        QSignalSpy changed(&cb, &KeyedComboBox::changed);
        // Key 2 is absent, so this first call leaves no selection, and the spies count it as well.
        cb.setKeyValue(2); // something else first
        cb.setKeyValue(key);
        QCOMPARE(cb.currentIndex(), index);
        QCOMPARE(cb.keyValue(), keyValue);
        // keyChanged fires on every setKeyValue, even in the absent-key rows where the key stays
        // -1 across both calls.
        QCOMPARE(keyChanged.count(), 2);
        QCOMPARE(keyChanged.last().at(0).toInt(), keyValue);
        // Setting the key from code is no change by the user.
        QCOMPARE(changed.count(), 0);
    }

    void comboUserPick()
    {
        KeyedComboBox cb;
        cb.codedItems()->add(0, QStringLiteral("Select location"));
        cb.codedItems()->add(5, QStringLiteral("Freezer A"));
        cb.codedItems()->add(9, QStringLiteral("Rack 2"));
        cb.setKeyValue(0);
        QList<int> seenInChange;
        // The lambda reads keyValue inside changed. The recorded 5 and 9 show that the key is
        // already updated when changed fires.
        connect(&cb, &KeyedComboBox::changed, this, [&] { seenInChange << cb.keyValue(); });
        QSignalSpy keyChanged(&cb, &KeyedComboBox::keyChanged);
        // The box is shown so that the simulated key clicks reach it.
        cb.show();
        // From index 0, each Down arrow moves one item: first to key 5, then to key 9.
        QTest::keyClick(&cb, Qt::Key_Down);
        QTest::keyClick(&cb, Qt::Key_Down);
        QCOMPARE(seenInChange, (QList<int>{5, 9}));
        // A pick by the user emits keyChanged as well as changed, once for each move.
        QCOMPARE(keyChanged.count(), 2);
        QCOMPARE(cb.keyValue(), 9);
    }

    void comboFirstAndClear()
    {
        KeyedComboBox cb;
        // With no items, selectFirst raises EListError rather than doing nothing.
        QVERIFY_THROWS_EXCEPTION(EListError, cb.selectFirst());
        cb.codedItems()->add(4, QStringLiteral("a"));
        cb.codedItems()->add(8, QStringLiteral("b"));
        cb.setKeyValue(8);
        cb.selectFirst();
        QCOMPARE(cb.keyValue(), 4);
        QCOMPARE(cb.currentIndex(), 0);
        // clear empties texts and keys together and leaves no selection, so the key reads -1.
        cb.clear();
        QCOMPARE(cb.count(), 0);
        QCOMPARE(cb.keys()->count(), 0);
        QCOMPARE(cb.currentIndex(), -1);
        QCOMPARE(cb.keyValue(), -1);
    }

    void codedItemsDelete()
    {
        KeyedComboBox cb;
        cb.codedItems()->add(0, QStringLiteral("Select location"));
        cb.codedItems()->add(5, QStringLiteral("Freezer A"));
        cb.codedItems()->add(9, QStringLiteral("Rack 2"));
        // remove takes a key, not an index. No item has key 7, so nothing changes.
        cb.codedItems()->remove(7); // not present: nothing changes
        QCOMPARE(cb.codedItems()->items(), (QStringList{QStringLiteral("Select location"), QStringLiteral("Freezer A"),
                                                        QStringLiteral("Rack 2")}));
        QCOMPARE(cb.keys()->count(), 3);
        // Removing key 5 drops its text too. Key 9 moves up to index 1, next to "Rack 2".
        cb.codedItems()->remove(5);
        QCOMPARE(cb.codedItems()->items(), (QStringList{QStringLiteral("Select location"), QStringLiteral("Rack 2")}));
        QCOMPARE(cb.keys()->at(1), 9);
        cb.codedItems()->clear();
        QCOMPARE(cb.count(), 0);
        QCOMPARE(cb.keys()->count(), 0);
    }

    void sortedComboKeepsKeysInStep()
    {
        KeyedComboBox cb;
        cb.setSorted(true);
        cb.codedItems()->add(3, QStringLiteral("Rack"));
        cb.codedItems()->add(1, QStringLiteral("attic"));
        cb.codedItems()->add(2, QStringLiteral("Freezer"));
        // The order ignores case: "attic" comes before "Freezer", although lower-case letters sort
        // after upper-case ones by code value.
        QCOMPARE(cb.codedItems()->items(),
                 (QStringList{QStringLiteral("attic"), QStringLiteral("Freezer"), QStringLiteral("Rack")}));
        // Each key moves with its text. The keys read 1, 2, 3 after sorting, not the adding order
        // 3, 1, 2.
        QCOMPARE((QList<int>{cb.keys()->at(0), cb.keys()->at(1), cb.keys()->at(2)}), (QList<int>{1, 2, 3}));
        cb.setKeyValue(2);
        // setKeyValue finds key 2 at its sorted index, where the text is "Freezer".
        QCOMPARE(cb.currentText(), QStringLiteral("Freezer"));
    }
};

QTEST_MAIN(TestKeyedComboBox)
#include "tst_keyedcombobox.moc"
