/*
 * Compiles the expressions of a report into SQLite statements and evaluates them on rows held in
 * memory. setColumns comes first, because compile resolves field names to column indexes; it
 * returns a handle, which evaluate takes together with a Context that gives the current row, the
 * row range for aggregates and the page number. No row is stored in the database: field values,
 * page numbers and aggregate results are bound as parameters of a SELECT that yields one value.
 * Aggregates are computed here, by evaluating their inner expression for each row of the range.
 */
#include "ReportEvaluator.h"

#include "ReportError.h"

#include "Currency.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "VbVariant.h"
#include "sqlite/JetCollation.h"
#include "sqlite/JetConvert.h"
#include "sqlite/JetFunctions.h"
#include "sqlite/JetLikePattern.h"
#include "sqlite/SqliteDialect.h"
#include "sqlite/SqliteStatement.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <cmath>

namespace {

enum class AggregateKind { Sum, Avg, Count, Min, Max };

// Writes kind only when it returns true. Only a plain word counts, so a field written as [Sum]
// stays a field.
bool aggregateKindOf(const SqlToken& token, AggregateKind& kind)
{
    static const QHash<QString, AggregateKind> kinds{
        {QStringLiteral("sum"), AggregateKind::Sum},     {QStringLiteral("avg"), AggregateKind::Avg},
        {QStringLiteral("count"), AggregateKind::Count}, {QStringLiteral("min"), AggregateKind::Min},
        {QStringLiteral("max"), AggregateKind::Max},
    };
    if (token.kind != SqlToken::Word)
        return false;
    const auto it = kinds.constFind(token.text.toLower());
    if (it == kinds.constEnd())
        return false;
    kind = *it;
    return true;
}

// Words of SQLite's expression syntax that name no field.
bool isKeyword(const QString& word)
{
    // Checked for plain words only: a field that bears one of these names has to be written in
    // brackets.
    static const QSet<QString> keywords{
        QStringLiteral("and"),     QStringLiteral("or"),      QStringLiteral("not"),   QStringLiteral("is"),
        QStringLiteral("null"),    QStringLiteral("like"),    QStringLiteral("in"),    QStringLiteral("between"),
        QStringLiteral("case"),    QStringLiteral("when"),    QStringLiteral("then"),  QStringLiteral("else"),
        QStringLiteral("end"),     QStringLiteral("collate"), QStringLiteral("escape"), QStringLiteral("glob"),
        QStringLiteral("cast"),    QStringLiteral("as"),      QStringLiteral("true"),  QStringLiteral("false"),
        QStringLiteral("select"),  QStringLiteral("distinct"), QStringLiteral("exists"), QStringLiteral("integer"),
        QStringLiteral("real"),    QStringLiteral("text"),    QStringLiteral("numeric"), QStringLiteral("blob"),
    };
    return keywords.contains(word.toLower());
}

// Gives tokens.size() when only spaces follow, so callers check the result before they use it as
// an index.
qsizetype nextSolid(const SqlTokens& tokens, qsizetype i)
{
    ++i;
    while (i < tokens.size() && tokens[i].isSpace())
        ++i;
    return i;
}

// Gives -1 when only spaces come before.
qsizetype previousSolid(const SqlTokens& tokens, qsizetype i)
{
    --i;
    while (i >= 0 && tokens[i].isSpace())
        --i;
    return i;
}

// The token that closes the parenthesis opened at `open`, or -1.
qsizetype closingParenthesis(const SqlTokens& tokens, qsizetype open)
{
    // Inner pairs raise the depth and lower it again: in ((A+B)*2) it goes 1, 2, 1, 0, and the
    // last parenthesis is the one returned.
    int depth = 0;
    for (qsizetype i = open; i < tokens.size(); ++i) {
        if (tokens[i].isSymbol(u"("))
            ++depth;
        else if (tokens[i].isSymbol(u")") && --depth == 0)
            return i;
    }
    return -1;
}

bool isNameToken(const SqlToken& token)
{
    return token.kind == SqlToken::Word || token.kind == SqlToken::BracketName;
}

Q4Error expressionError(const QString& expression, const QString& why)
{
    return Q4Error(reportErrExpression,
                   QStringLiteral("ReportEvaluator::compile %1 (%2)").arg(why, expression));
}

bool isNumber(const QVariant& v)
{
    return vbIsNumberType(v);
}

} // namespace

