#include "app/updatecheck.h"

#include "app/httpget.h"
#include "app/splashscreen.h"
#include "core/errors.h"
#include "core/logging.h"
#include "core/prompter.h"
#include "core/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <memory>
#include <system_error>

#ifndef BREVANTA_UPDATE_URL
#define BREVANTA_UPDATE_URL ""
#endif

namespace brevanta
{

namespace
{
const QString kNoConnection = QStringLiteral("Brevanta could not connect to internet.");
const QString kLatest = QStringLiteral("You have the latest version of Brevanta.");
const QString kNotLatest = QStringLiteral("You do not have the latest version of Brevanta.");
const QString kDownloadFailed = QStringLiteral("Unable to download file.");

// The ELF machine number of the processor this program was built for; 0
// where it is not known here (then any machine passes).
#if defined(__x86_64__)
constexpr int kElfMachine = 62;
#elif defined(__i386__)
constexpr int kElfMachine = 3;
#elif defined(__aarch64__)
constexpr int kElfMachine = 183;
#elif defined(__arm__)
constexpr int kElfMachine = 40;
#elif defined(__riscv)
constexpr int kElfMachine = 243;
#else
constexpr int kElfMachine = 0;
#endif

int byteAt(const QByteArray &data, int i)
{
    return static_cast<unsigned char>(data.at(i));
}

// A little- or big-endian 16-bit field of an ELF header.
int elfHalf(const QByteArray &data, int offset, bool little)
{
    const int a = byteAt(data, offset), b = byteAt(data, offset + 1);
    return little ? a | (b << 8) : (a << 8) | b;
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Renames (replacing an existing target); empty on success, else the reason.
QString renameFile(const QString &from, const QString &to)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (!ec)
        return QString();
    return QStringLiteral("\"%1\" could not be renamed to \"%2\": %3")
        .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), QString::fromLocal8Bit(ec.message()));
}

// The server's address joined with a path; empty when there is no server.
QString withServer(const QString &server, const QString &path)
{
    QString base = server.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty())
        return QString();
    if (!base.contains(QStringLiteral("://")))
        base.prepend(QStringLiteral("http://"));
    return base + path;
}
} // namespace

UpdateCheck::UpdateCheck(Setup setup) : m_setup(std::move(setup)) {}

QString UpdateCheck::configuredBaseAddress()
{
    const QString stored = readStringSetting(QStringLiteral("Updates"), QStringLiteral("url")).trimmed();
    return stored.isEmpty() ? QString::fromUtf8(BREVANTA_UPDATE_URL) : stored;
}

QString UpdateCheck::versionPath()
{
    return QStringLiteral("/updates/version.txt");
}

QString UpdateCheck::executablePathOnServer()
{
    return QStringLiteral("/updates/") + downloadTargetName();
}

QString UpdateCheck::downloadTargetName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Brevanta.exe");
#else
    return QStringLiteral("brevanta");
#endif
}

QString UpdateCheck::backupPath(const QString &executable)
{
    const QFileInfo info(executable);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".BAK"));
}

bool UpdateCheck::isExecutableImage(const QByteArray &data)
{
#if defined(Q_OS_WIN)
    return data.startsWith("MZ");
#elif defined(Q_OS_MACOS)
    return data.startsWith("\xcf\xfa\xed\xfe") || data.startsWith("\xca\xfe\xba\xbe");
#else
    if (data.size() < 20 || !data.startsWith("\x7f"
                                             "ELF"))
        return false;
    const int elfClass = sizeof(void *) == 8 ? 2 : 1;
    const bool little = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    if (byteAt(data, 4) != elfClass || byteAt(data, 5) != (little ? 1 : 2))
        return false;
    const int type = elfHalf(data, 16, little); // 2 a program, 3 a position-independent one
    if (type != 2 && type != 3)
        return false;
    return kElfMachine == 0 || elfHalf(data, 18, little) == kElfMachine;
#endif
}

bool UpdateCheck::installedByPackageManager(const QString &executable)
{
    const QFileInfo info(executable);
#ifdef Q_OS_UNIX
    const QString path = info.absoluteFilePath();
    const char *systemFolders[] = {"/usr/", "/bin/", "/sbin/", "/opt/", "/snap/", "/app/"};
    if (!path.startsWith(QLatin1String("/usr/local/")))
        for (const char *folder : systemFolders)
            if (path.startsWith(QLatin1String(folder)))
                return true;
#endif
    return !QFileInfo(info.absolutePath()).isWritable();
}

QString UpdateCheck::siteAddress(const QString &path)
{
    return withServer(configuredBaseAddress(), path);
}

QUrl UpdateCheck::address(const QString &path) const
{
    return QUrl(withServer(m_setup.baseAddress, path));
}

UpdateCheck::Result UpdateCheck::checkForUpdates(bool reportUpToDate)
{
    if (m_setup.baseAddress.trimmed().isEmpty()) {
        if (reportUpToDate)
            prompter().message(kNoConnection);
        return Result::NotConfigured;
    }
    const QUrl url = address(versionPath());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // No request can be made at all: the start-up check goes off until
        // the user turns it on again.
        try {
            writeBoolSetting(QStringLiteral("Updates"), QStringLiteral("startup"), false);
        } catch (const AppError &e) {
            prompter().error(e.message());
        }
        prompter().message(QStringLiteral("Brevanta could not check for updates.\n"
                                          "Please make sure Brevanta can access Internet.\n\n"
                                          "To avoid future issues, Brevanta does not look for updates automatically "
                                          "upon start.\n"
                                          "You can turn it on again in \"About us\" in the top menu."));
        return Result::NotStarted;
    }
    return fetchPublishedVersion(url, reportUpToDate);
}

