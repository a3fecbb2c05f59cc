/*
 * Resolves the program folder and the settings folder on first use and caches them in file-scope
 * strings. When the executable is not installed and its folder is writable, both point beside it.
 * Otherwise they point to folders for this program under the XDG data and config locations,
 * created on demand. setProgramFolder sets both caches at once, so the settings then follow it.
 * The settings file name is cached too, and setSettingsFileName replaces it.
 */
#include "core/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace brevanta
{

namespace
{
QString g_folder;
QString g_settingsFolder;
QString g_settingsName;

QString withSeparator(QString dir)
{
    dir = QDir::cleanPath(dir);
    // cleanPath removes a trailing slash except on the root, so exactly one separator ends the
    // result, and "/" stays "/".
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// The executable's base name with ".ini".
QString settingsName()
{
    if (g_settingsName.isEmpty()) {
        QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (base.isEmpty())
            base = QStringLiteral("brevanta");
        g_settingsName = base + QStringLiteral(".ini");
    }
    return g_settingsName;
}

QString executableFolder()
{
    return QCoreApplication::applicationDirPath();
}

// The XDG folder of this program under a generic location, created when missing.
QString xdgFolder(QStandardPaths::StandardLocation location, const QString &fallback)
{
    QString base = QStandardPaths::writableLocation(location);
    // When Qt finds no writable location, the home folder plus the fallback is used, for example
    // home + "/.config".
    if (base.isEmpty())
        base = QDir::homePath() + fallback;
    const QString folder = base + QStringLiteral("/Brevanta");
    QDir().mkpath(folder);
    return withSeparator(folder);
}

bool keepsFilesBesideExecutable()
{
    const QString exeDir = executableFolder();
    // Files go beside the executable only when its folder is known, the program is not installed,
    // and the folder is writable.
    return !exeDir.isEmpty() && !AppPaths::isInstalled() && QFileInfo(exeDir).isWritable();
}

QString resolveDefaultFolder()
{
    if (keepsFilesBesideExecutable())
        return withSeparator(executableFolder());
    return xdgFolder(QStandardPaths::GenericDataLocation, QStringLiteral("/.local/share"));
}

QString resolveSettingsFolder()
{
    if (keepsFilesBesideExecutable())
        return withSeparator(executableFolder());
    const QString folder = xdgFolder(QStandardPaths::GenericConfigLocation, QStringLiteral("/.config"));
    // Earlier versions kept the settings of a read-only installation in the
    // data folder: carry that file over once.
    const QString name = settingsName();
    const QString old = resolveDefaultFolder() + name;
    // The copy happens only when the new file is missing, so an existing settings file is never
    // overwritten. The old file stays where it was.
    if (!QFileInfo::exists(folder + name) && QFileInfo::exists(old))
        QFile::copy(old, folder + name);
    return folder;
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
    g_settingsFolder = g_folder;
}

QString AppPaths::settingsFolder()
{
    if (g_settingsFolder.isEmpty())
        g_settingsFolder = resolveSettingsFolder();
    return g_settingsFolder;
}

bool AppPaths::isInstalled()
{
    const QString exeDir = executableFolder();
    // For example, /usr/bin/brevanta with /usr/share/brevanta present counts as installed. The
    // executable's folder must be named bin.
    return !exeDir.isEmpty() && QFileInfo(exeDir + QStringLiteral("/../share/brevanta")).isDir() &&
           QFileInfo(exeDir).fileName() == QStringLiteral("bin");
}

QString AppPaths::settingsFile()
{
    return settingsFolder() + settingsName();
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
