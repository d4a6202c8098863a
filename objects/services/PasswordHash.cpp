#include "PasswordHash.h"

#include "Q4Error.h"

#include <sodium.h>

#include <QByteArray>

namespace {

constexpr qint32 errOutOfMemory = 7;

void requireSodium()
{
    // sodium_init is safe to call again; a negative answer means the
    // library cannot run at all on this system.
    if (sodium_init() < 0)
        throw Q4Error(errOutOfMemory, QStringLiteral("PasswordHash: the cryptography library could not start"));
}

// Compares two byte texts in a time that does not tell where they differ.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    return a.isEmpty() || sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QString PasswordHash::hash(const QString& password)
{
    requireSodium();
    QByteArray clear = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int result = crypto_pwhash_str_alg(out, clear.constData(), quint64(clear.size()),
                                             crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                             crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(clear.data(), size_t(clear.size()));
    if (result != 0)
        throw Q4Error(errOutOfMemory, QStringLiteral("PasswordHash::hash Out of memory"));
    return QString::fromLatin1(out);
}

bool PasswordHash::isHashed(const QString& stored)
{
    return stored.startsWith(marker());
}

bool PasswordHash::verify(const QString& stored, const QString& typed)
{
    if (!isHashed(stored))
        return sameBytes(stored.toUtf8(), typed.toUtf8());
    requireSodium();
    const QByteArray hashed = stored.toLatin1();
    QByteArray clear = typed.toUtf8();
    const bool matches = crypto_pwhash_str_verify(hashed.constData(), clear.constData(), quint64(clear.size())) == 0;
    sodium_memzero(clear.data(), size_t(clear.size()));
    return matches;
}
