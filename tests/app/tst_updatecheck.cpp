/*
 * Tests the update check from the outside: its fixed server paths and backup names, how version
 * strings are parsed and ordered, where the server address comes from, how each kind of manifest
 * reply is answered, the package-manager and executable-image checks, and the deadline and Cancel
 * paths. Most tests combine four pieces. A TestWorld supplies a scripted prompter. A
 * TestHttpServer is scripted per path. A Publisher holds the key that signs manifests. An
 * Installation points UpdateCheck::Setup at that server and at a temporary program folder. Each
 * such test calls checkForUpdates once, then compares the Result, the prompter's messages and
 * questions, and the requests the server saw.
 */
#include "shellfixture.h"
#include "updatefixture.h"

#include "core/settingsfile.h"
#include "core/version.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace brevanta;
using namespace brevanta::updatetest;

// The check: the signed manifest, versions, the messages, the deadline.
class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void publishedPaths()
    {
#ifndef Q_OS_WIN
        // These three names are compared only off Windows; the backup rule below is checked on
        // every platform.
        QCOMPARE(UpdateCheck::executablePathOnServer(), QStringLiteral("/updates/brevanta"));
        QCOMPARE(UpdateCheck::manifestPath(), QStringLiteral("/updates/brevanta.manifest"));
        QCOMPARE(UpdateCheck::downloadTargetName(), QStringLiteral("brevanta"));
#endif
        // The expected names show the rule: a trailing ".exe" becomes ".BAK" (Lab.exe gives
        // Lab.BAK), and a name without it gets ".BAK" appended (brevanta gives brevanta.BAK).
        QCOMPARE(UpdateCheck::backupPath(QStringLiteral("/opt/lab/Lab.exe")), QStringLiteral("/opt/lab/Lab.BAK"));
        QCOMPARE(UpdateCheck::backupPath(QStringLiteral("/opt/lab/brevanta")), QStringLiteral("/opt/lab/brevanta.BAK"));
    }

    void oneVersionNumber()
    {
        // The build's project version, MAJOR.MINOR.PATCH.
        QVERIFY2(!parseVersion(programVersion()).isNull(), qPrintable(programVersion()));
        // A default Setup takes its own version from programVersion(), so the check compares
        // against the same string the build reports.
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
    // Each row's pair must order by number per part, not as text: "5.0.10" sorts before "5.0.9" as
    // a string but is the newer version.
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
            // Installation sets ownVersion to kOwnVersion, so the line below overrides it after
            // construction.
            Installation inst(server.address(), QStringLiteral("brevanta"), w.prompter, publisher);
            inst.setup.ownVersion = offered ? older : newer;
            // An offered update that is asked about and not accepted ends as Declined; a published
            // version older than the own one ends as UpToDate.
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
        // A null parse result marks rejection; only exactly three dot-separated number parts with
        // no letters or blanks pass.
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

        // This publisher differs from the one each test run creates, so a manifest it signs stands
        // for a manifest signed with another key.
        const Publisher publisher; // the one the installation trusts is set per row below
        const QByteArray program = newProgram();
        const QStringList none;
        // Failure messages go on after a blank line; shownStartWith compares only prefixes, so the
        // rest of the text is left free.
        const QStringList noConnection{QStringLiteral("message:") + kNoConnection + QStringLiteral("\n\n")};
        const QStringList unreadable{QStringLiteral("message:") + kUnreadable + QStringLiteral("\n\n")};
        const QStringList untrusted{QStringLiteral("message:") + kUntrusted};
        const QStringList question{QStringLiteral("question:") + kQuestion};
        UpdateManifest tampered;
        QString reason;
        // The tampered manifest is a correctly signed one whose version is changed afterwards, so
        // its text no longer matches its signature.
        UpdateManifest::parse(publisher.manifest(program), tampered, reason);
        tampered.version = QStringLiteral("5.0.2"); // changed after signing
        for (bool onDemand : {false, true}) {
            const char *when = onDemand ? "on demand" : "at start";
            // At start an up-to-date result shows nothing; on demand it confirms with kLatest.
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
            // A first 404 leads to a second manifest request; when both are 404 the check fails
            // after exactly two requests.
            row("404 twice", {TestHttpServer::status(404), TestHttpServer::status(404)}, noConnection, Result::Failed,
                2);
            // After a first 404, a successful second answer ends as UpToDate with nothing shown,
            // even when it names a newer version.
            row("404 then the same version", {TestHttpServer::status(404), TestHttpServer::ok("%OWN%")}, none,
                Result::UpToDate, 2);
            row("404 then newer (not compared)", {TestHttpServer::status(404), TestHttpServer::ok("%NEW%")}, none,
                Result::UpToDate, 2);
            row("server error", {TestHttpServer::status(500)}, noConnection, Result::Failed, 1);
            // Silence fails within Setup.timeoutMs, which Installation sets to kShortTimeoutMs
            // (400 ms).
            row("no answer (time-out)", {TestHttpServer::silence()}, noConnection, Result::Failed, 1);
            // A body cut off mid-transfer counts as a connection failure, not as unreadable
            // content.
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
        // The placeholders become manifests signed by this run's publisher, which is the key the
        // installation trusts.
        for (Answer &a : answers) {
            if (a.body == "%OWN%")
                a.body = publisher.manifest(program, kOwnVersion);
            else if (a.body == "%OLD%")
                a.body = publisher.manifest(program, QStringLiteral("4.9.9"));
            else if (a.body == "%NEW%")
                a.body = publisher.manifest(program);
        }
        server.answer(UpdateCheck::manifestPath(), answers);
        // The program is served too, so any download attempt would show up in server.requests; the
        // expected list holds only manifest requests, one per scripted answer.
        server.answer(UpdateCheck::executablePathOnServer(), {TestHttpServer::ok(program)});
        Installation inst(server.address(), QStringLiteral("brevanta"), w.prompter, publisher);
        // The folder listing taken here shows afterwards that no backup, download or rename was
        // left behind.
        const QStringList before = entries(inst.dir.path());

        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(onDemand), result);
        QVERIFY2(shownStartWith(w.prompter, shown), qPrintable(shownAsText(w.prompter).join(QLatin1Char('|'))));
        // Nothing was downloaded, renamed or ended.
        QCOMPARE(server.requests, QStringList(QList<QString>(requests, UpdateCheck::manifestPath())));
        QCOMPARE(entries(inst.dir.path()), before);
        QCOMPARE(readAll(inst.executable), QByteArray("the running build"));
        QCOMPARE(inst.ended, 0);
        // None of these outcomes writes the startup switch; compare the test for an address that
        // cannot be asked.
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
        // unusedPort gives a port nothing listens on, so the connection is refused rather than
        // timed out; the result is still Failed with the connection message.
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
        // An empty base address is not an error at start: nothing is shown. On demand, one message
        // names the setting and the ini path and does not blame the internet.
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
        // An ftp address cannot be asked. At start this gives NotStarted and one message, and it
        // writes startup=0 so later starts skip the check.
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
        // A path under /usr/bin counts as package-managed whether or not the file exists; only the
        // manifest is fetched, and no question is asked.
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
        // With no public key the manifest is still read, so the message can name its version
        // (kNewVersion, 5.0.1), but nothing is downloaded or changed.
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
        // The temporary folder is writable, so a program there is expected not to count as
        // managed; the system folders above are expected to count.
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
        // The folder keeps only owner read and search rights. An account that can still write
        // there cannot test this, so it restores the rights and skips.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFileInfo(dir.path()).isWritable()) {
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("this account writes into read-only folders");
        }
        const bool managed = UpdateCheck::installedByPackageManager(dir.filePath(QStringLiteral("brevanta")));
        // Write rights are restored before QVERIFY, so QTemporaryDir can still delete the folder
        // when the check fails.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(managed);
    }

    void executableImages_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("runsHere");
        // The first 64 bytes of this test's own executable serve as a header that is known to run
        // here.
        const QByteArray own = readAll(QCoreApplication::applicationFilePath()).left(64);
        QTest::newRow("this computer's program") << own << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("a web page") << QByteArray("<html><body>Not found</body></html>") << false;
