// The tool's dialect translation. Every rule works on tokens, so quoted
// texts and names are never changed, and each rewritten construct comes
// out as valid SQL of the target engine.

#include "Ado.h"

#include "DbTool.h"
#include "SqlToken.h"

namespace {

// Unquoted keywords pass this test too, since they are plain words; a caller that must tell a name
// from a keyword has to check that itself.
bool isNameToken(const SqlToken& t)
{
    return t.kind == SqlToken::Word || t.kind == SqlToken::QuotedName || t.kind == SqlToken::BracketName;
}

struct Range
{
    int from;
    int to;  // one past the last token
};

// Navigation over the tokens of one statement.
class TokenWalk
{
public:
    // Tokenizes once; the list is not changed afterwards, so token indexes and ranges stay valid
    // as long as the object lives.
    explicit TokenWalk(QStringView sql) : t(tokenizeSql(sql)) {}

    int count() const { return int(t.size()); }
    const SqlToken& at(int i) const { return t[i]; }

    // The next token that is not blank from i + 1 on, or `to`.
    int nextSig(int i, int to) const
    {
        // When i is already at or past `to`, the answer is i + 1 and so beyond `to`. Callers that
        // chain calls must therefore test with < or >=, not for equality with `to`.
        int j = i + 1;
        while (j < to && t[j].isSpace())
            ++j;
        return j;
    }
    int firstSig(int from, int to) const { return from < to && !t[from].isSpace() ? from : nextSig(from, to); }
    int prevSig(int i, int from = 0) const
    {
        // Answers from - 1 when nothing but blanks comes before, so the result must be compared
        // with `from` before it is used as an index.
        int j = i - 1;
        while (j >= from && t[j].isSpace())
            --j;
        return j;
    }
    bool isSymbolAt(int i, int to, QStringView s) const { return i < to && t[i].isSymbol(s); }
    bool isWordAt(int i, int to, QStringView w) const { return i < to && t[i].isWord(w); }

    // The ")" that closes the "(" at `open`, or -1 when the call is not
    // closed before `to`.
    int closing(int open, int to) const
    {
        // Expects `open` to stand on a "(": that one raises the depth to 1, and the ")" that
        // brings it back to 0 is the partner. Nested calls rise and fall in between.
        int depth = 0;
        for (int i = open; i < to; ++i) {
            if (t[i].isSymbol(u"("))
                ++depth;
            else if (t[i].isSymbol(u")") && --depth == 0)
                return i;
        }
        return -1;
    }

    // The arguments between "(" and its ")", split at the commas that stand
    // at the call's own depth.
    QVector<Range> arguments(int open, int close) const
    {
        QVector<Range> args;
        int depth = 0;
        int start = open + 1;
        // Depth counts from inside the call, so for IIF(a, F(b, c), d) the comma between b and c
        // is at depth 1 and three ranges result. The ranges keep the blanks around each argument.
        for (int i = open + 1; i < close; ++i) {
            if (t[i].isSymbol(u"("))
                ++depth;
            else if (t[i].isSymbol(u")"))
                --depth;
            else if (depth == 0 && t[i].isSymbol(u",")) {
                args.append({start, i});
                start = i + 1;
            }
        }
        // The last argument has no comma after it. An empty pair of parentheses also gives one
        // (empty) range, so the result holds at least one entry.
        args.append({start, close});
        return args;
    }

    QString raw(int from, int to) const
    {
        QString s;
        for (int i = from; i < to; ++i)
            s += t[i].text;
        return s;
    }

private:
    SqlTokens t;
};

// ---- functions, literals and keywords --------------------------------------

class FunctionTranslation
{
public:
    FunctionTranslation(QStringView sql, bool access) : w(sql), m_access(access) {}

    QString result()
    {
        // A rename replaces the whole statement, so it is tried before the word by word
        // translation; when it does not match, `renamed` is discarded.
        if (!m_access) {
            QString renamed;
            if (renameStatement(renamed))
                return renamed;
        }
        return render(0, w.count());
    }

private:
    // Translates a token range and calls itself, through word() and functionCall(), for arguments
    // that are rebuilt. `to` also bounds the look-ahead, so an argument is not influenced by what
    // follows it.
    QString render(int from, int to)
    {
        QString out;
        int i = from;
        while (i < to) {
            const SqlToken& tok = w.at(i);
            if (tok.kind == SqlToken::Word) {
                // word() may consume several tokens and answers the index to go on from, hence no
                // increment here.
                i = word(i, to, out);
                continue;
            }
            if (tok.isSymbol(u"+") && m_access && joinsText(i, from, to))
                out += QLatin1Char('&');
            else
                out += tok.text;
            ++i;
        }
        return out;
    }

