/*
 * Translates a batch of SQL Server's SQL into PostgreSQL's, token by token. PgDialect holds what
 * is known of the schema: name spellings, columns spelled differently between tables, and column
 * types that need a conversion. For each text a Translator cuts it into tokens, runs passes that
 * note aliases and text to insert around tokens, then walks the statements and writes each
 * construct out, replaced or as it stands. What has no translation is passed on unchanged for the
 * server to judge. The result also tells which domains the text needs, which tables got yes/no
 * columns and whether the schema changes.
 */
#include "PgDialect.h"

#include "SqlToken.h"

#include <QSet>
#include <QVector>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Bare words that are never names, even when a table or column is called so
// (SQL Server needs brackets around such a name, and then it is one).
const std::vector<std::string>& keywordList()
{
    // Built once, at the first call. The order matters, as isKeyword() does a binary search with
    // the same byte-wise comparison that the sort uses.
    static const std::vector<std::string> words = [] {
        std::vector<std::string> w = {
              "add",      "all",         "alter",     "and",        "any",       "as",         "asc",
              "begin",    "between",     "by",        "cascade",    "case",      "cast",       "check",
              "clustered", "collate",    "column",    "commit",     "constraint", "convert",   "create",
              "cross",    "current",     "database",  "default",    "delete",    "desc",       "distinct",
              "drop",     "else",        "end",       "escape",     "except",    "exec",       "execute",
              "exists",   "false",       "fetch",     "first",      "for",       "foreign",    "from",
              "full",     "group",       "having",    "identity",   "if",        "in",         "index",
              "inner",    "insert",      "intersect", "into",       "is",        "join",       "key",
              "left",     "like",        "limit",     "next",       "nonclustered", "not",     "null",
              "offset",   "on",          "only",      "or",         "order",     "outer",      "over",
              "partition", "percent",    "primary",   "references", "right",     "rollback",   "row",
              "rows",     "select",      "set",       "some",       "table",     "then",       "ties",
              "top",      "tran",        "transaction", "true",     "truncate",  "union",      "unique",
              "update",   "using",       "values",    "view",       "when",      "where",      "with"};
        std::sort(w.begin(), w.end());
        return w;
    }();
    return words;
}

