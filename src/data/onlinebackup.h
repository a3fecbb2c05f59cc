#pragma once

#include <QString>

namespace brevanta
{

// A consistent copy of a database on a Firebird server while it is in use:
// the server's backup service streams a backup to this computer, which is
// restored here into a database file of its own at target (never replacing
// the file until the copy is whole). User and password are the connection's.
// Throws AppError naming what failed.
void copyServerDatabase(const QString &serverPath, const QString &target);

// The parts of a server path: "host/port" and the database on the server.
struct ServerPathParts {
    QString host;     // with "/port" when given
    QString database; // a path or an alias on the server
};
ServerPathParts splitServerPath(const QString &serverPath);

} // namespace brevanta
