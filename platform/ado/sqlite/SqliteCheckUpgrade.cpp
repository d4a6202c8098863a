/*
 * Brings the column checks of existing SQLite tables up to date. SQLite cannot add such a
 * constraint to a table in place, so each table that needs it is renamed, created again from an
 * edited definition, refilled and given back its indexes, triggers and counter. Every rebuild has
 * its own transaction: a table that fails is rolled back and reported, and the loop goes on with
 * the next. The connection's foreign key and rename settings are changed around the whole loop,
 * not inside a transaction.
 */
#include "SqliteCheckUpgrade.h"

#include "JetColumnCheck.h"
#include "Q4Error.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <sqlite3.h>

namespace {

QString quotedName(const QString& name)
{
    // A quote inside the name is doubled: a"b becomes "a""b". The copy is needed because replace
    // changes its string in place.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString columnText(sqlite3_stmt* st, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

// A statement with up to one text parameter, all rows of its first columns.
class Query
{
public:
    Query(sqlite3* db, const char* sql, const QString& parameter = QString()) : m_db(db)
    {
        // When preparing fails SQLite leaves the statement null, so nothing leaks although the
        // destructor does not run after a throw here.
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw Q4Error(errUnspecified, QString::fromUtf8(sqlite3_errmsg(db)));
        if (sqlite3_bind_parameter_count(m_st) > 0) {
            const QByteArray p = parameter.toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy; the byte array is gone before the
            // first step.
            sqlite3_bind_text(m_st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        }
    }
    ~Query() { sqlite3_finalize(m_st); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool next()
    {
        const int rc = sqlite3_step(m_st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw Q4Error(errUnspecified, QString::fromUtf8(sqlite3_errmsg(m_db)));
        return rc == SQLITE_ROW;
    }
    QString text(int i) const { return columnText(m_st, i); }
    qint64 number(int i) const { return sqlite3_column_int64(m_st, i); }
    bool isNull(int i) const { return sqlite3_column_type(m_st, i) == SQLITE_NULL; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

void exec(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    // Runs several statements separated by semicolons and stops at the first that fails. The
    // message is copied and freed before the throw.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    const QString text = message ? QString::fromUtf8(message) : QString();
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throw Q4Error(errUnspecified, text);
}

qint64 rowCount(sqlite3* db, const QString& table)
{
    const QByteArray sql = (QStringLiteral("SELECT COUNT(*) FROM ") + quotedName(table)).toUtf8();
    Query q(db, sql.constData());
    q.next();
    return q.number(0);
}

QString definitionOf(sqlite3* db, const QString& table)
{
    Query q(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1", table);
    return q.next() ? q.text(0) : QString();
}

// The table constraints that give each column its check; empty when the
// table has checks already or none of its columns needs one.
QString missingChecks(sqlite3* db, const QString& table, const QString& definition)
{
    if (JetColumnCheck::hasChecks(definition) || JetColumnCheck::hasLegacyChecks(definition))
        return QString();
    QStringList checks;
    Query q(db, "SELECT name, type, pk FROM pragma_table_info(?1) ORDER BY cid", table);
    while (q.next()) {
        const QString type = q.text(1).trimmed().toUpper();
        if (q.number(2) > 0 && type == QLatin1String("INTEGER"))
            continue;  // the key: the row's own number
        const QString check = JetColumnCheck::clauseFor(quotedName(q.text(0)), type);
        if (!check.isEmpty())
            checks << check;
    }
    return checks.join(QStringLiteral(", "));
}

// The definition the table should have: its own with the checks of this
// version, or empty when it has them already.
QString checkedDefinition(sqlite3* db, const QString& table, const QString& definition)
{
    // Checks of an older version name the suite's own function, which plain
    // SQLite tools lack: they are written again with SQLite's functions.
    if (JetColumnCheck::hasLegacyChecks(definition))
        return JetColumnCheck::rewriteLegacyChecks(definition);
    const QString checks = missingChecks(db, table, definition);
    if (checks.isEmpty())
        return QString();
    // The last parenthesis closes the column list, even after a type such as VARCHAR(10), and
    // options behind it stay in place. Table constraints must follow the columns, so the checks go
    // right before it.
    const qsizetype closing = definition.lastIndexOf(QLatin1Char(')'));
    if (closing < 0)
        throw Q4Error(errUnspecified, QStringLiteral("the definition of the table cannot be read"));
    return definition.left(closing) + QStringLiteral(", ") + checks + definition.mid(closing);
}

// What goes away with the old table and must be put back. The counter has its own flag because 0
// is a possible value.
struct Companions
{
    QStringList definitions;  // indexes and triggers
    bool hasCounter = false;
    qint64 counter = 0;
};

Companions companionsOf(sqlite3* db, const QString& table)
{
    Companions c;
    // Indexes SQLite makes itself for UNIQUE or PRIMARY KEY have no SQL; they return with the
    // table definition.
    Query q(db, "SELECT sql FROM sqlite_schema WHERE tbl_name = ?1 AND type IN ('index', 'trigger') AND sql IS NOT NULL",
            table);
    while (q.next())
        c.definitions << q.text(0);
    // sqlite_sequence exists only once an AUTOINCREMENT table has been created; without this test
    // the next query would fail to prepare.
    Query exists(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'sqlite_sequence'");
    if (exists.next()) {
        Query seq(db, "SELECT seq FROM sqlite_sequence WHERE name = ?1", table);
        if (seq.next() && !seq.isNull(0)) {
            c.hasCounter = true;
            c.counter = seq.number(0);
        }
    }
    return c;
}

void rebuild(sqlite3* db, const QString& table, const QString& checked)
{
    // Read before the rename, after which the schema lists these entries under the other table
    // name.
    const Companions companions = companionsOf(db, table);
    const QString old = table + QStringLiteral("__before_checks");
    const qint64 rows = rowCount(db, table);

    exec(db, QStringLiteral("ALTER TABLE ") + quotedName(table) + QStringLiteral(" RENAME TO ") + quotedName(old));
    exec(db, checked);
    // SELECT * relies on equal column order, which holds because only constraints change. A row
    // that breaks a new check fails the insert and so the whole rebuild.
    exec(db, QStringLiteral("INSERT INTO ") + quotedName(table) + QStringLiteral(" SELECT * FROM ") + quotedName(old));
    if (rowCount(db, table) != rows)
        throw Q4Error(errUnspecified, QStringLiteral("%1 rows were copied of %2").arg(rowCount(db, table)).arg(rows));
    // The drop must come before the indexes and triggers are created, as the old ones still hold
    // their names. Creating triggers after the copy also keeps them from firing on the copied
    // rows.
    exec(db, QStringLiteral("DROP TABLE ") + quotedName(old));
    for (const QString& sql : companions.definitions)
        exec(db, sql);
    // Copying sets the counter only to the highest key present. If it stood at 120 and the last
    // row left is 100, key 101 would be given out a second time. The delete comes first because
    // sqlite_sequence does not enforce unique names.
    if (companions.hasCounter) {
        const QString name = QString(table).replace(QLatin1Char('\''), QLatin1String("''"));
        exec(db, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = '%1'; "
                                "INSERT INTO sqlite_sequence (name, seq) VALUES ('%1', %2)")
                     .arg(name)
                     .arg(companions.counter));
    }
}

} // namespace

SqliteCheckUpgrade::Outcome SqliteCheckUpgrade::run(sqlite3* db)
{
    Outcome outcome;
    QStringList tables;
    {
        // The names are collected and the query closed first, since the loop changes the very
        // schema being read.
        Query q(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' "
                    "ORDER BY rowid");
        while (q.next())
            tables << q.text(0);
    }
    // Renaming in the legacy way leaves the views that name a table alone;
    // the foreign keys of other tables must not follow the rename either.
    bool foreignKeys = false;
    {
        Query fk(db, "PRAGMA foreign_keys");
        foreignKeys = fk.next() && fk.number(0) != 0;
    }
    // SQLite ignores a change of foreign_keys inside a transaction, so this precedes BEGIN. With
    // enforcement on, DROP TABLE would also delete the rows first and set off actions in
    // referencing tables.
    exec(db, QStringLiteral("PRAGMA foreign_keys = OFF; PRAGMA legacy_alter_table = ON"));
    for (const QString& table : std::as_const(tables)) {
        try {
            const QString checked = checkedDefinition(db, table, definitionOf(db, table));
            if (checked.isEmpty())
                continue;
            // Outside the inner try: if the transaction cannot start, the table is reported
            // without a ROLLBACK.
            exec(db, QStringLiteral("BEGIN IMMEDIATE"));
            try {
                rebuild(db, table, checked);
                exec(db, QStringLiteral("COMMIT"));
                outcome.rebuilt << table;
            } catch (const Q4Error&) {
                // Called directly so that a failing ROLLBACK, for instance after SQLite has
                // already rolled back, does not replace the error being rethrown.
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        } catch (const Q4Error& e) {
            outcome.refused << table + QStringLiteral(": ") + e.Description();
        }
    }
    exec(db, QStringLiteral("PRAGMA legacy_alter_table = OFF; PRAGMA foreign_keys = ") + (foreignKeys ? u'1' : u'0'));
    return outcome;
}
