// The oligo dialogs' sequence: cleaned and checked on "Save", measured as the
// user types, "Length bp" following it, the reverse complement copied.

#include "core/settingsfile.h"
#include "records/oligosequencefields.h"
#include "records/recorddialogs.h"
#include "recordtesting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

using namespace brevanta;

namespace
{

// Drives the oligo record dialog and checks what reaches the OLIGO table and what the dialog
// shows. Each test either runs a script on the dialog that the workflow opens and then reads the
// stored row, or builds a dialog alone and sets its boxes directly. The sequence box is cleaned of
// digits and white space when it loses focus and again on "Save", with letter case kept. The
// cleaned letter count feeds "Length bp". A letter outside the nucleotide codes stops the save
// with one error, and a figures label and a reverse-complement button work from the same text.
const QString kSequence = QStringLiteral("SEQUENCE");
// Each name serves both as a control name in the dialog and as a column of the OLIGO table; the
// length is read back from the table as text, such as "23".
const QString kLength = QStringLiteral("LENGTHBP");

// Returns the text of the label named "SequenceFigures", which shows length, GC share and Tm, or a
// message about a bad letter, for the current sequence.
QString figures(RecordDialog &d)
{
    return d.findChild<QLabel *>(QStringLiteral("SequenceFigures"))->text();
}

} // namespace

class TestOligoSequence : public QObject
{
    Q_OBJECT

private slots:
    void pastedSequenceIsCleanedAndStored()
    {
        RecordWorld r;
        r.seed({});
        QString shownBeforeSave;
        r.context.scripts << [&](RecordDialog &d) {
            typeInto(d, QStringLiteral("NAME"), QStringLiteral("fwd primer"));
            // The window must be active for setFocus to move the focus, and the focus-out from the
            // sequence box is what cleans it before "Save".
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.edit(kSequence)->setFocus();
            // The pasted text holds position numbers, runs of spaces and CR LF breaks; only the
            // letters are kept: "acgtacgtac", "GGCCAATT" and "ttaaN" join into 23 letters, each in
            // its own case.
            QGuiApplication::clipboard()->setText(QStringLiteral("   1 acgtacgtac GGCCAATT\r\n  21 ttaaN\n"));
            d.edit(kSequence)->paste();
            // Leaving the box shows the sequence as it will be stored.
            d.edit(QStringLiteral("COMMENT1"))->setFocus();
            // Lets the focus change be handled before the box is read.
            QApplication::processEvents();
            shownBeforeSave = d.text(kSequence);
            clickSave(d);
        };
        r.workflow.create(Kind::Oligo);
        // No prompt of any kind was shown, so the cleaned sequence passed the check on save.
        QCOMPARE(r.world.prompter.shown.size(), 0);
        QCOMPARE(shownBeforeSave, QStringLiteral("acgtacgtacGGCCAATTttaaN"));
        QCOMPARE(r.value(QStringLiteral("OLIGO"), 1, kSequence).toString(), QStringLiteral("acgtacgtacGGCCAATTttaaN"));
        // The length follows the stored sequence: 10 + 8 + 5 letters give "23".
        QCOMPARE(r.value(QStringLiteral("OLIGO"), 1, kLength).toString(), QStringLiteral("23"));

        // Cleaned on "Save" too, while the focus never left the box.
        r.context.scripts << [&](RecordDialog &d) {
            d.edit(kSequence)->setFocus();
            // The digits and the tab are dropped, so "GATC 1234\tgatc" is stored as "GATCgatc".
            // The save does this cleaning itself, with no focus-out before it.
            typeInto(d, kSequence, QStringLiteral("GATC 1234\tgatc"));
            clickSave(d);
        };
        r.workflow.create(Kind::Oligo);
        QCOMPARE(r.value(QStringLiteral("OLIGO"), 2, kSequence).toString(), QStringLiteral("GATCgatc"));
    }

