/*
 * Qt Test cases for the main window and its splash screen, each run against a fresh TestWorld
 * database. Most cases open the data module, optionally fill it with seed(), then either build a
 * bare MainWindow or go through startShell with a user name, and check widgets by object name.
 * Destroying the window returned by startShell writes its size, species, help-label and login
 * settings, so several cases reset it before reading settings back. The session is shared across
 * cases and is cleared before each one, and fitToScreens is checked on its own as a pure geometry
 * function.
 */
#include "shellfixture.h"

#include "app/screenfit.h"
#include "app/splashscreen.h"
#include "core/settingsfile.h"
#include "core/version.h"
#include "darkpalette.h"
#include "data/clientdataset.h"
#include "data/datasetmodel.h"
#include "testworld.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>
#include <QTableView>

using namespace brevanta;
using namespace brevanta::shelltest;

namespace
{
// A few rows of every table, so each grid has something to show.
void seed(TestWorld &w, DataModule &dmod)
{
    // Row counts here fix the expected grid sizes later: three strains with only 'wt' custom, two
    // oligos with one custom, one antibody that is not custom, and a second account beside the
    // existing admin row.
    const char *statements[] = {
        "INSERT INTO SPECIES (ID, NAME) VALUES (1, 'Yeast')",
        "INSERT INTO SPECIES (ID, NAME) VALUES (2, 'E. coli')",
        "INSERT INTO LOCATIONS (ID, TEXT) VALUES (1, 'Freezer A')",
        "INSERT INTO SELECTION (ID, TEXT, ABR) VALUES (1, 'Ampicillin', 'Amp')",
        "INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, LOCATION, CUSTOMSTRAIN) VALUES (1, 'wt', 1, 1, 1, 1)",
        "INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, LOCATION, CUSTOMSTRAIN) VALUES (2, 'ura3', 2, 1, 1, 0)",
        "INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, LOCATION, CUSTOMSTRAIN) VALUES (3, 'DH5a', 1, 2, 1, 0)",
        "INSERT INTO PLASMID (ID, NAME, PLASMIDNO, CUSTOMPLASMID) VALUES (1, 'pRS416', 1, 1)",
        "INSERT INTO OLIGO (ID, NAME, OLIGONO, CUSTOMOLIGO) VALUES (1, 'o1', 1, 1)",
        "INSERT INTO OLIGO (ID, NAME, OLIGONO, CUSTOMOLIGO) VALUES (2, 'o2', 2, 0)",
        "INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER, CUSTOMANTIBODY) VALUES (1, 'anti-GFP', 1, 0)",
        "INSERT INTO INVENTORY (ID, NAME, INVENTORYNO, CUSTOMID) VALUES (1, 'Tips', 1, 1)",
        "INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (2, 'bob', 2, 'secret')",
    };
    // Inserts go straight to the database, so the data module does not see them until it is loaded
    // again.
    for (const char *sql : statements)
        w.exec(QLatin1String(sql));
    // Loading after every insert is what lets the grids and datasets report the seeded rows.
    dmod.loadData();
}

// True when any top-level widget is a SplashScreen that is still visible; used to show that
// start-up closed its splash window on every path.
bool splashShowing()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<SplashScreen *>(w) && w->isVisible())
            return true;
    return false;
}

// Object names of a tab widget's pages in tab order, so page order can be compared as one list.
QStringList pageNames(QTabWidget *control)
{
    QStringList names;
    for (int i = 0; i < control->count(); ++i)
        names << control->widget(i)->objectName();
    return names;
}
} // namespace

