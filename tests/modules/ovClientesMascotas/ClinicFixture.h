#pragma once

#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class CAdo;

// Thrown by the program's end routine in these tests.
struct ProgramEnded
{
    int code;
};

// Notices and status lines the screens showed, as the message log has them.
class NoticeLog
{
public:
    NoticeLog();
    ~NoticeLog();
    QStringList lines() const;
    bool contains(const QString& text) const;
};

// The clinic's tables of those names (as ClinicFixture makes them), without
// their rows.
void createClinicTables(CAdo& ado, const QStringList& tables);

// A small clinic on either engine (parameter 0 SQLite file, 1 the test
// server): three clients, four pets, breeds of two species sharing a name,
// the tables the cards read; Exe/ holds fake programs that record their
// command line.
class ClinicFixture : public ::testing::TestWithParam<qint16>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Rows of the clinic.
    static void createClinic(CAdo& ado);
    // The command line the fake program got (empty: it did not run).
    QString commandLineOf(const QString& program) const;
    // Sets a row's sLock as another computer's stamp.
    void lockElsewhere(const QString& table, const QString& key, int id);
    QString lockOf(const QString& table, const QString& key, int id);

    QTemporaryDir m_root;
};
