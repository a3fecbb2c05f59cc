/*
 * Holds the run's single UserSession and the rights gates built on it. The Write and Delete gates
 * use the level stored at log-in. The Admin gate goes through isAdmin, which re-reads the loaded
 * User dataset for the logged-in name. adminAccountCount and accountNameTaken query USERACCOUNT
 * directly through the utility query, and reset() also clears the shared log-in throttle.
 */
#include "users/session.h"

#include "core/prompter.h"
#include "data/clientdataset.h"
#include "data/statementquery.h"
#include "users/loginthrottle.h"

namespace brevanta
{

QString insufficientRightsText()
{
    return QStringLiteral("This account has insufficient rights to perform this action.");
}

bool UserSession::isAdmin(const DataModule &dmod) const
{
    // A lookup, not a locate: the account grid's current row must not move.
    const ClientDataset *users = dmod.dataset(Kind::User);
    const int row = users->findRow(users->fieldIndex(QStringLiteral("NAME")), m_userName);
    if (row < 0)
        return false;
    const int rights = users->fieldIndex(QStringLiteral("RIGHTS"));
    // Only a stored 0 makes an administrator here. A null RIGHTS, or a name not present in the
    // dataset, gives false.
    return !users->isNull(row, rights) && users->intValue(row, rights) == 0;
}

void UserSession::reset()
{
    m_rights = 0;
    m_userName.clear();
    loginThrottle().reset();
}

UserSession &session()
{
    static UserSession s;
    return s;
}

int adminAccountCount(DataModule &dmod)
{
    StatementQuery &util = *dmod.utilQuery();
    // Each returned row is counted by stepping through the result, so the count equals the number
    // of rows with RIGHTS = 0.
    util.setSql(QStringLiteral("SELECT * FROM USERACCOUNT WHERE RIGHTS = 0"));
    util.open();
    int count = 0;
    while (!util.eof()) {
        ++count;
        util.next();
    }
    util.close();
    return count;
}

QString accountNameTaken(DataModule &dmod, const QString &name, int exceptId)
{
    StatementQuery &util = *dmod.utilQuery();
    util.setSql(QStringLiteral("SELECT ID, NAME FROM USERACCOUNT"));
    util.open();
    QString taken;
    const QString wanted = name.trimmed();
    // The loop stops at the first other account whose trimmed name matches regardless of case. For
    // example, " Admin " under a different ID returns " Admin " as stored when "admin" is checked.
    while (!util.eof() && taken.isEmpty()) {
        const QString other = util.value(QStringLiteral("NAME")).toString();
        if (util.value(QStringLiteral("ID")).toInt() != exceptId &&
            other.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            taken = other;
        util.next();
    }
    util.close();
    return taken;
}

Gate importGate(Kind)
{
    // Every import writes records: no wizard lets a read-only account begin.
    return Gate::Write;
}

bool passes(Gate gate, const DataModule &dmod)
{
    switch (gate) {
    case Gate::None:
        return true;
    case Gate::Write:
        return session().canWrite();
    case Gate::Delete:
        return session().canDelete();
    case Gate::Admin:
        return session().isAdmin(dmod);
    }
    // This is reached only for a value outside the four enumerators, and such a gate is refused.
    return false;
}

bool checkGate(Gate gate, const DataModule &dmod, Prompter &prompter)
{
    if (passes(gate, dmod))
        return true;
    prompter.message(insufficientRightsText());
    return false;
}

} // namespace brevanta
