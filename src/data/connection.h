#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace brevanta
{

// The program's one connection to the database file: Firebird in embedded mode
// (a path without a host name opens the file inside this process), user
// "sysdba", SQL dialect 3, UTF8. Every statement commits by itself.
namespace Connection
{

inline constexpr const char *kName = "brevanta";

// Opens the file; throws DbError with the engine's text on failure.
void open(const QString &path);
void close();
bool isOpen();
QString path();
QSqlDatabase database();

// The engine's own text of a Qt SQL error (the driver's text when there is none).
QString engineText(const QSqlError &e);

// Opens a second, independent connection under name (database creation, tools).
QSqlDatabase openExtra(const QString &name, const QString &path);

} // namespace Connection

} // namespace brevanta
