#include "shellfixture.h"

#include "app/updatecheck.h"
#include "core/settingsfile.h"
#include "core/version.h"
#include "security/signing.h"
#include "security/updatemanifest.h"
#include "testhttpserver.h"
#include "testworld.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace brevanta;

Q_DECLARE_METATYPE(QList<brevanta::TestHttpServer::Answer>)
Q_DECLARE_METATYPE(brevanta::UpdateCheck::Result)

namespace
{
using Answer = TestHttpServer::Answer;
using Result = UpdateCheck::Result;

const QString kOwnVersion = QStringLiteral("5.0.0");
const QString kNewVersion = QStringLiteral("5.0.1");
const QString kNoConnection = QStringLiteral("Brevanta could not connect to internet.");
const QString kUnreadable = QStringLiteral("Brevanta could not read the update information on the server.");
const QString kUntrusted = QStringLiteral("The update information on the server is not signed with Brevanta's update "
                                          "key, so it cannot be trusted. Nothing was downloaded.");
const QString kLatest = QStringLiteral("You have the latest version of Brevanta.");
const QString kQuestion =
    QStringLiteral("You do not have the latest version of Brevanta.\n\nWould you like to download the new version?");
const QString kUpdated = QStringLiteral("You have successfully updated Brevanta.\nBrevanta 5.0.1 starts now.");
const QString kDownloadFailed = QStringLiteral("Unable to download file.");
const QString kUnchanged = QStringLiteral("The installed program was not changed.");

// Short waits keep the tests of a silent server quick.
constexpr int kShortTimeoutMs = 400;

QStringList shownAsText(const ScriptedPrompter &p)
{
    QStringList out;
    for (const ScriptedPrompter::Shown &s : p.shown)
        out << s.kind + QLatin1Char(':') + s.text;
    return out;
}

// Each text shown starts with the expected one, in order.
bool shownStartWith(const ScriptedPrompter &p, const QStringList &expected)
{
    const QStringList shown = shownAsText(p);
    if (shown.size() != expected.size())
        return false;
    for (int i = 0; i < shown.size(); ++i)
        if (!shown.at(i).startsWith(expected.at(i)))
            return false;
    return true;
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

// A published program: the tests' stand-in program with its behaviour
// ("version 5.0.1", "fail", "hang") appended.
QByteArray programThat(const QByteArray &behaviour)
{
    static const QByteArray fake = readAll(qEnvironmentVariable("BREVANTA_FAKEPROGRAM"));
    if (fake.isEmpty())
        qFatal("BREVANTA_FAKEPROGRAM names no program (run through ctest)");
    return fake + "\nFAKE-BREVANTA:" + behaviour + '\n';
}
QByteArray newProgram()
{
    return programThat("version " + kNewVersion.toLatin1());
}

// The publisher's key and the manifests it signs.
struct Publisher {
    signing::KeyPair keys = signing::generateKeyPair();

    QByteArray manifest(const QByteArray &program, const QString &version = kNewVersion) const
    {
        UpdateManifest m;
        m.version = version;
        m.size = program.size();
        m.sha256 = signing::sha256(program);
        m.signWith(keys.secretKey);
        return m.toText();
    }
};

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

    Installation(const QString &server, const QString &exeName, const ScriptedPrompter &prompter,
                 const Publisher &publisher)
    {
        executable = dir.filePath(exeName);
        writeFile(executable, "the running build");
        QFile::setPermissions(executable, QFile::permissions(executable) | QFileDevice::ExeOwner);
        setup.baseAddress = server;
        setup.ownVersion = kOwnVersion;
        setup.publicKey = publisher.keys.publicKey;
        setup.executablePath = executable;
        setup.timeoutMs = kShortTimeoutMs;
        setup.releaseDatabase = [this, &prompter] { releasedAt = prompter.shown.size(); };
        setup.endProcess = [this] { ++ended; };
    }
};

// Presses Cancel in the progress window as soon as it shows (and remembers
// whether the bar had moved).
struct CancelWhenShown {
    QTimer timer;
    bool pressed = false;
    int barValue = -1;
    CancelWhenShown()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String("UpdateProgress") || !w->isVisible() || pressed)
                    continue;
                auto *bar = w->findChild<QProgressBar *>(QStringLiteral("UpdateProgressBar"));
                if (bar && bar->maximum() > 0 && bar->value() <= 0)
                    return; // a download: wait until some of it arrived
                barValue = bar ? bar->value() : -1;
                pressed = true;
                QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("UpdateProgressCancel")), Qt::LeftButton);
                return;
            }
        });
        timer.start();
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
        QCOMPARE(UpdateCheck::manifestPath(), QStringLiteral("/updates/brevanta.manifest"));
        QCOMPARE(UpdateCheck::downloadTargetName(), QStringLiteral("brevanta"));
