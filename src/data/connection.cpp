/*
 * Keeps named Qt Firebird connections and the process-wide state around them: the path each name
 * was opened on, which names are marked lost, and the user and password for server databases.
 * configure registers or reuses a QIBASE connection for a name and picks the credentials by
 * isServerPath, so setCredentials must come before a server database is opened. open and openExtra
 * both go through configure; only open records the path and clears the lost mark. classify and
 * engineText turn driver errors into a Failure for callers.
 */
#include "data/connection.h"

#include "core/errors.h"
#include "core/logging.h"
#include "data/textcolumns.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>

namespace brevanta
{
namespace Connection
{

namespace
{
// Filled only by open, so path() of a connection made by openExtra gives an empty string.
QHash<QString, QString> g_paths;
// Names marked by setLost; open and setLost(name, false) remove them.
QSet<QString> g_lost;
QString g_user;
QString g_password;

// Reuses a registration that already exists without opening it, so opening a name again only
// changes its settings.
QSqlDatabase configure(const QString &name, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
    // An invalid handle here means Qt could not load the QIBASE driver plugin.
    if (!db.isValid())
        throw DbError(QStringLiteral("The Firebird driver of Qt (QIBASE) is not installed."), QString());
    db.setDatabaseName(path);
    // The credentials are read at each call, so a change to them takes effect at the next open,
    // not on a connection already open.
    if (isServerPath(path)) {
        db.setUserName(g_user);
        db.setPassword(g_password);
    } else {
        db.setUserName(QStringLiteral("sysdba"));
        db.setPassword(QStringLiteral("quillbarn"));
    }
    // Every connection asks the engine for UTF8 as its client character set.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    return db;
}

} // namespace

bool isServerPath(const QString &path)
{
    const QString p = path.trimmed();
    // Firebird's URL forms.
    static const QRegularExpression url(QStringLiteral("^(inet[46]?|wnet|xnet)://"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (url.match(p).hasMatch())
        return true;
    // host:..., host/port:... or host/service:...; a host has no "/" or "\" of
    // its own, and "C:\" or "C:/" is a Windows drive, not a host named C.
    static const QRegularExpression hostForm(
        QStringLiteral("^(\\[[0-9A-Fa-f:]+\\]|[^/\\\\:\\s]+)(/[^/\\\\:\\s]+)?:(.+)$"));
    // Capture 1 is the host (a bracketed IPv6 address or a run without slashes, colons or spaces),
    // 2 the optional "/port", 3 everything after the colon.
    const QRegularExpressionMatch m = hostForm.match(p);
    if (!m.hasMatch())
        return false;
    const QString rest = m.captured(3);
    // Only a single-letter host with no port and a rest starting with a slash counts as a drive,
    // so "C:alias" is still read as host C.
    const bool driveLetter = m.captured(1).size() == 1 && m.captured(2).isEmpty() &&
                             (rest.startsWith(QLatin1Char('/')) || rest.startsWith(QLatin1Char('\\')));
    return !driveLetter;
}

void setCredentials(const QString &user, const QString &password)
{
    g_user = user;
    g_password = password;
}

QString user()
{
    return g_user;
}

QString password()
{
    return g_password;
}

// Matching is by lower-case substring and checks lost connections first, so a text naming both a
// lost connection and a deadlock counts as ConnectionLost. A unique-key violation counts as
// KeyCollision only when the text also names the "ID" column; on any other column it is Other.
Failure classify(const QString &engineText)
{
    const QString t = engineText.toLower();
    auto has = [&t](const char *words) { return t.contains(QLatin1String(words)); };
    if (has("error reading data from the connection") || has("error writing data to the connection") ||
        has("unable to complete network request") || has("connection lost") || has("connection shutdown") ||
        has("connection rejected") || has("invalid database handle") || has("broken pipe") || has("connection reset"))
        return Failure::ConnectionLost;
    if (has("update conflicts with concurrent update") || has("deadlock") || has("concurrent transaction"))
        return Failure::UpdateConflict;
    if (has("violation of primary or unique key constraint") && has("\"id\" ="))
        return Failure::KeyCollision;
    return Failure::Other;
}

// Prefers the engine's text and falls back to Qt's combined text when the engine gave none.
QString engineText(const QSqlError &e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    return text;
}

void open(const QString &path, const QString &name)
{
    QSqlDatabase db = configure(name, path);
    if (db.isOpen())
        db.close();
    TextColumns::forget(QString::fromLatin1(kName));
    qCDebug(lcDb).noquote() << "opening" << name << "on" << path;
    // On failure the recorded path and the lost mark stay as they were.
    if (!db.open())
        throw DbError(engineText(db.lastError()), QString());
    g_paths.insert(name, path);
    qCDebug(lcDb).noquote() << "opened" << name;
    g_lost.remove(name);
}

void setLost(const QString &name, bool lost)
{
    if (lost)
        g_lost.insert(name);
    else
        g_lost.remove(name);
}

bool isLost(const QString &name)
{
    return g_lost.contains(name);
}

// Returns the error for the caller to throw; it does not throw itself.
DbError notOpen(const QString &name, const QString &statement)
{
    if (g_lost.contains(name))
        return DbError(QStringLiteral("Connection lost: the database is not connected."), statement);
    return DbError(QStringLiteral("The database is not open."), statement);
}

// Closing a connection that is not open is harmless; the path recorded for the name stays, so
// path() still answers after close.
void close(const QString &name)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            qCDebug(lcDb).noquote() << "closing" << name;
        db.close();
    }
    TextColumns::forget(QString::fromLatin1(kName));
}

bool isOpen(const QString &name)
{
    return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen();
}

QString path(const QString &name)
{
    return g_paths.value(name);
}

QSqlDatabase database(const QString &name)
{
    return QSqlDatabase::database(name, false);
}

// Neither records the path nor touches the lost mark of name.
QSqlDatabase openExtra(const QString &name, const QString &path)
{
    QSqlDatabase db = configure(name, path);
    TextColumns::forget(name);
    qCDebug(lcDb).noquote() << "opening" << name << "on" << path;
    if (!db.open())
        throw DbError(engineText(db.lastError()), QString());
    return db;
}

} // namespace Connection
} // namespace brevanta
