// The main window on a lab server that stops: each command that reads or
// writes the database says so once, plainly, naming what failed, and offers
// to connect again; after the server is back, connecting again brings every
// grid back with its rows.

#include "browsefixture.h"

#include "core/errors.h"
#include "core/settingsfile.h"
#include "data/connection.h"
#include "data/dbcreate.h"
#include "fbserver.h"
#include "reports/printmenus.h"
#include "reports/reportcommands.h"

#include <QMenu>
#include <QPushButton>

using namespace brevanta;
using namespace brevanta::browsetest;

namespace
{

QLineEdit *searchEdit(MainWindow *fm)
{
    return fm->findChild<QLineEdit *>(QStringLiteral("SearchEdit"));
}

void searchFor(MainWindow *fm, const QString &text)
{
    QLineEdit *edit = searchEdit(fm);
    edit->setFocus();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QAction *actionAt(QMenu *menu, const QStringList &path)
{
    QAction *found = nullptr;
    for (const QString &caption : path) {
        found = nullptr;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->text() == caption)
                found = a;
        if (!found)
            return nullptr;
        if (found->menu())
            menu = found->menu();
    }
    return found;
}

} // namespace

class TestLostConnection : public QObject
{
    Q_OBJECT

    FirebirdServer *m_server = nullptr;
    std::unique_ptr<TestWorld> m_world;
    DataModule *m_dmod = nullptr;
    std::unique_ptr<MainWindow> m_fm;
    QTemporaryDir m_out;

    ScriptedPrompter &prompter() { return m_world->prompter; }
    RecordGrid *strainGrid() const { return m_fm->grid(QStringLiteral("StrainGrid")); }

    // The program is idle again: the next command is a new user action.
    static void idle() { QCoreApplication::processEvents(); }

    // The server running and the main window's connection working, as at the start of a case.
    void serverBack()
    {
        if (!m_server->running())
            QVERIFY2(m_server->start(), qPrintable(m_server->reason()));
        try {
            m_dmod->reconnect();
        } catch (const AppError &e) {
            QFAIL(qPrintable(e.message()));
        }
        idle();
        prompter().clear();
        prompter().answers.clear();
    }

