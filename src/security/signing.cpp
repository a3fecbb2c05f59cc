/*
 * Wraps libsodium's Ed25519 calls and Qt's SHA-256 around QByteArray, converting Qt's char buffers
 * to the unsigned byte pointers libsodium takes. Key generation and signing start the library
 * first, and throw AppError when it cannot start or when a key has the wrong size. Verification
 * reports every such problem as false, so a caller can treat it like a bad signature. The static
 * asserts tie the header's size constants to libsodium's, so each size check here matches what the
 * library reads and writes.
 */
#include "security/signing.h"

#include "core/errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sodium.h>

namespace brevanta::signing
{

namespace
{
void startLibrary()
{
    // sodium_init returns 0 on the first start and 1 when the library is already started, so only
    // a negative result is a failure; calling it before each operation means callers need no
    // start-up order.
    if (sodium_init() < 0)
        throw AppError(QStringLiteral("The signature library (libsodium) could not start."));
}

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

unsigned char *bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}
} // namespace

static_assert(kPublicKeyBytes == crypto_sign_PUBLICKEYBYTES, "Ed25519 public key size");
static_assert(kSecretKeyBytes == crypto_sign_SECRETKEYBYTES, "Ed25519 secret key size");
static_assert(kSignatureBytes == crypto_sign_BYTES, "Ed25519 signature size");

KeyPair generateKeyPair()
{
    startLibrary();
    KeyPair pair;
    pair.publicKey.resize(kPublicKeyBytes);
    pair.secretKey.resize(kSecretKeyBytes);
    crypto_sign_keypair(bytes(pair.publicKey), bytes(pair.secretKey));
    return pair;
}

QByteArray sign(const QByteArray &message, const QByteArray &secretKey)
{
    // Checked before the key is used, since crypto_sign_detached reads exactly kSecretKeyBytes
    // from it; a 32-byte seed, for example, is refused here.
    if (secretKey.size() != kSecretKeyBytes)
        throw AppError(
            QStringLiteral("The secret key has %1 bytes instead of %2.").arg(secretKey.size()).arg(kSecretKeyBytes));
    startLibrary();
    QByteArray signature(kSignatureBytes, '\0');
    // In the detached form only the signature is written, not the message; passing nullptr skips
    // storing its length, which is always kSignatureBytes.
    crypto_sign_detached(bytes(signature), nullptr, bytes(message), static_cast<unsigned long long>(message.size()),
                         bytes(secretKey));
    return signature;
}

bool verify(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    if (signature.size() != kSignatureBytes || publicKey.size() != kPublicKeyBytes)
        return false;
    // Unlike startLibrary, a start failure gives false here instead of an exception, so verify
    // never throws.
    if (sodium_init() < 0)
        return false;
    // libsodium returns 0 only for a valid signature and -1 otherwise.
    return crypto_sign_verify_detached(bytes(signature), bytes(message),
                                       static_cast<unsigned long long>(message.size()), bytes(publicKey)) == 0;
}

QByteArray publicKeyOf(const QByteArray &secretKey)
{
    if (secretKey.size() != kSecretKeyBytes)
        return QByteArray();
    QByteArray key(kPublicKeyBytes, '\0');
    crypto_sign_ed25519_sk_to_pk(bytes(key), bytes(secretKey));
    return key;
}

QByteArray sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

QByteArray sha256OfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(
            QStringLiteral("\"%1\" cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the open file to its end in blocks; the extra error check catches a read that
    // stopped early, so a partly read file never yields a hash.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        throw AppError(
            QStringLiteral("\"%1\" cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return hash.result();
}

QByteArray fromBase64(const QByteArray &text, int size)
{
    // Trimming first accepts surrounding whitespace such as a final line feed in a key file;
    // AbortOnBase64DecodingErrors fails the whole decode on any invalid character, and the size
    // check turns, say, a 32-byte value where 64 are expected into an empty array.
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return QByteArray();
    return decoded.decoded;
}

} // namespace brevanta::signing
