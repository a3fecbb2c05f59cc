// Protected account passwords: the stored hash, log-in against hashes and
// plain text, "Protect passwords..", the widening of an older database and
// the growing wait after wrong passwords.
#include "../app/shellfixture.h"

#include "core/passwordhash.h"
#include "data/clientdataset.h"
#include "testworld.h"
#include "users/loginthrottle.h"
#include "users/passwordstore.h"
#include "users/userdialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace brevanta;
using namespace brevanta::shelltest;

namespace
{
// An older database: no protection mark, plain-text passwords. The accounts
// admin (0, no password), bob (2, "secret") and carl (1, "Kw ü").
struct OldDatabase {
    TestWorld world;
    DataModule *dmod;
    OldDatabase()
    {
        // Clears any log-in that an earlier test left in session(), so each OldDatabase starts
        // with no user.
        session().reset();
        dmod = &world.openData();
        // With no PROGRAMINFO row, Passwords::isProtected is false, which is how this fixture
        // looks like a database from before protection.
        world.exec(QStringLiteral("DELETE FROM PROGRAMINFO"));
        // The passwords are written as plain text on purpose; carl's password holds a space and a
        // non-ASCII letter.
        world.exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (2, 'bob', 2, 'secret')"));
        world.exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (3, 'carl', 1, 'Kw ü')"));
        // The user dataset does not see rows added through exec until it is reloaded.
        dmod->reload(Kind::User);
    }
    QString pwd(const QString &name) const
    {
        // PWD is read with SQL because the user dataset has no PWD field (see
        // newDatabaseStartsProtected).
        return world.scalar(QStringLiteral("SELECT PWD FROM USERACCOUNT WHERE NAME = '%1'").arg(name)).toString();
    }
};

// The real log-in dialog with the password set as a whole (it may hold
// characters no key sends).
bool tryLogIn(DataModule &dmod, const QString &name, const QString &password)
{
    LoginDialog login(dmod, nullptr);
    login.show();
    login.usernameCB()->setEditText(name);
    // setText puts in the whole password, including "ü", which keyClicks might not be able to
    // type.
    login.passwordEdit()->setText(password);
    QTest::mouseClick(login.loginButton(), Qt::LeftButton);
    // Both parts must hold: the dialog accepted the log-in and also closed itself.
    return login.result() == QDialog::Accepted && !login.isVisible();
}

// The clock of the log-in throttle, moved by hand.
struct TestClock {
    // Shared so that the lambda given to the throttle keeps the counter alive after this TestClock
    // is gone; it starts at 1,000,000 ms.
    std::shared_ptr<qint64> now = std::make_shared<qint64>(1000000);
    TestClock()
    {
        // Captures the shared pointer rather than this, so advance and the throttle read the same
        // value.
        auto n = now;
        loginThrottle().setClock([n] { return *n; });
    }
    void advance(qint64 ms) { *now += ms; }
};
} // namespace

