#pragma once

#include "core/rights.h"
#include "data/datamodule.h"

#include <QString>

namespace brevanta
{

class Prompter;

// The one refusal every gated command shows.
QString insufficientRightsText();

// The account that logged in: its name and rights level, taken from the
// database once at log-in and kept for the whole run. The level starts at 0
// before any log-in.
//
// Levels: 0 administrator, 1 read/write/delete, 2 read/write, 3 read. Any
// other value (-1 is stored when a typed rights entry matched no level) has
// no rights: no gate lets such an account through and it cannot change
// rights entries. The start-up stops with "User rights not defined." for a
// level below 0 only (core/rights.h).
class UserSession
{
public:
    int userRights() const { return m_rights; }
    void setUserRights(int rights) { m_rights = rights; }
    const QString &loggedInUser() const { return m_userName; }
    void setLoggedInUser(const QString &name) { m_userName = name; }

    static bool rightsDefined(int rights) { return rights::defined(rights); }
    bool rightsDefined() const { return rights::defined(m_rights); }
    // The start-up goes no further than "User rights not defined.".
    bool stopsStartup() const { return rights::stopsStartup(m_rights); }
    // Changes rights entries and saves administrator accounts: level 0 alone.
    bool managesAccounts() const { return rights::managesAccounts(m_rights); }

    // Create, edit, duplicate: levels 0 to 2.
    bool canWrite() const { return rights::canWrite(m_rights); }
    // Delete: levels 0 and 1.
    bool canDelete() const { return rights::canDelete(m_rights); }
    // Reads the current account list, not the level of the log-in: true when
    // the first account named like the logged-in user has RIGHTS 0.
    bool isAdmin(const DataModule &dmod) const;

    // Back to the state before any log-in (the log-in throttle too).
    void reset();

private:
    int m_rights = 0;
    QString m_userName;
};

// The program's session.
UserSession &session();

// The number of administrator accounts in the database (utilQuery). Throws DbError.
int adminAccountCount(DataModule &dmod);

// The name as another account (any ID but exceptId) has it, compared without
// regard to case or surrounding blanks; empty when no other account has it.
// Reads the accounts from the database (utilQuery). Throws DbError.
QString accountNameTaken(DataModule &dmod, const QString &name, int exceptId);

// The gates of the commands outside the record workflow (whose gates are
// part of each record kind): every import wizard's "Begin" needs Write; the
// account page's "Add new.." and "Delete" and
// the free-SQL box need Admin, while "Edit" asks for the password instead.
enum class Gate { None, Write, Delete, Admin };

Gate importGate(Kind kind);

// Whether the session passes the gate (no message).
bool passes(Gate gate, const DataModule &dmod);
// The gate with its refusal: shows insufficientRightsText() and returns false
// when the session does not pass.
bool checkGate(Gate gate, const DataModule &dmod, Prompter &prompter);

} // namespace brevanta
