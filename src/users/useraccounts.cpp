/*
 * Runs the account page's add, edit, delete and protect commands on the User dataset's current
 * row. Each command gates on Admin, asks for the account's password, or does both. It writes
 * through the User utility query and then reloads the dataset so the grid shows the change. Errors
 * are reported rather than propagated. Passwords are read from the database by ID only when they
 * are needed, and Passwords::storedForm chooses what is written, so a protected database receives
 * hashes.
 */
#include "users/useraccounts.h"

#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/passwordhash.h"
#include "core/prompter.h"
#include "core/recordquestion.h"
#include "data/allocation.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "data/statementquery.h"
#include "users/passwordstore.h"
#include "users/session.h"
#include "users/userdialogs.h"

#include <QLineEdit>

namespace brevanta
{

namespace
{
// The current account row, or -1.
int currentAccount(const DataModule &dmod)
{
    return dmod.dataset(Kind::User)->currentRow();
}
QString accountText(const DataModule &dmod, int row, const char *field)
{
    const ClientDataset *users = dmod.dataset(Kind::User);
    return users->text(row, users->fieldIndex(QLatin1String(field)));
}
int accountInt(const DataModule &dmod, int row, const char *field)
{
    const ClientDataset *users = dmod.dataset(Kind::User);
    return users->intValue(row, users->fieldIndex(QLatin1String(field)));
}
// RIGHTS of an account row; -1 (no entry) when it is empty.
int accountRights(const DataModule &dmod, int row)
{
    const ClientDataset *users = dmod.dataset(Kind::User);
    const int field = users->fieldIndex(QStringLiteral("RIGHTS"));
    // Null maps to -1 here, unlike readAccount's 0. An empty entry therefore fills the edit form
    // with no level and never counts as the administrator in deleteAccount.
    return users->isNull(row, field) ? -1 : users->intValue(row, field);
}
} // namespace

UserAccounts::UserAccounts(DataModule &dmod, QWidget *dialogParent) : m_dmod(dmod), m_parent(dialogParent) {}

bool UserAccounts::passwordPrompt(const QString &title)
{
    // Both callers check for a current row first. The ID comes from the dataset and the password
    // straight from the database.
    const QString pwd = Passwords::storedPassword(m_dmod, accountInt(m_dmod, currentAccount(m_dmod), "ID"));
    // An account with an empty stored password is let through without a prompt. A cancelled prompt
    // (nullopt) is compared as an empty string.
    if (pwd.isEmpty())
        return true;
    const std::optional<QString> answer =
        prompter().textPrompt(title, QStringLiteral("Enter password:"), QString(), true);
    if (PasswordHash::matches(pwd, answer.value_or(QString())))
        return true;
    prompter().message(QStringLiteral("Invalid password."));
    return false;
}

void UserAccounts::protectPasswords()
{
    Passwords::protectCommand(m_dmod, prompter());
}

void UserAccounts::addAccount()
{
    try {
        if (!checkGate(Gate::Admin, m_dmod, prompter()))
            return;
        NewUserDialog form(m_dmod, m_parent);
        // The new-account form starts at rights position 0, the administrator level.
        form.setRightsPosition(0);
        if (form.exec() == QDialog::Accepted)
            saveNewAccount(form);
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Adding the account"));
    }
}

void UserAccounts::saveNewAccount(const NewUserDialog &form)
{
    StatementQuery &util = *m_dmod.utilQuery(Kind::User);
    util.setSql(QStringList{QStringLiteral("INSERT INTO USERACCOUNT (id, name, rights, pwd)"),
                            QStringLiteral("VALUES (:id, :name, :rights, :pwd)")});
    util.setParam(QStringLiteral("id"), Allocation::nextFreeId(*m_dmod.utilQuery(), QStringLiteral("USERACCOUNT")));
    util.setParam(QStringLiteral("name"), form.userNameEdit()->text());
    // Rights are bound here as decimal text, while saveAccount binds the integer.
    util.setParam(QStringLiteral("rights"), QString::number(form.rightsPosition()));
    util.setParam(QStringLiteral("pwd"), Passwords::storedForm(m_dmod, form.passwordEdit()->text()));
    util.execSql();
    m_dmod.reload(Kind::User);
    m_dmod.dataset(Kind::User)->last();
}

void UserAccounts::editAccount()
{
    try {
        const int row = currentAccount(m_dmod);
        if (row < 0)
            return; // no account to edit
        if (!passwordPrompt(QStringLiteral("Edit account")))
            return;
        const int id = accountInt(m_dmod, row, "ID");
        const QString stored = Passwords::storedPassword(m_dmod, id);
        EditUserDialog form(m_dmod, m_parent);
        // A protected password cannot be shown: the edit starts empty and an
        // untouched edit keeps the stored hash.
        const bool hashed = PasswordHash::isHash(stored);
        form.fill(accountText(m_dmod, row, "NAME"), hashed ? QString() : stored, accountRights(m_dmod, row));
        if (hashed)
            form.passwordEdit()->setPlaceholderText(QStringLiteral("(unchanged)"));
        form.setAccountId(id);
        if (form.exec() == QDialog::Accepted)
            saveAccount(form, id, hashed && !form.passwordEdit()->isModified() ? stored : QString());
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Changing the account"));
    }
}

void UserAccounts::saveAccount(const EditUserDialog &form, int id, const QString &keptHash)
{
    StatementQuery &util = *m_dmod.utilQuery(Kind::User);
    util.setSql(QStringList{QStringLiteral("UPDATE USERACCOUNT SET NAME = :name,"), QStringLiteral(" PWD = :pwd,"),
                            QStringLiteral(" RIGHTS = :rights"), QStringLiteral(" WHERE ID = "), QString::number(id)});
    const QString name = form.userNameEdit()->text();
    util.setParam(QStringLiteral("name"), name);
    util.setParam(QStringLiteral("pwd"),
                  keptHash.isEmpty() ? Passwords::storedForm(m_dmod, form.passwordEdit()->text()) : keptHash);
    util.setParam(QStringLiteral("rights"), form.rightsPosition());
    util.execSql();
    // The dataset is reloaded and relocated by NAME, so the grid lands on the saved account under
    // its possibly new name.
    m_dmod.reloadAndRelocate(Kind::User, QStringLiteral("NAME"), name);
}

void UserAccounts::deleteAccount()
{
    try {
        if (!checkGate(Gate::Admin, m_dmod, prompter()))
            return;
        const int row = currentAccount(m_dmod);
        if (row < 0)
            return; // no account to delete
        if (!passwordPrompt(QStringLiteral("Delete account")))
            return;
        if (!prompter().question(recordQuestion(QStringLiteral("Do you want to delete this user account permanently?"),
                                                {{QStringLiteral("User name"), accountText(m_dmod, row, "NAME")}})))
            return;
        const int id = accountInt(m_dmod, row, "ID");
        // The rights are read from the dataset before the delete, so the last-administrator check
        // below can use them.
        const bool isAdminAccount = accountRights(m_dmod, row) == 0;
        StatementQuery &util = *m_dmod.utilQuery(Kind::User);
        util.setSql(QStringLiteral("DELETE FROM USERACCOUNT WHERE ID = :ID"));
        util.setParam(QStringLiteral("ID"), id);
        // adminAccountCount counts the RIGHTS = 0 rows in the database. When this administrator is
        // the only one, the prepared DELETE never runs and only the message appears; the dataset
        // is still reloaded below.
        if (isAdminAccount && adminAccountCount(m_dmod) == 1)
            prompter().message(QStringLiteral("This account can not be deleted.\nYou are required to have at least "
                                              "one (1) administrator account present."));
        else
            util.execSql();
        m_dmod.reload(Kind::User);
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Deleting the account"));
    }
}

} // namespace brevanta
