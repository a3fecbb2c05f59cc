#include "app/updatecheck.h"
#include "core/settingsfile.h"
#include "testhttpserver.h"
#include "testworld.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;

Q_DECLARE_METATYPE(QList<brevanta::TestHttpServer::Answer>)
Q_DECLARE_METATYPE(brevanta::UpdateCheck::Result)

namespace
{
using Answer = TestHttpServer::Answer;
using Result = UpdateCheck::Result;

const QString kVersion = QStringLiteral("/updates/version.txt");
const QString kNoConnection = QStringLiteral("Brevanta could not connect to internet.");
const QString kLatest = QStringLiteral("You have the latest version of Brevanta.");
const QString kQuestion =
    QStringLiteral("You do not have the latest version of Brevanta.\n\nWould you like to download the new version?");
const QString kUpdated = QStringLiteral("You have successfully updated Brevanta.\nPlease restart Brevanta.");
const QString kDownloadFailed = QStringLiteral("Unable to download file.");

// Short waits keep the tests of a silent server quick.
constexpr int kShortTimeoutMs = 400;

QStringList shownAsText(const ScriptedPrompter &p)
{
    QStringList out;
    for (const ScriptedPrompter::Shown &s : p.shown)
        out << s.kind + QLatin1Char(':') + s.text;
    return out;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A program this computer runs: the head of the test's own executable.
QByteArray newProgram()
{
    return readAll(QCoreApplication::applicationFilePath()).left(4096) + QByteArray("the new build");
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A program folder with the running executable in it, and the check set up
// against the test server; the hooks record what happened.
struct Installation {
    QTemporaryDir dir;
    QString executable;
    int releasedAt = -1; // number of prompter entries when the database was released
    int ended = 0;
    UpdateCheck::Setup setup;

    Installation(const QString &server, const QString &exeName, const ScriptedPrompter &prompter)
    {
        executable = dir.filePath(exeName);
        writeFile(executable, "the running build");
        QFile::setPermissions(executable, QFile::permissions(executable) | QFileDevice::ExeOwner);
        setup.baseAddress = server;
        setup.executablePath = executable;
        setup.timeoutMs = kShortTimeoutMs;
        setup.releaseDatabase = [this, &prompter] { releasedAt = prompter.shown.size(); };
        setup.endProcess = [this] { ++ended; };
    }
};
} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void publishedPaths()
    {
#ifndef Q_OS_WIN
        QCOMPARE(UpdateCheck::executablePathOnServer(), QStringLiteral("/updates/brevanta"));
        QCOMPARE(UpdateCheck::downloadTargetName(), QStringLiteral("brevanta"));
#endif
        QCOMPARE(UpdateCheck::versionPath(), kVersion);
        QCOMPARE(UpdateCheck::backupPath(QStringLiteral("/opt/lab/Lab.exe")), QStringLiteral("/opt/lab/Lab.BAK"));
        QCOMPARE(UpdateCheck::backupPath(QStringLiteral("/opt/lab/brevanta")), QStringLiteral("/opt/lab/brevanta.BAK"));
    }

    void serverAddressFromTheSettings()
    {
        TestWorld w(false);
        writeStringSetting(QStringLiteral("Updates"), QStringLiteral("url"), QStringLiteral("127.0.0.1:8080/"));
        QCOMPARE(UpdateCheck::configuredBaseAddress(), QStringLiteral("127.0.0.1:8080/"));
        QCOMPARE(UpdateCheck::siteAddress(QStringLiteral("/public/a%20b.html")),
                 QStringLiteral("http://127.0.0.1:8080/public/a%20b.html"));
    }

    void versionAnswers_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("onDemand");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<Result>("result");
        QTest::addColumn<int>("requests");

        const QStringList none;
        const QStringList noConnection{QStringLiteral("message:") + kNoConnection};
        const QStringList question{QStringLiteral("question:") + kQuestion};
        for (bool onDemand : {false, true}) {
            const char *when = onDemand ? "on demand" : "at start";
            const auto row = [&](const char *name, const QList<Answer> &answers, const QStringList &shown, Result r,
                                 int requests) {
                QTest::addRow("%s %s", name, when) << answers << onDemand << shown << r << requests;
            };
            row("3", {TestHttpServer::ok("3")}, onDemand ? QStringList{QStringLiteral("message:") + kLatest} : none,
                Result::UpToDate, 1);
            row("3 and a line end", {TestHttpServer::ok("3\r\n")},
                onDemand ? QStringList{QStringLiteral("message:") + kLatest} : none, Result::UpToDate, 1);
            row("4 answered No", {TestHttpServer::ok("4")}, question, Result::Declined, 1);
            row("a letter", {TestHttpServer::ok("4a")}, noConnection, Result::Failed, 1);
            row("an empty file", {TestHttpServer::ok("")}, noConnection, Result::Failed, 1);
            row("404 twice", {TestHttpServer::status(404), TestHttpServer::status(404)}, noConnection, Result::Failed,
                2);
            row("404 then 3", {TestHttpServer::status(404), TestHttpServer::ok("3")}, none, Result::UpToDate, 2);
            row("404 then 9 (not compared)", {TestHttpServer::status(404), TestHttpServer::ok("9")}, none,
                Result::UpToDate, 2);
            row("server error", {TestHttpServer::status(500)}, noConnection, Result::Failed, 1);
            row("no answer (time-out)", {TestHttpServer::silence()}, noConnection, Result::Failed, 1);
            row("cut short", {TestHttpServer::cut("4")}, noConnection, Result::Failed, 1);
        }
    }
    void versionAnswers()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, onDemand);
        QFETCH(QStringList, shown);
        QFETCH(Result, result);
        QFETCH(int, requests);

        TestWorld w(false);
        TestHttpServer server;
        server.answer(kVersion, answers);
        server.answer(UpdateCheck::executablePathOnServer(), {TestHttpServer::ok(newProgram())});
        Installation inst(server.address(), QStringLiteral("brevanta"), w.prompter);
        const QStringList before = entries(inst.dir.path());

        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(onDemand), result);
        QCOMPARE(shownAsText(w.prompter), shown);
        QCOMPARE(server.requests, QStringList(QList<QString>(requests, kVersion)));
        // Nothing was downloaded, renamed or ended.
        QCOMPARE(entries(inst.dir.path()), before);
        QCOMPARE(readAll(inst.executable), QByteArray("the running build"));
        QCOMPARE(inst.ended, 0);
        QVERIFY(!settings().contains(QStringLiteral("Updates"), QStringLiteral("startup")));
    }

    void unreachableServer_data()
    {
        QTest::addColumn<bool>("onDemand");
        QTest::newRow("at start") << false;
        QTest::newRow("on demand") << true;
    }
    void unreachableServer()
    {
        QFETCH(bool, onDemand);
        TestWorld w(false);
        Installation inst(QStringLiteral("http://127.0.0.1:%1").arg(TestHttpServer::unusedPort()),
                          QStringLiteral("brevanta"), w.prompter);
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(onDemand), Result::Failed);
        QCOMPARE(w.prompter.messages(), QStringList{kNoConnection});
    }

    void noServerConfigured()
    {
        TestWorld w(false);
        Installation inst(QString(), QStringLiteral("brevanta"), w.prompter);
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(false), Result::NotConfigured);
        QVERIFY(w.prompter.shown.isEmpty());
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(true), Result::NotConfigured);
        QCOMPARE(w.prompter.messages(), QStringList{kNoConnection});
    }

    void addressThatCannotBeAskedSwitchesTheStartUpCheckOff()
    {
        TestWorld w(false);
        Installation inst(QStringLiteral("ftp://127.0.0.1"), QStringLiteral("brevanta"), w.prompter);
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(false), Result::NotStarted);
        QCOMPARE(w.prompter.messages().size(), 1);
        QVERIFY(w.prompter.messages().first().startsWith(
            QStringLiteral("Brevanta could not check for updates.\nPlease make sure Brevanta can access Internet.\n\n"
                           "To avoid future issues, Brevanta does not look for updates automatically upon start.\n")));
        QVERIFY(w.prompter.messages().first().contains(QStringLiteral("About us")));
        QCOMPARE(settings().readStr(QStringLiteral("Updates"), QStringLiteral("startup")), QStringLiteral("0"));
    }

    void packageManagedProgramDoesNotReplaceItself()
    {
        TestWorld w(false);
        TestHttpServer server;
        server.answer(kVersion, {TestHttpServer::ok("4")});
        Installation inst(server.address(), QStringLiteral("brevanta"), w.prompter);
        inst.setup.executablePath = QStringLiteral("/usr/bin/brevanta-not-installed");
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(true), Result::PackageManaged);
        QCOMPARE(w.prompter.questions(), QStringList());
        QCOMPARE(w.prompter.messages().size(), 1);
        QVERIFY(w.prompter.messages().first().startsWith(
            QStringLiteral("You do not have the latest version of Brevanta.\n\n")));
        QVERIFY(w.prompter.messages().first().contains(QStringLiteral("package manager")));
        QCOMPARE(server.requests, QStringList{kVersion});
    }

    void installedByPackageManager_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("managed");
        QTest::newRow("/usr/bin") << QStringLiteral("/usr/bin/brevanta") << true;
        QTest::newRow("/usr/lib") << QStringLiteral("/usr/lib/brevanta/brevanta") << true;
        QTest::newRow("/opt") << QStringLiteral("/opt/brevanta/brevanta") << true;
        QTest::newRow("a writable folder") << QDir::tempPath() + QStringLiteral("/brevanta") << false;
    }
    void installedByPackageManager()
    {
        QFETCH(QString, executable);
        QFETCH(bool, managed);
        QCOMPARE(UpdateCheck::installedByPackageManager(executable), managed);
    }

    void readOnlyFolderCountsAsInstalled()
    {
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFileInfo(dir.path()).isWritable()) {
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("this account writes into read-only folders");
        }
        const bool managed = UpdateCheck::installedByPackageManager(dir.filePath(QStringLiteral("brevanta")));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(managed);
    }

    void executableImages_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("runsHere");
        const QByteArray own = readAll(QCoreApplication::applicationFilePath()).left(64);
        QTest::newRow("this computer's program") << own << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("a web page") << QByteArray("<html><body>Not found</body></html>") << false;
