/*
 * Checks SQL text for a character that cannot be passed on, and adds a condition to a query. The
 * second works on the tokens of the outer level only, then cuts the query's own text at the
 * offsets it noted, so the parts around the cut keep their wording.
 */
#include "AdoStatementText.h"

#include "Q4Error.h"
#include "SqlToken.h"

void requireNoNulInStatement(QStringView sql)
{
    const qsizetype at = sql.indexOf(QChar(u'\0'));
    if (at >= 0)
        throw Q4Error(errSyntax,
                      QStringLiteral("The SQL statement holds a NUL character at position %1.").arg(at + 1));
}

QString sqlWithCondition(const QString& query, const QString& condition)
{
    const SqlTokens tokens = tokenizeSql(query);
    int depth = 0;
    qsizetype offset = 0;
    qsizetype whereEnd = -1;   // just after the outer WHERE
    qsizetype clauseEnd = -1;  // where the outer WHERE (or the place for one) ends
    bool select = false;
    qsizetype end = query.size();
    for (int i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        const qsizetype at = offset;
        offset += t.text.size();
        if (t.isSymbol(u"("))
            ++depth;
        else if (t.isSymbol(u")"))
            --depth;
        // Words inside parentheses belong to subqueries or calls; a WHERE in there must not be
        // taken for the outer one.
        if (depth != 0 || t.isSpace())
            continue;
        if (!select) {
            if (!t.isWord(u"SELECT"))
                break;
            select = true;
            continue;
        }
        if (t.isSymbol(u";")) {
            end = at;
            break;
        }
        if (t.isWord(u"WHERE") && whereEnd < 0) {
            whereEnd = offset;
        } else if (t.isWord(u"GROUP") || t.isWord(u"HAVING") || t.isWord(u"ORDER") || t.isWord(u"UNION")
                   || t.isWord(u"LIMIT")) {
            // A condition added to one branch would miss the others, so a UNION is wrapped whole.
            if (t.isWord(u"UNION"))
                select = false;
            clauseEnd = at;
            break;
        }
    }
    if (!select) {
        return QStringLiteral("SELECT * FROM (") + query.left(end) + QStringLiteral(") AS filtered WHERE ")
            + condition;
    }
    if (clauseEnd < 0)
        clauseEnd = end;
    if (whereEnd >= 0) {
        // Both sides get parentheses because AND binds tighter than OR: `a=1 OR b=2` with `c=3`
        // becomes `(a=1 OR b=2) AND (c=3)`.
        return query.left(whereEnd) + QStringLiteral(" (") + query.mid(whereEnd, clauseEnd - whereEnd).trimmed()
            + QStringLiteral(") AND (") + condition + QStringLiteral(") ") + query.mid(clauseEnd);
    }
    return query.left(clauseEnd).trimmed() + QStringLiteral(" WHERE ") + condition + QLatin1Char(' ')
        + query.mid(clauseEnd);
}
