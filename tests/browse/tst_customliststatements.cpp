// The statements that put records on a custom list, take them off and clear
// the list; the custom-list menu texts; the colour-mark statements.
#include "browse/customliststatements.h"
#include "browse/markstatements.h"
#include "core/errors.h"

#include <QTest>

using namespace brevanta;

namespace
{

// Converts a UTF-8 literal to a QString so each expected text in a data row has the exact type
// that its QString column and QFETCH expect.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Checks the statement builders as plain values. None of these tests touch a database: each one
// compares the built SQL text, the bound parameter name and the bound value with fixed
// expectations.
class TestCustomListStatements : public QObject
{
    Q_OBJECT

private slots:
    void flagStatements_data()
    {
        // The kind travels as int because an int column needs no metatype registration, and each
        // test casts it back to Kind.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("setText");
        QTest::addColumn<QString>("clearText");
        QTest::addColumn<QString>("param");
        // setText stops at "WHERE ID = " because the test appends the record id itself. clearText
        // has no WHERE, so it covers every row of the table. The inventory row differs from the
        // others: its column and parameter are both CUSTOMID, in upper case.
        QTest::newRow("strains") << static_cast<int>(Kind::Strain)
                                 << u("UPDATE STRAINS SET CUSTOMSTRAIN = :customstrain WHERE ID = ")
                                 << u("UPDATE STRAINS SET CUSTOMSTRAIN = :customstrain") << u("customstrain");
        QTest::newRow("oligos") << static_cast<int>(Kind::Oligo)
                                << u("UPDATE OLIGO SET CUSTOMOLIGO = :customoligo WHERE ID = ")
                                << u("UPDATE OLIGO SET CUSTOMOLIGO = :customoligo") << u("customoligo");
        QTest::newRow("plasmids") << static_cast<int>(Kind::Plasmid)
                                  << u("UPDATE PLASMID SET CUSTOMPLASMID = :customplasmid WHERE ID = ")
                                  << u("UPDATE PLASMID SET CUSTOMPLASMID = :customplasmid") << u("customplasmid");
        QTest::newRow("antibodies") << static_cast<int>(Kind::Antibody)
                                    << u("UPDATE ANTIBODY SET CUSTOMANTIBODY = :customantibody WHERE ID = ")
                                    << u("UPDATE ANTIBODY SET CUSTOMANTIBODY = :customantibody") << u("customantibody");
        QTest::newRow("inventory") << static_cast<int>(Kind::Inventory)
                                   << u("UPDATE INVENTORY SET CUSTOMID = :CUSTOMID WHERE ID = ")
                                   << u("UPDATE INVENTORY SET CUSTOMID = :CUSTOMID") << u("CUSTOMID");
    }
    // setFlag(kind, value, id) adds the record with value 1 and takes it off with 0; only the id
    // goes into the text. For example, id 42 turns setText into "...WHERE ID = 42", while the
    // value stays apart in the statement so the caller can bind it under param.
    void flagStatements()
    {
        QFETCH(int, kind);
        QFETCH(QString, setText);
        QFETCH(QString, clearText);
        QFETCH(QString, param);
        const Kind k = static_cast<Kind>(kind);

        const FlagStatement add = CustomListStatements::setFlag(k, 1, 42);
        QCOMPARE(add.text, setText + u("42"));
        QCOMPARE(add.param, param);
        QCOMPARE(add.value, 1);
        const FlagStatement remove = CustomListStatements::setFlag(k, 0, 7);
        QCOMPARE(remove.text, setText + u("7"));
        // For the removal only the text and the value are checked; the parameter name was already
        // checked on the adding statement.
        QCOMPARE(remove.value, 0);
        // Clearing binds 0 under the same parameter name, so it empties the whole list in one
        // statement.
        const FlagStatement clear = CustomListStatements::clearFlags(k);
        QCOMPARE(clear.text, clearText);
        QCOMPARE(clear.param, param);
        QCOMPARE(clear.value, 0);
    }

