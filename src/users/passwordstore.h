#pragma once

#include <QString>

#include <optional>

namespace brevanta
{

class DataModule;
class Prompter;

// Where the account passwords are read and written. A password is read only
// to check it: the account list (UserDataset) and the log-in dialog's names
// carry no passwords.
//
// A database is protected when PROGRAMINFO holds the row ('PASSWORDS',
// 'argon2id'): every new or changed password is then stored as its hash
// (core/passwordhash.h). A new database starts protected; an older one keeps
// its plain-text passwords, which still log in, until an administrator runs
// "Protect passwords..". An empty password stays empty (it hides nothing, and
// the account page asks for no password then).
namespace Passwords
{

struct Account {
    int id = 0;
    QString name;
    int rights = 0; // an empty RIGHTS counts as 0
    QString stored; // the PWD column as stored (hash or plain text)
};

// The first account named exactly name (by ID), read alone; nullopt when
// there is none. Throws DbError.
std::optional<Account> readAccount(DataModule &dmod, const QString &name);
// The stored password of the account with this ID (empty when none). Throws DbError.
QString storedPassword(DataModule &dmod, int id);

// Whether the database's passwords are protected. A database without the
// table PROGRAMINFO (a server user who could not upgrade it) is not.
bool isProtected(DataModule &dmod);
// What to store for a typed password: its hash in a protected database,
// else the text itself; empty stays empty.
QString storedForm(DataModule &dmod, const QString &typed);

// Hashes every plain-text password and marks the database protected, in one
// transaction; returns the number of passwords hashed. Throws AppError.
int protectAll(DataModule &dmod);

// "Protect passwords..": administrators only; asks first (older programs will
// no longer accept the passwords), then protects and says how many were
// hashed. Errors are shown.
void protectCommand(DataModule &dmod, Prompter &prompter);

} // namespace Passwords
} // namespace brevanta