struct ReportEvaluator::Private
{
    enum class BindingKind { Column, Aggregate, Page, Pages };
    struct Binding
    {
        BindingKind kind = BindingKind::Column;
        int index = -1;  // column or aggregate
    };
    struct Aggregate
    {
        AggregateKind kind = AggregateKind::Sum;
        // Otherwise the handle of the argument, compiled as an expression of its own.
        int inner = -1;  // -1: Count(*)
    };
    struct Compiled
    {
        sqlite3_stmt* statement = nullptr;
        int directColumn = -1;  // an expression that is one field reads it without a statement
        // The binding at position i belongs to the parameter numbered i + 1.
        QVector<Binding> bindings;
        QString text;
    };

    sqlite3* db = nullptr;
    JetCollation collation;
    std::vector<Compiled> compiled;
    std::vector<Aggregate> aggregates;

    ~Private()
    {
        // The statements have to go first: sqlite3_close refuses to close a connection that still
        // has some. The collation, a member, is destroyed only after this body and so outlives the
        // connection.
        clear();
        sqlite3_close(db);
    }

    void clear()
    {
        // A direct column has a null statement, which sqlite3_finalize accepts.
        for (Compiled& c : compiled)
            sqlite3_finalize(c.statement);
        compiled.clear();
        aggregates.clear();
    }

    static QVariant columnValue(sqlite3_stmt* statement)
    {
        switch (sqlite3_column_type(statement, 0)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(statement, 0)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(statement, 0));
        case SQLITE_NULL:
            return vbNull();
        default:
            // The text is copied, because SQLite's buffer ends with the reset that follows in
            // evaluate.
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                              sqlite3_column_bytes(statement, 0)));
        }
    }
};

// A Pages field is bound as this text and not as a number; the control characters on both sides
// set it apart from the plain word.
const QString& ReportEvaluator::pagesMarker()
{
    static const QString marker = QStringLiteral("\x01Pages\x01");
    return marker;
}