    void letterOutsideTheCodesIsRefused_data()
    {
        QTest::addColumn<bool>("edit");
        // The same script runs once for a new record and once editing the seeded row 1.
        QTest::newRow("new") << false;
        QTest::newRow("edit") << true;
    }
    void letterOutsideTheCodesIsRefused()
    {
        QFETCH(bool, edit);
        RecordWorld r;
        r.seed({QStringLiteral("INSERT INTO OLIGO (ID, NAME, OLIGONO, SEQUENCE, LENGTHBP) VALUES "
                               "(1, 'old', 1, 'ACGT', '4')")});
        r.context.scripts << [&](RecordDialog &d) {
            // Without the space the text is "ACGTTGXCA-A". X is the 7th letter and the first one
            // outside the codes, so it is the one reported and selected; the later hyphen gets no
            // error of its own.
            typeInto(d, kSequence, QStringLiteral("ACGT TGXCA-A"));
            clickSave(d);
            // The dialog stays open with the cleaned text, the bad letter selected.
            QVERIFY(d.isVisible());
            QCOMPARE(d.text(kSequence), QStringLiteral("ACGTTGXCA-A"));
            QCOMPARE(d.edit(kSequence)->selectedText(), QStringLiteral("X"));
            // Valid text lets the second save close the dialog; the lowercase c is stored as
            // typed.
            typeInto(d, kSequence, QStringLiteral("ACGTTGcCA"));
            clickSave(d);
        };
        if (edit) {
            r.select(Kind::Oligo, 1);
            r.workflow.editCurrent(Kind::Oligo);
        } else {
            r.workflow.create(Kind::Oligo);
        }
        // Exactly one error is expected over both saves, so only the first, failed save showed
        // one.
        QCOMPARE(r.world.prompter.errors(),
                 QStringList{QStringLiteral("The field \"Sequence\" holds \"X\" at position 7, which is not a "
                                            "nucleotide code. A sequence may hold only the letters A, C, G, T, U, "
                                            "N, R, Y, S, W, K, M, B, D, H and V.")});
        // Editing overwrites seeded row 1; a new record takes id 2 after it.
        const int id = edit ? 1 : 2;
        QCOMPARE(r.value(QStringLiteral("OLIGO"), id, kSequence).toString(), QStringLiteral("ACGTTGcCA"));
        // The nine letters of "ACGTTGcCA" give a length of "9".
        QCOMPARE(r.value(QStringLiteral("OLIGO"), id, kLength).toString(), QStringLiteral("9"));
    }

    // "Length bp" follows the sequence while empty or equal to the length
    // computed before; a length of its own is kept.
    void lengthFollowsTheSequence_data()
    {
        QTest::addColumn<QString>("storedSequence");
        QTest::addColumn<QString>("storedLength");
        QTest::addColumn<QString>("typedLength"); // typed before the sequence; null: untouched
        QTest::addColumn<QString>("newSequence");
        QTest::addColumn<QString>("length");
        QTest::newRow("new, empty") << ""
                                    << "" << QString() << "ACGTACGTAC"
                                    << "10";
        QTest::newRow("new, typed kept") << ""
                                         << ""
                                         << "25 mer"
                                         << "ACGTACGTAC"
                                         << "25 mer";
        QTest::newRow("edit, equal to computed") << "ACGTAC"
                                                 << "6" << QString() << "ACGTACGT"
                                                 << "8";
        QTest::newRow("edit, empty") << "ACGTAC"
                                     << "" << QString() << "ACGTACGT"
                                     << "8";
        // A stored 7 for a 6-letter sequence differs from the computed length, so it counts as the
        // user's own and stays.
        QTest::newRow("edit, other convention kept") << "ACGTAC"
                                                     << "7" << QString() << "ACGTACGT"
                                                     << "7";
        // Only the 8 letters of "ACG TAC\nGT 10" are counted; the space, the break and the digits
        // of "10" are not.
        QTest::newRow("edit, pasted with breaks") << "ACGTAC"
                                                  << "6" << QString() << "ACG TAC\nGT 10"
                                                  << "8";
        QTest::newRow("edit, sequence cleared") << "ACGTAC"
                                                << "6" << QString() << ""
                                                << "";
    }
    void lengthFollowsTheSequence()
    {
        QFETCH(QString, storedSequence);
        QFETCH(QString, storedLength);
        QFETCH(QString, typedLength);
        QFETCH(QString, newSequence);
        QFETCH(QString, length);
        // Every edit row has a stored sequence, so a non-empty one selects the edit dialog.
        const bool edit = !storedSequence.isEmpty();
        std::unique_ptr<RecordDialog> d(createRecordDialog(Kind::Oligo, edit));
        if (edit) { // as the edit fills the boxes from the row: the length first
            d->setValue(kLength, storedLength);
            d->setValue(kSequence, storedSequence);
            // Loading the sequence fills an empty length with its letter count, here "6", but
            // leaves a stored length as it is.
            QCOMPARE(d->text(kLength), storedLength.isEmpty() ? QString::number(storedSequence.size()) : storedLength);
            // Restores the stored length so each row starts from the row's own value, an empty one
            // included.
            d->setValue(kLength, storedLength);
        }
        // A null typedLength means no length was typed; an empty string would be typed into the
        // box.
        if (!typedLength.isNull())
            d->setText(kLength, typedLength);
        d->setText(kSequence, newSequence);
        QCOMPARE(d->text(kLength), length);
    }

