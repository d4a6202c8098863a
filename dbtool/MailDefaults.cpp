/*
 * Builds the default mail account from the ini file, one key at a time, and falls back to a
 * delivered value for a key that is not set.
 */
#include "MailDefaults.h"

#include "U_PartialCopy.h"

namespace {

QString setting(const QString& iniFile, const char* key, const char* delivered)
{
    const QString value = U_PartialCopy::File_IniRead(iniFile, QStringLiteral("DefaultMail"), QLatin1String(key));
    // File_IniRead answers "0" for a missing or empty key, so a key that really holds 0 also gets
    // the delivered value.
    return value == QLatin1String("0") ? QString::fromUtf8(delivered) : value;
}

} // namespace

MailDefaults MailDefaults::Read(const QString& iniFile)
{
    MailDefaults d;
    d.server = setting(iniFile, "Server", "smtp.orvela.net");
    d.user = setting(iniFile, "User", "orvela");
    d.password = setting(iniFile, "Password", "870391");
    return d;
}