    // A "+" beside a quoted text joins texts: on the embedded engine that is
    // the "&" operator, so that the result is text and never a sum.
    bool joinsText(int i, int from, int to) const
    {
        // Just the direct neighbours count: 'No. ' + Id becomes 'No. ' & Id, while in a + b
        // neither side is quoted and the sum stays.
        const int p = w.prevSig(i, from);
        const int n = w.nextSig(i, to);
        return (p >= from && w.at(p).kind == SqlToken::String) || (n < to && w.at(n).kind == SqlToken::String);
    }

    bool isMember(int i, int from, int to) const
    {
        // Recognizes a word used as a name: in t.True, True.x or AS True it belongs to a column,
        // table or alias and must not turn into a number.
        const int p = w.prevSig(i, from);
        const int n = w.nextSig(i, to);
        return (p >= from && (w.at(p).isSymbol(u".") || w.at(p).isWord(u"AS"))) || w.isSymbolAt(n, to, u".");
    }

    // Writes the translation of the word at i to `out` and answers the index of the first token
    // not yet consumed.
    int word(int i, int to, QString& out)
    {
        const SqlToken& tok = w.at(i);
        const int next = w.nextSig(i, to);
        const bool call = w.isSymbolAt(next, to, u"(");

        // Looks back from the start of the statement, index 0, so that a "." or AS standing before
        // the current range is still seen.
        if (!call && !isMember(i, 0, to)) {
            if (tok.isWord(u"TRUE")) {
                // Yes is stored as -1 by the embedded engine and as 1 in the server's columns, so
                // a comparison with TRUE needs the engine's own number.
                out += m_access ? QStringLiteral("-1") : QStringLiteral("1");
                return i + 1;
            }
            if (tok.isWord(u"FALSE")) {
                out += QStringLiteral("0");
                return i + 1;
            }
        }
        if (m_access && tok.isWord(u"DISTINCT")) {
            out += QStringLiteral("DISTINCTROW");
            return i + 1;
        }
        if (!m_access && tok.isWord(u"DISTINCTROW")) {
            out += QStringLiteral("DISTINCT");
            return i + 1;
        }
        if (!m_access && tok.isWord(u"DELETE") && w.isSymbolAt(next, to, u"*")) {
            // Drops the "*" but keeps the blanks before it, so that DELETE *FROM t gives DELETE
            // FROM t and the two words do not run together.
            out += tok.text + w.raw(i + 1, next);
            return next + 1;
        }
        if (!m_access && tok.isWord(u"LIKE") && next < to && w.at(next).kind == SqlToken::String) {
            // Works on a copy of the token: LIKE 'ab*' becomes LIKE 'ab%'. A pattern that is not a
            // literal directly after LIKE, such as a column or a parameter, is left as written.
            QString pattern = w.at(next).text;
            out += tok.text + w.raw(i + 1, next) + pattern.replace(QLatin1Char('*'), QLatin1Char('%'));
            return next + 1;
        }
        if (call)
            return functionCall(i, next, to, out);
        out += tok.text;
        return i + 1;
    }