class TestPasswords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useFastTempFolder(); }
    // Each test starts logged out, because the session outlives the test functions.
    void init() { session().reset(); }
    void cleanup() { stopDrivers(); }

    void hashForm()
    {
        const QString h = PasswordHash::hash(QStringLiteral("Kw ü"));
        // An Argon2id string in the usual form: memory 65536 KiB, 2 passes, 1 lane, followed by
        // the salt and the hash.
        QVERIFY2(h.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")), qPrintable(h));
        // It must fit the PWD column, which firstOpenWidensTheColumn checks is kMaxLength
        // characters wide.
        QVERIFY(h.size() <= PasswordHash::kMaxLength);
        QVERIFY(PasswordHash::isHash(h));
        QVERIFY(PasswordHash::matches(h, QStringLiteral("Kw ü")));
        QVERIFY(!PasswordHash::matches(h, QStringLiteral("Kw u")));
        // An empty typed password never matches a hash.
        QVERIFY(!PasswordHash::matches(h, QString()));
        // Salted: the same password never gives the same text twice.
        QVERIFY(PasswordHash::hash(QStringLiteral("Kw ü")) != h);
        // Plain text compares exactly.
        QVERIFY(!PasswordHash::isHash(QStringLiteral("secret")));
        // When the stored text is not a hash, matches compares it with what was typed, so
        // plain-text rows in older databases still log in.
        QVERIFY(PasswordHash::matches(QStringLiteral("secret"), QStringLiteral("secret")));
        QVERIFY(!PasswordHash::matches(QStringLiteral("secret"), QStringLiteral("Secret")));
        // An empty stored password accepts an empty typed one; this is how admin logs in with no
        // password.
        QVERIFY(PasswordHash::matches(QString(), QString()));
    }

    void newDatabaseStartsProtected()
    {
        TestWorld w;
        DataModule &d = w.openData();
        // A freshly made database is already marked protected, unlike the OldDatabase fixture.
        QVERIFY(Passwords::isProtected(d));
        QCOMPARE(Passwords::storedForm(d, QString()), QString()); // an empty password stays empty
        // Once the database is protected, any non-empty password is stored as its hash.
        QVERIFY(PasswordHash::isHash(Passwords::storedForm(d, QStringLiteral("x"))));
        // The account list carries no passwords.
        QCOMPARE(d.dataset(Kind::User)->fieldIndex(QStringLiteral("PWD")), -1);
    }

    void logInAgainstStoredForm_data()
    {
        QTest::addColumn<bool>("hashed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain, right") << false << "Kw ü" << true;
        QTest::newRow("plain, wrong case") << false << "kw ü" << false;
        QTest::newRow("hashed, right") << true << "Kw ü" << true;
        QTest::newRow("hashed, wrong") << true << "Kw u" << false;
        QTest::newRow("hashed, empty") << true << "" << false;
        // "<hash>" is a marker that the test replaces with the hash itself, so typing the stored
        // hash text is checked to be refused.
        QTest::newRow("hashed, the hash itself") << true << "<hash>" << false;
    }
    void logInAgainstStoredForm()
    {
        QFETCH(bool, hashed);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        OldDatabase db;
        const QString hash = PasswordHash::hash(QStringLiteral("Kw ü"));
        if (hashed)
            db.world.exec(QStringLiteral("UPDATE USERACCOUNT SET PWD = '%1' WHERE NAME = 'carl'").arg(hash));
        if (typed == QStringLiteral("<hash>"))
            typed = hash;
        QCOMPARE(tryLogIn(*db.dmod, QStringLiteral("carl"), typed), accepted);
        // A refused log-in shows exactly one "Invalid password." message; an accepted one shows
        // none.
        QCOMPARE(db.world.prompter.messages(),
                 accepted ? QStringList() : QStringList{QStringLiteral("Invalid password.")});
        // The test expects the session to hold carl and level 1 in every row, whether or not the
        // log-in was accepted.
        QCOMPARE(session().loggedInUser(), QStringLiteral("carl"));
        QCOMPARE(session().userRights(), 1);
    }

    // "Protect passwords..": every plain-text password becomes its hash after
    // the question; log-in goes on with the same passwords.
    void protectConvertsEveryRow()
    {
        OldDatabase db;
        QVERIFY(!Passwords::isProtected(*db.dmod));
        // Logs in as admin, whose password is empty.
        auto fm = startShell(*db.dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        // Drops the messages from start-up, so only the protection's question and result are
        // counted.
        db.world.prompter.clear();
        // Queues the Yes answer for the single question that protection asks.
        db.world.prompter.answers << true;
        QVERIFY(activate(fm.get(), QStringLiteral("ProtectPasswordsButton")));
        QCOMPARE(db.world.prompter.questions().size(), 1);
        QVERIFY(db.world.prompter.questions().first().contains(
            QStringLiteral("Older programs reading this database file will no longer accept these passwords.")));
        QCOMPARE(db.world.prompter.messages(),
                 QStringList{QStringLiteral("The passwords are protected: 2 password(s) were stored as hashes.")});
        QVERIFY(Passwords::isProtected(*db.dmod));
        QCOMPARE(db.pwd(QStringLiteral("admin")), QString());
        for (const char *name : {"bob", "carl"})
            QVERIFY2(PasswordHash::isHash(db.pwd(QLatin1String(name))), name);
        QVERIFY(PasswordHash::matches(db.pwd(QStringLiteral("bob")), QStringLiteral("secret")));
        // Closes the main window before the log-in dialogs are opened on the same data.
        fm.reset();

        QVERIFY(tryLogIn(*db.dmod, QStringLiteral("carl"), QStringLiteral("Kw ü")));
        QVERIFY(tryLogIn(*db.dmod, QStringLiteral("bob"), QStringLiteral("secret")));
        QVERIFY(!tryLogIn(*db.dmod, QStringLiteral("bob"), QStringLiteral("Secret")));
        // The empty password still works after protection because it stayed empty.
        QVERIFY(tryLogIn(*db.dmod, QStringLiteral("admin"), QString()));
    }

    void protectAsksAndIsForAdministrators_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("shown");
        // Row one: admin answers No, so nothing is changed and no message appears. Row two: bob
        // answers Yes but is refused for lack of rights.
        QTest::newRow("answered No") << "admin"
                                     << "" << false << "";
        QTest::newRow("not an administrator")
            << "bob"
            << "secret" << true << "This account has insufficient rights to perform this action.";
    }
    void protectAsksAndIsForAdministrators()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, yes);
        QFETCH(QString, shown);
        OldDatabase db;
        auto fm = startShell(*db.dmod, user, password);
        QVERIFY(fm);
        db.world.prompter.clear();
        db.world.prompter.answers << yes;
        QVERIFY(activate(fm.get(), QStringLiteral("ProtectPasswordsButton")));
        QCOMPARE(db.world.prompter.messages(), shown.isEmpty() ? QStringList() : QStringList{shown});
        // In both rows the database stays unprotected, and bob's plain-text password is unchanged.
        QVERIFY(!Passwords::isProtected(*db.dmod));
        QCOMPARE(db.pwd(QStringLiteral("bob")), QStringLiteral("secret"));
    }

    // An unprotected database stores what is typed; a protected one its hash.
    void newPasswordsFollowTheMark_data()
    {
        QTest::addColumn<bool>("protect");
        QTest::newRow("older database") << false;
        QTest::newRow("protected") << true;
    }
    void newPasswordsFollowTheMark()
    {
        QFETCH(bool, protect);
        OldDatabase db;
        if (protect)
            Passwords::protectAll(*db.dmod);
        auto fm = startShell(*db.dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        // Registers the handler for the next NewUserDialog; the returned flag records whether it
        // ran.
        auto ran = onModal<NewUserDialog>([](NewUserDialog *d) {
            QTest::keyClicks(d->userNameEdit(), QStringLiteral("dora"));
            QTest::keyClicks(d->passwordEdit(), QStringLiteral("Pw 1"));
            QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        });
        // Button55 opens the new-account dialog.
        QVERIFY(activate(fm.get(), QStringLiteral("Button55")));
        QVERIFY(*ran);
        const QString stored = db.pwd(QStringLiteral("dora"));
        // The new password is hashed only when the database is protected.
        QCOMPARE(PasswordHash::isHash(stored), protect);
        // matches accepts both stored forms, so this check holds in both rows.
        QVERIFY(PasswordHash::matches(stored, QStringLiteral("Pw 1")));
        fm.reset();
        QVERIFY(tryLogIn(*db.dmod, QStringLiteral("dora"), QStringLiteral("Pw 1")));
    }

    // Editing a protected account: its password is asked and checked against
    // the hash; the dialog cannot show it, and an untouched edit keeps it.
    void editKeepsAnUntouchedHash()
    {
        OldDatabase db;
        Passwords::protectAll(*db.dmod);
        const QString before = db.pwd(QStringLiteral("bob"));
        auto fm = startShell(*db.dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        // Opens the settings menu and then the account page, where Button56 acts.
        QVERIFY(activate(fm.get(), QStringLiteral("SettingsMenuButton")));
        QVERIFY(activate(fm.get(), QStringLiteral("UserAccountImg")));
        ClientDataset *users = db.dmod->dataset(Kind::User);
        // Moves the user dataset to bob, the record that Button56 edits.
        QVERIFY(users->locate(QStringLiteral("NAME"), QStringLiteral("bob")));
        db.world.prompter.clear();
        // Queued answer to the password prompt that comes before the edit dialog opens.
        db.world.prompter.textAnswers << QStringLiteral("secret");
        auto ran = onModal<EditUserDialog>([](EditUserDialog *d) {
            // The field is empty because a hash cannot be turned back into the password.
            QCOMPARE(d->passwordEdit()->text(), QString());
            d->userNameEdit()->selectAll();
            QTest::keyClicks(d->userNameEdit(), QStringLiteral("robert"));
            QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        });
        QVERIFY(activate(fm.get(), QStringLiteral("Button56")));
        QVERIFY(*ran);
        QCOMPARE(db.world.prompter.messages(), QStringList());
        // The password field was left alone, so the stored hash is kept exactly as before.
        QCOMPARE(db.pwd(QStringLiteral("robert")), before);

        // A wrong answer to the prompt is refused against the hash.
        QVERIFY(users->locate(QStringLiteral("NAME"), QStringLiteral("robert")));
        // No dialog handler is registered this time, since the wrong answer stops the edit before
        // any dialog opens.
        db.world.prompter.textAnswers << QStringLiteral("Secret");
        QVERIFY(activate(fm.get(), QStringLiteral("Button56")));
        QCOMPARE(db.world.prompter.messages(), QStringList{QStringLiteral("Invalid password.")});
    }

    // A database from before: PWD too narrow for a hash and no PROGRAMINFO.
    // The first open widens the column and adds the table, unprotected.
    void firstOpenWidensTheColumn()
    {
        TestWorld w;
        w.openData();
        // Without PROGRAMINFO the database looks like one from before; the next open adds the
        // table back.
        w.exec(QStringLiteral("DROP TABLE PROGRAMINFO"));
        // An older database: no change log yet, whose trigger reads the column.
        w.exec(QStringLiteral("DROP TRIGGER USERACCOUNT_HISTORY"));
        // Recreates PWD as VARCHAR(50), the narrow column that the next open must widen.
        w.exec(QStringLiteral("ALTER TABLE USERACCOUNT DROP PWD"));
        w.exec(QStringLiteral("ALTER TABLE USERACCOUNT ADD PWD VARCHAR(50)"));
        w.exec(QStringLiteral("UPDATE USERACCOUNT SET PWD = 'old' WHERE NAME = 'admin'"));
        // The upgrade runs when the database is opened, so it is closed and opened again.
        w.closeData();
        DataModule &d = w.openData();
        // Reads the declared length of PWD from Firebird's system tables.
        QCOMPARE(w.scalar(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                                         "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = "
                                         "'USERACCOUNT' AND RF.RDB$FIELD_NAME = 'PWD'"))
                     .toInt(),
                 PasswordHash::kMaxLength);
        QVERIFY(!Passwords::isProtected(d));
        // Only admin has a non-empty password ("old"), so exactly one row is hashed.
        QCOMPARE(Passwords::protectAll(d), 1);
        QVERIFY(Passwords::isProtected(d));
        // The widened column holds the hash, and the old password still logs in against it.
        QVERIFY(tryLogIn(d, QStringLiteral("admin"), QStringLiteral("old")));
    }

    void waitGrows_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("waitMs");
        // No wait up to two failures; from three it doubles starting at 1000 ms (3→1000, 7→16000);
        // from eight it stays at 30000 instead of 32000.
        const int expected[] = {0, 0, 0, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
        for (int i = 0; i < int(std::size(expected)); ++i)
            QTest::addRow("%d wrong", i) << i << expected[i];
    }
    void waitGrows()
    {
        QFETCH(int, failures);
        QFETCH(int, waitMs);
        QCOMPARE(LoginThrottle::waitAfter(failures), qint64(waitMs));
    }

    // After three wrong passwords the next try waits 1 s, then 2 s ...; a try
    // during the wait is not checked, and the wait outlives the dialog.
    void wrongPasswordsSlowTheLogInDown()
    {
        OldDatabase db;
        TestClock clock;
        // Calls logIn directly instead of clicking, so tries made while the button is disabled
        // still reach the throttle check.
        auto attempt = [&](LoginDialog &login, const QString &password) {
            login.passwordEdit()->setText(password);
            login.logIn();
        };
        {
            LoginDialog login(*db.dmod, nullptr);
            login.show();
            login.usernameCB()->setEditText(QStringLiteral("bob"));
            // Three wrong tries, each shown as "Invalid password.", before any wait starts.
            for (int i = 0; i < 3; ++i) {
                QVERIFY(login.loginButton()->isEnabled());
                attempt(login, QStringLiteral("guess"));
            }
            QCOMPARE(db.world.prompter.messages().size(), 3);
            QVERIFY(login.waitLabel()->isVisible());
            QCOMPARE(login.waitLabel()->text(),
                     QStringLiteral("Too many wrong passwords. You can try again in 1 second."));
            QVERIFY(!login.loginButton()->isEnabled());
            // The right password during the wait: not even checked.
            attempt(login, QStringLiteral("secret"));
            QVERIFY(login.isVisible());
            QCOMPARE(db.world.prompter.messages().size(), 3);
            // 999 of the 1000 ms have passed, so 1 ms is left.
            clock.advance(999);
            QCOMPARE(loginThrottle().waitLeft(), qint64(1));
            clock.advance(1);
            // The hand clock fires no timer, so showWait is called to update the label and the
            // button.
            login.showWait();
            QVERIFY(!login.waitLabel()->isVisible());
            QVERIFY(login.loginButton()->isEnabled());
            // This fourth failure doubles the wait to 2000 ms.
            attempt(login, QStringLiteral("guess"));
            QCOMPARE(db.world.prompter.messages().size(), 4);
            QCOMPARE(login.waitLabel()->text(),
                     QStringLiteral("Too many wrong passwords. You can try again in 2 seconds."));
            // 1500 ms are left, and the label rounds this up to 2 seconds.
            clock.advance(500);
            login.showWait();
            QCOMPARE(login.waitLabel()->text(),
                     QStringLiteral("Too many wrong passwords. You can try again in 2 seconds."));
            // After 1100 ms in total, 900 ms are left, shown as 1 second.
            clock.advance(600);
            login.showWait();
            QCOMPARE(login.waitLabel()->text(),
                     QStringLiteral("Too many wrong passwords. You can try again in 1 second."));
        }
        {
            // Closed and opened again: the wait goes on.
            LoginDialog login(*db.dmod, nullptr);
            login.show();
            // The throttle is not owned by the dialog, so a new dialog starts disabled while the
            // wait is still running.
            QVERIFY(login.waitLabel()->isVisible());
            QVERIFY(!login.loginButton()->isEnabled());
            login.usernameCB()->setEditText(QStringLiteral("bob"));
            // This try, made during the wait, is ignored and the dialog stays open.
            attempt(login, QStringLiteral("secret"));
            QVERIFY(login.isVisible());
            // 1100 + 900 = 2000 ms, so the second wait is over.
            clock.advance(900);
            login.showWait();
            QVERIFY(login.loginButton()->isEnabled());
            attempt(login, QStringLiteral("secret"));
            QCOMPARE(login.result(), int(QDialog::Accepted));
            // The accepted log-in adds no message, so the count stays at 4.
            QCOMPARE(db.world.prompter.messages().size(), 4);
        }
        // A right password starts the count again.
        QCOMPARE(loginThrottle().failures(), 0);
        QCOMPARE(loginThrottle().waitLeft(), qint64(0));
    }
};

QTEST_MAIN(TestPasswords)
#include "tst_passwords.moc"
