#pragma once

#include "core/version.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace brevanta
{

struct UpdateManifest;

// The update check: reads the signed update information (manifest) on the
// maker's server, compares its version with the program's own and, when it is
// newer and the user agrees, downloads the program, checks its size and
// SHA-256 against the manifest, runs it with --version, and only then puts it
// in place of the running one and starts it. Every question and message goes
// through the prompter.
class UpdateCheck
{
public:
    // The public key this program was built with (BREVANTA_UPDATE_PUBLIC_KEY);
    // empty when it was built without one.
    static QByteArray builtInPublicKey();

    struct Setup {
        QString baseAddress;                       // the maker's server, e.g. "http://host:port"; empty: none
        QString ownVersion = programVersion();     // MAJOR.MINOR.PATCH
        QByteArray publicKey = builtInPublicKey(); // checks the manifest's signature; empty: no self-update
        QString executablePath;                    // the running program
        int timeoutMs = 10000;                     // a request gives up after this long without data
        int checkDeadlineMs = 10000;               // the check's request ends after this long, whatever arrives
        int checkProgressDelayMs = 1000;           // a longer check shows its progress window with Cancel
        int versionRunMs = 10000;                  // the new program must answer --version within this
        // Called before the new program starts, so that it finds the database free.
        std::function<void()> releaseDatabase;
        // Ends the process at once (exit code 0) once the new program started.
        std::function<void()> endProcess;
    };

    enum class Result {
        NotConfigured,  // no server address
        NotStarted,     // the request could not even be made (start-up check switched off)
        Failed,         // no connection, an HTTP error or an unreadable manifest
        Cancelled,      // the user cancelled the check
        Untrusted,      // the manifest's signature is not the built-in key's
        UpToDate,       // the published version is not newer (or the retry after 404 was not evaluated)
        NoKey,          // newer, but this build has no key to check it with
        Declined,       // newer, and the user answered No
        PackageManaged, // newer, and the package manager is the way to update
        DownloadFailed, // the download, its checks or the replacement failed; nothing changed
        Replaced,       // the new program is in place and was started
    };

    explicit UpdateCheck(Setup setup);

    // The check; reportUpToDate says whether "You have the latest version"
    // is shown (on demand) or not (at start-up).
    Result checkForUpdates(bool reportUpToDate);
    // Fetches the manifest at url, checks its signature and compares.
    Result fetchPublishedVersion(const QUrl &url, bool reportUpToDate);
    // Downloads the program the manifest describes and puts it in place of
    // the running one.
    Result updateProgram(const UpdateManifest &manifest);

    // The maker's server: the settings key Updates/url, else the address
    // set when the program was built (empty unless a packager sets it).
    static QString configuredBaseAddress();
    // A page of the maker's web site: the configured server plus path, with
    // "http://" when the address names no scheme; empty when none is set.
    static QString siteAddress(const QString &path);
    // The paths published on the server and the file they become here.
    static QString manifestPath();
    static QString executablePathOnServer();
    static QString downloadTargetName();
    // The running executable's path with its extension replaced by ".BAK".
    static QString backupPath(const QString &executable);
    // Whether data starts like an executable that this platform runs.
    static bool isExecutableImage(const QByteArray &data);
    // A program the system's package manager installed never replaces
    // itself: its folder is not writable, or it lies in the system's own
    // program folders.
    static bool installedByPackageManager(const QString &executable);

private:
    QUrl address(const QString &path) const;
    // The download into a temporary file in the program folder, its checks
    // and the exchange of the files; an empty result means success, else the
    // reason.
    QString downloadAndReplace(const UpdateManifest &manifest);
    // Runs program --version; empty when it prints "Brevanta <version>", else the reason.
    QString tryProgram(const QString &program, const QString &version) const;

    Setup m_setup;
};

} // namespace brevanta
