/*
 * Tests the self-update against a local test server that answers the manifest path and the
 * executable path with queued answers, one per request. A publisher writes a manifest that
 * describes the new program, and an installation folder holds the running build.
 * UpdateCheck::checkForUpdates then runs on that setup, and each test checks the Result, the files
 * left in the folder, the questions and messages the prompter recorded, and whether a program was
 * started. Accepted downloads leave a backup next to the new executable. Refused ones leave the
 * folder as it was, and one case repeats the update over TLS with a freshly made certificate.
 */
#include "updatefixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

using namespace brevanta;
using namespace brevanta::updatetest;

// The self-update: the download checked for size, hash and version before it
// replaces the program, over http and https.
class TestSelfUpdate : public QObject
{
    Q_OBJECT

private slots:
    void successfulUpdate_data()
    {
        // exeName is the file name of the running program inside the installation folder.
        QTest::addColumn<QString>("exeName");
        // The server's answers to the executable path, used in order, one per request.
        QTest::addColumn<QList<Answer>>("download");
        QTest::addColumn<bool>("oldFiles"); // an old backup and an old download target lie there
        const QList<Answer> program{TestHttpServer::ok(newProgram())};
        QTest::newRow("running as Lab") << QStringLiteral("Lab") << program << false;
        // When the program already runs under the target's name, the backup still gets its own
        // .BAK name beside the new file.
        QTest::newRow("running under the target's name") << UpdateCheck::downloadTargetName() << program << false;
        QTest::newRow("old backup and old target replaced") << QStringLiteral("Lab") << program << true;
        // The first request gets 404; the second gets the program, as the request check at the end
        // confirms.
        QTest::newRow("404 then the program")
            << QStringLiteral("Lab") << QList<Answer>{TestHttpServer::status(404), TestHttpServer::ok(newProgram())}
            << false;
        // An answer without a length is accepted when the whole program arrives.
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
        // The backup name is the running name's base plus .BAK; for example, "Lab" gives Lab.BAK
        // in the installation folder.
        const QString backup = inst.dir.filePath(QFileInfo(exeName).completeBaseName() + QStringLiteral(".BAK"));
        const QString target = inst.dir.filePath(UpdateCheck::downloadTargetName());
        // Old files under both names must be overwritten, not block the update.
        if (oldFiles) {
            writeFile(backup, "an older backup");
            writeFile(target, "an older download");
        }
        // Queues a yes to the single update question.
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
        // The message must not ask for a restart, because the new program is started right after
        // it.
        QVERIFY(!kUpdated.contains(QStringLiteral("restart")));
        // The new program is started through the prompter's program start.
        QCOMPARE(w.prompter.texts(QStringLiteral("program")), QStringList{target + QLatin1Char(' ')});
        // The database is let go after the message and before the new program starts; then the end.
        QCOMPARE(w.prompter.shown.at(inst.releasedAt).kind, QStringLiteral("program"));
        // releasedAt indexes the prompter's shown list: the entry just before the start of the new
        // program must be the success message.
        QCOMPARE(w.prompter.shown.at(inst.releasedAt - 1).text, kUpdated);
        QCOMPARE(inst.ended, 1);
        // Every request after the manifest asked for the executable, one per queued answer; for
        // example, "404 then the program" gives two.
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
        // Flips the lowest bit of the middle byte, which keeps the size but changes the content,
        // so only the hash check can refuse it.
        changed[changed.size() / 2] = static_cast<char>(changed.at(changed.size() / 2) ^ 1);
        // An empty behaviour falls back to the new version's, and the folder and cancel flags
        // default to off.
        const auto row = [&](const char *name, const QList<Answer> &download, const QString &reason,
                             const QByteArray &behaviour = QByteArray(), bool targetIsFolder = false,
                             bool cancel = false) {
            QTest::newRow(name) << download << (behaviour.isEmpty() ? newBehaviour : behaviour) << reason
                                << targetIsFolder << cancel;
        };
        // Two 404 answers exhaust the one retry, and the status text ends up in the message.
        row("404 twice", {TestHttpServer::status(404), TestHttpServer::status(404)}, QStringLiteral("Not Found"));
        row("server error", {TestHttpServer::status(500)}, QStringLiteral("server replied"));
        row("no answer (time-out)", {TestHttpServer::silence()}, QStringLiteral("gave no answer"));
        // cut announces a length but closes the connection before all the bytes arrive.
        row("cut short with a length", {TestHttpServer::cut(program.left(program.size() - 1000))},
            QStringLiteral("Connection closed"));
        // Without a length, a short body is caught by the size the manifest gives, and the message
        // names that size; even one byte short fails.
        row("short without a length", {TestHttpServer::withoutLength(program.left(program.size() - 100))},
            QStringLiteral("gives %1").arg(program.size()));
        row("one byte short without a length", {TestHttpServer::withoutLength(program.left(program.size() - 1))},
            QStringLiteral("gives %1").arg(program.size()));
        // One byte beyond the expected size is refused, whether or not the answer carries a
        // length.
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
        // Never answering runs into versionRunMs, set to 1000 ms in the test.
        row("program never answering --version", {TestHttpServer::ok(programThat("hang"))},
            QStringLiteral("did not answer \"--version\" within"), "hang");
        // A folder under the target name makes the final rename fail after a complete, valid
        // download.
        row("target name taken by a folder", {TestHttpServer::ok(program)}, QStringLiteral("could not be renamed"),
            QByteArray(), true);
        // drip sends the program in slow pieces, so the progress box is up long enough to be
        // cancelled.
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
        // Caps the "--version" run at 1000 ms so that the row that never answers ends quickly.
        inst.setup.versionRunMs = 1000;
        if (targetIsFolder) {
            QVERIFY(QDir(inst.dir.path()).mkpath(UpdateCheck::downloadTargetName() + QStringLiteral("/inside")));
        }
        // Snapshot of the folder, which every refused download must leave unchanged.
        const QStringList before = entries(inst.dir.path());
        w.prompter.answers << true;
        // Made before the check runs, so it is ready when the progress box appears.
        std::unique_ptr<CancelWhenShown> canceller;
        if (cancel)
            canceller = std::make_unique<CancelWhenShown>();

        QCOMPARE(UpdateCheck(inst.setup).checkForUpdates(true), Result::DownloadFailed);

        QCOMPARE(entries(inst.dir.path()), before); // nothing renamed, no partial file
        QCOMPARE(readAll(inst.executable), QByteArray("the running build"));
        QCOMPARE(w.prompter.messages().size(), 1);
        const QString text = w.prompter.messages().first();
        // The message is a fixed heading, a blank line and the reason, and it ends with the note
        // that nothing changed.
        QVERIFY2(text.startsWith(kDownloadFailed + QStringLiteral("\n\n")), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY2(text.endsWith(kUnchanged), qPrintable(text));
        QCOMPARE(w.prompter.texts(QStringLiteral("program")), QStringList());
        // releasedAt -1 means the database was never let go, and ended 0 means the program did not
        // end.
        QCOMPARE(inst.releasedAt, -1);
        QCOMPARE(inst.ended, 0);
        if (canceller) {
            QVERIFY(canceller->pressed);
            QVERIFY(canceller->barValue > 0); // the bar showed the download's progress
        }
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
        // Key and certificate files live in a temporary folder that is removed when the test
        // returns.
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
        // Skips rather than fails where openssl is missing or fails, after waiting up to 30 s.
        if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
            QSKIP("openssl cannot make a test certificate here");
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS library for Qt here");
        const QSslCertificate cert = QSslCertificate::fromPath(certFile).value(0);
        const QSslKey key(readAll(keyFile), QSsl::Ec);
        QVERIFY(!cert.isNull());
        QVERIFY(!key.isNull());
        // The server's TLS setup is the default configuration plus this certificate and key.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(cert);
        tls.setPrivateKey(key);
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        // Puts back the process-wide default on every way out of the slot, including a failed
        // check, so later tests keep the usual trust.
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(before); });
        // Only the trusted row adds the certificate as a CA to the client's default, so the other
        // row's handshake is refused.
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
            // An untrusted certificate ends in Failed with the no-connection message, not in
            // DownloadFailed, and the running build is left as it was.
            QCOMPARE(result, Result::Failed);
            QCOMPARE(readAll(inst.executable), QByteArray("the running build"));
            QCOMPARE(w.prompter.messages().size(), 1);
            QVERIFY(w.prompter.messages().first().startsWith(kNoConnection + QStringLiteral("\n\n")));
        }
    }
};

QTEST_MAIN(TestSelfUpdate)
#include "tst_selfupdate.moc"
