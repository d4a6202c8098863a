#pragma once

#include <QString>

#include <optional>

// Secrets that the suite's ini file keeps (server logins and passwords, the
// password of the error-report account) are stored encrypted with the key of
// the installation: "$sb1$" followed by the base64 of a random nonce and the
// authenticated cipher text (XSalsa20-Poly1305). The key is a file of the
// install root, outside the data folder that other computers may share, that
// only the owner and the group of the suite's users can read; a program
// without access to it cannot read the secrets.
class ProtectedValue
{
public:
    static QString marker() { return QStringLiteral("$sb1$"); }
    static bool isProtected(const QString& stored) { return stored.startsWith(marker()); }

    // <root>/Private/Orvela.key
    static QString keyFilePath(const QString& installRoot);

    // Makes the key file when there is none yet: the folder rwxr-x---, the
    // file rw-r----- (no one else may read it). False with the reason when
    // it cannot be made or an existing one is not a key.
    static bool ensureKeyFile(const QString& keyFile, QString* reason = nullptr);

    // The protected form of the text; raises error 75 when the key file
    // cannot be read (ensureKeyFile first to make one).
    static QString protect(const QString& clear, const QString& keyFile);

    // The clear text of a protected value; nothing when the key cannot be
    // read or the value was not made with it (changed, cut, another key).
    // reason tells which.
    static std::optional<QString> unprotect(const QString& stored, const QString& keyFile, QString* reason = nullptr);
};