    int functionCall(int i, int open, int to, QString& out)
    {
        const SqlToken& tok = w.at(i);
        // Replaces just the name and moves on by one token; the parentheses and arguments then
        // pass through the caller's loop and are translated there.
        const auto renameTo = [&](QStringView newName) {
            out += newName;
            return i + 1;
        };
        // For the embedded engine a change of name is enough, so this branch ends here and the
        // rewrites below apply to the server alone.
        if (m_access) {
            if (tok.isWord(u"UPPER"))
                return renameTo(u"UCASE");
            if (tok.isWord(u"SUBSTRING"))
                return renameTo(u"MID");
            out += tok.text;
            return i + 1;
        }
        if (tok.isWord(u"CHR"))
            return renameTo(u"CHAR");
        if (tok.isWord(u"UCASE"))
            return renameTo(u"UPPER");
        if (tok.isWord(u"MID"))
            return renameTo(u"SUBSTRING");

        // The remaining rewrites change the shape of the call and need its end; the plain renames
        // above do not.
        const int close = w.closing(open, to);
        if (close < 0) {
            // Not closed: the statement is left for the engine to refuse.
            out += tok.text;
            return i + 1;
        }
        const QVector<Range> args = w.arguments(open, close);
        if (tok.isWord(u"VAL") || tok.isWord(u"CSTR")) {
            const QString type = tok.isWord(u"VAL") ? QStringLiteral("SQL_VARIANT") : QStringLiteral("VARCHAR");
            // The argument is rendered, not copied, so nested calls are translated as well:
            // CSTR(MID(a, 1, 2)) gives CAST(SUBSTRING(a, 1, 2) AS VARCHAR). Going on after `close`
            // keeps the argument from being written twice.
            out += QStringLiteral("CAST(") + render(open + 1, close) + QStringLiteral(" AS ") + type
                + QLatin1Char(')');
            return close + 1;
        }
        // The number of arguments decides: ISNULL(a) is a test and becomes a IS NULL, while
        // ISNULL(a, 0) is the server's own replacement function and passes unchanged.
        if (tok.isWord(u"ISNULL") && args.size() == 1) {
            out += render(args[0].from, args[0].to).trimmed() + QStringLiteral(" IS NULL");
            // The ")" that separated the call from the next word is gone, so ISNULL(a)AND b needs
            // a blank to become a IS NULL AND b.
            if (close + 1 < to && !w.at(close + 1).isSpace() && w.at(close + 1).kind != SqlToken::Symbol)
                out += QLatin1Char(' ');
            return close + 1;
        }
        if (tok.isWord(u"IIF") && args.size() == 3) {
            // IIF(a = TRUE, 'x', 'y') becomes CASE WHEN a = 1 THEN 'x' ELSE 'y' END. An IIF inside
            // an argument is turned into a nested CASE by the same recursion.
            out += QStringLiteral("CASE WHEN ") + render(args[0].from, args[0].to).trimmed()
                + QStringLiteral(" THEN ") + render(args[1].from, args[1].to).trimmed() + QStringLiteral(" ELSE ")
                + render(args[2].from, args[2].to).trimmed() + QStringLiteral(" END");
            return close + 1;
        }
        // Any other function keeps its name, and its arguments are still translated by the
        // caller's loop.
        out += tok.text;
        return i + 1;
    }

    // sp_rename 'table.column', newname: the server engine renames a column
    // with ALTER TABLE ... RENAME COLUMN, and the new name keeps its spelling.
    bool renameStatement(QString& out) const
    {
        // Every mismatch answers false with `out` untouched, and the statement then goes through
        // the normal translation.
        const int to = w.count();
        int i = w.firstSig(0, to);
        if (w.isWordAt(i, to, u"EXEC") || w.isWordAt(i, to, u"EXECUTE"))
            i = w.nextSig(i, to);
        if (!w.isWordAt(i, to, u"sp_rename"))
            return false;
        const int source = w.nextSig(i, to);
        const int comma = w.nextSig(source, to);
        const int target = w.nextSig(comma, to);
        // The three indexes may lie beyond the end in a short statement; `source` and `target` are
        // compared with `to` before their tokens are read, and isSymbolAt does the same for the
        // comma.
        if (source >= to || w.at(source).kind != SqlToken::String || !w.isSymbolAt(comma, to, u",") || target >= to)
            return false;
        const QString from = w.at(source).stringValue();
        const qsizetype dot = from.indexOf(QLatin1Char('.'));
        // Refuses a text without a dot, with an empty table part or with an empty column part.
        if (dot <= 0 || dot == from.size() - 1)
            return false;
        QString newName;
        if (w.at(target).kind == SqlToken::String)
            newName = w.at(target).stringValue();
        else if (isNameToken(w.at(target)))
            newName = w.at(target).name();
        else
            return false;
        // 'Orders.Old', New gives ALTER TABLE [Orders] RENAME COLUMN [Old] TO [New]. Tokens after
        // the new name, such as a third argument, do not reach the output.
        out = QStringLiteral("ALTER TABLE [") + from.left(dot) + QStringLiteral("] RENAME COLUMN [")
            + from.mid(dot + 1) + QStringLiteral("] TO [") + newName + QLatin1Char(']');
        return true;
    }

    TokenWalk w;
    bool m_access;
};

// ---- types of table definitions --------------------------------------------

class TypeTranslation
{
public:
    // The flag runs opposite to the one of FunctionTranslation: here true means the server, there
    // true means the embedded engine.
    TypeTranslation(QStringView sql, bool server) : w(sql), m_server(server) {}

