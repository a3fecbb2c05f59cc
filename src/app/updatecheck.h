#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace brevanta
{

// The update check: asks the maker's server for the number of the latest
// build, compares it with the program's own and, when it is newer and the
// user agrees, puts the published executable in place of the running one and
// starts it. Every question and message goes through the prompter.
class UpdateCheck
{
public:
    struct Setup {
        QString baseAddress;    // the maker's server, e.g. "http://host:port"; empty: not configured
        int ownBuild = 3;       // the program's own build number
        QString executablePath; // the running program
        int timeoutMs = 10000;  // a request gives up after this long without data
        // Called before the new program starts, so that it finds the database free.
        std::function<void()> releaseDatabase;
        // Ends the process at once (exit code 0) once the new program started.
        std::function<void()> endProcess;
    };

    enum class Result {
        NotConfigured,  // no server address
        NotStarted,     // the request could not even be made (start-up check switched off)
        Failed,         // no connection, an HTTP error or a body that is no number
        UpToDate,       // the published build is not newer (or the retry after 404 was not evaluated)
        Declined,       // newer, and the user answered No
        PackageManaged, // newer, and the package manager is the way to update
        DownloadFailed, // the download or the replacement failed; nothing changed
        Replaced,       // the new program is in place and was started
    };

    explicit UpdateCheck(Setup setup);

    // The check; reportUpToDate says whether "You have the latest version"
    // is shown (on demand) or not (at start-up).
    Result checkForUpdates(bool reportUpToDate);
    // Fetches the version file at url and compares.
    Result fetchPublishedVersion(const QUrl &url, bool reportUpToDate);
    // Downloads the new executable and puts it in place of the running one.
    Result updateProgram();

    // The maker's server: the settings key Updates/url, else the address
    // set when the program was built (empty unless a packager sets it).
    static QString configuredBaseAddress();
    // A page of the maker's web site: the configured server plus path, with
    // "http://" when the address names no scheme; empty when none is set.
    static QString siteAddress(const QString &path);
    // The paths published on the server and the file they become here.
    static QString versionPath();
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
    // The download into a temporary file in the program folder and the
    // exchange of the files; an empty result means success, else the reason.
    QString downloadAndReplace();

    Setup m_setup;
};

} // namespace brevanta
