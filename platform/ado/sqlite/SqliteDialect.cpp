#include "SqliteDialect.h"

#include "SqlToken.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>

namespace {

// Deeper parentheses than this are passed on as written: the analysis
// recurses once per level and must not exhaust the stack on hostile text.
constexpr int kMaxNesting = 128;

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Appends a piece of the output, keeping apart what a rewrite has brought
// together: two words, two literals that would read as one, or two minus
// signs that would open a comment.
void appendPiece(QString& out, const QString& piece)
{
    if (piece.isEmpty())
        return;
    if (!out.isEmpty()) {
        const QChar a = out.back();
        const QChar b = piece.front();
        if ((a == QLatin1Char('-') && b == QLatin1Char('-')) || (a == QLatin1Char('/') && b == QLatin1Char('*'))
            || (a == QLatin1Char('\'') && b == QLatin1Char('\'')) || (isWordChar(a) && isWordChar(b)))
            out += QLatin1Char(' ');
    }
    out += piece;
}

// Words that end an operand: clause keywords and the operators that bind
// more loosely than arithmetic and concatenation.
bool isBarrierKeyword(const QString& upper)
{
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("AND"),
        QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("XOR"), QStringLiteral("EQV"),
        QStringLiteral("IMP"), QStringLiteral("LIKE"), QStringLiteral("ALIKE"), QStringLiteral("IN"),
        QStringLiteral("IS"), QStringLiteral("BETWEEN"), QStringLiteral("AS"), QStringLiteral("ON"),
        QStringLiteral("JOIN"), QStringLiteral("INNER"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
        QStringLiteral("FULL"), QStringLiteral("OUTER"), QStringLiteral("CROSS"), QStringLiteral("NATURAL"),
        QStringLiteral("USING"), QStringLiteral("GROUP"), QStringLiteral("ORDER"), QStringLiteral("BY"),
        QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("ALL"), QStringLiteral("ANY"),
        QStringLiteral("SOME"), QStringLiteral("DISTINCT"), QStringLiteral("DISTINCTROW"), QStringLiteral("TOP"),
        QStringLiteral("PERCENT"), QStringLiteral("SET"), QStringLiteral("VALUES"), QStringLiteral("INTO"),
        QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("CREATE"),
        QStringLiteral("ALTER"), QStringLiteral("DROP"), QStringLiteral("ADD"), QStringLiteral("COLUMN"),
        QStringLiteral("TABLE"), QStringLiteral("INDEX"), QStringLiteral("VIEW"), QStringLiteral("UNIQUE"),
        QStringLiteral("PRIMARY"), QStringLiteral("KEY"), QStringLiteral("CONSTRAINT"), QStringLiteral("REFERENCES"),
        QStringLiteral("FOREIGN"), QStringLiteral("DEFAULT"), QStringLiteral("CHECK"), QStringLiteral("CASE"),
        QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("END"),
        QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("LIMIT"), QStringLiteral("OFFSET"),
        QStringLiteral("EXISTS"), QStringLiteral("ESCAPE"), QStringLiteral("COLLATE"), QStringLiteral("WITH"),
        QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"), QStringLiteral("MINUS"), QStringLiteral("TRANSFORM"),
        QStringLiteral("PIVOT"), QStringLiteral("PARAMETERS"), QStringLiteral("CLUSTERED"), QStringLiteral("NONCLUSTERED"),
    };
    return words.contains(upper);
}

// Calls whose result is text: Jet compares them with a number by converting.
bool isTextFunction(const QString& upper)
{
    static const QSet<QString> names = {
        QStringLiteral("JET_LEFT"), QStringLiteral("JET_RIGHT"), QStringLiteral("JET_CAT"), QStringLiteral("MID"),
        QStringLiteral("CSTR"), QStringLiteral("TRIM"), QStringLiteral("LTRIM"), QStringLiteral("RTRIM"),
        QStringLiteral("FORMAT"), QStringLiteral("UCASE"), QStringLiteral("LCASE"), QStringLiteral("CHR"),
        QStringLiteral("STR"), QStringLiteral("SPACE"), QStringLiteral("STRING"), QStringLiteral("REPLACE"),
        QStringLiteral("UPPER"), QStringLiteral("LOWER"), QStringLiteral("SUBSTR"),
    };
    return names.contains(upper);
}

bool isCompoundWord(const SqlToken& tok)
{
    return tok.isWord(u"UNION") || tok.isWord(u"INTERSECT") || tok.isWord(u"EXCEPT") || tok.isWord(u"MINUS");
}

// A clause of a table definition that is no column.
bool startsTableConstraint(const SqlToken& tok)
{
    return tok.isWord(u"CONSTRAINT") || tok.isWord(u"PRIMARY") || tok.isWord(u"UNIQUE") || tok.isWord(u"FOREIGN")
        || tok.isWord(u"CHECK");
}

bool isComparisonSymbol(const SqlToken& tok)
{
    return tok.kind == SqlToken::Symbol
        && (tok.text == QLatin1String("=") || tok.text == QLatin1String("<>") || tok.text == QLatin1String("<")
            || tok.text == QLatin1String(">") || tok.text == QLatin1String("<=") || tok.text == QLatin1String(">="));
}

bool isNameToken(const SqlToken& tok)
{
    return tok.kind == SqlToken::Word || tok.kind == SqlToken::BracketName;
}

// The arithmetic and concatenation operators of Access SQL, as one letter
// each ('M' for Mod); 0 for anything else.
char operatorOf(const SqlToken& tok)
{
    if (tok.kind == SqlToken::Word)
        return tok.isWord(u"Mod") ? 'M' : 0;
    if (tok.kind != SqlToken::Symbol || tok.text.size() != 1)
        return 0;
    const char c = tok.text[0].toLatin1();
    return c != 0 && std::strchr("&+-*/\\^%", c) ? c : 0;
}

// Access operator precedence, loosest first. ^ binds inside the unary level.
enum Precedence { PrecConcat, PrecAdd, PrecMod, PrecIntDiv, PrecMul, PrecUnary };

int precedenceOf(char op)
{
    switch (op) {
    case '&':
        return PrecConcat;
    case '+':
    case '-':
        return PrecAdd;
    case 'M':
        return PrecMod;
    case '\\':
        return PrecIntDiv;
    case '*':
    case '/':
    case '%':
        return PrecMul;
    default:
        return -1;
    }
}

// An Access date literal's inside (month/day/year or year-month-day, an
// optional time with AM/PM) as an SQLite text literal; nothing when it is
// not a valid date.
std::optional<QString> accessDateLiteral(QStringView inside)
{
    bool hasDate = false;
    bool hasTime = false;
    bool hourOnly = false;
    int meridiem = 0;  // 1 AM, 2 PM
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

    const QStringList parts = inside.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0
            || part.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0) {
            if (meridiem != 0)
                return std::nullopt;
            meridiem = part.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0 ? 2 : 1;
            continue;
        }
        if (part.contains(QLatin1Char(':'))) {
            if (hasTime)
                return std::nullopt;
            const QStringList hms = part.split(QLatin1Char(':'));
            if (hms.size() > 3)
                return std::nullopt;
            int values[3] = {0, 0, 0};
            for (int k = 0; k < hms.size(); ++k) {
                bool ok = false;
                values[k] = hms[k].toInt(&ok);
                if (!ok || hms[k].size() > 2)
                    return std::nullopt;
            }
            hour = values[0];
            minute = values[1];
            second = values[2];
            hasTime = true;
            continue;
        }
        const qsizetype sepAt = std::find_if(part.begin(), part.end(), [](QChar c) { return !c.isDigit(); }) - part.begin();
        if (sepAt < part.size()) {
            if (hasDate)
                return std::nullopt;
            const QStringList ymd = part.split(part[sepAt]);
            if (ymd.size() != 3)
                return std::nullopt;
            int values[3];
            for (int k = 0; k < 3; ++k) {
                bool ok = false;
                values[k] = ymd[k].toInt(&ok);
                if (!ok || ymd[k].isEmpty() || ymd[k].size() > 4 || !ymd[k][0].isDigit())
                    return std::nullopt;
            }
            if (ymd[0].size() == 4) {
                year = values[0];
                month = values[1];
                day = values[2];
            } else {
                month = values[0];
                day = values[1];
                year = values[2];
                // Jet reads an impossible month/day the other way round.
                if (month > 12 && day <= 12)
                    std::swap(month, day);
                if (ymd[2].size() <= 2)
                    year += year < 30 ? 2000 : 1900;
            }
            hasDate = true;
            continue;
        }
        bool ok = false;
        const int h = part.toInt(&ok);
        if (!ok || hasTime)
            return std::nullopt;
        hour = h;
        hasTime = true;
        hourOnly = true;
    }
    if (!hasDate && !hasTime)
        return std::nullopt;
    if (hourOnly && meridiem == 0)
        return std::nullopt;
    if (meridiem != 0) {
        if (!hasTime || hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (meridiem == 2 ? 12 : 0);
    }
    if (hasDate && !QDate::isValid(year, month, day))
        return std::nullopt;
    if (hasTime && !QTime::isValid(hour, minute, second))
        return std::nullopt;

    // Written as the engine stores dates, so that = finds them; a time alone
    // is a time of Jet's day zero.
    QString text = hasDate ? QString::asprintf("%04d-%02d-%02d", year, month, day) : QStringLiteral("1899-12-30");
    text += QString::asprintf(" %02d:%02d:%02d", hour, minute, second);
    return sqlQuote(text);
}

