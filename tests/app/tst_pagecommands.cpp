/*
 * A Qt Test suite that drives one started main window, whose database gets one species row from
 * the setup step, through its page commands. It covers the buttons, menu items, pictures and links
 * that switch pages and settings subpages, the main menu's items, captions, shortcuts and layout,
 * the buttons on each page, and the copy, change-database and Exit commands. All slots share the
 * one shell built in initTestCase, so a page left current by one test is where the next one
 * starts. The prompter's record is cleared before each test, and Exit runs last because it
 * destroys the main window.
 */
#include "startedshell.h"

#include "components/mnemonics.h"
#include "core/settingsfile.h"
#include "data/clientdataset.h"
#include "testworld.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

using namespace brevanta;
using namespace brevanta::shelltest;

namespace
{
// Builds a QStringList from C strings read as Latin-1, so that the data rows can be written as
// plain brace lists.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromLatin1(item);
    return list;
}

// A main window after the log-in of the administrator.
struct Started : StartedShell {
    // Hands StartedShell a setup step that inserts one species row with ID 1 into the test world's
    // database.
    Started()
        : StartedShell(
              [](TestWorld &w) { w.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (1, 'Yeast')")); })
    {
    }
};
} // namespace

// The only field, m_shell, owns the started shell for the whole run and is shared by every slot.
class TestPageCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<Started> m_shell;

private slots:
    void initTestCase()
    {
        // Called before the shell is built, so the setting is already in place when the shell
        // starts.
        useFastTempFolder();
        m_shell = std::make_unique<Started>();
        // A missing main window fails the whole test case here, before any slot dereferences fm.
        QVERIFY(m_shell->fm);
    }
    // By this point the Exit test has already reset fm, so only what is left of the shell is
    // destroyed here.
    void cleanupTestCase() { m_shell.reset(); }
    void init()
    {
        // Clears the prompter so that each test's checks on shown dialogs and messages see only
        // its own actions; the null check covers a shell that was never built.
        if (m_shell)
            m_shell->world.prompter.clear();
    }

