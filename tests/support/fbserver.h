#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace brevanta
{

// A private Firebird server for one test program: the "firebird" binary of
// the Debian server package, run as a child process with its own
// configuration, port, lock folder and security database in a temporary
// folder. It needs no root and touches no system server. Where the package is
// missing, available() is false and reason() says why, for QSKIP. Creating
// one points this process's Firebird configuration (FIREBIRD) at the private
// one, so a path without a port reaches the private server: create it before
// the first database call of the test program.
class FirebirdServer
{
public:
    FirebirdServer();
    ~FirebirdServer();

    bool available() const { return m_reason.isEmpty(); }
    QString reason() const { return m_reason; }

    // Starts the server (again, on the same port and folder, after stop());
    // false with reason() set when it does not answer.
    bool start();
    void stop();
    bool running() const;

    int port() const { return m_port; }
    // The port the server takes for event connections (RemoteAuxPort; 0, the
    // default, lets the system choose one). Takes effect at the next start.
    void setAuxPort(int port);
    // A database file in the server's folder, and its path for the client in
    // both server forms.
    QString file(const QString &name) const;
    QString hostPath(const QString &name) const; // "localhost:/.../name"
    QString portPath(const QString &name) const; // "localhost/port:/.../name"
    // The alias "lab" names this file in the server's databases.conf.
    QString aliasTarget() const { return file(QStringLiteral("alias.fdb")); }

    static QString user() { return QStringLiteral("SYSDBA"); }
    static QString password() { return QStringLiteral("labkey"); }
    // Runs statements in isql-fb against a server path as SYSDBA (creating a
    // user, granting rights); returns isql's output, errors included.
    QString isql(const QString &database, const QString &script) const;

private:
    bool prepare();
    bool writeConfiguration();

    QTemporaryDir m_dir;
    QString m_reason;
    QString m_root;
    int m_port = 0;
    int m_auxPort = 0;
    bool m_prepared = false;
    QProcess m_process;
};

} // namespace brevanta