QString normalizedYesNoDefault(const QString& value)
{
    QString v;
    for (QChar c : value) {
        if (!c.isSpace() && c != QLatin1Char('(') && c != QLatin1Char(')'))
            v += c.toLower();
    }
    if (v == QLatin1String("-1") || v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes")
        || v == QLatin1String("on"))
        return QStringLiteral("-1");
    if (v == QLatin1String("0") || v == QLatin1String("-0") || v == QLatin1String("false") || v == QLatin1String("no")
        || v == QLatin1String("off"))
        return QStringLiteral("0");
    return value;
}

// A parsed operand or operator chain, tokens first..last.
struct Expr
{
    enum Kind { None, Unknown, StringLiteral, NumberLiteral, Name, TextValue, NumberValue };
    Kind kind = None;
    int first = -1;
    int last = -1;
    // An operator chain written without parentheses around it.
    bool composite = false;
    // A text literal or text built by concatenation: a + beside it joins texts.
    bool joinsText = false;
    double number = 0;
    QString column;     // Name: the last part, lower case
    QString qualifier;  // Name: the part before it, lower case

    bool valid() const { return kind != None; }
    bool isNumber() const { return kind == NumberLiteral || kind == NumberValue; }
};

// One piece of an expression level: an operand, an operator, or anything
// else (a keyword, a comparison, a comma), which ends an operand.
struct Item
{
    enum Kind { Operand, Operator, Barrier };
    Kind kind = Barrier;
    int token = -1;
    char op = 0;
    Expr operand;
};

struct Cursor
{
    const QVector<Item>& items;
    int pos = 0;

    bool atOperator(char op) const
    {
        return pos < items.size() && items[pos].kind == Item::Operator && items[pos].op == op;
    }
    bool atSign() const { return atOperator('-') || atOperator('+'); }
};

// A run of a level: an expression between barriers, or a barrier token.
struct Piece
{
    bool isRun = false;
    int token = -1;
    Expr expr;
};

struct Span
{
    int first;
    int last;
};

struct Range
{
    int begin;
    int end;
};

struct ColumnDef
{
    bool ok = false;
    bool identity = false;
    QString name;
    QString text;
};

// One translation: the tokens of the statement text, and for every token
// the text it becomes with what rewrites put before and after it. Rewrites
// are made inside-out, so an enclosing construct prepends to `before` and
// appends to `after`; the output is written once, at the end.
class Translation
{
public:
    Translation(QStringView sql, const QSet<QString>& yesNoColumns);
    QString result();

private:
    // Structure
    void matchParentheses();
    int nextSignificant(int i, int end) const;
    int groupClose(int i, int end) const;
    bool isWord(int i, QStringView word) const { return i >= 0 && i < n && t[i].isWord(word); }
    bool isSymbol(int i, QStringView s) const { return i >= 0 && i < n && t[i].isSymbol(s); }
    bool isKeyword(int i) const;
    bool isComparison(int i) const { return isComparisonSymbol(t[i]) && !assigns[i]; }
    QVector<Span> levelItems(int begin, int end) const;
    QVector<Span> splitAtCommas(const QVector<Span>& items, int from) const;

    // Output
    void prepend(int tok, const QString& s) { before[tok].prepend(s); }
    void append(int tok, const QString& s) { after[tok].append(s); }
    void clear(int first, int last);
    void replaceSpan(int first, int last, const QString& text);
    void replaceOperator(int leftLast, int op, int rightFirst, const QString& text);
    QString textOf(int first, int last) const;

    // Token by token
    void rewriteTokens();
    void rewriteWord(int i);

    // Expressions
    Expr analyzeLevel(int begin, int end, int depth);
    QVector<Item> expressionItems(int begin, int end, int depth, bool& hasSelect);
    Expr nameOperand(int i, int end) const;
    Expr callOperand(int word, int open, int close, int depth);
    Expr groupOperand(int open, int close, int depth);
    Expr parseChain(Cursor& c, int prec);
    Expr parsePower(Cursor& c);
    Expr parseSigned(Cursor& c, bool allowPower);
    Expr parsePrimary(Cursor& c);
    Expr combine(int prec, const QVector<Expr>& operands, const QVector<int>& ops);
    Expr concatenate(const QVector<Expr>& operands, const QVector<int>& ops);
    Expr addOrJoin(const QVector<Expr>& operands, const QVector<int>& ops);
    Expr modulo(const QVector<Expr>& operands, const QVector<int>& ops);
    Expr integerDivide(const QVector<Expr>& operands, const QVector<int>& ops);
    Expr power(const QVector<Expr>& operands, const QVector<int>& ops);
    void applyComparisons(const QVector<Piece>& pieces);
    void compare(const Expr& left, int op, const Expr& right);
    bool rewriteYesNo(const Expr& column, const Expr& value, int op);
    bool isYesNoColumn(const Expr& e) const;

    // Statements
    void translateStatement(int begin, int end);
    void markAssignments(int begin, int end);
    void rewriteTop(int begin, int end);
    void rewriteTopOf(const QVector<Span>& items, int select, int lastTok, bool compound);
    QString takeSelectInto(int begin, int end);
    void rewriteDeleteStar(int begin, int end);
    void rewriteCreate(int begin, int end);
    void rewriteCreateIndex(const QVector<Span>& items, int k);
    void rewriteColumnList(int open, int close);
    bool isPrimaryKeyOn(const Span& def, const QString& column) const;
    ColumnDef columnDefinition(int first, int last, bool keyElsewhere = false) const;
    void rewriteAlterTable(int begin, int end);
    bool rewriteCounterReset(const QVector<Span>& items, int k, int nameItem);
    void rewriteDropIndex(int begin, int end);
    void dropWordAndBlanks(int tok, int end);

    SqlTokens t;
    int n;
    QVector<int> match;
    QVector<QString> out;
    QVector<QString> before;
    QVector<QString> after;
    QVector<bool> assigns;  // '=' tokens that assign in an UPDATE's SET list
    QVector<Range> selectLevels;
    const QSet<QString>& yesNo;
    // TOP n PERCENT copies its SELECT; nested ones would double the text
    // at every level, so the copies are bounded in number and in size.
    int percentCopiesLeft = 8;
    qsizetype copyBudget;
};