ReportEvaluator::ReportEvaluator() : d(std::make_unique<Private>())
{
    // The functions and collations are registered before anything is compiled, since SQLite looks
    // up their names when it prepares a statement.
    sqlite3_open_v2(":memory:", &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    d->collation.registerOn(d->db);
    JetFunctions::registerOn(d->db);
    JetLikePattern::registerOn(d->db);
}

ReportEvaluator::~ReportEvaluator() = default;

void ReportEvaluator::setColumns(const QVector<AdoColumn>& columns)
{
    // Bindings hold indexes into the old columns, so every handle given out before this call
    // becomes invalid.
    d->clear();
    m_columns = columns;
}

int ReportEvaluator::columnIndex(const QString& rawName) const
{
    // Brackets are dropped wherever they stand: [Orders].[Total] becomes Orders.Total. The whole
    // name is tried first, so a column whose own name contains a dot is found before the name is
    // split.
    QString name = rawName.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return -1;
    const QString table = name.left(dot);
    const QString column = name.mid(dot + 1);
    // A column two joined tables share, named by its table where the
    // engine gives the plain name.
    for (int i = 0; i < m_columns.size(); ++i) {
        const AdoColumn& c = m_columns[i];
        const QString base = c.baseColumn.isEmpty() ? c.name : c.baseColumn;
        if (c.baseTable.compare(table, Qt::CaseInsensitive) == 0 && base.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    // Last resort: the table is ignored and the column name alone has to be unique. With one
    // column Total, Orders.Total finds it; with two the result is -1.
    int found = -1;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(column, Qt::CaseInsensitive) == 0) {
            if (found >= 0)
                return -1;  // the table decides, and no column says which
            found = i;
        }
    }
    return found;
}

// Handles are indexes into a list that only grows until setColumns, so they stay valid while
// further expressions are compiled. An aggregate's argument is compiled by a nested call and takes
// a handle before the outer expression does.
int ReportEvaluator::compile(const QString& expression)
{
    SqlTokens tokens = tokenizeSql(expression);

    // Aggregates and page fields become names of our own, bound at each
    // evaluation.
    QVector<Private::Aggregate> found;
    // Sum(Price) / Count(*) becomes ovagg_0 / ovagg_1. If it is the first expression, Price gets
    // handle 0 and the whole gets handle 1; Count(*) compiles nothing.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        AggregateKind kind;
        if (!aggregateKindOf(tokens[i], kind))
            continue;
        const qsizetype open = nextSolid(tokens, i);
        // Without a parenthesis the word is an ordinary name, such as a field called Count.
        if (open >= tokens.size() || !tokens[open].isSymbol(u"("))
            continue;
        const qsizetype close = closingParenthesis(tokens, open);
        if (close < 0)
            throw expressionError(expression, QStringLiteral("unbalanced parenthesis"));
        SqlTokens innerTokens(tokens.begin() + open + 1, tokens.begin() + close);
        const QString inner = joinSqlTokens(innerTokens).trimmed();
        Private::Aggregate aggregate;
        aggregate.kind = kind;
        if (inner != QLatin1String("*")) {
            if (inner.isEmpty())
                throw expressionError(expression, QStringLiteral("aggregate without an argument"));
            aggregate.inner = compile(inner);
        }
        // Taken after the nested compile, which may have added aggregates of its own; an index
        // taken earlier could point to one of those.
        const int index = int(d->aggregates.size());
        d->aggregates.push_back(aggregate);
        SqlToken name;
        name.kind = SqlToken::Word;
        name.text = QStringLiteral("ovagg_%1").arg(index);
        // The call, from its name to its closing parenthesis, shrinks to one token at i, and the
        // loop goes on behind it.
        tokens.erase(tokens.begin() + i, tokens.begin() + close + 1);
        tokens.insert(i, name);
    }

    QSet<QString> yesNo;
    for (const AdoColumn& c : std::as_const(m_columns)) {
        if (c.type == adBoolean)
            yesNo.insert(c.name.toLower());
    }
    SqliteDialect dialect;
    dialect.setYesNoColumns(yesNo);
    // The dialect gets a whole statement, so SELECT is put in front here and is copied through as
    // the first token below.
    const QString translated = dialect.translate(QStringLiteral("SELECT ") + joinSqlTokens(tokens));

    Private::Compiled compiled;
    compiled.text = expression;
    SqlTokens sql = tokenizeSql(translated);
    QString out;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const SqlToken& token = sql[i];
        const bool first = i == 0;  // SELECT
        if (first || !isNameToken(token) || (token.kind == SqlToken::Word && isKeyword(token.text))) {
            out += token.text;
            continue;
        }
        const qsizetype before = previousSolid(sql, i);
        // After COLLATE stands a collation and after AS a type or alias, neither of them a field.
        if (before >= 0 && (sql[before].isWord(u"COLLATE") || sql[before].isWord(u"AS"))) {
            out += token.text;
            continue;
        }
        qsizetype after = nextSolid(sql, i);
        if (after < sql.size() && sql[after].isSymbol(u"(")) {
            out += token.text;  // a function
            continue;
        }
        QString name = token.name();
        qsizetype last = i;
        // A table and its column are bound as one name, and last makes the loop skip all the
        // tokens used.
        if (after + 1 < sql.size() && sql[after].isSymbol(u".") && isNameToken(sql[after + 1])) {
            name += QLatin1Char('.') + sql[after + 1].name();
            last = after + 1;
        }
        Private::Binding binding;
        // These names are tested before the columns, so Page means the page number even when a
        // column has that name; with its table in front, as in Orders.Page, the column is found.
        const QString lower = name.toLower();
        if (lower.startsWith(QLatin1String("ovagg_"))) {
            binding.kind = Private::BindingKind::Aggregate;
            binding.index = lower.mid(6).toInt();
        } else if (lower == QLatin1String("page")) {
            binding.kind = Private::BindingKind::Page;
        } else if (lower == QLatin1String("pages")) {
            binding.kind = Private::BindingKind::Pages;
        } else {
            binding.index = columnIndex(name);
            if (binding.index < 0)
                throw expressionError(expression, QStringLiteral("unknown field %1").arg(name));
        }
        compiled.bindings << binding;
        // Each occurrence gets a parameter of its own, even for a repeated field: Price * Price
        // has ?1 and ?2. The collation goes with the parameter, so that comparisons of texts in
        // the expression use it.
        out += QStringLiteral("(?%1 COLLATE JETNOCASE)").arg(compiled.bindings.size());
        i = last;
    }
    // Amount alone resolves to its binding and is read directly, which keeps the value's own type;
    // a statement could return only integer, floating point, text or null. Amount + 1 has one
    // binding as well, but the whole text names no column, so it is compiled.
    if (compiled.bindings.size() == 1 && compiled.bindings[0].kind == Private::BindingKind::Column) {
        const QString bare = expression.trimmed();
        if (columnIndex(bare) == compiled.bindings[0].index)
            compiled.directColumn = compiled.bindings[0].index;
    }
    if (compiled.directColumn < 0) {
        const QByteArray utf8 = out.toUtf8();
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(d->db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                          &compiled.statement, &tail);
        // The statement has no owner until it is in the list, so each failing check finalizes it
        // before throwing. The error text is read first, as later calls on the connection may
        // replace it.
        if (rc != SQLITE_OK || !compiled.statement) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(d->db));
            sqlite3_finalize(compiled.statement);
            throw expressionError(expression, why);
        }
        // SQLite prepares the first statement only; whatever follows a semicolon is left in tail.
        if (tail && *tail) {
            sqlite3_finalize(compiled.statement);
            throw expressionError(expression, QStringLiteral("text after the expression"));
        }
        // A list such as A, B is valid SQL but gives two columns.
        if (sqlite3_column_count(compiled.statement) != 1) {
            sqlite3_finalize(compiled.statement);
            throw expressionError(expression, QStringLiteral("more than one value"));
        }
    }
    d->compiled.push_back(compiled);
    return int(d->compiled.size()) - 1;
}

