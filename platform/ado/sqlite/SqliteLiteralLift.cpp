/*
 * Walks a query once, piece by piece, and puts "?" in place of the plain numbers and texts in its
 * conditions while collecting their values; withValues does the reverse on a lifted text. lift
 * keeps a stack with one Level per open parenthesis, and a literal is taken out only if no level
 * on the stack forbids it. A statement it cannot follow to the end makes it return false with both
 * outputs untouched, so the caller still has the text as written. Nothing is remembered between
 * calls.
 */
#include "SqliteLiteralLift.h"

#include "SqlToken.h"

#include <QVarLengthArray>

#include <cstring>

namespace {

// What the clause that encloses a place at one parenthesis depth lets lift.
struct Level
{
    bool selectList = false;  // between SELECT and its FROM
    bool positional = false;  // ORDER BY, GROUP BY
    bool typeName = false;    // the parentheses of CAST( ... AS type(n))
};

enum class Keyword { None, Select, By, Order, Group, From, Where, Having, Limit, Union, Except, Intersect, Cast, Over, Window };

// The keywords that matter here, told apart by their letters in upper case
// (every statement passes through here: no per-keyword Unicode comparison).
Keyword keywordOf(QStringView sql, const SqlLexeme& l)
{
    // The lengths let through are 2, 4, 5, 6 and 9, those of the keywords below. The upper bound
    // also keeps the copy within the ten bytes of word.
    if (l.kind != SqlToken::Word || l.length < 2 || l.length > 9 || l.length == 3 || l.length == 7 || l.length == 8)
        return Keyword::None;
    char word[10] = {};
    for (qsizetype i = 0; i < l.length; ++i) {
        const char16_t c = sql[l.start + i].unicode();
        if (c >= 0x80)
            return Keyword::None;
        word[i] = char(c >= u'a' && c <= u'z' ? c - 32 : c);
    }
    // Compares l.length bytes, so it may only be given a text of just that length; the switch on
    // the length sees to that.
    const auto is = [&](const char* text) { return std::memcmp(word, text, size_t(l.length)) == 0; };
    switch (l.length) {
    case 2:
        return is("BY") ? Keyword::By : Keyword::None;
    case 4:
        return is("FROM") ? Keyword::From : is("CAST") ? Keyword::Cast : is("OVER") ? Keyword::Over : Keyword::None;
    case 5:
        return is("WHERE")   ? Keyword::Where
            : is("ORDER")    ? Keyword::Order
            : is("GROUP")    ? Keyword::Group
            : is("LIMIT")    ? Keyword::Limit
            : is("UNION")    ? Keyword::Union
                             : Keyword::None;
    case 6:
        return is("SELECT")  ? Keyword::Select
            : is("HAVING")   ? Keyword::Having
            : is("EXCEPT")   ? Keyword::Except
            : is("WINDOW")   ? Keyword::Window
                             : Keyword::None;
    case 9:
        return is("INTERSECT") ? Keyword::Intersect : Keyword::None;
    default:
        return Keyword::None;
    }
}

// Whole numbers that fit in 64 bits read back as the same integer.
bool plainInteger(QStringView number, qint64& value)
{
    // Eighteen digits reach at most 999999999999999999, below 2^63, so the sum cannot overflow.
    // Longer numbers stay in the text, even those that would fit.
    if (number.isEmpty() || number.size() > 18)
        return false;
    value = 0;
    for (QChar c : number) {
        // A decimal point or an exponent ends it here: 1.5 and 1e3 stay literals.
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

// Tells whether a piece makes the whole statement unfit, not just one literal. Marks the statement
// already has would mix with the lifted places, and a ";" may be followed by a second statement.
bool blocksLifting(QStringView sql, const SqlLexeme& l, Keyword keyword)
{
    switch (l.kind) {
    case SqlToken::Parameter:
    case SqlToken::Variable:
    case SqlToken::DateLiteral:
        return true;
    case SqlToken::Symbol: {
        const QChar c = sql[l.start];
        return c == QLatin1Char(';') || c == QLatin1Char(':') || c == QLatin1Char('$');
    }
    case SqlToken::Word:
        return keyword == Keyword::Over || keyword == Keyword::Window;
    default:
        return l.unterminated;
    }
}

} // namespace

bool SqliteLiteralLift::lift(const QString& sql, QString& text, QVector<QVariant>& values)
{
    const QStringView s(sql);
    SqlLexer lexer(s);
    SqlLexeme l;
    bool started = false;
    // The first level is the statement itself. It must never be popped, since levels.last() is
    // read without a check.
    QVarLengthArray<Level, 8> levels(1);
    SqlLexeme previous;          // the last piece that is not blank
    Keyword previousKeyword = Keyword::None;
    QString out;
    out.reserve(sql.size());
    QVector<QVariant> lifted;
    qsizetype copied = 0;
    while (lexer.next(l)) {
        if (l.kind == SqlToken::Space) {
            if (l.unterminated)
                return false;
            continue;
        }
        const Keyword keyword = keywordOf(s, l);
        if (!started) {
            if (keyword != Keyword::Select)
                return false;
            started = true;
        }
        if (blocksLifting(s, l, keyword))
            return false;
        const QStringView piece = s.mid(l.start, l.length);
        if (l.kind == SqlToken::Symbol && piece == u"(") {
            Level inner;
            // Blanks do not reset previousKeyword, so CAST ( counts too. The value stays text
            // along with the size: CAST('12' AS CHAR(5)) keeps both literals.
            inner.typeName = previousKeyword == Keyword::Cast;
            levels.append(inner);
        } else if (l.kind == SqlToken::Symbol && piece == u")") {
            if (levels.size() == 1)
                return false;
            levels.removeLast();
        } else if (keyword != Keyword::None) {
            Level& here = levels.last();
            switch (keyword) {
            case Keyword::Select:
                // The second SELECT of a UNION comes here as well and opens a new select list at
                // the same depth.
                here.selectList = true;
                here.positional = false;
                break;
            case Keyword::By:
                if (previousKeyword == Keyword::Order || previousKeyword == Keyword::Group)
                    here.positional = true;
                break;
            case Keyword::From:
            case Keyword::Where:
            case Keyword::Having:
            case Keyword::Limit:
            case Keyword::Union:
            case Keyword::Except:
            case Keyword::Intersect:
                here.selectList = false;
                here.positional = false;
                break;
            default:
                break;
            }
        } else if (l.kind == SqlToken::Number || l.kind == SqlToken::String) {
            bool liftable = true;
            // Every enclosing level counts, not just the innermost. In SELECT a FROM t WHERE b IN
            // (SELECT 1 FROM u WHERE c = 7) the 1 stays and the 7 is lifted; were that subquery in
            // the outer select list, the 7 would stay too.
            for (const Level& level : levels)
                liftable = liftable && !level.selectList && !level.positional && !level.typeName;
            // X'..' is a blob, not a text.
            const bool glued = previous.kind == SqlToken::Word && previous.start + previous.length == l.start;
            // Left invalid, it means that the literal stays. A text loses its outer quotes and its
            // doubled quotes become single, so 'it''s' is kept as it's.
            QVariant value;
            qint64 integer = 0;
            if (liftable && l.kind == SqlToken::Number && plainInteger(piece, integer))
                value = QVariant(integer);
            else if (liftable && l.kind == SqlToken::String && !glued)
                value = QVariant(piece.mid(1, piece.size() - 2).toString().replace(QLatin1String("''"), QLatin1String("'")));
            if (value.isValid()) {
                // One literal too many refuses the whole query; it is not lifted in part.
                if (lifted.size() == maxValues)
                    return false;
                // copied is where the source not yet written out begins, so all between two
                // literals passes over unchanged.
                out += s.mid(copied, l.start - copied);
                out += QLatin1Char('?');
                copied = l.start + l.length;
                lifted.append(value);
            }
        }
        previousKeyword = keyword;
        previous = l;
    }
    if (lifted.isEmpty() || levels.size() != 1)
        return false;
    out += s.mid(copied);
    text = std::move(out);
    values = std::move(lifted);
    return true;
}

// Reads the text with the lexer again instead of searching for "?", so that a question mark inside
// a remaining literal is not taken for a place. The text a = ? AND b = ? with 5 and it's gives a =
// 5 AND b = 'it''s'.
QString SqliteLiteralLift::withValues(const QString& text, const QVector<QVariant>& values)
{
    const QStringView s(text);
    SqlLexer lexer(s);
    SqlLexeme l;
    QString out;
    out.reserve(text.size() + 16 * values.size());
    qsizetype copied = 0;
    qsizetype used = 0;
    while (lexer.next(l)) {
        if (l.kind != SqlToken::Parameter)
            continue;
        // More marks than values. This has to be checked before values[used++]; the opposite case
        // is caught after the loop.
        if (used == values.size())
            return QString();
        out += s.mid(copied, l.start - copied);
        const QVariant& value = values[used++];
        if (value.metaType().id() == QMetaType::LongLong)
            out += QString::number(value.toLongLong());
        else
            out += sqlQuote(value.toString());
        copied = l.start + l.length;
    }
    if (used != values.size())
        return QString();
    out += s.mid(copied);
    return out;
}
