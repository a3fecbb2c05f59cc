// The strain dialogs' own behaviour: renumbering on a change of species and
// the plasmid picker that appends names and markers.

#include "recordtesting.h"

#include <QTest>

using namespace brevanta;

namespace
{

// Picks the item at index as a user does, with the arrow keys.
void pick(KeyedComboBox *cb, int index)
{
    cb->setFocus();
    // index must lie within the list: each key press moves one item, and the loops only end when
    // they reach it.
    while (cb->currentIndex() < index)
        QTest::keyClick(cb, Qt::Key_Down);
    while (cb->currentIndex() > index)
        QTest::keyClick(cb, Qt::Key_Up);
}

// Splits on single spaces and keeps the order, so "pA pA" gives two equal entries.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

// Returns null if the control is missing or is not a QPushButton.
QPushButton *addButton(RecordDialog &d)
{
    return qobject_cast<QPushButton *>(d.control(QStringLiteral("AddPlasmidButton")));
}

} // namespace

// Each test seeds a fresh RecordWorld and queues one script. The script drives a strain dialog
// through its species combo, number box or plasmid picker, then the test checks what was saved.
class TestStrainDialog : public QObject
{
    Q_OBJECT

    static QStringList speciesAndStrains()
    {
        // Yeast (key 2) has strains numbered 1 and 3, and E. coli (key 4) one numbered 6. The next
        // numbers are therefore 4 and 7, and 1 for a key with no strains.
        return {QStringLiteral("INSERT INTO SPECIES (ID, NAME, COLOR) VALUES (2, 'Yeast', 0)"),
                QStringLiteral("INSERT INTO SPECIES (ID, NAME, COLOR) VALUES (4, 'E. coli', 0)"),
                QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO) VALUES (1, 'y1', 2, 1)"),
                QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO) VALUES (2, 'y3', 2, 3)"),
                QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO) VALUES (3, 'e6', 4, 6)")};
    }

