#include "browse/markstatements.h"
#include "browse/recordgrid.h"
#include "data/changejournal.h"
#include "data/connection.h"
#include "labserver.h"
#include "recordtesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>

#include <csignal>

using namespace brevanta;

namespace
{

// Generous: a change shows within about a second, but a loaded machine may be slow.
constexpr int kPatience = 15000;

// The log of the database category while a test runs.
QStringList g_log;
QtMessageHandler g_previousHandler = nullptr;
void keepLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("brevanta.db"))
        g_log << message;
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Another program's plain connection to the server database.
class PlainConnection
{
public:
    explicit PlainConnection(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("plain"));
        db.setDatabaseName(path);
        db.setUserName(FirebirdServer::user());
        db.setPassword(FirebirdServer::password());
        m_open = db.open();
    }
    ~PlainConnection()
    {
        QSqlDatabase::database(QStringLiteral("plain"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    }
    bool isOpen() const { return m_open; }
    // Runs and commits one statement; the engine's text on failure.
    QString exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("plain"), false));
        return q.exec(sql) ? QString() : q.lastError().text();
    }

private:
    bool m_open = false;
};

extern "C" void onTestSignal(int) {}

QList<int> idsOf(const ClientDataset &rows)
{
    QList<int> ids;
    const int f = rows.fieldIndex(QStringLiteral("ID"));
    for (int r = 0; r < rows.recordCount(); ++r)
        ids << rows.intValue(r, f);
    return ids;
}

int currentId(const ClientDataset &rows)
{
    return rows.value(rows.currentRow(), QStringLiteral("ID")).toInt();
}

} // namespace

// Workstations on one server database follow each other: a change another
// one commits shows in the grids within about a second, on the record and
// selection they showed.
class TestLabServerEvents : public QObject
{
    Q_OBJECT

    LabServer m_lab;

    // Strains 1 to 3 (numbers 10, 20, 30) in a fresh lab database that the
    // world's data module has open and loaded, on strain 2. They were
    // written before it started listening.
    QString labWithStrains(TestWorld &w)
    {
        const QString path = m_lab.newDatabase();
        w.openData();
        for (int i = 1; i <= 3; ++i)
            w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID) VALUES (%1, 'strain %1', %2, 0)")
                       .arg(i)
                       .arg(i * 10));
        DataModule &d = w.openData();
        d.dataset(Kind::Strain)->locate(QStringLiteral("ID"), 2);
        return path;
    }