// Every word of a statement is looked up: an ASCII word (the usual one) is
// lowered into a small buffer and searched without making a text of it.
bool isKeyword(QStringView word)
{
    // The longest keyword, "nonclustered", has 12 letters; a keyword added to the list may have at
    // most 15, or the size test below turns it away.
    char lowered[16];
    if (word.size() >= qsizetype(sizeof lowered))
        return false;  // longer than any keyword, in any case
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        // The Kelvin sign, for one, has "k" as its lower case, so such a word needs the full
        // Unicode lowering before the search.
        if (c >= 0x80)  // its lower case may still spell a keyword
            return std::binary_search(keywordList().begin(), keywordList().end(),
                                      word.toString().toLower().toStdString());
        lowered[i] = char(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
    // The comparison takes string views on both sides, so no std::string is built for the word.
    return std::binary_search(keywordList().begin(), keywordList().end(),
                              std::string_view(lowered, size_t(word.size())),
                              [](std::string_view a, std::string_view b) { return a < b; });
}

// Tells a table constraint from a column in a definition list. A column with one of these names as
// a bare word is taken for a constraint and goes out without any type translation.
bool isTableConstraintStart(const SqlToken& t)
{
    return t.isWord(u"CONSTRAINT") || t.isWord(u"PRIMARY") || t.isWord(u"UNIQUE") || t.isWord(u"FOREIGN")
        || t.isWord(u"CHECK") || t.isWord(u"INDEX");
}

bool isSetOperator(const SqlToken& t)
{
    return t.isWord(u"UNION") || t.isWord(u"EXCEPT") || t.isWord(u"INTERSECT");
}

// A keyword passes here as well, since it is a word; where that matters the caller also asks
// isKeyword(), as collectAliases() does.
bool isNameToken(const SqlToken& t)
{
    return t.kind == SqlToken::Word || t.kind == SqlToken::BracketName || t.kind == SqlToken::QuotedName;
}

// A type as SQL Server writes it: a name and its arguments ("50", "MAX", "18", "2").
struct SqlType
{
    QString name;  // lower case
    QStringList args;
};

// SQL Server's date styles of CONVERT, as PostgreSQL's to_char patterns.
QString dateStylePattern(int style)
{
    // A style without a pattern, and the -1 that stands for no style, give an empty text, on which
    // castTarget() falls back to a plain cast.
    switch (style) {
    case 23: return QStringLiteral("YYYY-MM-DD");
    case 101: return QStringLiteral("MM/DD/YYYY");
    case 103: return QStringLiteral("DD/MM/YYYY");
    case 104: return QStringLiteral("DD.MM.YYYY");
    case 105: return QStringLiteral("DD-MM-YYYY");
    case 108: return QStringLiteral("HH24:MI:SS");
    case 111: return QStringLiteral("YYYY/MM/DD");
    case 112: return QStringLiteral("YYYYMMDD");
    case 120: return QStringLiteral("YYYY-MM-DD HH24:MI:SS");
    case 121: return QStringLiteral("YYYY-MM-DD HH24:MI:SS.MS");
    case 126: return QStringLiteral("YYYY-MM-DD\"T\"HH24:MI:SS.MS");
    default: return QString();
    }
}

// The types that can carry a length. ntext and text are left out because they take none; the
// callers test for them separately.
bool isTextType(const QString& n)
{
    return n == u"nvarchar" || n == u"varchar" || n == u"nchar" || n == u"char" || n == u"character"
        || n == u"sql_variant" || n == u"sysname";
}

bool isDateTimeType(const QString& n)
{
    return n == u"datetime" || n == u"smalldatetime" || n == u"datetime2" || n == u"date";
}

// A column's type in a table definition.
struct ColumnType
{
    QString sql;           // empty: the type is not known and stays as written
    bool bit = false;
    int textLength = -1;   // a nvarchar_N domain
    int binaryLength = -1; // a varbinary_N domain
};

// Maps a column's type for CREATE and ALTER TABLE. nvarchar(50) becomes the domain nvarchar_50 of
// the support schema, with textLength 50; the caller has to pass the result to noteDomains(), or
// nobody learns that this domain is needed. A type that matches no branch leaves sql empty, and
// the caller keeps the type as written.
ColumnType columnType(const SqlType& t, const QString& schema)
{
    const QString& n = t.name;
    const QString arg = t.args.value(0).trimmed();
    const bool max = arg.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0;
    ColumnType c;
    if (n == u"bit") {
        c.sql = schema + QStringLiteral(".bit");
        c.bit = true;
    } else if (n == u"tinyint" || n == u"smallint") {
        c.sql = QStringLiteral("smallint");
    } else if (n == u"int" || n == u"integer") {
        c.sql = QStringLiteral("integer");
    } else if (n == u"bigint") {
        c.sql = QStringLiteral("bigint");
    } else if (n == u"float") {
        // float(24) becomes real; float(25), float(53) and a bare float become double precision.
        c.sql = !arg.isEmpty() && arg.toInt() <= 24 ? QStringLiteral("real") : QStringLiteral("double precision");
    } else if (n == u"double" || n == u"double precision") {
        c.sql = QStringLiteral("double precision");
    } else if (n == u"real") {
        c.sql = QStringLiteral("real");
    } else if (n == u"money" || n == u"smallmoney") {
        c.sql = schema + QStringLiteral(".money");
    } else if (n == u"decimal" || n == u"numeric" || n == u"dec") {
        // A bare decimal becomes numeric(18,0) and decimal(10) becomes numeric(10,0), which are
        // SQL Server's defaults. PostgreSQL's bare numeric would keep whatever scale it is given.
        const QString p = arg.isEmpty() ? QStringLiteral("18") : arg;
        const QString s = t.args.size() > 1 ? t.args[1].trimmed() : QStringLiteral("0");
        c.sql = QStringLiteral("numeric(%1,%2)").arg(p, s);
    } else if (n == u"datetime" || n == u"smalldatetime") {
        c.sql = QStringLiteral("timestamp(3)");
    } else if (n == u"datetime2") {
        c.sql = QStringLiteral("timestamp(6)");
    } else if (n == u"datetimeoffset") {
        c.sql = QStringLiteral("timestamptz");
    } else if (n == u"date") {
        c.sql = QStringLiteral("date");
    } else if (n == u"time") {
        c.sql = QStringLiteral("time");
    } else if (n == u"uniqueidentifier") {
        c.sql = QStringLiteral("uuid");
    } else if (n == u"ntext" || n == u"text" || (isTextType(n) && max)
               || (n == u"sql_variant" && arg.isEmpty())) {
        // This branch has to stand before the one for texts with a length: "max" reads as the
        // number 0 there, and nvarchar(max) would end up as nvarchar_1.
        c.sql = schema + QStringLiteral(".ntext");
    } else if (isTextType(n)) {
        // Without a length SQL Server's table definitions mean one character.
        c.textLength = arg.isEmpty() ? 1 : qMax(1, arg.toInt());
        c.sql = schema + QStringLiteral(".nvarchar_") + QString::number(c.textLength);
    } else if (n == u"image" || ((n == u"varbinary" || n == u"binary") && max)) {
        c.sql = QStringLiteral("bytea");
    } else if (n == u"varbinary" || n == u"binary") {
        // As for texts, a missing length means 1 and a smaller or unreadable one is raised to 1,
        // so the domain's name is well formed.
        c.binaryLength = arg.isEmpty() ? 1 : qMax(1, arg.toInt());
        c.sql = schema + QStringLiteral(".varbinary_") + QString::number(c.binaryLength);
    } else if (n == u"xml") {
        c.sql = QStringLiteral("text");
    }
    return c;
}

// The target of CAST and CONVERT: how the converted expression is wrapped.
struct CastTarget
{
    QString prefix;  // before the expression
    QString suffix;  // after it
    bool known = false;
};

// Builds the text to put before and after a converted expression; wrap() then places both. The
// order of the branches carries meaning: a date style comes before the plain text casts, and what
// none of them takes goes through columnType(). When known is false the caller leaves the call as
// it is written.
CastTarget castTarget(const SqlType& t, const QString& schema, int style)
{
    const QString& n = t.name;
    const QString arg = t.args.value(0).trimmed();
    const bool max = arg.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0;
    const QString pattern = dateStylePattern(style);
    CastTarget c;
    c.known = true;
    if (n == u"sql_variant") {
        // What the suite casts to SQL_VARIANT is a number read from a text (VAL).
        c.prefix = schema + QStringLiteral(".val(");
        c.suffix = QStringLiteral(")");
    } else if ((isTextType(n) || n == u"ntext" || n == u"text") && !pattern.isEmpty()) {
        c.prefix = QStringLiteral("CAST(to_char(");
        c.suffix = QStringLiteral(", '") + pattern + QStringLiteral("') AS citext)");
    } else if (n == u"ntext" || n == u"text" || (isTextType(n) && max)) {
        c.prefix = QStringLiteral("CAST(");
        c.suffix = QStringLiteral(" AS citext)");
    } else if (isTextType(n)) {
        // Conversions cut a text to the length of the type (30 when none is given).
        const int length = arg.isEmpty() ? 30 : qMax(1, arg.toInt());
        // CAST(x AS nvarchar(5)) becomes CAST(CAST(x AS varchar(5)) AS citext): the inner cast
        // cuts the text, the outer one makes it compare without regard to case, as the columns do.
        c.prefix = QStringLiteral("CAST(CAST(");
        c.suffix = QStringLiteral(" AS varchar(%1)) AS citext)").arg(length);
    } else if (n == u"bit") {
        c.prefix = schema + QStringLiteral(".to_bit(");
        c.suffix = QStringLiteral(")");
    } else if (isDateTimeType(n) && !pattern.isEmpty()) {
        // CONVERT(datetime, s, 103) becomes CAST(to_timestamp(s, 'DD/MM/YYYY') AS timestamp(3));
        // the outer cast takes the time zone off that to_timestamp() adds.
        c.prefix = QStringLiteral("CAST(to_timestamp(");
        c.suffix = QStringLiteral(", '") + pattern + QStringLiteral("') AS timestamp(3))");
    } else {
        ColumnType col = columnType(t, schema);
        if (col.sql.isEmpty()) {
            c.known = false;
            return c;
        }
        // A cast does not report the domains it uses, so varbinary(20) must not turn into
        // varbinary_20, which might not exist; it becomes plain bytea. money becomes its base
        // number for the same place.
        if (n == u"money" || n == u"smallmoney")
            col.sql = QStringLiteral("numeric(19,4)");
        else if (n == u"varbinary" || n == u"binary")
            col.sql = QStringLiteral("bytea");
        c.prefix = QStringLiteral("CAST(");
        c.suffix = QStringLiteral(" AS ") + col.sql + QLatin1Char(')');
    }
    return c;
}

// 0x00FF: SQL Server's binary literal (the tokenizer reads it as a word).
bool isBinaryLiteral(const QString& word)
{
    // A bare "0x" passes, as the loop then has nothing to test; binaryLiteral() makes an empty
    // bytea of it.
    if (word.size() < 2 || word[0] != QLatin1Char('0') || (word[1] != QLatin1Char('x') && word[1] != QLatin1Char('X')))
        return false;
    for (qsizetype k = 2; k < word.size(); ++k) {
        if (!isxdigit(word[k].toLatin1()))
            return false;
    }
    return true;
}

QString binaryLiteral(const QString& word)
{
    // bytea takes whole bytes, so an odd number of digits gets a leading zero: 0xF becomes '\x0F'.
    QString hex = word.mid(2);
    if (hex.size() % 2)
        hex.prepend(QLatin1Char('0'));
    return QStringLiteral("'\\x%1'::bytea").arg(hex);
}

// A half-open run of token indexes. It may be empty, or hold nothing but space.
struct Range
{
    int from = 0;
    int to = 0;  // one past the last token
};

// Translates one text and is then spent, as output and notes pile up in its members. The
// constructor runs the passes that read the tokens, run() writes the output. The rule that ties
// both together: each token that is consumed goes through put(), replace() or drop() once, because
// these also write the text that a pass hung before or after that token. Writing to m_out directly
// adds text; skipping a token without drop() can lose an insertion.
class Translator
{
public:
    Translator(QStringView sql, const QHash<QString, QString>& names, const PgDialect::Spellings& ambiguous,
               const PgDialect::Targets& targets)
        : m_tokens(tokenizeSql(sql))
        , m_names(names)
        , m_ambiguous(ambiguous)
        , m_targets(targets)
        , m_schema(PgDialect::supportSchema())
    {
        // index() has to come first: the other passes move by nextSig(), closing() and depthAt(),
        // which read its tables. The last two passes are needed only when there are ambiguous
        // columns or columns with a conversion.
        index();
        collectAliases();
        if (!m_ambiguous.isEmpty())
            collectTables();
        if (!m_targets.isEmpty())
            markAssignments();
    }

    // Cuts the text at semicolons outside parentheses and hands each piece to statement(). The
    // round with i equal to n takes the piece after the last semicolon, which may be empty.
    // markAssignments() cuts in the same way, and the two have to agree.
    PgTranslation run()
    {
        const int n = count();
        int start = 0;
        for (int i = 0; i <= n; ++i) {
            if (i == n || (m_tokens[i].isSymbol(u";") && depthAt(i) == 0)) {
                statement(start, i);
                if (i < n)
                    put(i);
                start = i + 1;
            }
        }
        m_result.sql = m_out;
        return m_result;
    }

private:
    // ---- token structure -------------------------------------------------

    int count() const { return int(m_tokens.size()); }
    const SqlToken& tok(int i) const { return m_tokens[i]; }
    bool isSymbolAt(int i, QStringView s) const { return i >= 0 && i < count() && tok(i).isSymbol(s); }
    bool isWordAt(int i, QStringView w) const { return i >= 0 && i < count() && tok(i).isWord(w); }

    // Fills the tables by which the other methods move. The tokens f ( a ) get the depths 0, 0, 1,
    // 0, so both parentheses count as outside, and the two parentheses point at each other in
    // m_match. m_next and m_prev give the nearest token that is not space, with n and -1 for none.
    void index()
    {
        const int n = count();
        m_match.fill(-1, n);
        m_next.fill(n, n);
        m_prev.fill(-1, n);
        m_depth.fill(0, n);
        QVector<int> open;
        int last = -1;
        for (int i = 0; i < n; ++i) {
            m_prev[i] = last;
            m_depth[i] = int(open.size());
            if (tok(i).isSymbol(u"(")) {
                open.append(i);
            } else if (tok(i).isSymbol(u")") && !open.isEmpty()) {
                m_match[i] = open.last();
                m_match[open.takeLast()] = i;
                m_depth[i] = int(open.size());
            }
            if (!tok(i).isSpace())
                last = i;
        }
        // With n as the partner, closing() is at least `to` in any statement, so the usual test
        // "close >= to" catches a missing parenthesis.
        for (int i : open)
            m_match[i] = n;  // unterminated: runs to the end
        int next = n;
        for (int i = n - 1; i >= 0; --i) {
            m_next[i] = next;
            if (!tok(i).isSpace())
                next = i;
        }
        m_firstSig = next;
        m_lastSig = last;
    }

    int depthAt(int i) const { return m_depth[i]; }
    // nextSig() and prevSig() accept indexes outside the tokens: past the end, nextSig() keeps
    // giving count(). Chains such as nextSig(nextSig(i)) therefore need one test at their end,
    // before tok() is called with the result.
    int nextSig(int i) const { return i < 0 ? m_firstSig : (i < count() ? m_next[i] : count()); }
    int prevSig(int i) const { return i >= count() ? m_lastSig : (i < 0 ? -1 : m_prev[i]); }
    // Gives `to` when the range holds only space, unlike lastSigIn(), which gives -1; the callers
    // test accordingly.
    int firstSigIn(int from, int to) const
    {
        const int i = from < count() && !tok(from).isSpace() ? from : nextSig(from);
        return i < to ? i : to;
    }
    // The last significant token before `to`, not before `from`; -1 if none.
    int lastSigIn(int from, int to) const
    {
        int i = to - 1;
        while (i >= from && tok(i).isSpace())
            --i;
        return i >= from ? i : -1;
    }
    // Made for an opening parenthesis. A token without a partner gives count(), which reads as
    // "not closed".
    int closing(int open) const { return m_match[open] < 0 ? count() : m_match[open]; }

    // Ranges between the commas of [from, to) that stand outside parentheses.
    QVector<Range> splitTopLevel(int from, int to) const
    {
        // Parentheses are jumped over as a whole, so "a, f(b, c)" gives two ranges. An empty input
        // gives one empty range, not none. The comma before part k is the token at parts[k].from -
        // 1, and the callers write it from there.
        QVector<Range> parts;
        int start = from;
        for (int i = from; i < to; ++i) {
            if (tok(i).isSymbol(u"(")) {
                i = qMin(closing(i), to);
                if (i >= to)
                    break;
            } else if (tok(i).isSymbol(u",")) {
                parts.append({start, i});
                start = i + 1;
            }
        }
        parts.append({start, to});
        return parts;
    }

    // Arguments of a call whose parentheses are at `open` and `close`.
    QVector<Range> arguments(int open, int close) const
    {
        // Without this test f() would seem to have one argument, an empty one.
        if (firstSigIn(open + 1, close) >= close)
            return {};
        return splitTopLevel(open + 1, close);
    }

    // The text as it was written, with no translation of names or calls in it. Fit for numbers and
    // type arguments.
    QString rawText(int from, int to) const
    {
        QString s;
        for (int i = from; i < to && i < count(); ++i)
            s += tok(i).text;
        return s.trimmed();
    }

    // A type at `at`: a name, for DOUBLE a second word, and arguments in
    // parentheses. Returns the index after it.
    int parseType(int at, int to, SqlType& type) const
    {
        // "decimal(18, 2)" gives the name "decimal" and the arguments "18" and "2". The name is
        // lowered here, which lets columnType() and castTarget() compare it exactly.
        type.name = tok(at).name().toLower();
        int end = at + 1;
        int j = nextSig(at);
        if (type.name == u"double" && j < to && tok(j).isWord(u"PRECISION")) {
            type.name = QStringLiteral("double precision");
            end = j + 1;
            j = nextSig(j);
        }
        if (j < to && tok(j).isSymbol(u"(")) {
            const int close = closing(j);
            for (const Range& r : splitTopLevel(j + 1, qMin(close, to)))
                type.args.append(rawText(r.from, r.to));
            end = qMin(close + 1, to);
        }
        return end;
    }

    // ---- aliases ---------------------------------------------------------

    // Every name after AS (outside CAST) is an alias: written as given, and
    // later mentions of it without regard to case take that spelling.
    void collectAliases()
    {
        // A stack with one entry for each open parenthesis, true for that of a CAST. In
        // CAST((SELECT a AS b) AS int) the inner parenthesis pushes false, so b is an alias, while
        // the type after the outer AS is not.
        QVector<bool> castParen;
        for (int i = 0; i < count(); ++i) {
            const SqlToken& t = tok(i);
            if (t.isSymbol(u"(")) {
                const int p = prevSig(i);
                castParen.append(p >= 0 && (tok(p).isWord(u"CAST") || tok(p).isWord(u"TRY_CAST")));
            } else if (t.isSymbol(u")")) {
                if (!castParen.isEmpty())
                    castParen.removeLast();
            } else if (t.isWord(u"AS") && !(castParen.size() && castParen.last())) {
                const int j = nextSig(i);
                // In CREATE VIEW v AS SELECT the word after AS is no alias; the keyword test keeps
                // it out. A bracketed name passes whatever it spells.
                if (j < count() && isNameToken(tok(j))
                    && !(tok(j).kind == SqlToken::Word && isKeyword(tok(j).text))) {
                    m_asWritten.insert(j);
                    const QString name = tok(j).name();
                    // The first spelling stays for later mentions, while each place after an AS
                    // keeps its own through m_asWritten.
                    if (!m_aliases.contains(name.toLower()))
                        m_aliases.insert(name.toLower(), name);
                }
            }
        }
    }

    // ---- assigned values -----------------------------------------------------

    using Target = PgDialect::Target;
    using TargetColumns = QVector<QPair<QString, Target>>;

    // Finds the values that INSERT and UPDATE store into columns with a conversion and hangs the
    // calls around them. It has to be done before run(), as the insertions are read when the
    // tokens are written.
    void markAssignments()
    {
        const int n = count();
        int start = 0;
        for (int i = 0; i <= n; ++i) {
            if (i == n || (tok(i).isSymbol(u";") && depthAt(i) == 0)) {
                const int first = firstSigIn(start, i);
                if (first < i && tok(first).isWord(u"INSERT"))
                    markInsert(first, i);
                else if (first < i && tok(first).isWord(u"UPDATE"))
                    markUpdate(first, i);
                start = i + 1;
            }
        }
    }

    // The table named at `at` (t, [t], dbo.t); `at` moves past the name.
    const TargetColumns* targetTable(int& at, int to) const
    {
        // Null stands for two cases: no name here, or a table without converted columns. Both mean
        // that there is nothing to mark. After a qualifier, the name behind the dot counts.
        if (at >= to || !isNameToken(tok(at)))
            return nullptr;
        int name = at;
        if (isSymbolAt(nextSig(at), u".")) {
            name = nextSig(nextSig(at));
            if (name >= to || !isNameToken(tok(name)))
                return nullptr;
        }
        at = nextSig(name);
        const auto it = m_targets.constFind(tok(name).name().toLower());
        return it == m_targets.constEnd() ? nullptr : &it.value();
    }

    // The stored names are lower case already (see setColumnTypes()), so lowering the key is
    // enough. A column that is not in the list is left as it is.
    static Target targetOf(const TargetColumns& columns, const QString& column)
    {
        const QString key = column.toLower();
        for (const auto& [name, target] : columns) {
            if (name == key)
                return target;
        }
        return Target::AsItIs;
    }

    // The value in [from, to) goes through the support schema's conversion
    // into its column's type.
    void markValue(int from, int to, Target target)
    {
        const int first = firstSigIn(from, to);
        const int last = lastSigIn(from, to);
        if (target == Target::AsItIs || first >= to || last < 0)
            return;
        // DEFAULT is allowed only as a whole value, so a call around it would be a syntax error.
        // NULL needs no conversion.
        if (first == last && (tok(first).isWord(u"DEFAULT") || tok(first).isWord(u"NULL")))
            return;
        const QString function = target == Target::Whole ? QStringLiteral(".into_whole(") : QStringLiteral(".into_datetime(");
        // The call hangs on the first and last significant tokens, so a value of several tokens,
        // such as a + 1, is enclosed whole: into_whole(a + 1), with the schema in front.
        m_before[first].prepend(m_schema + function);
        m_after[last].append(QLatin1Char(')'));
    }

    // INSERT [INTO] t [(columns)] VALUES (...)[, (...)] | SELECT list ...
    void markInsert(int first, int to)
    {
        // Works out one target for each position, then marks the values at these positions. With a
        // column list the names decide; without one the positions are those of the table's columns
        // as setColumnTypes() got them.
        int at = nextSig(first);
        if (isWordAt(at, u"INTO"))
            at = nextSig(at);
        const TargetColumns* table = targetTable(at, to);
        if (!table)
            return;
        QVector<Target> targets;
        if (isSymbolAt(at, u"(")) {
            const int close = closing(at);
            // An unfinished column list leaves the statement unmarked; it is still translated and
            // the server reports it.
            if (close >= to)
                return;
            for (const Range& r : splitTopLevel(at + 1, close)) {
                const int name = lastSigIn(r.from, r.to);
                targets.append(name >= 0 && isNameToken(tok(name)) ? targetOf(*table, tok(name).name()) : Target::AsItIs);
            }
            at = nextSig(close);
        } else {
            for (const auto& column : *table)
                targets.append(column.second);
        }
        const auto markList = [&](const QVector<Range>& values) {
            // Stops at the shorter list, so a row with too many or too few values causes no
            // reading past the end and reaches the server as it is.
            for (int k = 0; k < values.size() && k < targets.size(); ++k)
                markValue(values[k].from, values[k].to, targets[k]);
        };
        if (isWordAt(at, u"VALUES")) {
            // Takes one row at a time: VALUES (1, 2), (3, 4) marks both, and the loop ends where
            // no comma follows a row.
            int row = nextSig(at);
            while (isSymbolAt(row, u"(") && closing(row) < to) {
                const int close = closing(row);
                markList(splitTopLevel(row + 1, close));
                row = nextSig(close);
                if (!isSymbolAt(row, u","))
                    break;
                row = nextSig(row);
            }
        } else if (isWordAt(at, u"SELECT")) {
            const QVector<Range> list = selectList(at, to);
            // A * gives columns whose number the statement does not show.
            for (const Range& r : list) {
                const int last = lastSigIn(r.from, r.to);
                if (last >= 0 && tok(last).isSymbol(u"*"))
                    return;
            }
            markList(list);
        }
    }

    // The items of a SELECT's list, none when the SELECT is one of a set
    // operation (the branches' types decide the value then).
    QVector<Range> selectList(int select, int to) const
    {
        // The depth of the SELECT itself is the yardstick: a FROM or UNION inside a subquery
        // stands deeper and is passed over.
        const int depth = depthAt(select);
        int from = nextSig(select);
        if (isWordAt(from, u"DISTINCT") || isWordAt(from, u"ALL"))
            from = nextSig(from);
        if (isWordAt(from, u"TOP")) {
            from = nextSig(from);
            if (isSymbolAt(from, u"("))
                from = closing(from);
            from = nextSig(from);
            if (isWordAt(from, u"PERCENT"))
                from = nextSig(from);
            if (isWordAt(from, u"WITH") && isWordAt(nextSig(from), u"TIES"))
                from = nextSig(nextSig(from));
        }
        int end = to;
        // The loop goes on after the end of the list is found, because a set operator further on,
        // as in SELECT a FROM t UNION SELECT b FROM u, has to void the whole list.
        for (int i = from; i < to; ++i) {
            if (depthAt(i) != depth || tok(i).kind != SqlToken::Word)
                continue;
            if (isSetOperator(tok(i)))
                return {};
            if (end == to
                && (tok(i).isWord(u"FROM") || tok(i).isWord(u"INTO") || tok(i).isWord(u"WHERE")
                    || tok(i).isWord(u"GROUP") || tok(i).isWord(u"HAVING") || tok(i).isWord(u"ORDER")))
                end = i;
        }
        return from < end ? splitTopLevel(from, end) : QVector<Range>();
    }

    // UPDATE t SET column = value, ... [FROM ...] [WHERE ...]
    void markUpdate(int first, int to)
    {
        int at = nextSig(first);
        const TargetColumns* table = targetTable(at, to);
        if (!table || !isWordAt(at, u"SET"))
            return;
        // The SET list ends at the first FROM, WHERE or OUTPUT at the statement's own depth; the
        // FROM of a subquery in a value does not end it.
        const int depth = depthAt(first);
        int end = to;
        for (int i = at; i < to; ++i) {
            if (depthAt(i) == depth
                && (tok(i).isWord(u"FROM") || tok(i).isWord(u"WHERE") || tok(i).isWord(u"OUTPUT"))) {
                end = i;
                break;
            }
        }
        // The first "=" of an item is the assignment, later ones belong to the value. The name is
        // the token just before it, so SET t.qty = 5 is looked up as qty.
        for (const Range& r : splitTopLevel(at + 1, end)) {
            int equals = -1;
            for (int i = r.from; i < r.to; ++i) {
                if (tok(i).isSymbol(u"=")) {
                    equals = i;
                    break;
                }
            }
            const int name = equals < 0 ? -1 : prevSig(equals);
            if (name >= r.from && isNameToken(tok(name)))
                markValue(equals + 1, r.to, targetOf(*table, tok(name).name()));
        }
    }

    // ---- output ------------------------------------------------------------

    void before(int i)
    {
        // The insertion is read and not removed, so a token written twice would repeat it.
        const auto it = m_before.constFind(i);
        if (it != m_before.constEnd())
            m_out += it.value();
    }
    void after(int i)
    {
        const auto it = m_after.constFind(i);
        if (it != m_after.constEnd())
            m_out += it.value();
    }
    // Writes a token as it stands, between its insertions.
    void put(int i)
    {
        before(i);
        m_out += tok(i).text;
        after(i);
    }
    void replace(int i, QStringView text)
    {
        before(i);
        m_out += text;
        after(i);
    }
    // A token that vanishes still gives its insertions. For an integer column, N'5' has the
    // opening of the into_whole call hung on the N; emitWord() drops the N, and the call is opened
    // all the same.
    void drop(int i)
    {
        before(i);
        after(i);
    }
    // The test against count() allows a `to` of one past a parenthesis that was never closed.
    void dropRange(int from, int to)
    {
        for (int i = from; i < to && i < count(); ++i)
            drop(i);
    }
    // Tokens [from, exprFrom) become `prefix`, [exprTo, last] become `suffix`,
    // the expression between is translated.
    void wrap(int from, int exprFrom, int exprTo, int last, QStringView prefix, QStringView suffix)
    {
        // For CAST(x AS int) the word CAST becomes "CAST(", the old parenthesis is dropped, x is
        // translated, "AS int" is dropped and the closing parenthesis becomes " AS integer)". As x
        // goes through emitRange(), calls nested in it are translated too.
        replace(from, prefix);
        dropRange(from + 1, exprFrom);
        emitRange(exprFrom, exprTo);
        dropRange(exprTo, last);
        replace(last, suffix);
    }

    // ---- statements --------------------------------------------------------

    void statement(int from, int to)
    {
        // Chooses the translation by the first two words. The special methods fall back to
        // emitRange() when the statement does not have the form they expect, so that names and
        // expressions are still translated.
        const int first = firstSigIn(from, to);
        if (first >= to) {
            emitRange(from, to);
            return;
        }
        const int second = nextSig(first);
        const SqlToken& t = tok(first);
        // Asked before the schema test below, since EXEC sp_databases changes nothing, while any
        // other EXEC counts as a change: the text does not tell what the procedure does.
        if (isDatabaseList(first, second, to)) {
            m_out += databaseListQuery();
            return;
        }
        if (t.isWord(u"CREATE") || t.isWord(u"ALTER") || t.isWord(u"DROP") || t.isWord(u"EXEC")
            || t.isWord(u"EXECUTE"))
            m_result.changesSchema = true;
        if (t.isWord(u"SELECT"))
            markSelectInto(first, to);
        if (t.isWord(u"CREATE") && isWordAt(second, u"TABLE")) {
            createTable(from, to, second);
        } else if (t.isWord(u"ALTER") && isWordAt(second, u"TABLE")) {
            alterTable(from, to, second);
        } else if (t.isWord(u"CREATE")) {
            // Every CREATE other than CREATE TABLE comes here; createIndex() looks for the word
            // INDEX itself and passes on the rest, such as CREATE VIEW.
            createIndex(from, to, second);
        } else if (t.isWord(u"DROP") && isWordAt(second, u"INDEX")) {
            dropIndex(from, to, second);
        } else if (t.isWord(u"SET") && isWordAt(second, u"IDENTITY_INSERT")) {
            identityInsert(from, to, second);
        } else if (t.isWord(u"DBCC") && isWordAt(second, u"CHECKIDENT")) {
            checkIdent(from, to, second);
        } else {
            emitRange(from, to);
        }
    }

    // "sp_databases", alone or after EXEC: the databases of the server that
    // take connections, by name, in the columns the procedure lists.
    bool isDatabaseList(int first, int second, int to) const
    {
        // The procedure's name has to be the last token of the statement; with anything after it
        // the text is translated as usual.
        const bool exec = tok(first).isWord(u"EXEC") || tok(first).isWord(u"EXECUTE");
        const int procedure = exec ? second : first;
        return isWordAt(procedure, u"sp_databases") && nextSig(procedure) >= to;
    }
    static QString databaseListQuery()
    {
        // The size is in kilobytes, hence the division by 1024. PostgreSQL refuses the size of a
        // database the user may not connect to and would fail the whole query, so such a row gets
        // a Null size.
        return QStringLiteral("SELECT datname::text AS \"DATABASE_NAME\", "
                              "CASE WHEN pg_catalog.has_database_privilege(oid, 'CONNECT') "
                              "THEN pg_catalog.pg_database_size(oid) / 1024 END AS \"DATABASE_SIZE\", "
                              "NULL::text AS \"REMARKS\" FROM pg_catalog.pg_database "
                              "WHERE NOT datistemplate AND datallowconn ORDER BY datname");
    }

    // SET IDENTITY_INSERT t ON | OFF. The server's identity columns take a
    // key a row brings at any time, so ON is nothing; OFF sets the table's
    // key numbering past its highest key, as SQL Server's identity follows
    // the keys written meanwhile.
    void identityInsert(int from, int to, int at)
    {
        const int name = nextSig(at);
        const int mode = nextSig(name);
        if (name >= to || !isNameToken(tok(name)) || mode >= to || nextSig(mode) < to
            || !(tok(mode).isWord(u"ON") || tok(mode).isWord(u"OFF"))) {
            emitRange(from, to);
            return;
        }
        // Nothing is written for ON, so that statement comes out empty; a semicolon after it is
        // still put by run().
        if (tok(mode).isWord(u"ON"))
            return;
        // The function takes the table's name as a text, so the name is quoted twice: as a name in
        // its known spelling, and then as a string.
        const QString known = lookup(tok(name).name());
        m_out += QStringLiteral("SELECT ") + m_schema + QStringLiteral(".identity_reset(")
            + sqlQuote(PgDialect::quoteName(known.isEmpty() ? tok(name).name() : known)) + QStringLiteral(")");
    }

    // DBCC CHECKIDENT(t, RESEED, 0) after emptying t: the next row gets key 1,
    // never 0 (no record). The numbering is set past the table's highest
    // key, which for an emptied table is a restart at 1. Other forms are
    // left to the server, which refuses them.
    void checkIdent(int from, int to, int at)
    {
        // Each step gives count() once the tokens run out, and otherwise a larger index than the
        // one before. The test of `close` comes first below, so the tok() calls after it have
        // valid indexes.
        const int open = nextSig(at);
        const int name = nextSig(open);
        const int comma1 = nextSig(name);
        const int reseed = nextSig(comma1);
        const int comma2 = nextSig(reseed);
        const int seed = nextSig(comma2);
        const int close = nextSig(seed);
        if (close >= to || nextSig(close) < to || !tok(open).isSymbol(u"(") || !isNameToken(tok(name))
            || !tok(comma1).isSymbol(u",") || !tok(reseed).isWord(u"RESEED") || !tok(comma2).isSymbol(u",")
            || tok(seed).text != u"0" || !tok(close).isSymbol(u")")) {
            emitRange(from, to);
            return;
        }
        const QString known = lookup(tok(name).name());
        m_out += QStringLiteral("SELECT ") + m_schema + QStringLiteral(".identity_reset(")
            + sqlQuote(PgDialect::quoteName(known.isEmpty() ? tok(name).name() : known)) + QStringLiteral(")");
    }

    // SELECT ... INTO NewTable creates that table under the name as written.
    void markSelectInto(int first, int to)
    {
        // Looks at the outer SELECT alone: parentheses are jumped over, and the search ends at
        // FROM because INTO stands before it.
        for (int i = first; i < to; i = nextSig(i)) {
            if (tok(i).isSymbol(u"(")) {
                i = closing(i);
                if (i >= to)
                    return;
            } else if (tok(i).isWord(u"INTO")) {
                const int j = nextSig(i);
                if (j < to && isNameToken(tok(j))) {
                    m_result.changesSchema = true;
                    // A name that is known already takes its known spelling in emitName(); a new
                    // one is kept as the statement writes it.
                    if (lookup(tok(j).name()).isEmpty())
                        m_asWritten.insert(j);
                }
                return;
            } else if (tok(i).isWord(u"FROM")) {
                return;
            }
        }
    }

    // CREATE [UNIQUE] [CLUSTERED|NONCLUSTERED] INDEX name ON t (columns):
    // a new name, and columns ordered as ORDER BY orders them.
    void createIndex(int from, int to, int at)
    {
        int i = at;
        bool unique = false;
        while (i < to && (tok(i).isWord(u"UNIQUE") || tok(i).isWord(u"CLUSTERED") || tok(i).isWord(u"NONCLUSTERED"))) {
            unique |= tok(i).isWord(u"UNIQUE");
            i = nextSig(i);
        }
        if (i >= to || !tok(i).isWord(u"INDEX")) {
            emitRange(from, to);
            return;
        }
        const int name = nextSig(i);
        // Without this entry a known name that differs in case would replace the index's own. A
        // missing name, where ON follows INDEX directly, is left out.
        if (name < to && isNameToken(tok(name)) && !isWordAt(name, u"ON"))
            m_asWritten.insert(name);
        // The first parenthesis after the name opens the column list, as the table before it has
        // none.
        int open = name;
        while (open < to && !tok(open).isSymbol(u"("))
            open = nextSig(open);
        if (open >= to || closing(open) >= to) {
            emitRange(from, to);
            return;
        }
        emitRange(from, open + 1);
        // (a, b DESC) becomes (a NULLS FIRST, b DESC NULLS LAST), the same order that
        // emitOrderBy() writes; an index in another Null order could not serve those sorts.
        orderedItems(open + 1, closing(open));
        put(closing(open));
        // SQL Server's unique indexes take one Null, as one value.
        if (unique)
            m_out += QStringLiteral(" NULLS NOT DISTINCT");
        // The call that follows has to come after a WHERE clause, but before trailing space. When
        // nothing follows the list, lastSigIn() gives -1 and the closing parenthesis is the last
        // token.
        const int last = qMax(lastSigIn(closing(open) + 1, to), closing(open));
        emitRange(closing(open) + 1, last + 1);
        // An index of a text column gets its twin of lowered texts for LIKE.
        if (name < to && isNameToken(tok(name)) && !isWordAt(name, u"ON"))
            m_out += QStringLiteral("; CALL %1.fold_index(%2)").arg(m_schema, sqlLiteral(quoteName(tok(name).name())));
        emitRange(last + 1, to);
    }

    // Doubles single quotes, so a name with an apostrophe stays one literal. The text is copied
    // first because replace() changes it in place.
    static QString sqlLiteral(const QString& text)
    {
        return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    }

    static QString quoteName(QStringView name) { return PgDialect::quoteName(name); }

    // The table name of CREATE/ALTER TABLE at `at`, past a "dbo." prefix.
    int tableNameAt(int at, int to) const
    {
        // The three tokens have to be adjacent. Another schema's prefix is not skipped, and the
        // caller then takes the prefix for the name. The prefix itself is removed later by
        // emitName().
        if (at + 2 < to && isNameToken(tok(at)) && tok(at).name().compare(u"dbo", Qt::CaseInsensitive) == 0
            && tok(at + 1).isSymbol(u".") && isNameToken(tok(at + 2)))
            return at + 2;
        return at;
    }

    void createTable(int from, int to, int tableWord)
    {
        const int nameAt = tableNameAt(nextSig(tableWord), to);
        const int open = nextSig(nameAt);
        if (nameAt >= to || !isNameToken(tok(nameAt)) || open >= to || !tok(open).isSymbol(u"(")) {
            emitRange(from, to);
            return;
        }
        const int close = closing(open);
        if (close >= to) {
            emitRange(from, to);
            return;
        }
        // The new table keeps its spelling even if a known name differs in case. define() makes
        // later mentions in the batch, such as an index on the table, find that spelling.
        m_asWritten.insert(nameAt);
        const QString table = tok(nameAt).name();
        define(table);
        bool hasPrimaryKey = false;
        // Looks through the whole definition, table constraints included. If no primary key is
        // there, columnDefinition() makes the identity column the key; a second PRIMARY KEY would
        // be refused.
        for (int i = open; i < close; ++i) {
            if (tok(i).isWord(u"PRIMARY") && isWordAt(nextSig(i), u"KEY"))
                hasPrimaryKey = true;
        }
        emitRange(from, open);
        put(open);
        const QVector<Range> defs = splitTopLevel(open + 1, close);
        bool anyBit = false;
        for (int k = 0; k < defs.size(); ++k) {
            if (k > 0)
                put(defs[k].from - 1);  // the comma
            // columnDefinition() also writes the column, so it must run for each one. Written with
            // || the loop would stop writing columns after the first yes/no column.
            anyBit |= columnDefinition(defs[k].from, defs[k].to, !hasPrimaryKey);
        }
        put(close);
        // ON [PRIMARY] and TEXTIMAGE_ON [PRIMARY] name SQL Server's file groups.
        for (int i = close + 1; i < to;) {
            // A name has to follow; the word and that name are dropped together. Anything else
            // after the definition goes through the usual translation.
            if ((tok(i).isWord(u"ON") || tok(i).isWord(u"TEXTIMAGE_ON")) && nextSig(i) < to
                && isNameToken(tok(nextSig(i)))) {
                const int j = nextSig(i);
                dropRange(i, j + 1);
                i = j + 1;
            } else {
                i = emitOne(i, to);
            }
        }
        if (anyBit)
            m_result.bitTables.append(table);
    }

    void alterTable(int from, int to, int tableWord)
    {
        const int nameAt = tableNameAt(nextSig(tableWord), to);
        if (nameAt >= to || !isNameToken(tok(nameAt))) {
            emitRange(from, to);
            return;
        }
        const QString known = lookup(tok(nameAt).name());
        // The table is reported whatever the action is, in its known spelling if it has one,
        // unlike in createTable(), which reports only tables with a yes/no column.
        m_result.bitTables.append(known.isEmpty() ? tok(nameAt).name() : known);
        const int action = nextSig(nameAt);
        emitRange(from, qMin(action, to));
        if (action >= to)
            return;
        const int target = nextSig(action);
        if (tok(action).isWord(u"ADD") && target < to && !isTableConstraintStart(tok(target))) {
            // ADD a, b -> ADD COLUMN a, ADD COLUMN b
            put(action);
            // In "ADD a int, b bit" there is no COLUMN to copy, so it is written after ADD, and
            // each comma becomes ", ADD COLUMN". The definitions start right after ADD or after
            // COLUMN, with their leading space.
            int defsFrom = action + 1;
            if (tok(target).isWord(u"COLUMN")) {
                emitRange(action + 1, target + 1);
                defsFrom = target + 1;
            } else {
                m_out += QStringLiteral(" COLUMN");
            }
            const QVector<Range> defs = splitTopLevel(defsFrom, to);
            for (int k = 0; k < defs.size(); ++k) {
                if (k > 0)
                    replace(defs[k].from - 1, u", ADD COLUMN");
                // The false keeps an added identity column from being made the primary key, which
                // the table may have already.
                columnDefinition(defs[k].from, defs[k].to, false);
            }
        } else if (tok(action).isWord(u"ALTER") && isWordAt(target, u"COLUMN")) {
            emitRange(action, target + 1);
            alterColumn(target + 1, to);
        } else {
            emitRange(action, to);
        }
    }

    // One column of CREATE TABLE or ALTER TABLE ADD; true for a yes/no column.
    bool columnDefinition(int from, int to, bool identityIsKey)
    {
        // Writes the name, the mapped type and then the rest word by word, leaving out what
        // PostgreSQL does not know. What has to be added for a yes/no or identity column follows
        // at the end, when the written clauses are known.
        const int nameAt = firstSigIn(from, to);
        if (nameAt >= to || isTableConstraintStart(tok(nameAt)) || !isNameToken(tok(nameAt))) {
            emitRange(from, to);
            return false;
        }
        emitRange(from, nameAt);
        // Goes around emitName() on purpose: a new column Id must not take the spelling ID that
        // another table has for it.
        replace(nameAt, PgDialect::quoteName(tok(nameAt).name()));
        define(tok(nameAt).name());
        const int typeAt = nextSig(nameAt);
        if (typeAt >= to || !isNameToken(tok(typeAt))) {
            emitRange(nameAt + 1, to);
            return false;
        }
        emitRange(nameAt + 1, typeAt);
        SqlType type;
        const int typeEnd = parseType(typeAt, to, type);
        const ColumnType col = columnType(type, m_schema);
        if (col.sql.isEmpty()) {
            emitRange(typeAt, typeEnd);
        } else {
            replace(typeAt, col.sql);
            dropRange(typeAt + 1, typeEnd);
        }
        noteDomains(col);

        bool notNull = false, hasDefault = false, identity = false;
        // Each branch consumes a whole clause and moves i past it. emitOne() takes what is left,
        // for example the expression of a DEFAULT.
        for (int i = typeEnd; i < to;) {
            const SqlToken& t = tok(i);
            const int j = nextSig(i);
            if (t.isWord(u"IDENTITY")) {
                i = identityClause(i, to);
                identity = true;
            } else if (t.isWord(u"NOT") && isWordAt(j, u"FOR") && isWordAt(nextSig(j), u"REPLICATION")) {
                // SQL Server's replication is meant here; the three words are taken together so
                // that the NOT is not left behind.
                dropRange(i, nextSig(j) + 1);
                i = nextSig(j) + 1;
            } else if (t.isWord(u"NOT") && isWordAt(j, u"NULL")) {
                notNull = true;
                emitRange(i, j + 1);
                i = j + 1;
            } else if (t.isWord(u"NULL") && col.bit) {
                drop(i++);  // a yes/no column is never Null
            } else if (t.isWord(u"COLLATE") && j < to) {
                dropRange(i, j + 1);  // the text columns compare as the support domains do
                i = j + 1;
            } else if (t.isWord(u"ROWGUIDCOL") || t.isWord(u"SPARSE")) {
                drop(i++);
            } else {
                if (t.isWord(u"DEFAULT"))
                    hasDefault = true;
                i = emitOne(i, to);
            }
        }
        // "active bit NULL" comes out with the support schema's bit type and NOT NULL DEFAULT 0.
        // The flags keep a clause the text already has from being written a second time.
        if (col.bit && !notNull)
            m_out += QStringLiteral(" NOT NULL");
        if (col.bit && !hasDefault)
            m_out += QStringLiteral(" DEFAULT 0");
        if (identity && identityIsKey)
            m_out += QStringLiteral(" PRIMARY KEY");
        return col.bit;
    }

    // IDENTITY [(seed, increment)] at `at`; returns the index after it.
    int identityClause(int at, int to)
    {
        // IDENTITY and IDENTITY(1, 1) need no options; IDENTITY(100, 5) adds (START WITH 100
        // INCREMENT BY 5). BY DEFAULT lets a row bring its own key, on which identityInsert()
        // relies.
        QString clause = QStringLiteral("GENERATED BY DEFAULT AS IDENTITY");
        int end = at + 1;
        const int open = nextSig(at);
        if (open < to && tok(open).isSymbol(u"(")) {
            // An unclosed parenthesis must not lead past the column's range, so the end is held to
            // its last token.
            const int close = qMin(closing(open), to - 1);
            const QVector<Range> args = arguments(open, close);
            const QString seed = args.size() > 0 ? rawText(args[0].from, args[0].to) : QStringLiteral("1");
            const QString step = args.size() > 1 ? rawText(args[1].from, args[1].to) : QStringLiteral("1");
            if (seed != u"1" || step != u"1")
                clause += QStringLiteral(" (START WITH %1 INCREMENT BY %2)").arg(seed, step);
            end = close + 1;
        }
        replace(at, clause);
        dropRange(at + 1, end);
        return end;
    }

    // ALTER TABLE t ALTER COLUMN c type [NULL | NOT NULL], from the name on.
    void alterColumn(int from, int to)
    {
        // Puts the type change and the Null rule into one statement. "qty int NOT NULL" becomes
        // "qty" TYPE integer USING "qty"::integer, ALTER COLUMN "qty" SET NOT NULL.
        const int nameAt = firstSigIn(from, to);
        const int typeAt = nextSig(nameAt);
        if (nameAt >= to || typeAt >= to || !isNameToken(tok(nameAt)) || !isNameToken(tok(typeAt))) {
            emitRange(from, to);
            return;
        }
        // The spelling for the tables of this text comes first, then the general one, then the
        // name as written: the quoted name has to match the existing column exactly.
        QString known = columnSpelling(nameAt, tok(nameAt).name());
        if (known.isEmpty())
            known = lookup(tok(nameAt).name());
        const QString column = PgDialect::quoteName(known.isEmpty() ? tok(nameAt).name() : known);
        SqlType type;
        const int typeEnd = parseType(typeAt, to, type);
        const ColumnType col = columnType(type, m_schema);
        if (col.sql.isEmpty()) {
            emitRange(from, to);
            return;
        }
        noteDomains(col);
        int nullability = 0;  // 1 NOT NULL, -1 NULL
        for (int i = typeEnd; i < to; i = nextSig(i)) {
            if (tok(i).isWord(u"NOT") && isWordAt(nextSig(i), u"NULL")) {
                nullability = 1;
                // Moves onto the NULL of NOT NULL, and the loop then steps past it. Otherwise the
                // next round would read that NULL as a clause of its own and turn the 1 into -1.
                i = nextSig(i);
            } else if (tok(i).isWord(u"NULL")) {
                nullability = -1;
            }
        }
        emitRange(from, nameAt);
        QString sql = column + QStringLiteral(" TYPE ") + col.sql + QStringLiteral(" USING ");
        if (col.bit) {
            // Existing Nulls become 0 in the same step, as the SET NOT NULL that follows would
            // fail on them.
            sql += QStringLiteral("COALESCE(%1.to_bit(%2), 0)::%3").arg(m_schema, column, col.sql);
            sql += QStringLiteral(", ALTER COLUMN %1 SET DEFAULT 0, ALTER COLUMN %1 SET NOT NULL").arg(column);
        } else {
            sql += column + QStringLiteral("::") + col.sql;
            if (nullability > 0)
                sql += QStringLiteral(", ALTER COLUMN %1 SET NOT NULL").arg(column);
            else if (nullability < 0)
                sql += QStringLiteral(", ALTER COLUMN %1 DROP NOT NULL").arg(column);
        }
        // The name token carries the whole new clause, the old type and Null words are dropped,
        // and space at the end is kept.
        replace(nameAt, sql);
        const int last = lastSigIn(nameAt + 1, to);
        dropRange(nameAt + 1, last + 1);
        emitRange(last + 1, to);
    }

    // DROP INDEX t.name or DROP INDEX name ON t: PostgreSQL names the index alone.
    void dropIndex(int from, int to, int indexWord)
    {
        const int a = nextSig(indexWord);
        emitRange(from, qMin(a, to));
        if (a >= to)
            return;
        // "DROP INDEX t.name": the table and the dot go, the index name stays. The tokens have to
        // be adjacent to be read in this way.
        if (isNameToken(tok(a)) && isSymbolAt(a + 1, u".") && a + 2 < to && isNameToken(tok(a + 2))) {
            dropRange(a, a + 2);
            emitName(a + 2);
            dropFoldIndex(a + 2);
            emitRange(a + 3, to);
            return;
        }
        const int on = nextSig(a);
        if (isNameToken(tok(a)) && on < to && tok(on).isWord(u"ON")) {
            emitName(a);
            dropFoldIndex(a);
            // The table after ON is skipped, with a "dbo." prefix if it has one; translation goes
            // on behind it.
            const int table = tableNameAt(nextSig(on), to);
            const int end = table < to ? table + 1 : to;
            dropRange(a + 1, end);
            emitRange(end, to);
            return;
        }
        emitRange(a, to);
    }

    // The twin of lowered texts goes with its index (see createIndex).
    void dropFoldIndex(int nameAt)
    {
        // The twin's name is the index's known spelling with "_ci" added: IX_Name has IX_Name_ci.
        // IF EXISTS is needed because an index without a text column has no twin.
        const QString known = lookup(tok(nameAt).name());
        const QString name = known.isEmpty() ? tok(nameAt).name() : known;
        m_out += QStringLiteral("; DROP INDEX IF EXISTS ") + quoteName(name + QStringLiteral("_ci"));
    }

    // Collects each length once. The SQL names a domain for each of them, so these domains have to
    // exist before the translated text runs. The -1 of other types is passed over.
    void noteDomains(const ColumnType& col)
    {
        if (col.textLength > 0 && !m_result.textLengths.contains(col.textLength))
            m_result.textLengths.append(col.textLength);
        if (col.binaryLength > 0 && !m_result.binaryLengths.contains(col.binaryLength))
            m_result.binaryLengths.append(col.binaryLength);
    }

    // ---- expressions -------------------------------------------------------

    void emitRange(int from, int to)
    {
        // Each call of emitOne() returns an index greater than the one it got, which is what ends
        // this loop; a new branch there has to keep to that.
        int i = from;
        while (i < to)
            i = emitOne(i, to);
    }

    // Emits the construct that starts at `i` and returns the index after it.
    int emitOne(int i, int to)
    {
        // The central switch. A method called from here either writes a whole construct and
        // returns the index behind it, or writes one token and leaves the rest to the caller's
        // loop.
        const SqlToken& t = tok(i);
        switch (t.kind) {
        case SqlToken::Word:
            return emitWord(i, to);
        case SqlToken::QuotedName:
        case SqlToken::BracketName:
            return emitName(i);
        case SqlToken::Variable:
            // Becomes a call with its parentheses, since there are none in the text;
            // SCOPE_IDENTITY() in emitCall() keeps its own.
            if (t.text.compare(u"@@IDENTITY", Qt::CaseInsensitive) == 0)
                replace(i, m_schema + QStringLiteral(".last_identity()"));
            else
                put(i);
            return i + 1;
        case SqlToken::Symbol:
            if (t.text == u"!<")
                replace(i, u">=");
            else if (t.text == u"!>")
                replace(i, u"<=");
            else
                put(i);
            return i + 1;
        case SqlToken::String:
            return emitString(i, to);
        default:
            put(i);
            return i + 1;
        }
    }

    int emitWord(int i, int to)
    {
        // The order of the tests matters: constructs are recognised before the word is taken for a
        // call, a keyword or a name. Swapped, LIKE ('a%') would be treated as a call.
        const SqlToken& t = tok(i);
        // N'text': PostgreSQL's texts are Unicode already.
        if (t.isWord(u"N") && i + 1 < count() && tok(i + 1).kind == SqlToken::String) {
            drop(i);
            return i + 1;
        }
        if (t.isWord(u"SELECT"))
            return emitSelect(i, to);
        if (isBinaryLiteral(t.text)) {
            replace(i, binaryLiteral(t.text));
            return i + 1;
        }
        if (t.isWord(u"CLUSTERED") || t.isWord(u"NONCLUSTERED")) {
            drop(i);
            return i + 1;
        }
        if (t.isWord(u"LIKE") || (t.isWord(u"NOT") && isWordAt(nextSig(i), u"LIKE")))
            return emitLike(i, to);
        if (t.isWord(u"ORDER") && isWordAt(nextSig(i), u"BY"))
            return emitOrderBy(i, to);
        // A WITH that starts a common table expression has a name behind it, not a parenthesis,
        // and so does not get here.
        if (t.isWord(u"WITH") && isSymbolAt(nextSig(i), u"(") && isTableHint(nextSig(i))) {
            const int close = closing(nextSig(i));
            dropRange(i, close + 1);
            return close + 1;
        }
        // Words such as IN and VALUES get to emitCall() too when a parenthesis follows. It writes
        // what it does not know unchanged, and the arguments are translated by the caller's loop.
        const int j = nextSig(i);
        if (j < to && tok(j).isSymbol(u"(") && !isTableBeforeColumns(i))
            return emitCall(i, j, to);
        const int p = prevSig(i);
        // After a dot even a keyword is a name: in t.Key the second part is looked up like any
        // other column.
        const bool member = p >= 0 && tok(p).isSymbol(u".");
        if (!member && isKeyword(t.text)) {
            put(i);
            return i + 1;
        }
        return emitName(i);
    }

    // WITH (NOLOCK) and the other table hints: PostgreSQL's readers never
    // wait for writers, and its locks are taken by the statements themselves.
    bool isTableHint(int open) const
    {
        static const QSet<QString> hints = {QStringLiteral("nolock"), QStringLiteral("rowlock"),
                                            QStringLiteral("updlock"), QStringLiteral("holdlock"),
                                            QStringLiteral("readpast"), QStringLiteral("readuncommitted"),
                                            QStringLiteral("paglock"), QStringLiteral("tablock")};
        const int close = closing(open);
        if (close >= count())
            return false;
        // Each item has to be one single word of the list. WITH (INDEX(ix)) or a list with one
        // unknown hint stays as written.
        for (const Range& r : splitTopLevel(open + 1, close)) {
            const int w = firstSigIn(r.from, r.to);
            if (w >= r.to || tok(w).kind != SqlToken::Word || !hints.contains(tok(w).text.toLower())
                || lastSigIn(r.from, r.to) != w)
                return false;
        }
        return true;
    }

    // A known table followed by its column list: INSERT INTO t(...),
    // REFERENCES t(...), CREATE INDEX ... ON t(...).
    bool isTableBeforeColumns(int i) const
    {
        // In INSERT INTO Orders (id) the table looks like a call. Sent to emitCall() it would go
        // out unquoted, and PostgreSQL would look for orders in lower case. A table that is not
        // known cannot be told from a function here.
        const int p = prevSig(i);
        if (p < 0 || lookup(tok(i).name()).isEmpty())
            return false;
        return tok(p).isWord(u"INTO") || tok(p).isWord(u"TABLE") || tok(p).isWord(u"REFERENCES")
            || tok(p).isWord(u"ON") || tok(p).isSymbol(u".");
    }

    // Gives a name its spelling from the first source that has one: the place itself if it defines
    // the name, the column's spelling by table, the names of the database or the batch, then the
    // aliases. With Orders known, both ORDERS and [orders] become "Orders".
    int emitName(int i)
    {
        const SqlToken& t = tok(i);
        const QString name = t.name();
        // dbo.Table: the user schema is the connection's own.
        if (name.compare(u"dbo", Qt::CaseInsensitive) == 0 && isSymbolAt(i + 1, u".") && i + 2 < count()
            && isNameToken(tok(i + 2))) {
            drop(i);
            drop(i + 1);
            return i + 2;
        }
        if (m_asWritten.contains(i)) {
            replace(i, PgDialect::quoteName(name));
            return i + 1;
        }
        QString spelling = columnSpelling(i, name);
        if (spelling.isEmpty())
            spelling = lookup(name);
        if (spelling.isEmpty())
            spelling = m_aliases.value(name.toLower());
        // An unknown bare word stays unquoted, as it may be a type or function that PostgreSQL
        // finds in lower case; quotes would make it exact. An unknown bracketed name was quoted by
        // its author and takes PostgreSQL's quotes.
        if (!spelling.isEmpty())
            replace(i, PgDialect::quoteName(spelling));
        else if (t.kind == SqlToken::Word)
            put(i);
        else
            replace(i, PgDialect::quoteName(name));
        return i + 1;
    }

    int emitString(int i, int)
    {
        put(i);
        return i + 1;
    }

    // SQL Server's LIKE has no escape character; PostgreSQL's takes "\".
    // `i` is the LIKE, or the NOT of NOT LIKE.
    int emitLike(int i, int to)
    {
        // Has three outcomes: the support schema's operator for a simple pattern, LIKE with an
        // added ESCAPE clause for a literal with a backslash, and otherwise LIKE as it stands. In
        // the first and last the pattern is left to the caller's loop.
        const int like = tok(i).isWord(u"NOT") ? nextSig(i) : i;
        int j = nextSig(like);
        if (j < to && tok(j).isWord(u"N") && j + 1 < count() && tok(j + 1).kind == SqlToken::String)
            ++j;
        const bool escaped = j < to && tok(j).kind == SqlToken::String && tok(j).text.contains(QLatin1Char('\\'));
        if (!escaped && isPlainLikeOperand(j, to)) {
            // The support schema's case-blind LIKE, which an index of the
            // lowered texts serves (see PgSupport).
            replace(i, tok(i).isWord(u"NOT") ? QStringLiteral("OPERATOR(%1.!~~~)").arg(m_schema)
                                             : QStringLiteral("OPERATOR(%1.~~~)").arg(m_schema));
            // For NOT LIKE this drops the space and the LIKE, as the operator already says NOT;
            // for a plain LIKE the range is empty.
            dropRange(i + 1, like + 1);
            return like + 1;
        }
        for (int k = i; k <= like; ++k)
            put(k);
        if (!escaped)
            return like + 1;
        // With its own ESCAPE the pattern needs no second one, and before + or || the clause would
        // land in the middle of the expression.
        const int k = nextSig(j);
        if (k < to && (tok(k).isWord(u"ESCAPE") || tok(k).isSymbol(u"+") || tok(k).isSymbol(u"||")))
            return like + 1;
        emitRange(like + 1, j + 1);
        m_out += QStringLiteral(" ESCAPE ''");
        return j + 1;
    }

    // Whether the pattern of a LIKE at `at` is one literal, name, parameter or
    // call followed by nothing that binds to it: the operator that replaces
    // LIKE binds tighter than LIKE does, and `a LIKE b || c` would change.
    bool isPlainLikeOperand(int at, int to) const
    {
        if (at >= to)
            return false;
        // `last` becomes the end of the operand: the literal itself, the closing parenthesis, or
        // for a name the last part of a.b.c and the end of a call's arguments.
        int last = at;
        const SqlToken& t = tok(at);
        if (t.kind == SqlToken::String || t.kind == SqlToken::Variable || t.kind == SqlToken::Number
            || t.kind == SqlToken::Parameter) {
            last = at;
        } else if (t.isSymbol(u"(")) {
            last = closing(at);
        } else if (isNameToken(t)) {
            while (isSymbolAt(nextSig(last), u".") && nextSig(nextSig(last)) < to && isNameToken(tok(nextSig(nextSig(last)))))
                last = nextSig(nextSig(last));
            if (isSymbolAt(nextSig(last), u"("))
                last = closing(nextSig(last));
        } else {
            return false;
        }
        if (last >= to)
            return false;
        const int k = nextSig(last);
        if (k >= to)
            return true;
        const SqlToken& f = tok(k);
        // AND, OR, THEN and the like end the operand. ESCAPE belongs to LIKE and has no meaning
        // after an operator, and COLLATE would bind to the pattern.
        if (f.kind == SqlToken::Word)
            return !f.isWord(u"ESCAPE") && !f.isWord(u"COLLATE");
        // These end the operand or bind more loosely than the operator does. Others, such as +,
        // make the method say no, and LIKE is kept.
        static const char16_t* const safe[] = {u")", u",", u";", u"=", u"<>", u"!=", u"<", u">", u"<=", u">="};
        for (const char16_t* s : safe) {
            if (f.isSymbol(s))
                return true;
        }
        return false;
    }

    // SQL Server orders Null before every value: ORDER BY a, b DESC ->
    // ORDER BY a NULLS FIRST, b DESC NULLS LAST.
    int emitOrderBy(int i, int to)
    {
        // Finds where the sort list ends before handing it to orderedItems(). Closed parentheses
        // are passed over, so an unmatched ")" is the end of a subquery or of an OVER clause.
        const int by = nextSig(i);
        int end = by + 1;
        while (end < to) {
            const SqlToken& t = tok(end);
            if (t.isSymbol(u"(")) {
                end = closing(end) + 1;
                continue;
            }
            if (t.isSymbol(u")") || t.isSymbol(u";") || isSetOperator(t) || t.isWord(u"OFFSET") || t.isWord(u"FETCH")
                || t.isWord(u"LIMIT") || t.isWord(u"FOR") || t.isWord(u"OPTION"))
                break;
            ++end;
        }
        // After a parenthesis that is not closed, end can be past the range.
        end = qMin(end, to);
        put(i);
        emitRange(i + 1, by + 1);
        orderedItems(by + 1, end);
        return end;
    }

    void orderedItems(int from, int to)
    {
        const QVector<Range> items = splitTopLevel(from, to);
        for (int k = 0; k < items.size(); ++k) {
            if (k > 0)
                put(items[k].from - 1);  // the comma
            const int last = lastSigIn(items[k].from, items[k].to);
            // An item that states its Null order already is left alone, and so is an empty one.
            if (last < 0 || tok(last).isWord(u"FIRST") || tok(last).isWord(u"LAST")) {
                emitRange(items[k].from, items[k].to);
                continue;
            }
            // What follows the item (a LIMIT put there for TOP) comes after the Null order.
            const QString following = m_after.take(last);
            // In SELECT TOP 5 a FROM t ORDER BY a, emitSelect() hung " LIMIT 5" on the last a.
            // Taken off first and written after the Null order, it gives "a NULLS FIRST LIMIT 5"
            // instead of a LIMIT in the middle of the clause.
            emitRange(items[k].from, last + 1);
            m_out += tok(last).isWord(u"DESC") ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
            m_out += following;
            emitRange(last + 1, items[k].to);
        }
    }

    // SELECT [DISTINCT|ALL] TOP n ... -> SELECT ... LIMIT n at the end of
    // that SELECT (before a closing parenthesis, a set operator or the end).
    int emitSelect(int i, int to)
    {
        // SELECT TOP 5 a FROM t becomes SELECT a FROM t LIMIT 5. The LIMIT belongs at a place not
        // reached yet, so it is hung on the last token of the SELECT in m_after, and the normal
        // walk writes it there. Only the head is written here.
        int top = nextSig(i);
        if (top < to && (tok(top).isWord(u"DISTINCT") || tok(top).isWord(u"ALL")))
            top = nextSig(top);
        if (top >= to || !tok(top).isWord(u"TOP")) {
            put(i);
            return i + 1;
        }
        const int value = nextSig(top);
        QString limit;
        int last = value;
        if (value < to && tok(value).kind == SqlToken::Number) {
            limit = tok(value).text;
        } else if (value < to && tok(value).isSymbol(u"(") && closing(value) < to) {
            last = closing(value);
            // The parentheses stay in the text: TOP (@n) gives LIMIT (@n).
            limit = rawText(value, last + 1);
        } else {
            put(i);
            return i + 1;
        }
        int k = nextSig(last);
        if (k < to && tok(k).isWord(u"PERCENT")) {
            // No equivalent without running the query twice: left for the server to refuse.
            put(i);
            return i + 1;
        }
        bool ties = false;
        if (k < to && tok(k).isWord(u"WITH") && isWordAt(nextSig(k), u"TIES")) {
            // The TIES token becomes the last one of the TOP clause, so the whole of WITH TIES is
            // dropped with it. LIMIT cannot return ties, hence the FETCH FIRST form.
            ties = true;
            last = nextSig(k);
        }
        const int end = selectEnd(i, to);
        const int lastOfSelect = lastSigIn(last + 1, end);
        // PostgreSQL takes no LIMIT directly before UNION, EXCEPT or INTERSECT, so this SELECT is
        // put in parentheses: (SELECT a FROM t LIMIT 5) UNION ...
        const bool wrapped = end < count() && isSetOperator(tok(end));
        QString clause = ties ? QStringLiteral(" FETCH FIRST %1 ROWS WITH TIES").arg(limit)
                              : QStringLiteral(" LIMIT ") + limit;
        if (wrapped) {
            clause += QLatin1Char(')');
            // The insertion of the SELECT token is written ahead of the new parenthesis and then
            // removed, or put() below would write it again.
            before(i);
            m_out += QLatin1Char('(');
            m_before.remove(i);
        }
        // The clause is added behind what hangs there already. INSERT INTO t (qty) SELECT TOP 1 5
        // has the ")" of into_whole on the 5, and the LIMIT has to follow it.
        if (lastOfSelect >= 0)
            m_after[lastOfSelect] += clause;
        else
            m_after[last] += clause;
        put(i);
        emitRange(i + 1, top);
        int resume = last + 1;
        dropRange(top, resume);
        // The space after the TOP clause goes as well, because the one between SELECT and TOP has
        // been written.
        if (resume < to && tok(resume).isSpace())
            drop(resume++);
        return resume;
    }

    int selectEnd(int select, int to) const
    {
        // Nested parentheses are jumped over, so the first closing one met is that of the SELECT's
        // own subquery. A set operator also ends it, as each branch has its own TOP.
        int p = select + 1;
        while (p < to) {
            const SqlToken& t = tok(p);
            if (t.isSymbol(u"(")) {
                p = closing(p) + 1;
                continue;
            }
            if (t.isSymbol(u")") || t.isSymbol(u";") || isSetOperator(t))
                break;
            ++p;
        }
        return qMin(p, to);
    }

    int emitCall(int i, int open, int to)
    {
        // Handles the few functions that need another name or shape. For the rest it writes the
        // name alone and returns the next index, so the arguments are translated by the caller's
        // loop.
        const int close = closing(open);
        if (close >= to) {
            put(i);
            return i + 1;
        }
        const QString name = tok(i).text.toLower();
        if (name == u"isnull")
            return emitIsNull(i, open, close);
        if (name == u"getdate" && arguments(open, close).isEmpty()) {
            replace(i, u"LOCALTIMESTAMP");
            // LOCALTIMESTAMP is written without parentheses in PostgreSQL, so the empty pair is
            // dropped.
            dropRange(i + 1, close + 1);
            return close + 1;
        }
        if (name == u"scope_identity" && arguments(open, close).isEmpty()) {
            // Only the name changes; the empty parentheses that follow are written by the caller's
            // loop.
            replace(i, m_schema + QStringLiteral(".last_identity"));
            return i + 1;
        }
        if (name == u"cast")
            return emitCast(i, open, close);
        if (name == u"convert")
            return emitConvert(i, open, close);
        put(i);
        return i + 1;
    }

    // ISNULL(a, b) -> COALESCE(a, b); ISNULL(a) (Access's test) -> (a IS NULL).
    int emitIsNull(int i, int open, int close)
    {
        // With one argument, ISNULL(a) drops its name and turns the closing parenthesis into " IS
        // NULL)", which leaves (a IS NULL). With two, the new name is enough, since COALESCE takes
        // the same arguments.
        const QVector<Range> args = arguments(open, close);
        if (args.size() == 1) {
            drop(i);
            emitRange(i + 1, close);
            replace(close, u" IS NULL)");
            return close + 1;
        }
        replace(i, u"COALESCE");
        return i + 1;
    }

    // CAST(x AS type) with SQL Server's type names.
    int emitCast(int i, int open, int close)
    {
        // Finds the AS of this CAST: parentheses are jumped over, so that of a nested CAST or
        // subquery does not count.
        int as = -1;
        for (int k = open + 1; k < close; ++k) {
            if (tok(k).isSymbol(u"(")) {
                k = closing(k);
            } else if (tok(k).isWord(u"AS")) {
                as = k;
            }
        }
        // With no AS this is nextSig(-1), the first token of the text, which does no harm as the
        // test below returns before it is used.
        const int typeAt = nextSig(as);
        if (as < 0 || typeAt >= close || !isNameToken(tok(typeAt))) {
            put(i);
            return i + 1;
        }
        SqlType type;
        parseType(typeAt, close, type);
        const CastTarget target = castTarget(type, m_schema, -1);
        if (!target.known) {
            put(i);
            return i + 1;
        }
        // The range is trimmed to the significant tokens, so the expression stands directly
        // between prefix and suffix.
        const int exprFrom = firstSigIn(open + 1, as);
        const int exprTo = lastSigIn(open + 1, as) + 1;
        wrap(i, exprFrom, exprTo, close, target.prefix, target.suffix);
        return close + 1;
    }

    // CONVERT(type, x [, style]).
    int emitConvert(int i, int open, int close)
    {
        // CONVERT puts the type first: for CONVERT(int, x) all up to x becomes "CAST(", and " AS
        // integer)" follows x. With fewer than two arguments, or no type name, the call is left
        // for the server.
        const QVector<Range> args = arguments(open, close);
        if (args.size() < 2) {
            put(i);
            return i + 1;
        }
        const int typeAt = firstSigIn(args[0].from, args[0].to);
        if (typeAt >= args[0].to || !isNameToken(tok(typeAt))) {
            put(i);
            return i + 1;
        }
        SqlType type;
        parseType(typeAt, args[0].to, type);
        bool styled = false;
        // Only a plain number can choose a pattern. A variable or an expression as the style is
        // not known here and counts as no style.
        const int style = args.size() > 2 ? rawText(args[2].from, args[2].to).toInt(&styled) : -1;
        const CastTarget target = castTarget(type, m_schema, styled ? style : -1);
        if (!target.known) {
            put(i);
            return i + 1;
        }
        const int exprFrom = firstSigIn(args[1].from, args[1].to);
        const int exprTo = lastSigIn(args[1].from, args[1].to) + 1;
        wrap(i, exprFrom, exprTo, close, target.prefix, target.suffix);
        return close + 1;
    }

    // The tables the text names, in their order, for the columns whose
    // spelling depends on the table.
    void collectTables()
    {
        // Every name is taken, whether of a table or not. Others do not matter, as
        // columnSpelling() compares the list with table names. The order decides which table is
        // asked first.
        for (int i = 0; i < count(); ++i) {
            const SqlToken& t = tok(i);
            if (!isNameToken(t))
                continue;
            const QString key = t.name().toLower();
            if (!m_tables.contains(key))
                m_tables.append(key);
        }
    }

    // The spelling of a column whose name differs in case between tables:
    // that of the table written in front of it, else of the first table of
    // the text that has it.
    QString columnSpelling(int i, const QString& name) const
    {
        // Suppose Orders has ID and Items has Id. Items.id gives Id by its qualifier, and SELECT
        // id FROM Orders gives ID by the first table named. An alias in front is no table name, so
        // o.id is settled by the second way too.
        const auto it = m_ambiguous.constFind(name.toLower());
        if (it == m_ambiguous.constEnd())
            return QString();
        const int dot = prevSig(i);
        if (dot >= 0 && tok(dot).isSymbol(u".")) {
            const int qualifier = prevSig(dot);
            if (qualifier >= 0 && isNameToken(tok(qualifier))) {
                const QString table = tok(qualifier).name().toLower();
                for (const auto& [t, spelling] : it.value()) {
                    if (t == table)
                        return spelling;
                }
            }
        }
        for (const QString& table : m_tables) {
            for (const auto& [t, spelling] : it.value()) {
                if (t == table)
                    return spelling;
            }
        }
        return QString();
    }

    // A name of the database, or one this text defines before (a new table
    // and its columns, named again by the table's constraints or by a later
    // statement of the batch).
    QString lookup(const QString& name) const
    {
        // The database's names come before those of the batch. An empty text means that the name
        // is in neither.
        const QString key = name.toLower();
        const auto it = m_names.constFind(key);
        return it != m_names.constEnd() ? it.value() : m_defined.value(key);
    }

    void define(const QString& name)
    {
        // The first definition stays: a name already known, or defined earlier in the batch, is
        // not replaced.
        if (lookup(name).isEmpty())
            m_defined.insert(name.toLower(), name);
    }

    SqlTokens m_tokens;
    // These three refer to the members of the PgDialect that runs the translation, so this object
    // must not outlive that call.
    const QHash<QString, QString>& m_names;
    const PgDialect::Spellings& m_ambiguous;
    const PgDialect::Targets& m_targets;
    QStringList m_tables;
    const QString m_schema;
    // One entry for each token, filled by index() and not changed afterwards.
    QVector<int> m_match, m_next, m_prev, m_depth;
    int m_firstSig = 0;
    int m_lastSig = -1;
    // Token indexes, not names: the same name can be written as given at one place and in its
    // known spelling at another.
    QSet<int> m_asWritten;
    QHash<QString, QString> m_aliases;
    QHash<QString, QString> m_defined;
    // Text to write before and after a token, by its index. Passes of the constructor fill them,
    // and emitSelect() adds to them during the walk for tokens still to come.
    QHash<int, QString> m_before, m_after;
    QString m_out;
    PgTranslation m_result;
};

} // namespace

