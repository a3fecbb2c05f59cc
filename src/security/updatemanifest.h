#pragma once

#include <QByteArray>
#include <QString>

namespace brevanta
{

// What the publisher of an update vouches for: the program's version, its
// size and SHA-256, signed with the publisher's Ed25519 secret key. The file
// beside the program on the server reads
//
//     Brevanta update 1
//     version=5.0.1
//     size=48213344
//     sha256=<64 hexadecimal digits>
//     signature=<Base64 of the 64-byte signature>
//
// and the signature covers the first four lines exactly as toText() writes
// them, each ended by a line feed.
struct UpdateManifest {
    QString version;      // MAJOR.MINOR.PATCH
    qint64 size = 0;      // bytes of the program file
    QByteArray sha256;    // 32 bytes
    QByteArray signature; // 64 bytes; empty until signed

    // The bytes the signature covers.
    QByteArray signedText() const;
    // The whole manifest file.
    QByteArray toText() const;

    // Reads a manifest; on failure returns false and says why in reason.
    // The signature is not checked here.
    static bool parse(const QByteArray &text, UpdateManifest &out, QString &reason);

    // Whether the signature is publicKey's signature of signedText().
    bool signedBy(const QByteArray &publicKey) const;
    // Sets the signature (throws AppError for a bad key).
    void signWith(const QByteArray &secretKey);

    // The manifest of a program file (size and hash read from it, not signed);
    // throws AppError when the file cannot be read or the version is no
    // MAJOR.MINOR.PATCH.
    static UpdateManifest describe(const QString &programFile, const QString &version);
};

} // namespace brevanta
