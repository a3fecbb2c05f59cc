#pragma once

#include <QString>

class QWidget;

namespace brevanta
{

class DataModule;
class NewUserDialog;
class EditUserDialog;

// The commands of the account page: "Add new..", "Edit" and "Delete" act on
// the current row of UserDataset (the account grid's current row). Each is a
// whole command: refusals and errors are shown through the prompter.
class UserAccounts
{
public:
    // dialogParent owns the account dialogs while they are shown.
    UserAccounts(DataModule &dmod, QWidget *dialogParent);

    // "Add new..": administrators only.
    void addAccount();
    void saveNewAccount(const NewUserDialog &form);
    // "Edit": anybody who knows the account's password.
    void editAccount();
    // keptHash: the stored hash an untouched password edit keeps; empty to
    // store the edit's password (hashed in a protected database).
    void saveAccount(const EditUserDialog &form, int id, const QString &keptHash = QString());
    // "Delete": administrators only; the last administrator account stays.
    void deleteAccount();
    // "Protect passwords..": administrators only (Passwords::protectCommand).
    void protectPasswords();

private:
    // When the current account has a password: asks for it under title.
    // False (after "Invalid password.") when the answer differs.
    bool passwordPrompt(const QString &title);

    DataModule &m_dmod;
    QWidget *m_parent;
};

} // namespace brevanta
