#pragma once

#include "FakeProgram.h"
#include "NoticeLog.h"
#include "ProgramEnded.h"

#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

class CAdo;

// The clinic's tables of those names (as ClinicFixture makes them), without
// their rows.
void createClinicTables(CAdo& ado, const QStringList& tables);

// A small clinic on either engine (parameter 0 SQLite file, 1 a new database
// on the test server of scripts/test.sh): three clients, four pets, breeds of
// two species sharing a name, the tables the cards read, in an install root
// of its own (Exe, Data with Pics, Docs and Reports, Export) that G points
// at, with the session of user "Admin" on 20240315. Exe/ holds a FakeProgram
// for every program of the suite; the end of the program throws
// ProgramEnded; a question is answered Yes.
class ClinicFixture : public ::testing::TestWithParam<qint16>
{
public:
    // A program's own session values, put back before every test as G's
    // are (register from a static of the program's test sources).
    static bool AddSessionReset(std::function<void()> reset);

protected:
    void SetUp() override;
    void TearDown() override;

    // Rows of the clinic.
    static void createClinic(CAdo& ado);
    // The fake of a program of the suite in Exe/.
    FakeProgram& program(const QString& name);
    // The command line the fake program got (empty: it did not run).
    QString commandLineOf(const QString& program) const;
    // Sets a row's sLock as another computer's stamp.
    void lockElsewhere(const QString& table, const QString& key, int id);
    QString lockOf(const QString& table, const QString& key, int id);
    // From now on the engine itself refuses every insert, update and delete
    // of that table (a trigger), as a failure in the middle of a write.
    void refuseWritesTo(const QString& table);

    QTemporaryDir m_root;
    // The database's data source and login, for a second connection to it.
    QString m_dataSource, m_dbUser, m_dbPassword;

private:
    std::map<QString, std::unique_ptr<FakeProgram>> m_programs;
};
