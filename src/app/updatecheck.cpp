/*
 * Checks an update server for a newer signed build and, when the user agrees, replaces the running
 * executable with it. checkForUpdates validates the configured address, and fetchPublishedVersion
 * fetches and parses the manifest, checks its signature and compares versions. updateProgram runs
 * downloadAndReplace, then starts the new program and ends this one through the Setup callbacks.
 * The download only takes the executable's name after its size, SHA-256, header and a --version
 * run match the manifest. Every outcome is returned as a Result.
 */
#include "app/updatecheck.h"

#include "app/httpget.h"
#include "core/apppaths.h"
#include "core/errors.h"
#include "core/logging.h"
#include "core/prompter.h"
#include "core/settingsfile.h"
#include "security/signing.h"
#include "security/updatemanifest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <filesystem>
#include <memory>
#include <system_error>

#ifndef BREVANTA_UPDATE_URL
#define BREVANTA_UPDATE_URL ""
#endif
#ifndef BREVANTA_UPDATE_PUBLIC_KEY
#define BREVANTA_UPDATE_PUBLIC_KEY ""
#endif

namespace brevanta
{

namespace
{
const QString kNoConnection = QStringLiteral("Brevanta could not connect to internet.");
const QString kLatest = QStringLiteral("You have the latest version of Brevanta.");
const QString kNotLatest = QStringLiteral("You do not have the latest version of Brevanta.");
const QString kDownloadFailed = QStringLiteral("Unable to download file.");
const QString kUnchanged = QStringLiteral("The installed program was not changed.");
const QString kUnreadable = QStringLiteral("Brevanta could not read the update information on the server.");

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

// Read as unsigned, so bytes above 127 do not turn negative.
int byteAt(const QByteArray &data, int i)
{
    return static_cast<unsigned char>(data.at(i));
}

// A little- or big-endian 16-bit field of an ELF header.
int elfHalf(const QByteArray &data, int offset, bool little)
{
    // With little true, the bytes 0x3E,0x00 give 0x003E; with little false, the same bytes give
    // 0x3E00.
    const int a = byteAt(data, offset), b = byteAt(data, offset + 1);
    return little ? a | (b << 8) : (a << 8) | b;
}

std::filesystem::path fsPath(const QString &path)
{
    // Goes through QFile::encodeName, so the path is in the file system's local encoding.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Renames (replacing an existing target); empty on success, else the reason.
QString renameFile(const QString &from, const QString &to)
{
    std::error_code ec;
    // The error_code overload reports failure in ec instead of throwing.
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

QByteArray UpdateCheck::builtInPublicKey()
{
    // Decodes the compiled-in Base64 key, passing signing::kPublicKeyBytes as the expected length.
    return signing::fromBase64(QByteArray(BREVANTA_UPDATE_PUBLIC_KEY), signing::kPublicKeyBytes);
}

QString UpdateCheck::configuredBaseAddress()
{
    // A non-empty url in the [Updates] section of the settings overrides the compiled-in address.
    const QString stored = readStringSetting(QStringLiteral("Updates"), QStringLiteral("url")).trimmed();
    return stored.isEmpty() ? QString::fromUtf8(BREVANTA_UPDATE_URL) : stored;
}

QString UpdateCheck::manifestPath()
{
    // Outside Windows this is /updates/brevanta.manifest; on Windows it is
    // /updates/Brevanta.exe.manifest.
    return executablePathOnServer() + QStringLiteral(".manifest");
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
    // completeBaseName drops only the last suffix: Brevanta.exe gives Brevanta.BAK and brevanta
    // gives brevanta.BAK, both in the executable's folder.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".BAK"));
}

bool UpdateCheck::isExecutableImage(const QByteArray &data)
{
#if defined(Q_OS_WIN)
    // Only a prefix of the image is inspected; downloadAndReplace passes the first 64 bytes.
    return data.startsWith("MZ");
#elif defined(Q_OS_MACOS)
    return data.startsWith("\xcf\xfa\xed\xfe") || data.startsWith("\xca\xfe\xba\xbe");
#else
    // At least 20 bytes are needed to read the 16-bit field at offset 18.
    if (data.size() < 20 || !data.startsWith("\x7f"
                                             "ELF"))
        return false;
    // The byte at offset 4 must be 2 where pointers are eight bytes, else 1. The byte at offset 5
    // must be 1 on a little-endian build, else 2. So only images of this build's width and byte
    // order pass.
    const int elfClass = sizeof(void *) == 8 ? 2 : 1;
    const bool little = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    if (byteAt(data, 4) != elfClass || byteAt(data, 5) != (little ? 1 : 2))
        return false;
    const int type = elfHalf(data, 16, little); // 2 a program, 3 a position-independent one
    if (type != 2 && type != 3)
        return false;
    // A kElfMachine of 0 accepts any machine field.
    return kElfMachine == 0 || elfHalf(data, 18, little) == kElfMachine;
#endif
}

bool UpdateCheck::installedByPackageManager(const QString &executable)
{
    const QFileInfo info(executable);
#ifdef Q_OS_UNIX
    // Paths under /usr/local/ skip the system-folder test.
    const QString path = info.absoluteFilePath();
    const char *systemFolders[] = {"/usr/", "/bin/", "/sbin/", "/opt/", "/snap/", "/app/"};
    if (!path.startsWith(QLatin1String("/usr/local/")))
        for (const char *folder : systemFolders)
            if (path.startsWith(QLatin1String(folder)))
                return true;
#endif
    // On every platform, a folder that cannot be written also counts as package-managed. For
    // example, /opt/brevanta/brevanta is managed at once, while /home/u/bin/brevanta is managed
    // only when /home/u/bin is not writable.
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
    // An empty address returns NotConfigured; the explanation is shown only when the user asked
    // (reportUpToDate).
    if (m_setup.baseAddress.trimmed().isEmpty()) {
        if (reportUpToDate)
            prompter().message(QStringLiteral("No update address is set, so Brevanta does not know where to look for "
                                              "updates. Add the address of the update server as \"url\" in the "
                                              "section [Updates] of the settings file \"%1\".")
                                   .arg(QDir::toNativeSeparators(AppPaths::settingsFile())));
        return Result::NotConfigured;
    }
    const QUrl url = address(manifestPath());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // No request can be made at all: the start-up check goes off until
        // the user turns it on again.
        try {
            writeBoolSetting(QStringLiteral("Updates"), QStringLiteral("startup"), false);
        } catch (const AppError &e) {
            // A failure to store the setting is shown as an error, and the explanation below still
            // follows.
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
    qCDebug(lcUpdate).noquote() << "asking" << url.toString() << "for the update manifest";
    // The whole check ends after its deadline, whatever a slow server still
    // sends; a longer wait shows a window with Cancel.
    HttpOptions options;
    options.idleTimeoutMs = m_setup.timeoutMs;
    options.deadlineMs = m_setup.checkDeadlineMs;
    // The manifest is capped at 64 * 1024 bytes.
    options.maxBytes = 64 * 1024;
    options.progressText = QStringLiteral("Checking for updates...");
    options.progressDelayMs = m_setup.checkProgressDelayMs;
    QElapsedTimer clock;
    clock.start();
    HttpAnswer answer = httpGet(url, options);
    if (answer.notFound()) {
        // Asked once more within what is left of the deadline; that answer is not compared.
        options.deadlineMs = qMax<qint64>(1, m_setup.checkDeadlineMs - clock.elapsed());
        answer = httpGet(url, options);
        if (answer.ok())
            return Result::UpToDate;
    }
    // Cancel in the progress window ends quietly, with no message.
    if (answer.cancelled)
        return Result::Cancelled;
    if (!answer.ok()) {
        // Without an error text the HTTP status is shown, as in "The server answered with the
        // status 500."
        const QString reason = answer.error.isEmpty()
                                   ? QStringLiteral("The server answered with the status %1.").arg(answer.status)
                                   : answer.error;
        prompter().message(kNoConnection + QStringLiteral("\n\n") + reason);
        return Result::Failed;
    }
    UpdateManifest manifest;
    QString reason;
    if (!UpdateManifest::parse(answer.body, manifest, reason)) {
        prompter().message(kUnreadable + QStringLiteral("\n\n") + reason);
        return Result::Failed;
    }
    // Without a built-in key the signature is not checked here, but the update then stops with
    // NoKey after the version comparison.
    const bool canCheck = !m_setup.publicKey.isEmpty();
    if (canCheck && !manifest.signedBy(m_setup.publicKey)) {
        prompter().message(QStringLiteral("The update information on the server is not signed with Brevanta's "
                                          "update key, so it cannot be trusted. Nothing was downloaded.\n\n"
                                          "Please tell the person who publishes Brevanta's updates."));
        return Result::Untrusted;
    }
    qCDebug(lcUpdate) << "published version" << manifest.version << "own version" << m_setup.ownVersion;
    // An equal or older published version counts as up to date and is reported only when asked.
    if (parseVersion(manifest.version) <= parseVersion(m_setup.ownVersion)) {
        if (reportUpToDate)
            prompter().message(kLatest);
        return Result::UpToDate;
    }
    // Checked before the key and before the question, so a package-managed install never reaches
    // updateProgram.
    if (installedByPackageManager(m_setup.executablePath)) {
        prompter().message(kNotLatest + QStringLiteral("\n\nThis Brevanta was installed by the system's package "
                                                       "manager: please update it with the package manager."));
        return Result::PackageManaged;
    }
    if (!canCheck) {
        prompter().message(kNotLatest +
                           QStringLiteral("\n\nVersion %1 is published, but this Brevanta (%2) was built without the "
                                          "key that checks updates, so it cannot update itself. Please install the "
                                          "new version yourself.")
                               .arg(manifest.version, m_setup.ownVersion));
        return Result::NoKey;
    }
    // Answering no returns Declined with nothing written.
    if (!prompter().question(kNotLatest + QStringLiteral("\n\nWould you like to download the new version?")))
        return Result::Declined;
    return updateProgram(manifest);
}

UpdateCheck::Result UpdateCheck::updateProgram(const UpdateManifest &manifest)
{
    const QString reason = downloadAndReplace(manifest);
    // Any non-empty reason is shown together with the note that the installed program was not
    // changed.
    if (!reason.isEmpty()) {
        qCDebug(lcUpdate).noquote() << "download failed:" << reason;
        prompter().message(kDownloadFailed + QStringLiteral("\n\n") + reason + QStringLiteral("\n\n") + kUnchanged);
        return Result::DownloadFailed;
    }
    // This program ends and starts the new one itself: nobody needs to restart.
    prompter().message(
        QStringLiteral("You have successfully updated Brevanta.\nBrevanta %1 starts now.").arg(manifest.version));
    // releaseDatabase and endProcess are optional callbacks, each run only when set; the database
    // is released before the new program is started.
    if (m_setup.releaseDatabase)
        m_setup.releaseDatabase();
    // The new program is started under the download target name in the executable's folder, which
    // is where downloadAndReplace renamed it.
    const QString target = QFileInfo(m_setup.executablePath).dir().filePath(downloadTargetName());
    if (!prompter().startProgram(target, {}))
        prompter().error(QStringLiteral("Brevanta could not start \"%1\". Please start it yourself.")
                             .arg(QDir::toNativeSeparators(target)));
    if (m_setup.endProcess)
        m_setup.endProcess();
    return Result::Replaced;
}

QString UpdateCheck::tryProgram(const QString &program, const QString &version) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Runs the candidate with --version, waiting up to versionRunMs for it to start and again for
    // it to finish.
    process.start(program, {QStringLiteral("--version")});
    if (!process.waitForStarted(m_setup.versionRunMs))
        return QStringLiteral("The new program does not start here: %1").arg(process.errorString());
    if (!process.waitForFinished(m_setup.versionRunMs)) {
        // A process that does not finish is killed and given up to one second to exit. With
        // versionRunMs 5000 the message says 5 seconds.
        process.kill();
        process.waitForFinished(1000);
        return QStringLiteral("The new program did not answer \"--version\" within %1 seconds.")
            .arg(m_setup.versionRunMs / 1000.0, 0, 'g', 3);
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("The new program failed when asked for its version (exit code %1).")
            .arg(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1);
    // Only the trimmed first line of standard output counts; for version 2.1 it must read exactly
    // "Brevanta 2.1".
    const QString said =
        QString::fromLocal8Bit(process.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
    const QString expected = QStringLiteral("Brevanta ") + version;
    if (said != expected)
        return QStringLiteral("The new program calls itself \"%1\" instead of \"%2\".").arg(said, expected);
    return QString();
}

QString UpdateCheck::downloadAndReplace(const UpdateManifest &manifest)
{
    const QString executable = QFileInfo(m_setup.executablePath).absoluteFilePath();
    const QDir folder = QFileInfo(executable).dir();
    const QString target = folder.filePath(downloadTargetName());

    // The download goes to a new file beside the program; it only takes the
    // program's place once it is the signed program and runs here. (It is a
    // plain file, closed before it runs: a file still open for writing
    // cannot be started.)
    QString partPath;
    QFile part;
    // Up to 100 random eight-digit hex names are tried with NewOnly, so an existing file is never
    // reused. The loop stops early when open fails although no file of that name exists, and that
    // error is the one reported.
    for (int attempt = 0; attempt < 100 && !part.isOpen(); ++attempt) {
        partPath = folder.filePath(QStringLiteral(".brevanta-download-%1")
                                       .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        part.setFileName(partPath);
        if (!part.open(QIODevice::ReadWrite | QIODevice::NewOnly) && !QFileInfo::exists(partPath))
            break;
    }
    if (!part.isOpen())
        return QStringLiteral("The program folder \"%1\" cannot be written: %2")
            .arg(QDir::toNativeSeparators(folder.path()), part.errorString());
    bool placed = false;
    // Until placed is set, every return closes and deletes the partial download.
    const auto removePart = qScopeGuard([&] {
        if (!placed) {
            part.close();
            QFile::remove(partPath);
        }
    });

    HttpOptions options;
    options.idleTimeoutMs = m_setup.timeoutMs;
    options.maxBytes = manifest.size;
    options.progressText = QStringLiteral("Downloading Brevanta %1...").arg(manifest.version);
    options.expectedBytes = manifest.size;
    const QUrl url = address(executablePathOnServer());
    HttpAnswer answer = httpGet(url, options, &part);
    // A not-found answer with nothing written is retried once, into the emptied file.
    if (answer.notFound() && answer.written == 0) {
        part.resize(0);
        answer = httpGet(url, options, &part);
    }
    if (answer.cancelled)
        return QStringLiteral("The download was cancelled.");
    if (!answer.ok())
        return answer.error.isEmpty() ? QStringLiteral("The server answered with the status %1.").arg(answer.status)
                                      : answer.error;
    if (!part.flush())
        return QStringLiteral("The download could not be written: %1").arg(part.errorString());
    // The byte count is compared with the signed manifest before hashing; options.maxBytes was
    // also set to manifest.size.
    if (part.size() != manifest.size)
        return QStringLiteral("The server sent %1 bytes, but the signed update information gives %2.")
            .arg(part.size())
            .arg(manifest.size);
    QByteArray hash;
    try {
        hash = signing::sha256OfFile(partPath);
    } catch (const AppError &e) {
        return e.message();
    }
    if (hash != manifest.sha256)
        return QStringLiteral("The SHA-256 of the download differs from the signed update information: it is not "
                              "the published program.");
    // Back to the start, to read the header the download wrote.
    part.seek(0);
    if (!isExecutableImage(part.read(64)))
        return QStringLiteral("The file the server sent is not a program for this computer.");
    // Owner read, write and execute, plus read and execute for group and others, so the candidate
    // can run before it replaces the program.
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                        QFileDevice::ExeOther);
    part.close();
    const QString failedRun = tryProgram(partPath, manifest.version);
    if (!failedRun.isEmpty())
        return failedRun;

    const QString backup = backupPath(executable);
    // Only one backup is kept: an older .BAK is removed first.
    if (QFileInfo::exists(backup) && !QFile::remove(backup))
        return QStringLiteral("The old backup \"%1\" could not be removed.").arg(QDir::toNativeSeparators(backup));
    const bool hadExecutable = QFileInfo::exists(executable);
    // The current program is moved to the backup name, then the download takes the target name; if
    // that second rename fails, the backup is renamed back to the executable.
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
    placed = true; // its name now belongs to the new program
    return QString();
}

} // namespace brevanta