Translation::Translation(QStringView sql, const QSet<QString>& yesNoColumns)
    : t(tokenizeSql(sql))
    , n(int(t.size()))
    , match(n, -1)
    , out(n)
    , before(n)
    , after(n)
    , assigns(n, false)
    , yesNo(yesNoColumns)
    , copyBudget(sql.size() * 4 + 65536)
{
    for (int i = 0; i < n; ++i)
        out[i] = t[i].text;
}

QString Translation::result()
{
    if (n == 0)
        return QString();
    matchParentheses();
    rewriteTokens();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (match[i] > i) {
            i = match[i];
        } else if (t[i].isSymbol(u";")) {
            translateStatement(start, i);
            start = i + 1;
        }
    }
    translateStatement(start, n);
    return textOf(0, n - 1);
}

// ---------------------------------------------------------------- structure

void Translation::matchParentheses()
{
    QVector<int> open;
    for (int i = 0; i < n; ++i) {
        if (t[i].isSymbol(u"(")) {
            open.append(i);
        } else if (t[i].isSymbol(u")") && !open.isEmpty()) {
            match[open.last()] = i;
            match[i] = open.last();
            open.removeLast();
        }
    }
}

int Translation::nextSignificant(int i, int end) const
{
    while (i < end && t[i].isSpace())
        ++i;
    return i;
}

int Translation::groupClose(int i, int end) const
{
    return i >= 0 && i < end && t[i].isSymbol(u"(") && match[i] > i && match[i] < end ? match[i] : -1;
}

bool Translation::isKeyword(int i) const
{
    if (t[i].kind != SqlToken::Word || out[i].startsWith(QLatin1String("JET_")))
        return false;
    // Asc(text) is a function as well as a sort order.
    if (t[i].isWord(u"ASC") && isSymbol(nextSignificant(i + 1, n), u"("))
        return false;
    return isBarrierKeyword(t[i].text.toUpper());
}

// The significant pieces of one level: tokens, and groups in parentheses as
// one piece each.
QVector<Span> Translation::levelItems(int begin, int end) const
{
    QVector<Span> items;
    for (int i = begin; i < end; ++i) {
        if (t[i].isSpace())
            continue;
        const int close = groupClose(i, end);
        items.append({i, close >= 0 ? close : i});
        if (close >= 0)
            i = close;
    }
    return items;
}

// The comma-separated parts of items[from..], each as its first and last token.
QVector<Span> Translation::splitAtCommas(const QVector<Span>& items, int from) const
{
    QVector<Span> parts;
    int start = from;
    for (int m = from; m <= items.size(); ++m) {
        if (m == items.size() || isSymbol(items[m].first, u",")) {
            if (m > start)
                parts.append({items[start].first, items[m - 1].last});
            start = m + 1;
        }
    }
    return parts;
}

// ------------------------------------------------------------------- output

void Translation::clear(int first, int last)
{
    for (int i = first; i <= last; ++i) {
        out[i].clear();
        before[i].clear();
        after[i].clear();
    }
}

void Translation::replaceSpan(int first, int last, const QString& text)
{
    clear(first, last);
    out[first] = text;
}

// Replaces a binary operator and the blanks around it.
void Translation::replaceOperator(int leftLast, int op, int rightFirst, const QString& text)
{
    for (int i = leftLast + 1; i < rightFirst; ++i) {
        if (t[i].isSpace())
            out[i].clear();
    }
    out[op] = text;
}

QString Translation::textOf(int first, int last) const
{
    QString s;
    for (int i = first; i <= last; ++i) {
        appendPiece(s, before[i]);
        appendPiece(s, out[i]);
        appendPiece(s, after[i]);
    }
    return s;
}

// ----------------------------------------------------------- token by token

void Translation::rewriteTokens()
{
    for (int i = 0; i < n; ++i) {
        const SqlToken& tok = t[i];
        switch (tok.kind) {
        case SqlToken::QuotedName:
            // Jet reads "..." as text, not as a name.
            if (!tok.unterminated)
                out[i] = sqlQuote(tok.name());
            break;
        case SqlToken::DateLiteral:
            if (const std::optional<QString> date = accessDateLiteral(QStringView(tok.text).mid(1, tok.text.size() - 2)))
                out[i] = *date;
            break;
        case SqlToken::Variable:
            if (tok.text.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0)
                out[i] = QStringLiteral("last_insert_rowid()");
            break;
        case SqlToken::Word:
            rewriteWord(i);
            break;
        default:
            break;
        }
    }
}

void Translation::rewriteWord(int i)
{
    // After a dot the word is a column of that name, whatever it spells.
    if (i > 0 && t[i - 1].isSymbol(u"."))
        return;
    const int next = nextSignificant(i + 1, n);
    const bool call = isSymbol(next, u"(");
    SqlToken& tok = t[i];
    if ((tok.isWord(u"True") || tok.isWord(u"False")) && !call && !isSymbol(i + 1, u".")) {
        out[i] = tok.isWord(u"True") ? QStringLiteral("-1") : QStringLiteral("0");
        tok.kind = SqlToken::Number;
    } else if (tok.isWord(u"DISTINCTROW")) {
        out[i] = QStringLiteral("DISTINCT");
    } else if (call && tok.isWord(u"LEFT")) {
        out[i] = QStringLiteral("JET_LEFT");
    } else if (call && tok.isWord(u"RIGHT")) {
        out[i] = QStringLiteral("JET_RIGHT");
    }
}

// -------------------------------------------------------------- expressions

// Rewrites the operators of one level (the statement, or what stands
// between a pair of parentheses) and, first, of every level inside it.
// Returns the level's expression when it holds exactly one.
Expr Translation::analyzeLevel(int begin, int end, int depth)
{
    if (depth > kMaxNesting)
        return {};
    bool hasSelect = false;
    const QVector<Item> items = expressionItems(begin, end, depth, hasSelect);
    QVector<Piece> pieces;
    Cursor c{items};
    while (c.pos < items.size()) {
        const int start = c.pos;
        Expr e = parseChain(c, PrecConcat);
        if (e.valid()) {
            pieces.append({true, -1, e});
        } else {
            pieces.append({false, items[start].token, {}});
            c.pos = start + 1;
        }
    }
    applyComparisons(pieces);
    if (hasSelect)
        selectLevels.append({begin, end});
    if (pieces.size() == 1 && pieces[0].isRun)
        return pieces[0].expr;
    return {};
}

QVector<Item> Translation::expressionItems(int begin, int end, int depth, bool& hasSelect)
{
    QVector<Item> items;
    bool afterTop = false;
    for (int i = begin; i < end;) {
        const SqlToken& tok = t[i];
        if (tok.isSpace()) {
            ++i;
            continue;
        }
        Item item;
        item.token = i;
        int next = i + 1;
        // TOP's count is not an operand: TOP 5 -1 is no subtraction.
        const bool topCount = afterTop && tok.kind == SqlToken::Number;
        afterTop = tok.isWord(u"TOP");
        const int close = groupClose(i, end);
        if (topCount) {
            // a barrier
        } else if (close >= 0) {
            item.kind = Item::Operand;
            item.operand = groupOperand(i, close, depth);
            next = close + 1;
        } else if (const char op = operatorOf(tok)) {
            item.kind = Item::Operator;
            item.op = op;
        } else if (tok.kind == SqlToken::Word && isKeyword(i)) {
            hasSelect = hasSelect || tok.isWord(u"SELECT");
        } else if (isNameToken(tok)) {
            item.kind = Item::Operand;
            const int open = nextSignificant(i + 1, end);
            const int callClose = tok.kind == SqlToken::Word ? groupClose(open, end) : -1;
            if (callClose >= 0) {
                item.operand = callOperand(i, open, callClose, depth);
                next = callClose + 1;
            } else {
                item.operand = nameOperand(i, end);
                next = item.operand.last + 1;
            }
        } else {
            item.kind = Item::Operand;
            item.operand.first = item.operand.last = i;
            switch (tok.kind) {
            case SqlToken::Number:
                item.operand.kind = Expr::NumberLiteral;
                item.operand.number = out[i].toDouble();
                break;
            case SqlToken::String:
            case SqlToken::QuotedName:
                item.operand.kind = tok.unterminated ? Expr::Unknown : Expr::StringLiteral;
                item.operand.joinsText = !tok.unterminated;
                break;
            case SqlToken::DateLiteral:
            case SqlToken::Variable:
            case SqlToken::Parameter:
                item.operand.kind = Expr::Unknown;
                break;
            default:
                item.kind = Item::Barrier;
                break;
            }
        }
        items.append(item);
        i = next;
    }
    return items;
}

