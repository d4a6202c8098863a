#pragma once

#include <QString>

// The installation's default mail account, which the upgrade gives every
// branch that has none. The installation may set it in section DefaultMail
// of the ini file (keys Server, User, Password); a key it leaves unset
// reads the value the suite is delivered with.
struct MailDefaults
{
    QString server;
    QString user;
    QString password;

    static MailDefaults Read(const QString& iniFile);
};
