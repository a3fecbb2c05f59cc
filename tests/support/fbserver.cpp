/*
 * Runs a Firebird server as a child process, with its configuration, lock folder, security
 * database and data in a temporary folder. The constructor checks the installed engine, records
 * why it cannot run in m_reason, and points FIREBIRD at the private root. start calls prepare
 * once, which links the engine files, picks a port, writes the configuration and creates the
 * security database with isql-fb. start then launches the server and polls its port until it
 * answers. stop and the destructor end the process, and the path helpers and isql give tests
 * client access.
 */
#include "fbserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace brevanta
{

namespace
{
const QString kServer = QStringLiteral("/usr/sbin/firebird");
const QString kLibRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString kSecuritySql = QStringLiteral("/usr/share/firebird/3.0/security.sql");

// Returns false when the file cannot be opened or the write reports an error.
bool writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text.toUtf8()) >= 0;
}

// Listening on port 0 lets the system choose a free port. The probe closes when it goes out of
// scope, leaving the number for the server; 0 means no port was found.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}
} // namespace

FirebirdServer::FirebirdServer()
{
    // The first check that fails sets m_reason, and a non-empty reason is what makes available()
    // false.
    if (!QFileInfo(kServer).isExecutable() || !QFileInfo::exists(kSecuritySql))
        m_reason = QStringLiteral("The Firebird server (Debian package firebird3.0-server, %1) is not installed; "
                                  "scripts/setup installs it.")
                       .arg(kServer);
    else if (!QFileInfo(kLibRoot + QStringLiteral("/plugins")).isDir())
        m_reason = QStringLiteral("The Firebird engine plugins are not in %1.").arg(kLibRoot);
    else if (!m_dir.isValid())
        m_reason = QStringLiteral("No temporary folder for the Firebird server.");
    if (!available())
        return;
    // The client library of this process (and of the programs it starts)
    // reads the private configuration too, so "localhost:/path" without a
    // port reaches this server's port. Set before the first Firebird call.
    m_root = m_dir.path() + QStringLiteral("/root");
    // Set in this process's environment so that isql and other child processes inherit it too.
    qputenv("FIREBIRD", m_root.toLocal8Bit());
}

FirebirdServer::~FirebirdServer()
{
    stop();
}

QString FirebirdServer::file(const QString &name) const
{
    // For example, file("a.fdb") is <temporary folder>/data/a.fdb; hostPath adds "localhost:" in
    // front, and portPath, with port 3051, adds "localhost/3051:".
    return m_dir.path() + QStringLiteral("/data/") + name;
}

QString FirebirdServer::hostPath(const QString &name) const
{
    return QStringLiteral("localhost:") + file(name);
}

QString FirebirdServer::portPath(const QString &name) const
{
    return QStringLiteral("localhost/%1:").arg(m_port) + file(name);
}

bool FirebirdServer::prepare()
{
    // A second start, after stop, reuses the same folders, port and security database.
    if (m_prepared)
        return true;
    const QString base = m_dir.path();
    for (const char *sub : {"/root", "/lock", "/data"})
        QDir().mkpath(base + QLatin1String(sub));
    // Everything but the configuration comes from the installed engine.
    for (const char *entry : {"firebird.msg", "intl", "plugins", "lib", "UDF", "plugins.conf"})
        QFile::link(kLibRoot + QLatin1Char('/') + QLatin1String(entry),
                    m_root + QLatin1Char('/') + QLatin1String(entry));
    // The port is chosen before writeConfiguration, because firebird.conf records it.
    m_port = freePort();
    const QString security = base + QStringLiteral("/security3.fdb");
    const bool written =
        writeConfiguration() &&
        writeFile(
            m_root + QStringLiteral("/databases.conf"),
            QStringLiteral("security.db = %1\n{\n  RemoteAccess = false\n}\nlab = %2\n").arg(security, aliasTarget()));
    if (!written || m_port == 0) {
        m_reason = QStringLiteral("The private Firebird configuration could not be written in %1.").arg(base);
        return false;
    }
    // The security database: created embedded under the private configuration.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), m_root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), base + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), base + QStringLiteral("/lock"));
    // Runs isql-fb with the private environment and returns its merged output; the exit code is
    // not read, so success is judged from the output and the file afterwards.
    auto run = [&](const QStringList &args, const QByteArray &input) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("isql-fb"), args);
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAll());
    };
    // Order matters: the database is created embedded, without the server, then filled from the
    // installed security script, and only then given the SYSDBA password with the Srp plugin.
    run({QStringLiteral("-q")}, "CREATE DATABASE '" + security.toUtf8() + "' USER 'SYSDBA';\n");
    run({QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-i"), kSecuritySql,
         security},
        QByteArray());
    const QString out =
        run({QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), security},
            "CREATE OR ALTER USER SYSDBA PASSWORD '" + password().toUtf8() + "' USING PLUGIN Srp;\nCOMMIT;\n");
    // Any failed statement in the last step, or a missing file, stops the preparation with isql's
    // output as the reason.
    if (!QFileInfo::exists(security) || out.contains(QStringLiteral("Statement failed"))) {
        m_reason = QStringLiteral("The private security database could not be made: ") + out;
        return false;
    }
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // The server ends with the test program, also when the program crashes.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_prepared = true;
    return true;
}

// Writes the current m_port and m_auxPort; prepare and setAuxPort call it, and the server reads it
// only at start.
bool FirebirdServer::writeConfiguration()
{
    const QString security = m_dir.path() + QStringLiteral("/security3.fdb");
    return writeFile(m_root + QStringLiteral("/firebird.conf"),
                     QStringLiteral("RemoteServicePort = %1\nRemoteAuxPort = %2\nRemoteBindAddress = 127.0.0.1\n"
                                    "SecurityDatabase = %3\nServerMode = Super\nWireCrypt = Enabled\n")
                         .arg(m_port)
                         .arg(m_auxPort)
                         .arg(security));
}

void FirebirdServer::setAuxPort(int port)
{
    m_auxPort = port;
    // Before prepare no file exists yet, and prepare will write it with the stored value.
    if (m_prepared)
        writeConfiguration();
}

bool FirebirdServer::start()
{
    if (!available() || !prepare())
        return false;
    if (running())
        return true;
    m_process.start(kServer, {});
    if (!m_process.waitForStarted(10000)) {
        m_reason = QStringLiteral("The Firebird server did not start: ") + m_process.errorString();
        return false;
    }
    // Up to 200 attempts, each a connection wait of up to 100 ms plus a 50 ms pause, so about 30
    // seconds at most. The loop ends early once the server process has exited.
    for (int i = 0; i < 200; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_port));
        if (s.waitForConnected(100))
            return true;
        if (m_process.state() != QProcess::Running)
            break;
        QThread::msleep(50);
    }
    // The server's own output is added to the reason.
    m_reason = QStringLiteral("The Firebird server does not answer on port %1: %2")
                   .arg(m_port)
                   .arg(QString::fromUtf8(m_process.readAll()));
    stop();
    return false;
}

void FirebirdServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // SIGTERM first, with 15 seconds to end; kill only if it does not.
    m_process.terminate();
    if (!m_process.waitForFinished(15000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool FirebirdServer::running() const
{
    return m_process.state() == QProcess::Running;
}

QString FirebirdServer::isql(const QString &database, const QString &script) const
{
    // No environment is set, so the process inherits this one, including the FIREBIRD value set by
    // the constructor.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-user"), user(), QStringLiteral("-password"), password(), database});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAll());
}

} // namespace brevanta
