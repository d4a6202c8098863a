// Rewriting of the programs' Access SQL for the server, and the SQL parts.
#include "CAdo.h"

#include "MTasks.h"
#include "Q4Error.h"
#include "SqlToken.h"

namespace {

const QChar maskOpen(0xE000);
const QChar maskClose(0xE001);

Q4Error invalidArgument()
{
    return Q4Error(errInvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Literals, quoted names and comments are set aside while the text rules
// run, so that nothing a user typed inside quotes is ever rewritten. Each
// becomes an opener, its index and a closer. The two marks are characters of
// the private-use area; where the statement itself holds one outside a
// literal it is set aside as a piece of its own, so the masked text holds
// the marks only as the masking wrote them and nothing typed can pass for a
// piece.
struct MaskedSql
{
    QString text;
    QStringList pieces;

    void setAside(const QString& piece)
    {
        text += maskOpen + QString::number(pieces.size()) + maskClose;
        pieces << piece;
    }

    QString restore(const QString& masked) const
    {
        QString out;
        out.reserve(masked.size() + 16);
        for (qsizetype i = 0; i < masked.size(); ++i) {
            const qsizetype end = masked[i] == maskOpen ? masked.indexOf(maskClose, i) : -1;
            bool isIndex = false;
            const qsizetype index = end < 0 ? -1 : QStringView(masked).mid(i + 1, end - i - 1).toLongLong(&isIndex);
            if (!isIndex || index < 0 || index >= pieces.size()) {
                out += masked[i];
                continue;
            }
            const QString& piece = pieces[index];
            out += piece;
            i = end;
            // A line comment ends at its line break; a rule that trimmed the
            // break away must not let the comment swallow what follows.
            if (piece.startsWith(QLatin1String("--")) && i + 1 < masked.size() && masked[i + 1] != QLatin1Char('\n'))
                out += QLatin1Char('\n');
        }
        return out;
    }
};

bool isComment(SqlToken::Kind kind, QStringView text)
{
    return kind == SqlToken::Space && (text.startsWith(QLatin1String("--")) || text.startsWith(QLatin1String("/*")));
}

bool holdsMark(QStringView text)
{
    return text.contains(maskOpen) || text.contains(maskClose);
}

// Read in place: a statement's plain pieces are copied, not made into
// texts of their own.
MaskedSql maskLiterals(const QString& sql)
{
    const QStringView s(sql);
    SqlLexer lexer(s);
    SqlLexeme l;
    MaskedSql m;
    m.text.reserve(sql.size());
    bool afterLike = false;
    while (lexer.next(l)) {
        const QStringView piece = s.mid(l.start, l.length);
        if (l.kind == SqlToken::String || l.kind == SqlToken::BracketName || l.kind == SqlToken::QuotedName) {
            QString literal = piece.toString();
            // The patterns of LIKE use "%" where Access SQL writes "*".
            if (afterLike && l.kind == SqlToken::String)
                literal.replace(QLatin1Char('*'), QLatin1Char('%'));
            m.setAside(literal);
        } else if (isComment(l.kind, piece) || holdsMark(piece)) {
            m.setAside(piece.toString());
        } else {
            m.text += piece;
        }
        if (l.kind != SqlToken::Space)
            afterLike = l.kind == SqlToken::Word && piece.compare(u"LIKE", Qt::CaseInsensitive) == 0;
    }
    return m;
}

// ASCII but for the marks of the pieces set aside, which have no case and
// match no ASCII letter.
bool isAsciiApartFromMarks(QStringView s)
{
    for (QChar c : s) {
        if (c.unicode() >= 0x80 && c != maskOpen && c != maskClose)
            return false;
    }
    return true;
}

// Where `from` (ASCII) next occurs without regard to case, as
// QString::indexOf finds it. An ASCII text, the usual statement once its
// literals are set aside, is searched by comparing letters folded by hand
// instead of through Unicode case folding for every character.
qsizetype indexOfCaseBlind(const QString& s, QStringView from, qsizetype i, bool textIsAscii)
{
    if (!textIsAscii)
        return s.indexOf(from, i, Qt::CaseInsensitive);
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    const char16_t* text = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype last = s.size() - from.size();
    const char16_t first = fold(from.front().unicode());
    for (qsizetype p = i; p <= last; ++p) {
        if (fold(text[p]) != first)
            continue;
        qsizetype k = 1;
        while (k < from.size() && fold(text[p + k]) == fold(from[k].unicode()))
            ++k;
        if (k == from.size())
            return p;
    }
    return -1;
}

// Replaces every case-insensitive occurrence of `from` whose word parts are
// not glued to other letters.
void replaceWords(QString& s, QStringView from, QStringView to)
{
    const bool textIsAscii = isAsciiApartFromMarks(s);
    qsizetype p = indexOfCaseBlind(s, from, 0, textIsAscii);
    if (p < 0)
        return;
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    const bool wordStart = isWordChar(from.front());
    const bool wordEnd = isWordChar(from.back());
    for (; p >= 0; p = indexOfCaseBlind(s, from, i, textIsAscii)) {
        const bool startOk = !wordStart || p == 0 || !isWordChar(s[p - 1]);
        const qsizetype e = p + from.size();
        const bool endOk = !wordEnd || e >= s.size() || !isWordChar(s[e]);
        out += QStringView(s).mid(i, p - i);
        out += (startOk && endOk) ? to : QStringView(s).mid(p, from.size());
        i = e;
    }
    out += QStringView(s).mid(i);
    s = out;
}

// Position of the parenthesis that closes the one opened just before `from`.
qsizetype closingParenthesis(const QString& s, qsizetype from)
{
    int depth = 1;
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('('))
            ++depth;
        else if (s[i] == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
}

qsizetype findFunction(const QString& s, QStringView name, qsizetype from)
{
    const bool textIsAscii = isAsciiApartFromMarks(s);
    for (qsizetype p = indexOfCaseBlind(s, name, from, textIsAscii); p >= 0;
         p = indexOfCaseBlind(s, name, p + 1, textIsAscii)) {
        if (p == 0 || !isWordChar(s[p - 1]))
            return p;
    }
    return -1;
}

QString rewriteVal(const QString& s)
{
    QString out;
    qsizetype i = 0;
    for (qsizetype a = findFunction(s, u"VAL(", 0); a >= 0; a = findFunction(s, u"VAL(", i)) {
        const qsizetype b = closingParenthesis(s, a + 4);
        if (b < 0)
            throw invalidArgument();
        out += QStringView(s).mid(i, a - i);
        out += QStringLiteral("CAST(") + rewriteVal(s.mid(a + 4, b - a - 4)) + QStringLiteral(" AS ")
            + QStringLiteral("SQL_VARIANT") + QStringLiteral(")");
        i = b + 1;
    }
    out += QStringView(s).mid(i);
    return out;
}

// The one-argument ISNULL(x) of Access becomes "x IS NULL"; the
// two-argument form is the server's own and stays.
QString rewriteIsNull(const QString& s)
{
    QString out;
    qsizetype i = 0;
    for (qsizetype p = findFunction(s, u"ISNULL(", 0); p >= 0; p = findFunction(s, u"ISNULL(", i)) {
        const qsizetype close = s.indexOf(QLatin1Char(')'), p);
        if (close < 0)
            throw invalidArgument();
        const QString argument = s.mid(p + 7, close - p - 7);
        if (argument.contains(QLatin1Char(','))) {
            out += QStringView(s).mid(i, p + 7 - i);
            i = p + 7;
            continue;
        }
        out += QStringView(s).mid(i, p - i);
        out += argument + QStringLiteral(" IS NULL ");
        i = close + 1;
    }
    out += QStringView(s).mid(i);
    return out;
}

// Splits the arguments of IIF at the commas outside parentheses.
QStringList iifParts(const QString& arguments)
{
    QStringList parts;
    QString current;
    int depth = 0;
    for (QChar c : arguments) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0 && parts.size() < 2) {
            parts << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    parts << current.trimmed();
    while (parts.size() < 3)
        parts << QString();
    return parts;
}

QString rewriteIif(const QString& s)
{
    QString out;
    qsizetype i = 0;
    for (qsizetype p = findFunction(s, u"IIF(", 0); p >= 0; p = findFunction(s, u"IIF(", i)) {
        const qsizetype close = closingParenthesis(s, p + 4);
        if (close < 0)
            throw invalidArgument();
        const QStringList parts = iifParts(s.mid(p + 4, close - p - 4));
        out += QStringView(s).mid(i, p - i);
        out += QStringLiteral(" CASE WHEN ") + rewriteIif(parts[0]) + QStringLiteral(" THEN ") + rewriteIif(parts[1])
            + QStringLiteral(" ELSE ") + rewriteIif(parts[2]);
        // The alias counts only where " AS " follows the call itself.
        qsizetype asPos = close + 1;
        while (asPos < s.size() && s[asPos] == QLatin1Char(' '))
            ++asPos;
        const bool aliased =
            asPos > close + 1 && s.mid(asPos, 3).compare(QLatin1String("AS "), Qt::CaseInsensitive) == 0;
        if (!aliased) {
            out += QStringLiteral(" END ");
            i = close + 1;
            continue;
        }
        const qsizetype aliasStart = asPos + 3;
        // The alias ends where the select item does: at a comma, a blank or
        // the parenthesis of an enclosing subquery.
        qsizetype aliasEnd = aliasStart;
        while (aliasEnd < s.size() && s[aliasEnd] != QLatin1Char(',') && !s[aliasEnd].isSpace()
               && s[aliasEnd] != QLatin1Char(')'))
            ++aliasEnd;
        out += QStringLiteral(" END AS ") + s.mid(aliasStart, aliasEnd - aliasStart) + QStringLiteral(" ");
        i = aliasEnd;
    }
    out += QStringView(s).mid(i);
    return out;
}

} // namespace

QString CAdo::SQL_Mutate(const QString& sOldSql) const
{
    if (m_engine == 0)
        return sOldSql;
    const MaskedSql masked = maskLiterals(sOldSql);
    QString s = masked.text;

    const std::pair<QStringView, QStringView> booleans[] = {
        {u"=TRUE", u"=1"}, {u"=FALSE", u"=0"}, {u"= TRUE", u"=1"}, {u"= FALSE", u"=0"},
        {u",TRUE", u",1"}, {u",FALSE", u",0"}, {u", TRUE", u",1"}, {u", FALSE", u",0"},
        {u"TRUE,", u"1,"}, {u"FALSE,", u"0,"},
    };
    for (const auto& [from, to] : booleans)
        replaceWords(s, from, to);

    replaceWords(s, u"DELETE *", u"DELETE ");
    replaceWords(s, u"DISTINCTROW", u"DISTINCT");
    replaceWords(s, u"CHAR(", u"NVARCHAR(");
    replaceWords(s, u"UCASE(", u"UPPER(");
    replaceWords(s, u"MID(", u"SUBSTRING(");

    s = rewriteVal(s);
    s = rewriteIsNull(s);
    s = rewriteIif(s);
    return masked.restore(s);
}

namespace {

// The first place of `keyword` in `s`: its first letter is looked for
// first, which a long statement has in few places.
qsizetype keywordAt(const QString& s, QStringView keyword)
{
    for (qsizetype i = s.indexOf(keyword.front()); i >= 0; i = s.indexOf(keyword.front(), i + 1)) {
        if (QStringView(s).mid(i, keyword.size()) == keyword)
            return i;
    }
    return -1;
}

} // namespace

QString CAdo::SQL_GetPart(QString& sSQL_Treated, eAdo_SqlParts PartToGet)
{
    try {
        if (sSQL_Treated.isEmpty())
            return QString();
        sSQL_Treated = sSQL_Treated.trimmed();
        const QString& s = sSQL_Treated;
        // Keywords count only in upper case, as the programs write them.
        const qsizetype f = keywordAt(s, u"FROM");
        const qsizetype w = keywordAt(s, u"WHERE");
        const qsizetype o = keywordAt(s, u"ORDER BY");
        const qsizetype g = keywordAt(s, u"GROUP BY");
        if (f < 0 || (w >= 0 && w < f) || (o >= 0 && o < f) || (g >= 0 && g < f))
            throw invalidArgument();
        // With both ORDER BY and GROUP BY the clauses end at whichever comes
        // first, and each runs to the next one.
        auto nextClause = [&](qsizetype from) {
            qsizetype end = s.size();
            for (qsizetype k : {w, o, g}) {
                if (k > from && k < end)
                    end = k;
            }
            return end;
        };
        auto clause = [&](qsizetype start, int keywordLength) {
            const qsizetype end = nextClause(start);
            const qsizetype length = end == s.size() ? end - start : end - start - 1;
            return s.mid(start, length).mid(keywordLength).trimmed();
        };
        switch (PartToGet) {
        case sp_Select:
            return s.left(f).mid(6).trimmed();
        case sp_From:
            return clause(f, 4);
        case sp_Where:
            return w < 0 ? QString() : clause(w, 5);
        case sp_Order:
            return o < 0 ? QString() : clause(o, 8);
        case sp_Group:
            return g < 0 ? QString() : clause(g, 8);
        }
        return QString();
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::SQL_GetPart"), QString(), e);
    }
}

QStringList CAdo::SplitLocal(const QString& text)
{
    QStringList parts;
    QString current;
    // Access SQL writes texts in single or double quotes; inside one kind
    // the other is an ordinary character.
    QChar openQuote;
    for (QChar c : text) {
        if (openQuote.isNull() && (c == QLatin1Char('\'') || c == QLatin1Char('"')))
            openQuote = c;
        else if (c == openQuote)
            openQuote = QChar();
        if (c == QLatin1Char(',') && openQuote.isNull()) {
            parts << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    parts << current.trimmed();
    return parts;
}
