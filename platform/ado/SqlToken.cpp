/*
 * Cuts SQL text into pieces from left to right, choosing the kind of each by its first character
 * and, where needed, the one after it. The lexer only reports places in the text, while the
 * tokenizer gives each piece its own copy, so that tokens can be changed and joined into a
 * statement again. Comments and blanks are kept as pieces too. One quoting rule runs through it
 * all: a doubled closing mark stands for a single one, both in measuring a piece and in reading
 * its value.
 */
#include "SqlToken.h"

namespace {

inline bool isWordStart(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
    return c.isLetter();
}

// Digits and `$` may continue a word but not begin one. Letters beyond ASCII, such as é, are
// accepted in both places.
inline bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
            || u == u'$';
    return c.isLetterOrNumber();
}

// Length of a quoted piece starting at i, closed by `close`;
// a doubled closing mark stands for itself.
qsizetype quotedLength(QStringView s, qsizetype i, QChar close, bool& unterminated)
{
    // The length counts both marks: `'it''s'` gives 7, as the doubled quote is stepped over in one
    // go. Without a closing mark the piece takes the rest of the text.
    qsizetype j = i + 1;
    while (j < s.size()) {
        if (s[j] == close) {
            if (j + 1 < s.size() && s[j + 1] == close) {
                j += 2;
                continue;
            }
            unterminated = false;
            return j + 1 - i;
        }
        ++j;
    }
    unterminated = true;
    return s.size() - i;
}

qsizetype numberLength(QStringView s, qsizetype i)
{
    qsizetype j = i;
    while (j < s.size() && s[j].isDigit())
        ++j;
    if (j < s.size() && s[j] == QLatin1Char('.')) {
        ++j;
        while (j < s.size() && s[j].isDigit())
            ++j;
    }
    if (j < s.size() && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
        // The exponent counts only if a digit follows it. `1.5e-3` is 6 long, while `1e+` is 1
        // long and leaves the `e` to the caller.
        qsizetype k = j + 1;
        if (k < s.size() && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
            ++k;
        if (k < s.size() && s[k].isDigit()) {
            while (k < s.size() && s[k].isDigit())
                ++k;
            j = k;
        }
    }
    return j - i;
}

// An Access date literal: #...# holding digits, separators, blanks, colons
// and AM/PM letters, on one line.
qsizetype dateLiteralLength(QStringView s, qsizetype i)
{
    // Returns 0 when this is no date literal: a character that does not fit, an empty `##`, or no
    // closing mark within 40 characters. `#12/31/2024#` gives 12.
    for (qsizetype j = i + 1; j < s.size() && j - i < 40; ++j) {
        const QChar c = s[j];
        if (c == QLatin1Char('#'))
            return j > i + 1 ? j + 1 - i : 0;
        if (!(c.isDigit() || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char(':')
              || c == QLatin1Char(' ') || c == QLatin1Char('.') || c.isLetter()))
            return 0;
    }
    return 0;
}

const QStringView twoCharSymbols[] = {u"<>", u"<=", u">=", u"!=", u"||", u"::", u"==", u"!<", u"!>"};

} // namespace

QString SqlToken::name() const
{
    if (kind == QuotedName) {
        // An unterminated piece has only its opening mark to strip; taking two characters off
        // would lose the last one of the name.
        QString inner = text.mid(1, text.size() - (unterminated ? 1 : 2));
        return inner.replace(QLatin1String("\"\""), QLatin1String("\""));
    }
    if (kind == BracketName) {
        QString inner = text.mid(1, text.size() - (unterminated ? 1 : 2));
        return inner.replace(QLatin1String("]]"), QLatin1String("]"));
    }
    return text;
}

QString SqlToken::stringValue() const
{
    QString inner = text.mid(1, text.size() - (unterminated ? 1 : 2));
    return inner.replace(QLatin1String("''"), QLatin1String("'"));
}

