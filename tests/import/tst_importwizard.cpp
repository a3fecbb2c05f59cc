// The import wizards in the started main window: the ways in, the species and
// location pages, the first page, the preview, an import read back from the
// database, all or nothing, pasting (keys, context menu, whole tables) and
// "Undo this import". Tables read from files are in tst_importfiles.

#include "wizardfixture.h"

#include "components/keyedcombobox.h"
#include "data/clientdataset.h"
#include "import/importwizards.h"
#include "testworld.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

using namespace brevanta;
using namespace brevanta::shelltest;
using namespace brevanta::importtest;

// One Started shell is built once for the whole class and shared by every test function, so the
// windows, wizards and box contents carry over from one function to the next. Only what init()
// resets is fresh each time: the prompter, the user rights and the STRAINS and PLASMID tables.
class TestImportWizard : public QObject
{
    Q_OBJECT

    std::unique_ptr<Started> m_shell;
    // Raw pointer to the shell's main window. m_shell keeps ownership, so the pointer is valid
    // only between initTestCase and cleanupTestCase.
    MainWindow *fm() { return m_shell->fm.get(); }
    // The scripted prompter records every message, question and error the window shows. It answers
    // questions from its answers list, which a test fills with << before the prompt comes.
    ScriptedPrompter &prompter() { return m_shell->world.prompter; }

    // Wraps the fixture helper so the test functions need not pass the window themselves.
    void strainWizardToFirstPage() { importtest::strainWizardToFirstPage(fm()); }

private slots:
    // Runs once before all test functions. The QVERIFY stops the whole run if the shell came up
    // without a main window, since every later call goes through fm().
    void initTestCase()
    {
        useFastTempFolder();
        m_shell = std::make_unique<Started>();
        QVERIFY(m_shell->fm);
    }
    // Destroys the shell and its window while the application object that QTEST_MAIN created still
    // exists.
    void cleanupTestCase() { m_shell.reset(); }
    // Runs before each test function and before each data row. Clearing the prompter lets
    // messages() be compared whole, with only this function's prompts in it. Emptying both tables
    // lets counts start at 0; for example, importTenStrainsAndUndo expects exactly 10 strains
    // after its import.
    void init()
    {
        prompter().clear();
        session().setUserRights(0);
        m_shell->world.exec(QStringLiteral("DELETE FROM STRAINS"));
        m_shell->world.exec(QStringLiteral("DELETE FROM PLASMID"));
    }

