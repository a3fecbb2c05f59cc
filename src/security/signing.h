#pragma once

#include <QByteArray>
#include <QString>

namespace brevanta
{

// Ed25519 signatures (libsodium) and SHA-256 hashes. Keys and signatures are
// raw bytes here; files and build settings carry them as Base64 text.
namespace signing
{
constexpr int kPublicKeyBytes = 32;
constexpr int kSecretKeyBytes = 64;
constexpr int kSignatureBytes = 64;
constexpr int kSha256Bytes = 32;

struct KeyPair {
    QByteArray publicKey;
    QByteArray secretKey;
};

// A new random key pair; throws AppError when the library cannot start.
KeyPair generateKeyPair();
// The detached signature of message; throws AppError for a key of the wrong size.
QByteArray sign(const QByteArray &message, const QByteArray &secretKey);
// Whether signature is publicKey's signature of message; false for keys or
// signatures of the wrong size.
bool verify(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);
// The public half of a secret key (libsodium keeps it in the secret key's second half).
QByteArray publicKeyOf(const QByteArray &secretKey);

QByteArray sha256(const QByteArray &data);
// The SHA-256 of a file, read in pieces; throws AppError naming the file when
// it cannot be read.
QByteArray sha256OfFile(const QString &path);

// Base64 text of exactly `bytes` bytes; an empty array for anything else.
QByteArray fromBase64(const QByteArray &text, int bytes);
} // namespace signing

} // namespace brevanta
