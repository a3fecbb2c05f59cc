/*
 * Tests the log-in dialog against a temporary database with three accounts: its look, its list of
 * names, which name and password pairs log in, and how Cancel, Escape, Enter and the
 * show-characters box behave. Each test builds its own Accounts world and drives the dialog with
 * simulated clicks and keys. It then checks the session, the stored User/Name setting, the version
 * label passed in and the texts recorded by the scripted prompter.
 */
#include "../app/shellfixture.h"

#include "app/splashscreen.h"
#include "core/settingsfile.h"
#include "darkpalette.h"
#include "core/version.h"
#include "data/clientdataset.h"
#include "testworld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace brevanta;
using namespace brevanta::shelltest;

namespace
{
// This is the version label's text before any log-in; rows where nobody logs in expect it
// unchanged.
const QString kDesignLabel = QStringLiteral("version 5");

// The label after a log-in names the user and the program's version.
QString loggedInLabel(const QString &user)
{
    // For user bob: "Logged in as: bob | version ", then the program version and four spaces.
    return QStringLiteral("Logged in as: ") + user + QStringLiteral(" | version ") + programVersion() +
           QStringLiteral("    ");
}

// A world with the accounts admin (rights 0, no password), bob (2, "secret")
// and eve (RIGHTS empty, "Pw").
struct Accounts {
    TestWorld world;
    DataModule *dmod;
    Accounts()
    {
        // The session is reset before the data opens, so no user from an earlier test remains.
        session().reset();
        dmod = &world.openData();
        world.exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (2, 'bob', 2, 'secret')"));
        world.exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (3, 'eve', NULL, 'Pw')"));
        // The rows were inserted by SQL behind the data module, so the user dataset is reloaded to
        // see them.
        dmod->reload(Kind::User);
    }
};

QPushButton *button(QWidget *w, const char *name)
{
    // Looks the button up by object name; returns null when the dialog has none.
    return w->findChild<QPushButton *>(QLatin1String(name));
}
} // namespace

class TestLoginDialog : public QObject
{
    Q_OBJECT

private slots:
    // Called once before any test function.
    void initTestCase() { useFastTempFolder(); }
    // Runs before each test function, so each one starts without a logged-in user.
    void init() { session().reset(); }