#ifndef Q_OS_WIN
        QTest::newRow("a Windows program")
            << QByteArray("MZ\x90\x00\x03\x00\x00\x00", 8) + QByteArray(56, '\0') << false;
        QByteArray otherClass = own;
        // Byte 4 is switched between 1 and 2, giving the same header for the other word size.
        otherClass[4] = own.at(4) == 2 ? 1 : 2;
        QTest::newRow("the other word size") << otherClass << false;
        QByteArray library = own;
        library[16] = 1; // a relocatable object, not a program
        library[17] = 0;
        QTest::newRow("an object file") << library << false;
        // Ten bytes are too few to hold a full header.
        QTest::newRow("a header cut short") << own.left(10) << false;
#endif
    }
    void executableImages()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, runsHere);
        QCOMPARE(UpdateCheck::isExecutableImage(data), runsHere);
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
        // The progress window never opens within the 10-second deadline, and the steady drip keeps
        // the 400 ms idle timeout from firing.
        inst.setup.checkProgressDelayMs = 60000; // no window: the deadline alone ends it
        QCOMPARE(UpdateCheck::Setup().checkDeadlineMs, 10000);
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(false), Result::Failed);
        QCOMPARE(w.prompter.messages().size(), 1);
        QVERIFY2(w.prompter.messages().first().contains(QStringLiteral("did not finish its answer within 10 seconds")),
                 qPrintable(w.prompter.messages().first()));
        // More than 20 bytes means over two seconds of traffic, far past the idle timeout, so only
        // the deadline can have ended the check.
        QVERIFY(server.dripped > 20); // data kept arriving, so only the deadline ended it
        QCOMPARE(server.requests, QStringList{UpdateCheck::manifestPath()});
    }

    void startUpGoesOnPastADripFeedingServer()
    {
        // This world is built without the false argument, and the start-up check is switched on
        // below, so startShell runs the check as part of its start-up sequence.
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
        // After the failed check the shell still reaches its first page, visible and usable.
        QCOMPARE(fm->currentPageName(), QStringLiteral("Strainpage"));
        QVERIFY(fm->isVisible());
        QVERIFY(fm->isEnabled());
    }

    void slowCheckCanBeCancelled()
    {
        TestWorld w(false);
        TestHttpServer server;
        Publisher publisher;
        // At 200 ms per byte the check is still running when the progress window opens after 300
        // ms. CancelWhenShown then clicks Cancel at its next 20 ms poll.
        server.answer(UpdateCheck::manifestPath(), {TestHttpServer::drip(publisher.manifest(newProgram()), 200)});
        Installation inst(server.address(), QStringLiteral("brevanta"), w.prompter, publisher);
        inst.setup.checkProgressDelayMs = 300;
        CancelWhenShown canceller;
        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(false), Result::Cancelled);
        QVERIFY(canceller.pressed);
        // A cancelled check sends nothing through the prompter.
        QVERIFY(w.prompter.shown.isEmpty());
    }
};

// QTEST_MAIN creates a full application object, which the progress window, the Cancel driver and
// the shell need.
QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
