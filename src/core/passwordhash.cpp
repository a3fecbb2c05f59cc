/*
 * Turns passwords into libsodium Argon2id strings and checks typed passwords against what is
 * stored, comparing plain-text values directly. Both hashing and checking start the library first
 * through initSodium.
 */
#include "core/passwordhash.h"

#include "core/errors.h"

#include <sodium.h>

namespace brevanta
{
namespace PasswordHash
{

namespace
{
void initSodium()
{
    // The static result is computed on the first call only. A failed start is not retried, so
    // every later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw AppError(QStringLiteral("The password library (libsodium) could not be started."));
}
} // namespace

QString hash(const QString &password)
{
    initSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES] = {};
    // The interactive costs: about a tenth of a second and 64 MiB per try.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw AppError(QStringLiteral("The password could not be protected: not enough memory for its hash."));
    // The string form is NUL-terminated ASCII inside the zeroed buffer, so Latin-1 reads it whole.
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

bool matches(const QString &stored, const QString &typed)
{
    if (!isHash(stored))
        return stored == typed;
    initSodium();
    const QByteArray h = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace PasswordHash
} // namespace brevanta
