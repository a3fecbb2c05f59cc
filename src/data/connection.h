#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace brevanta
{

class DbError;

// The program's connection to its database. A local path opens the file with
// Firebird in embedded mode, inside this process, as "sysdba"; a server path
// ("host:/path/file.fdb", "host/port:/path/file.fdb", "host:alias") talks to
// a Firebird server with the user and password set by setCredentials. SQL
// dialect 3, UTF8; every statement commits by itself.
//
// The program has one connection, kName; a second data module (a tool, or a
// test playing a second workstation) opens its own under another name.
namespace Connection
{

inline constexpr const char *kName = "brevanta";
inline QString defaultName()
{
    return QString::fromLatin1(kName);
}

// Whether path names a database on a server (never a local file to test).
bool isServerPath(const QString &path);

// The user and password for server databases (embedded use needs none).
void setCredentials(const QString &user, const QString &password);
QString user();
QString password();

// Opens the database; throws DbError with the engine's text on failure.
void open(const QString &path, const QString &name = defaultName());
void close(const QString &name = defaultName());
bool isOpen(const QString &name = defaultName());
QString path(const QString &name = defaultName());
QSqlDatabase database(const QString &name = defaultName());
// A connection that was lost (the server stopped, the network cut) and not
// opened again since: its statements fail as a lost connection, so every
// command offers to connect again. Opening the connection clears the mark.
void setLost(const QString &name, bool lost);
bool isLost(const QString &name = defaultName());
// The error of a statement on a connection that is not open: a lost
// connection when marked so, else "The database is not open.".
DbError notOpen(const QString &name, const QString &statement);

// What an engine error means for the user.
enum class Failure {
    Other,
    ConnectionLost, // the server stopped or the network was cut
    UpdateConflict, // another connection changed or deleted the row at the same moment
    KeyCollision,   // an insert's ID was taken by another connection first
};
Failure classify(const QString &engineText);

// The engine's own text of a Qt SQL error (the driver's text when there is none).
QString engineText(const QSqlError &e);

// Opens a second, independent connection under name (database creation, tools).
QSqlDatabase openExtra(const QString &name, const QString &path);

} // namespace Connection

} // namespace brevanta