    // The dialog has no close button, stays on top, masks the password, lets a name be typed and
    // starts with focus in the password edit.
    void dialogShape()
    {
        Accounts a;
        LoginDialog login(*a.dmod, nullptr);
        login.show();
        QCOMPARE(login.windowTitle(), QStringLiteral("Log in"));
        QCOMPARE(login.size(), QSize(412, 276));
        QVERIFY(!(login.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(login.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(login.passwordEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(login.passwordEdit()->objectName(), QStringLiteral("UserPasswordEdit"));
        QCOMPARE(login.usernameCB()->objectName(), QStringLiteral("UsernameCB"));
        QVERIFY(login.usernameCB()->isEditable());
        QCOMPARE(button(&login, "Button22")->text(), QStringLiteral("Cancel"));
        QCOMPARE(button(&login, "SaveButton")->text(), QStringLiteral("Log in"));
        QCOMPARE(login.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->text(), QStringLiteral("Show characters"));
        QCOMPARE(login.focusWidget(), login.passwordEdit());
    }

    // With the dark palette in force, the dialog keeps a white window and no text that the checker
    // finds unreadable.
    void readableInADarkPalette()
    {
        Accounts a;
        DarkPalette dark;
        LoginDialog login(*a.dmod, nullptr);
        QCOMPARE(login.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(unreadableTexts(&login), QStringList());
    }

    void nameList_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expectedText");
        // Without a stored User/Name the edit text starts empty; with one, that name is shown.
        QTest::newRow("first start") << QString() << QString();
        QTest::newRow("remembered") << QStringLiteral("bob") << QStringLiteral("bob");
    }
    void nameList()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expectedText);
        Accounts a;
        if (!stored.isEmpty())
            writeStringSetting(QStringLiteral("User"), QStringLiteral("Name"), stored);
        LoginDialog login(*a.dmod, nullptr);
        login.show();
        QComboBox *cb = login.usernameCB();
        // All three accounts are listed: admin, bob and eve.
        QCOMPARE(cb->count(), 3);
        QCOMPARE(cb->itemText(0), QStringLiteral("admin"));
        QCOMPARE(cb->itemText(1), QStringLiteral("bob"));
        QCOMPARE(cb->itemText(2), QStringLiteral("eve"));
        QCOMPARE(cb->currentText(), expectedText);
    }

    // An empty account table still gives the list one entry, an empty name.
    void emptyAccountTableGivesOneEmptyEntry()
    {
        Accounts a;
        a.world.exec(QStringLiteral("DELETE FROM USERACCOUNT"));
        QComboBox cb;
        populateUsers(&cb, *a.dmod);
        QCOMPARE(cb.count(), 1);
        QCOMPARE(cb.itemText(0), QString());
    }

    // Names match case-sensitively: "Admin" is refused without a message, like an unknown or empty
    // name, and the label, setting and rights stay untouched. A known name with a wrong password
    // shows "Invalid password." and keeps the dialog open, while the row still expects the name
    // stored, the label set and the rights taken.
    void logIn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("storedName"); // User/Name afterwards
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("rights");
        const QString bobLabel = loggedInLabel(QStringLiteral("bob"));
        QTest::newRow("right password") << "bob"
                                        << "secret" << true << QStringList() << "bob" << bobLabel << 2;
        QTest::newRow("wrong password") << "bob"
                                        << "Secret" << false << QStringList{QStringLiteral("Invalid password.")}
                                        << "bob" << bobLabel << 2;
        QTest::newRow("unknown name") << "carol"
                                      << "secret" << false << QStringList() << "" << kDesignLabel << 0;
        QTest::newRow("name in another case") << "Admin"
                                              << "" << false << QStringList() << "" << kDesignLabel << 0;
        QTest::newRow("empty name") << ""
                                    << "" << false << QStringList() << "" << kDesignLabel << 0;
        QTest::newRow("empty password") << "admin"
                                        << "" << true << QStringList() << "admin"
                                        << loggedInLabel(QStringLiteral("admin")) << 0;
        QTest::newRow("password given where none is set")
            << "admin"
            << "x" << false << QStringList{QStringLiteral("Invalid password.")} << "admin"
            << loggedInLabel(QStringLiteral("admin")) << 0;
        // eve's RIGHTS is NULL, and the row expects rights 0 after her log-in.
        QTest::newRow("empty rights count as 0")
            << "eve"
            << "Pw" << true << QStringList() << "eve" << loggedInLabel(QStringLiteral("eve")) << 0;
    }
    void logIn()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QFETCH(QStringList, messages);
        QFETCH(QString, storedName);
        QFETCH(QString, label);
        QFETCH(int, rights);
        Accounts a;
        // Rights start at 0, so rows that log nobody in can expect 0.
        session().setUserRights(0);
        QLabel version(kDesignLabel);
        LoginDialog login(*a.dmod, &version);
        login.show();
        login.usernameCB()->setEditText(name);
        QTest::keyClicks(login.passwordEdit(), password);
        // Clicking Log in checks the pair; the dialog closes only when the pair is accepted.
        QTest::mouseClick(button(&login, "SaveButton"), Qt::LeftButton);

        QCOMPARE(login.isVisible(), !accepted);
        QCOMPARE(login.result() == QDialog::Accepted, accepted);
        QCOMPARE(a.world.prompter.messages(), messages);
        QCOMPARE(a.world.prompter.errors(), QStringList());
        QCOMPARE(readStringSetting(QStringLiteral("User"), QStringLiteral("Name")), storedName);
        QCOMPARE(version.text(), label);
        QCOMPARE(session().userRights(), rights);
        QCOMPARE(session().loggedInUser(), storedName);
        if (!accepted)
            QCOMPARE(login.passwordEdit()->text(), password); // kept for another try
    }

    // After a refused attempt the same dialog stays usable: switching to admin with an empty
    // password is accepted and overwrites the session and the label.
    void secondAttemptAfterWrongPassword()
    {
        Accounts a;
        QLabel version(kDesignLabel);
        LoginDialog login(*a.dmod, &version);
        login.show();
        login.usernameCB()->setEditText(QStringLiteral("bob"));
        QTest::keyClicks(login.passwordEdit(), QStringLiteral("nope"));
        QTest::mouseClick(button(&login, "SaveButton"), Qt::LeftButton);
        QVERIFY(login.isVisible());
        login.usernameCB()->setEditText(QStringLiteral("admin"));
        login.passwordEdit()->clear();
        QTest::mouseClick(button(&login, "SaveButton"), Qt::LeftButton);
        QVERIFY(!login.isVisible());
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(version.text(), loggedInLabel(QStringLiteral("admin")));
        QCOMPARE(session().loggedInUser(), QStringLiteral("admin"));
        QCOMPARE(session().userRights(), 0);
    }

    // Press and release are sent separately to see at which half of the keystroke the log-in
    // happens.
    void enterInPasswordEdit()
    {
        Accounts a;
        LoginDialog login(*a.dmod, nullptr);
        login.show();
        login.usernameCB()->setEditText(QStringLiteral("bob"));
        QTest::keyClicks(login.passwordEdit(), QStringLiteral("secret"));
        // Pressed: swallowed, nothing happens yet.
        QTest::keyPress(login.passwordEdit(), Qt::Key_Return);
        QVERIFY(login.isVisible());
        QCOMPARE(login.passwordEdit()->text(), QStringLiteral("secret"));
        // Released: logs in.
        QTest::keyRelease(login.passwordEdit(), Qt::Key_Return);
        QVERIFY(!login.isVisible());
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(session().loggedInUser(), QStringLiteral("bob"));
    }

