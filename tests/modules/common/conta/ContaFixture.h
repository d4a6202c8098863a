#pragma once

#include <QStringList>

#include <gtest/gtest.h>

class CAdo;

// Thrown by the program's end routine in these tests.
struct ContaProgramEnded
{
    int code;
};

// The money tables of the suite's schema on either engine (parameter 0 an
// SQLite file, 1 the test server), the session of user 1 of branch 0 in
// group 1, whose default boxes are 1 to 4, and movement types 1 (an entry)
// and 2 (an exit).
class ContaFixture : public ::testing::TestWithParam<qint16>
{
public:
    // What another connection (or another process) needs to open the
    // same database: the engine, data source, user and password.
    struct Connection
    {
        qint16 engine = 0;
        QString source, user, password;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    static CAdo& ado();
    static void exec(const QString& sql);
    static QString value(const QString& sql);
    static QStringList column(const QString& sql);

    static const Connection& connection();
};