    void pageSwitching_data()
    {
        // Each row names the controls to activate, in order, and the expected results; earlier
        // controls first move the window somewhere else. For example, "Strains button" presses
        // OligoMenuButton first, so StrainMenuButton must really move the window off the oligo
        // page.
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("settingsPage"); // empty: not looked at
        QTest::addColumn<int>("searchItem");       // -1: not looked at
        // Converts one row's C strings to Qt types and appends them as a named row.
        const auto row = [](const char *name, std::initializer_list<const char *> controls, const char *page,
                            const char *settingsPage, int item) {
            QTest::newRow(name) << L(controls) << QString::fromLatin1(page) << QString::fromLatin1(settingsPage)
                                << item;
        };
        row("Strains button", {"OligoMenuButton", "StrainMenuButton"}, "Strainpage", "", 0);
        row("Oligos button", {"OligoMenuButton"}, "Oligopage", "", 1);
        row("Plasmids button", {"PlasmidsMenuButton"}, "Plasmidpage", "", 2);
        row("Antibodies button", {"AntibodyMenuButton"}, "Antibodypage", "", 3);
        row("Inventories button", {"InventoryMenuButton"}, "InventoryPage", "", 4);
        // Pressing the settings button again after StorageImg is expected to return to Startpage,
        // not to stay on the Storage subpage.
        row("Settings button", {"SettingsMenuButton", "StorageImg", "SettingsMenuButton"}, "Settingpage", "Startpage",
            -1);
        row("Open Strains", {"PlasmidsMenuButton", "OpenStrains1"}, "Strainpage", "", 0);
        row("Open Plasmids", {"OpenPlasmids1"}, "Plasmidpage", "", 2);
        row("Open Antibodies", {"OpenAntibodies1"}, "Antibodypage", "", 3);
        row("Open Oligos", {"OpenOligos1"}, "Oligopage", "", 1);
        row("Open Inventories", {"StrainMenuButton", "OpenInventories1"}, "InventoryPage", "", 4);
        row("Open Species", {"StrainMenuButton", "OpenSpecies1"}, "Settingpage", "SpeciesPage", -1);
        row("Open Settings", {"OpenSpecies1", "OpenSettings1"}, "Settingpage", "Startpage", -1);
        row("Tools Show/hide columns", {"StrainMenuButton", "Showhidecolumns1"}, "Settingpage", "StrainColumns", -1);
        row("Home picture", {"SettingsMenuButton", "StorageImg", "Image22"}, "Settingpage", "Startpage", -1);
        row("Storage picture", {"SettingsMenuButton", "StorageImg"}, "Settingpage", "Storage", -1);
        row("Storage link", {"SettingsMenuButton", "StorageLinkLabel"}, "Settingpage", "Storage", -1);
        row("Antibiotic picture", {"SettingsMenuButton", "AntibioticImg"}, "Settingpage", "Antibiotics", -1);
        row("Antibiotic link", {"SettingsMenuButton", "AntibioticLinkLabel"}, "Settingpage", "Antibiotics", -1);
        row("User account picture", {"SettingsMenuButton", "UserAccountImg"}, "Settingpage", "USeraccounts", -1);
        row("User accounts link", {"SettingsMenuButton", "UserAccountsLinkLabel"}, "Settingpage", "USeraccounts", -1);
        row("Column picture", {"SettingsMenuButton", "ColumnImg"}, "Settingpage", "StrainColumns", -1);
        row("Show/hide columns link", {"SettingsMenuButton", "Label51"}, "Settingpage", "StrainColumns", -1);
        row("Species picture", {"SettingsMenuButton", "SpeciesImg"}, "Settingpage", "SpeciesPage", -1);
        row("Species link", {"SettingsMenuButton", "SpeciesLinkLabel"}, "Settingpage", "SpeciesPage", -1);
        row("Import picture", {"SettingsMenuButton", "ImportImg"}, "Settingpage", "ImportMainPage", -1);
        row("Import link", {"SettingsMenuButton", "ImportLinkLabel"}, "Settingpage", "ImportMainPage", -1);
        // Here the page follows the search combobox: after the strain page, activating
        // SearchCombobox is expected to show Oligopage with index 1.
        row("search kind picked by the user", {"StrainMenuButton", "SearchCombobox"}, "Oligopage", "", 1);
    }
    void pageSwitching()
    {
        QFETCH(QStringList, controls);
        QFETCH(QString, page);
        QFETCH(QString, settingsPage);
        QFETCH(int, searchItem);
        MainWindow *fm = m_shell->fm.get();
        // Every control must be found and activated; on failure the control's name is printed.
        for (const QString &control : controls)
            QVERIFY2(activate(fm, control, true), qPrintable(control));
        QCOMPARE(fm->currentPageName(), page);
        // An empty settingsPage or a negative searchItem skips that check, as marked in the data
        // columns.
        if (!settingsPage.isEmpty())
            QCOMPARE(fm->currentSettingsPageName(), settingsPage);
        if (searchItem >= 0)
            QCOMPARE(fm->findChild<QComboBox *>(QStringLiteral("SearchCombobox"))->currentIndex(), searchItem);
        // Switching pages must go without any dialog or message from the prompter.
        QCOMPARE(m_shell->world.prompter.shown.size(), 0);
    }

    void settingsButtonPutsTheStrainWizardOnItsIntroduction()
    {
        MainWindow *fm = m_shell->fm.get();
        QVERIFY(activate(fm, QStringLiteral("SettingsMenuButton"), true));
        // After the settings button, the strain import wizard's tab widget must show its intro
        // page, whichever step an earlier test left it on.
        QCOMPARE(fm->findChild<QTabWidget *>(QStringLiteral("PageControlStrainImport"))->currentWidget()->objectName(),
                 QStringLiteral("ImportPageIntro"));
    }