    QString result()
    {
        const int to = w.count();
        // What the next word should be. A definition runs through Name, Type and Clauses, and a
        // comma at the depth of the definitions starts again at Name; None leaves words alone as
        // far as types are concerned.
        enum Expect { None, Name, Type, Clauses } expect = None;
        int depth = 0;
        // Depth at which commas separate columns: 0 for a bare list or an ALTER TABLE, 1 inside
        // CREATE TABLE (...). The comma in DECIMAL(10, 2) lies one deeper and does not start a new
        // column.
        int defDepth = 0;
        bool createTable = false;
        const int first = w.firstSig(0, to);
        // A text that does not start with a statement keyword is taken as a bare list of
        // definitions, such as Id LONG, Title TEXT(50), and its first word is a column name.
        if (first < to && isNameToken(w.at(first)) && !isStatementWord(w.at(first)))
            expect = Name;

        QString out;
        for (int i = 0; i < to; ++i) {
            const SqlToken& tok = w.at(i);
            const int next = w.nextSig(i, to);
            if (tok.isSpace()) {
                out += tok.text;
                continue;
            }
            if (tok.isSymbol(u"(")) {
                ++depth;
                // The first "(" after CREATE TABLE opens the definitions. Clearing the flag keeps
                // later parentheses, such as those of a size, from being taken for it.
                if (createTable && depth == 1) {
                    defDepth = 1;
                    createTable = false;
                    expect = Name;
                }
                out += tok.text;
                continue;
            }
            if (tok.isSymbol(u")")) {
                --depth;
                out += tok.text;
                continue;
            }
            if (tok.isSymbol(u",")) {
                if (depth == defDepth)
                    expect = Name;
                out += tok.text;
                continue;
            }
            if (tok.kind != SqlToken::Word && !isNameToken(tok)) {
                out += tok.text;
                continue;
            }

            if (depth == 0 && tok.isWord(u"CREATE") && w.isWordAt(next, to, u"TABLE")) {
                // `expect` stays as it is, so the table's name is not mistaken for a column before
                // the "(" comes.
                createTable = true;
                out += tok.text;
                continue;
            }
            if (depth == 0 && tok.isWord(u"ADD")) {
                if (m_server && w.isWordAt(next, to, u"COLUMN")) {
                    out += tok.text;
                    i = next;  // " ADD COLUMN" is " ADD" on the server
                } else if (!m_server && !w.isWordAt(next, to, u"COLUMN") && !w.isWordAt(next, to, u"CONSTRAINT")) {
                    // ADD c TEXT must read ADD COLUMN c TEXT on the embedded engine; a constraint
                    // is added without that word.
                    out += tok.text + QStringLiteral(" COLUMN");
                } else {
                    out += tok.text;
                    if (w.isWordAt(next, to, u"COLUMN")) {
                        out += w.raw(i + 1, next + 1);
                        i = next;
                    }
                }
                // After ADD CONSTRAINT no column definition follows, so its words must not be read
                // as a name and a type.
                expect = w.isWordAt(next, to, u"CONSTRAINT") ? None : Name;
                continue;
            }
            if (depth == 0 && tok.isWord(u"ALTER") && w.isWordAt(next, to, u"COLUMN")) {
                out += w.raw(i, next + 1);
                // COLUMN is consumed together with ALTER, otherwise it would be taken for the
                // column's name and the real name for its type.
                i = next;
                expect = Name;
                continue;
            }
            // Only a DELETE followed by FROM or "*" is changed, so a clause such as ON DELETE
            // CASCADE passes unchanged.
            if (tok.isWord(u"DELETE")) {
                if (!m_server && w.isWordAt(next, to, u"FROM")) {
                    out += tok.text + QStringLiteral(" *");
                } else if (m_server && w.isSymbolAt(next, to, u"*")) {
                    out += tok.text;
                    i = next;
                } else {
                    out += tok.text;
                }
                continue;
            }

            // Runs before the type test, so a column named Text or Memo keeps its name. A table
            // constraint passes here too: CONSTRAINT counts as the name, and the word after it as
            // a type that is written unchanged unless it is one type() knows.
            if (expect == Name) {
                out += tok.text;
                expect = Type;
                continue;
            }
            if (expect == Type && tok.kind == SqlToken::Word) {
                i = type(i, to, out);
                // From here to the next separating comma no word is read as a type, so defaults
                // and other clauses keep their words.
                expect = Clauses;
                continue;
            }
            // The embedded engine's definitions carry no collation: VARCHAR(50) COLLATE x NULL
            // becomes VARCHAR(50) NULL. The blank before COLLATE goes too, as the one after the
            // collation's name remains.
            if (!m_server && tok.isWord(u"COLLATE") && next < to && isNameToken(w.at(next))) {
                trimTrailingBlank(out);
                i = next;
                continue;
            }
            // All three words must match, so NOT NULL is kept.
            if (!m_server && tok.isWord(u"NOT") && w.isWordAt(next, to, u"FOR")
                && w.isWordAt(w.nextSig(next, to), to, u"REPLICATION")) {
                trimTrailingBlank(out);
                i = w.nextSig(next, to);
                continue;
            }
            out += tok.text;
        }
        return out;
    }

private:
    static bool isStatementWord(const SqlToken& t)
    {
        for (QStringView s : {u"CREATE", u"ALTER", u"DROP", u"INSERT", u"UPDATE", u"DELETE", u"SELECT", u"EXEC"}) {
            if (t.isWord(s))
                return true;
        }
        return false;
    }