    void runCommand(const QString &command)
    {
        MainWindow *fm = m_fm.get();
        if (command == QLatin1String("search")) {
            searchFor(fm, QStringLiteral("ura"));
        } else if (command == QLatin1String("sort")) {
            clickTitle(strainGrid(), 0);
        } else if (command == QLatin1String("mark")) {
            clickRow(strainGrid(), 0);
            QVERIFY(shelltest::activate(fm, QStringLiteral("On1"))); // "Highlight" / "On" of the grid's menu
        } else if (command == QLatin1String("custom list")) {
            clickRow(strainGrid(), 2);
            QVERIFY(shelltest::activate(fm, QStringLiteral("AddCustomListButton")));
        } else if (command == QLatin1String("species filter")) {
            auto *species = fm->findChild<QComboBox *>(QStringLiteral("SpeciesCB"));
            QVERIFY(species && species->count() > 1);
            species->setFocus();
            QTest::keyClick(species, Qt::Key_End); // picked as a user picks it
        } else if (command == QLatin1String("report")) {
            const PrintMenuSpec *strains = nullptr;
            for (const PrintMenuSpec &spec : printMenus())
                if (qstrcmp(spec.name, "StrainPrintPopup") == 0)
                    strains = &spec;
            QVERIFY(strains);
            QMenu *menu = fm->reports().menu(printMenuIndex(*strains));
            clickRow(strainGrid(), 1);
            QAction *pdf = actionAt(
                menu, {QStringLiteral("Create PDF"), QStringLiteral("Overview PDF"), QStringLiteral("Selected")});
            QVERIFY(pdf);
            prompter().fileAnswers = {m_out.filePath(QStringLiteral("strains.pdf"))};
            pdf->trigger();
        } else if (command == QLatin1String("new record")) {
            QVERIFY(shelltest::activate(fm, QStringLiteral("Button10")));
        } else {
            QFAIL(qPrintable(command));
        }
    }

private slots:
    void initTestCase()
    {
        shelltest::useFastTempFolder();
        m_server = new FirebirdServer;
        if (!m_server->available())
            QSKIP(qPrintable(m_server->reason()));
        QVERIFY2(m_server->start(), qPrintable(m_server->reason()));
        m_world = std::make_unique<TestWorld>(false);
        Connection::setCredentials(FirebirdServer::user(), FirebirdServer::password());
        const QString path = m_server->portPath(QStringLiteral("lab.fdb"));
        createDatabase(path, false);
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), path);
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("User"), FirebirdServer::user());
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Password"), FirebirdServer::password());
        m_dmod = &m_world->openData();
        seedLab(*m_world);
        m_dmod->loadData();
        m_fm = shelltest::startShell(*m_dmod, QStringLiteral("admin"), QString());
        QVERIFY(m_fm);
        QCOMPARE(strainGrid()->model()->rowCount(), 4);
    }
    void cleanupTestCase()
    {
        m_fm.reset();
        if (m_world)
            m_world->closeData();
        m_world.reset();
        delete m_server;
        m_server = nullptr;
    }
    void init()
    {
        if (m_server && m_fm)
            serverBack();
    }
    void cleanup() { shelltest::stopDrivers(); }

    // Each command on the stopped server: one plain question naming it, no
    // engine text in an error box; the grid keeps the rows it showed. More
    // statements of the same action (a search after it, before the program
    // is idle) add no second box; the next action asks again.
    void everyCommandSaysItOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("named");
        QTest::newRow("search") << "search"
                                << "The search failed.";
        QTest::newRow("sort") << "sort"
                              << "Sorting the list failed.";
        QTest::newRow("mark") << "mark"
                              << "Marking the records failed.";
        QTest::newRow("custom list") << "custom list"
                                     << "Changing the custom list failed.";
        QTest::newRow("species filter") << "species filter"
                                        << "Filtering by species failed.";
        QTest::newRow("report") << "report"
                                << "The report failed.";
        QTest::newRow("new record") << "new record"
                                    << "";
    }
    void everyCommandSaysItOnce()
    {
        QFETCH(QString, command);
        QFETCH(QString, named);
        const QStringList shownRows = Lab::column(strainGrid()->dataset());
        m_server->stop();
        runCommand(command);
        searchFor(m_fm.get(), QStringLiteral("wt"));
        const QStringList asked = prompter().questions();
        QCOMPARE(prompter().errors(), QStringList());
        QCOMPARE(prompter().messages(), QStringList());
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().startsWith(named) &&
                     asked.first().contains(QStringLiteral("The connection to the "
                                                           "database")) &&
                     asked.first().contains(QStringLiteral("connect again?")),
                 qPrintable(asked.first()));
        QCOMPARE(Lab::column(strainGrid()->dataset()), shownRows);
        // The next user action is told again.
        idle();
        searchFor(m_fm.get(), QStringLiteral("wt"));
        QCOMPARE(prompter().questions().size(), 2);
        QCOMPARE(prompter().errors(), QStringList());
    }

    // Connecting again once the server is back: the search runs, and every
    // list shows its rows again on the new connection.
    void reconnectBringsTheGridsBack()
    {
        searchFor(m_fm.get(), QStringLiteral("ura"));
        QCOMPARE(Lab::column(strainGrid()->dataset()), QStringList{QStringLiteral("ura3-52")});
        m_server->stop();
        clickTitle(strainGrid(), 0); // declined while the server is down
        QCOMPARE(prompter().questions().size(), 1);
        idle();
        QVERIFY(m_server->start());
        prompter().answers << true;
        searchFor(m_fm.get(), QStringLiteral("DH5a"));
        QCOMPARE(prompter().questions().size(), 2);
        QCOMPARE(prompter().errors(), QStringList());
        QCOMPARE(Lab::column(strainGrid()->dataset()), QStringList{QStringLiteral("DH5a")});
        QCOMPARE(strainGrid()->model()->rowCount(), 1);
        QCOMPARE(m_dmod->dataset(Kind::Oligo)->recordCount(), 2);
        QCOMPARE(m_dmod->customDataset(Kind::Strain)->recordCount(), 2);
        QCOMPARE(m_fm->findChild<QComboBox *>(QStringLiteral("SpeciesCB"))->count(), 3);
        // Work goes on: the next search needs no question.
        searchFor(m_fm.get(), QString());
        QCOMPARE(strainGrid()->model()->rowCount(), 4);
        QCOMPARE(prompter().shown.size(), 2);
    }

    // Rows still arriving when the server stops: the read between events
    // says so once, as any command does; the rows read stay, and connecting
    // again reads every list to its end.
    void lostWhileRowsArrive()
    {
        searchFor(m_fm.get(), QString());
        idle();
        prompter().clear();
        m_dmod->loadFirstRows(1); // as the start does, one row of each list now
        QCOMPARE(strainGrid()->model()->rowCount(), 1);
        QVERIFY(!m_dmod->holdsAllRows());
        bool failed = false;
        connect(m_dmod, &DataModule::readFailed, this, [&failed] { failed = true; });
        m_server->stop();
        QVERIFY(QTest::qWaitFor([&] { return failed; }, 60000));
        const QStringList asked = prompter().questions();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().startsWith(QStringLiteral("Reading the records failed.")) &&
                     asked.first().contains(QStringLiteral("The connection to the database")),
                 qPrintable(asked.first()));
        QCOMPARE(prompter().errors(), QStringList());
        QVERIFY(!m_dmod->holdsAllRows());
        QVERIFY(strainGrid()->model()->rowCount() >= 1);
        disconnect(m_dmod, &DataModule::readFailed, this, nullptr);
        idle();
        serverBack();
        QVERIFY(m_dmod->holdsAllRows());
        QCOMPARE(strainGrid()->model()->rowCount(), 4);
        QCOMPARE(m_dmod->customDataset(Kind::Strain)->recordCount(), 2);
    }

    // The server is still down when the offer is taken: said plainly, and
    // the grid keeps its rows.
    void reconnectWhileStillDown()
    {
        const QStringList shownRows = Lab::column(strainGrid()->dataset());
        m_server->stop();
        prompter().answers << true;
        searchFor(m_fm.get(), QStringLiteral("wt"));
        QCOMPARE(prompter().questions().size(), 1);
        QCOMPARE(prompter().errors().size(), 1);
        QVERIFY2(prompter().errors().first().contains(QStringLiteral("cannot connect to")),
                 qPrintable(prompter().errors().first()));
        QCOMPARE(Lab::column(strainGrid()->dataset()), shownRows);
    }

    // After a reconnect that failed, the connection is still a lost one:
    // emptying the search box asks nothing while the user edits; the search
    // run by Return offers to connect again, and connects once the server is back.
    void failedReconnectStillOffers()
    {
        m_server->stop();
        prompter().answers << true;
        searchFor(m_fm.get(), QStringLiteral("wt"));
        QCOMPARE(prompter().errors().size(), 1);
        idle();
        QLineEdit *edit = searchEdit(m_fm.get());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(prompter().questions().size(), 1);
        idle();
        QVERIFY(m_server->start());
        prompter().answers << true;
        QTest::keyClick(edit, Qt::Key_Return);
        const QStringList asked = prompter().questions();
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked.last().contains(QStringLiteral("connect again?")), qPrintable(asked.last()));
        QCOMPARE(prompter().errors().size(), 1);
        QCOMPARE(strainGrid()->model()->rowCount(), 4);
        // Work goes on: the next command needs no question.
        idle();
        clickTitle(strainGrid(), 0);
        QCOMPARE(prompter().questions().size(), 2);
        QCOMPARE(prompter().errors().size(), 1);
    }
};

QTEST_MAIN(TestLostConnection)
#include "tst_lostconnection.moc"
