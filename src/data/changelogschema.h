#pragma once

#include "core/kind.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

namespace brevanta
{

// The change log: one table, CHANGELOG, that the database fills itself. An
// AFTER trigger on each of the nine tables (<TABLE>_HISTORY) writes one row
// for every inserted, updated or deleted row, whoever writes it:
//
//   ID         BIGINT, from the sequence CHANGELOG_IDS (newest is largest)
//   CHANGED    TIMESTAMP of the statement
//   ACCOUNT    the Brevanta account set on the connection at log-in
//              (context USER_SESSION / BREVANTA_USER), else the database user
//   TABLENAME  "STRAINS", ...; RECORDID the row's ID
//   ACTION     'I', 'U' or 'D'
//   OLDVALUES  the columns before: all of them for a delete, the changed ones
//              for an update, null for an insert
//   NEWVALUES  the columns after: all for an insert, the changed ones for an update
//
// The values are text: each column as NAME ":" LENGTH ":" VALUE (LENGTH in
// characters), NAME ":-" for null and NAME ":*" for a hidden value (a
// password). The colour mark and the custom-list flag are not history: a
// change of only those writes no row. The index CHANGELOG_RECORD on
// (TABLENAME, RECORDID) serves a record's history, CHANGELOG_TIME the purge.
namespace ChangeLogSchema
{

enum class Lookup { None, Species, Location };

struct LoggedColumn {
    const char *name;
    bool text = true;             // VARCHAR; else INTEGER
    Lookup lookup = Lookup::None; // a key shown as the text of its list
    bool hidden = false;          // logged as changed, never its value
};

// A table as its trigger logs it and as a restore writes it back.
struct LoggedTable {
    Kind kind;
    const char *table;
    std::vector<LoggedColumn> columns;  // every column but ID, the colour and the custom flag
    const char *numberColumn = nullptr; // the record number, unique per table (per species for strains)
    const char *nameColumn = nullptr;   // what names the record in a list
    const char *colourColumn = nullptr;
    const char *customColumn = nullptr;
    bool numberPerSpecies = false;

    const LoggedColumn *column(const QString &name) const;
};

const std::vector<LoggedTable> &loggedTables();
const LoggedTable &loggedTable(Kind kind);
// nullptr when the table is not logged.
const LoggedTable *loggedTable(const QString &table);

// The DDL: the table, its sequence and indexes, the rights every user needs
// (triggers write with the rights of whoever changes a row), the triggers.
// charset: the database's default character set, which the triggers'
// variables and texts take.
QStringList statements(const QString &charset = QStringLiteral("UTF8"));
// The trigger of one table.
QString triggerStatement(const LoggedTable &table, const QString &charset);

// Creates whatever of the change log a database made before it lacks, all in
// one transaction. Throws DbError.
void install(QSqlDatabase db);

// Names the account whose changes this connection writes from now on (empty:
// the database user). Throws DbError.
void setAccount(QSqlDatabase db, const QString &account);

} // namespace ChangeLogSchema
} // namespace brevanta
