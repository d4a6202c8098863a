#include "SqliteLiteralLift.h"

#include "SqlToken.h"

#include <QVarLengthArray>

namespace {

// What the clause that encloses a place at one parenthesis depth lets lift.
struct Level
{
    bool selectList = false;  // between SELECT and its FROM
    bool positional = false;  // ORDER BY, GROUP BY
    bool typeName = false;    // the parentheses of CAST( ... AS type(n))
};

bool wordIs(QStringView sql, const SqlLexeme& l, QStringView word)
{
    return l.kind == SqlToken::Word && sql.mid(l.start, l.length).compare(word, Qt::CaseInsensitive) == 0;
}

// Whole numbers that fit in 64 bits read back as the same integer.
bool isPlainInteger(QStringView number)
{
    if (number.isEmpty() || number.size() > 18)
        return false;
    for (QChar c : number) {
        if (!c.isDigit() || c.unicode() > u'9')
            return false;
    }
    return true;
}

bool blocksLifting(QStringView sql, const SqlLexeme& l)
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
        return wordIs(sql, l, u"OVER") || wordIs(sql, l, u"WINDOW");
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
    QVarLengthArray<Level, 8> levels(1);
    SqlLexeme previous;          // the last piece that is not blank
    bool previousIsCast = false; // CAST just before an opening parenthesis
    QString out;
    QVector<QVariant> lifted;
    qsizetype copied = 0;
    while (lexer.next(l)) {
        if (l.kind == SqlToken::Space) {
            if (l.unterminated)
                return false;
            continue;
        }
        if (!started) {
            if (!wordIs(s, l, u"SELECT"))
                return false;
            started = true;
        }
        if (blocksLifting(s, l))
            return false;
        const QStringView piece = s.mid(l.start, l.length);
        if (l.kind == SqlToken::Symbol && piece == u"(") {
            Level inner;
            inner.typeName = previousIsCast;
            levels.append(inner);
        } else if (l.kind == SqlToken::Symbol && piece == u")") {
            if (levels.size() == 1)
                return false;
            levels.removeLast();
        } else if (l.kind == SqlToken::Word) {
            Level& here = levels.last();
            if (wordIs(s, l, u"SELECT")) {
                here.selectList = true;
                here.positional = false;
            } else if (wordIs(s, l, u"BY") && (wordIs(s, previous, u"ORDER") || wordIs(s, previous, u"GROUP"))) {
                here.positional = true;
            } else if (wordIs(s, l, u"FROM") || wordIs(s, l, u"WHERE") || wordIs(s, l, u"HAVING")
                       || wordIs(s, l, u"LIMIT") || wordIs(s, l, u"UNION") || wordIs(s, l, u"EXCEPT")
                       || wordIs(s, l, u"INTERSECT")) {
                here.selectList = false;
                here.positional = false;
            }
        } else if (l.kind == SqlToken::Number || l.kind == SqlToken::String) {
            bool liftable = true;
            for (const Level& level : levels)
                liftable = liftable && !level.selectList && !level.positional && !level.typeName;
            // X'..' is a blob, not a text.
            const bool glued = previous.kind == SqlToken::Word && previous.start + previous.length == l.start;
            QVariant value;
            if (liftable && l.kind == SqlToken::Number && isPlainInteger(piece))
                value = QVariant(piece.toLongLong());
            else if (liftable && l.kind == SqlToken::String && !glued)
                value = QVariant(piece.mid(1, piece.size() - 2).toString().replace(QLatin1String("''"), QLatin1String("'")));
            if (value.isValid()) {
                if (lifted.size() == maxValues)
                    return false;
                out += s.mid(copied, l.start - copied);
                out += QLatin1Char('?');
                copied = l.start + l.length;
                lifted.append(value);
            }
        }
        previousIsCast = wordIs(s, l, u"CAST");
        previous = l;
    }
    if (lifted.isEmpty() || levels.size() != 1)
        return false;
    out += s.mid(copied);
    text = std::move(out);
    values = std::move(lifted);
    return true;
}
