#pragma once

#include "NoticeLog.h"
#include "ProgramEnded.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The launcher's session in this process on a fixture database of either
// engine (the parameter): an install root of its own (Exe, Data with the
// ini file, Help, Update), the suite's window list in a runtime folder of
// its own, the framework's fixture tables and the launcher's (users of
// every kind, reminders, the company's web account).
class LauncherSession : public ::testing::TestWithParam<qint16>
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString root() const { return m_root; }
    QString iniValue(const QString& section, const QString& key) const;
    void writeIni(const QString& section, const QString& key, const QString& value);
    // Usuarios.sClave of that row, by id.
    QString storedClave(qint32 nIdUsuario) const;
    qint32 idOf(const QString& exactName) const;

    NoticeLog m_notices;

private:
    QTemporaryDir m_temp;
    QString m_root;
};

// The users the launcher's fixture adds to the framework's, in clear.
inline const char* kClearPassword = "ViejaClave";
