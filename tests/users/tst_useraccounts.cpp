/*
 * Drives the account page of the main window through its buttons and through the new-account and
 * edit-account dialogs, then checks what reaches USERACCOUNT and which messages the prompter
 * recorded. AccountShell builds each test's setting: a fresh database holding admin, bob and carl,
 * a main window logged in as one of them, and the account page opened, with start-up messages
 * cleared. Handlers that act inside a dialog are registered with onModal before the button that
 * opens it is pressed. Answers to questions and password prompts are queued on the prompter in
 * advance. Stored values are read back with direct SQL, and a new database stores passwords as
 * hashes, so they are checked with PasswordHash.
 */
#include "../app/shellfixture.h"

#include "core/passwordhash.h"
#include "darkpalette.h"
#include "data/clientdataset.h"
#include "testworld.h"
#include "users/userdialogs.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

using namespace brevanta;
using namespace brevanta::shelltest;

namespace
{
const QString kInsufficient = QStringLiteral("This account has insufficient rights to perform this action.");
const QString kAdminLine = QStringLiteral("You are required to have at least one (1) administrator account present.");

// The accounts admin (0, no password), bob (2, "secret") and carl (1, no
// password); the main window after the log-in of one of them, showing the
// account page.
struct AccountShell {
    TestWorld world;
    DataModule *dmod;
    std::unique_ptr<MainWindow> fm;

    // By default admin is logged in with an empty password; carlRights can make carl a second
    // administrator (0) or give him an undefined level.
    explicit AccountShell(const QString &user = QStringLiteral("admin"), const QString &password = QString(),
                          int carlRights = 1)
    {
        dmod = &world.openData();
        world.exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (2, 'bob', 2, 'secret')"));
        world.exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (3, 'carl', %1, '')")
                       .arg(carlRights));
        dmod->reload(Kind::User);
        // Start-up messages are cleared right after start-up, so tests see only their own.
        fm = startShell(*dmod, user, password);
        world.prompter.clear();
        activate(fm.get(), QStringLiteral("SettingsMenuButton"));
        activate(fm.get(), QStringLiteral("UserAccountImg"));
    }

    // Clicks the account's row in the account grid.
    void select(const QString &name)
    {
        QTableView *grid = fm->grid(QStringLiteral("UserGrid"));
        ClientDataset *users = dmod->dataset(Kind::User);
        // findRow returns -1 for an unknown name, and the next check then fails.
        const int row = users->findRow(users->fieldIndex(QStringLiteral("NAME")), name);
        QVERIFY(row >= 0);
        // Clicks the first cell of the row, assuming the grid shows the rows in the dataset's
        // order.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(row, 0)).center());
        // The click must move the dataset's cursor, since the buttons act on the current record.
        QCOMPARE(users->currentRow(), row);
    }
    void press(const char *button) { QVERIFY(activate(fm.get(), QLatin1String(button))); }

    QVariant column(const QString &name, const char *column) const
    {
        return world.scalar(
            QStringLiteral("SELECT %1 FROM USERACCOUNT WHERE NAME = '%2'").arg(QLatin1String(column), name));
    }
    // A new database protects its passwords: the account's PWD is the hash of password.
    bool holds(const QString &name, const QString &password) const
    {
        // A plain-text PWD fails this check even when it equals the password, because a new
        // database should store the hash.
        const QString stored = column(name, "PWD").toString();
        return PasswordHash::isHash(stored) && PasswordHash::matches(stored, password);
    }
    int count(const QString &name) const
    {
        return world.scalar(QStringLiteral("SELECT COUNT(*) FROM USERACCOUNT WHERE NAME = '%1'").arg(name)).toInt();
    }
};

// Closes any account dialog that opens although none should.
std::shared_ptr<bool> refuseDialog()
{
    // The handler rejects any dialog that opens, and the flag stays false when none opens.
    return onModal<NewUserDialog>([](NewUserDialog *d) { d->reject(); });
}

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

// The password prompt of the tests, remembering whether it masked.
class MaskCheckingPrompter : public ScriptedPrompter
{
public:
    QList<bool> masked;
    std::optional<QString> textPrompt(const QString &caption, const QString &prompt, const QString &initial,
                                      bool password) override
    {
        // Records the password flag of each prompt, in the order the prompts come.
        masked << password;
        // Passes the call on, so the queued textAnswers are still used.
        return ScriptedPrompter::textPrompt(caption, prompt, initial, password);
    }
};
} // namespace

