#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

// One lexical piece of an SQL statement. The dialect rewriters work on these
// so that text inside literals and quoted names is never touched.
struct SqlToken
{
    enum Kind {
        Space,          // blanks, line breaks and comments
        Word,           // a bare name or keyword
        QuotedName,     // "name"
        BracketName,    // [name]
        String,         // 'text' with '' for a quote
        Number,         // 12, 1.5, 1e3, .5
        DateLiteral,    // #12/31/2024# of Access SQL
        Variable,       // @@IDENTITY, @name
        Parameter,      // ?
        Symbol,         // operators and punctuation: ( ) , . ; = <> <= >= || etc.
    };

    Kind kind = Space;
    QString text;           // exactly as in the statement
    bool unterminated = false;  // a literal or quoted name without its closing mark

    bool isWord(QStringView keyword) const
    {
        return kind == Word && text.compare(keyword, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QStringView s) const { return kind == Symbol && text == s; }
    bool isSpace() const { return kind == Space; }
    // The name a Word, QuotedName or BracketName stands for, without its marks.
    QString name() const;
    // The value of a String literal, quotes undoubled.
    QString stringValue() const;
};

using SqlTokens = QVector<SqlToken>;

// One lexical piece as a place in the statement.
struct SqlLexeme
{
    SqlToken::Kind kind = SqlToken::Space;
    qsizetype start = 0;
    qsizetype length = 0;
    bool unterminated = false;
};

// Reads a statement piece by piece in place, with the lexical rules every
// reader of the suite's SQL shares; the pieces cover the text exactly.
class SqlLexer
{
public:
    explicit SqlLexer(QStringView sql) : m_sql(sql) {}
    // The next piece; false at the end of the text.
    bool next(SqlLexeme& lexeme);

private:
    QStringView m_sql;
    qsizetype m_pos = 0;
};

// Splits a statement into tokens; the concatenated texts give back the input
// exactly. Never fails: an unterminated literal runs to the end.
SqlTokens tokenizeSql(QStringView sql);
QString joinSqlTokens(const SqlTokens& tokens);
// A literal for a text value: quotes doubled, wrapped in quotes.
QString sqlQuote(QStringView value);
