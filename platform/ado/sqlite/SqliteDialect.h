#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

// Rewrites the Access (Jet) SQL that the suite's programs write into SQL that
// SQLite runs with the functions and collations SqliteEngine registers
// (JET_CAT, JET_LEFT, JET_RIGHT, ISNULL, JETNOCASE, ...). It works on tokens,
// so text inside literals and bracketed names is never touched, and it takes
// time in proportion to the statement's length. A statement whose tokens
// hold nothing that needs the structure of the statement (the common INSERT,
// a SELECT without operators of Access) is only edited token by token.
//
// What changes: & concatenation, True/False, comparisons of yes/no columns,
// DELETE *, DISTINCTROW, TOP n [PERCENT], LEFT(, RIGHT( and ISNULL(, text
// functions compared with numbers, comparisons and sort terms of texts that
// carry no column's collation (COLLATE JETNOCASE, for Jet compares texts
// without regard to case), #date# literals, "text" literals, Mod, \ and ^,
// text + text, @@IDENTITY, SELECT ... INTO, the type names and index
// options of CREATE TABLE, ALTER TABLE ... ADD and CREATE INDEX, and the
// reset of a counter by ALTER COLUMN ... COUNTER(seed, step). Everything else
// passes as written (ALTER COLUMN otherwise, TRANSFORM, PARAMETERS).
class SqliteDialect
{
public:
    void setYesNoColumns(const QSet<QString>& lowerCaseNames);  // yes/no columns of the open database
    // Never throws. `readLiteralValue`, when given, tells whether the text
    // made depends on a literal's value (a yes/no column compared with a
    // number, the count of TOP), so that a statement that differs only in
    // its literals may translate otherwise.
    QString translate(QStringView accessSql, bool* readLiteralValue = nullptr) const;

private:
    QSet<QString> m_yesNoColumns;
    // The column part of every yes/no name, however a qualifier splits it:
    // a statement naming none of them has no yes/no comparison to rewrite.
    QSet<QString> m_yesNoColumnParts;
};
