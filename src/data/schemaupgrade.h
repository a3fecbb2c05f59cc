#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace brevanta
{

// The statements that bring the account storage of an older database up to
// this program's: the table PROGRAMINFO when it is missing, and USERACCOUNT.PWD
// widened (same character set) to hold a password hash. Empty when nothing is
// missing. Reads the system tables only; throws DbError.
QStringList accountUpgrades(QSqlDatabase db);

// The table of attachments and its rights, when an older database lacks it
// (its sequence, index and triggers come with the change counters' step).
// Empty when the table is there. Throws DbError.
QStringList attachmentUpgrades(QSqlDatabase db);

// Runs the statements of a first-open upgrade in one transaction: all of
// them or, on the first failure, none (rolled back); throws DbError naming
// the statement.
void runInOneTransaction(QSqlDatabase db, const QStringList &statements);

} // namespace brevanta
