#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

class CAdo;

// An install root of its own for the tests that run start-up as a real
// process: Exe/ with copies of the framework's test program under the
// names a test needs, Data/Orvela.ini, a window list of its own (a runtime
// folder of the root), and a fixture database on either engine.
class FrameworkRoot
{
public:
    // rootName is the root folder's own name inside the temporary folder.
    explicit FrameworkRoot(const QString& rootName = QStringLiteral("Orvela"));
    ~FrameworkRoot();

    QString root() const { return m_root; }
    QString exe() const { return m_root + QStringLiteral("/Exe"); }
    QString data() const { return m_root + QStringLiteral("/Data"); }
    QString iniPath() const { return data() + QStringLiteral("/Orvela.ini"); }
    QString reports() const { return m_root + QStringLiteral("/reports"); }
    QString keyFile() const;

    // Copies the test program into Exe under that name.
    void install(const QString& programName);
    void writeIni(const QString& section, const QString& key, const QString& value);
    // The clear text protected with the root's installation key.
    QString protect(const QString& clear);

    // The fixture tables with their rows, on the SQLite file Data/Orvela.mdb
    // (engine 0) or on a new database of the test cluster (engine 1: the ini
    // then names it, with protected server credentials).
    void createDatabase(qint16 engine);

    // The environment a program of this root runs in.
    QProcessEnvironment environment() const;

    struct Run
    {
        int exitCode = -1;       // -1: crashed or did not end
        QString errors;          // standard error: the notices it showed
        std::optional<QJsonObject> report;
    };
    // Runs a program of Exe with the command line as its one argument (none
    // when nullopt) and the password handed over the way ShellMod hands it.
    Run run(const QString& programName, const std::optional<QString>& commandLine,
            const std::optional<QByteArray>& password = std::nullopt, const QStringList& extraEnvironment = {});

    // Reports of programs that ran in this root, by program name.
    QList<QJsonObject> reportsOf(const QString& programName) const;

private:
    QTemporaryDir m_temp;
    QString m_root;
};

// The fixture's rows, made through the data object on an open database.
void createFixtureTables(CAdo& ado);
// The stored password of the user "Hashed" (its clear text).
inline const char* kHashedPassword = "Secreto1";
