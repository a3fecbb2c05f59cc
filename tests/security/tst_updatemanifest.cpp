/*
 * Tests the update manifest: its exact signed text layout, a signature that covers each field,
 * parsing that rejects malformed text with a readable reason, and the brevanta-sign program run as
 * a separate process. signedManifest builds a manifest for fixed program bytes and signs it with a
 * fresh key pair. signTool runs the program named by BREVANTA_SIGN and gathers its exit code and
 * output. The tool test runs keygen first, then publish, then verify, each using the files written
 * by the step before.
 */
#include "security/signing.h"
#include "security/updatemanifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;

namespace
{
QByteArray readAll(const QString &path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened, so a missing file fails any
    // comparison with non-empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

UpdateManifest signedManifest(const signing::KeyPair &keys)
{
    UpdateManifest m;
    m.version = QStringLiteral("5.0.1");
    m.size = 12345;
    m.sha256 = signing::sha256("the program");
    // Signed after all fields are set, since the signature covers version, size and hash.
    m.signWith(keys.secretKey);
    return m;
}

struct Run {
    // Stays −1 when the process did not finish in time or did not exit normally.
    int code = -1;
    QString out;
    QString err;
};

// Runs brevanta-sign with the arguments.
Run signTool(const QStringList &arguments)
{
    QProcess p;
    p.start(qEnvironmentVariable("BREVANTA_SIGN"), arguments);
    Run r;
    // Waits at most 30 seconds. On timeout, r is returned with code −1 and empty output.
    if (!p.waitForFinished(30000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}
} // namespace

class TestUpdateManifest : public QObject
{
    Q_OBJECT

private slots:
    void signedManifestReadsBack()
    {
        const signing::KeyPair keys = signing::generateKeyPair();
        const UpdateManifest m = signedManifest(keys);
        const QByteArray text = m.toText();
        // The signed text is the header line, version, size and lowercase hex hash. The signature
        // line follows only in toText.
        const QByteArray head = "Brevanta update 1\nversion=5.0.1\nsize=12345\nsha256=" + m.sha256.toHex() + '\n';
        QCOMPARE(m.signedText(), head);
        QCOMPARE(text, head + "signature=" + m.signature.toBase64() + '\n');
        UpdateManifest back;
        QString reason;
        QVERIFY2(UpdateManifest::parse(text, back, reason), qPrintable(reason));
        QCOMPARE(back.version, m.version);
        QCOMPARE(back.size, m.size);
        QCOMPARE(back.sha256, m.sha256);
        QVERIFY(back.signedBy(keys.publicKey));
        // A freshly generated other key must not verify the signature.
        QVERIFY(!back.signedBy(signing::generateKeyPair().publicKey));
        QCOMPARE(signing::publicKeyOf(keys.secretKey), keys.publicKey);
        // Windows line ends and a missing last line end read the same.
        QByteArray crlf = text;
        // Every line end becomes CR LF, and trimmed drops the final one. Parsing must still
        // succeed and the signature must still verify.
        crlf.replace("\n", "\r\n");
        QVERIFY(UpdateManifest::parse(crlf.trimmed(), back, reason));
        QVERIFY(back.signedBy(keys.publicKey));
    }

    void everyFieldIsSigned_data()
    {
        QTest::addColumn<int>("field");
        QTest::newRow("version") << 0;
        QTest::newRow("size") << 1;
        QTest::newRow("sha256") << 2;
        QTest::newRow("signature") << 3;
    }
    void everyFieldIsSigned()
    {
        QFETCH(int, field);
        const signing::KeyPair keys = signing::generateKeyPair();
        UpdateManifest m = signedManifest(keys);
        QVERIFY(m.signedBy(keys.publicKey));
        switch (field) {
        case 0:
            m.version = QStringLiteral("5.0.2");
            break;
        case 1:
            m.size += 1;
            break;
        case 2:
            // Flips the lowest bit of one byte. Changing a single bit of any field must break the
            // signature.
            m.sha256[0] = static_cast<char>(m.sha256.at(0) ^ 1);
            break;
        default:
            m.signature[10] = static_cast<char>(m.signature.at(10) ^ 1);
            break;
        }
        QVERIFY(!m.signedBy(keys.publicKey));
    }

    void unreadableManifests_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        const signing::KeyPair keys = signing::generateKeyPair();
        const QByteArray good = signedManifest(keys).toText();
        const auto with = [&](const QByteArray &from, const QByteArray &to) {
            QByteArray t = good;
            // Replaces in a copy of the good text, so each row changes only one thing.
            return t.replace(from, to);
        };
        QTest::newRow("a bare build number") << QByteArray("4") << "does not start with";
        QTest::newRow("empty") << QByteArray() << "does not start with";
        QTest::newRow("a web page") << QByteArray("<html>Not here</html>") << "does not start with";
        // Cutting before the signature leaves 4 lines, and the parser wants exactly 5.
        QTest::newRow("no signature") << good.left(good.indexOf("signature=")) << "lines instead of 5";
        // A sixth line is refused just like a missing one.
        QTest::newRow("an extra line") << good + "note=x\n"
                                       << "lines instead of 5";
        QTest::newRow("two parts of a version") << with("version=5.0.1", "version=5.0") << "MAJOR.MINOR.PATCH";
        QTest::newRow("a size that is no number") << with("size=12345", "size=12k") << "number of bytes";
        QTest::newRow("a size of 0") << with("size=12345", "size=0") << "number of bytes";
        // Inserting a 0 gives the hash one more digit than the 64 hex characters the parser
        // requires.
        QTest::newRow("a short hash") << with("sha256=", "sha256=0") << "64 hexadecimal";
        // '*' is not a Base64 character.
        QTest::newRow("a signature that is no Base64") << with("signature=", "signature=*") << "Base64";
        // Field order is fixed; the reason names the field expected at that line.
        QTest::newRow("fields swapped") << with("version=5.0.1\nsize=12345", "size=12345\nversion=5.0.1")
                                        << "should give \"version\"";
    }
    void unreadableManifests()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        UpdateManifest m;
        QString why;
        QVERIFY(!UpdateManifest::parse(text, m, why));
        // Only a part of the reason is matched, so the wording around it can vary.
        QVERIFY2(why.contains(reason), qPrintable(why));
    }

    void signToolPublishesABuild()
    {
        // Both programs come from the build through the environment; without them the test cannot
        // run.
        if (qEnvironmentVariable("BREVANTA_SIGN").isEmpty() || qEnvironmentVariable("BREVANTA_FAKEPROGRAM").isEmpty())
            QSKIP("BREVANTA_SIGN and BREVANTA_FAKEPROGRAM name no programs (run through ctest)");
        QTemporaryDir dir;
        const QString key = dir.filePath(QStringLiteral("publisher.key"));
        const Run made = signTool({QStringLiteral("keygen"), key});
        QCOMPARE(made.code, 0);
        // The secret key file must not be readable by group or others.
        QCOMPARE(QFile::permissions(key) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        // Takes the text after "public key: " up to the end of that line.
        const QString publicKey = made.out.section(QStringLiteral("public key: "), 1).section(QLatin1Char('\n'), 0, 0);
        // Decoding to exactly kPublicKeyBytes bytes shows the printed key is well-formed Base64 of
        // the right length.
        QCOMPARE(signing::fromBase64(publicKey.toLatin1(), signing::kPublicKeyBytes).size(), signing::kPublicKeyBytes);
        QVERIFY(made.out.contains(QStringLiteral("-DBREVANTA_UPDATE_PUBLIC_KEY=") + publicKey));
        // A key is never overwritten.
        const QByteArray secret = readAll(key);
        // A second keygen onto the same path fails with code 1 and leaves the secret unchanged.
        QCOMPARE(signTool({QStringLiteral("keygen"), key}).code, 1);
        QCOMPARE(readAll(key), secret);

        // A build that answers --version with "Brevanta 5.0.3".
        const QString program = dir.filePath(QStringLiteral("build/brevanta"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("build"))));
        const QByteArray programBytes =
            readAll(qEnvironmentVariable("BREVANTA_FAKEPROGRAM")) + "\nFAKE-BREVANTA:version 5.0.3\n";
        QVERIFY(writeFile(program, programBytes));
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        const QString site = dir.filePath(QStringLiteral("site/updates"));
        // site/updates does not exist yet, so publish has to create it.
        const Run published = signTool({QStringLiteral("publish"), key, program, site});
        QVERIFY2(published.code == 0, qPrintable(published.err));

        QCOMPARE(readAll(site + QStringLiteral("/brevanta")), programBytes);
        QVERIFY(QFileInfo(site + QStringLiteral("/brevanta")).isExecutable());
        // version.txt holds 50003 for the build that reports 5.0.3.
        QCOMPARE(readAll(site + QStringLiteral("/version.txt")), QByteArray("50003"));
        UpdateManifest m;
        QString reason;
        QVERIFY2(UpdateManifest::parse(readAll(site + QStringLiteral("/brevanta.manifest")), m, reason),
                 qPrintable(reason));
        QCOMPARE(m.version, QStringLiteral("5.0.3"));
        // The size is the byte count of the published program, including the appended marker line.
        QCOMPARE(m.size, programBytes.size());
        QCOMPARE(m.sha256, signing::sha256(programBytes));
        QVERIFY(m.signedBy(signing::fromBase64(publicKey.toLatin1(), signing::kPublicKeyBytes)));

        const QString manifestFile = site + QStringLiteral("/brevanta.manifest");
        QCOMPARE(signTool({QStringLiteral("verify"), publicKey, manifestFile, site + QStringLiteral("/brevanta")}).code,
                 0);
        // Another key, or another program, is refused.
        const QString otherKey = QString::fromLatin1(signing::generateKeyPair().publicKey.toBase64());
        // Verifying against another key fails, even with no program argument given.
        QCOMPARE(signTool({QStringLiteral("verify"), otherKey, manifestFile}).code, 1);
        // The secret key file's hash does not match the manifest, so verification fails.
        QCOMPARE(signTool({QStringLiteral("verify"), publicKey, manifestFile, key}).code, 1);
        // --as names the version of a build that cannot run here.
        const Run as =
            signTool({QStringLiteral("publish"), key, program, site, QStringLiteral("--as"), QStringLiteral("5.1.0")});
        QCOMPARE(as.code, 0);
        // The manifest is rewritten with the version given by --as.
        QVERIFY(UpdateManifest::parse(readAll(manifestFile), m, reason));
        QCOMPARE(m.version, QStringLiteral("5.1.0"));
        // A two-part version given to --as is refused with code 1.
        QCOMPARE(
            signTool({QStringLiteral("publish"), key, program, site, QStringLiteral("--as"), QStringLiteral("5.1")})
                .code,
            1);
    }
};

// Uses a core application without widgets, because these tests show no windows.
QTEST_GUILESS_MAIN(TestUpdateManifest)
#include "tst_updatemanifest.moc"
