/*
 * Tests the help side of the started main window: the welcome window and its check boxes, the
 * tutorial and home-page menu items, the update check at start-up and on demand, the about box,
 * and the look chosen for older Windows releases. initTestCase starts one shell against a local
 * HTTP server that serves the update manifest, and every slot then shares that shell, so slots run
 * in order and put back any setting they change. The ScriptedPrompter records each message,
 * question and opened address instead of showing it, and answers questions from its queue. init
 * empties its records before each slot, and cleanup empties its answers after each slot.
 */
#include "shellfixture.h"

#include "app/aboutdialog.h"
#include "app/osversion.h"
#include "app/updatecheck.h"
#include "app/welcomewindow.h"
#include "core/settingsfile.h"
#include "core/version.h"
#include "security/signing.h"
#include "security/updatemanifest.h"
#include "testhttpserver.h"
#include "testworld.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

using namespace brevanta;
using namespace brevanta::shelltest;

namespace
{
// The one server path the update check asks for; initTestCase serves it with the running version.
const QString kManifest = QStringLiteral("/updates/brevanta.manifest");

// Update information for a version, signed with a key of its own (this
// build carries no update key, so it reads it without trusting it).
QByteArray manifestOf(const QString &version)
{
    // Size 1 and the hash of "x" only fill the manifest's fields; a fresh key pair is made on
    // every call.
    UpdateManifest m;
    m.version = version;
    m.size = 1;
    m.sha256 = signing::sha256("x");
    m.signWith(signing::generateKeyPair().secretKey);
    return m.toText();
}

QString newerVersion()
{
    // Keeps major and minor and adds one to the micro part, so x.y.z becomes x.y.(z+1), just above
    // the running version.
    const QVersionNumber v = parseVersion(programVersion());
    return QVersionNumber(v.majorVersion(), v.minorVersion(), v.microVersion() + 1).toString();
}
// The question every tutorial item and the tutorial button ask before opening an address.
const QString kTutorialQuestion =
    QStringLiteral("This will open your default browser and start the video tutorial.\n\nDo you want to continue?");
const QString kGettingStarted = QStringLiteral("/public/tutorials/getting%20started/getting%20started.html");
const QString kClassicMessage = QStringLiteral("In Brevanta some design themes require Windows 7 or later.\n\n"
                                               "Brevanta will automatically switch to Windows XP default theme.");

// Reads the value straight from the settings file, so the tests see what the check boxes wrote.
QString stored(const char *section, const char *key)
{
    return settings().readStr(QLatin1String(section), QLatin1String(key));
}

// Renders each recorded prompt as "kind:text" in the order shown, so one compare checks kinds,
// texts and order together.
QStringList shownAsText(const ScriptedPrompter &p)
{
    QStringList out;
    for (const ScriptedPrompter::Shown &s : p.shown)
        out << s.kind + QLatin1Char(':') + s.text;
    return out;
}

// Takes every line of that key out of the settings file.
void dropKey(const QString &iniPath, const char *key)
{
    // The whole file is read, lines starting with "key=" are dropped in every section, and the
    // file is rewritten with one final newline.
    QFile f(iniPath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray kept;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.startsWith(QByteArray(QByteArray(key) + '=')))
            kept += line + '\n';
    f.close();
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(kept.trimmed() + '\n');
}

// Lets the windows closed with WA_DeleteOnClose go.
void flushDeletes()
{
    // Runs the pending deleteLater deletions now, so a QPointer to a closed window becomes null at
    // once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Grids expected to take the classic look on older Windows; adjustToPlatform checks every other
// table view keeps the application style.
const char *const kClassicGrids[] = {
    "StrainGrid",        "OligoGrid",          "AntibodyGrid",        "PlasmidGrid",      "InventoryGrid",
    "AntibioticGrid",    "LocationGrid",       "SpeciesGrid",         "CustomStrainGrid", "CustomOligoGrid",
    "CustomPlasmidGrid", "CustomAntibodyGrid", "CustomInventoryGrid",
};
} // namespace

class TestHelpWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    // The server stays up for the whole run, so the update check and the tutorial addresses keep
    // working.
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<MainWindow> m_fm;

    ScriptedPrompter &prompter() { return m_world->prompter; }
    // The server's base address; the tutorial and home-page addresses are built from it.
    QString site() const { return m_server->address(); }