private slots:
    void newStrainRenumbersOnSpeciesChange()
    {
        RecordWorld r;
        r.seed(speciesAndStrains());
        // Opens the new dialog on Yeast.
        r.context.species = 2;
        r.context.scripts << [](RecordDialog &d) {
            KeyedComboBox *species = d.combo(QStringLiteral("SPECIESIDCB"));
            // Index 0 is "All species" with key 0; the seeded species follow in order.
            QCOMPARE(species->codedItems()->items(),
                     (QStringList{QStringLiteral("All species"), QStringLiteral("Yeast"), QStringLiteral("E. coli")}));
            QCOMPARE(species->keyValue(), 2);
            // Yeast's highest number is 3, so 4 is proposed.
            QCOMPARE(d.text(QStringLiteral("STRAINNO")), QStringLiteral("4"));
            // The location and plasmid combos start on key 0.
            QCOMPARE(d.combo(QStringLiteral("LocationCB"))->keyValue(), 0);
            QCOMPARE(d.combo(QStringLiteral("StrainPlasmidCB"))->keyValue(), 0);
            typeInto(d, QStringLiteral("STRAINNO"), QStringLiteral("99"));
            pick(species, 2); // E. coli: whatever was typed is replaced
            QCOMPARE(species->keyValue(), 4);
            // E. coli's highest number is 6, so 7 is proposed.
            QCOMPARE(d.text(QStringLiteral("STRAINNO")), QStringLiteral("7"));
            pick(species, 0); // All species: key 0 has no strains yet
            QCOMPARE(d.text(QStringLiteral("STRAINNO")), QStringLiteral("1"));
            // Going back to E. coli makes the save store number 7 under key 4.
            pick(species, 2);
            clickSave(d);
        };
        // The new strain gets id 4, after the three seeded strains.
        r.workflow.create(Kind::Strain);
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 4, QStringLiteral("STRAINNO")).toInt(), 7);
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 4, QStringLiteral("SPECIESID")).toInt(), 4);
    }

    void filterOnAllSpecies()
    {
        RecordWorld r;
        r.seed(speciesAndStrains());
        // Species 0 opens the dialog on "All species" at index 0, proposes 1 and saves key 0.
        r.context.species = 0;
        r.context.scripts << [](RecordDialog &d) {
            QCOMPARE(d.combo(QStringLiteral("SPECIESIDCB"))->currentIndex(), 0);
            QCOMPARE(d.text(QStringLiteral("STRAINNO")), QStringLiteral("1"));
            clickSave(d);
        };
        r.workflow.create(Kind::Strain);
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 4, QStringLiteral("SPECIESID")).toInt(), 0);
    }

    // Editing a strain keeps its number when the species changes, while the new species key 4 is
    // still saved.
    void editKeepsNumberOnSpeciesChange()
    {
        RecordWorld r;
        r.seed(speciesAndStrains());
        r.select(Kind::Strain, 2);
        r.context.scripts << [](RecordDialog &d) {
            KeyedComboBox *species = d.combo(QStringLiteral("SPECIESIDCB"));
            QCOMPARE(species->keyValue(), 2);
            QCOMPARE(d.text(QStringLiteral("STRAINNO")), QStringLiteral("3"));
            pick(species, 2);
            QCOMPARE(d.text(QStringLiteral("STRAINNO")), QStringLiteral("3"));
            clickSave(d);
        };
        r.workflow.editCurrent(Kind::Strain);
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 2, QStringLiteral("STRAINNO")).toInt(), 3);
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 2, QStringLiteral("SPECIESID")).toInt(), 4);
    }

    // Species 9 and location 8 appear in no list, since neither table is seeded. Both combos open
    // with no item, and the save writes -1 over the stored 9 and 8.
    void editWithSpeciesMissingFromListSavesMinusOne()
    {
        RecordWorld r;
        r.seed(
            {QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, LOCATION) VALUES (1, 'x', 9, 1, 8)")});
        r.context.scripts << [](RecordDialog &d) {
            QCOMPARE(d.combo(QStringLiteral("SPECIESIDCB"))->currentIndex(), -1);
            QCOMPARE(d.combo(QStringLiteral("LocationCB"))->keyValue(), -1);
            clickSave(d);
        };
        r.workflow.editCurrent(Kind::Strain);
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 1, QStringLiteral("SPECIESID")).toInt(), -1);
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 1, QStringLiteral("LOCATION")).toInt(), -1);
    }

    // Each row gives the plasmids picked in order, the marker text typed first, and the expected
    // plasmid and marker boxes afterwards.
    void plasmidPicker_data()
    {
        QTest::addColumn<QStringList>("picks"); // plasmid names added, in order
        QTest::addColumn<QString>("markersBefore");
        QTest::addColumn<QString>("plasmids");
        QTest::addColumn<QString>("markers");
        // Picked names are joined with ", ", and each picked plasmid's marker is appended in the
        // same way.
        QTest::newRow("two with markers") << words("pA pB") << ""
                                          << "pA, pB"
                                          << "Amp, Kan";
        // pC's marker is null, so the marker box keeps what was typed.
        QTest::newRow("no marker keeps the box") << words("pC") << "Amp"
                                                 << "pC"
                                                 << "Amp";
        // An empty marker box gets the marker alone, with no ", " in front.
        QTest::newRow("no leading separator") << words("pT") << ""
                                              << "pT"
                                              << "Tet";
        // Repeats are not filtered: picking pA twice appends it twice.
        QTest::newRow("same plasmid twice") << words("pA pA") << ""
                                            << "pA, pA"
                                            << "Amp, Amp";
        // Appended markers go after any text already typed.
        QTest::newRow("typed marker kept") << words("pB") << "Hyg"
                                           << "pB"
                                           << "Hyg, Kan";
    }
    void plasmidPicker()
    {
        QFETCH(QStringList, picks);
        QFETCH(QString, markersBefore);
        QFETCH(QString, plasmids);
        QFETCH(QString, markers);
        RecordWorld r;
        // The markers are Amp, Kan, none and Tet for pA, pB, pC and pT.
        r.seed({QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO, SELMARKER) VALUES (11, 'pA', 1, 'Amp')"),
                QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO, SELMARKER) VALUES (12, 'pB', 2, 'Kan')"),
                QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO, SELMARKER) VALUES (13, 'pC', 3, NULL)"),
                QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO, SELMARKER) VALUES (14, 'pT', 4, 'Tet')")});
        r.context.scripts << [&](RecordDialog &d) {
            KeyedComboBox *picker = d.combo(QStringLiteral("StrainPlasmidCB"));
            // "Select plasmid" sits at index 0, and while it is chosen Add stays disabled.
            QCOMPARE(picker->codedItems()->items(),
                     (QStringList{QStringLiteral("Select plasmid"), QStringLiteral("pA"), QStringLiteral("pB"),
                                  QStringLiteral("pC"), QStringLiteral("pT")}));
            QVERIFY(!addButton(d)->isEnabled());
            typeInto(d, QStringLiteral("SELMARKER"), markersBefore);
            for (const QString &name : picks) {
                // indexOf on the shown items gives the target index for the arrow keys.
                pick(picker, picker->codedItems()->items().indexOf(name));
                QVERIFY(addButton(d)->isEnabled());
                QTest::mouseClick(addButton(d), Qt::LeftButton);
                // The picker keeps its choice and "Add" stays enabled.
                QCOMPARE(picker->currentText(), name);
                QVERIFY(addButton(d)->isEnabled());
            }
            QCOMPARE(d.text(QStringLiteral("ALLPLASMIDS")), plasmids);
            QCOMPARE(d.text(QStringLiteral("SELMARKER")), markers);
            // Returning to index 0 disables Add again.
            pick(picker, 0);
            QVERIFY(!addButton(d)->isEnabled());
            clickSave(d);
        };
        // The new strain gets id 1 because STRAINS starts empty; its saved columns must match the
        // boxes.
        r.workflow.create(Kind::Strain);
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 1, QStringLiteral("ALLPLASMIDS")).toString(), plasmids);
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 1, QStringLiteral("SELMARKER")).toString(), markers);
    }

    void editFillsEveryBox()
    {
        RecordWorld r;
        // COMMENT2 is seeded as null, and 6 is the only location.
        r.seed({QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT, COLOR) VALUES (6, 'Freezer', 0)"),
                QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, SELMARKER, OTHERMARKER, GENOTYPE, "
                               "PHENOTYPE, ORGIN, PROJECT, KEYWORD, REFERENCE, COMMENT1, COMMENT2, LOCATION, "
                               "ALLPLASMIDS, STRAINPOSITION, COLOR) VALUES (1, 'n', 0, 12, 'sm', 'om', 'g', 'p', 'o', "
                               "'pr', 'k', 'r', 'c1', NULL, 6, 'ap', 'sp', 1)")});
        r.context.scripts << [](RecordDialog &d) {
            // Some control names differ from the column names: the name box is STRAINNAMEEDIT and
            // the position box is "strainposition".
            const QList<QPair<QString, QString>> expected{{QStringLiteral("STRAINNO"), QStringLiteral("12")},
                                                          {QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("n")},
                                                          {QStringLiteral("SELMARKER"), QStringLiteral("sm")},
                                                          {QStringLiteral("OTHERMARKER"), QStringLiteral("om")},
                                                          {QStringLiteral("GENOTYPE"), QStringLiteral("g")},
                                                          {QStringLiteral("PHENOTYPE"), QStringLiteral("p")},
                                                          {QStringLiteral("ORGIN"), QStringLiteral("o")},
                                                          {QStringLiteral("PROJECT"), QStringLiteral("pr")},
                                                          {QStringLiteral("KEYWORD"), QStringLiteral("k")},
                                                          {QStringLiteral("REFERENCE"), QStringLiteral("r")},
                                                          {QStringLiteral("COMMENT1"), QStringLiteral("c1")},
                                                          {QStringLiteral("COMMENT2"), QString()},
                                                          {QStringLiteral("ALLPLASMIDS"), QStringLiteral("ap")},
                                                          {QStringLiteral("strainposition"), QStringLiteral("sp")}};
            for (const auto &[box, text] : expected)
                QCOMPARE(d.text(box), text);
            // The location combo shows the text of location 6.
            QCOMPARE(d.combo(QStringLiteral("LocationCB"))->currentText(), QStringLiteral("Freezer"));
            // Species 0 selects key 0, the "All species" entry.
            QCOMPARE(d.combo(QStringLiteral("SPECIESIDCB"))->keyValue(), 0);
            clickSave(d);
        };
        r.workflow.editCurrent(Kind::Strain);
        // Colour, time stamp and custom-list flag are not touched; the null comment comes back as an empty text.
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 1, QStringLiteral("COLOR")).toInt(), 1);
        QVERIFY(r.value(QStringLiteral("STRAINS"), 1, QStringLiteral("TIMEADDED")).isNull());
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 1, QStringLiteral("COMMENT2")).toString(), QString());
        QVERIFY(!r.value(QStringLiteral("STRAINS"), 1, QStringLiteral("COMMENT2")).isNull());
        // The location stays 6 because the combo found it, unlike the missing location in the -1
        // test above.
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 1, QStringLiteral("LOCATION")).toInt(), 6);
    }
};

QTEST_MAIN(TestStrainDialog)
#include "tst_straindialog.moc"