    // Each row holds the menu item's object name, its position, three captions (after a count of
    // 4, a change to 5 and a change to 0), the caption after clearing, and the added-message for
    // several records and for one.
    void menuTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("counted4");
        QTest::addColumn<QString>("changed5");
        QTest::addColumn<QString>("changed0");
        QTest::addColumn<QString>("cleared");
        QTest::addColumn<QString>("several");
        QTest::addColumn<QString>("one");
        // The menu item names differ in case from kind to kind ("OligosMenu1", "Plasmidsmenu1")
        // and are compared exactly. Positions run 0 to 4 in the row order.
        QTest::newRow("strains") << static_cast<int>(Kind::Strain) << u("Strains1") << 0 << u("Strains (4)")
                                 << u("Strains (5)") << u("Strains") << u("Strains")
                                 << u("Strains added to custom list.") << u("Strain added to custom list.");
        QTest::newRow("oligos") << static_cast<int>(Kind::Oligo) << u("OligosMenu1") << 1 << u("Oligos (4)")
                                << u("Oligos (5)") << u("Oligos") << u("Oligos") << u("Oligos added to custom list.")
                                << u("Oligo added to custom list.");
        QTest::newRow("plasmids") << static_cast<int>(Kind::Plasmid) << u("Plasmidsmenu1") << 2 << u("Plasmids (4)")
                                  << u("Plasmids (5)") << u("Plasmids") << u("Plasmids")
                                  << u("Plasmids added to custom list.") << u("Plasmid added to custom list.");
        // The count refresh writes a blank after the parenthesis for
        // antibodies and inventories; clearing antibodies says "Antibody".
        QTest::newRow("antibodies") << static_cast<int>(Kind::Antibody) << u("Antibodies1") << 3 << u("Antibodies ( 4)")
                                    << u("Antibodies (5)") << u("Antibodies") << u("Antibody")
                                    << u("Antibodies added to custom list.") << u("Antibody added to custom list.");
        QTest::newRow("inventory") << static_cast<int>(Kind::Inventory) << u("Inventories1") << 4
                                   << u("Inventories ( 4)") << u("Inventories (5)") << u("Inventories")
                                   << u("Inventories") << u("Inventories added to custom list.")
                                   << u("Inventory added to custom list.");
    }
    // countCaption and changeCaption are separate builders because they format differently: for
    // antibodies and inventories only the count writes a blank inside the parenthesis. A change to
    // 0 gives the bare plural with no parenthesis. addedMessage takes true for several records
    // (plural) and false for one (singular).
    void menuTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, item);
        QFETCH(int, position);
        QFETCH(QString, counted4);
        QFETCH(QString, changed5);
        QFETCH(QString, changed0);
        QFETCH(QString, cleared);
        QFETCH(QString, several);
        QFETCH(QString, one);
        const Kind k = static_cast<Kind>(kind);
        QCOMPARE(CustomListStatements::menuItemName(k), item);
        QCOMPARE(CustomListStatements::menuPosition(k), position);
        QCOMPARE(CustomListStatements::countCaption(k, 4), counted4);
        QCOMPARE(CustomListStatements::changeCaption(k, 5), changed5);
        QCOMPARE(CustomListStatements::changeCaption(k, 0), changed0);
        QCOMPARE(CustomListStatements::clearedCaption(k), cleared);
        QCOMPARE(CustomListStatements::addedMessage(k, true), several);
        QCOMPARE(CustomListStatements::addedMessage(k, false), one);
    }

    // Species and User have no custom-list column. Asking for one throws AppError instead of
    // returning an empty statement, and the macro passes only if that exception type comes out.
    void noCustomListForReferenceKinds()
    {
        QVERIFY_THROWS_EXCEPTION(AppError, CustomListStatements::setFlag(Kind::Species, 1, 1));
        QVERIFY_THROWS_EXCEPTION(AppError, CustomListStatements::clearFlags(Kind::User));
    }

    // Marks reach one more kind than custom lists do: species has a COLOR column too. The
    // placeholder in every text is the lower-case ":color".
    void markStatements_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("strains") << static_cast<int>(Kind::Strain)
                                 << u("UPDATE STRAINS SET COLOR = :color WHERE ID = ");
        QTest::newRow("plasmids") << static_cast<int>(Kind::Plasmid)
                                  << u("UPDATE PLASMID SET COLOR = :color WHERE ID = ");
        QTest::newRow("oligos") << static_cast<int>(Kind::Oligo) << u("UPDATE OLIGO SET COLOR = :color WHERE ID = ");
        QTest::newRow("antibodies") << static_cast<int>(Kind::Antibody)
                                    << u("UPDATE ANTIBODY SET COLOR = :color WHERE ID = ");
        QTest::newRow("inventory") << static_cast<int>(Kind::Inventory)
                                   << u("UPDATE INVENTORY SET COLOR = :color WHERE ID = ");
        QTest::newRow("species") << static_cast<int>(Kind::Species)
                                 << u("UPDATE SPECIES SET COLOR = :color WHERE ID = ");
    }
    // mark(kind, value, id) returns the same FlagStatement shape as setFlag. Upper-casing the
    // parameter name lets it match whatever case it is stored in. Unmarking with value 0 is
    // checked only for its value.
    void markStatements()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        const Kind k = static_cast<Kind>(kind);
        QVERIFY(MarkStatements::hasMarks(k));
        const FlagStatement on = MarkStatements::mark(k, 1, 17);
        QCOMPARE(on.text, text + u("17"));
        QCOMPARE(on.param.toUpper(), u("COLOR"));
        QCOMPARE(on.value, 1);
        QCOMPARE(MarkStatements::mark(k, 0, 3).value, 0);
    }

    // hasMarks is checked alongside the throw so that callers can use it as the guard that keeps
    // them from reaching the AppError.
    void noMarksOnLocationsAntibioticsAccounts()
    {
        for (Kind k : {Kind::Location, Kind::Antibiotic, Kind::User}) {
            QVERIFY(!MarkStatements::hasMarks(k));
            QVERIFY_THROWS_EXCEPTION(AppError, MarkStatements::mark(k, 1, 1));
        }
    }
};

// Only strings are tested, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestCustomListStatements)
#include "tst_customliststatements.moc"
