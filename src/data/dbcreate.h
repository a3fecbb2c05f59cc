#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace brevanta
{

// Creates a new database file at path through the Firebird client library:
// the schema and the administrator account "admin" (rights 0, no password),
// its passwords protected (PROGRAMINFO row PASSWORDS); with demo, a small realistic laboratory. Never replaces an
// existing file. Throws AppError naming what failed.
void createDatabase(const QString &path, bool demo);

// Creates an empty UTF8 database at path (16 KB pages), no schema. Throws
// DbError with the engine's reason.
void createEmptyDatabaseFile(const QString &path);

// The statements of the schema, one per entry.
QStringList schemaStatements();
// The tables of the schema that the open database db lacks, in the schema's
// order (none for a Brevanta database). Throws DbError.
QStringList missingTables(QSqlDatabase db);

// The statements of a script: each ends with ";" or the terminator that a
// "SET TERM" statement chose; "--" comment lines are left out.
QStringList splitStatements(const QString &script);

} // namespace brevanta