    // A welcome window of the started shell (the one of the start when still open).
    WelcomeWindow *welcome()
    {
        // An earlier slot may have closed or deleted the window, so a fresh one is shown when none
        // exists.
        if (!m_fm->help().welcomeForm())
            m_fm->help().showWelcome();
        return m_fm->help().welcomeForm();
    }

private slots:
    void initTestCase()
    {
        useFastTempFolder();
        m_server = std::make_unique<TestHttpServer>();
        // The server first answers with the running version, so the start-up check finds nothing
        // newer and shows no prompt.
        m_server->answer(kManifest, {TestHttpServer::ok(manifestOf(programVersion()))});
        m_world = std::make_unique<TestWorld>();
        // The tutorials and the update check ask the test's own server.
        writeStringSetting(QStringLiteral("Updates"), QStringLiteral("url"), site());
        DataModule &dmod = m_world->openData();
        m_fm = startShell(dmod, QStringLiteral("admin"), QString());
        QVERIFY(m_fm);
    }
    void cleanupTestCase()
    {
        // The shell goes before the world that holds its data module.
        m_fm.reset();
        m_world.reset();
    }
    void init() { prompter().clear(); }
    void cleanup()
    {
        stopDrivers();
        prompter().answers.clear();
    }

    // First: what the start-up of initTestCase did.
    void startUpChecksSilentlyAndShowsTheWelcomeWindow()
    {
        // Exactly one request reached the server: the manifest asked for by the start-up check.
        QCOMPARE(m_server->requests, QStringList{kManifest});
        WelcomeWindow *w = m_fm->help().welcomeForm();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QCOMPARE(w->windowTitle(), QStringLiteral("Welcome to Brevanta"));
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w->size(), QSize(413, 430));
        QVERIFY(w->checkForUpdateCheck()->isChecked()); // no Updates/startup: true
        QCOMPARE(w->checkForUpdateCheck()->text(), QStringLiteral("Always look for updates on startup (recommended)"));
        QVERIFY(!w->hideWelcomeFormCheck()->isChecked());
        QCOMPARE(w->hideWelcomeFormCheck()->text(), QStringLiteral("Do not show this on startup"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Label7"))->text(),
                 QStringLiteral("click here to get started."));
        QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("Button1"))->text(),
                 QStringLiteral("Start video tutorial"));
        QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("Button2"))->text(), QStringLiteral("Watch later"));
    }

    void welcomeCheckBoxesWriteTheirSettings()
    {
        WelcomeWindow *w = welcome();
        w->checkForUpdateCheck()->click();
        // Unticking writes "0" at once, with no separate save step.
        QCOMPARE(stored("Updates", "startup"), QStringLiteral("0"));
        w->checkForUpdateCheck()->click();
        QCOMPARE(stored("Updates", "startup"), QStringLiteral("1"));
        // Ticked is stored as 0: no welcome window at the next start.
        w->hideWelcomeFormCheck()->click();
        QCOMPARE(stored("Welcome", "tutorial"), QStringLiteral("0"));
        w->hideWelcomeFormCheck()->click();
        QCOMPARE(stored("Welcome", "tutorial"), QStringLiteral("1"));
        QVERIFY(prompter().shown.isEmpty());
    }

    void welcomeCheckBoxShowsTheSetting()
    {
        writeBoolSetting(QStringLiteral("Updates"), QStringLiteral("startup"), false);
        // Deleting the window makes welcome() build a new one, which reads the setting again as it
        // is built.
        delete m_fm->help().welcomeForm();
        QVERIFY(!welcome()->checkForUpdateCheck()->isChecked());
        writeBoolSetting(QStringLiteral("Updates"), QStringLiteral("startup"), true);
        delete m_fm->help().welcomeForm();
        QVERIFY(welcome()->checkForUpdateCheck()->isChecked());
    }

    void startVideoTutorial_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("No") << false << QStringList{QStringLiteral("question:") + kTutorialQuestion};
        // The question comes first, and only a yes leads to the getting-started address on the
        // test server.
        QTest::newRow("Yes") << true
                             << QStringList{QStringLiteral("question:") + kTutorialQuestion,
                                            QStringLiteral("url:") + site() + kGettingStarted};
    }
    void startVideoTutorial()
    {
        QFETCH(bool, yes);
        QFETCH(QStringList, shown);
        QPointer<WelcomeWindow> w = welcome();
        // The queued answer is taken by the tutorial question.
        prompter().answers << yes;
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        QCOMPARE(shownAsText(prompter()), shown);
        // The window hides on the click and, closed with WA_DeleteOnClose, is gone once deferred
        // deletes run.
        QVERIFY(!w->isVisible());
        flushDeletes();
        QVERIFY(!w);
    }

    void watchLaterCloses()
    {
        QPointer<WelcomeWindow> w = welcome();
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QVERIFY(prompter().shown.isEmpty());
        flushDeletes();
        QVERIFY(!w);
    }

    void getStartedLinkShowsTheImportChoice()
    {
        // Starting on the strain page lets the test see that the link switches to the settings
        // page.
        m_fm->showPage(QStringLiteral("Strainpage"));
        QPointer<WelcomeWindow> w = welcome();
        auto *link = w->findChild<ClickLabel *>(QStringLiteral("Label7"));
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
        QCOMPARE(m_fm->currentPageName(), QStringLiteral("Settingpage"));
        QCOMPARE(m_fm->currentSettingsPageName(), QStringLiteral("ImportMainPage"));
        QVERIFY(!w->isVisible());
        QVERIFY(prompter().shown.isEmpty());
    }

    void hiddenWelcomeStaysAwayAtTheNextStart()
    {
        writeBoolSetting(QStringLiteral("Welcome"), QStringLiteral("tutorial"), false);
        writeBoolSetting(QStringLiteral("Updates"), QStringLiteral("startup"), false);
        // Counts the requests so far, so the new start is shown to ask nothing.
        const int requests = m_server->requests.size();
        auto next = startShell(*m_world->dmod(), QStringLiteral("admin"), QString());
        QVERIFY(next);
        QVERIFY(!next->help().welcomeForm());
        QCOMPARE(m_server->requests.size(), requests); // no update check either
        QVERIFY(prompter().shown.isEmpty());
        next.reset();
        // Both settings are put back, so later slots and starts again show the welcome window and
        // run the check.
        writeBoolSetting(QStringLiteral("Welcome"), QStringLiteral("tutorial"), true);
        writeBoolSetting(QStringLiteral("Updates"), QStringLiteral("startup"), true);
    }

    void startUpTellsOfANewerVersionFirst()
    {
        if (!UpdateCheck::builtInPublicKey().isEmpty())
            QSKIP("this build carries an update key; tst_updatecheck covers signed updates");
        // The newer manifest is served only while this start runs, then the normal answer is
        // restored for later slots.
        m_server->answer(kManifest, {TestHttpServer::ok(manifestOf(newerVersion()))});
        auto next = startShell(*m_world->dmod(), QStringLiteral("admin"), QString());
        m_server->answer(kManifest, {TestHttpServer::ok(manifestOf(programVersion()))});
        QVERIFY(next);
        // A build without the update key says so and does not offer the download.
        QCOMPARE(prompter().questions(), QStringList());
        QCOMPARE(prompter().shown.first().kind, QStringLiteral("message"));
        QVERIFY(prompter().shown.first().text.startsWith(
            QStringLiteral("You do not have the latest version of Brevanta.\n\nVersion ") + newerVersion() +
            QStringLiteral(" is published, but this Brevanta (") + programVersion() +
            QStringLiteral(") was built without the key that checks updates")));
        // The message does not stop the start-up: the welcome window still appears.
        QVERIFY(next->help().welcomeForm()); // the start-up went on
    }

    void checkForUpdatesOnDemand()
    {
        if (!UpdateCheck::builtInPublicKey().isEmpty())
            QSKIP("this build carries an update key; tst_updatecheck covers signed updates");
        // The menu item is triggered by its object name; with the running version served, the only
        // message says no update is needed.
        QVERIFY(activate(m_fm.get(), QStringLiteral("UpdateBrevanta1")));
        QCOMPARE(prompter().messages(), QStringList{QStringLiteral("You have the latest version of Brevanta.")});
    }

    void tutorials_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("path");
        // Each menu item paired with the path, under the site address, that it must open after a
        // yes.
        const char *rows[][2] = {
            {"Firsttimeusers1", "/public/tutorials/getting%20started/getting%20started.html"},
            {"Addingspecies1", "/public/tutorials/add%20species/add%20species.html"},
            {"Addingstorage1", "/public/tutorials/add%20storage/add%20storage.html"},
            {"Addingstrains1", "/public/tutorials/add%20strain/add%20strain.html"},
            {"Addingplasmids1", "/public/tutorials/add%20plasmid/add%20plasmid.html"},
            {"Addingoligos1", "/public/tutorials/add%20oligo/add%20oligo.html"},
            {"Useraccounts1", "/public/tutorials/useraccount/useraccount.html"},
            {"Usingthecustomlist1", "/public/tutorials/custom%20list/custom%20list.html"},
            {"Sortingdata1", "/public/tutorials/move%20and%20sort%20column/move%20and%20sort%20column.html"},
            {"Showorhidecolumns1", "/public/tutorials/Show_hide%20columns/Show_hide%20columns.html"},
            {"Importstrains1", "/public/tutorials/Import%20strains_all/Import%20strains_all.html"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
    void tutorials()
    {
        QFETCH(QString, item);
        QFETCH(QString, path);
        // A yes is queued, so the address opens after the question.
        prompter().answers << true;
        QVERIFY(activate(m_fm.get(), item));
        QCOMPARE(shownAsText(prompter()), (QStringList{QStringLiteral("question:") + kTutorialQuestion,
                                                       QStringLiteral("url:") + site() + path}));
    }

    void tutorialAnsweredNoOpensNothing()
    {
        QVERIFY(activate(m_fm.get(), QStringLiteral("Addingstrains1")));
        // No answer is queued, and the test expects no address after the question, so an empty
        // queue counts as no.
        QCOMPARE(shownAsText(prompter()), QStringList{QStringLiteral("question:") + kTutorialQuestion});
    }

    void homePageOpensWithoutAsking()
    {
        QVERIFY(activate(m_fm.get(), QStringLiteral("BrevantaHomepage1")));
        // The home page opens at the site root with no question first.
        QCOMPARE(shownAsText(prompter()), QStringList{QStringLiteral("url:") + site() + QLatin1Char('/')});
    }

    void withoutASiteAddressNothingOpens_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("tutorial") << QStringLiteral("Firsttimeusers1");
        QTest::newRow("home page") << QStringLiteral("BrevantaHomepage1");
    }
    void withoutASiteAddressNothingOpens()
    {
        QFETCH(QString, item);
        // An empty address stands for a missing site setting; it is restored before the checks, so
        // a failed compare cannot leave it empty for later slots.
        writeStringSetting(QStringLiteral("Updates"), QStringLiteral("url"), QString());
        prompter().answers << true;
        QVERIFY(activate(m_fm.get(), item));
        writeStringSetting(QStringLiteral("Updates"), QStringLiteral("url"), site());
        QCOMPARE(prompter().shown.size(), 1);
        QCOMPARE(prompter().shown.first().kind, QStringLiteral("message"));
        // The message names the missing key and the settings file path, so the user knows where to
        // add it.
        QVERIFY(prompter().last().contains(QStringLiteral("url")));
        QVERIFY(prompter().last().contains(m_world->iniPath()));
    }

    void aboutBox()
    {
        // The setting is true, yet the box below must still open unticked.
        writeBoolSetting(QStringLiteral("Updates"), QStringLiteral("startup"), true);
        auto *sqlmemo = m_fm->findChild<QPlainTextEdit *>(QStringLiteral("sqlmemo"));
        auto *go = m_fm->findChild<QPushButton *>(QStringLiteral("GoSqlButton"));
        QVERIFY(sqlmemo->isHidden());
        QVERIFY(go->isHidden());
        QStringList stores;
        bool openedUnticked = false;
        QString osText;
        // onModal runs the lambda when the about box opens as a modal dialog, and ran tells
        // whether it ran; ticking writes "1" and unticking writes "0".
        auto ran = onModal<AboutDialog>([&](AboutDialog *about) {
            openedUnticked = !about->checkForUpdateCheck()->isChecked();
            osText = about->osLabel()->text();
            about->checkForUpdateCheck()->click();
            stores << stored("Updates", "startup");
            about->checkForUpdateCheck()->click();
            stores << stored("Updates", "startup");
            // Double-clicking the contact label is what reveals the SQL editor and its button, as
            // the checks after the dialog show.
            QTest::mouseDClick(about->findChild<QLabel *>(QStringLiteral("Label1")), Qt::LeftButton);
            QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("Button2_")), Qt::LeftButton);
        });
        QVERIFY(activate(m_fm.get(), QStringLiteral("Aboutus1")));
        QVERIFY(*ran);
        QVERIFY(openedUnticked); // whatever the setting holds
        QCOMPARE(stores, (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
        QCOMPARE(osText, QStringLiteral("Local OS version: ") + osDisplayName());
        QVERIFY(!sqlmemo->isHidden());
        QVERIFY(!go->isHidden());
        // The about box went with its closing.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<AboutDialog *>(w));
        QVERIFY(prompter().shown.isEmpty());
    }

    void aboutBoxTexts()
    {
        // Built directly, with no address for the second argument, so the mail label stays hidden.
        AboutDialog about(site(), QString());
        about.show();
        QCOMPARE(about.windowTitle(), QStringLiteral("About us"));
        QCOMPARE(about.size(), QSize(412, 390));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Contact us"));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("AboutVersionLabel"))->text(),
                 QStringLiteral("Brevanta ") + programVersion());
        QCOMPARE(about.checkForUpdateCheck()->text(),
                 QStringLiteral("Always check for updates on startup (recommended)"));
        QCOMPARE(about.findChild<QPushButton *>(QStringLiteral("Button2_"))->text(), QStringLiteral("Ok"));
        QVERIFY(!about.findChild<QLabel *>(QStringLiteral("MailLabel"))->isVisible()); // no address set
    }

    void adjustToPlatform_data()
    {
        QTest::addColumn<QString>("osName");
        QTest::addColumn<QString>("storedBefore"); // empty: the key is absent
        QTest::addColumn<bool>("message");
        QTest::addColumn<bool>("classic");
        // XP, Server 2003 and Vista get the classic look; the message shows only when the stored
        // flag is "0", and an absent key gives the look without the message.
        QTest::newRow("XP, message not shown yet")
            << QStringLiteral("Windows XP") << QStringLiteral("0") << true << true;
        QTest::newRow("XP, message shown before")
            << QStringLiteral("Windows XP") << QStringLiteral("1") << false << true;
        QTest::newRow("XP, fresh settings") << QStringLiteral("Windows XP") << QString() << false << true;
        QTest::newRow("Server 2003") << QStringLiteral("Windows Server 2003") << QStringLiteral("0") << true << true;
        QTest::newRow("Vista") << QStringLiteral("Windows Vista") << QStringLiteral("0") << true << true;
        QTest::newRow("Windows 7") << QStringLiteral("Windows 7") << QStringLiteral("0") << false << false;
#ifdef Q_OS_LINUX
        QTest::newRow("this system") << osDisplayName() << QStringLiteral("0") << false << false;
#endif
    }
    void adjustToPlatform()
    {
        QFETCH(QString, osName);
        QFETCH(QString, storedBefore);
        QFETCH(bool, message);
        QFETCH(bool, classic);
        // An empty storedBefore means the key must be absent, so it is removed from the file
        // instead of written empty.
        if (storedBefore.isEmpty())
            dropKey(m_world->iniPath(), "Win7_theme_disabled");
        else
            writeStringSetting(QStringLiteral("OS"), QStringLiteral("Win7_theme_disabled"), storedBefore);
        // No look of an earlier row carries over.
        for (QWidget *w : m_fm->findChildren<QWidget *>())
            w->setStyle(nullptr);

        m_fm->help().adjustToPlatform(osName);
        QCOMPARE(prompter().messages(), message ? QStringList{kClassicMessage} : QStringList());
        // After the message the flag reads "1"; with no message it is left as it was, and an
        // absent key still reads back empty.
        QCOMPARE(stored("OS", "Win7_theme_disabled"), message ? QStringLiteral("1") : storedBefore);
        for (const char *name : kClassicGrids) {
            auto *grid = m_fm->findChild<QTableView *>(QLatin1String(name));
            QVERIFY2(grid, name);
            QCOMPARE(grid->style() != QApplication::style(), classic);
            // Each grid header must share its grid's style, so header and cells never look
            // different.
            QCOMPARE(grid->horizontalHeader()->style() == grid->style(), true);
        }
        for (QTableView *other : m_fm->findChildren<QTableView *>()) {
            const QString name = other->objectName();
            if (std::none_of(std::begin(kClassicGrids), std::end(kClassicGrids),
                             [&name](const char *g) { return name == QLatin1String(g); }))
                QVERIFY2(other->style() == QApplication::style(), qPrintable(name)); // the account grid keeps its look
        }
        // At the next start only the look changes.
        prompter().clear();
        // A second call shows no message, because the flag now stops it, or the row never shows
        // one.
        m_fm->help().adjustToPlatform(osName);
        QCOMPARE(prompter().messages(), QStringList());
    }
};

QTEST_MAIN(TestHelpWindows)
#include "tst_helpwindows.moc"
