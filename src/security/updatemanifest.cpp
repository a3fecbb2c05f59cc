/*
 * Turns an update manifest to and from its line-based text and signs or checks it. The signed
 * bytes are always rebuilt by signedText from the fields, never taken from the received text.
 * Verification therefore depends on parse reading each field back to the value the publisher
 * wrote. A publisher calls describe on the program file, then signWith, then toText; a reader
 * calls parse, then signedBy.
 */
#include "security/updatemanifest.h"

#include "core/errors.h"
#include "core/version.h"
#include "security/signing.h"

#include <QFileInfo>
#include <QList>

namespace brevanta
{

namespace
{
const QByteArray kHeader = "Brevanta update 1";
} // namespace

QByteArray UpdateManifest::signedText() const
{
    // toHex gives lower case and the size is printed without padding, so this text is canonical: a
    // file with "size=007" or upper-case hex parses to the same fields and is checked against this
    // form.
    return kHeader + "\nversion=" + version.toLatin1() + "\nsize=" + QByteArray::number(size) +
           "\nsha256=" + sha256.toHex() + '\n';
}

QByteArray UpdateManifest::toText() const
{
    return signedText() + "signature=" + signature.toBase64() + '\n';
}

bool UpdateManifest::parse(const QByteArray &text, UpdateManifest &out, QString &reason)
{
    // Trimming each line accepts CR LF endings and stray spaces; only trailing empty lines are
    // dropped, so an empty line inside the text still fails the line count.
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines)
        line = line.trimmed();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first() != kHeader) {
        reason = QStringLiteral("The update information does not start with \"%1\".").arg(QLatin1String(kHeader));
        return false;
    }
    const QList<QByteArray> keys{"version", "size", "sha256", "signature"};
    // Exactly the header and four fields in fixed order; an extra or missing key is refused, not
    // ignored.
    if (lines.size() != keys.size() + 1) {
        reason =
            QStringLiteral("The update information has %1 lines instead of %2.").arg(lines.size()).arg(keys.size() + 1);
        return false;
    }
    QList<QByteArray> values;
    for (int i = 0; i < keys.size(); ++i) {
        const QByteArray &line = lines.at(i + 1);
        if (!line.startsWith(QByteArray(keys.at(i) + '='))) {
            reason = QStringLiteral("Line %1 of the update information should give \"%2\".")
                         .arg(i + 2)
                         .arg(QLatin1String(keys.at(i)));
            return false;
        }
        values << line.mid(keys.at(i).size() + 1).trimmed();
    }
    UpdateManifest m;
    m.version = QString::fromLatin1(values.at(0));
    if (parseVersion(m.version).isNull()) {
        reason = QStringLiteral("The published version \"%1\" is not of the form MAJOR.MINOR.PATCH.").arg(m.version);
        return false;
    }
    bool isNumber = false;
    // toLongLong fails on anything but a whole number, e.g. "12 MB"; zero and negative sizes are
    // refused as well.
    m.size = values.at(1).toLongLong(&isNumber);
    if (!isNumber || m.size <= 0) {
        reason = QStringLiteral("The published size \"%1\" is not a number of bytes.")
                     .arg(QString::fromLatin1(values.at(1)));
        return false;
    }
    m.sha256 = QByteArray::fromHex(values.at(2));
    // fromHex skips characters that are not hex digits, so the bytes are turned back into hex and
    // compared with the lower-cased text; a character such as 'g' makes the two differ.
    if (values.at(2).size() != 2 * signing::kSha256Bytes || m.sha256.toHex() != values.at(2).toLower()) {
        reason = QStringLiteral("The published SHA-256 is not 64 hexadecimal digits.");
        return false;
    }
    m.signature = signing::fromBase64(values.at(3), signing::kSignatureBytes);
    if (m.signature.isEmpty()) {
        reason = QStringLiteral("The published signature is not %1 bytes in Base64.").arg(signing::kSignatureBytes);
        return false;
    }
    // out is assigned only here, so on any failure the caller's manifest keeps its previous
    // contents.
    out = m;
    return true;
}

bool UpdateManifest::signedBy(const QByteArray &publicKey) const
{
    return signing::verify(signedText(), signature, publicKey);
}

void UpdateManifest::signWith(const QByteArray &secretKey)
{
    signature = signing::sign(signedText(), secretKey);
}

UpdateManifest UpdateManifest::describe(const QString &programFile, const QString &version)
{
    if (parseVersion(version).isNull())
        throw AppError(QStringLiteral("The version \"%1\" is not of the form MAJOR.MINOR.PATCH.").arg(version));
    UpdateManifest m;
    m.version = version;
    // Hashing first means an unreadable file throws before its size is read; the signature stays
    // empty until signWith.
    m.sha256 = signing::sha256OfFile(programFile);
    m.size = QFileInfo(programFile).size();
    return m;
}

} // namespace brevanta
