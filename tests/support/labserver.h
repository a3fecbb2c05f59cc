#pragma once

#include "fbserver.h"

#include "data/datamodule.h"

#include <QString>

#include <memory>

namespace brevanta
{

// The lab-server test programs' common ground: the private Firebird server
// (started once per program) and fresh lab databases on it.
class LabServer
{
public:
    FirebirdServer &server() { return m_server; }
    // Starts the server; false with reason() when it cannot (QSKIP when
    // available() is false, a failure otherwise).
    bool start() { return m_server.available() && m_server.start(); }
    bool available() const { return m_server.available(); }
    QString reason() const { return m_server.reason(); }

    // A fresh lab database on the server, named in the settings file of the
    // test world in force with the stored user and password ("port":
    // host/port:path, "host": host:path).
    QString newDatabase(const QString &form = QStringLiteral("port"));

    // Another workstation in this process: its own data module and connection, loaded.
    static std::unique_ptr<DataModule> secondWorkstation(const QString &path,
                                                         const QString &connection = QStringLiteral("workstation2"));

private:
    FirebirdServer m_server;
    int m_databases = 0;
};

} // namespace brevanta