// Calls itself for the arguments of aggregates. Those have handles and statements of their own, so
// the parameters already bound here are not disturbed.
QVariant ReportEvaluator::evaluate(int handle, const Context& context)
{
    const Private::Compiled& c = d->compiled.at(size_t(handle));
    const auto fieldValue = [&](int column) -> QVariant {
        // A row outside the list, or one with too few values, reads as Null instead of failing, so
        // an expression can be evaluated on an empty report.
        if (!context.rows || context.row < 0 || context.row >= context.rows->size())
            return vbNull();
        return context.rows->at(context.row).value(column, vbNull());
    };
    if (c.directColumn >= 0)
        return fieldValue(c.directColumn);

    for (int i = 0; i < c.bindings.size(); ++i) {
        const Private::Binding& b = c.bindings[i];
        QVariant value;
        switch (b.kind) {
        case Private::BindingKind::Column: value = fieldValue(b.index); break;
        case Private::BindingKind::Page: value = qint64(context.page); break;
        case Private::BindingKind::Pages: value = pagesMarker(); break;
        case Private::BindingKind::Aggregate: {
            const Private::Aggregate a = d->aggregates.at(size_t(b.index));
            double sum = 0;
            bool allWhole = true;
            qint64 count = 0;
            QVariant extreme = vbNull();
            // The range includes its last row and is cut to the rows there are: with 10 rows a
            // last of 99 becomes 9. Without rows it is -1, and a range that starts at 0 has no
            // pass.
            const qsizetype last = context.rows ? qMin(context.last, context.rows->size() - 1) : -1;
            for (qsizetype r = context.first; r <= last; ++r) {
                if (a.inner < 0) {
                    ++count;
                    continue;
                }
                // Only the row changes; the range stays, so an aggregate inside the argument
                // covers the same rows again.
                Context one = context;
                one.row = r;
                const QVariant v = evaluate(a.inner, one);
                // Nulls are left out of the count too: for 1, Null and 2, Count gives 2, Sum 3 and
                // Avg 1.5.
                if (vbIsNull(v) || !v.isValid())
                    continue;
                ++count;
                if (a.kind == AggregateKind::Min || a.kind == AggregateKind::Max) {
                    // The first value that is not Null replaces the Null that extreme starts with.
                    if (vbIsNull(extreme) || (a.kind == AggregateKind::Min ? compare(v, extreme) < 0
                                                                            : compare(v, extreme) > 0))
                        extreme = v;
                } else if (a.kind != AggregateKind::Count) {
                    double x = 0;
                    if (isNumber(v))
                        x = v.toDouble();
                    else if (!JetConvert::parseNumber(v.toString(), x))
                        throw Q4Error(reportErrExpression,
                                      QStringLiteral("ReportEvaluator::evaluate Data type mismatch (%1)").arg(c.text));
                    // One value of another type, even a text like 5, makes the whole sum floating
                    // point.
                    allWhole = allWhole && v.metaType().id() == QMetaType::LongLong;
                    sum += x;
                }
            }
            switch (a.kind) {
            case AggregateKind::Count: value = count; break;
            case AggregateKind::Min:
            case AggregateKind::Max: value = extreme; break;
            case AggregateKind::Sum:
                // With no values the sum is Null, not 0; only Count gives 0 then.
                value = count == 0 ? vbNull() : allWhole ? QVariant(qint64(sum)) : QVariant(sum);
                break;
            case AggregateKind::Avg: value = count == 0 ? vbNull() : QVariant(sum / double(count)); break;
            }
            break;
        }
        }
        // SQLite numbers parameters from 1, which matches the ?1, ?2 written by compile.
        SqliteStatement::bindValue(c.statement, i + 1, value);
    }
    const int rc = sqlite3_step(c.statement);
    QVariant result;
    if (rc == SQLITE_ROW)
        result = Private::columnValue(c.statement);
    // Result and error text are both taken before the reset, which ends the row. The reset also
    // comes before the throw, so the statement can be used again after a failure.
    const QString why = rc == SQLITE_ROW ? QString() : QString::fromUtf8(sqlite3_errmsg(d->db));
    sqlite3_reset(c.statement);
    sqlite3_clear_bindings(c.statement);
    if (rc != SQLITE_ROW)
        throw Q4Error(reportErrExpression, QStringLiteral("ReportEvaluator::evaluate %1 (%2)").arg(why, c.text));
    return result;
}

int ReportEvaluator::compare(const QVariant& a, const QVariant& b) const
{
    const bool aNull = !a.isValid() || vbIsNull(a);
    const bool bNull = !b.isValid() || vbIsNull(b);
    // Null sorts before any value: Null against 5 gives 0 - 1 = -1, and two Nulls are equal.
    if (aNull || bNull)
        return int(!aNull) - int(!bNull);
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // A number against a text ends up here as well, and both are compared as texts.
    return d->collation.compare(a.toString(), b.toString());
}

QString ReportEvaluator::displayText(const QVariant& value)
{
    if (!value.isValid() || vbIsNull(value))
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return JetConvert::numberText(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return JetConvert::isoText(value.toDateTime());
    default:
        break;
    }
    // Currency gets its type id at run time, so it cannot be a case of the switch.
    if (value.userType() == qMetaTypeId<Currency>())
        return JetConvert::numberText(value.value<Currency>().toDouble());
    return value.toString();
}