class TestUserAccounts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useFastTempFolder(); }
    void cleanup() { stopDrivers(); }

    void addAccount()
    {
        AccountShell s;
        auto ran = onModal<NewUserDialog>([](NewUserDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("New user account"));
            // The dialog has a fixed size of 403×182.
            QCOMPARE(d->size(), QSize(403, 182));
            // The list starts on the administrator entry, position 0.
            QCOMPARE(d->rightsCB()->currentText(), QStringLiteral("Read/Write/Delete/Manage accounts"));
            QCOMPARE(d->rightsPosition(), 0);
            QCOMPARE(d->focusWidget(), d->userNameEdit());
            QVERIFY(!d->saveButton()->isEnabled());
            QTest::keyClicks(d->userNameEdit(), QStringLiteral("dora"));
            QVERIFY(d->saveButton()->isEnabled());
            QTest::keyClicks(d->passwordEdit(), QStringLiteral("Pw 1"));
            // Two Down presses move from position 0 to 2, "Read/Write", which is stored as RIGHTS
            // 2: list position and stored level are the same number.
            QTest::keyClick(d->rightsCB(), Qt::Key_Down);
            QTest::keyClick(d->rightsCB(), Qt::Key_Down);
            QCOMPARE(d->rightsCB()->currentText(), QStringLiteral("Read/Write"));
            click(d->saveButton());
        });
        s.press("Button55");
        QVERIFY(*ran);
        // Adding an account shows nothing through the prompter: no question, prompt or message.
        QCOMPARE(s.world.prompter.shown.size(), 0);
        // The new row gets ID 4, the next ID after carl's 3.
        QCOMPARE(s.column(QStringLiteral("dora"), "ID").toInt(), 4);
        QCOMPARE(s.column(QStringLiteral("dora"), "RIGHTS").toInt(), 2);
        QVERIFY(s.holds(QStringLiteral("dora"), QStringLiteral("Pw 1")));
        ClientDataset *users = s.dmod->dataset(Kind::User);
        QCOMPARE(users->recordCount(), 4);
        // The new account becomes the current row (index 3 of 4) in both the dataset and the grid.
        QCOMPARE(users->currentRow(), 3); // the last row
        QCOMPARE(s.fm->grid(QStringLiteral("UserGrid"))->currentIndex().row(), 3);
    }

    void addCancelled()
    {
        AccountShell s;
        auto ran = onModal<NewUserDialog>([](NewUserDialog *d) {
            QTest::keyClicks(d->userNameEdit(), QStringLiteral("dora"));
            click(d->cancelButton());
        });
        s.press("Button55");
        QVERIFY(*ran);
        // Cancelling stores nothing, even though a name was typed.
        QCOMPARE(s.count(QStringLiteral("dora")), 0);
    }

    void typedRightsEntryStoresMinusOneAndSuchAnAccountMeetsUndefinedRights()
    {
        AccountShell s;
        auto ran = onModal<NewUserDialog>([](NewUserDialog *d) {
            QTest::keyClicks(d->userNameEdit(), QStringLiteral("zed"));
            // The list is editable; typed text that matches no entry gives position -1, which is
            // stored as RIGHTS -1.
            d->rightsCB()->lineEdit()->selectAll();
            QTest::keyClicks(d->rightsCB(), QStringLiteral("Superuser"));
            QCOMPARE(d->rightsPosition(), -1);
            click(d->saveButton());
        });
        s.press("Button55");
        QVERIFY(*ran);
        QCOMPARE(s.column(QStringLiteral("zed"), "RIGHTS").toInt(), -1);

        // Closes the admin window before starting a new shell as zed.
        s.fm.reset();
        s.world.prompter.clear();
        auto fm = startShell(*s.dmod, QStringLiteral("zed"), QString());
        QVERIFY(fm);
        // Starting up with level -1 shows "User rights not defined.", as expected from
        // stopsStartup for -1 in tst_rights.
        QCOMPARE(s.world.prompter.messages(), QStringList{QStringLiteral("User rights not defined.")});
    }

    void onlyAdministratorsAddAndDelete_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("button");
        // bob has level 2 and carl level 1; neither is an administrator, so both adding (Button55)
        // and deleting (Button57) are refused.
        QTest::newRow("read/write adds") << "bob"
                                         << "secret"
                                         << "Button55";
        QTest::newRow("read/write deletes") << "bob"
                                            << "secret"
                                            << "Button57";
        QTest::newRow("read/write/delete adds") << "carl"
                                                << ""
                                                << "Button55";
        QTest::newRow("read/write/delete deletes") << "carl"
                                                   << ""
                                                   << "Button57";
    }
    void onlyAdministratorsAddAndDelete()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, button);
        AccountShell s(user, password);
        s.select(QStringLiteral("carl"));
        // Any new-account dialog that opens is closed, and the flag shows whether one opened.
        auto opened = refuseDialog();
        s.press(button.toLatin1().constData());
        QVERIFY(!*opened);
        QCOMPARE(s.world.prompter.messages(), QStringList{kInsufficient});
        // A refusal comes before any question, and carl's row is kept.
        QCOMPARE(s.world.prompter.questions(), QStringList());
        QCOMPARE(s.count(QStringLiteral("carl")), 1);
    }

    void editPasswordPrompt_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("answers"); // empty: the prompt is cancelled
        QTest::addColumn<bool>("prompted");
        QTest::addColumn<bool>("opened");
        QTest::newRow("right password") << "bob" << QStringList{QStringLiteral("secret")} << true << true;
        QTest::newRow("wrong password") << "bob" << QStringList{QStringLiteral("Secret")} << true << false;
        // No queued answer means the prompt is cancelled; carl has no password, so he is not asked
        // for one.
        QTest::newRow("prompt cancelled") << "bob" << QStringList() << true << false;
        QTest::newRow("no password set") << "carl" << QStringList() << false << true;
    }
    void editPasswordPrompt()
    {
        QFETCH(QString, account);
        QFETCH(QStringList, answers);
        QFETCH(bool, prompted);
        QFETCH(bool, opened);
        AccountShell s;
        MaskCheckingPrompter p;
        // Puts in the masking prompter for the password prompt only.
        setPrompter(&p);
        for (const QString &a : answers)
            p.textAnswers << a;
        s.select(account);
        auto ran = onModal<EditUserDialog>([](EditUserDialog *d) { click(d->cancelButton()); });
        s.press("Button56");
        // Restores the world's prompter before p, declared after s, goes out of scope.
        setPrompter(&s.world.prompter);
        QCOMPARE(*ran, opened);
        QCOMPARE(p.texts(QStringLiteral("prompt")),
                 prompted ? QStringList{QStringLiteral("Edit account: Enter password:")} : QStringList());
        // The single prompt is made with the password flag set, so the typed text is masked.
        QCOMPARE(p.masked, prompted ? QList<bool>{true} : QList<bool>());
        // A wrong answer and a cancelled prompt both end with "Invalid password." and no dialog.
        QCOMPARE(p.messages(), opened ? QStringList() : QStringList{QStringLiteral("Invalid password.")});
    }

    void editSavesTheAccount()
    {
        AccountShell s;
        s.world.prompter.textAnswers << QStringLiteral("secret");
        s.select(QStringLiteral("bob"));
        auto ran = onModal<EditUserDialog>([](EditUserDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Edit user account"));
            QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
            QCOMPARE(d->userNameEdit()->text(), QStringLiteral("bob"));
            // bob's PWD was put in as plain text, so the dialog can show it; for a hashed row the
            // field stays empty (see editKeepsAnUntouchedHash).
            QCOMPARE(d->passwordEdit()->text(), QStringLiteral("secret"));
            QCOMPARE(d->passwordEdit()->echoMode(), QLineEdit::Password);
            QCOMPARE(d->rightsCB()->currentText(), QStringLiteral("Read/Write"));
            QVERIFY(d->saveButton()->isEnabled());
            QCOMPARE(d->focusWidget(), d->userNameEdit());
            d->userNameEdit()->selectAll();
            QTest::keyClicks(d->userNameEdit(), QStringLiteral("robert"));
            d->passwordEdit()->selectAll();
            QTest::keyClicks(d->passwordEdit(), QStringLiteral("new"));
            // One Down moves from Read/Write (2) to Read (3).
            QTest::keyClick(d->rightsCB(), Qt::Key_Down);
            click(d->saveButton());
        });
        s.press("Button56");
        QVERIFY(*ran);
        // The rename changes the same row (ID 2), so no "bob" row is left.
        QCOMPARE(s.count(QStringLiteral("bob")), 0);
        QCOMPARE(s.column(QStringLiteral("robert"), "ID").toInt(), 2);
        QVERIFY(s.holds(QStringLiteral("robert"), QStringLiteral("new")));
        QCOMPARE(s.column(QStringLiteral("robert"), "RIGHTS").toInt(), 3);
        ClientDataset *users = s.dmod->dataset(Kind::User);
        // The dataset stays on the edited record and shows its new name.
        QCOMPARE(users->fieldValue(QStringLiteral("NAME")).toString(), QStringLiteral("robert"));
        QCOMPARE(s.world.prompter.messages(), QStringList());
    }

    void deleteAccount_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("passwords");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("questions");
        QTest::newRow("with password, Yes")
            << "bob" << QStringList{QStringLiteral("secret")} << true << true << QStringList() << 1;
        QTest::newRow("with password, No")
            << "bob" << QStringList{QStringLiteral("secret")} << false << false << QStringList() << 1;
        // A wrong password stops the delete before the question is asked, so no question is
        // counted.
        QTest::newRow("wrong password") << "bob" << QStringList{QStringLiteral("x")} << true << false
                                        << QStringList{QStringLiteral("Invalid password.")} << 0;
        // carl has no password, so he is not prompted and only the question is asked.
        QTest::newRow("without password, Yes") << "carl" << QStringList() << true << true << QStringList() << 1;
    }
    void deleteAccount()
    {
        QFETCH(QString, account);
        QFETCH(QStringList, passwords);
        QFETCH(bool, yes);
        QFETCH(bool, deleted);
        QFETCH(QStringList, messages);
        QFETCH(int, questions);
        AccountShell s;
        for (const QString &p : passwords)
            s.world.prompter.textAnswers << p;
        s.world.prompter.answers << yes;
        s.select(account);
        s.press("Button57");
        QCOMPARE(s.count(account), deleted ? 0 : 1);
        QCOMPARE(s.world.prompter.messages(), messages);
        QCOMPARE(s.world.prompter.questions().size(), questions);
        if (questions)
            QCOMPARE(s.world.prompter.questions().first(),
                     QStringLiteral("Do you want to delete this user account permanently?\n\nUser name: ") + account);
        // One password prompt for each queued password, none for carl.
        QCOMPARE(s.world.prompter.texts(QStringLiteral("prompt")).size(), passwords.size());
        if (!passwords.isEmpty())
            QCOMPARE(s.world.prompter.texts(QStringLiteral("prompt")).first(),
                     QStringLiteral("Delete account: Enter password:"));
        // The cached dataset is updated: 3 rows go down to 2 only when the account was deleted.
        QCOMPARE(s.dmod->dataset(Kind::User)->recordCount(), deleted ? 2 : 3);
    }

    void lastAdministratorCannotBeDeleted()
    {
        AccountShell s;
        // Yes is queued, but the last administrator is refused before anything is deleted.
        s.world.prompter.answers << true;
        s.select(QStringLiteral("admin"));
        s.press("Button57");
        QCOMPARE(s.count(QStringLiteral("admin")), 1);
        QCOMPARE(s.world.prompter.messages(),
                 QStringList{QStringLiteral("This account can not be deleted.\n") + kAdminLine});
    }

    void secondAdministratorCanBeDeleted()
    {
        // carl has RIGHTS 0 here, so admin is no longer the only administrator and carl can be
        // deleted.
        AccountShell s(QStringLiteral("admin"), QString(), 0);
        s.world.prompter.answers << true;
        s.select(QStringLiteral("carl"));
        s.press("Button57");
        QCOMPARE(s.count(QStringLiteral("carl")), 0);
        QCOMPARE(s.world.prompter.messages(), QStringList());
    }

    void rightsChangeInEditDialog_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("userPassword");
        QTest::addColumn<int>("carlRights");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("passwords");
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("cancelFocused");
        // In each row one Down press is tried on the rights list. The last administrator stays at
        // 0 with a message, one of two administrators moves to 1, and admin moves bob from 2 to 3
        // after bob's password. A non-administrator is held at the current level, and focus moves
        // to Cancel.
        QTest::newRow("last administrator keeps level 0")
            << "admin"
            << "" << 1 << "admin" << QStringList() << 0
            << QStringList{QStringLiteral("You can not change user rights for this admin account.\n") + kAdminLine}
            << false;
        QTest::newRow("one of two administrators may change")
            << "admin"
            << "" << 0 << "admin" << QStringList() << 1 << QStringList() << false;
        QTest::newRow("administrator changes another account")
            << "admin"
            << "" << 1 << "bob" << QStringList{QStringLiteral("secret")} << 3 << QStringList() << false;
        QTest::newRow("non-administrator on his own account")
            << "bob"
            << "secret" << 1 << "bob" << QStringList{QStringLiteral("secret")} << 2
            << QStringList{QStringLiteral("You do not have rights to do this action.")} << true;
        QTest::newRow("non-administrator on another account")
            << "bob"
            << "secret" << 1 << "carl" << QStringList() << 1
            << QStringList{QStringLiteral("You do not have rights to do this action.")} << true;
    }
    void rightsChangeInEditDialog()
    {
        QFETCH(QString, user);
        QFETCH(QString, userPassword);
        QFETCH(int, carlRights);
        QFETCH(QString, account);
        QFETCH(QStringList, passwords);
        QFETCH(int, after);
        QFETCH(QStringList, messages);
        QFETCH(bool, cancelFocused);
        AccountShell s(user, userPassword, carlRights);
        for (const QString &p : passwords)
            s.world.prompter.textAnswers << p;
        s.select(account);
        ScriptedPrompter *prompter = &s.world.prompter;
        // Captures by value, because the handler runs later, inside the modal loop started by the
        // button.
        auto ran = onModal<EditUserDialog>([=](EditUserDialog *d) {
            QTest::keyClick(d->rightsCB(), Qt::Key_Down);
            QCOMPARE(d->rightsPosition(), after);
            // rightsEntries lists the entries by position, so the shown text must be the entry at
            // that index.
            QCOMPARE(d->rightsCB()->currentText(), rightsEntries().at(after));
            QCOMPARE(prompter->messages(), messages);
            if (cancelFocused)
                QCOMPARE(d->focusWidget(), d->cancelButton());
            click(d->cancelButton());
        });
        s.press("Button56");
        QVERIFY(*ran);
    }

    // An account whose level is outside 0..3 has no rights: it can neither
    // pick another rights entry for its own account nor save one.
    void undefinedLevelCannotMakeItselfAdministrator_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("-1") << -1;
        QTest::newRow("7") << 7;
    }
    void undefinedLevelCannotMakeItselfAdministrator()
    {
        QFETCH(int, level);
        // Logged in as carl, whose level is outside the list; carl has no password, so there is no
        // prompt.
        AccountShell s(QStringLiteral("carl"), QString(), level);
        s.select(QStringLiteral("carl"));
        ScriptedPrompter *prompter = &s.world.prompter;
        prompter->clear();
        auto ran = onModal<EditUserDialog>([prompter](EditUserDialog *d) {
            // A level outside 0..3 matches no entry, so the position is -1.
            QCOMPARE(d->rightsPosition(), -1);
            // Gives the list the focus, so the Down key reaches it.
            d->rightsCB()->setFocus();
            QTest::keyClick(d->rightsCB(), Qt::Key_Down);
            QCOMPARE(d->rightsPosition(), -1);
            QCOMPARE(prompter->messages(), QStringList{QStringLiteral("You do not have rights to do this action.")});
            // Forced onto the administrator entry, the save is refused too.
            d->setRightsPosition(0);
            click(d->saveButton());
            QCOMPARE(prompter->messages().last(), QStringLiteral("You do not have rights to manage user accounts."));
            QVERIFY(d->isVisible());
            click(d->cancelButton());
        });
        s.press("Button56");
        QVERIFY(*ran);
        // Neither refusal changed carl's stored level.
        QCOMPARE(s.column(QStringLiteral("carl"), "RIGHTS").toInt(), level);
    }

    void nonAdministratorChangesNameAndPassword()
    {
        AccountShell s(QStringLiteral("bob"), QStringLiteral("secret"));
        // Answers the prompt for bob's own password.
        s.world.prompter.textAnswers << QStringLiteral("secret");
        s.select(QStringLiteral("bob"));
        auto ran = onModal<EditUserDialog>([](EditUserDialog *d) {
            d->userNameEdit()->selectAll();
            QTest::keyClicks(d->userNameEdit(), QStringLiteral("bobby"));
            d->passwordEdit()->selectAll();
            QTest::keyClicks(d->passwordEdit(), QStringLiteral("changed"));
            click(d->saveButton());
        });
        s.press("Button56");
        QVERIFY(*ran);
        QVERIFY(s.holds(QStringLiteral("bobby"), QStringLiteral("changed")));
        // The rights were not touched, so bob keeps level 2 while his name and password change.
        QCOMPARE(s.column(QStringLiteral("bobby"), "RIGHTS").toInt(), 2);
    }

    void nonAdministratorCannotSaveAnAdministratorEntry()
    {
        AccountShell s(QStringLiteral("bob"), QStringLiteral("secret"));
        // admin has no password, so the edit dialog opens without a prompt.
        s.select(QStringLiteral("admin")); // no password: no prompt
        ScriptedPrompter *prompter = &s.world.prompter;
        auto ran = onModal<EditUserDialog>([prompter](EditUserDialog *d) {
            d->userNameEdit()->selectAll();
            QTest::keyClicks(d->userNameEdit(), QStringLiteral("boss"));
            click(d->saveButton());
            QCOMPARE(prompter->messages(),
                     QStringList{QStringLiteral("You do not have rights to manage user accounts.")});
            // After the refusal Save is disabled and the dialog stays open.
            QVERIFY(!d->saveButton()->isEnabled());
            QVERIFY(d->isVisible());
            click(d->cancelButton());
        });
        s.press("Button56");
        QVERIFY(*ran);
        QCOMPARE(s.count(QStringLiteral("admin")), 1);
        QCOMPARE(s.count(QStringLiteral("boss")), 0);
    }

    void administratorLoweringHisOwnLevel()
    {
        // carl is a second administrator, so admin may lower his own level.
        AccountShell s(QStringLiteral("admin"), QString(), 0); // carl is a second administrator
        s.select(QStringLiteral("admin"));
        auto ran = onModal<EditUserDialog>([](EditUserDialog *d) {
            // Three Down presses move from 0 to 3, "Read".
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(d->rightsCB(), Qt::Key_Down);
            QCOMPARE(d->rightsPosition(), 3);
            click(d->saveButton());
        });
        s.press("Button56");
        QVERIFY(*ran);
        QCOMPARE(s.column(QStringLiteral("admin"), "RIGHTS").toInt(), 3);
        QVERIFY(session().canWrite()); // the level of the log-in stays for the run
        QVERIFY(session().canDelete());
        QVERIFY(!session().isAdmin(*s.dmod)); // but the account list is read at once
        // Adding is refused straight away, because isAdmin now reads level 3 from the list.
        auto opened = refuseDialog();
        s.press("Button55");
        QVERIFY(!*opened);
        QCOMPARE(s.world.prompter.messages(), QStringList{kInsufficient});
    }

    // A name is refused when another account has it, whatever the case; the
    // dialog stays open with what was typed.
    void namesAreUnique_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("takenBy"); // empty: saved
        QTest::newRow("new, same name") << false << "bob"
                                        << "bob";
        QTest::newRow("new, other case") << false << "ADMIN"
                                         << "admin";
        // Names are compared without surrounding blanks and without case, so " Carl " is taken by
        // carl and "ADMIN" by admin.
        QTest::newRow("new, blanks around") << false << " Carl "
                                            << "carl";
        QTest::newRow("new, free name") << false << "dora"
                                        << "";
        QTest::newRow("edit, another's name") << true << "Admin"
                                              << "admin";
        QTest::newRow("edit, own name kept") << true << "bob"
                                             << "";
        // When editing, the account's own name in another case counts as free.
        QTest::newRow("edit, own name in capitals") << true << "BOB"
                                                    << "";
    }
    void namesAreUnique()
    {
        QFETCH(bool, edit);
        QFETCH(QString, name);
        QFETCH(QString, takenBy);
        AccountShell s;
        ScriptedPrompter *prompter = &s.world.prompter;
        // The handler takes a NewUserDialog*, so the same lambda serves EditUserDialog, which
        // converts to it.
        auto typeAndSave = [=](NewUserDialog *d) {
            d->userNameEdit()->selectAll();
            QTest::keyClicks(d->userNameEdit(), name);
            click(d->saveButton());
            if (takenBy.isEmpty())
                return;
            QCOMPARE(prompter->messages().size(), 1);
            // The refusal names the account that holds the name, in quotes and as stored.
            QVERIFY2(prompter->messages().first().contains(QLatin1Char('"') + takenBy + QLatin1Char('"')),
                     qPrintable(prompter->messages().first()));
            QVERIFY(d->isVisible());
            // The typed name stays in the field, so the user can correct it.
            QCOMPARE(d->userNameEdit()->text(), name);
            click(d->cancelButton());
        };
        std::shared_ptr<bool> ran;
        if (edit) {
            s.world.prompter.textAnswers << QStringLiteral("secret");
            s.select(QStringLiteral("bob"));
            ran = onModal<EditUserDialog>(typeAndSave);
            s.press("Button56");
        } else {
            ran = onModal<NewUserDialog>(typeAndSave);
            s.press("Button55");
        }
        QVERIFY(*ran);
        const int accounts = s.world.scalar(QStringLiteral("SELECT COUNT(*) FROM USERACCOUNT")).toInt();
        // Only a new account with a free name adds a row (3 to 4); an edit never changes the
        // count.
        QCOMPARE(accounts, edit || !takenBy.isEmpty() ? 3 : 4);
        if (takenBy.isEmpty()) {
            // The saved name is stored as typed, for example "BOB" for the edit in capitals.
            QCOMPARE(s.count(name), 1);
            QCOMPARE(s.world.prompter.messages(), QStringList());
        } else {
            QCOMPARE(s.count(QStringLiteral("bob")), 1);
            // After a refusal, bob and the account holding the name each still have one row.
            QCOMPARE(s.count(takenBy), 1);
        }
    }

    // Under a dark desktop palette the account dialogs' texts stand out from their white ground.
    void readableInADarkPalette()
    {
        TestWorld w;
        DataModule &dmod = w.openData();
        DarkPalette dark;
        NewUserDialog add(dmod);
        EditUserDialog edit(dmod);
        // EditUserDialog is checked through its NewUserDialog base along with the add dialog.
        for (NewUserDialog *d : {&add, static_cast<NewUserDialog *>(&edit)}) {
            // The ground stays white under the dark palette, so the check is that no text is
            // unreadable on it.
            QCOMPARE(d->palette().color(QPalette::Window), QColor(Qt::white));
            QCOMPARE(unreadableTexts(d), QStringList());
        }
    }

    void saveFollowsTheUserName()
    {
        TestWorld w;
        DataModule &dmod = w.openData();
        NewUserDialog form(dmod);
        form.show();
        QVERIFY(!form.saveButton()->isEnabled());
        QTest::keyClicks(form.userNameEdit(), QStringLiteral("a"));
        QVERIFY(form.saveButton()->isEnabled());
        // Deleting the only character disables Save again.
        QTest::keyClick(form.userNameEdit(), Qt::Key_Backspace);
        QVERIFY(!form.saveButton()->isEnabled());
        auto *box = form.findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
        QCOMPARE(box->text(), QStringLiteral("Show characters"));
        // Clicks 5 pixels in from the box's left edge, at half its height.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
        QCOMPARE(form.passwordEdit()->echoMode(), QLineEdit::Normal);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
        QCOMPARE(form.passwordEdit()->echoMode(), QLineEdit::Normal);
        // The entries are in order of level: position 0 is the administrator, 3 is read-only.
        QCOMPARE(rightsEntries(),
                 (QStringList{QStringLiteral("Read/Write/Delete/Manage accounts"), QStringLiteral("Read/Write/Delete"),
                              QStringLiteral("Read/Write"), QStringLiteral("Read")}));
        // These object names must exist on the dialog, since the tests look the widgets up by
        // them.
        for (const char *name :
             {"UserNameEdit", "UserPasswordEdit", "CheckBox1", "UserRightsCB", "CancelButton", "SaveButton"})
            QVERIFY2(form.findChild<QWidget *>(QLatin1String(name)), name);
    }
};

QTEST_MAIN(TestUserAccounts)
#include "tst_useraccounts.moc"