// Each slot builds its own TestWorld, so databases and settings files do not carry over between
// cases.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all cases, so every TestWorld lives in the fast temporary folder.
    void initTestCase() { useFastTempFolder(); }
    // Clears the logged-in user and rights so a login in one case cannot grant rights in the next.
    void init() { session().reset(); }

    // With no settings file, start-up uses its defaults: a 1200 by 700 window, the strain page,
    // the search kind "strains", all species and a visible grid help.
    void firstStartWithoutSettingsFile()
    {
        TestWorld w;
        QFile::remove(w.iniPath()); // the default database beside the program is found
        DataModule &dmod = w.openData();
        auto fm = startShell(dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        QCOMPARE(fm->size(), QSize(1200, 700));
        QCOMPARE(fm->windowTitle(), QStringLiteral("Brevanta Manager"));
        QCOMPARE(fm->versionLabel()->text(),
                 QStringLiteral("Logged in as: admin | version ") + programVersion() + QStringLiteral("    "));
        QVERIFY(!fm->findChild<QLabel *>(QStringLiteral("DragColumnLabel"))->isHidden());
        QVERIFY(!fm->findChild<QLabel *>(QStringLiteral("HideLabel"))->isHidden());
        QCOMPARE(fm->currentPageName(), QStringLiteral("Strainpage"));
        QCOMPARE(fm->findChild<QComboBox *>(QStringLiteral("SearchCombobox"))->currentText(),
                 QStringLiteral("strains"));
        QCOMPARE(fm->speciesKey(), 0);
        QCOMPARE(fm->findChild<QComboBox *>(QStringLiteral("SpeciesCB"))->currentText(), QStringLiteral("All species"));
        // Start-up has ended once the splash is gone and no prompt has been shown.
        QVERIFY(!splashShowing());
        QVERIFY(w.prompter.shown.isEmpty());
        QCOMPARE(dmod.databasePath(), w.dbPath());

        fm.reset(); // the window goes: its settings are written
        SettingsFile ini(w.iniPath());
        QCOMPARE(ini.readInt(QStringLiteral("App_size"), QStringLiteral("Width"), -1), 1200);
        QCOMPARE(ini.readInt(QStringLiteral("App_size"), QStringLiteral("Height"), -1), 700);
        // Species id 0 is the value stored when the combo shows "All species".
        QCOMPARE(ini.readInt(QStringLiteral("Species"), QStringLiteral("id"), -1), 0);
        // The help flag is read back as the string "1", the stored form of true.
        QCOMPARE(ini.readStr(QStringLiteral("HelpLabel"), QStringLiteral("GridHelp")), QStringLiteral("1"));
        QCOMPARE(ini.readStr(QStringLiteral("Database"), QStringLiteral("Path")), w.dbPath());
        QCOMPARE(ini.readStr(QStringLiteral("User"), QStringLiteral("Name")), QStringLiteral("admin"));
    }

    // Each row gives the wanted frame, the available screen areas and the frame fitToScreens must
    // return.
    void fitToScreens_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QList<QRect>>("areas");
        QTest::addColumn<QRect>("placed");
        // Two monitors side by side: the right one starts at x 1366, where the laptop ends.
        const QRect laptop(0, 0, 1366, 728); // 1366 by 768 less a task bar
        const QRect right(1366, 0, 1920, 1040);
        // Fits as it is: 83 + 1200 = 1283 is within 1366 and 14 + 700 = 714 within 728.
        QTest::newRow("fits: stays") << QRect(83, 14, 1200, 700) << QList<QRect>{laptop} << QRect(83, 14, 1200, 700);
        // Larger than the screen in both directions, so the frame is cut down to the whole area at
        // 0,0.
        QTest::newRow("too wide and too high")
            << QRect(-267, -136, 1900, 1000) << QList<QRect>{laptop} << QRect(0, 0, 1366, 728);
        // The width fits, but the right edge 100 + 1200 = 1300 passes 1280, so x becomes 1280 −
        // 1200 = 80; the height is cut to 680 and y to 0.
        QTest::newRow("150% scaling") << QRect(100, 50, 1200, 700) << QList<QRect>{QRect(0, 0, 1280, 680)}
                                      << QRect(80, 0, 1200, 680);
        // Moved left until the right edge meets the screen: 1366 − 1200 = 166, y and size
        // unchanged.
        QTest::newRow("partly off the right edge")
            << QRect(900, 100, 1200, 600) << QList<QRect>{laptop} << QRect(166, 100, 1200, 600);
        // Far outside both screens, the frame lands at the laptop's lower right: 1366 − 1200 = 166
        // and 728 − 700 = 28.
        QTest::newRow("off every screen")
            << QRect(5000, 3000, 1200, 700) << QList<QRect>{laptop, right} << QRect(166, 28, 1200, 700);
        // Far above and left, the frame moves to the top left corner of the laptop area at its own
        // size.
        QTest::newRow("above and left of every screen")
            << QRect(-4000, -900, 800, 600) << QList<QRect>{laptop, right} << QRect(0, 0, 800, 600);
        // The frame fits the right screen's 1920 by 1040, so only its position moves: 3286 − 1900
        // = 1386 and 1040 − 1000 = 40.
        QTest::newRow("mostly on the second screen")
            << QRect(1500, 200, 1900, 1000) << QList<QRect>{laptop, right} << QRect(1386, 40, 1900, 1000);
        // With no areas at all there is nothing to fit to, so the frame comes back unchanged.
        QTest::newRow("no screens") << QRect(5000, 3000, 1200, 700) << QList<QRect>() << QRect(5000, 3000, 1200, 700);
    }
    void fitToScreens()
    {
        QFETCH(QRect, wanted);
        QFETCH(QList<QRect>, areas);
        QFETCH(QRect, placed);
        // The function is called with the given areas, so the result does not depend on the
        // screens of the machine running the test.
        QCOMPARE(brevanta::fitToScreens(wanted, areas), placed);
    }

    // A stored size larger than the screen is reduced to the screen's
    // available area; the settings keep it for a larger screen.
    void windowFitsTheScreen()
    {
        TestWorld w;
        DataModule &dmod = w.openData();
        // The stored size is written before the window starts so start-up reads it.
        writeIntSetting(QStringLiteral("App_size"), QStringLiteral("Width"), 5000);
        writeIntSetting(QStringLiteral("App_size"), QStringLiteral("Height"), 4000);
        auto fm = startShell(dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        // The real primary screen is used here, unlike fitToScreens above, so this case depends on
        // the display the test runs on.
        const QRect area = QApplication::primaryScreen()->availableGeometry();
        // On failure the message prints the frame as x,y widthxheight.
        QVERIFY2(area.contains(fm->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(fm->frameGeometry().x())
                                                                    .arg(fm->frameGeometry().y())
                                                                    .arg(fm->frameGeometry().width())
                                                                    .arg(fm->frameGeometry().height())));
        QVERIFY(fm->width() < 5000 && fm->height() < 4000);
        fm.reset();
        // Fitting changed only the shown window: the stored 5000 by 4000 survives the window's
        // close.
        QCOMPARE(readIntSetting(QStringLiteral("App_size"), QStringLiteral("Width"), -1), 5000);
        QCOMPARE(readIntSetting(QStringLiteral("App_size"), QStringLiteral("Height"), -1), 4000);
    }

    void storedSettingsAreUsedAndWrittenBack()
    {
        TestWorld w;
        DataModule &dmod = w.openData();
        // Seeding is needed so species id 2 exists and the combo can show it.
        seed(w, dmod);
        writeIntSetting(QStringLiteral("App_size"), QStringLiteral("Width"), 1000);
        writeIntSetting(QStringLiteral("App_size"), QStringLiteral("Height"), 620);
        writeIntSetting(QStringLiteral("Species"), QStringLiteral("id"), 2);
        // With the help flag false, both help labels start hidden.
        writeBoolSetting(QStringLiteral("HelpLabel"), QStringLiteral("GridHelp"), false);
        auto fm = startShell(dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        QCOMPARE(fm->size(), QSize(1000, 620));
        QCOMPARE(fm->speciesKey(), 2);
        QCOMPARE(fm->findChild<QComboBox *>(QStringLiteral("SpeciesCB"))->currentText(), QStringLiteral("E. coli"));
        QVERIFY(fm->findChild<QLabel *>(QStringLiteral("DragColumnLabel"))->isHidden());
        QVERIFY(fm->findChild<QLabel *>(QStringLiteral("HideLabel"))->isHidden());

        // A resize after start-up is what gets written when the window is destroyed.
        fm->resize(1100, 650);
        fm.reset();
        QCOMPARE(readIntSetting(QStringLiteral("App_size"), QStringLiteral("Width"), -1), 1100);
        QCOMPARE(readIntSetting(QStringLiteral("App_size"), QStringLiteral("Height"), -1), 650);
        QCOMPARE(readIntSetting(QStringLiteral("Species"), QStringLiteral("id"), -1), 2);
        QCOMPARE(readBoolSetting(QStringLiteral("HelpLabel"), QStringLiteral("GridHelp")), false);
    }

    void hideLinkHidesTheGridHelp()
    {
        TestWorld w;
        auto fm = startShell(w.openData(), QStringLiteral("admin"), QString());
        QVERIFY(fm);
        // activate returns false when it cannot find or trigger the named control, so the case
        // stops there rather than checking stale labels.
        QVERIFY(activate(fm.get(), QStringLiteral("HideLabel")));
        QVERIFY(fm->findChild<QLabel *>(QStringLiteral("DragColumnLabel"))->isHidden());
        QVERIFY(fm->findChild<QLabel *>(QStringLiteral("HideLabel"))->isHidden());
        fm.reset();
        // Hiding the help by its link is kept in the settings as false.
        QCOMPARE(readBoolSetting(QStringLiteral("HelpLabel"), QStringLiteral("GridHelp")), false);
    }

    // The top panel's white ground keeps dark texts under a dark desktop palette.
    void topPanelReadableInADarkPalette()
    {
        TestWorld w;
        DataModule &dmod = w.openData();
        // The dark palette object is built before the window, so the window is created while it
        // exists.
        DarkPalette dark;
        MainWindow fm(dmod);
        auto *panel = fm.findChild<QWidget *>(QStringLiteral("Panel1"));
        QVERIFY(panel);
        // The panel's ground is set to white.
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(Qt::white));
        // An empty list means no label on the panel failed the readability check.
        QCOMPARE(unreadableTexts(panel), QStringList());
        // At least two labels must exist, so the empty list above is not empty merely for lack of
        // labels.
        QVERIFY(panel->findChildren<QLabel *>().size() >= 2);
    }

    void versionLabelAfterLogIn()
    {
        TestWorld w;
        DataModule &dmod = w.openData();
        seed(w, dmod);
        // A bare MainWindow, without startShell, has had no login.
        MainWindow fm(dmod);
        // Before login the label holds only the version, without a user part or trailing spaces.
        QCOMPARE(fm.versionLabel()->text(), QStringLiteral("version ") + programVersion());
        QCOMPARE(fm.versionLabel()->objectName(), QStringLiteral("VersionLabel"));
        // bob's password is the one seeded in USERACCOUNT; logIn updates the label passed to it.
        QVERIFY(logIn(dmod, fm.versionLabel(), QStringLiteral("bob"), QStringLiteral("secret")));
        QCOMPARE(fm.versionLabel()->text(),
                 QStringLiteral("Logged in as: bob | version ") + programVersion() + QStringLiteral("    "));
        // Rights 2 comes from bob's seeded row.
        QCOMPARE(session().userRights(), 2);
        QCOMPARE(session().loggedInUser(), QStringLiteral("bob"));
    }

    // A level below 0 stops the start-up with its message; a level above 3
    // starts like any other, but neither passes a gate.
    void undefinedRightsHaveNoRights_data()
    {
        // Rights are kept as text because they are spliced into the SQL below as a number literal.
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("stops");
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("-9") << "-9" << true;
        QTest::newRow("4") << "4" << false;
        QTest::newRow("99") << "99" << false;
    }
    void undefinedRightsHaveNoRights()
    {
        QFETCH(QString, rights);
        QFETCH(bool, stops);
        TestWorld w;
        DataModule &dmod = w.openData();
        // Builds an account named x with an empty password and the row's rights level.
        w.exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (5, 'x', ") + rights +
               QStringLiteral(", '')"));
        // Only the user dataset is reloaded, so the new account is visible to the login.
        dmod.reload(Kind::User);
        // Turning the tutorial off keeps a welcome prompt out of the messages compared below.
        writeBoolSetting(QStringLiteral("Welcome"), QStringLiteral("tutorial"), false);
        auto fm = startShell(dmod, QStringLiteral("x"), QString());
        QVERIFY(fm);
        // Only levels below 0 produce the message; 4 and 99 start with none.
        QCOMPARE(w.prompter.messages(),
                 stops ? QStringList{QStringLiteral("User rights not defined.")} : QStringList());
        QCOMPARE(fm->windowTitle(), QStringLiteral("Brevanta Manager"));
        QVERIFY(fm->isVisible());
        QVERIFY(!splashShowing()); // the splash window does not stay forever
        // Whatever the level, none of the rights gates open.
        QVERIFY(!session().canWrite());
        QVERIFY(!session().canDelete());
        QVERIFY(!session().isAdmin(dmod));
    }

    void databaseErrorDuringStartUp()
    {
        TestWorld w;
        DataModule &dmod = w.openData();
        writeIntSetting(QStringLiteral("App_size"), QStringLiteral("Width"), 900);
        // Pointing the oligo query at a table that does not exist makes start-up fail while
        // loading data.
        dmod.query(Kind::Oligo)->setSql({QStringLiteral("select * from nosuchtable")});
        auto fm = startShell(dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        // Exactly one error is shown for the failed load.
        QCOMPARE(w.prompter.errors().size(), 1);
        const QString error = w.prompter.errors().first();
        // The error names the database path in native separators and the failing table, matched
        // without regard to case.
        QVERIFY2(error.contains(QDir::toNativeSeparators(w.dbPath())), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("NOSUCHTABLE"), Qt::CaseInsensitive), qPrintable(error));
        QVERIFY(!splashShowing());
        // The title is still the constructor's text, not the one start-up sets later.
        QCOMPARE(fm->windowTitle(), QStringLiteral("Brevanta Laboratory Manager")); // later steps did not run
        QVERIFY(fm->isVisible());
        fm.reset();
        // What the start-up could not restore is not overwritten.
        QCOMPARE(readIntSetting(QStringLiteral("App_size"), QStringLiteral("Width"), -1), 900);
        // No species id was stored because start-up failed before restoring it.
        QVERIFY(!settings().contains(QStringLiteral("Species"), QStringLiteral("id")));
    }

    void cancelledLogInWritesNoWindowSettings()
    {
        TestWorld w;
        DataModule &dmod = w.openData();
        {
            // The window is built and destroyed at once, with no login in between.
            MainWindow fm(dmod);
        }
        // Without a login neither size nor help settings are written on destruction.
        QVERIFY(!settings().contains(QStringLiteral("App_size"), QStringLiteral("Width")));
        QVERIFY(!settings().contains(QStringLiteral("HelpLabel"), QStringLiteral("GridHelp")));
    }

    // Each row names one control and the class it must inherit.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        const char *table[][2] = {
            {"VersionLabel", "QLabel"},
            {"SearchEdit", "QLineEdit"},
            {"SearchCombobox", "QComboBox"},
            {"SearchColumnCB", "QComboBox"},
            {"AdvancedSearchLabel", "QLabel"},
            {"sqlmemo", "QPlainTextEdit"},
            {"GoSqlButton", "QPushButton"},
            {"StrainMenuButton", "QPushButton"},
            {"OligoMenuButton", "QPushButton"},
            {"PlasmidsMenuButton", "QPushButton"},
            {"AntibodyMenuButton", "QPushButton"},
            {"InventoryMenuButton", "QPushButton"},
            {"CustomButton", "QPushButton"},
            {"SettingsMenuButton", "QPushButton"},
            {"DragColumnLabel", "QLabel"},
            {"HideLabel", "QLabel"},
            {"PageControl", "QTabWidget"},
            {"SettingsPageControl", "QTabWidget"},
            {"PageControlStrainImport", "QTabWidget"},
            {"PageControlPlasmidImport", "QTabWidget"},
            {"PageControlAntibodyImport", "QTabWidget"},
            {"PageControlOligoImport", "QTabWidget"},
            {"MainInvPage", "QTabWidget"},
            {"MainMenu", "QMenuBar"},
            {"CustomPopup", "QMenu"},
            {"SpeciesCB", "brevanta::KeyedComboBox"},
            {"UserGrid", "brevanta::RecordGrid"},
            {"Button55", "QPushButton"},
            {"Button56", "QPushButton"},
            {"Button57", "QPushButton"},
            {"StrainsChecklistbox", "QListWidget"},
            {"OligosChecklistbox", "QListWidget"},
            {"AntibodyCheckListbox", "QListWidget"},
            {"PlasmidsChecklistbox", "QListWidget"},
            {"InventoryChecklistbox", "QListWidget"},
        };
        for (const auto &row : table)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        TestWorld w;
        MainWindow fm(w.openData());
        QList<QObject *> found = fm.findChildren<QObject *>(name);
        // Exactly one object may carry each name, so lookups by name elsewhere are unambiguous.
        QCOMPARE(found.size(), 1);
        // inherits takes the meta-object class name, which includes the namespace for the
        // project's own widgets; the actual class name is printed on failure.
        QVERIFY2(found.first()->inherits(className.toLatin1().constData()), found.first()->metaObject()->className());
    }

    void searchBar()
    {
        TestWorld w;
        MainWindow fm(w.openData());
        auto *kinds = fm.findChild<QComboBox *>(QStringLiteral("SearchCombobox"));
        QStringList items;
        for (int i = 0; i < kinds->count(); ++i)
            items << kinds->itemText(i);
        // The search kinds and their order in the combo.
        QCOMPARE(items, (QStringList{QStringLiteral("strains"), QStringLiteral("oligos"), QStringLiteral("plasmids"),
                                     QStringLiteral("antibodies"), QStringLiteral("inventories"),
                                     QStringLiteral("custom list")}));
        QCOMPARE(fm.findChild<QLabel *>(QStringLiteral("AdvancedSearchLabel"))->text(),
                 QStringLiteral("Press Enter to search."));
        // The SQL editor and its button start hidden.
        QVERIFY(fm.findChild<QWidget *>(QStringLiteral("sqlmemo"))->isHidden());
        QVERIFY(fm.findChild<QWidget *>(QStringLiteral("GoSqlButton"))->isHidden());
        QCOMPARE(fm.findChild<QLabel *>(QStringLiteral("DragColumnLabel"))->text(),
                 QStringLiteral("Drag a column to change order and click to sort data. Hold CTRL to make multiple "
                                "selections."));
        // All seven menu buttons share the size 120 by 54.
        for (const char *name : {"StrainMenuButton", "OligoMenuButton", "PlasmidsMenuButton", "AntibodyMenuButton",
                                 "InventoryMenuButton", "CustomButton", "SettingsMenuButton"})
            QCOMPARE(fm.findChild<QWidget *>(QLatin1String(name))->size(), QSize(120, 54));
    }

    // Pages live in tab widgets whose tabs are hidden, so page order and names are all that show
    // structure.
    void pagesInOrderWithHiddenTabs()
    {
        TestWorld w;
        MainWindow fm(w.openData());
        auto *pages = fm.findChild<QTabWidget *>(QStringLiteral("PageControl"));
        QCOMPARE(pageNames(pages),
                 (QStringList{QStringLiteral("Strainpage"), QStringLiteral("Oligopage"), QStringLiteral("Antibodypage"),
                              QStringLiteral("Plasmidpage"), QStringLiteral("Settingpage"),
                              QStringLiteral("CustomStrainsPage"), QStringLiteral("CustomOligoPage"),
                              QStringLiteral("CustomPlasmidPage"), QStringLiteral("CustomAntibodyPage"),
                              QStringLiteral("CustomInventoryPage"), QStringLiteral("InventoryPage")}));
        auto *settingsPages = fm.findChild<QTabWidget *>(QStringLiteral("SettingsPageControl"));
        QCOMPARE(
            pageNames(settingsPages),
            (QStringList{QStringLiteral("Startpage"), QStringLiteral("Storage"), QStringLiteral("Antibiotics"),
                         QStringLiteral("USeraccounts"), QStringLiteral("StrainColumns"), QStringLiteral("Importpage"),
                         QStringLiteral("ImportPlasmidsPage"), QStringLiteral("ImportAntibodypage"),
                         QStringLiteral("ImportOligopage"), QStringLiteral("ImportInventory"),
                         QStringLiteral("SpeciesPage"), QStringLiteral("ImportMainPage")}));
        // Checks every tab widget in the window, not only the two above.
        for (QTabWidget *control : fm.findChildren<QTabWidget *>())
            QVERIFY2(control->tabBar()->isHidden(), qPrintable(control->objectName()));
        // Each import tab widget opens on its intro page.
        const char *intros[][2] = {{"PageControlStrainImport", "ImportPageIntro"},
                                   {"PageControlPlasmidImport", "ImportPageIntroPlasmid"},
                                   {"PageControlAntibodyImport", "ImportPageIntroAntibody"},
                                   {"PageControlOligoImport", "ImportPageIntroOligo"},
                                   {"MainInvPage", "ImportPageIntroInventory"}};
        for (const auto &intro : intros)
            QCOMPARE(fm.findChild<QTabWidget *>(QLatin1String(intro[0]))->currentWidget()->objectName(),
                     QLatin1String(intro[1]));
    }

    // Each link on the start page is a ClickLabel with a short title; its description is a
    // separate label elsewhere on the page.
    void startPageLinks()
    {
        TestWorld w;
        MainWindow fm(w.openData());
        const char *links[][3] = {
            {"StorageLinkLabel", "Storage list", "Manage where strains, oligos and plasmids are stored."},
            {"AntibioticLinkLabel", "Antibiotic list", "Manage antibiotics and abbreviation."},
            {"UserAccountsLinkLabel", "User accounts", "Add or remove user accounts in Brevanta."},
            {"Label51", "Show/hide columns", "Decide which columns should be visible."},
            {"SpeciesLinkLabel", "Species", "Add or remove species that is used in Brevanta."},
            {"ImportLinkLabel", "Import data", "Import data from other source."},
        };
        QWidget *start = fm.findChild<QWidget *>(QStringLiteral("Startpage"));
        QStringList texts;
        // Collects every label text on the start page, so descriptions are found wherever they
        // sit.
        for (QLabel *label : start->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("What do you want to do?")));
        for (const auto &link : links) {
            auto *label = start->findChild<ClickLabel *>(QLatin1String(link[0]));
            QVERIFY2(label, link[0]);
            QCOMPARE(label->text(), QLatin1String(link[1]));
            QVERIFY(texts.contains(QLatin1String(link[2])));
        }
    }

    // Expected rows follow from seed(): three strains with one custom, two oligos with one custom,
    // and no custom antibody, so the custom antibody grid is empty.
    void gridsShowTheirDatasets_data()
    {
        QTest::addColumn<QString>("grid");
        // The kind is stored as an int and cast back in the test function.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<int>("rows");
        const struct {
            const char *grid;
            Kind kind;
            // custom selects the custom dataset of the kind; multi tells whether the grid allows
            // more than one selected row.
            bool custom, multi;
            int rows;
        } table[] = {
            {"StrainGrid", Kind::Strain, false, true, 3},
            {"OligoGrid", Kind::Oligo, false, true, 2},
            {"PlasmidGrid", Kind::Plasmid, false, true, 1},
            {"AntibodyGrid", Kind::Antibody, false, true, 1},
            {"InventoryGrid", Kind::Inventory, false, true, 1},
            {"CustomStrainGrid", Kind::Strain, true, true, 1},
            {"CustomOligoGrid", Kind::Oligo, true, true, 1},
            {"CustomPlasmidGrid", Kind::Plasmid, true, true, 1},
            {"CustomAntibodyGrid", Kind::Antibody, true, true, 0},
            {"CustomInventoryGrid", Kind::Inventory, true, true, 1},
            {"SpeciesGrid", Kind::Species, false, false, 2},
            {"LocationGrid", Kind::Location, false, false, 1},
            {"AntibioticGrid", Kind::Antibiotic, false, false, 1},
            {"UserGrid", Kind::User, false, false, 2},
        };
        for (const auto &row : table)
            QTest::newRow(row.grid) << QString::fromLatin1(row.grid) << int(row.kind) << row.custom << row.multi
                                    << row.rows;
    }
    void gridsShowTheirDatasets()
    {
        QFETCH(QString, grid);
        QFETCH(int, kind);
        QFETCH(bool, custom);
        QFETCH(bool, multi);
        QFETCH(int, rows);
        TestWorld w;
        DataModule &dmod = w.openData();
        seed(w, dmod);
        auto fm = startShell(dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        RecordGrid *view = fm->grid(grid);
        QVERIFY(view);
        const Kind k = static_cast<Kind>(kind);
        // Custom grids are bound to the custom dataset of the same kind, not to the main one.
        ClientDataset *dataset = custom ? dmod.customDataset(k) : dmod.dataset(k);
        QCOMPARE(view->model()->rowCount(), rows);
        QCOMPARE(dataset->recordCount(), rows);
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(view->isMultiSelect(), multi);
        QCOMPARE(view->selectedCount(), 0); // nothing selected after start-up
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The grid holds the very dataset the data module returns.
        QCOMPARE(view->dataset(), dataset);
        // An empty dataset has no cursor row to compare.
        if (rows > 0)
            QCOMPARE(view->currentIndex().row(), dataset->currentRow());
    }

    void gridAndDatasetCursorMoveTogether()
    {
        TestWorld w;
        DataModule &dmod = w.openData();
        seed(w, dmod);
        auto fm = startShell(dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        QTableView *view = fm->grid(QStringLiteral("StrainGrid"));
        ClientDataset *strains = dmod.dataset(Kind::Strain);
        // Clicks the centre of row 2, column 1 of the strain grid.
        const QRect cell = view->visualRect(view->model()->index(2, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // The click moves the dataset's cursor to the clicked row.
        QCOMPARE(strains->currentRow(), 2);
        // Moving the dataset's cursor from code moves the grid's current row the other way.
        QVERIFY(strains->locate(QStringLiteral("NAME"), QStringLiteral("wt")));
        QCOMPARE(view->currentIndex().row(), strains->currentRow());
        dmod.reload(Kind::Strain); // the grid shows the cursor after a reload too
        QCOMPARE(view->currentIndex().row(), strains->currentRow());
    }

    // The user grid shows two columns, with the rights level turned into words.
    void userGridColumns()
    {
        TestWorld w;
        DataModule &dmod = w.openData();
        seed(w, dmod);
        auto fm = startShell(dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        QTableView *view = fm->grid(QStringLiteral("UserGrid"));
        QAbstractItemModel *m = view->model();
        QCOMPARE(m->columnCount(), 2);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("User name"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Rights"));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("admin"));
        // admin's rights read as the full list, including account management.
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("Read, Write, Delete, Manage accounts"));
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("bob"));
        // bob's level 2 reads as "Read, Write".
        QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("Read, Write"));
        dmod.reload(Kind::User);
        // A reload keeps the column count and the set widths of 152 and 306.
        QCOMPARE(m->columnCount(), 2);
        QCOMPARE(view->columnWidth(0), 152);
        QCOMPARE(view->columnWidth(1), 306);
    }

    void splashWindow()
    {
        SplashScreen splash;
        // showNow shows the splash at once, without a running start-up.
        splash.showNow();
        QVERIFY(splash.isVisible());
        QCOMPARE(splash.size(), QSize(414, 153));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash.cursor().shape(), Qt::WaitCursor);
        QCOMPARE(splash.statusLabel()->objectName(), QStringLiteral("StatusLabel"));
        QCOMPARE(splash.statusLabel()->text(), QStringLiteral("Loading.."));
        QCOMPARE(splash.palette().color(QPalette::Window), QColor(Qt::black));
    }

    // Writes the picture of the main window on the demo database to the file
    // named by BREVANTA_SCREENSHOT, when set.
    void screenshot()
    {
        TestWorld w(true, true);
        DataModule &dmod = w.openData();
        auto fm = startShell(dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        // The demo data must hold strains, so the picture is not of an empty grid.
        QVERIFY(dmod.dataset(Kind::Strain)->recordCount() > 0);
        QCOMPARE(fm->grid(QStringLiteral("StrainGrid"))->model()->rowCount(),
                 dmod.dataset(Kind::Strain)->recordCount());
        const QPixmap picture = fm->grab();
        // grab renders the window at its own size.
        QCOMPARE(picture.size(), fm->size());
        const QString target = qEnvironmentVariable("BREVANTA_SCREENSHOT");
        // Saving happens only when the variable is set; otherwise the case still checks the
        // picture.
        if (!target.isEmpty())
            QVERIFY(picture.save(target));
    }
};

// Builds the test's main, which creates the application object every widget here needs.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