    // The page controls' tabs are hidden, and so are their keys: Ctrl+Tab
    // and Ctrl+Shift+Tab change no page, wherever the focus is.
    void ctrlTabChangesNoPage_data()
    {
        QTest::addColumn<QString>("button");   // the page command first pressed
        QTest::addColumn<QString>("focus");    // the control that has the focus
        // A non-empty value both makes the test press SettingsMenuButton first and gives the
        // subpage the test expects to reach.
        QTest::addColumn<QString>("settings"); // the settings page it shows, or empty
        QTest::newRow("strain grid") << "StrainMenuButton"
                                     << "StrainGrid"
                                     << "";
        QTest::newRow("oligo grid") << "OligoMenuButton"
                                    << "OligoGrid"
                                    << "";
        QTest::newRow("search box") << "StrainMenuButton"
                                    << "SearchEdit"
                                    << "";
        QTest::newRow("settings start page") << "SettingsMenuButton"
                                             << "Startpage"
                                             << "Startpage";
        QTest::newRow("location grid") << "StorageImg"
                                       << "LocationGrid"
                                       << "Storage";
    }
    void ctrlTabChangesNoPage()
    {
        QFETCH(QString, button);
        QFETCH(QString, focus);
        QFETCH(QString, settings);
        MainWindow *fm = m_shell->fm.get();
        // Controls such as StorageImg are pressed from the settings page, so that page is opened
        // first when a settings subpage is expected.
        if (!settings.isEmpty())
            QVERIFY(activate(fm, QStringLiteral("SettingsMenuButton"), true));
        QVERIFY(activate(fm, button, true));
        // The page names are saved before any key is sent, so that each later comparison catches
        // any change the keys make.
        const QString page = fm->currentPageName();
        const QString settingsPage = fm->currentSettingsPageName();
        auto *target = fm->findChild<QWidget *>(focus);
        QVERIFY2(target, qPrintable(focus));
        target->setFocus();
        // The keys go to the focused control and also to the PageControl tab widget itself, since
        // either one could act on Ctrl+Tab.
        for (QWidget *w :
             {target, static_cast<QWidget *>(fm->findChild<QTabWidget *>(QStringLiteral("PageControl")))}) {
            QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier);
            // Both spellings of the reverse step are sent: Backtab, and Tab with Shift, each with
            // Ctrl held.
            QTest::keyClick(w, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(fm->currentPageName(), page);
            QCOMPARE(fm->currentSettingsPageName(), settingsPage);
        }
        // Also proves that the setup reached the expected settings subpage, so the key checks
        // above ran on the intended page.
        if (!settings.isEmpty())
            QCOMPARE(settingsPage, settings);
    }