// A name, qualified or not: a, a.b, [a b].[c], t.*
Expr Translation::nameOperand(int i, int end) const
{
    Expr e;
    e.kind = Expr::Name;
    e.first = e.last = i;
    QString previous;
    QString current = t[i].name();
    while (e.last + 2 < end && t[e.last + 1].isSymbol(u".")
           && (isNameToken(t[e.last + 2]) || t[e.last + 2].isSymbol(u"*"))) {
        e.last += 2;
        if (t[e.last].kind == SqlToken::Symbol) {
            e.kind = Expr::Unknown;
            break;
        }
        previous = current;
        current = t[e.last].name();
    }
    e.column = current.toLower();
    e.qualifier = previous.toLower();
    return e;
}

Expr Translation::callOperand(int word, int open, int close, int depth)
{
    analyzeLevel(open + 1, close, depth + 1);
    Expr e;
    e.first = word;
    e.last = close;
    e.kind = isTextFunction(out[word].toUpper()) ? Expr::TextValue : Expr::Unknown;
    return e;
}

Expr Translation::groupOperand(int open, int close, int depth)
{
    const Expr inner = analyzeLevel(open + 1, close, depth + 1);
    Expr e;
    e.first = open;
    e.last = close;
    e.kind = inner.kind == Expr::None || inner.kind == Expr::Name ? Expr::Unknown : inner.kind;
    e.number = inner.number;
    e.joinsText = inner.joinsText;
    return e;
}

Expr Translation::parseChain(Cursor& c, int prec)
{
    if (prec == PrecUnary)
        return parseSigned(c, true);
    const Expr first = parseChain(c, prec + 1);
    if (!first.valid())
        return first;
    QVector<Expr> operands;
    QVector<int> ops;
    while (c.pos < c.items.size()) {
        const Item& item = c.items[c.pos];
        if (item.kind != Item::Operator || precedenceOf(item.op) != prec)
            break;
        const int save = c.pos++;
        const Expr next = parseChain(c, prec + 1);
        if (!next.valid()) {
            c.pos = save;
            break;
        }
        if (operands.isEmpty())
            operands.append(first);
        operands.append(next);
        ops.append(item.token);
    }
    return ops.isEmpty() ? first : combine(prec, operands, ops);
}

// Signs, then a power (or, for an exponent, a primary).
Expr Translation::parseSigned(Cursor& c, bool allowPower)
{
    const int save = c.pos;
    int firstSign = -1;
    int minus = 0;
    while (c.atSign()) {
        if (firstSign < 0)
            firstSign = c.items[c.pos].token;
        minus += c.items[c.pos].op == '-';
        ++c.pos;
    }
    const Expr e = allowPower ? parsePower(c) : parsePrimary(c);
    if (!e.valid()) {
        c.pos = save;
        return {};
    }
    if (firstSign < 0)
        return e;
    Expr signedExpr;
    signedExpr.first = firstSign;
    signedExpr.last = e.last;
    signedExpr.kind = e.kind == Expr::NumberLiteral ? Expr::NumberLiteral : Expr::NumberValue;
    signedExpr.number = minus % 2 ? -e.number : e.number;
    return signedExpr;
}

Expr Translation::parsePower(Cursor& c)
{
    const Expr base = parsePrimary(c);
    if (!base.valid())
        return base;
    QVector<Expr> operands;
    QVector<int> ops;
    while (c.atOperator('^')) {
        const int save = c.pos++;
        const Expr exponent = parseSigned(c, false);
        if (!exponent.valid()) {
            c.pos = save;
            break;
        }
        if (operands.isEmpty())
            operands.append(base);
        operands.append(exponent);
        ops.append(c.items[save].token);
    }
    return ops.isEmpty() ? base : power(operands, ops);
}

Expr Translation::parsePrimary(Cursor& c)
{
    if (c.pos >= c.items.size())
        return {};
    const Item& item = c.items[c.pos];
    if (item.kind == Item::Operand) {
        ++c.pos;
        return item.operand;
    }
    // SELECT * and COUNT(*): the star where an operand belongs.
    if (item.kind == Item::Operator && item.op == '*') {
        ++c.pos;
        Expr star;
        star.kind = Expr::Unknown;
        star.first = star.last = item.token;
        return star;
    }
    return {};
}

Expr Translation::combine(int prec, const QVector<Expr>& operands, const QVector<int>& ops)
{
    switch (prec) {
    case PrecConcat:
        return concatenate(operands, ops);
    case PrecAdd:
        return addOrJoin(operands, ops);
    case PrecMod:
        return modulo(operands, ops);
    case PrecIntDiv:
        return integerDivide(operands, ops);
    default: {
        Expr e;
        e.first = operands.first().first;
        e.last = operands.last().last;
        e.kind = Expr::NumberValue;
        e.composite = true;
        return e;
    }
    }
}

// a & b & c -> JET_CAT(JET_CAT(a, b), c)
Expr Translation::concatenate(const QVector<Expr>& operands, const QVector<int>& ops)
{
    prepend(operands[0].first, QStringLiteral("JET_CAT(").repeated(ops.size()));
    for (int i = 0; i < ops.size(); ++i) {
        replaceOperator(operands[i].last, ops[i], operands[i + 1].first, QStringLiteral(", "));
        append(operands[i + 1].last, QStringLiteral(")"));
    }
    Expr e;
    e.first = operands.first().first;
    e.last = operands.last().last;
    e.kind = Expr::TextValue;
    e.joinsText = true;
    return e;
}

// Jet's + joins two texts. Where one side is a text literal or a
// concatenation and the other is no number, it becomes ||, in parentheses
// because || binds tighter in SQLite than + does in Jet.
Expr Translation::addOrJoin(const QVector<Expr>& operands, const QVector<int>& ops)
{
    QVector<bool> joins(ops.size(), false);
    bool leftJoins = operands[0].joinsText;
    bool leftNumber = operands[0].isNumber();
    for (int i = 0; i < ops.size(); ++i) {
        const Expr& right = operands[i + 1];
        const bool plus = t[ops[i]].text == QLatin1String("+");
        joins[i] = plus && ((leftJoins && !right.isNumber()) || (right.joinsText && !leftNumber));
        leftNumber = !joins[i] && (!plus || leftNumber || right.isNumber());
        leftJoins = joins[i];
    }
    int opened = 0;
    for (int i = 0; i < ops.size(); ++i) {
        if (!joins[i])
            continue;
        const bool wrapLeft = i == 0 ? operands[0].composite : !joins[i - 1];
        opened += wrapLeft ? 2 : 1;
        if (wrapLeft)
            append(operands[i].last, QStringLiteral(")"));
        out[ops[i]] = QStringLiteral("||");
        const Expr& right = operands[i + 1];
        if (right.composite) {
            prepend(right.first, QStringLiteral("("));
            append(right.last, QStringLiteral(")"));
        }
        append(right.last, QStringLiteral(")"));
    }
    if (opened > 0)
        prepend(operands[0].first, QString(opened, QLatin1Char('(')));
    Expr e;
    e.first = operands.first().first;
    e.last = operands.last().last;
    if (joins.last()) {
        e.kind = Expr::TextValue;
        e.joinsText = true;
    } else {
        e.kind = leftNumber ? Expr::NumberValue : Expr::Unknown;
        e.composite = true;
    }
    return e;
}