    // The keypad Enter key triggers the same check; keyClick sends press and release, and the
    // refused password shows one message.
    void enterWithWrongPassword()
    {
        Accounts a;
        LoginDialog login(*a.dmod, nullptr);
        login.show();
        login.usernameCB()->setEditText(QStringLiteral("bob"));
        QTest::keyClicks(login.passwordEdit(), QStringLiteral("bad"));
        QTest::keyClick(login.passwordEdit(), Qt::Key_Enter);
        QVERIFY(login.isVisible());
        QCOMPARE(a.world.prompter.messages(), QStringList{QStringLiteral("Invalid password.")});
    }

    // The Enter that closes "Invalid password." closes it on its press; its
    // release then lands in the password edit and must not log in again.
    void enterClosingTheMessageDoesNotLogInAgain()
    {
        Accounts a;
        LoginDialog login(*a.dmod, nullptr);
        login.show();
        login.usernameCB()->setEditText(QStringLiteral("bob"));
        QTest::keyClicks(login.passwordEdit(), QStringLiteral("bad"));
        QTest::keyClick(login.passwordEdit(), Qt::Key_Return);
        QCOMPARE(a.world.prompter.messages(), QStringList{QStringLiteral("Invalid password.")});
        // Three rounds of stray releases of both keys, with no press in the edit before them, add
        // no message and keep the dialog open.
        for (int closing = 0; closing < 3; ++closing) {
            QTest::keyRelease(login.passwordEdit(), Qt::Key_Return);
            QTest::keyRelease(login.passwordEdit(), Qt::Key_Enter);
        }
        QCOMPARE(a.world.prompter.messages(), QStringList{QStringLiteral("Invalid password.")});
        QVERIFY(login.isVisible());
        // A press that went elsewhere does not count either.
        QTest::keyPress(login.usernameCB(), Qt::Key_Return);
        QTest::keyRelease(login.passwordEdit(), Qt::Key_Return);
        QCOMPARE(a.world.prompter.messages().size(), 1);
        // A new press and release in the edit tries again.
        QTest::keyClick(login.passwordEdit(), Qt::Key_Return);
        QCOMPARE(a.world.prompter.messages().size(), 2);
    }

    // Cancel rejects the dialog, hides the splash screen shown before it, stores no name, leaves
    // the label alone and shows no message.
    void cancelEndsWithoutLogIn()
    {
        Accounts a;
        SplashScreen splash;
        splash.showNow();
        QLabel version(kDesignLabel);
        LoginDialog login(*a.dmod, &version);
        login.show();
        login.usernameCB()->setEditText(QStringLiteral("bob"));
        // Button22 is the Cancel button, as dialogShape checks.
        QTest::mouseClick(button(&login, "Button22"), Qt::LeftButton);
        QVERIFY(!login.isVisible());
        QCOMPARE(login.result(), int(QDialog::Rejected));
        QVERIFY(!splash.isVisible());
        QCOMPARE(version.text(), kDesignLabel);
        QCOMPARE(readStringSetting(QStringLiteral("User"), QStringLiteral("Name")), QString());
        QVERIFY(a.world.prompter.shown.isEmpty());
    }

    // Escape leaves the dialog open; the test checks only visibility after one keystroke.
    void escapeDoesNotCancel()
    {
        Accounts a;
        LoginDialog login(*a.dmod, nullptr);
        login.show();
        QTest::keyClick(&login, Qt::Key_Escape);
        QVERIFY(login.isVisible());
    }

    // The handler clicks Cancel inside the modal run; exec returns Rejected, and ran must be true
    // afterwards.
    void cancelDuringModalRun()
    {
        Accounts a;
        auto ran =
            onModal<LoginDialog>([](LoginDialog *d) { QTest::mouseClick(button(d, "Button22"), Qt::LeftButton); });
        LoginDialog login(*a.dmod, nullptr);
        QCOMPARE(login.exec(), int(QDialog::Rejected));
        QVERIFY(*ran);
    }

    void showCharacters()
    {
        Accounts a;
        LoginDialog login(*a.dmod, nullptr);
        login.show();
        auto *box = login.findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
        // The click lands 5 pixels from the left edge, at half the box's height.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
        QVERIFY(box->isChecked());
        QCOMPARE(login.passwordEdit()->echoMode(), QLineEdit::Normal);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
        QVERIFY(!box->isChecked());
        QCOMPARE(login.passwordEdit()->echoMode(), QLineEdit::Normal); // not masked again
    }

    // Passing the main window as the third argument makes showing the dialog hide it.
    void hidesTheMainWindow()
    {
        Accounts a;
        QWidget main;
        main.show();
        LoginDialog login(*a.dmod, nullptr, &main);
        login.show();
        QVERIFY(!main.isVisible());
    }
};

// QTEST_MAIN supplies main() and runs every private slot as a test, with init before each one.
QTEST_MAIN(TestLoginDialog)
#include "tst_logindialog.moc"
