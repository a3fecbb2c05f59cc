#include "components/keyedcombobox.h"

#include <QSignalSpy>
#include <QTest>

using namespace brevanta;

namespace
{
// Which list operation a row of invalidIndex_data runs.
enum Op { GetAt, PutAt, DeleteAt, InsertAt, LastOfEmpty, SetCountTo, SetCapacityTo };
} // namespace

class TestKeyedComboBox : public QObject
{
    Q_OBJECT

private slots:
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
            QCOMPARE(list.Add(i * 10), i);
        QCOMPARE(list.Count(), items);
        QCOMPARE(list.Capacity(), capacity);
        for (int i = 0; i < items; ++i)
            QCOMPARE(list[i], i * 10);
    }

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
        list.Add(1);
        list.Add(2);
        list.Add(3);
        KeyList empty;
        try {
            switch (Op(op)) {
            case GetAt:
                list.Get(arg);
                break;
            case PutAt:
                list.Put(arg, 7);
                break;
            case DeleteAt:
                list.Delete(arg);
                break;
            case InsertAt:
                list.Insert(arg, 7);
                break;
            case LastOfEmpty:
                empty.Last();
                break;
            case SetCountTo:
                list.SetCount(arg);
                break;
            case SetCapacityTo:
                list.SetCapacity(arg);
                break;
            }
            QFAIL("no list error");
        } catch (const EListError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid index"));
        }
        QCOMPARE(list.Count(), 3);
        QCOMPARE(list.Get(2), 3);
    }

    void operations()
    {
        KeyList list;
        for (int v : {5, 9, 5, 2})
            list.Add(v);
        QCOMPARE(list.IndexOf(5), 0);
        QCOMPARE(list.IndexOf(2), 3);
        QCOMPARE(list.IndexOf(42), -1);
        QCOMPARE(list.Last(), 2);

        list.Insert(1, 7); // 5 7 9 5 2
        list.Insert(5, 8); // at the end
        QCOMPARE(list.Count(), 6);
        QCOMPARE(list.Capacity(), 8);
        const QList<int> expected{5, 7, 9, 5, 2, 8};
        for (int i = 0; i < list.Count(); ++i)
            QCOMPARE(list.List()[i], expected[i]);

        list.Delete(0); // 7 9 5 2 8; the capacity stays
        QCOMPARE(list.Get(0), 7);
        QCOMPARE(list.Count(), 5);
        QCOMPARE(list.Capacity(), 8);

        list.Put(1, 11);
        QCOMPARE(list.Get(1), 11);

        // A larger count raises the capacity and fills the new slots with 0.
        list.SetCount(12);
        QCOMPARE(list.Capacity(), 12);
        QCOMPARE(list.Get(4), 8);
        QCOMPARE(list.Get(11), 0);
        list.SetCount(2);
        list.SetCount(4);
        QCOMPARE(list.Get(3), 0);

        list.SetCapacity(100);
        QCOMPARE(list.Capacity(), 100);
        QCOMPARE(list.Get(1), 11);

        list.Clear();
        QCOMPARE(list.Count(), 0);
        QCOMPARE(list.Capacity(), 0);
    }

    void comboStartsEmpty()
    {
        KeyedComboBox cb;
        QCOMPARE(cb.KeyValue(), -1);
        QCOMPARE(cb.Keys()->Count(), 0);
        QVERIFY(!cb.isEditable());
        QCOMPARE(cb.CodedItems()->Keys(), cb.Keys());
    }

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
        cb.CodedItems()->Add(0, QStringLiteral("Select location"));
        cb.CodedItems()->Add(5, QStringLiteral("Freezer A"));
        cb.CodedItems()->Add(9, QStringLiteral("Rack 2"));
        cb.CodedItems()->Add(5, QStringLiteral("Freezer A again"));
        // Adding items selects nothing.
        QCOMPARE(cb.currentIndex(), -1);
        QCOMPARE(cb.KeyValue(), -1);

        QSignalSpy keyChanged(&cb, &KeyedComboBox::keyChanged);
        QSignalSpy changed(&cb, &KeyedComboBox::changed);
        cb.SetKeyValue(2); // something else first
        cb.SetKeyValue(key);
        QCOMPARE(cb.currentIndex(), index);
        QCOMPARE(cb.KeyValue(), keyValue);
        QCOMPARE(keyChanged.count(), 2);
        QCOMPARE(keyChanged.last().at(0).toInt(), keyValue);
        // Setting the key from code is no change by the user.
        QCOMPARE(changed.count(), 0);
    }

    void comboUserPick()
    {
        KeyedComboBox cb;
        cb.CodedItems()->Add(0, QStringLiteral("Select location"));
        cb.CodedItems()->Add(5, QStringLiteral("Freezer A"));
        cb.CodedItems()->Add(9, QStringLiteral("Rack 2"));
        cb.SetKeyValue(0);
        QList<int> seenInChange;
        connect(&cb, &KeyedComboBox::changed, this, [&] { seenInChange << cb.KeyValue(); });
        QSignalSpy keyChanged(&cb, &KeyedComboBox::keyChanged);
        cb.show();
        QTest::keyClick(&cb, Qt::Key_Down);
        QTest::keyClick(&cb, Qt::Key_Down);
        QCOMPARE(seenInChange, (QList<int>{5, 9}));
        QCOMPARE(keyChanged.count(), 2);
        QCOMPARE(cb.KeyValue(), 9);
    }

    void comboFirstAndClear()
    {
        KeyedComboBox cb;
        QVERIFY_THROWS_EXCEPTION(EListError, cb.First());
        cb.CodedItems()->Add(4, QStringLiteral("a"));
        cb.CodedItems()->Add(8, QStringLiteral("b"));
        cb.SetKeyValue(8);
        cb.First();
        QCOMPARE(cb.KeyValue(), 4);
        QCOMPARE(cb.currentIndex(), 0);
        cb.clear();
        QCOMPARE(cb.count(), 0);
        QCOMPARE(cb.Keys()->Count(), 0);
        QCOMPARE(cb.currentIndex(), -1);
        QCOMPARE(cb.KeyValue(), -1);
    }

    void codedItemsDelete()
    {
        KeyedComboBox cb;
        cb.CodedItems()->Add(0, QStringLiteral("Select location"));
        cb.CodedItems()->Add(5, QStringLiteral("Freezer A"));
        cb.CodedItems()->Add(9, QStringLiteral("Rack 2"));
        cb.CodedItems()->Delete(7); // not present: nothing changes
        QCOMPARE(cb.CodedItems()->Items(), (QStringList{QStringLiteral("Select location"), QStringLiteral("Freezer A"),
                                                        QStringLiteral("Rack 2")}));
        QCOMPARE(cb.Keys()->Count(), 3);
        cb.CodedItems()->Delete(5);
        QCOMPARE(cb.CodedItems()->Items(), (QStringList{QStringLiteral("Select location"), QStringLiteral("Rack 2")}));
        QCOMPARE(cb.Keys()->Get(1), 9);
        cb.CodedItems()->Clear();
        QCOMPARE(cb.count(), 0);
        QCOMPARE(cb.Keys()->Count(), 0);
    }

    void sortedComboKeepsKeysInStep()
    {
        KeyedComboBox cb;
        cb.SetSorted(true);
        cb.CodedItems()->Add(3, QStringLiteral("Rack"));
        cb.CodedItems()->Add(1, QStringLiteral("attic"));
        cb.CodedItems()->Add(2, QStringLiteral("Freezer"));
        QCOMPARE(cb.CodedItems()->Items(),
                 (QStringList{QStringLiteral("attic"), QStringLiteral("Freezer"), QStringLiteral("Rack")}));
        QCOMPARE((QList<int>{cb.Keys()->Get(0), cb.Keys()->Get(1), cb.Keys()->Get(2)}), (QList<int>{1, 2, 3}));
        cb.SetKeyValue(2);
        QCOMPARE(cb.currentText(), QStringLiteral("Freezer"));
    }
};

QTEST_MAIN(TestKeyedComboBox)
#include "tst_keyedcombobox.moc"