// Mod binds more loosely than * and / in Jet, % as tightly in SQLite.
Expr Translation::modulo(const QVector<Expr>& operands, const QVector<int>& ops)
{
    for (const Expr& operand : operands) {
        if (operand.composite) {
            prepend(operand.first, QStringLiteral("("));
            append(operand.last, QStringLiteral(")"));
        }
    }
    for (int op : ops)
        out[op] = QStringLiteral("%");
    Expr e;
    e.first = operands.first().first;
    e.last = operands.last().last;
    e.kind = Expr::NumberValue;
    e.composite = true;
    return e;
}

// a \ b: Jet rounds both sides to whole numbers, divides and drops the
// fraction.
Expr Translation::integerDivide(const QVector<Expr>& operands, const QVector<int>& ops)
{
    prepend(operands[0].first, QStringLiteral("CAST(ROUND(").repeated(ops.size()));
    for (int i = 0; i < ops.size(); ++i) {
        replaceOperator(operands[i].last, ops[i], operands[i + 1].first, QStringLiteral(") / ROUND("));
        append(operands[i + 1].last, QStringLiteral(") AS INTEGER)"));
    }
    Expr e;
    e.first = operands.first().first;
    e.last = operands.last().last;
    e.kind = Expr::NumberValue;
    return e;
}

// a ^ b ^ c -> pow(pow(a, b), c)
Expr Translation::power(const QVector<Expr>& operands, const QVector<int>& ops)
{
    prepend(operands[0].first, QStringLiteral("pow(").repeated(ops.size()));
    for (int i = 0; i < ops.size(); ++i) {
        replaceOperator(operands[i].last, ops[i], operands[i + 1].first, QStringLiteral(", "));
        append(operands[i + 1].last, QStringLiteral(")"));
    }
    Expr e;
    e.first = operands.first().first;
    e.last = operands.last().last;
    e.kind = Expr::NumberValue;
    return e;
}

void Translation::applyComparisons(const QVector<Piece>& pieces)
{
    const auto isComparisonPiece = [&](int p) {
        return p >= 0 && p < pieces.size() && !pieces[p].isRun && isComparison(pieces[p].token);
    };
    for (int p = 1; p + 1 < pieces.size(); ++p) {
        if (!isComparisonPiece(p) || !pieces[p - 1].isRun || !pieces[p + 1].isRun)
            continue;
        // In a = b = c the middle operand belongs to two comparisons.
        if (isComparisonPiece(p - 2) || isComparisonPiece(p + 2))
            continue;
        compare(pieces[p - 1].expr, pieces[p].token, pieces[p + 1].expr);
    }
}

void Translation::compare(const Expr& left, int op, const Expr& right)
{
    if (t[op].text == QLatin1String("=") || t[op].text == QLatin1String("<>")) {
        if (rewriteYesNo(left, right, op) || rewriteYesNo(right, left, op))
            return;
    }
    // Jet turns the text into a number to compare it with one.
    const Expr* text = nullptr;
    if (left.kind == Expr::TextValue && right.kind == Expr::NumberLiteral)
        text = &left;
    else if (right.kind == Expr::TextValue && left.kind == Expr::NumberLiteral)
        text = &right;
    if (text) {
        prepend(text->first, QStringLiteral("CAST("));
        append(text->last, QStringLiteral(" AS NUMERIC)"));
    }
}

// A yes/no column holds any non-zero value for Yes: compare it with 0.
bool Translation::rewriteYesNo(const Expr& column, const Expr& value, int op)
{
    if (column.kind != Expr::Name || value.kind != Expr::NumberLiteral || !isYesNoColumn(column))
        return false;
    if (value.number != 0 && value.number != 1 && value.number != -1)
        return false;
    const bool meansYes = (value.number != 0) == (t[op].text == QLatin1String("="));
    const QString text = QLatin1Char('(') + textOf(column.first, column.last)
        + (meansYes ? QLatin1String(" <> 0)") : QLatin1String(" = 0)"));
    replaceSpan(std::min(column.first, value.first), std::max(column.last, value.last), text);
    return true;
}

bool Translation::isYesNoColumn(const Expr& e) const
{
    return yesNo.contains(e.column)
        || (!e.qualifier.isEmpty() && yesNo.contains(e.qualifier + QLatin1Char('.') + e.column));
}

// --------------------------------------------------------------- statements

void Translation::translateStatement(int begin, int end)
{
    const int first = nextSignificant(begin, end);
    if (first >= end)
        return;
    selectLevels.clear();
    markAssignments(begin, end);
    analyzeLevel(begin, end, 0);
    const QString intoTable = t[first].isWord(u"SELECT") ? takeSelectInto(begin, end) : QString();
    // Inner levels come first, so a copied SELECT holds its subqueries' rewrites.
    for (const Range& level : std::as_const(selectLevels))
        rewriteTop(level.begin, level.end);

    if (!intoTable.isEmpty())
        prepend(first, QStringLiteral("CREATE TABLE ") + intoTable + QStringLiteral(" AS "));
    else if (t[first].isWord(u"DELETE"))
        rewriteDeleteStar(begin, end);
    else if (t[first].isWord(u"CREATE"))
        rewriteCreate(begin, end);
    else if (t[first].isWord(u"ALTER"))
        rewriteAlterTable(begin, end);
    else if (t[first].isWord(u"DROP"))
        rewriteDropIndex(begin, end);
}

// The first = of every item of an UPDATE's SET list assigns; it compares
// nothing. SQLite also wants the target without its table.
void Translation::markAssignments(int begin, int end)
{
    const QVector<Span> items = levelItems(begin, end);
    if (items.isEmpty() || !isWord(items[0].first, u"UPDATE"))
        return;
    int k = 1;
    while (k < items.size() && !isWord(items[k].first, u"SET"))
        ++k;
    bool expecting = true;
    for (++k; k < items.size(); ++k) {
        const int tok = items[k].first;
        if (isWord(tok, u"WHERE"))
            break;
        if (isSymbol(tok, u",")) {
            expecting = true;
        } else if (expecting && isSymbol(tok, u"=")) {
            assigns[tok] = true;
            expecting = false;
            if (k >= 4 && isNameToken(t[items[k - 1].first]) && isSymbol(items[k - 2].first, u".")
                && isNameToken(t[items[k - 3].first]) && items[k - 3].first + 1 == items[k - 2].first
                && items[k - 2].first + 1 == items[k - 1].first
                && (isWord(items[k - 4].first, u"SET") || isSymbol(items[k - 4].first, u",")))
                clear(items[k - 3].first, items[k - 2].first);
        }
    }
}

void Translation::rewriteTop(int begin, int end)
{
    const QVector<Span> items = levelItems(begin, end);
    bool compound = false;
    for (const Span& item : items)
        compound = compound || isCompoundWord(t[item.first]);
    for (int k = 0; k < items.size(); ++k) {
        if (!isWord(items[k].first, u"SELECT"))
            continue;
        int m = k + 1;
        while (m < items.size() && !isCompoundWord(t[items[m].first]))
            ++m;
        rewriteTopOf(items, k, items[m - 1].last, compound);
        k = m - 1;
    }
}

