#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace brevanta
{

// Databases as other tools leave them: text columns without a character set
// (NONE), filled through the client library with the bytes given, on an
// attachment that converts nothing.
namespace LegacyDatabase
{

// Creates the file with no default character set, the program's tables and
// the account "admin".
void create(const QString &path);
// Runs statements given as raw bytes (texts in them are stored as they stand).
void exec(const QString &path, const QList<QByteArray> &statements);
// The stored bytes of the first column of the first row; "<null>" for null.
QByteArray raw(const QString &path, const QByteArray &select);

} // namespace LegacyDatabase

} // namespace brevanta