#endif
        QCOMPARE(UpdateCheck::backupPath(QStringLiteral("/opt/lab/Lab.exe")), QStringLiteral("/opt/lab/Lab.BAK"));
        QCOMPARE(UpdateCheck::backupPath(QStringLiteral("/opt/lab/brevanta")), QStringLiteral("/opt/lab/brevanta.BAK"));
    }

    void oneVersionNumber()
    {
        // The build's project version, MAJOR.MINOR.PATCH.
        QVERIFY2(!parseVersion(programVersion()).isNull(), qPrintable(programVersion()));
        QCOMPARE(UpdateCheck::Setup().ownVersion, programVersion());
    }

    void versionsCompareAsVersions_data()
    {
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("newer");
        QTest::newRow("patch 9 and 10") << "5.0.9"
                                        << "5.0.10";
        QTest::newRow("minor 9 and 10") << "5.9.3"
                                        << "5.10.0";
        QTest::newRow("major") << "4.99.99"
                               << "5.0.0";
    }
    void versionsCompareAsVersions()
    {
        QFETCH(QString, older);
        QFETCH(QString, newer);
        QVERIFY(parseVersion(older) < parseVersion(newer));
        // The check agrees: the older one is offered the newer, not the other way round.
        for (bool offered : {true, false}) {
            TestWorld w(false);
            TestHttpServer server;
            Publisher publisher;
            const QByteArray program = newProgram();
            server.answer(UpdateCheck::manifestPath(),
                          {TestHttpServer::ok(publisher.manifest(program, offered ? newer : older))});
            Installation inst(server.address(), QStringLiteral("brevanta"), w.prompter, publisher);
            inst.setup.ownVersion = offered ? older : newer;
            QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(true), offered ? Result::Declined : Result::UpToDate);
            QCOMPARE(w.prompter.questions(), offered ? QStringList{kQuestion} : QStringList());
        }
    }

    void versionShapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("5.0.0") << "5.0.0" << true;
        QTest::newRow("12.34.567") << "12.34.567" << true;
        QTest::newRow("5") << "5" << false;
        QTest::newRow("5.0") << "5.0" << false;
        QTest::newRow("5.0.0.1") << "5.0.0.1" << false;
        QTest::newRow("5.0.1a") << "5.0.1a" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank inside") << "5. 0.1" << false;
    }
    void versionShapes()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(!parseVersion(text).isNull(), valid);
    }

    void serverAddressFromTheSettings()
    {
        TestWorld w(false);
        writeStringSetting(QStringLiteral("Updates"), QStringLiteral("url"), QStringLiteral("127.0.0.1:8080/"));
        QCOMPARE(UpdateCheck::configuredBaseAddress(), QStringLiteral("127.0.0.1:8080/"));
        QCOMPARE(UpdateCheck::siteAddress(QStringLiteral("/public/a%20b.html")),
                 QStringLiteral("http://127.0.0.1:8080/public/a%20b.html"));
    }

    void manifestAnswers_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("onDemand");
        QTest::addColumn<QStringList>("shown"); // each text starts so
        QTest::addColumn<Result>("result");
        QTest::addColumn<int>("requests");

        const Publisher publisher; // the one the installation trusts is set per row below
        const QByteArray program = newProgram();
        const QStringList none;
        const QStringList noConnection{QStringLiteral("message:") + kNoConnection + QStringLiteral("\n\n")};
        const QStringList unreadable{QStringLiteral("message:") + kUnreadable + QStringLiteral("\n\n")};
        const QStringList untrusted{QStringLiteral("message:") + kUntrusted};
        const QStringList question{QStringLiteral("question:") + kQuestion};
        UpdateManifest tampered;
        QString reason;
        UpdateManifest::parse(publisher.manifest(program), tampered, reason);
        tampered.version = QStringLiteral("5.0.2"); // changed after signing
        for (bool onDemand : {false, true}) {
            const char *when = onDemand ? "on demand" : "at start";
            const QStringList latest = onDemand ? QStringList{QStringLiteral("message:") + kLatest} : none;
            const auto row = [&](const char *name, const QList<Answer> &answers, const QStringList &shown, Result r,
                                 int requests) {
                QTest::addRow("%s %s", name, when) << answers << onDemand << shown << r << requests;
            };
            // "%OWN%" and "%NEW%" become manifests of the test's own publisher.
            row("the same version", {TestHttpServer::ok("%OWN%")}, latest, Result::UpToDate, 1);
            row("an older version", {TestHttpServer::ok("%OLD%")}, latest, Result::UpToDate, 1);
            row("newer, answered No", {TestHttpServer::ok("%NEW%")}, question, Result::Declined, 1);
            row("a bare build number", {TestHttpServer::ok("4")}, unreadable, Result::Failed, 1);
            row("an empty file", {TestHttpServer::ok("")}, unreadable, Result::Failed, 1);
            row("signed with another key", {TestHttpServer::ok(publisher.manifest(program))}, untrusted,
                Result::Untrusted, 1);
            row("changed after signing", {TestHttpServer::ok(tampered.toText())}, untrusted, Result::Untrusted, 1);
            row("404 twice", {TestHttpServer::status(404), TestHttpServer::status(404)}, noConnection, Result::Failed,
                2);
            row("404 then the same version", {TestHttpServer::status(404), TestHttpServer::ok("%OWN%")}, none,
                Result::UpToDate, 2);
            row("404 then newer (not compared)", {TestHttpServer::status(404), TestHttpServer::ok("%NEW%")}, none,
                Result::UpToDate, 2);
            row("server error", {TestHttpServer::status(500)}, noConnection, Result::Failed, 1);
            row("no answer (time-out)", {TestHttpServer::silence()}, noConnection, Result::Failed, 1);
            row("cut short", {TestHttpServer::cut("%NEW%")}, noConnection, Result::Failed, 1);
        }
    }
    void manifestAnswers()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, onDemand);
        QFETCH(QStringList, shown);
        QFETCH(Result, result);
        QFETCH(int, requests);

        TestWorld w(false);
        TestHttpServer server;
        Publisher publisher;
        const QByteArray program = newProgram();
        for (Answer &a : answers) {
            if (a.body == "%OWN%")
                a.body = publisher.manifest(program, kOwnVersion);
            else if (a.body == "%OLD%")
                a.body = publisher.manifest(program, QStringLiteral("4.9.9"));
            else if (a.body == "%NEW%")
                a.body = publisher.manifest(program);
        }
        server.answer(UpdateCheck::manifestPath(), answers);
        server.answer(UpdateCheck::executablePathOnServer(), {TestHttpServer::ok(program)});
        Installation inst(server.address(), QStringLiteral("brevanta"), w.prompter, publisher);
        const QStringList before = entries(inst.dir.path());

        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(onDemand), result);
        QVERIFY2(shownStartWith(w.prompter, shown), qPrintable(shownAsText(w.prompter).join(QLatin1Char('|'))));
        // Nothing was downloaded, renamed or ended.
        QCOMPARE(server.requests, QStringList(QList<QString>(requests, UpdateCheck::manifestPath())));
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
                          QStringLiteral("brevanta"), w.prompter, Publisher());
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(onDemand), Result::Failed);
        QCOMPARE(w.prompter.messages().size(), 1);
        QVERIFY(w.prompter.messages().first().startsWith(kNoConnection + QStringLiteral("\n\n")));
    }

    void noServerConfigured()
    {
        TestWorld w(false);
        Installation inst(QString(), QStringLiteral("brevanta"), w.prompter, Publisher());
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(false), Result::NotConfigured);
        QVERIFY(w.prompter.shown.isEmpty());
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(true), Result::NotConfigured);
        QCOMPARE(w.prompter.messages().size(), 1);
        const QString text = w.prompter.messages().first();
        QVERIFY2(text.startsWith(QStringLiteral("No update address is set")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\"url\" in the section [Updates]")));
        QVERIFY(text.contains(w.iniPath()));
        QVERIFY(!text.contains(QStringLiteral("internet")));
    }

    void addressThatCannotBeAskedSwitchesTheStartUpCheckOff()
    {
        TestWorld w(false);
        Installation inst(QStringLiteral("ftp://127.0.0.1"), QStringLiteral("brevanta"), w.prompter, Publisher());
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
        Publisher publisher;
        server.answer(UpdateCheck::manifestPath(), {TestHttpServer::ok(publisher.manifest(newProgram()))});
        Installation inst(server.address(), QStringLiteral("brevanta"), w.prompter, publisher);
        inst.setup.executablePath = QStringLiteral("/usr/bin/brevanta-not-installed");
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(true), Result::PackageManaged);
        QCOMPARE(w.prompter.questions(), QStringList());
        QCOMPARE(w.prompter.messages().size(), 1);
        QVERIFY(w.prompter.messages().first().startsWith(
            QStringLiteral("You do not have the latest version of Brevanta.\n\n")));
        QVERIFY(w.prompter.messages().first().contains(QStringLiteral("package manager")));
        QCOMPARE(server.requests, QStringList{UpdateCheck::manifestPath()});
    }

    void buildWithoutKeyCannotUpdateItself()
    {
        TestWorld w(false);
        TestHttpServer server;
        Publisher publisher;
        server.answer(UpdateCheck::manifestPath(), {TestHttpServer::ok(publisher.manifest(newProgram()))});
        Installation inst(server.address(), QStringLiteral("brevanta"), w.prompter, publisher);
        inst.setup.publicKey.clear();
        const QStringList before = entries(inst.dir.path());
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(true), Result::NoKey);
        QCOMPARE(w.prompter.questions(), QStringList());
        QCOMPARE(w.prompter.messages().size(), 1);
        QVERIFY(w.prompter.messages().first().contains(QStringLiteral("Version 5.0.1 is published")));
        QVERIFY(w.prompter.messages().first().contains(QStringLiteral("built without the key")));
        QCOMPARE(server.requests, QStringList{UpdateCheck::manifestPath()});
        QCOMPARE(entries(inst.dir.path()), before);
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
        QTest::newRow("whole without a length")
            << QStringLiteral("Lab") << QList<Answer>{TestHttpServer::withoutLength(newProgram())} << false;
    }
    void successfulUpdate()
    {
        QFETCH(QString, exeName);
        QFETCH(QList<Answer>, download);
        QFETCH(bool, oldFiles);

        TestWorld w(false);
        TestHttpServer server;
        Publisher publisher;
        server.answer(UpdateCheck::manifestPath(), {TestHttpServer::ok(publisher.manifest(newProgram()))});
        server.answer(UpdateCheck::executablePathOnServer(), download);
        Installation inst(server.address(), exeName, w.prompter, publisher);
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
        QVERIFY(!kUpdated.contains(QStringLiteral("restart")));
        // The new program is started through the prompter's program start.
        QCOMPARE(w.prompter.texts(QStringLiteral("program")), QStringList{target + QLatin1Char(' ')});
        // The database is let go after the message and before the new program starts; then the end.
        QCOMPARE(w.prompter.shown.at(inst.releasedAt).kind, QStringLiteral("program"));
        QCOMPARE(w.prompter.shown.at(inst.releasedAt - 1).text, kUpdated);
        QCOMPARE(inst.ended, 1);
        QCOMPARE(server.requests.mid(1),
                 QStringList(QList<QString>(download.size(), UpdateCheck::executablePathOnServer())));
    }

    void refusedDownloadChangesNothing_data()
    {
        QTest::addColumn<QList<Answer>>("download");
        QTest::addColumn<QByteArray>("behaviour"); // of the program the manifest describes
        QTest::addColumn<QString>("reason");       // a part of the message
        QTest::addColumn<bool>("targetIsFolder");
        QTest::addColumn<bool>("cancel");

        const QByteArray program = newProgram();
        const QByteArray newBehaviour = "version " + kNewVersion.toLatin1();
        QByteArray changed = program;
        changed[changed.size() / 2] = static_cast<char>(changed.at(changed.size() / 2) ^ 1);
        const auto row = [&](const char *name, const QList<Answer> &download, const QString &reason,
                             const QByteArray &behaviour = QByteArray(), bool targetIsFolder = false,
                             bool cancel = false) {
            QTest::newRow(name) << download << (behaviour.isEmpty() ? newBehaviour : behaviour) << reason
                                << targetIsFolder << cancel;
        };
        row("404 twice", {TestHttpServer::status(404), TestHttpServer::status(404)}, QStringLiteral("Not Found"));
        row("server error", {TestHttpServer::status(500)}, QStringLiteral("server replied"));
        row("no answer (time-out)", {TestHttpServer::silence()}, QStringLiteral("gave no answer"));
        row("cut short with a length", {TestHttpServer::cut(program.left(program.size() - 1000))},
            QStringLiteral("Connection closed"));
        row("short without a length", {TestHttpServer::withoutLength(program.left(program.size() - 100))},
            QStringLiteral("gives %1").arg(program.size()));
        row("one byte short without a length", {TestHttpServer::withoutLength(program.left(program.size() - 1))},
            QStringLiteral("gives %1").arg(program.size()));
        row("a trailing extra byte", {TestHttpServer::ok(program + 'x')},
            QStringLiteral("more than %1 bytes").arg(program.size()));
        row("a trailing extra byte without a length", {TestHttpServer::withoutLength(program + 'x')},
            QStringLiteral("more than %1 bytes").arg(program.size()));
        row("wrong hash", {TestHttpServer::ok(changed)}, QStringLiteral("SHA-256"));
        row("empty", {TestHttpServer::ok("")}, QStringLiteral("gives %1").arg(program.size()));
        row("a web page", {TestHttpServer::ok("<html>Moved</html>")}, QStringLiteral("gives %1").arg(program.size()));
        // The manifest vouches for what the server sends, but the program is another version.
        row("program of another version", {TestHttpServer::ok(programThat("version 5.0.2"))},
            QStringLiteral("calls itself \"Brevanta 5.0.2\" instead of \"Brevanta 5.0.1\""), "version 5.0.2");
        row("program failing --version", {TestHttpServer::ok(programThat("fail"))},
            QStringLiteral("failed when asked for its version"), "fail");
        row("program never answering --version", {TestHttpServer::ok(programThat("hang"))},
            QStringLiteral("did not answer \"--version\" within"), "hang");
        row("target name taken by a folder", {TestHttpServer::ok(program)}, QStringLiteral("could not be renamed"),
            QByteArray(), true);
        row("cancelled by the user", {TestHttpServer::drip(program, 5)}, QStringLiteral("cancelled"), QByteArray(),
            false, true);
    }
    void refusedDownloadChangesNothing()
    {
        QFETCH(QList<Answer>, download);
        QFETCH(QByteArray, behaviour);
        QFETCH(QString, reason);
        QFETCH(bool, targetIsFolder);
        QFETCH(bool, cancel);

        TestWorld w(false);
        TestHttpServer server;
        Publisher publisher;
        server.answer(UpdateCheck::manifestPath(), {TestHttpServer::ok(publisher.manifest(programThat(behaviour)))});
        server.answer(UpdateCheck::executablePathOnServer(), download);
        Installation inst(server.address(), QStringLiteral("Lab"), w.prompter, publisher);
        inst.setup.versionRunMs = 1000;
        if (targetIsFolder) {
            QVERIFY(QDir(inst.dir.path()).mkpath(UpdateCheck::downloadTargetName() + QStringLiteral("/inside")));
        }
        const QStringList before = entries(inst.dir.path());
        w.prompter.answers << true;
        std::unique_ptr<CancelWhenShown> canceller;
        if (cancel)
            canceller = std::make_unique<CancelWhenShown>();

        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(true), Result::DownloadFailed);

        QCOMPARE(entries(inst.dir.path()), before); // nothing renamed, no partial file
        QCOMPARE(readAll(inst.executable), QByteArray("the running build"));
        QCOMPARE(w.prompter.messages().size(), 1);
        const QString text = w.prompter.messages().first();
        QVERIFY2(text.startsWith(kDownloadFailed + QStringLiteral("\n\n")), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY2(text.endsWith(kUnchanged), qPrintable(text));
        QCOMPARE(w.prompter.texts(QStringLiteral("program")), QStringList());
        QCOMPARE(inst.releasedAt, -1);
        QCOMPARE(inst.ended, 0);
        if (canceller) {
            QVERIFY(canceller->pressed);
            QVERIFY(canceller->barValue > 0); // the bar showed the download's progress
        }
    }

    void dripFeedingServerEndsTheCheckAtItsDeadline()
    {
        // One byte every 100 ms: never idle, never finished.
        TestWorld w(false);
        TestHttpServer server;
        Publisher publisher;
        server.answer(UpdateCheck::manifestPath(),
                      {TestHttpServer::drip(publisher.manifest(newProgram()) + QByteArray(1000, '\n'), 100)});
        Installation inst(server.address(), QStringLiteral("brevanta"), w.prompter, publisher);
        inst.setup.checkProgressDelayMs = 60000; // no window: the deadline alone ends it
        QCOMPARE(UpdateCheck::Setup().checkDeadlineMs, 10000);
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(false), Result::Failed);
        QCOMPARE(w.prompter.messages().size(), 1);
        QVERIFY2(w.prompter.messages().first().contains(QStringLiteral("did not finish its answer within 10 seconds")),
                 qPrintable(w.prompter.messages().first()));
        QVERIFY(server.dripped > 20); // data kept arriving, so only the deadline ended it
        QCOMPARE(server.requests, QStringList{UpdateCheck::manifestPath()});
    }

    void startUpGoesOnPastADripFeedingServer()
    {
        TestWorld w;
        TestHttpServer server;
        Publisher publisher;
        server.answer(UpdateCheck::manifestPath(),
                      {TestHttpServer::drip(publisher.manifest(newProgram()) + QByteArray(1000, '\n'), 100)});
        writeStringSetting(QStringLiteral("Updates"), QStringLiteral("url"), server.address());
        writeBoolSetting(QStringLiteral("Updates"), QStringLiteral("startup"), true);
        DataModule &dmod = w.openData();
        auto fm = shelltest::startShell(dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        // The check gave up at its deadline and the start-up sequence went on.
        QCOMPARE(server.requests, QStringList{UpdateCheck::manifestPath()});
        QVERIFY(server.dripped > 20);
        QCOMPARE(w.prompter.messages().size(), 1);
        QVERIFY2(w.prompter.messages().first().contains(QStringLiteral("did not finish its answer within 10 seconds")),
                 qPrintable(w.prompter.messages().first()));
        QCOMPARE(fm->currentPageName(), QStringLiteral("Strainpage"));
        QVERIFY(fm->isVisible());
        QVERIFY(fm->isEnabled());
    }

    void updateOverHttps_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("a certificate the computer trusts") << true;
        QTest::newRow("a certificate nobody vouches for") << false;
    }
    void updateOverHttps()
    {
        QFETCH(bool, trusted);
        QTemporaryDir certs;
        const QString keyFile = certs.filePath(QStringLiteral("key.pem")),
                      certFile = certs.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), certFile,
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-days"), QStringLiteral("2")});
        if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
            QSKIP("openssl cannot make a test certificate here");
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS library for Qt here");
        const QSslCertificate cert = QSslCertificate::fromPath(certFile).value(0);
        const QSslKey key(readAll(keyFile), QSsl::Ec);
        QVERIFY(!cert.isNull());
        QVERIFY(!key.isNull());
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(cert);
        tls.setPrivateKey(key);
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(before); });
        if (trusted) {
            QSslConfiguration client = before;
            client.addCaCertificate(cert);
            QSslConfiguration::setDefaultConfiguration(client);
        }

        TestWorld w(false);
        TestHttpServer server(&tls);
        QVERIFY(server.address().startsWith(QStringLiteral("https://")));
        Publisher publisher;
        server.answer(UpdateCheck::manifestPath(), {TestHttpServer::ok(publisher.manifest(newProgram()))});
        server.answer(UpdateCheck::executablePathOnServer(), {TestHttpServer::ok(newProgram())});
        Installation inst(server.address(), QStringLiteral("brevanta"), w.prompter, publisher);
        inst.setup.timeoutMs = 5000;
        w.prompter.answers << true;
        const Result result = UpdateCheck(inst.setup).checkForUpdates(true);
        if (trusted) {
            QCOMPARE(result, Result::Replaced);
            QCOMPARE(readAll(inst.executable), newProgram());
            QCOMPARE(w.prompter.messages(), QStringList{kUpdated});
        } else {
            QCOMPARE(result, Result::Failed);
            QCOMPARE(readAll(inst.executable), QByteArray("the running build"));
            QCOMPARE(w.prompter.messages().size(), 1);
            QVERIFY(w.prompter.messages().first().startsWith(kNoConnection + QStringLiteral("\n\n")));
        }
    }

    void slowCheckCanBeCancelled()
    {
        TestWorld w(false);
        TestHttpServer server;
        Publisher publisher;
        server.answer(UpdateCheck::manifestPath(), {TestHttpServer::drip(publisher.manifest(newProgram()), 200)});
        Installation inst(server.address(), QStringLiteral("brevanta"), w.prompter, publisher);
        inst.setup.checkProgressDelayMs = 300;
        CancelWhenShown canceller;
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(false), Result::Cancelled);
        QVERIFY(canceller.pressed);
        QVERIFY(w.prompter.shown.isEmpty());
    }
};

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