// The first of several names that differ in case wins, so the order of the list matters. For
// columns that are spelled differently between tables, setTableColumns() supplies the exact
// spelling.
void PgDialect::setKnownNames(const QStringList& names)
{
    m_names.clear();
    m_names.reserve(names.size());
    for (const QString& n : names) {
        const QString key = n.toLower();
        if (!m_names.contains(key))
            m_names.insert(key, n);
    }
}

void PgDialect::setTableColumns(const QList<QPair<QString, QStringList>>& tables)
{
    Spellings all;
    for (const auto& [table, columns] : tables) {
        for (const QString& c : columns)
            all[c.toLower()].append({table.toLower(), c});
    }
    // Only columns with more than one spelling are kept, but then with every table that has them,
    // including those that agree with the first. As long as there are none, Translator can skip
    // collectTables().
    m_ambiguous.clear();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const QString first = it.value().first().second;
        for (const auto& entry : it.value()) {
            if (entry.second != first) {
                m_ambiguous.insert(it.key(), it.value());
                break;
            }
        }
    }
}

// Notes for each table which columns take a converted value. Types without a conversion, and
// columns of other kinds, are AsItIs.
void PgDialect::setColumnTypes(const QList<QPair<QString, QVector<QPair<QString, DataTypeEnum>>>>& tables)
{
    m_targets.clear();
    for (const auto& [table, columns] : tables) {
        QVector<QPair<QString, Target>> targets;
        bool any = false;
        targets.reserve(columns.size());
        for (const auto& [column, type] : columns) {
            Target t = Target::AsItIs;
            if (type == adSmallInt || type == adInteger || type == adUnsignedTinyInt)
                t = Target::Whole;
            else if (type == adDBTimeStamp || type == adDate)
                t = Target::DateTime;
            any = any || t != Target::AsItIs;
            // Unchanged columns are entered too: an INSERT without a column list pairs its values
            // with this list by position, and a gap would shift the conversions.
            targets.append({column.toLower(), t});
        }
        // A table without a converted column is left out, which lets targetTable() return null and
        // the statement pass unmarked.
        if (any)
            m_targets.insert(table.toLower(), targets);
    }
}

// Looks up without regard to case and gives an empty text for a name that is not known.
QString PgDialect::knownName(QStringView name) const
{
    return m_names.value(name.toString().toLower());
}

// The quotes make PostgreSQL keep the case. A quote inside the name is doubled, so a"b becomes
// "a""b".
QString PgDialect::quoteName(QStringView name)
{
    QString q;
    q.reserve(name.size() + 2);
    q += QLatin1Char('"');
    for (QChar c : name) {
        if (c == QLatin1Char('"'))
            q += QLatin1Char('"');
        q += c;
    }
    q += QLatin1Char('"');
    return q;
}

// Each call starts afresh: names defined by one text are not remembered for the next. After a text
// that reports changesSchema, the setters have to be given the new schema for its names to be
// known.
PgTranslation PgDialect::translate(QStringView sql) const
{
    return Translator(sql, m_names, m_ambiguous, m_targets).run();
}
