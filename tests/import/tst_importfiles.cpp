// The import wizard reading tables from files: a spreadsheet opened (sheet
// choice, headings matched, a column reassigned), a text file dropped
// (encoding and separator detected), and bad files that change nothing.

#include "wizardfixture.h"

#include "data/clientdataset.h"
#include "import/importwizards.h"

#include <QComboBox>
#include <QDate>
#include <QDropEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QUrl>

using namespace brevanta;
using namespace brevanta::shelltest;
using namespace brevanta::importtest;

// Each test drives the one started shell's main window through the strain import wizard, with file
// prompts answered by a scripted prompter, and checks both the widgets and the rows in the STRAINS
// table.
class TestImportFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<Started> m_shell;
    // Gives the main window held by the shared shell, which every widget lookup and button press
    // below is made against.
    MainWindow *fm() { return m_shell->fm.get(); }
    ScriptedPrompter &prompter() { return m_shell->world.prompter; }
    // Forwards to the importtest helper for this window, so each test starts from the wizard's
    // first page.
    void strainWizardToFirstPage() { importtest::strainWizardToFirstPage(fm()); }

private slots:
    void initTestCase()
    {
        useFastTempFolder();
        // One shell serves the whole case; init() clears the prompter and the tables between tests
        // instead of starting a new shell.
        m_shell = std::make_unique<Started>();
        QVERIFY(m_shell->fm);
    }
    void cleanupTestCase() { m_shell.reset(); }
    void init()
    {
        // Drops answers and recorded prompts left by the previous test, so counts of errors and
        // choices start at zero.
        prompter().clear();
        session().setUserRights(0);
        // Both tables are emptied before each test so rows from one test cannot show up in
        // another.
        m_shell->world.exec(QStringLiteral("DELETE FROM STRAINS"));
        m_shell->world.exec(QStringLiteral("DELETE FROM PLASMID"));
    }

    // "Open file..": the sheet asked, headings matched in their own order, a
    // column reassigned, then the same import; dates and numbers as shown.
    void openSpreadsheetFile()
    {
        strainWizardToFirstPage();
        const int before = count(m_shell->world, "STRAINS");
        prompter().clear();
        // The file dialog is answered with the fixture path, and the sheet question with index 0;
        // the report then names the sheet "Strains", out of the 2 the prompt mentions.
        prompter().fileAnswers = {fixture("strains.xlsx")};
        prompter().choices = {0};
        press(fm(), "ImportPageFirstOpenFile");
        // Exactly one choice prompt is expected, the one asking which sheet to read.
        QCOMPARE(prompter().texts(QStringLiteral("choice")).size(), 1);
        QVERIFY(prompter().texts(QStringLiteral("choice")).first().contains(QStringLiteral("has 2 sheets")));
        // After a file is read, the wizard jumps straight to the sixth page, where the mapping can
        // be checked before anything is stored.
        QCOMPARE(currentStep(fm(), "PageControlStrainImport"), QStringLiteral("ImportPageSixth"));
        const QString report = child<QLabel>(fm(), "ImportPageSixthTable")->text();
        QVERIFY2(report.contains(QStringLiteral("File \"strains.xlsx\", sheet \"Strains\": 2 rows.")),
                 qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("\"Strain number\" to Strain number")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("Left out: \"Colour\".")), qPrintable(report));
        QVERIFY(child<QWidget>(fm(), "ImportPageSixthFile")->isVisible());
        // The file row is shown but the separator box is hidden, since a spreadsheet has no
        // separator; the dropped text file below shows the separator box.
        QVERIFY(!child<QWidget>(fm(), "ImportPageSixthSeparator")->isVisible());
        auto *colour = child<QComboBox>(fm(), "ImportPageSixthColumn4");
        QVERIFY(colour);
        // Data -1 marks a column that goes nowhere, which matches "Colour" being listed as left
        // out.
        QCOMPARE(colour->currentData().toInt(), -1);

        // "Colour" into the Keyword box; "Reference" left out.
        colour->setCurrentIndex(colour->findText(QStringLiteral("Keyword")));
        // setCurrentIndex does not emit activated, which Qt only sends for user choices, so the
        // signal is emitted by hand to make the wizard rebuild its report.
        emit colour->activated(colour->currentIndex());
        auto *reference = child<QComboBox>(fm(), "ImportPageSixthColumn3");
        // Index 0 is the entry that leaves a column out, so after this the report lists
        // "Reference" as left out.
        reference->setCurrentIndex(0);
        emit reference->activated(0);
        const QString changed = child<QLabel>(fm(), "ImportPageSixthTable")->text();
        QVERIFY2(changed.contains(QStringLiteral("\"Colour\" to Keyword")), qPrintable(changed));
        QVERIFY2(changed.contains(QStringLiteral("Left out: \"Reference\".")), qPrintable(changed));
        // Changing the mapping only rebuilds the report; no row is stored until Import is pressed.
        QCOMPARE(count(m_shell->world, "STRAINS"), before);

        press(fm(), "ImportPageSixthImport");
        QCOMPARE(prompter().errors(), QStringList());
        QCOMPARE(count(m_shell->world, "STRAINS"), before + 2);
        // The expected date is formatted with the current locale's short format, so the check
        // holds whatever locale the test runs under.
        const QString date = QLocale().toString(QDate(2024, 12, 31), QLocale::ShortFormat);
        QCOMPARE(m_shell->world.scalar(QStringLiteral("SELECT COMMENT1 FROM STRAINS WHERE STRAINNO = 102")).toString(),
                 date);
        QCOMPARE(m_shell->world.scalar(QStringLiteral("SELECT KEYWORD FROM STRAINS WHERE STRAINNO = 102")).toString(),
                 QStringLiteral("blue"));
        // Reference was left out, so row 102 gets no text there even though the sheet has it.
        QVERIFY(m_shell->world.scalar(QStringLiteral("SELECT REFERENCE FROM STRAINS WHERE STRAINNO = 102"))
                    .toString()
                    .isEmpty());
        // The name with a non-ASCII letter must come through unchanged from the spreadsheet.
        QCOMPARE(m_shell->world.scalar(QStringLiteral("SELECT NAME FROM STRAINS WHERE STRAINNO = 101")).toString(),
                 QStringLiteral("yAB1 ä"));
    }

    // A Windows-1252 file dropped on the wizard: encoding and separator
    // detected and shown; another encoding chosen reads it again.
    void dropTextFile()
    {
        strainWizardToFirstPage();
        ImportWizard *wizard = fm()->imports().wizard(Kind::Strain);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(fixture("strains-1252.csv"))});
        // The wizard must accept the drag carrying a file URL; a real drag only delivers the drop
        // to a widget that accepted the enter event.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(wizard, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(wizard, &drop);
        QCOMPARE(currentStep(fm(), "PageControlStrainImport"), QStringLiteral("ImportPageSixth"));
        // Read as Windows-1252, the non-ASCII letter and the euro sign in the fixture come out as
        // the expected characters.
        QCOMPARE(boxLines(fm(), "StrainnameImportMemo").first(), QStringLiteral("yÄB1"));
        QCOMPARE(boxLines(fm(), "StrainGenotypeImportMemo").first(), QStringLiteral("MATa ura3-52 €"));
        auto *encoding = child<QComboBox>(fm(), "ImportPageSixthEncoding");
        auto *separator = child<QComboBox>(fm(), "ImportPageSixthSeparator");
        QVERIFY(encoding->isVisible());
        QCOMPARE(encoding->currentText(), QStringLiteral("Windows-1252"));
        // The detected separator is shown by name; the test checks only the start of the entry's
        // text.
        QVERIFY(separator->currentText().startsWith(QStringLiteral("Semicolon")));
        // Index 0 is UTF-8, as the last check confirms; the 1252 bytes are not valid UTF-8, so the
        // reread text holds U+FFFD, the Unicode replacement character.
        encoding->setCurrentIndex(0);
        emit encoding->activated(0);
        QVERIFY(boxLines(fm(), "StrainnameImportMemo").first().contains(QChar(0xFFFD)));
        QCOMPARE(encoding->currentText(), QStringLiteral("UTF-8"));
    }

    // A bad file: the error names it and the reason; the boxes stay as they were.
    void badFileChangesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("row too long") << QStringLiteral("too-wide.csv") << QStringLiteral("more than the 2 headings");
        QTest::newRow("not a spreadsheet") << QStringLiteral("not-a-sheet.xlsx") << QStringLiteral("not a spreadsheet");
        QTest::newRow("encrypted") << QStringLiteral("encrypted.xlsx") << QStringLiteral("encrypted");
        QTest::newRow("empty sheet") << QStringLiteral("empty.xlsx") << QStringLiteral("is empty");
    }
    void badFileChangesNothing()
    {
        // Each row names a fixture and a piece of text the error message must contain.
        QFETCH(QString, file);
        QFETCH(QString, reason);
        strainWizardToFirstPage();
        // The name box is filled first, so any overwrite by the failed read would show in the last
        // check.
        child<QPlainTextEdit>(fm(), "StrainnameImportMemo")->setPlainText(QStringLiteral("kept\n"));
        prompter().clear();
        // fixture() takes a C string, so the row's file name is converted.
        prompter().fileAnswers = {fixture(file.toUtf8().constData())};
        press(fm(), "ImportPageFirstOpenFile");
        // Exactly one error is expected, and it must name both the file and the reason.
        QCOMPARE(prompter().errors().size(), 1);
        QVERIFY2(prompter().errors().first().contains(file), qPrintable(prompter().errors().first()));
        QVERIFY2(prompter().errors().first().contains(reason), qPrintable(prompter().errors().first()));
        // On failure the wizard stays on its first page instead of moving to the sixth.
        QCOMPARE(currentStep(fm(), "PageControlStrainImport"), QStringLiteral("ImportPageFirst"));
        QCOMPARE(boxLines(fm(), "StrainnameImportMemo").first(), QStringLiteral("kept"));
    }
};

// QTEST_MAIN creates a full application object, which the wizard's widgets need.
QTEST_MAIN(TestImportFiles)
#include "tst_importfiles.moc"