    // Each row gives a menu entry or button, the settings sub-page it must open, that wizard's tab
    // widget, and whether the wizard must be back on its first tab afterwards. Only
    // ImportStrainsButton expects the wizard to stay where it was.
    void waysIn_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("subPage");
        QTest::addColumn<QString>("pageControl");
        QTest::addColumn<bool>("intro"); // put back on the intro page
        const char *rows[][4] = {
            {"ImportStrains1", "Importpage", "PageControlStrainImport", "1"},
            {"ImportPlasmids1", "ImportPlasmidsPage", "PageControlPlasmidImport", "1"},
            {"ImportAntibodies1", "ImportAntibodypage", "PageControlAntibodyImport", "1"},
            {"ImportOligos1", "ImportOligopage", "PageControlOligoImport", "1"},
            {"ImportInventories1", "ImportInventory", "MainInvPage", "1"},
            {"ImportStrainsButton", "Importpage", "PageControlStrainImport", "0"},
            {"ImportPlasmidsButton", "ImportPlasmidsPage", "PageControlPlasmidImport", "1"},
            {"ImportAntibodiesButton", "ImportAntibodypage", "PageControlAntibodyImport", "1"},
            {"ImportOligosButton", "ImportOligopage", "PageControlOligoImport", "1"},
            {"ImportInventoriesButton", "ImportInventory", "MainInvPage", "1"},
        };
        // The flag is stored as text, and only its first character is read: "1" becomes true and
        // "0" becomes false.
        for (const auto &r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]) << QString::fromLatin1(r[2])
                                << (r[3][0] == '1');
    }
    void waysIn()
    {
        QFETCH(QString, control);
        QFETCH(QString, subPage);
        QFETCH(QString, pageControl);
        QFETCH(bool, intro);
        // Leave the wizard past its intro page first.
        auto *steps = fm()->findChild<QTabWidget *>(pageControl);
        // Moving to tab 1 first makes a reset to tab 0 visible. If the wizard already sat on tab
        // 0, the intro check would pass whatever the control did.
        steps->setCurrentIndex(1);
        fm()->showSettings();
        fm()->showSettingsPage(QStringLiteral("ImportMainPage"));
        steps->setCurrentIndex(1); // "Settings" put the strain wizard back
        QVERIFY(activate(fm(), control, true));
        // Whatever the control, the result must be the Settings page with the wizard's own
        // sub-page current.
        QCOMPARE(fm()->currentPageName(), QStringLiteral("Settingpage"));
        QCOMPARE(fm()->currentSettingsPageName(), subPage);
        // For ImportStrainsButton, intro is false, so the index must still be 1 after the click;
        // every other row expects 0.
        QCOMPARE(steps->currentIndex() == 0, intro);
        // In every row the tab bar stays hidden, so the wizard can only be moved by its own
        // buttons.
        QVERIFY(steps->tabBar()->isHidden());
    }

    // In each pair of rows, rights 3 is refused and rights 2 passes. The oligo and antibody kinds
    // are tested only with the refused value.
    void beginGate_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("passes");
        QTest::newRow("strain, read only") << Kind::Strain << 3 << false;
        QTest::newRow("strain, read/write") << Kind::Strain << 2 << true;
        QTest::newRow("plasmid, read only") << Kind::Plasmid << 3 << false;
        QTest::newRow("oligo, read only") << Kind::Oligo << 3 << false;
        QTest::newRow("antibody, read only") << Kind::Antibody << 3 << false;
        QTest::newRow("inventory, read only") << Kind::Inventory << 3 << false;
        QTest::newRow("inventory, read/write") << Kind::Inventory << 2 << true;
        QTest::newRow("plasmid, read/write") << Kind::Plasmid << 2 << true;
    }
    // importRecords(kind) comes first so that the wizard being tested is the one on screen. A
    // passing begin() must leave the Intro step and prompt nothing; a refused one stays on Intro
    // with exactly one rights message.
    void beginGate()
    {
        QFETCH(Kind, kind);
        QFETCH(int, rights);
        QFETCH(bool, passes);
        session().setUserRights(rights);
        fm()->importRecords(kind);
        ImportWizard *wizard = fm()->imports().wizard(kind);
        wizard->begin();
        QCOMPARE(wizard->currentStep() != ImportStep::Intro, passes);
        QCOMPARE(prompter().messages(),
                 passes ? QStringList()
                        : QStringList{QStringLiteral("This account has insufficient rights to perform this action.")});
    }

    // The examples in the number and name boxes are placeholders: every box
    // starts empty, and a preview of the untouched boxes has no row.
    void examplesArePlaceholders_data()
    {
        // There is one row per entry of importKinds(), named by its page, so every kind in that
        // list is covered without its own row.
        QTest::addColumn<Kind>("kind");
        for (const ImportKind &k : importKinds())
            QTest::newRow(k.page) << k.kind;
    }
    // boxes[0] and boxes[1] are the number and name boxes. The text must be empty while the
    // placeholder shows the example, so the examples can never end up in a preview or an import.
    void examplesArePlaceholders()
    {
        QFETCH(Kind, kind);
        const ImportKind &k = importKind(kind);
        auto *numbers = fm()->findChild<QPlainTextEdit *>(QLatin1String(k.boxes[0].name));
        auto *names = fm()->findChild<QPlainTextEdit *>(QLatin1String(k.boxes[1].name));
        QVERIFY(numbers && names);
        QCOMPARE(numbers->toPlainText(), QString());
        QCOMPARE(names->toPlainText(), QString());
        QCOMPARE(numbers->placeholderText(), QStringLiteral("1\n2\n3"));
        QCOMPARE(names->placeholderText(), QStringLiteral("Example A\nExample B\nExample C"));
        ImportWizard *wizard = fm()->imports().wizard(kind);
        // The preview is built from the untouched boxes. Placeholder text is not content, so it
        // yields 0 data rows.
        wizard->buildPreviewPage();
        QCOMPARE(wizard->preview().dataRows(), 0);
        // "Import" of an empty preview stores nothing and says so.
        wizard->import();
        QCOMPARE(prompter().messages(),
                 QStringList{QStringLiteral("There is nothing to import: the preview has no rows. Paste the numbers "
                                            "and names into their boxes first.")});
        // The table count confirms that import() wrote nothing after refusing.
        QCOMPARE(count(m_shell->world, k.table), 0);
    }

    void speciesAndLocationPages()
    {
        fm()->importRecords(Kind::Strain);
        press(fm(), "ImportPageIntroBegin");
        QCOMPARE(currentStep(fm(), "PageControlStrainImport"), QStringLiteral("ImportPageSpecies"));
        auto *species = child<KeyedComboBox>(fm(), "SpeciesImportCB");
        // The species list starts with "All species", and that first entry, key 0, is selected at
        // the start.
        QCOMPARE(species->codedItems()->items(),
                 (QStringList{QStringLiteral("All species"), QStringLiteral("Yeast"), QStringLiteral("E. coli")}));
        QCOMPARE(species->keyValue(), 0);
        auto *next = child<QPushButton>(fm(), "ImportPageSpeciesNext");
        auto *status = child<QLabel>(fm(), "ImportPageSpeciesStatus");
        // Choosing E. coli enables Next, names the species in the status text and stores it in
        // ImportSpeciesID, here 2.
        pick(species, 2);
        QVERIFY(next->isEnabled());
        QCOMPARE(status->text(), QStringLiteral("You have selected E. coli, please click \"Next\""));
        QCOMPARE(fm()->imports().choices().ImportSpeciesID, 2);
        // Going back to key 0 disables Next, shows a prompt and resets ImportSpeciesID to 0, so a
        // species chosen earlier is not kept. The status text is matched exactly as the window
        // writes it.
        pick(species, 0);
        QVERIFY(!next->isEnabled());
        QCOMPARE(status->text(), QStringLiteral("No species select."));
        QCOMPARE(prompter().messages(), QStringList{QStringLiteral("Register or select a species to continue.")});
        QCOMPARE(fm()->imports().choices().ImportSpeciesID, 0);
        // Yeast is chosen and Next is pressed, which opens the location page.
        pick(species, 1);
        press(fm(), "ImportPageSpeciesNext");

        auto *location = child<KeyedComboBox>(fm(), "LocationImportCB");
        // The first location entry is the "no choice" item. Picking it prompts the user and shows
        // "No storage selected.".
        QCOMPARE(location->codedItems()->items().first(), QStringLiteral("Select location"));
        pick(location, 0);
        QCOMPARE(prompter().last(), QStringLiteral("Register or select where the strains are stored."));
        QCOMPARE(child<QLabel>(fm(), "ImportPageLocationStatus")->text(), QStringLiteral("No storage selected."));
        // Picking key 5 names "Shelf B" in the status text and stores 5 as ImportLocationID.
        pick(location, 5);
        QCOMPARE(child<QLabel>(fm(), "ImportPageLocationStatus")->text(),
                 QStringLiteral("The strains are stored in Shelf B, please click \"Next\""));
        QCOMPARE(fm()->imports().choices().ImportLocationID, 5);

        // The location is shared: the plasmid wizard's page shows and goes on with it.
        fm()->importRecords(Kind::Plasmid);
        press(fm(), "ImportPageIntroPlasmidBegin");
        QCOMPARE(child<KeyedComboBox>(fm(), "ImportLocationPlasmidCB")->keyValue(), 5);
        QVERIFY(child<QPushButton>(fm(), "ImportPageLocationPlasmidNext")->isEnabled());
        QCOMPARE(child<QLabel>(fm(), "ImportPageLocationPlasmidStatus")->text(),
                 QStringLiteral("The plasmids are stored in Shelf B, please click \"Next\""));

        // The start-up step empties the strain wizard's labels.
        fm()->clearImportSelectionLabels();
        QVERIFY(child<QLabel>(fm(), "ImportPageSpeciesStatus")->text().isEmpty());
        QVERIFY(child<QLabel>(fm(), "ImportPageLocationStatus")->text().isEmpty());
    }

    void firstPageAndAutomaticNumbers()
    {
        strainWizardToFirstPage();
        auto *next = child<QPushButton>(fm(), "ImportPageFirstNext");
        auto *names = child<QPlainTextEdit>(fm(), "StrainnameImportMemo");
        // With the name box empty, Next is disabled; ten names followed by a trailing newline
        // enable it again.
        names->clear();
        QVERIFY(!next->isEnabled());
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QStringLiteral("name %1").arg(i);
        names->setPlainText(ten.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QVERIFY(next->isEnabled());

        // The "no number" button shows its explanation once. It then hides the number box, makes
        // it read-only and leaves it empty, shows the automatic-number label and strikes through
        // the copy label.
        press(fm(), "ImportPageFirstNoNumber");
        QCOMPARE(prompter().messages(),
                 QStringList{QStringLiteral("Paste the strain names in the right column, then click \"Next\".\nA "
                                            "strain number will automatically be assigned.\n\nThis field can be "
                                            "hidden in \"Settings\"  if not used.")});
        auto *numbers = child<QPlainTextEdit>(fm(), "StrainnoImportMemo");
        QVERIFY(numbers->isHidden());
        QVERIFY(numbers->isReadOnly());
        QVERIFY(numbers->toPlainText().isEmpty());
        QVERIFY(!child<QLabel>(fm(), "ImportPageFirstAuto")->isHidden());
        QVERIFY(child<QLabel>(fm(), "CopyStrainnumberlabel")->font().strikeOut());

        // Next fills the hidden box with one number per name: ten names give ten lines, and the
        // trailing newline adds none.
        press(fm(), "ImportPageFirstNext");
        QCOMPARE(currentStep(fm(), "PageControlStrainImport"), QStringLiteral("ImportPageSecond"));
        QCOMPARE(boxLines(fm(), "StrainnoImportMemo"), numberLines(10));

        // "Begin" shows the number box again; it stays read-only.
        fm()->importRecords(Kind::Strain);
        press(fm(), "ImportPageIntroBegin");
        QVERIFY(!numbers->isHidden());
        QVERIFY(numbers->isReadOnly());
        // The box is made editable again and given three lines. The window is shared, so otherwise
        // later functions would start with this read-only box.
        numbers->setReadOnly(false);
        numbers->setPlainText(QStringLiteral("1\n2\n3"));
    }

    void importTenStrainsAndUndo()
    {
        strainWizardToFirstPage();
        QStringList names, numbers;
        // The numbers run from 101 to 110, except that the fifth line (i = 5) is left empty; that
        // row is checked after the import. The name box holds an eleventh line, "beyond", which
        // has no number line opposite it.
        for (int i = 1; i <= 10; ++i) {
            names << QStringLiteral("imported %1").arg(i);
            numbers << (i == 5 ? QString() : QString::number(100 + i));
        }
        child<QPlainTextEdit>(fm(), "StrainnoImportMemo")->setPlainText(numbers.join(QLatin1Char('\n')));
        child<QPlainTextEdit>(fm(), "StrainnameImportMemo")
            ->setPlainText(names.join(QLatin1Char('\n')) + QStringLiteral("\nbeyond\n"));
        // Only the first row gets a genotype. Its tab is kept, both in the preview cell and in
        // what is stored.
        child<QPlainTextEdit>(fm(), "StrainGenotypeImportMemo")->setPlainText(QStringLiteral("MATa\tura3\n"));
        press(fm(), "ImportPageFirstNext");
        press(fm(), "ImportPageSecondNext");
        press(fm(), "ImportPageThirdNext");
        press(fm(), "ImportPageFourthNext");
        press(fm(), "ImportPageFifthPreview");
        QCOMPARE(currentStep(fm(), "PageControlStrainImport"), QStringLiteral("ImportPageSixth"));
        auto *grid = child<QTableView>(fm(), "StraingridIMPORT");
        QAbstractItemModel *model = grid->model();
        // The preview has ten rows, not eleven. The name with no number is left out and reported
        // in the singular: "1 line of Name".
        QCOMPARE(model->rowCount(), 10);
        QCOMPARE(model->columnCount(), 18); // columns 1 to 18 of the preview
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Strain number"));
        QCOMPARE(model->index(0, 5).data().toString(), QStringLiteral("MATa\tura3"));
        // Every row shows the species and location names chosen before the first page, here read
        // in row 3 at columns 14 and 8.
        QCOMPARE(model->index(3, 14).data().toString(), QStringLiteral("Yeast"));
        QCOMPARE(model->index(3, 8).data().toString(), QStringLiteral("Freezer A"));
        QCOMPARE(child<QLabel>(fm(), "ImportPageSixthBeyond")->text(),
                 QStringLiteral("1 line of Name is beyond the last number and will not be imported"));

        // A successful import prompts exactly one "Import done." and stores all ten rows with
        // species 1, location 4 and no TIMEADDED.
        press(fm(), "ImportPageSixthImport");
        QCOMPARE(prompter().messages(), QStringList{QStringLiteral("Import done.")});
        QCOMPARE(count(m_shell->world, "STRAINS"), 10);
        QCOMPARE(m_shell->world
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM STRAINS WHERE SPECIESID = 1 AND "
                                            "LOCATION = 4 AND TIMEADDED IS NULL"))
                     .toInt(),
                 10);
        // The empty fifth number is stored as -1, and the preview cell in row index 4 is updated
        // to show the same value.
        QCOMPARE(
            m_shell->world.scalar(QStringLiteral("SELECT STRAINNO FROM STRAINS WHERE NAME = 'imported 5'")).toInt(),
            -1);
        QCOMPARE(model->index(4, 0).data().toString(), QStringLiteral("-1"));
        // After an import the progress bar is hidden and no override cursor is left. The window
        // switches to Strainpage, the strain dataset already holds the ten rows, and the wizard
        // itself stays on its sixth step.
        QVERIFY(child<QProgressBar>(fm(), "ImportProgress")->isHidden());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(fm()->currentPageName(), QStringLiteral("Strainpage"));
        ClientDataset *strains = m_shell->dmod->dataset(Kind::Strain);
        QCOMPARE(strains->recordCount(), 10);
        QCOMPARE(currentStep(fm(), "PageControlStrainImport"), QStringLiteral("ImportPageSixth"));

        // Undo: the Delete gate, a question with the count, then exactly those rows go.
        m_shell->world.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME) VALUES (500, 'kept')"));
        ImportUndoBar *bar = fm()->imports().undoBar(Kind::Strain);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->ids().size(), 10);
        // Rights 2, which passed the import gate in beginGate, is refused here. Nothing is
        // deleted, so the table keeps 11 rows.
        session().setUserRights(2);
        press(fm(), "UndoImportButton");
        QCOMPARE(prompter().last(), QStringLiteral("This account has insufficient rights to perform this action."));
        QCOMPARE(count(m_shell->world, "STRAINS"), 11);
        // Rights 1 passes this gate. The queued "no" answers the question, which states the count
        // of 10, and nothing is deleted.
        session().setUserRights(1);
        prompter().answers << false;
        press(fm(), "UndoImportButton");
        QCOMPARE(prompter().questions().last(),
                 QStringLiteral("Do you want to delete the 10 strains of this import permanently?"));
        QCOMPARE(count(m_shell->world, "STRAINS"), 11);
        // The queued "yes" deletes the ten imported rows, leaving 'kept' alone. The dataset drops
        // to 1 record as well, and the bar hides.
        prompter().answers << true;
        press(fm(), "UndoImportButton");
        QCOMPARE(count(m_shell->world, "STRAINS"), 1);
        QCOMPARE(strains->recordCount(), 1);
        QVERIFY(bar->isHidden());
    }

    // Filling the boxes and calling buildPreviewPage and import() directly skips the wizard's
    // pages. The import still switches to Plasmidpage and offers the undo.
    void undoOfferEndsWhenThePageIsLeft()
    {
        fm()->importRecords(Kind::Plasmid);
        child<QPlainTextEdit>(fm(), "PlasmidnoImportMemo")->setPlainText(QStringLiteral("1\n2\n3\n"));
        child<QPlainTextEdit>(fm(), "PlasmidNameImportMemo")->setPlainText(QStringLiteral("pA\npB\npC\n"));
        ImportWizard *wizard = fm()->imports().wizard(Kind::Plasmid);
        wizard->buildPreviewPage();
        wizard->import();
        QCOMPARE(fm()->currentPageName(), QStringLiteral("Plasmidpage"));
        ImportUndoBar *bar = fm()->imports().undoBar(Kind::Plasmid);
        QVERIFY(bar->isVisible());
        // Leaving the page clears the recorded ids at once. QTRY_VERIFY then waits until the bar
        // is hidden, and coming back to the page does not show the offer again.
        fm()->showKindPage(Kind::Strain);
        QVERIFY(bar->ids().isEmpty());
        QTRY_VERIFY(bar->isHidden());
        fm()->showKindPage(Kind::Plasmid);
        QVERIFY(!bar->isVisible());
    }

    void allOrNothing()
    {
        strainWizardToFirstPage();
        const QString numbers = QStringLiteral("1\n2\n3\n4\n12a\n6\n7\n8\n");
        child<QPlainTextEdit>(fm(), "StrainnoImportMemo")->setPlainText(numbers);
        child<QPlainTextEdit>(fm(), "StrainnameImportMemo")->setPlainText(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\n"));
        press(fm(), "ImportPageFirstNext");
        // The preview is built directly, without pressing through the pages between the first and
        // the sixth.
        fm()->imports().wizard(Kind::Strain)->buildPreviewPage();
        press(fm(), "ImportPageSixthImport");
        // A single error names the bad value, the row (5), the column and that nothing was
        // imported. No message is shown, and the table stays empty.
        QCOMPARE(prompter().errors(), QStringList{QStringLiteral("'12a' is not a valid integer value\n\nRow 5, column "
                                                                 "\"Strain number\". Nothing has been imported.")});
        QVERIFY(prompter().messages().isEmpty());
        QCOMPARE(count(m_shell->world, "STRAINS"), 0);
        // After a failure the wizard stays on its sixth step, and the number box keeps the user's
        // text exactly. The progress bar and cursor are restored, and the window stays on
        // Settingpage rather than moving to Strainpage as a success would.
        QCOMPARE(currentStep(fm(), "PageControlStrainImport"), QStringLiteral("ImportPageSixth"));
        QCOMPARE(child<QPlainTextEdit>(fm(), "StrainnoImportMemo")->toPlainText(), numbers);
        QVERIFY(child<QProgressBar>(fm(), "ImportProgress")->isHidden());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(fm()->currentPageName(), QStringLiteral("Settingpage"));
    }

    void pasteKeysAndContextMenu()
    {
        fm()->importRecords(Kind::Oligo);
        auto *box = child<QPlainTextEdit>(fm(), "OligoSequenceImportMemo");
        box->clear();
        // The clipboard holds Windows line ends and tabs. After Ctrl+V, PasteText::lines must give
        // two lines with the tabs kept and no trailing empty line.
        QGuiApplication::clipboard()->setText(QStringLiteral("ACGT\t20\r\nGGCC\t18\r\n"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(PasteText::lines(box->toPlainText()),
                 (QStringList{QStringLiteral("ACGT\t20"), QStringLiteral("GGCC\t18")}));
        box->clear();
        // Qt's standard context menu belongs to the caller, so unique_ptr deletes it. Its paste
        // action is found by the object name Qt gives it.
        std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
        QAction *paste = nullptr;
        for (QAction *a : menu->actions())
            if (a->objectName() == QStringLiteral("edit-paste"))
                paste = a;
        QVERIFY(paste);
        // Triggering the menu's paste must also give the same two lines.
        paste->trigger();
        QCOMPARE(PasteText::lines(box->toPlainText()).size(), 2);
    }

    void pasteTable()
    {
        fm()->importRecords(Kind::Plasmid);
        press(fm(), "ImportPageIntroPlasmidBegin");
        press(fm(), "ImportPageLocationPlasmidNext");
        child<QPlainTextEdit>(fm(), "PlasmidKeywordImportMemo")->setPlainText(QStringLiteral("old\n"));
        // The clipboard holds a heading row and two data rows. One quoted cell contains a tab,
        // another has doubled quotes, and the second row has an empty Length BP cell.
        QGuiApplication::clipboard()->setText(
            QStringLiteral("Plasmid number\tname\tLength BP\tColour\r\n7\t\"pUC\t19\"\t2686\tred\r\n8\t\"say "
                           "\"\"hi\"\"\"\t\tblue\r\n"));
        // Pasting a table jumps straight to the sixth step. Quoted cells are unquoted: the tab is
        // kept inside "pUC\t19", and each doubled quote becomes a single quote.
        press(fm(), "ImportPageFirstPlasmidPasteTable");
        QCOMPARE(currentStep(fm(), "PageControlPlasmidImport"), QStringLiteral("ImportPageSixthPlasmid"));
        QCOMPARE(boxLines(fm(), "PlasmidNameImportMemo"),
                 (QStringList{QStringLiteral("pUC\t19"), QStringLiteral("say \"hi\""), QString()}));
        // The keyword box was not in the table and is emptied, so old text cannot mix with the
        // pasted rows.
        QVERIFY(child<QPlainTextEdit>(fm(), "PlasmidKeywordImportMemo")->toPlainText().isEmpty());
        // The report label lists how each heading was matched, for example "Length BP" to Length
        // bp, and the headings left out, here "Colour".
        const QString report = child<QLabel>(fm(), "ImportPageSixthPlasmidTable")->text();
        QVERIFY2(report.contains(QStringLiteral("\"Length BP\" to Length bp")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("Left out: \"Colour\".")), qPrintable(report));
        QCOMPARE(count(m_shell->world, "PLASMID"), 0); // nothing before "Import"
        QAbstractItemModel *model = child<QTableView>(fm(), "PlasmidgridIMPORT")->model();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("say \"hi\""));
        press(fm(), "ImportPageSixthPlasmidImport");
        QCOMPARE(count(m_shell->world, "PLASMID"), 2);
        // "Import" stores the matched length for plasmid 7. Plasmid 8 gets the location from the
        // shared choice, because the table had no location column.
        QCOMPARE(m_shell->world.scalar(QStringLiteral("SELECT LENGHTBP FROM PLASMID WHERE PLASMIDNO = 7")).toString(),
                 QStringLiteral("2686"));
        QCOMPARE(m_shell->world.scalar(QStringLiteral("SELECT LOCATION FROM PLASMID WHERE PLASMIDNO = 8")).toInt(),
                 fm()->imports().choices().ImportLocationID);

        // A clipboard without a table changes nothing.
        prompter().clear();
        // With an empty clipboard, pasteTable prompts exactly once and leaves the boxes as they
        // were: the number box still starts with "7".
        QGuiApplication::clipboard()->setText(QString());
        fm()->imports().wizard(Kind::Plasmid)->pasteTable();
        QCOMPARE(prompter().messages().size(), 1);
        QCOMPARE(boxLines(fm(), "PlasmidnoImportMemo").first(), QStringLiteral("7"));
    }

    // Names pasted without numbers get the numbers 1 .. N; the preview says
    // which of them strains have already, and the import goes ahead.
    void previewNamesNumbersAlreadyStored()
    {
        // Rows 2 and 3 share number 2, so the stored numbers are 1 and 2, with one of them twice.
        m_shell->world.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO) VALUES (1, 'old one', 1)"));
        m_shell->world.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO) VALUES (2, 'old two', 2)"));
        m_shell->world.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO) VALUES (3, 'old two', 2)"));
        strainWizardToFirstPage();
        auto *numbers = child<QPlainTextEdit>(fm(), "StrainnoImportMemo");
        // The number box may still be read-only from earlier functions, so it is unlocked and
        // emptied here. Next then fills it with 1 to 3.
        numbers->setReadOnly(false);
        numbers->clear();
        child<QPlainTextEdit>(fm(), "StrainnameImportMemo")->setPlainText(QStringLiteral("a\nb\nc\n"));
        child<QPlainTextEdit>(fm(), "StrainSelmarImportMemo")->setPlainText(QStringLiteral("KanR\n"));
        press(fm(), "ImportPageFirstNext");
        QCOMPARE(boxLines(fm(), "StrainnoImportMemo"), numberLines(3));
        fm()->imports().wizard(Kind::Strain)->buildPreviewPage();
        auto *existing = child<QLabel>(fm(), "ImportPageSixthExisting");
        QVERIFY(existing && !existing->isHidden());
        // Each stored number is listed once even though 2 appears in two rows, so the count is 2.
        // The warning does not block the import.
        QCOMPARE(existing->text(), QStringLiteral("2 strain numbers are already in the database: 1, 2. The import adds "
                                                  "the rows all the same; check the numbers if that is not wanted."));
        // The headings are the boxes' captions.
        QAbstractItemModel *model = child<QTableView>(fm(), "StraingridIMPORT")->model();
        // Columns 3 and 4 take their headings from the marker boxes' captions. Only row 0 gets the
        // single KanR line.
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Marker(s)"));
        QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Other marker(s)"));
        QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("KanR"));
        press(fm(), "ImportPageSixthImport");
        QCOMPARE(prompter().messages(), QStringList{QStringLiteral("Import done.")});
        // All three rows are added next to the three existing ones, giving 6.
        QCOMPARE(count(m_shell->world, "STRAINS"), 6);
        child<QPlainTextEdit>(fm(), "StrainSelmarImportMemo")->clear();

        // Numbers the database does not have: nothing said.
        numbers->setPlainText(QStringLiteral("70\n71\n72\n"));
        fm()->imports().wizard(Kind::Strain)->buildPreviewPage();
        QVERIFY(existing->isHidden());
        QVERIFY(existing->text().isEmpty());
    }
};

// QTEST_MAIN creates the application and runs the private slots. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestImportWizard)
#include "tst_importwizard.moc"