private slots:
    void initTestCase()
    {
        if (!m_lab.available())
            QSKIP(qPrintable(m_lab.reason()));
        QVERIFY2(m_lab.start(), qPrintable(m_lab.reason()));
    }

    // Another workstation (a data module of its own, or any program's plain
    // connection) inserts, updates or deletes a strain: the first one's grid
    // takes it in by itself, stays on its record and keeps its selection.
    void followsAnotherWorkstation_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<int>>("ids");    // the rows afterwards, in the grid's order
        QTest::addColumn<QString>("name");      // the name of strain 1 afterwards
        QTest::addColumn<QList<int>>("chosen"); // the selected records afterwards
        const QString insert =
            QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID) VALUES (4, 'from B', 5, 0)");
        const QString update = QStringLiteral("UPDATE STRAINS SET NAME = 'renamed by B', STRAINNO = 40 WHERE ID = 1");
        const QString remove = QStringLiteral("DELETE FROM STRAINS WHERE ID = 3");
        for (bool plain : {false, true}) {
            const char *who = plain ? "plain connection" : "data module";
            QTest::addRow("%s inserts", who)
                << plain << insert << QList<int>{4, 1, 2, 3} << "strain 1" << QList<int>{1, 3};
            QTest::addRow("%s updates", who)
                << plain << update << QList<int>{2, 3, 1} << "renamed by B" << QList<int>{1, 3};
            QTest::addRow("%s deletes", who) << plain << remove << QList<int>{1, 2} << "strain 1" << QList<int>{1};
        }
    }
    void followsAnotherWorkstation()
    {
        QFETCH(bool, plain);
        QFETCH(QString, sql);
        QFETCH(QList<int>, ids);
        QFETCH(QString, name);
        QFETCH(QList<int>, chosen);
        TestWorld w(false);
        const QString path = labWithStrains(w);
        DataModule &a = *w.dmod();
        QVERIFY(a.isListening());
        ClientDataset &strains = *a.dataset(Kind::Strain);
        RecordGrid grid(a, QStringLiteral("StrainGrid"));
        grid.clickRow(0);
        grid.clickRow(2, Qt::ControlModifier);
        strains.locate(QStringLiteral("ID"), 2);
        QCOMPARE(grid.selectedIds(), (QList<int>{1, 3}));
        QCOMPARE(idsOf(strains), (QList<int>{1, 2, 3}));

        QSignalSpy followed(&a, &DataModule::othersFollowed);
        QElapsedTimer sinceCommit;
        std::unique_ptr<DataModule> b;
        std::unique_ptr<PlainConnection> other;
        if (plain) {
            other = std::make_unique<PlainConnection>(path);
            QVERIFY(other->isOpen());
            QCOMPARE(other->exec(sql), QString());
        } else {
            b = LabServer::secondWorkstation(path);
            StatementQuery &q = *b->utilQuery(Kind::Strain);
            q.setSql({sql});
            q.execSql();
        }
        sinceCommit.start();
        QTRY_VERIFY_WITH_TIMEOUT(idsOf(strains) == ids, kPatience);
        // How soon the grid followed, for the record (a loaded machine is slower).
        qInfo("the grid followed %lld ms after the other's commit", sinceCommit.elapsed());
        QVERIFY(followed.count() >= 1);
        QVERIFY(followed.last().first().toStringList().contains(QStringLiteral("STRAINS")));
        QCOMPARE(strains.value(strains.findRow(strains.fieldIndex(QStringLiteral("ID")), 1), QStringLiteral("NAME"))
                     .toString(),
                 name);
        QCOMPARE(currentId(strains), 2);
        QCOMPARE(grid.currentIndex().row(), strains.currentRow());
        QCOMPARE(grid.selectedIds(), chosen);
        QCOMPARE(w.prompter.shown.size(), 0);
    }

    // This program's own writes refreshed its grid already (one record
    // patched in, or several marked at once): their events read nothing
    // again. Another table's change, committed after them, shows that the
    // events up to there were taken.
    void ownWritesDoNotReload()
    {
        TestWorld w(false);
        const QString path = labWithStrains(w);
        DataModule &a = *w.dmod();
        ClientDataset &strains = *a.dataset(Kind::Strain);
        ClientDataset &plasmids = *a.dataset(Kind::Plasmid);
        PlainConnection other(path);
        int plasmid = 0;
        auto otherInsertsPlasmid = [&] {
            ++plasmid;
            QCOMPARE(
                other.exec(
                    QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO) VALUES (%1, 'pB', %1)").arg(plasmid)),
                QString());
            QTRY_COMPARE_WITH_TIMEOUT(plasmids.recordCount(), plasmid, kPatience);
        };
        otherInsertsPlasmid(); // the listener's first delivery is behind us
        QSignalSpy reads(&strains, &ClientDataset::refreshed);
        ScriptedContext context;
        RecordWorkflow workflow(a, context);
        context.scripts << saveWith({{QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("mine")}});
        workflow.create(Kind::Strain);
        QCOMPARE(w.prompter.errors(), QStringList());
        QCOMPARE(strains.recordCount(), 4);
        QCOMPARE(strains.lastRefreshPath(), ClientDataset::RefreshPath::Kept);
        QCOMPARE(reads.count(), 1);
        otherInsertsPlasmid();
        QCOMPARE(reads.count(), 1);
        MarkStatements::markRows(a, Kind::Strain, idsOf(strains), 2);
        QCOMPARE(reads.count(), 2);
        otherInsertsPlasmid();
        QCOMPARE(reads.count(), 2);
        QCOMPARE(currentId(strains), 4);
    }

    // While a dialog is open (the gate says no) the rows stay as they are;
    // they follow once it is closed.
    void waitsWhileDialogOpen()
    {
        TestWorld w(false);
        const QString path = labWithStrains(w);
        DataModule &a = *w.dmod();
        bool dialogOpen = true;
        a.setFollowGate([&] { return !dialogOpen; });
        ClientDataset &strains = *a.dataset(Kind::Strain);
        QSignalSpy followed(&a, &DataModule::othersFollowed);
        PlainConnection other(path);
        QCOMPARE(other.exec(QStringLiteral("DELETE FROM STRAINS WHERE ID = 1")), QString());
        // A later change of another table arrives after it: both wait.
        QCOMPARE(other.exec(QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO) VALUES (1, 'pB', 1)")),
                 QString());
        QTRY_VERIFY_WITH_TIMEOUT(a.hasChangesWaiting(), kPatience);
        QCOMPARE(followed.count(), 0);
        QCOMPARE(strains.recordCount(), 3);
        dialogOpen = false;
        QTRY_COMPARE_WITH_TIMEOUT(strains.recordCount(), 2, kPatience);
        QCOMPARE(currentId(strains), 2);
    }

    // SIGTERM ends the program through its own handler (SignalExit): the
    // listener's connection leaves the handlers as it found them.
    void signalHandlersKept()
    {
        TestWorld w(false);
        const QString path = m_lab.newDatabase();
        DataModule &a = w.openData();
        a.closeConnection();
        QVERIFY(!a.isListening());
        a.openDatabase(path);
        struct sigaction ours = {};
        ours.sa_handler = onTestSignal;
        sigemptyset(&ours.sa_mask);
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            QCOMPARE(::sigaction(s, &ours, nullptr), 0);
        a.loadData();
        QTRY_VERIFY_WITH_TIMEOUT(a.isListening(), kPatience);
        for (int s : {SIGTERM, SIGINT, SIGHUP}) {
            struct sigaction now = {};
            QCOMPARE(::sigaction(s, nullptr, &now), 0);
            QVERIFY2(now.sa_handler == onTestSignal, qPrintable(QString::number(s)));
        }
        struct sigaction standard = {};
        standard.sa_handler = SIG_DFL;
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(s, &standard, nullptr);
    }

    // A local database file has one program at a time: no listener.
    void embeddedStartsNoListener()
    {
        TestWorld w(true);
        DataModule &d = w.openData();
        QVERIFY(!d.isListening());
    }

    // A database whose counter triggers were made before the events gets
    // them on its first open; the program listens and follows from then on.
    void olderTriggersUpgraded()
    {
        TestWorld w(false);
        const QString path = m_lab.newDatabase();
        {
            PlainConnection old(path);
            QVERIFY(old.isOpen());
            for (const QString &table : {QStringLiteral("STRAINS"), QStringLiteral("SPECIES")})
                QCOMPARE(old.exec(QStringLiteral("CREATE OR ALTER TRIGGER %1_CHANGED FOR %1 ACTIVE AFTER INSERT OR "
                                                 "UPDATE OR DELETE POSITION 0 AS DECLARE N BIGINT; BEGIN N = "
                                                 "GEN_ID(%1_CHANGES, 1); END")
                                      .arg(table)),
                         QString());
        }
        DataModule &a = w.openData();
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE TRIM(RDB$TRIGGER_NAME) LIKE "
                                         "'%\\_CHANGED' ESCAPE '\\' AND RDB$TRIGGER_SOURCE CONTAINING 'POST_EVENT'"))
                     .toInt(),
                 9);
        PlainConnection other(path);
        QCOMPARE(other.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (7, 'S. pombe')")), QString());
        QTRY_COMPARE_WITH_TIMEOUT(a.dataset(Kind::Species)->recordCount(), 1, kPatience);
    }

    // The server stops: the listener ends by itself, the module closes
    // without waiting; connected again, it listens again.
    void endsWithLostConnection()
    {
        TestWorld w(false);
        m_lab.newDatabase();
        DataModule &a = w.openData();
        QVERIFY(a.isListening());
        m_lab.server().stop();
        QTRY_VERIFY_WITH_TIMEOUT(!a.isListening(), kPatience);
        QVERIFY(m_lab.server().start());
        a.reconnect();
        QVERIFY(a.isListening());
        w.closeData();
    }

    // The server's event port cannot be had (another program holds it):
    // the program opens and works as before, and the log says why.
    void blockedEventPortLogged()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        m_lab.server().stop();
        m_lab.server().setAuxPort(holder.serverPort());
        QVERIFY2(m_lab.server().start(), qPrintable(m_lab.reason()));
        QLoggingCategory::setFilterRules(QStringLiteral("brevanta.db.debug=true"));
        g_log.clear();
        g_previousHandler = qInstallMessageHandler(keepLog);
        {
            TestWorld w(false);
            m_lab.newDatabase();
            DataModule &a = w.openData();
            QTRY_VERIFY_WITH_TIMEOUT(!a.isListening(), kPatience);
            QCOMPARE(w.prompter.shown.size(), 0);
            w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME) VALUES (1, 'still works')"));
            a.reload(Kind::Strain);
            QCOMPARE(a.dataset(Kind::Strain)->recordCount(), 1);
        }
        qInstallMessageHandler(g_previousHandler);
        QLoggingCategory::setFilterRules(QString());
        m_lab.server().stop();
        m_lab.server().setAuxPort(0);
        QVERIFY2(m_lab.server().start(), qPrintable(m_lab.reason()));
        QVERIFY2(g_log.filter(QStringLiteral("no change events")).size() == 1,
                 qPrintable(g_log.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestLabServerEvents test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_labserver_events.moc"