    void mainMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("menu");
        // Columns: the action's object name, its caption without the mnemonic marker, its shortcut
        // in portable text ("" for none, which gives an empty QKeySequence) and the object name of
        // the menu that holds it.
        const char *table[][4] = {
            {"Strain1", "Strain", "Ctrl+S", "Createnew1"},
            {"Oligo1", "Oligo", "Ctrl+O", "Createnew1"},
            {"Antiobdy1", "Antibody", "Ctrl+A", "Createnew1"},
            {"Plasmid1", "Plasmid", "Ctrl+P", "Createnew1"},
            {"Species4", "Species", "Ctrl+E", "Createnew1"},
            {"Inventory1", "Inventory", "Ctrl+I", "Createnew1"},
            {"Exit1", "Exit", "Ctrl+Q", "File1"},
            {"ImportStrains1", "Strains", "", "Import1"},
            {"ImportOligos1", "Oligos", "", "Import1"},
            {"ImportPlasmids1", "Plasmids", "", "Import1"},
            {"ImportAntibodies1", "Antibodies", "", "Import1"},
            {"ImportInventories1", "Inventories", "", "Import1"},
            {"Makeacopy1", "Make a copy..", "", "Database1"},
            {"Load1", "Change database..", "", "Database1"},
            {"Showhidecolumns1", "Show/hide columns", "", "Tools1"},
            {"OpenStrains1", "Strains", "", "Open1"},
            {"OpenPlasmids1", "Plasmids", "", "Open1"},
            {"OpenAntibodies1", "Antibodies", "", "Open1"},
            {"OpenOligos1", "Oligos", "", "Open1"},
            {"OpenInventories1", "Inventories", "", "Open1"},
            {"OpenSpecies1", "Species", "", "Open1"},
            {"OpenSettings1", "Settings", "", "Open1"},
            {"Aboutus1", "About us", "", "Help1"},
            {"BrevantaHomepage1", "Visit us on Internet", "", "Help1"},
            {"UpdateBrevanta1", "Check for updates", "", "Help1"},
        };
        // The row tag is the action's object name, so a failure names the action.
        for (const auto &row : table)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1])
                                  << QString::fromLatin1(row[2]) << QString::fromLatin1(row[3]);
    }
    void mainMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(QString, menu);
        MainWindow *fm = m_shell->fm.get();
        // Actions are found by object name anywhere under the main window.
        auto *action = fm->findChild<QAction *>(item);
        QVERIFY(action);
        QCOMPARE(withoutMnemonic(action->text()), caption);
        // The text shortcut is parsed into a QKeySequence, so the comparison is made on keys and
        // not on strings.
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
        auto *parent = fm->findChild<QMenu *>(menu);
        QVERIFY(parent);
        // actions() lists only direct items, so the action must sit in that very menu, not in one
        // of its submenus.
        QVERIFY(parent->actions().contains(action));
    }

    void menuStructure()
    {
        // Checks the menu bar's top level in order, then the item list of each menu, with submenus
        // given by their captions.
        MainWindow *fm = m_shell->fm.get();
        auto *bar = fm->findChild<QMenuBar *>(QStringLiteral("MainMenu"));
        QStringList top;
        for (QAction *a : bar->actions())
            top << withoutMnemonic(a->text());
        QCOMPARE(top, (QStringList{QStringLiteral("File"), QStringLiteral("Tools"), QStringLiteral("Open"),
                                   QStringLiteral("Video tutorials"), QStringLiteral("Help")}));
        // Lists one menu's items, found by object name, with "-" for each separator and mnemonic
        // markers removed.
        const auto texts = [fm](const char *menu) {
            QStringList list;
            for (QAction *a : fm->findChild<QMenu *>(QLatin1String(menu))->actions())
                list << (a->isSeparator() ? QStringLiteral("-") : withoutMnemonic(a->text()));
            return list;
        };
        QCOMPARE(texts("File1"),
                 (QStringList{QStringLiteral("Create new"), QStringLiteral("-"), QStringLiteral("Exit")}));
        QCOMPARE(texts("Tools1"),
                 (QStringList{QStringLiteral("Import"), QStringLiteral("Database"), QStringLiteral("Show/hide columns"),
                              QStringLiteral("Deleted records..")}));
        QCOMPARE(texts("Open1"),
                 (QStringList{QStringLiteral("Strains"), QStringLiteral("Plasmids"), QStringLiteral("Antibodies"),
                              QStringLiteral("Oligos"), QStringLiteral("Inventories"), QStringLiteral("Species"),
                              QStringLiteral("Settings")}));
        QCOMPARE(texts("Videotutorials1"),
                 (QStringList{QStringLiteral("Getting started"), QStringLiteral("-"), QStringLiteral("Adding species"),
                              QStringLiteral("Adding storages"), QStringLiteral("Adding strains"),
                              QStringLiteral("Adding plasmids"), QStringLiteral("Adding oligos"), QStringLiteral("-"),
                              QStringLiteral("Adding user accounts"), QStringLiteral("-"),
                              QStringLiteral("Using the custom list"), QStringLiteral("-"),
                              QStringLiteral("Moving columns and sorting data"), QStringLiteral("Show or hide columns"),
                              QStringLiteral("-"), QStringLiteral("Import data")}));
        // The custom-list popup offers the five record kinds.
        QCOMPARE(texts("CustomPopup"),
                 (QStringList{QStringLiteral("Strains"), QStringLiteral("Oligos"), QStringLiteral("Plasmids"),
                              QStringLiteral("Antibodies"), QStringLiteral("Inventories")}));
    }

    void pageButtons_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("captions");
        // Shared captions: record pages, custom-list pages and the Add/Edit/Delete reference
        // pages. Species adds Print, and accounts read "Add new..".
        const QStringList record = L({"Add new", "Edit", "Duplicate", "Print", "Delete", "(+) Custom list"});
        const QStringList custom = L({"Remove", "Print", "Clear list"});
        const QStringList reference = L({"Add new", "Edit", "Delete"});
        QTest::newRow("strains") << "Strainpage"
                                 << L({"Button10", "Button12", "Button15", "StrainPrintButton", "DeleteStrainButton",
                                       "AddCustomListButton"})
                                 << record;
        QTest::newRow("oligos") << "Oligopage"
                                << L({"Button17", "Button18", "Button19", "OligoPrintButton", "DeleteOligoButton",
                                      "AddCustomOligoButton"})
                                << record;
        QTest::newRow("plasmids") << "Plasmidpage"
                                  << L({"Button20", "Button44", "Button21", "PlasmidPrintButton", "DeletePlasmidButton",
                                        "AddCustomPlasmidButton"})
                                  << record;
        QTest::newRow("antibodies") << "Antibodypage"
                                    << L({"Button14", "Button41", "Button16", "AntibodyPrintButton",
                                          "DeleteAntibodyButton", "AddCustomAntibodyButton"})
                                    << record;
        QTest::newRow("inventory") << "InventoryPage"
                                   << L({"Button13", "Button23", "Button42", "InventoryPrintButton",
                                         "DeleteInventoryButton", "AddCustomInventoryButton"})
                                   << record;
        QTest::newRow("custom strains") << "CustomStrainsPage"
                                        << L({"CustomStrainRemoveButton", "CustomStrainPrintButton", "Button39"})
                                        << custom;
        QTest::newRow("custom oligos") << "CustomOligoPage"
                                       << L({"CustomOligoRemoveButton", "CustomOligoPrintButton", "Button47"})
                                       << custom;
        QTest::newRow("custom plasmids") << "CustomPlasmidPage"
                                         << L({"CustomPlasmidRemoveButton", "CustomPlasmidPrintButton", "Button59"})
                                         << custom;
        QTest::newRow("custom antibodies")
            << "CustomAntibodyPage" << L({"CustomAntibodyRemoveButton", "CustomAntibodyPrintButton", "Button62"})
            << custom;
        QTest::newRow("custom inventory")
            << "CustomInventoryPage" << L({"CustomInventoryRemoveButton", "CustomInventoryPrintButton", "Button90"})
            << custom;
        QTest::newRow("species") << "SpeciesPage" << L({"Button33", "Button35", "Button36", "SpeciesPrintButton"})
                                 << L({"Add new", "Edit", "Delete", "Print"});
        QTest::newRow("locations") << "Storage" << L({"Button52", "Button53", "Button54"}) << reference;
        QTest::newRow("antibiotics") << "Antibiotics" << L({"Button49", "Button50", "Button51"}) << reference;
        QTest::newRow("accounts") << "USeraccounts" << L({"Button55", "Button56", "Button57"})
                                  << L({"Add new..", "Edit", "Delete"});
    }
    void pageButtons()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, captions);
        auto *pageWidget = m_shell->fm->findChild<QWidget *>(page);
        QVERIFY(pageWidget);
        for (int i = 0; i < buttons.size(); ++i) {
            // The button is looked up under the page widget, so it must belong to that page and
            // not only to the main window.
            auto *button = pageWidget->findChild<QAbstractButton *>(buttons[i]);
            QVERIFY2(button, qPrintable(buttons[i]));
            // The text is compared raw, with any mnemonic marker included, unlike the menu tests.
            QCOMPARE(button->text(), captions[i]);
        }
    }

    void searchKindCustomListGoesToTheCustomButton()
    {
        MainWindow *fm = m_shell->fm.get();
        auto *kinds = fm->findChild<QComboBox *>(QStringLiteral("SearchCombobox"));
        // Inventories has combobox index 4 in the pageSwitching rows, so one Down key lands on
        // index 5, the custom list kind.
        QVERIFY(activate(fm, QStringLiteral("InventoryMenuButton"), true));
        QTest::keyClick(kinds, Qt::Key_Down); // "custom list"
        QCOMPARE(kinds->currentIndex(), 5);
        // Every custom list is empty.
        QCOMPARE(m_shell->world.prompter.messages(),
                 QStringList{QStringLiteral("You need to add data to the custom list first.\nClick \"(+) Custom list\" "
                                            "to copy data to the custom list.")});
    }

    // The database commands and "Exit" run on the one shell of this test (a
    // second world would take the program folder away from it); "Exit" last.
    void makeACopy()
    {
        // Uses the shared shell itself; copy.fdb is placed in the test world's folder.
        Started &s = *m_shell;
        const QString target = s.world.folder() + QStringLiteral("copy.fdb");
        // The queued answers are used in order: yes to the confirmation question, then the target
        // path for the file dialog.
        s.world.prompter.answers << true;
        s.world.prompter.fileAnswers << target;
        QVERIFY(activate(s.fm.get(), QStringLiteral("Makeacopy1")));
        QVERIFY(QFileInfo::exists(target));
        // Only the one confirmation question may be asked, and no error may be shown.
        QCOMPARE(s.world.prompter.errors(), QStringList());
        QCOMPARE(s.world.prompter.questions(),
                 QStringList{QStringLiteral("Do you want to make a copy of the database?")});
    }

    void makeACopyFailureIsShownAndWorkGoesOn()
    {
        Started &s = *m_shell;
        s.world.prompter.answers << true;
        // Copying onto the open database file is the failing case; exactly one error must be
        // reported.
        s.world.prompter.fileAnswers << s.world.dbPath(); // the database in use
        QVERIFY(activate(s.fm.get(), QStringLiteral("Makeacopy1")));
        QCOMPARE(s.world.prompter.errors().size(), 1);
        // The connection is still there.
        s.dmod->reload(Kind::User);
        QCOMPARE(s.dmod->dataset(Kind::User)->recordCount(), 1);
    }

    void changeDatabase()
    {
        Started &s = *m_shell;
        const QString other = s.world.folder() + QStringLiteral("other.fdb");
        // The queued choice 0 picks a database file, and the file answer names it.
        s.world.prompter.choices << 0; // a database file
        s.world.prompter.fileAnswers << other;
        QVERIFY(activate(s.fm.get(), QStringLiteral("Load1")));
        QCOMPARE(s.world.prompter.messages(),
                 QStringList{QStringLiteral("Please restart Brevanta to load new database.")});
        // The new path is written to the settings, but the data module keeps the open database
        // until a restart.
        QCOMPARE(readStringSetting(QStringLiteral("Database"), QStringLiteral("Path")), other);
        QCOMPARE(s.dmod->databasePath(), s.world.dbPath());
        // Puts the setting back to the test world's database, so that later reads of Database/Path
        // find the original value.
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), s.world.dbPath());
    }

    void exitClosesTheWindowAndSavesOnDestruction()
    {
        Started &s = *m_shell;
        // A distinct size, read back below from the settings after the window is gone.
        s.fm->resize(1111, 666);
        QVERIFY(activate(s.fm.get(), QStringLiteral("Exit1")));
        // Exit only hides the window; resetting fm then destroys it, and the size is stored at
        // destruction.
        QVERIFY(!s.fm->isVisible());
        s.fm.reset();
        // The default -1 makes a missing key fail the comparison instead of passing by chance.
        QCOMPARE(readIntSetting(QStringLiteral("App_size"), QStringLiteral("Width"), -1), 1111);
        QCOMPARE(readIntSetting(QStringLiteral("App_size"), QStringLiteral("Height"), -1), 666);
        QCOMPARE(s.world.prompter.errors(), QStringList());
    }
};

// QTEST_MAIN builds the application and runs the slots in their declared order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPageCommands)
#include "tst_pagecommands.moc"
