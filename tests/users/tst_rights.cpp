/*
 * Tests how the session's rights level and the account list decide what a user may do.
 * initTestCase opens one database for the whole test case and adds accounts with rights 2, 5 and
 * NULL next to the schema's admin. init clears the session and the recorded prompts before each
 * test, but rows a test changes stay for the later ones. The level set on the session drives
 * canWrite, canDelete and the Write and Delete gates. isAdmin and the Admin gate look the
 * logged-in name up in the account list instead, so they are tested with levels that do not match
 * the stored ones.
 */
#include "core/prompter.h"
#include "data/clientdataset.h"
#include "data/statementquery.h"
#include "testworld.h"
#include "users/session.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace brevanta;

class TestRights : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    // Points into m_world, so it is valid only until cleanupTestCase resets the world.
    DataModule *m_dmod = nullptr;

private slots:
    void initTestCase()
    {
        // Databases on a memory file system when there is one (much faster).
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            qputenv("TMPDIR", QByteArrayLiteral("/dev/shm"));
        m_world = std::make_unique<TestWorld>();
        m_dmod = &m_world->openData();
        // admin 0 (from the schema), bob 2, root 0 (second administrator later), odd 5, none NULL.
        m_world->exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (2, 'bob', 2, 's')"));
        m_world->exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (3, 'odd', 5, '')"));
        m_world->exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (4, 'none', NULL, '')"));
        // Makes the added rows visible in the user dataset that isAdmin reads.
        m_dmod->reload(Kind::User);
    }
    void cleanupTestCase() { m_world.reset(); }
    void init()
    {
        session().reset();
        // Empties the recorded messages, so each test sees only its own.
        m_world->prompter.clear();
    }

    void startsAsLevelZero()
    {
        // A new session starts at level 0, the administrator level in levelGates, but with no user
        // name.
        UserSession fresh;
        QCOMPARE(fresh.userRights(), 0);
        QVERIFY(fresh.loggedInUser().isEmpty());
    }

    void levelGates_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("defined");
        QTest::addColumn<bool>("canWrite");
        QTest::addColumn<bool>("canDelete");
        QTest::addColumn<bool>("managesAccounts");
        QTest::addColumn<bool>("stopsStartup");
        // Levels 0 to 3 are defined; -1 and -7 stop start-up, while 4 is undefined but does not.
        QTest::newRow("administrator") << 0 << true << true << true << true << false;
        QTest::newRow("read/write/delete") << 1 << true << true << true << false << false;
        QTest::newRow("read/write") << 2 << true << true << false << false << false;
        QTest::newRow("read") << 3 << true << false << false << false << false;
        QTest::newRow("undefined -1") << -1 << false << false << false << false << true;
        QTest::newRow("undefined 4") << 4 << false << false << false << false << false;
        QTest::newRow("undefined -7") << -7 << false << false << false << false << true;
    }
    void levelGates()
    {
        QFETCH(int, level);
        QFETCH(bool, defined);
        QFETCH(bool, canWrite);
        QFETCH(bool, canDelete);
        QFETCH(bool, managesAccounts);
        QFETCH(bool, stopsStartup);
        session().setUserRights(level);
        QCOMPARE(session().userRights(), level);
        QCOMPARE(session().rightsDefined(), defined);
        QCOMPARE(session().canWrite(), canWrite);
        QCOMPARE(session().canDelete(), canDelete);
        QCOMPARE(session().managesAccounts(), managesAccounts);
        QCOMPARE(session().stopsStartup(), stopsStartup);
        // Gate::None passes at every level, even an undefined one.
        QCOMPARE(passes(Gate::None, *m_dmod), true);
        QCOMPARE(passes(Gate::Write, *m_dmod), canWrite);
        QCOMPARE(passes(Gate::Delete, *m_dmod), canDelete);
    }

    void isAdminReadsTheAccountList_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("loggedInLevel");
        QTest::addColumn<bool>("admin");
        QTest::newRow("admin") << "admin" << 0 << true;
        // isAdmin goes by the account's stored RIGHTS, not by the session level: admin at a stale
        // level 3 is still an administrator, and bob at a stale 0 is not.
        QTest::newRow("admin with a stale level") << "admin" << 3 << true;
        QTest::newRow("bob") << "bob" << 2 << false;
        QTest::newRow("bob with a stale level 0") << "bob" << 0 << false;
        QTest::newRow("rights 5") << "odd" << 5 << false;
        QTest::newRow("rights empty") << "none" << 0 << false;
        QTest::newRow("no such account") << "nobody" << 0 << false;
        // The name lookup is case-sensitive, so "Admin" matches no account.
        QTest::newRow("other case") << "Admin" << 0 << false;
    }
    void isAdminReadsTheAccountList()
    {
        QFETCH(QString, user);
        QFETCH(int, loggedInLevel);
        QFETCH(bool, admin);
        session().setLoggedInUser(user);
        session().setUserRights(loggedInLevel);
        QCOMPARE(session().isAdmin(*m_dmod), admin);
        QCOMPARE(passes(Gate::Admin, *m_dmod), admin);
    }

    void isAdminDoesNotMoveTheAccountCursor()
    {
        ClientDataset *users = m_dmod->dataset(Kind::User);
        // Puts the cursor on the last row, which isAdmin must leave where it is.
        users->last();
        const int row = users->currentRow();
        session().setLoggedInUser(QStringLiteral("admin"));
        QVERIFY(session().isAdmin(*m_dmod));
        QCOMPARE(users->currentRow(), row);
    }

    void levelChangeTakesEffectForIsAdminAtOnce()
    {
        session().setLoggedInUser(QStringLiteral("bob"));
        session().setUserRights(2);
        QVERIFY(!session().isAdmin(*m_dmod));
        m_world->exec(QStringLiteral("UPDATE USERACCOUNT SET RIGHTS = 0 WHERE ID = 2"));
        m_dmod->reload(Kind::User);
        QVERIFY(session().isAdmin(*m_dmod));
        // Restores bob's level, because later tests use the same database.
        QVERIFY(!session().canDelete()); // the level of the log-in stays
        m_world->exec(QStringLiteral("UPDATE USERACCOUNT SET RIGHTS = 2 WHERE ID = 2"));
        m_dmod->reload(Kind::User);
    }

    void adminCount()
    {
        QCOMPARE(adminAccountCount(*m_dmod), 1);
        // Added without a reload: the count reads the table through utilQuery, not the cached
        // dataset.
        m_world->exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (9, 'root', 0, '')"));
        QCOMPARE(adminAccountCount(*m_dmod), 2);
        // After counting, the query is left closed with its SELECT text still set.
        QVERIFY(!m_dmod->utilQuery()->isOpen());
        QCOMPARE(m_dmod->utilQuery()->text(), QStringLiteral("SELECT * FROM USERACCOUNT WHERE RIGHTS = 0"));
        // Removes root again, so the one-administrator counts in later tests still hold.
        m_world->exec(QStringLiteral("DELETE FROM USERACCOUNT WHERE ID = 9"));
        QCOMPARE(adminAccountCount(*m_dmod), 1);
    }

    void importGates()
    {
        // Every wizard writes records: each "Begin" needs Write.
        for (Kind k : {Kind::Strain, Kind::Plasmid, Kind::Oligo, Kind::Antibody, Kind::Inventory})
            QCOMPARE(importGate(k), Gate::Write);
    }

    void refusalMessage_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("gate");
        QTest::addColumn<bool>("passed");
        // The gate is stored as an int in the data table and cast back to Gate in the test.
        QTest::newRow("read may not write") << 3 << int(Gate::Write) << false;
        QTest::newRow("read/write may write") << 2 << int(Gate::Write) << true;
        QTest::newRow("read/write may not delete") << 2 << int(Gate::Delete) << false;
        QTest::newRow("undefined may not write") << -1 << int(Gate::Write) << false;
        QTest::newRow("read passes no gate") << 3 << int(Gate::None) << true;
        // Level 0 alone does not pass Admin, because the session's user bob has RIGHTS 2 in the
        // account list.
        QTest::newRow("level 0 but not an administrator account") << 0 << int(Gate::Admin) << false;
    }
    void refusalMessage()
    {
        QFETCH(int, level);
        QFETCH(int, gate);
        QFETCH(bool, passed);
        session().setUserRights(level);
        session().setLoggedInUser(QStringLiteral("bob"));
        // When a gate is refused, checkGate shows the refusal through the prompter and returns
        // false.
        QCOMPARE(checkGate(static_cast<Gate>(gate), *m_dmod, m_world->prompter), passed);
        const QStringList expected =
            passed ? QStringList()
                   : QStringList{QStringLiteral("This account has insufficient rights to perform this action.")};
        QCOMPARE(m_world->prompter.messages(), expected);
        QCOMPARE(insufficientRightsText(),
                 QStringLiteral("This account has insufficient rights to perform this action."));
    }
};

// No window is opened here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