    static void trimTrailingBlank(QString& out)
    {
        while (!out.isEmpty() && out.back() == QLatin1Char(' '))
            out.chop(1);
    }

    // The type word at i and what belongs to it; returns the last index used.
    int type(int i, int to, QString& out)
    {
        // Unlike word(), this answers the last index consumed, because the loop in result() adds
        // one itself.
        const SqlToken& tok = w.at(i);
        const int next = w.nextSig(i, to);
        // A size is not consumed for the server: TEXT(50) writes NVARCHAR here and (50) follows
        // from the loop, while a bare TEXT gets its size here.
        const bool sized = w.isSymbolAt(next, to, u"(");
        if (m_server) {
            if (tok.isWord(u"DOUBLE"))
                out += QStringLiteral("FLOAT");
            else if (tok.isWord(u"BIT"))
                out += QStringLiteral("SMALLINT");
            else if (tok.isWord(u"SHORT") || tok.isWord(u"LONG"))
                out += QStringLiteral("INTEGER");
            else if (tok.isWord(u"TEXT"))
                // A sized text of Access is a sized text of the server; without
                // a size it is Access's default of 255 characters.
                out += sized ? QStringLiteral("NVARCHAR") : QStringLiteral("NVARCHAR(255)");
            else if (tok.isWord(u"MEMO"))
                out += QStringLiteral("NTEXT");
            else if (tok.isWord(u"CHAR") && sized)
                out += QStringLiteral("NVARCHAR");
            else
                out += tok.text;
            return i;
        }
        // Must come before the plain INTEGER rule, which would give LONG. INTEGER IDENTITY(1, 1)
        // NOT NULL becomes COUNTER NOT NULL: the seed and the step are skipped by answering the
        // index of the ")".
        if ((tok.isWord(u"INT") || tok.isWord(u"INTEGER")) && w.isWordAt(next, to, u"IDENTITY")) {
            out += QStringLiteral("COUNTER");
            int last = next;
            const int open = w.nextSig(next, to);
            if (w.isSymbolAt(open, to, u"(")) {
                const int close = w.closing(open, to);
                if (close > 0)
                    last = close;
            }
            return last;
        }
        if (tok.isWord(u"FLOAT"))
            out += QStringLiteral("DOUBLE");
        else if (tok.isWord(u"SMALLINT"))
            out += QStringLiteral("BIT");
        else if (tok.isWord(u"INTEGER"))
            out += QStringLiteral("LONG");
        else if (tok.isWord(u"NTEXT"))
            out += QStringLiteral("MEMO");
        else if (tok.isWord(u"NVARCHAR"))
            out += QStringLiteral("VARCHAR");
        else
            out += tok.text;
        return i;
    }

    TokenWalk w;
    bool m_server;
};

} // namespace

QString Ado::SQL_MutateFunctions(const QString& sql, qint16 engine)
{
    return FunctionTranslation(sql, engine == DbTool::engAccess).result();
}

QString Ado::SQL_MutateTypes(const QString& sql, qint16 engine)
{
    return TypeTranslation(sql, engine == DbTool::engSqlServer).result();
}

QString Ado::SQL_MutateFunctions(const QString& sql) const
{
    // The engine is read at each call, so a translation follows the engine the tool has at that
    // moment.
    return SQL_MutateFunctions(sql, m_tool.engine);
}

QString Ado::SQL_MutateTypes(QString& sql) const
{
    sql = SQL_MutateTypes(sql, m_tool.engine);
    return sql;
}

QStringList Ado::SplitScript(const QString& script)
{
    // Splitting by tokens keeps a ";" inside 'a;b' in its piece, because the quoted text is a
    // single token.
    QStringList pieces;
    QString piece;
    for (const SqlToken& t : tokenizeSql(script)) {
        if (t.isSymbol(u";")) {
            pieces.append(piece);
            piece.clear();
        } else {
            piece += t.text;
        }
    }
    // What follows the last ";" is a piece too: "a;b;" gives a, b and an empty piece, and an empty
    // script gives one empty piece.
    pieces.append(piece);
    return pieces;
}