// The order of the branches matters: comments are tested before symbols, or `--` would be read as
// two minus signs, and a dot before a digit goes to the numbers. Each call moves forward by at
// least one character, so a loop over it ends.
bool SqlLexer::next(SqlLexeme& out)
{
    const QStringView s = m_sql;
    const qsizetype i = m_pos;
    if (i >= s.size())
        return false;
    out = SqlLexeme();
    out.start = i;
    const QChar c = s[i];
    qsizetype len = 1;
    if (c.isSpace()) {
        out.kind = SqlToken::Space;
        while (i + len < s.size() && s[i + len].isSpace())
            ++len;
    } else if (c == QLatin1Char('-') && i + 1 < s.size() && s[i + 1] == QLatin1Char('-')) {
        out.kind = SqlToken::Space;
        // The line break is left out of the comment and starts the next piece.
        while (i + len < s.size() && s[i + len] != QLatin1Char('\n'))
            ++len;
    } else if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
        out.kind = SqlToken::Space;
        const qsizetype end = s.indexOf(u"*/", i + 2);
        len = end < 0 ? s.size() - i : end + 2 - i;
        out.unterminated = end < 0;
    } else if (c == QLatin1Char('\'')) {
        out.kind = SqlToken::String;
        len = quotedLength(s, i, QLatin1Char('\''), out.unterminated);
    } else if (c == QLatin1Char('"')) {
        out.kind = SqlToken::QuotedName;
        len = quotedLength(s, i, QLatin1Char('"'), out.unterminated);
    } else if (c == QLatin1Char('[')) {
        out.kind = SqlToken::BracketName;
        len = quotedLength(s, i, QLatin1Char(']'), out.unterminated);
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < s.size() && s[i + 1].isDigit())) {
        out.kind = SqlToken::Number;
        len = numberLength(s, i);
        if (len == 0)
            len = 1;
        // A number glued to letters (1abc) is part of a name.
        if (i + len < s.size() && isWordChar(s[i + len]) && !s[i + len].isDigit()) {
            out.kind = SqlToken::Word;
            while (i + len < s.size() && isWordChar(s[i + len]))
                ++len;
        }
    } else if (isWordStart(c)) {
        out.kind = SqlToken::Word;
        while (i + len < s.size() && isWordChar(s[i + len]))
            ++len;
    } else if (c == QLatin1Char('@')) {
        out.kind = SqlToken::Variable;
        while (i + len < s.size() && (s[i + len] == QLatin1Char('@') || isWordChar(s[i + len])))
            ++len;
    } else if (c == QLatin1Char('#') && (len = dateLiteralLength(s, i)) > 0) {
        out.kind = SqlToken::DateLiteral;
    } else if (c == QLatin1Char('?')) {
        out.kind = SqlToken::Parameter;
        len = 1;
    } else {
        out.kind = SqlToken::Symbol;
        // A `#` that starts no date arrives here with `len` set to 0 by the test above. Without
        // this reset the lexer would stay on the same character forever.
        len = 1;
        // Every two-character symbol ends in one of these.
        const auto mayEndSymbol = [](QChar next) {
            return next == u'>' || next == u'=' || next == u'<' || next == u'|' || next == u':';
        };
        if (i + 1 < s.size() && mayEndSymbol(s[i + 1])) {
            const QStringView two = s.mid(i, 2);
            for (QStringView sym : twoCharSymbols) {
                if (two == sym) {
                    len = 2;
                    break;
                }
            }
        }
    }
    out.length = len;
    m_pos = i + len;
    return true;
}

SqlTokens tokenizeSql(QStringView s)
{
    SqlTokens out;
    out.reserve(s.size() / 3 + 1);
    SqlLexer lexer(s);
    SqlLexeme l;
    while (lexer.next(l)) {
        SqlToken t;
        t.kind = l.kind;
        t.unterminated = l.unterminated;
        // The text is copied, so the tokens stay valid after the string behind the view is gone.
        t.text = s.mid(l.start, l.length).toString();
        out.append(std::move(t));
    }
    return out;
}

QString joinSqlTokens(const SqlTokens& tokens)
{
    QString out;
    qsizetype n = 0;
    for (const SqlToken& t : tokens)
        n += t.text.size();
    out.reserve(n);
    for (const SqlToken& t : tokens)
        out += t.text;
    return out;
}

// The reverse of `stringValue`: `O'Brien` becomes `'O''Brien'`, and an empty value gives two
// quotes.
QString sqlQuote(QStringView value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('\'');
    for (QChar c : value) {
        if (c == QLatin1Char('\''))
            out += QLatin1Char('\'');
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}