    void figuresAsTheUserTypes()
    {
        TestWorld world;
        std::unique_ptr<RecordDialog> d(createRecordDialog(Kind::Oligo, false));
        QCOMPARE(figures(*d), QString());
        QTest::keyClicks(d->edit(kSequence), QStringLiteral("ACGTACGTACGTACGTAC"));
        // The 18 letters hold 9 G or C (four each from the ACGT repeats, one more from the closing
        // AC), and 9 of 18 is 50.0 %.
        QCOMPARE(figures(*d), QStringLiteral("Length: 18 bases   GC: 50.0 %   Tm: 53.7 \u00b0C"));
        QTest::keyClicks(d->edit(kSequence), QStringLiteral("r"));
        // The added R makes 19 letters with the same 9 G or C, 9 of 19 giving 47.4 %, and with
        // this code in the sequence no Tm is given.
        QCOMPARE(figures(*d), QStringLiteral("Length: 19 bases   GC: 47.4 %   Tm: -"));
        QTest::keyClicks(d->edit(kSequence), QStringLiteral("x"));
        // A letter outside the codes replaces all the figures with a message quoting it as typed.
        QCOMPARE(figures(*d), QStringLiteral("\"x\" is not a nucleotide code"));

        // The conditions come from the settings file.
        writeStringSetting(QStringLiteral("Oligo Tm"), QStringLiteral("Monovalent mM"), QStringLiteral("100"));
        // These settings are written after the dialog was built, yet they change the Tm for the
        // same sequence from 53.7 to 51.4 °C, so they are read after the dialog exists.
        writeStringSetting(QStringLiteral("Oligo Tm"), QStringLiteral("Divalent mM"), QStringLiteral("0"));
        d->setText(kSequence, QStringLiteral("ACGTACGTACGTACGTAC"));
        QCOMPARE(figures(*d), QStringLiteral("Length: 18 bases   GC: 50.0 %   Tm: 51.4 \u00b0C"));
    }

    void reverseComplementToTheClipboard()
    {
        std::unique_ptr<RecordDialog> d(createRecordDialog(Kind::Oligo, true));
        // Cleaning gives "aaCGTTTG" and reversing gives "GTTTGCaa". Complementing each letter with
        // its case kept gives "CAAACGtt".
        d->setText(kSequence, QStringLiteral("aaCG TTTG\n"));
        auto *button = qobject_cast<QPushButton *>(d->control(QStringLiteral("ReverseComplementButton")));
        QVERIFY(button);
        // The button is found by object name and then checked by caption.
        QCOMPARE(button->text(), QStringLiteral("Reverse complement"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("CAAACGtt"));
    }
};

QTEST_MAIN(TestOligoSequence)
#include "tst_oligosequence.moc"
