#include "data/connection.h"

#include "core/errors.h"
#include "data/textcolumns.h"

#include <QSqlError>

namespace brevanta
{
namespace Connection
{

namespace
{
QString g_path;

QSqlDatabase configure(const QString &name, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
    if (!db.isValid())
        throw DbError(QStringLiteral("The Firebird driver of Qt (QIBASE) is not installed."), QString());
    db.setDatabaseName(path);
    db.setUserName(QStringLiteral("sysdba"));
    db.setPassword(QStringLiteral("quillbarn"));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    return db;
}

} // namespace

QString engineText(const QSqlError &e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    return text;
}

void open(const QString &path)
{
    QSqlDatabase db = configure(QString::fromLatin1(kName), path);
    if (db.isOpen())
        db.close();
    TextColumns::forget(QString::fromLatin1(kName));
    if (!db.open())
        throw DbError(engineText(db.lastError()), QString());
    g_path = path;
}

void close()
{
    if (QSqlDatabase::contains(QString::fromLatin1(kName))) {
        QSqlDatabase db = QSqlDatabase::database(QString::fromLatin1(kName), false);
        db.close();
    }
    TextColumns::forget(QString::fromLatin1(kName));
}

bool isOpen()
{
    return QSqlDatabase::contains(QString::fromLatin1(kName)) &&
           QSqlDatabase::database(QString::fromLatin1(kName), false).isOpen();
}

QString path()
{
    return g_path;
}

QSqlDatabase database()
{
    return QSqlDatabase::database(QString::fromLatin1(kName), false);
}

QSqlDatabase openExtra(const QString &name, const QString &path)
{
    QSqlDatabase db = configure(name, path);
    TextColumns::forget(name);
    if (!db.open())
        throw DbError(engineText(db.lastError()), QString());
    return db;
}

} // namespace Connection
} // namespace brevanta
