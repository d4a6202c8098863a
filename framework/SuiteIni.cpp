/*
 * Reads the suite's ini settings, converts them to numbers and Booleans, and opens the protected
 * ones. ReadSecret also moves a value found in an older form to the protected one, while
 * ReadFtpAccount opens only the password part of its text and writes nothing back.
 */
#include "SuiteIni.h"

#include "CUniversal.h"
#include "ProtectedValue.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QDebug>

namespace {

constexpr qint32 errPathFileAccess = 75;

QString opened(const QString& stored, const QString& keyFile, const QString& what)
{
    QString reason;
    const std::optional<QString> clear = ProtectedValue::unprotect(stored, keyFile, &reason);
    // The message carries the section and key in `what` and the reason, not the stored text.
    if (!clear)
        throw Q4Error(errPathFileAccess, what + QStringLiteral(": ") + reason);
    return *clear;
}

// An older value is written again in the protected form. The value read
// stays good when that cannot be done, so start-up goes on; the reason is
// logged without the value.
void rewriteProtected(CUniversal& universal, const QString& iniPath, const QString& section, const QString& key,
                      const QString& clear, const QString& keyFile)
{
    QString reason;
    // The key file has to exist before protect can use it; without it the ini file is left
    // untouched.
    if (!ProtectedValue::ensureKeyFile(keyFile, &reason)) {
        qWarning().noquote() << "SuiteIni:" << key << "stays in its older form:" << reason;
        return;
    }
    try {
        universal.File_IniWrite(iniPath, section, key, ProtectedValue::protect(clear, keyFile));
    } catch (const Q4Error& e) {
        qWarning().noquote() << "SuiteIni:" << key << "stays in its older form:" << e.Description();
    }
}

} // namespace

namespace SuiteIni {

double Number(const QString& value)
{
    return vbVal(value);
}

bool Boolean(const QString& value)
{
    bool ok = true;
    const bool result = vbToBool(QVariant(value), &ok);
    if (!ok)
        throw Q4Error(errTypeMismatch, QStringLiteral("No coinciden los tipos"));
    return result;
}

QString Read(CUniversal& universal, const QString& iniPath, const QString& section, const QString& key)
{
    return universal.File_IniRead(iniPath, section, key);
}

bool ReadBoolean(CUniversal& universal, const QString& iniPath, const QString& section, const QString& key)
{
    try {
        return Boolean(Read(universal, iniPath, section, key));
    } catch (const Q4Error& e) {
        // The type error alone does not tell which setting is wrong, so the section and key are
        // added to it.
        RaiseWithContext(QStringLiteral("SuiteIni::ReadBoolean"), QStringLiteral("[") + section + QStringLiteral("] ") + key, e);
    }
}

QString ReadSecret(CUniversal& universal, const QString& iniPath, const QString& section, const QString& key,
                   const QString& keyFile, OlderForm olderForm)
{
    const QString stored = Read(universal, iniPath, section, key);
    // This test comes first: "0" is not in the protected form, so it would otherwise be taken for
    // an older value and written back as a secret.
    if (stored == kNotSet)
        return stored;
    if (ProtectedValue::isProtected(stored))
        return opened(stored, keyFile, QStringLiteral("[") + section + QStringLiteral("] ") + key);
    // The same Str_Encrypt call turns a scrambled text back into the clear one. The stored text
    // does not show which older form it has, so the caller must name the right one; the result is
    // also what gets written back.
    const QString clear = olderForm == OlderScrambled ? universal.Str_Encrypt(stored) : stored;
    rewriteProtected(universal, iniPath, section, key, clear, keyFile);
    return clear;
}

QString ReadFtpAccount(CUniversal& universal, const QString& iniPath, const QString& keyFile)
{
    const QString stored = Read(universal, iniPath, kConsole, kErrorReportFtp);
    if (stored == kNotSet)
        return stored;
    // user ":" password "@" host; the protected password holds no "@" of its
    // own (base64), so the last "@" ends it in either form.
    const qsizetype colon = stored.indexOf(QLatin1Char(':'));
    const qsizetype at = stored.lastIndexOf(QLatin1Char('@'));
    // In "usr:p@ss@host" the colon is at 3 and the last "@" at 8, so the password is the 4
    // characters from 4 on, "p@ss". A text without a colon, or with no "@" after it, is returned
    // as it stands.
    if (colon < 0 || at < colon)
        return stored;
    const QString password = stored.mid(colon + 1, at - colon - 1);
    if (!ProtectedValue::isProtected(password))
        return stored;
    return stored.left(colon + 1) + opened(password, keyFile, QStringLiteral("[Console] ErrorReportFtp"))
           + stored.mid(at);
}

} // namespace SuiteIni