UpdateCheck::Result UpdateCheck::fetchPublishedVersion(const QUrl &url, bool reportUpToDate)
{
    qCDebug(lcUpdate).noquote() << "asking" << url.toString() << "for the published version";
    const HttpAnswer answer = httpGet(url, m_setup.timeoutMs);
    if (answer.notFound()) {
        qCDebug(lcUpdate) << "version file not found, asking once more";
        // Asked once more; that answer is not compared.
        if (httpGet(url, m_setup.timeoutMs).ok())
            return Result::UpToDate;
        prompter().message(kNoConnection);
        return Result::Failed;
    }
    bool isNumber = false;
    const int published = QString::fromLatin1(answer.body).trimmed().toInt(&isNumber, 10);
    if (!answer.ok() || !isNumber) {
        qCDebug(lcUpdate).noquote() << "no usable answer: status" << answer.status << answer.error;
        prompter().message(kNoConnection);
        return Result::Failed;
    }
    qCDebug(lcUpdate) << "published build" << published << "own build" << m_setup.ownBuild;
    if (published <= m_setup.ownBuild) {
        if (reportUpToDate)
            prompter().message(kLatest);
        return Result::UpToDate;
    }
    if (installedByPackageManager(m_setup.executablePath)) {
        prompter().message(kNotLatest + QStringLiteral("\n\nThis Brevanta was installed by the system's package "
                                                       "manager: please update it with the package manager."));
        return Result::PackageManaged;
    }
    if (!prompter().question(kNotLatest + QStringLiteral("\n\nWould you like to download the new version?")))
        return Result::Declined;
    return updateProgram();
}

UpdateCheck::Result UpdateCheck::updateProgram()
{
    const QString reason = downloadAndReplace();
    if (!reason.isEmpty()) {
        qCDebug(lcUpdate).noquote() << "download failed:" << reason;
        prompter().message(kDownloadFailed + QStringLiteral("\n\n") + reason);
        return Result::DownloadFailed;
    }
    prompter().message(QStringLiteral("You have successfully updated Brevanta.\nPlease restart Brevanta."));
    if (m_setup.releaseDatabase)
        m_setup.releaseDatabase();
    const QString target = QFileInfo(m_setup.executablePath).dir().filePath(downloadTargetName());
    if (!prompter().startProgram(target, {}))
        prompter().error(QStringLiteral("Brevanta could not start \"%1\". Please start it yourself.")
                             .arg(QDir::toNativeSeparators(target)));
    if (m_setup.endProcess)
        m_setup.endProcess();
    return Result::Replaced;
}

QString UpdateCheck::downloadAndReplace()
{
    const QString executable = QFileInfo(m_setup.executablePath).absoluteFilePath();
    const QDir folder = QFileInfo(executable).dir();
    const QString target = folder.filePath(downloadTargetName());

    // The download goes to a temporary file beside the program; it only
    // takes the program's place once it arrived whole and runs here.
    QTemporaryFile part(folder.filePath(QStringLiteral(".brevanta-download-XXXXXX")));
    if (!part.open())
        return QStringLiteral("The program folder \"%1\" cannot be written: %2")
            .arg(QDir::toNativeSeparators(folder.path()), part.errorString());

    HttpAnswer answer;
    {
        SplashScreen splash;
        splash.showNow();
        const QUrl url = address(executablePathOnServer());
        answer = httpGet(url, m_setup.timeoutMs, &part);
        if (answer.notFound() && answer.written == 0) {
            part.resize(0);
            answer = httpGet(url, m_setup.timeoutMs, &part);
        }
    }
    if (!answer.ok())
        return answer.error.isEmpty() ? QStringLiteral("The server answered with the status %1.").arg(answer.status)
                                      : answer.error;
    if (!part.flush())
        return QStringLiteral("The download could not be written: %1").arg(part.errorString());
    if (part.size() == 0)
        return QStringLiteral("The server sent an empty file.");
    part.seek(0);
    if (!isExecutableImage(part.read(64)))
        return QStringLiteral("The file the server sent is not a program for this computer.");
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                        QFileDevice::ExeOther);
    const QString partPath = part.fileName();
    part.close();

    const QString backup = backupPath(executable);
    if (QFileInfo::exists(backup) && !QFile::remove(backup))
        return QStringLiteral("The old backup \"%1\" could not be removed.").arg(QDir::toNativeSeparators(backup));
    const bool hadExecutable = QFileInfo::exists(executable);
    if (hadExecutable) {
        const QString failed = renameFile(executable, backup);
        if (!failed.isEmpty())
            return failed;
    }
    const QString failed = renameFile(partPath, target);
    if (!failed.isEmpty()) {
        if (hadExecutable)
            renameFile(backup, executable);
        return failed;
    }
    part.setAutoRemove(false); // its name now belongs to the new program
    return QString();
}

} // namespace brevanta
