/*
 * Reads and writes USERACCOUNT passwords and the PROGRAMINFO mark that says whether they are
 * stored hashed. Log-in reads one account through readAccount. The account commands read a
 * password by ID through storedPassword and choose what to write through storedForm, which checks
 * isProtected on every call. protectAll converts the existing plain-text rows and writes the mark
 * under one commit, and protectCommand wraps it with the admin gate, a confirmation and a report.
 * Functions that bind parameters on the utility query clear them again before returning.
 */
#include "users/passwordstore.h"

#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/passwordhash.h"
#include "core/prompter.h"
#include "data/datamodule.h"
#include "data/statementquery.h"
#include "data/transaction.h"
#include "users/session.h"

#include <QVector>

#include <utility>

namespace brevanta
{
namespace Passwords
{

namespace
{
const QString kMarkName = QStringLiteral("PASSWORDS");
const QString kMarkMethod = QStringLiteral("argon2id");
} // namespace

std::optional<Account> readAccount(DataModule &dmod, const QString &name)
{
    // The engine's "=" ignores trailing blanks; the name must match whole.
    StatementQuery &q = *dmod.utilQuery(Kind::User);
    q.setSql(QStringLiteral("SELECT ID, NAME, RIGHTS, PWD FROM USERACCOUNT WHERE NAME = :name ORDER BY ID"));
    q.setParam(QStringLiteral("name"), name);
    q.open();
    std::optional<Account> out;
    // The loop stops at the first exact match, and ORDER BY ID makes that the lowest ID. A row
    // "sam  " that the engine returns for "sam" fails the QString comparison and is skipped.
    for (; !q.eof() && !out; q.next()) {
        if (q.value(QStringLiteral("NAME")).toString() != name)
            continue;
        Account a;
        a.id = q.value(QStringLiteral("ID")).toInt();
        a.name = name;
        const QVariant rights = q.value(QStringLiteral("RIGHTS"));
        a.rights = rights.isNull() ? 0 : rights.toInt();
        a.stored = q.value(QStringLiteral("PWD")).toString();
        out = a;
    }
    q.close();
    q.clearParams();
    return out;
}

QString storedPassword(DataModule &dmod, int id)
{
    StatementQuery &q = *dmod.utilQuery(Kind::User);
    q.setSql(QStringLiteral("SELECT PWD FROM USERACCOUNT WHERE ID = :id"));
    q.setParam(QStringLiteral("id"), id);
    q.open();
    // No row for the ID gives an empty string, which passwordPrompt treats as "no password".
    const QString pwd = q.eof() ? QString() : q.value(QStringLiteral("PWD")).toString();
    q.close();
    q.clearParams();
    return pwd;
}

bool isProtected(DataModule &dmod)
{
    StatementQuery &q = *dmod.utilQuery();
    try {
        q.setSql(QStringLiteral("SELECT INFO FROM PROGRAMINFO WHERE NAME = :name"));
        q.setParam(QStringLiteral("name"), kMarkName);
        q.open();
    } catch (const DbError &) {
        q.clearParams();
        return false; // no PROGRAMINFO: an older database nobody could upgrade
    }
    // INFO is trimmed before it is compared, so trailing blanks still count as the method. Any
    // other value, or no PASSWORDS row at all, means unprotected.
    const bool marked = !q.eof() && q.value(QStringLiteral("INFO")).toString().trimmed() == kMarkMethod;
    q.close();
    q.clearParams();
    return marked;
}

QString storedForm(DataModule &dmod, const QString &typed)
{
    // An empty password returns before isProtected runs, so it never queries PROGRAMINFO and is
    // never hashed.
    if (typed.isEmpty() || !isProtected(dmod))
        return typed;
    return PasswordHash::hash(typed);
}

int protectAll(DataModule &dmod)
{
    // Read first, hash outside the transaction (each hash takes a moment).
    QVector<std::pair<int, QString>> plain;
    StatementQuery &q = *dmod.utilQuery(Kind::User);
    q.setSql(QStringLiteral("SELECT ID, PWD FROM USERACCOUNT ORDER BY ID"));
    q.open();
    while (!q.eof()) {
        const QString pwd = q.value(QStringLiteral("PWD")).toString();
        // Empty passwords and values that are already hashes are skipped. On a protected database,
        // a repeated run therefore hashes only the rows written as plain text since.
        if (!pwd.isEmpty() && !PasswordHash::isHash(pwd))
            plain.append({q.value(QStringLiteral("ID")).toInt(), pwd});
        q.next();
    }
    q.close();

    QVector<std::pair<int, QString>> hashed;
    hashed.reserve(plain.size());
    for (const auto &row : plain)
        hashed.append({row.first, PasswordHash::hash(row.second)});

    // The transaction opens only after all hashing is done, so it stays open just for the updates
    // and the mark. These are committed together by the single commit() at the end.
    Transaction t;
    PreparedStatement update(t, QStringLiteral("UPDATE USERACCOUNT SET PWD = :hash WHERE ID = :id"));
    int count = 0;
    for (int i = 0; i < plain.size(); ++i) {
        update.setParam(QStringLiteral("hash"), hashed[i].second);
        update.setParam(QStringLiteral("id"), plain[i].first);
        // count adds up what exec() returns for each update, and that total is what the messages
        // report.
        count += update.exec();
    }
    // UPDATE OR INSERT ... MATCHING (NAME) writes the mark whether or not a PASSWORDS row already
    // exists, so repeated runs keep a single mark row.
    PreparedStatement mark(t, QStringLiteral("UPDATE OR INSERT INTO PROGRAMINFO (NAME, INFO) VALUES (:name, :info) "
                                             "MATCHING (NAME)"));
    mark.setParam(QStringLiteral("name"), kMarkName);
    mark.setParam(QStringLiteral("info"), kMarkMethod);
    mark.exec();
    t.commit();
    return count;
}

void protectCommand(DataModule &dmod, Prompter &prompter)
{
    try {
        if (!checkGate(Gate::Admin, dmod, prompter))
            return;
        if (isProtected(dmod)) {
            // Rows written since by an older program are hashed all the same.
            const int count = protectAll(dmod);
            prompter.message(QStringLiteral("The passwords of this database are protected already.") +
                             (count > 0
                                  ? QStringLiteral(" %1 password(s) kept as plain text were protected now.").arg(count)
                                  : QString()));
            return;
        }
        if (!prompter.question(QStringLiteral(
                "Do you want to protect every password of this database?\n\nEach password will be stored as a "
                "salted hash (Argon2id) instead of its text, and every new or changed password will be stored "
                "so. Older programs reading this database file will no longer accept these passwords.")))
            return;
        const int count = protectAll(dmod);
        // Only this first-time path reloads the User dataset; the already-protected path above
        // returns without a reload.
        dmod.reload(Kind::User);
        prompter.message(
            QStringLiteral("The passwords are protected: %1 password(s) were stored as hashes.").arg(count));
    } catch (const AppError &e) {
        // Failures from the gate, the mark check or protectAll all end here and are shown through
        // the given prompter, not the global one.
        reportDatabaseError(dmod, prompter, e, false, QStringLiteral("Protecting the passwords"));
    }
}

} // namespace Passwords
} // namespace brevanta