#ifndef Q_OS_WIN
        QTest::newRow("a Windows program")
            << QByteArray("MZ\x90\x00\x03\x00\x00\x00", 8) + QByteArray(56, '\0') << false;
        QByteArray otherClass = own;
        otherClass[4] = own.at(4) == 2 ? 1 : 2;
        QTest::newRow("the other word size") << otherClass << false;
        QByteArray library = own;
        library[16] = 1; // a relocatable object, not a program
        library[17] = 0;
        QTest::newRow("an object file") << library << false;
        QTest::newRow("a header cut short") << own.left(10) << false;
#endif
    }
    void executableImages()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, runsHere);
        QCOMPARE(UpdateCheck::isExecutableImage(data), runsHere);
    }

    void successfulUpdate_data()
    {
        QTest::addColumn<QString>("exeName");
        QTest::addColumn<QList<Answer>>("download");
        QTest::addColumn<bool>("oldFiles"); // an old backup and an old download target lie there
        const QList<Answer> program{TestHttpServer::ok(newProgram())};
        QTest::newRow("running as Lab") << QStringLiteral("Lab") << program << false;
        QTest::newRow("running under the target's name") << UpdateCheck::downloadTargetName() << program << false;
        QTest::newRow("old backup and old target replaced") << QStringLiteral("Lab") << program << true;
        QTest::newRow("404 then the program")
            << QStringLiteral("Lab") << QList<Answer>{TestHttpServer::status(404), TestHttpServer::ok(newProgram())}
            << false;
    }
    void successfulUpdate()
    {
        QFETCH(QString, exeName);
        QFETCH(QList<Answer>, download);
        QFETCH(bool, oldFiles);

        TestWorld w(false);
        TestHttpServer server;
        server.answer(kVersion, {TestHttpServer::ok("4")});
        server.answer(UpdateCheck::executablePathOnServer(), download);
        Installation inst(server.address(), exeName, w.prompter);
        const QString backup = inst.dir.filePath(QFileInfo(exeName).completeBaseName() + QStringLiteral(".BAK"));
        const QString target = inst.dir.filePath(UpdateCheck::downloadTargetName());
        if (oldFiles) {
            writeFile(backup, "an older backup");
            writeFile(target, "an older download");
        }
        w.prompter.answers << true;

        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(false), Result::Replaced);

        QCOMPARE(readAll(backup), QByteArray("the running build"));
        QCOMPARE(readAll(target), newProgram());
        QVERIFY(QFileInfo(target).isExecutable());
        QStringList expected{QFileInfo(backup).fileName(), QFileInfo(target).fileName()};
        expected.sort();
        QCOMPARE(entries(inst.dir.path()), expected); // no partial file left
        QCOMPARE(w.prompter.questions(), QStringList{kQuestion});
        QCOMPARE(w.prompter.messages(), QStringList{kUpdated});
        QCOMPARE(w.prompter.texts(QStringLiteral("program")), QStringList{target + QLatin1Char(' ')});
        // The database is let go after the message and before the new program starts; then the end.
        QCOMPARE(w.prompter.shown.at(inst.releasedAt).kind, QStringLiteral("program"));
        QCOMPARE(w.prompter.shown.at(inst.releasedAt - 1).text, kUpdated);
        QCOMPARE(inst.ended, 1);
        QCOMPARE(server.requests.mid(1),
                 QStringList(QList<QString>(download.size(), UpdateCheck::executablePathOnServer())));
    }

    void failedDownloadChangesNothing_data()
    {
        QTest::addColumn<QList<Answer>>("download");
        QTest::addColumn<bool>("targetIsFolder");
        QTest::newRow("404 twice") << QList<Answer>{TestHttpServer::status(404), TestHttpServer::status(404)} << false;
        QTest::newRow("server error") << QList<Answer>{TestHttpServer::status(500)} << false;
        QTest::newRow("no answer (time-out)") << QList<Answer>{TestHttpServer::silence()} << false;
        QTest::newRow("cut short") << QList<Answer>{TestHttpServer::cut(newProgram())} << false;
        QTest::newRow("empty") << QList<Answer>{TestHttpServer::ok("")} << false;
        QTest::newRow("a web page") << QList<Answer>{TestHttpServer::ok("<html>Moved</html>")} << false;
        QTest::newRow("target name taken by a folder") << QList<Answer>{TestHttpServer::ok(newProgram())} << true;
    }
    void failedDownloadChangesNothing()
    {
        QFETCH(QList<Answer>, download);
        QFETCH(bool, targetIsFolder);

        TestWorld w(false);
        TestHttpServer server;
        server.answer(kVersion, {TestHttpServer::ok("4")});
        server.answer(UpdateCheck::executablePathOnServer(), download);
        Installation inst(server.address(), QStringLiteral("Lab"), w.prompter);
        if (targetIsFolder) {
            QVERIFY(QDir(inst.dir.path()).mkpath(UpdateCheck::downloadTargetName() + QStringLiteral("/inside")));
        }
        const QStringList before = entries(inst.dir.path());
        w.prompter.answers << true;

        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(true), Result::DownloadFailed);

        QCOMPARE(entries(inst.dir.path()), before); // nothing renamed, no partial file
        QCOMPARE(readAll(inst.executable), QByteArray("the running build"));
        QCOMPARE(w.prompter.messages().size(), 1);
        QVERIFY2(w.prompter.messages().first().startsWith(kDownloadFailed + QStringLiteral("\n\n")),
                 qPrintable(w.prompter.messages().first()));
        QCOMPARE(w.prompter.texts(QStringLiteral("program")), QStringList());
        QCOMPARE(inst.releasedAt, -1);
        QCOMPARE(inst.ended, 0);
    }
};

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
