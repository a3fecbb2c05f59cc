#include "core/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace brevanta
{

namespace
{
QString g_folder;
QString g_settingsName;

QString withSeparator(QString dir)
{
    dir = QDir::cleanPath(dir);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString resolveDefaultFolder()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    QFileInfo info(exeDir);
    if (!exeDir.isEmpty() && info.isWritable())
        return withSeparator(exeDir);
    // An installed program cannot write beside itself: keep settings and the
    // default database in the user's data folder instead.
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share/brevanta");
    QDir().mkpath(data);
    return withSeparator(data);
}
} // namespace

QString AppPaths::programFolder()
{
    if (g_folder.isEmpty())
        g_folder = resolveDefaultFolder();
    return g_folder;
}

void AppPaths::setProgramFolder(const QString &dir)
{
    g_folder = withSeparator(dir);
}

QString AppPaths::settingsFile()
{
    if (g_settingsName.isEmpty()) {
        QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (base.isEmpty())
            base = QStringLiteral("brevanta");
        g_settingsName = base + QStringLiteral(".ini");
    }
    return programFolder() + g_settingsName;
}

void AppPaths::setSettingsFileName(const QString &fileName)
{
    g_settingsName = fileName;
}

QString AppPaths::defaultDatabase()
{
    return programFolder() + QStringLiteral("db.fdb");
}

} // namespace brevanta