// SELECT TOP n ... -> SELECT ... LIMIT n, where that SELECT ends. A member
// of a UNION becomes a subquery, for SQLite takes LIMIT only at the end of
// the whole compound.
void Translation::rewriteTopOf(const QVector<Span>& items, int select, int lastTok, bool compound)
{
    int j = select + 1;
    if (j < items.size()
        && (isWord(items[j].first, u"DISTINCT") || isWord(items[j].first, u"DISTINCTROW")
            || isWord(items[j].first, u"ALL")))
        ++j;
    if (j + 1 >= items.size() || !isWord(items[j].first, u"TOP") || t[items[j + 1].first].kind != SqlToken::Number)
        return;
    const int topTok = items[j].first;
    const int countTok = items[j + 1].first;
    const bool percent = j + 2 < items.size() && isWord(items[j + 2].first, u"PERCENT");
    int dropEnd = percent ? items[j + 2].first : countTok;
    while (dropEnd + 1 < lastTok && t[dropEnd + 1].isSpace())
        ++dropEnd;
    const QString count = out[countTok];
    if (percent && (percentCopiesLeft-- <= 0 || textOf(items[select].first, lastTok).size() > copyBudget))
        return;
    clear(topTok, dropEnd);

    QString limit;
    if (percent) {
        const QString body = textOf(items[select].first, lastTok);
        copyBudget -= body.size();
        limit = QStringLiteral(" LIMIT (SELECT CAST(ceil(COUNT(*) * ") + count + QStringLiteral(" / 100.0) AS INTEGER) FROM (")
            + body + QStringLiteral("))");
    } else {
        limit = QStringLiteral(" LIMIT ") + count;
    }
    if (compound) {
        prepend(items[select].first, QStringLiteral("SELECT * FROM ("));
        limit += QLatin1Char(')');
    }
    append(lastTok, limit);
}

// SELECT ... INTO t FROM ... (a make-table query) becomes CREATE TABLE t AS
// SELECT ... FROM ...: takes INTO t out and answers t.
QString Translation::takeSelectInto(int begin, int end)
{
    const QVector<Span> items = levelItems(begin, end);
    for (int k = 1; k < items.size(); ++k) {
        const int tok = items[k].first;
        if (isWord(tok, u"FROM") || isCompoundWord(t[tok]))
            return QString();
        if (!isWord(tok, u"INTO"))
            continue;
        if (k + 1 >= items.size() || !isNameToken(t[items[k + 1].first]))
            return QString();
        int last = k + 1;
        while (last + 2 < items.size() && isSymbol(items[last + 1].first, u".") && isNameToken(t[items[last + 2].first]))
            last += 2;
        // INTO t IN 'other.mdb' writes to another database; anything else
        // after the name is no make-table query SQLite could run.
        if (last + 1 < items.size() && !isWord(items[last + 1].first, u"FROM"))
            return QString();
        const QString table = textOf(items[k + 1].first, items[last].last);
        int dropEnd = items[last].last;
        while (dropEnd + 1 < end && t[dropEnd + 1].isSpace())
            ++dropEnd;
        clear(tok, dropEnd);
        return table;
    }
    return QString();
}

// DELETE * FROM and DELETE t.* FROM -> DELETE FROM
void Translation::rewriteDeleteStar(int begin, int end)
{
    const QVector<Span> items = levelItems(begin, end);
    if (items.size() >= 3 && isSymbol(items[1].first, u"*") && isWord(items[2].first, u"FROM")) {
        clear(items[1].first, items[2].first - 1);
    } else if (items.size() >= 5 && isNameToken(t[items[1].first]) && isSymbol(items[2].first, u".")
               && isSymbol(items[3].first, u"*") && isWord(items[4].first, u"FROM")) {
        clear(items[1].first, items[4].first - 1);
    }
}

void Translation::dropWordAndBlanks(int tok, int end)
{
    int last = tok;
    while (last + 1 < end && t[last + 1].isSpace())
        ++last;
    clear(tok, last);
}

void Translation::rewriteCreate(int begin, int end)
{
    const QVector<Span> items = levelItems(begin, end);
    if (items.size() < 3)
        return;
    if (isWord(items[1].first, u"TABLE")) {
        if (!isNameToken(t[items[2].first]))
            return;
        int g = 2;
        while (g + 2 < items.size() && isSymbol(items[g + 1].first, u".") && isNameToken(t[items[g + 2].first]))
            g += 2;
        ++g;
        if (g < items.size() && items[g].last > items[g].first)
            rewriteColumnList(items[g].first, items[g].last);
        return;
    }
    rewriteCreateIndex(items, 1);
}

// CREATE [UNIQUE] [CLUSTERED|NONCLUSTERED] INDEX i ON t (c) [WITH PRIMARY|DISALLOW NULL|IGNORE NULL]
void Translation::rewriteCreateIndex(const QVector<Span>& items, int k)
{
    int index = k;
    while (index < items.size()
           && (isWord(items[index].first, u"UNIQUE") || isWord(items[index].first, u"CLUSTERED")
               || isWord(items[index].first, u"NONCLUSTERED")))
        ++index;
    if (index >= items.size() || !isWord(items[index].first, u"INDEX"))
        return;
    for (int m = k; m < index; ++m) {
        if (!isWord(items[m].first, u"UNIQUE"))
            dropWordAndBlanks(items[m].first, items[index].first);
    }
    for (int m = index + 1; m < items.size(); ++m) {
        if (items[m].last > items[m].first) {
            if (m + 1 < items.size() && isWord(items[m + 1].first, u"WITH"))
                clear(items[m].last + 1, items.last().last);
            return;
        }
    }
}

void Translation::rewriteColumnList(int open, int close)
{
    const QVector<Span> defs = splitAtCommas(levelItems(open + 1, close), 0);
    QVector<int> constraints;
    QVector<int> columns;
    QVector<ColumnDef> columnDefs;
    QString identity;
    for (int d = 0; d < defs.size(); ++d) {
        if (startsTableConstraint(t[defs[d].first])) {
            constraints.append(d);
            continue;
        }
        columns.append(d);
        columnDefs.append(columnDefinition(defs[d].first, defs[d].last));
        if (columnDefs.last().identity && identity.isEmpty())
            identity = columnDefs.last().name;
    }
    // SQLite counts only with the key: another key becomes a unique constraint.
    for (int c = 0; c < columns.size(); ++c) {
        ColumnDef column = columnDefs[c];
        const Span& def = defs[columns[c]];
        if (!identity.isEmpty() && !column.identity)
            column = columnDefinition(def.first, def.last, true);
        if (column.ok)
            replaceSpan(def.first, def.last, column.text);
    }
    for (int d : std::as_const(constraints)) {
        const Span& def = defs[d];
        if (!identity.isEmpty() && isPrimaryKeyOn(def, identity)) {
            // The identity column is the key already; drop the clause with a comma.
            int from = def.first;
            while (from > open + 1 && !isSymbol(from - 1, u","))
                --from;
            if (from > open + 1)
                clear(from - 1, def.last);
            else if (d + 1 < defs.size())
                clear(def.first, defs[d + 1].first - 1);
            else
                clear(def.first, def.last);
            continue;
        }
        const QVector<Span> items = levelItems(def.first, def.last + 1);
        for (int k = 0; k < items.size(); ++k) {
            if (isWord(items[k].first, u"CLUSTERED") || isWord(items[k].first, u"NONCLUSTERED")) {
                dropWordAndBlanks(items[k].first, def.last + 1);
            } else if (!identity.isEmpty() && isWord(items[k].first, u"PRIMARY") && k + 1 < items.size()
                       && isWord(items[k + 1].first, u"KEY")) {
                clear(items[k].first, items[k + 1].first);
                out[items[k].first] = QStringLiteral("UNIQUE");
            }
        }
    }
}

