// brevanta-sign: the publisher's side of signed updates. Makes a key pair,
// signs a build and writes the files the update check reads from the server.
#include "core/errors.h"
#include "core/version.h"
#include "security/signing.h"
#include "security/updatemanifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTextStream>

using namespace brevanta;

namespace
{
const char *kUsage = "usage:\n"
                     "  brevanta-sign keygen SECRET-KEY-FILE\n"
                     "      Makes a new key pair: writes the secret key to SECRET-KEY-FILE (yours\n"
                     "      only; keep it off the web server) and prints the public key, which the\n"
                     "      program is built with: cmake -DBREVANTA_UPDATE_PUBLIC_KEY=<public key>\n"
                     "  brevanta-sign publish SECRET-KEY-FILE PROGRAM FOLDER [--as VERSION]\n"
                     "      Asks PROGRAM --version for its version (or takes VERSION), then writes\n"
                     "      into FOLDER (the server's /updates/ folder): the program as brevanta,\n"
                     "      brevanta.manifest (version, size, SHA-256, signature) and version.txt\n"
                     "      (a build number for older Brevantas).\n"
                     "  brevanta-sign verify PUBLIC-KEY MANIFEST [PROGRAM]\n"
                     "      Checks a manifest's signature, and the program's size and SHA-256.\n";

// QSaveFile writes to a temporary file and replaces path only on commit, so a failure at any step
// throws and leaves any earlier file at path untouched; empty permissions are left as they are.
void writeFile(const QString &path, const QByteArray &data, QFileDevice::Permissions permissions = {})
{
    // The permissions are set before the first byte (a secret key is never readable by others).
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || (permissions && !file.setPermissions(permissions)) ||
        file.write(data) != data.size() || !file.commit())
        throw AppError(
            QStringLiteral("\"%1\" cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

// The whole file is read into memory; a file that cannot be opened throws with the native path and
// the system's reason.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(
            QStringLiteral("\"%1\" cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return file.readAll();
}

int keygen(const QString &secretFile, QTextStream &out)
{
    // An existing file stops keygen before a key is made, so a secret key already in use is never
    // replaced by accident.
    if (QFileInfo::exists(secretFile))
        throw AppError(QStringLiteral("\"%1\" exists already; a key is never overwritten.").arg(secretFile));
    const signing::KeyPair pair = signing::generateKeyPair();
    // The secret key is stored as one Base64 line, readable and writable by the owner only;
    // publish reads it back with fromBase64.
    writeFile(secretFile, pair.secretKey.toBase64() + '\n', QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out << "secret key written to " << secretFile << "\npublic key: " << pair.publicKey.toBase64()
        << "\nbuild with: cmake -DBREVANTA_UPDATE_PUBLIC_KEY=" << pair.publicKey.toBase64() << " ...\n";
    return 0;
}

// The version the program prints for --version ("Brevanta 5.0.1").
QString askVersion(const QString &program)
{
    // The program gets ten seconds to finish; a timeout, crash or nonzero exit kills it and asks
    // for --as instead.
    QProcess process;
    process.start(QFileInfo(program).absoluteFilePath(), {QStringLiteral("--version")});
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        throw AppError(QStringLiteral("\"%1 --version\" did not answer; give the version with --as.").arg(program));
    }
    // Only the first line of standard output counts; for "Brevanta 5.0.1\n" line is "Brevanta
    // 5.0.1".
    const QString line = QString::fromLocal8Bit(process.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    const QString prefix = QStringLiteral("Brevanta ");
    // The text after the prefix must parse as a version, so "Brevanta 5.0.1" gives "5.0.1", while
    // "Brevanta beta" throws.
    if (!line.startsWith(prefix) || parseVersion(line.mid(prefix.size()).trimmed()).isNull())
        throw AppError(
            QStringLiteral("\"%1 --version\" printed \"%2\", not \"Brevanta MAJOR.MINOR.PATCH\".").arg(program, line));
    return line.mid(prefix.size()).trimmed();
}

int publish(const QString &secretFile, const QString &program, const QString &folder, QString version, QTextStream &out)
{
    // fromBase64 is given the expected key length, and an empty result means the file held no key
    // of that size.
    const QByteArray secret = signing::fromBase64(readFile(secretFile), signing::kSecretKeyBytes);
    if (secret.isEmpty())
        throw AppError(QStringLiteral("\"%1\" holds no secret key of brevanta-sign keygen.").arg(secretFile));
    if (version.isEmpty())
        version = askVersion(program);
    // The manifest takes its size and SHA-256 from the program file and is then signed with the
    // secret key.
    UpdateManifest manifest = UpdateManifest::describe(program, version);
    manifest.signWith(secret);
    // mkpath also makes missing parent folders and succeeds if the folder exists already.
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("The folder \"%1\" cannot be made.").arg(folder));
    const QDir dir(folder);
    // The program first, then the manifest that vouches for it: a check in
    // between still finds the old manifest, whose hash refuses the new file.
    const QByteArray data = readFile(program);
    // The program is read again after describe; a differing hash or size means the file changed in
    // between, and nothing is written.
    if (signing::sha256(data) != manifest.sha256 || data.size() != manifest.size)
        throw AppError(QStringLiteral("\"%1\" changed while it was read.").arg(program));
    writeFile(dir.filePath(QStringLiteral("brevanta")), data,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                  QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    writeFile(dir.filePath(QStringLiteral("brevanta.manifest")), manifest.toText());
    // Older Brevantas compare a whole number with their build number 3.
    const QVersionNumber v = parseVersion(version);
    // Each part takes two decimal places, so 5.0.1 gives 5*10000 + 0*100 + 1 = 50001, and 5.12.3
    // gives 51203.
    const qint64 build = v.majorVersion() * 10000LL + v.minorVersion() * 100LL + v.microVersion();
    writeFile(dir.filePath(QStringLiteral("version.txt")), QByteArray::number(build));
    out << "published Brevanta " << version << " (" << manifest.size << " bytes, SHA-256 " << manifest.sha256.toHex()
        << ") in " << QDir::toNativeSeparators(dir.absolutePath()) << "\n";
    return 0;
}

// The public key is passed as Base64 text on the command line, not as a file.
int verify(const QString &publicKeyText, const QString &manifestFile, const QString &program, QTextStream &out)
{
    const QByteArray key = signing::fromBase64(publicKeyText.toLatin1(), signing::kPublicKeyBytes);
    if (key.isEmpty())
        throw AppError(QStringLiteral("\"%1\" is no public key of brevanta-sign keygen.").arg(publicKeyText));
    UpdateManifest manifest;
    QString reason;
    // On failure parse fills reason, which becomes the error message as it is.
    if (!UpdateManifest::parse(readFile(manifestFile), manifest, reason))
        throw AppError(reason);
    if (!manifest.signedBy(key))
        throw AppError(QStringLiteral("The signature of \"%1\" is not this key's.").arg(manifestFile));
    // Without a PROGRAM argument, args.value(3) is empty and only the signature is checked.
    if (!program.isEmpty()) {
        // The manifest's own version is passed in, so only size and SHA-256 can differ from the
        // signed values.
        const UpdateManifest actual = UpdateManifest::describe(program, manifest.version);
        if (actual.size != manifest.size || actual.sha256 != manifest.sha256)
            throw AppError(QStringLiteral("\"%1\" is not the program the manifest describes.").arg(program));
    }
    out << "good signature: Brevanta " << manifest.version << ", " << manifest.size << " bytes\n";
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout), err(stderr);
    QString version;
    // "--as" may stand anywhere and is removed with its value; when it is the last argument it
    // stays, the argument count no longer matches, and the usage is shown.
    const qsizetype as = args.indexOf(QStringLiteral("--as"));
    if (as >= 0 && as + 1 < args.size()) {
        version = args.at(as + 1);
        args.remove(as, 2);
    }
    const QString command = args.value(0);
    try {
        // Each command needs its exact argument count; any other case falls through to the usage
        // and exit code 2.
        if (command == QLatin1String("keygen") && args.size() == 2)
            return keygen(args.at(1), out);
        if (command == QLatin1String("publish") && args.size() == 4)
            return publish(args.at(1), args.at(2), args.at(3), version, out);
        if (command == QLatin1String("verify") && (args.size() == 3 || args.size() == 4))
            return verify(args.at(1), args.at(2), args.value(3), out);
    } catch (const AppError &e) {
        err << "brevanta-sign: " << e.message() << "\n";
        return 1;
    }
    err << kUsage;
    return 2;
}
