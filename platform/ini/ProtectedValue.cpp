/*
 * Keeps the installation key in a file and turns single strings into an authenticated encrypted
 * form and back, with libsodium's secretbox. ensureKeyFile makes the key once; protect and
 * unprotect then read the file anew on each call and wipe their copy of the key after use, so no
 * state lives between calls. Each public operation that uses libsodium asks sodiumReady first,
 * because the library must be initialised before its other functions. Failures travel two ways:
 * protect throws, while ensureKeyFile and unprotect return an empty or false result and fill the
 * optional reason.
 */
#include "ProtectedValue.h"

#include "Q4Error.h"

#include <sodium.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Carried by both failures of protect: the library that does not start and the key that cannot be
// read.
constexpr qint32 errPathFileAccess = 75;
constexpr mode_t kFolderMode = 0750;
constexpr mode_t kKeyMode = 0640;

bool sodiumReady()
{
    // sodium_init gives 0 the first time, 1 when it has already run and -1 on failure, so
    // repeating the call before each operation is harmless.
    return sodium_init() >= 0;
}

void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

// The key as the file holds it: one line of base64, 32 bytes once decoded.
std::optional<QByteArray> readKey(const QString& keyFile, QString* reason)
{
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly)) {
        setReason(reason, QStringLiteral("The installation key cannot be read: ") + keyFile + QStringLiteral(" - ")
                              + file.errorString());
        return std::nullopt;
    }
    // 32 bytes make 44 base64 characters and a newline, so 256 bytes are ample and a large wrong
    // file is not loaded whole. trimmed() drops the newline.
    QByteArray text = file.read(256).trimmed();
    QByteArray key = QByteArray::fromBase64(text);
    sodium_memzero(text.data(), size_t(text.size()));
    // fromBase64 skips characters that are not base64 instead of failing, so the decoded length is
    // the test for a usable key.
    if (key.size() != crypto_secretbox_KEYBYTES) {
        setReason(reason, QStringLiteral("The installation key file holds no key: ") + keyFile);
        return std::nullopt;
    }
    return key;
}

// True means that a key file is there, not that its content is good: an existing file counts as
// success unread, and ensureKeyFile reads it afterwards to decide.
bool writeNewKey(const QString& keyFile, QString* reason)
{
    const QByteArray path = QFile::encodeName(keyFile);
    // O_EXCL: of two programs making the key at once, one makes it and the
    // other reads that one.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kKeyMode);
    if (fd < 0) {
        if (errno == EEXIST)
            return true;
        setReason(reason, QStringLiteral("The installation key cannot be made: ") + keyFile + QStringLiteral(" - ")
                              + QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    QByteArray text = QByteArray(reinterpret_cast<const char*>(key), sizeof key).toBase64() + '\n';
    sodium_memzero(key, sizeof key);
    // The umask may have taken bits the group needs.
    bool ok = ::fchmod(fd, kKeyMode) == 0;
    // A short write counts as a failure too: the line is 45 bytes, 44 of base64 and the newline,
    // and anything less is no whole key.
    ok = ok && ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
    // fsync stands first so that it runs even after an earlier failure; "&& ok" then keeps that
    // failure.
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    sodium_memzero(text.data(), size_t(text.size()));
    // A partly written file must go, since the next ensureKeyFile would find it, make no new key
    // and fail on reading it.
    if (!ok) {
        ::unlink(path.constData());
        setReason(reason, QStringLiteral("The installation key cannot be written: ") + keyFile);
    }
    return ok;
}

} // namespace

QString ProtectedValue::keyFilePath(const QString& installRoot)
{
    return QDir(installRoot).filePath(QStringLiteral("Private/Orvela.key"));
}

bool ProtectedValue::ensureKeyFile(const QString& keyFile, QString* reason)
{
    if (!sodiumReady()) {
        setReason(reason, QStringLiteral("The cryptography library could not start"));
        return false;
    }
    if (!QFileInfo::exists(keyFile)) {
        const QString folder = QFileInfo(keyFile).absolutePath();
        // Only a folder made here gets kFolderMode; one that exists keeps its permissions.
        if (!QFileInfo::exists(folder)) {
            if (!QDir().mkpath(folder)) {
                setReason(reason, QStringLiteral("The folder of the installation key cannot be made: ") + folder);
                return false;
            }
            ::chmod(QFile::encodeName(folder).constData(), kFolderMode);
        }
        if (!writeNewKey(keyFile, reason))
            return false;
    }
    // Reading the key back checks a new file and an existing one alike, so true means that protect
    // could read it just now.
    return readKey(keyFile, reason).has_value();
}

// The result is the marker and the base64 of nonce, authentication tag and cipher text in one
// buffer. A text of 5 UTF-8 bytes gives 24 + 16 + 5 = 45 bytes, 60 base64 characters and, with the
// marker, 65 in all.
QString ProtectedValue::protect(const QString& clear, const QString& keyFile)
{
    QString reason;
    if (!sodiumReady())
        throw Q4Error(errPathFileAccess, QStringLiteral("ProtectedValue::protect The cryptography library could not start"));
    std::optional<QByteArray> key = readKey(keyFile, &reason);
    if (!key)
        throw Q4Error(errPathFileAccess, QStringLiteral("ProtectedValue::protect ") + reason);
    QByteArray message = clear.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A new nonce for each call: one key must not use a nonce twice. The same text therefore gives
    // a different result each time, and stored forms cannot be compared to see whether their texts
    // are equal.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
                          quint64(message.size()), nonce, reinterpret_cast<const unsigned char*>(key->constData()));
    sodium_memzero(message.data(), size_t(message.size()));
    sodium_memzero(key->data(), size_t(key->size()));
    return marker() + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> ProtectedValue::unprotect(const QString& stored, const QString& keyFile, QString* reason)
{
    if (!isProtected(stored)) {
        setReason(reason, QStringLiteral("The value is not in the protected form"));
        return std::nullopt;
    }
    if (!sodiumReady()) {
        setReason(reason, QStringLiteral("The cryptography library could not start"));
        return std::nullopt;
    }
    std::optional<QByteArray> key = readKey(keyFile, reason);
    if (!key)
        return std::nullopt;
    // Damaged base64 raises no error here; it shows below as too few bytes or a tag that does not
    // match.
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(marker().size()).toLatin1());
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    std::optional<QString> clear;
    // Exactly 40 bytes is valid: it is the protected empty text and returns an empty string, which
    // is not the same as nullopt.
    if (sealed.size() >= overhead) {
        QByteArray message(sealed.size() - overhead, '\0');
        const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
        // The length passed still includes the tag, so only the nonce is taken off. The tag is
        // checked before anything is decrypted, and on a mismatch clear stays unset.
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                       nonce + crypto_secretbox_NONCEBYTES, quint64(sealed.size() - crypto_secretbox_NONCEBYTES),
                                       nonce, reinterpret_cast<const unsigned char*>(key->constData()))
            == 0)
            clear = QString::fromUtf8(message);
        sodium_memzero(message.data(), size_t(message.size()));
    }
    sodium_memzero(key->data(), size_t(key->size()));
    if (!clear)
        setReason(reason, QStringLiteral("The protected value does not open with the installation key"));
    return clear;
}