// [CONSTRAINT x] PRIMARY KEY [CLUSTERED] (column)
bool Translation::isPrimaryKeyOn(const Span& def, const QString& column) const
{
    const QVector<Span> items = levelItems(def.first, def.last + 1);
    int k = 0;
    if (k < items.size() && isWord(items[k].first, u"CONSTRAINT"))
        k += 2;
    if (k + 1 >= items.size() || !isWord(items[k].first, u"PRIMARY") || !isWord(items[k + 1].first, u"KEY"))
        return false;
    k += 2;
    while (k < items.size() && (isWord(items[k].first, u"CLUSTERED") || isWord(items[k].first, u"NONCLUSTERED")))
        ++k;
    if (k + 1 != items.size() || items[k].last == items[k].first)
        return false;
    const QVector<Span> inner = levelItems(items[k].first + 1, items[k].last);
    if (inner.isEmpty() || inner.size() > 2 || !isNameToken(t[inner[0].first]))
        return false;
    if (inner.size() == 2 && !isWord(inner[1].first, u"ASC") && !isWord(inner[1].first, u"DESC"))
        return false;
    return t[inner[0].first].name().compare(column, Qt::CaseInsensitive) == 0;
}

struct MappedType
{
    enum Family { Identity, Text, YesNo, Plain };
    Family family;
    QString declared;
};

