#pragma once

#include <QString>

namespace brevanta
{

// Account passwords as the database keeps them. A protected password is a
// salted Argon2id hash in libsodium's string form, which names its method and
// its costs ("$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>"), so the method
// can change later without losing the old rows. Anything else is a password
// kept as plain text by a database that is not protected yet.
namespace PasswordHash
{

// The longest stored form (the column USERACCOUNT.PWD holds at least this).
constexpr int kMaxLength = 128;

// A new salted hash of password (UTF-8). Throws AppError when the hash
// cannot be made (out of memory).
QString hash(const QString &password);
// Whether stored is a hash this program can check (the "$argon2id$" form).
bool isHash(const QString &stored);
// Whether typed is the password of the stored value: a hash is checked
// against typed, a plain-text value compared exactly and case-sensitively.
bool matches(const QString &stored, const QString &typed);

} // namespace PasswordHash
} // namespace brevanta
