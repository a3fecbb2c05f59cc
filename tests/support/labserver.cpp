/*
 * Creates numbered lab databases on the private Firebird server and opens extra data modules on
 * them, so one test can act as several workstations sharing one database.
 */
#include "labserver.h"

#include "core/settingsfile.h"
#include "data/connection.h"
#include "data/dbcreate.h"

namespace brevanta
{

QString LabServer::newDatabase(const QString &form)
{
    Connection::setCredentials(FirebirdServer::user(), FirebirdServer::password());
    // The counter gives lab1.fdb, lab2.fdb and so on, so each call in one test program gets a new
    // file.
    const QString name = QStringLiteral("lab%1.fdb").arg(++m_databases);
    const QString path = form == QStringLiteral("host") ? m_server.hostPath(name) : m_server.portPath(name);
    createDatabase(path, false);
    writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), path);
    writeStringSetting(QStringLiteral("Database"), QStringLiteral("User"), FirebirdServer::user());
    writeStringSetting(QStringLiteral("Database"), QStringLiteral("Password"), FirebirdServer::password());
    return path;
}

std::unique_ptr<DataModule> LabServer::secondWorkstation(const QString &path, const QString &connection)
{
    auto d = std::make_unique<DataModule>();
    d->setConnectionName(connection);
    d->openDatabase(path);
    d->loadData();
    return d;
}

} // namespace brevanta