std::optional<MappedType> mapColumnType(const QString& type, bool sized, const QString& size)
{
    const auto is = [&](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&](const char* name) { return type == QLatin1String(name); });
    };
    const bool isMax = size.compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0;
    const bool isCount = !size.isEmpty() && std::all_of(size.begin(), size.end(), [](QChar c) { return c.isDigit(); });
    if (is({"COUNTER", "AUTOINCREMENT", "IDENTITY"}))
        return MappedType{MappedType::Identity, QString()};
    if (is({"TEXT", "VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "CHARACTER", "STRING", "ALPHANUMERIC"})) {
        if (!sized)
            return MappedType{MappedType::Text, type == QLatin1String("TEXT") ? QStringLiteral("LONGTEXT") : QStringLiteral("VARCHAR(255)")};
        if (isMax)
            return MappedType{MappedType::Text, QStringLiteral("LONGTEXT")};
        if (isCount)
            return MappedType{MappedType::Text, QStringLiteral("VARCHAR(") + size + QLatin1Char(')')};
        return std::nullopt;
    }
    if (is({"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT"}))
        return MappedType{MappedType::Text, QStringLiteral("LONGTEXT")};
    if (is({"BIT", "YESNO", "LOGICAL", "LOGICAL1", "BOOLEAN"}))
        return MappedType{MappedType::YesNo, QStringLiteral("BIT")};
    if (is({"BYTE", "TINYINT", "INTEGER1"}))
        return MappedType{MappedType::Plain, QStringLiteral("TINYINT")};
    if (is({"SHORT", "SMALLINT", "INTEGER2"}))
        return MappedType{MappedType::Plain, QStringLiteral("SMALLINT")};
    if (is({"LONG", "INT", "INTEGER", "INTEGER4"}))
        return MappedType{MappedType::Plain, QStringLiteral("INTEGER")};
    if (is({"SINGLE", "REAL", "FLOAT4", "IEEESINGLE"}))
        return MappedType{MappedType::Plain, QStringLiteral("SINGLE")};
    if (is({"DOUBLE", "FLOAT", "FLOAT8", "NUMBER", "IEEEDOUBLE"}))
        return MappedType{MappedType::Plain, QStringLiteral("DOUBLE")};
    if (is({"CURRENCY", "MONEY", "SMALLMONEY"}))
        return MappedType{MappedType::Plain, QStringLiteral("CURRENCY")};
    if (is({"DATETIME", "DATE", "TIME", "TIMESTAMP", "SMALLDATETIME"}))
        return MappedType{MappedType::Plain, QStringLiteral("DATETIME")};
    if (is({"DECIMAL", "NUMERIC", "DEC"}))
        return MappedType{MappedType::Plain, sized ? QStringLiteral("DECIMAL(") + size + QLatin1Char(')') : QStringLiteral("DECIMAL(18,0)")};
    if (is({"GUID", "UNIQUEIDENTIFIER"}))
        return MappedType{MappedType::Plain, QStringLiteral("GUID")};
    if (is({"BINARY", "VARBINARY"})) {
        if (!sized)
            return MappedType{MappedType::Plain, QStringLiteral("VARBINARY(510)")};
        if (isMax)
            return MappedType{MappedType::Plain, QStringLiteral("LONGBINARY")};
        if (isCount)
            return MappedType{MappedType::Plain, QStringLiteral("VARBINARY(") + size + QLatin1Char(')')};
        return std::nullopt;
    }
    if (is({"LONGBINARY", "OLEOBJECT", "IMAGE", "GENERAL"}))
        return MappedType{MappedType::Plain, QStringLiteral("LONGBINARY")};
    return std::nullopt;
}

// One column of CREATE TABLE or ALTER TABLE ... ADD: name, type, clauses.
// Not ok when the type is not one the engine knows: then it stays as written.
ColumnDef Translation::columnDefinition(int first, int last, bool keyElsewhere) const
{
    const QVector<Span> it = levelItems(first, last + 1);
    // Generated scripts write the type in brackets too: [int], [nvarchar](50).
    if (it.size() < 2 || !isNameToken(t[it[0].first]) || !isNameToken(t[it[1].first]))
        return {};
    const auto wordAt = [&](int k) {
        return k < it.size() && t[it[k].first].kind == SqlToken::Word ? t[it[k].first].text.toUpper() : QString();
    };
    const auto isGroup = [&](int k) { return k < it.size() && it[k].last > it[k].first; };

    int k = 1;
    QString type = t[it[k++].first].name().toUpper();
    if (type == QLatin1String("DOUBLE") && wordAt(k) == QLatin1String("PRECISION")) {
        ++k;
    } else if (type == QLatin1String("NATIONAL")
               && (wordAt(k) == QLatin1String("CHAR") || wordAt(k) == QLatin1String("CHARACTER"))) {
        type = QStringLiteral("NCHAR");
        ++k;
    }
    if ((type == QLatin1String("CHAR") || type == QLatin1String("CHARACTER") || type == QLatin1String("NCHAR"))
        && wordAt(k) == QLatin1String("VARYING")) {
        type = QStringLiteral("VARCHAR");
        ++k;
    }
    QString size;
    const bool sized = isGroup(k);
    if (sized) {
        for (QChar c : textOf(it[k].first + 1, it[k].last - 1)) {
            if (!c.isSpace())
                size += c;
        }
        ++k;
    }
    const std::optional<MappedType> mapped = mapColumnType(type, sized, size);
    if (!mapped)
        return {};

    enum Kind { NotNull, Null, Default, PrimaryKey, Identity, Unique, Collate, Dropped, Rest };
    struct Clause
    {
        Kind kind;
        QString text;
        QString value;
        QString constraintName;
    };
    QVector<Clause> clauses;
    QString constraintName;
    const auto skipIndexKind = [&]() {
        while (wordAt(k) == QLatin1String("CLUSTERED") || wordAt(k) == QLatin1String("NONCLUSTERED"))
            ++k;
    };
    while (k < it.size()) {
        const QString w = wordAt(k);
        Clause clause{Rest, QString(), QString(), QString()};
        if (w == QLatin1String("CONSTRAINT") && k + 1 < it.size()) {
            constraintName = textOf(it[k].first, it[k + 1].last);
            k += 2;
            continue;
        }
        if (w == QLatin1String("NOT") && wordAt(k + 1) == QLatin1String("NULL")) {
            clause = {NotNull, QStringLiteral("NOT NULL"), QString(), QString()};
            k += 2;
        } else if (w == QLatin1String("NOT") && wordAt(k + 1) == QLatin1String("FOR")
                   && wordAt(k + 2) == QLatin1String("REPLICATION")) {
            clause.kind = Dropped;
            k += 3;
        } else if (w == QLatin1String("NULL")) {
            clause.kind = Null;
            ++k;
        } else if (w == QLatin1String("DEFAULT") && k + 1 < it.size()) {
            int v = k + 1;
            while (v + 1 < it.size() && (isSymbol(it[v].first, u"-") || isSymbol(it[v].first, u"+")))
                ++v;
            if (!wordAt(v).isEmpty() && isGroup(v + 1))
                ++v;
            clause.kind = Default;
            clause.value = textOf(it[k + 1].first, it[v].last);
            clause.text = QStringLiteral("DEFAULT ") + clause.value;
            k = v + 1;
        } else if (w == QLatin1String("PRIMARY") && wordAt(k + 1) == QLatin1String("KEY")) {
            clause = {PrimaryKey, QStringLiteral("PRIMARY KEY"), QString(), QString()};
            k += 2;
            if (wordAt(k) == QLatin1String("ASC") || wordAt(k) == QLatin1String("DESC"))
                clause.text += QLatin1Char(' ') + wordAt(k++);
            skipIndexKind();
            if (wordAt(k) == QLatin1String("AUTOINCREMENT")) {
                clause.kind = Identity;
                ++k;
            }
        } else if (w == QLatin1String("IDENTITY") || w == QLatin1String("AUTOINCREMENT")) {
            clause.kind = Identity;
            ++k;
            if (isGroup(k))
                ++k;
        } else if (w == QLatin1String("UNIQUE")) {
            clause = {Unique, QStringLiteral("UNIQUE"), QString(), QString()};
            ++k;
            skipIndexKind();
        } else if (w == QLatin1String("COLLATE") && k + 1 < it.size()) {
            clause.kind = Collate;
            k += 2;
        } else if (w == QLatin1String("WITH")
                   && (wordAt(k + 1) == QLatin1String("COMP") || wordAt(k + 1) == QLatin1String("COMPRESSION"))) {
            clause.kind = Dropped;
            k += 2;
        } else {
            clause.text = textOf(it[k].first, it.last().last);
            k = int(it.size());
        }
        clause.constraintName = constraintName;
        constraintName.clear();
        clauses.append(clause);
    }
    if (!constraintName.isEmpty())
        clauses.append({Rest, constraintName, QString(), QString()});

    ColumnDef def;
    def.ok = true;
    def.name = t[it[0].first].name();
    def.identity = mapped->family == MappedType::Identity
        || std::any_of(clauses.begin(), clauses.end(), [](const Clause& c) { return c.kind == Identity; });
    QString declared;
    QVector<Kind> keep = {Unique, Rest};
    if (def.identity) {
        declared = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    } else if (mapped->family == MappedType::YesNo) {
        QString value = QStringLiteral("0");
        for (const Clause& c : clauses) {
            if (c.kind == Default)
                value = normalizedYesNoDefault(c.value);
        }
        declared = QStringLiteral("BIT NOT NULL ON CONFLICT REPLACE DEFAULT ") + value;
        keep.append(PrimaryKey);
    } else {
        declared = mapped->declared;
        if (mapped->family == MappedType::Text)
            declared += QStringLiteral(" COLLATE JETNOCASE");
        keep << NotNull << Null << Default << PrimaryKey;
    }
    def.text = textOf(it[0].first, it[0].last) + QLatin1Char(' ') + declared;
    for (const Clause& c : std::as_const(clauses)) {
        if (!keep.contains(c.kind))
            continue;
        def.text += QLatin1Char(' ');
        if (!c.constraintName.isEmpty())
            def.text += c.constraintName + QLatin1Char(' ');
        if (c.kind == Null)
            def.text += QStringLiteral("NULL");
        else if (c.kind == PrimaryKey && keyElsewhere)
            def.text += QStringLiteral("UNIQUE");
        else
            def.text += c.text;
    }
    return def;
}

// ALTER TABLE t ADD [COLUMN] a type, b type -> one ALTER TABLE t ADD COLUMN
// per column, joined with ";". ALTER COLUMN (but for a counter's reset) and
// DROP stay as written.
void Translation::rewriteAlterTable(int begin, int end)
{
    const QVector<Span> items = levelItems(begin, end);
    if (items.size() < 5 || !isWord(items[1].first, u"TABLE") || !isNameToken(t[items[2].first]))
        return;
    int k = 2;
    while (k + 2 < items.size() && isSymbol(items[k + 1].first, u".") && isNameToken(t[items[k + 2].first]))
        k += 2;
    const int nameLast = items[k].last;
    const int nameItem = k;
    ++k;
    if (k < items.size() && isWord(items[k].first, u"ALTER") && rewriteCounterReset(items, k + 1, nameItem))
        return;
    if (k >= items.size() || !isWord(items[k].first, u"ADD"))
        return;
    ++k;
    if (k < items.size() && isWord(items[k].first, u"COLUMN"))
        ++k;
    if (k >= items.size())
        return;
    if (startsTableConstraint(t[items[k].first]))
        return;
    const QString header = textOf(items[0].first, nameLast) + QStringLiteral(" ADD COLUMN ");
    QStringList statements;
    for (const Span& part : splitAtCommas(items, k)) {
        int first = part.first;
        if (isWord(first, u"COLUMN"))
            first = nextSignificant(first + 1, part.last + 1);
        if (first > part.last)
            continue;
        const ColumnDef column = columnDefinition(first, part.last);
        statements.append(header + (column.ok ? column.text : textOf(first, part.last)));
    }
    if (!statements.isEmpty())
        replaceSpan(items[0].first, items.last().last, statements.join(QStringLiteral("; ")));
}

// ALTER TABLE t ALTER COLUMN c COUNTER(seed, step) starts the numbering of
// the key again (after the table was emptied): SQLite keeps the last number
// of an AUTOINCREMENT key in sqlite_sequence.
bool Translation::rewriteCounterReset(const QVector<Span>& items, int k, int nameItem)
{
    if (k < items.size() && isWord(items[k].first, u"COLUMN"))
        ++k;
    if (k + 1 >= items.size() || !isNameToken(t[items[k].first])
        || !(isWord(items[k + 1].first, u"COUNTER") || isWord(items[k + 1].first, u"AUTOINCREMENT")))
        return false;
    k += 2;
    qint64 seed = 1;
    if (k < items.size() && items[k].last > items[k].first) {
        const QVector<Span> inner = levelItems(items[k].first + 1, items[k].last);
        bool ok = false;
        if (!inner.isEmpty() && t[inner[0].first].kind == SqlToken::Number)
            seed = out[inner[0].first].toLongLong(&ok);
        if (!ok)
            return false;
        ++k;
    }
    if (k != items.size())
        return false;
    const QString table = sqlQuote(t[items[nameItem].first].name());
    QString text = QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ") + table + QStringLiteral(" COLLATE NOCASE");
    if (seed != 1) {
        text += QStringLiteral("; INSERT INTO sqlite_sequence (name, seq) SELECT name, ") + QString::number(seed - 1)
            + QStringLiteral(" FROM sqlite_schema WHERE type = 'table' AND name = ") + table
            + QStringLiteral(" COLLATE NOCASE");
    }
    replaceSpan(items[0].first, items.last().last, text);
    return true;
}

// DROP INDEX i ON t -> DROP INDEX i (index names are unique in SQLite)
void Translation::rewriteDropIndex(int begin, int end)
{
    const QVector<Span> items = levelItems(begin, end);
    if (items.size() >= 5 && isWord(items[1].first, u"INDEX") && isWord(items[3].first, u"ON"))
        clear(items[2].last + 1, items.last().last);
}

} // namespace

void SqliteDialect::setYesNoColumns(const QSet<QString>& lowerCaseNames)
{
    m_yesNoColumns.clear();
    for (const QString& name : lowerCaseNames)
        m_yesNoColumns.insert(name.toLower());
}

QString SqliteDialect::translate(QStringView accessSql) const
{
    try {
        return Translation(accessSql, m_yesNoColumns).result();
    } catch (const std::exception&) {
        // Only memory can run out here. The text goes on unchanged and the
        // engine reports what SQLite makes of it.
        return accessSql.toString();
    }
}
