#include "SqliteDialect.h"

#include "JetColumnCheck.h"
#include "SqlToken.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Deeper parentheses than this are passed on as written: the analysis
// recurses once per level and must not exhaust the stack on hostile text.
constexpr int kMaxNesting = 128;

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
            || u == u'$';
    return c.isLetterOrNumber();
}

// ------------------------------------------------------------------ words

// The words the rewrites look for. Words that only end an operand or only
// name a text function share Other.
enum class Word : quint8 {
    None, Other, Add, All, Alter, And, Asc, Autoincrement, Between, By, Check, Clustered, Collate, Column,
    Constraint, Counter, Create, Delete, Desc, Distinct, DistinctRow, Drop, Except, False, Foreign, From, Group,
    In, Index, Intersect, Into, IsNull, Key, Left, Minus, Mod, NonClustered, Not, On, Order, Percent, Primary,
    Right, Select, Set, Table, Top, True, Union, Unique, Update, Where, With,
};

enum WordFlag : quint8 {
    // A clause keyword or an operator that binds more loosely than
    // arithmetic and concatenation: it ends an operand.
    Barrier = 1,
    // A call whose result is text: Jet compares it with a number by
    // converting, and with a text without regard to case.
    TextFunction = 2,
};

struct WordEntry
{
    std::string_view upper;
    Word word;
    quint8 flags;
};

// Sorted by the upper-case spelling, for a binary search.
constexpr WordEntry kWords[] = {
    {"ADD", Word::Add, Barrier}, {"ALIKE", Word::Other, Barrier}, {"ALL", Word::All, Barrier},
    {"ALTER", Word::Alter, Barrier}, {"AND", Word::And, Barrier}, {"ANY", Word::Other, Barrier},
    {"AS", Word::Other, Barrier}, {"ASC", Word::Asc, Barrier}, {"AUTOINCREMENT", Word::Autoincrement, 0},
    {"BETWEEN", Word::Between, Barrier}, {"BY", Word::By, Barrier}, {"CASE", Word::Other, Barrier},
    {"CHECK", Word::Check, Barrier}, {"CHR", Word::Other, TextFunction}, {"CLUSTERED", Word::Clustered, Barrier},
    {"COLLATE", Word::Collate, Barrier}, {"COLUMN", Word::Column, Barrier},
    {"CONSTRAINT", Word::Constraint, Barrier}, {"COUNTER", Word::Counter, 0}, {"CREATE", Word::Create, Barrier},
    {"CROSS", Word::Other, Barrier}, {"CSTR", Word::Other, TextFunction}, {"DEFAULT", Word::Other, Barrier},
    {"DELETE", Word::Delete, Barrier}, {"DESC", Word::Desc, Barrier}, {"DISTINCT", Word::Distinct, Barrier},
    {"DISTINCTROW", Word::DistinctRow, Barrier}, {"DROP", Word::Drop, Barrier}, {"ELSE", Word::Other, Barrier},
    {"END", Word::Other, Barrier}, {"EQV", Word::Other, Barrier}, {"ESCAPE", Word::Other, Barrier},
    {"EXCEPT", Word::Except, Barrier}, {"EXISTS", Word::Other, Barrier}, {"FALSE", Word::False, 0},
    {"FOREIGN", Word::Foreign, Barrier}, {"FORMAT", Word::Other, TextFunction}, {"FROM", Word::From, Barrier},
    {"FULL", Word::Other, Barrier}, {"GROUP", Word::Group, Barrier}, {"HAVING", Word::Other, Barrier},
    {"IMP", Word::Other, Barrier}, {"IN", Word::In, Barrier}, {"INDEX", Word::Index, Barrier},
    {"INNER", Word::Other, Barrier}, {"INSERT", Word::Other, Barrier}, {"INTERSECT", Word::Intersect, Barrier},
    {"INTO", Word::Into, Barrier}, {"IS", Word::Other, Barrier}, {"ISNULL", Word::IsNull, 0},
    {"JET_CAT", Word::Other, TextFunction}, {"JET_LEFT", Word::Other, TextFunction},
    {"JET_RIGHT", Word::Other, TextFunction}, {"JOIN", Word::Other, Barrier}, {"KEY", Word::Key, Barrier},
    {"LCASE", Word::Other, TextFunction}, {"LEFT", Word::Left, Barrier}, {"LIKE", Word::Other, Barrier},
    {"LIMIT", Word::Other, Barrier}, {"LOWER", Word::Other, TextFunction}, {"LTRIM", Word::Other, TextFunction},
    {"MID", Word::Other, TextFunction}, {"MINUS", Word::Minus, Barrier}, {"MOD", Word::Mod, 0},
    {"NATURAL", Word::Other, Barrier}, {"NONCLUSTERED", Word::NonClustered, Barrier}, {"NOT", Word::Not, Barrier},
    {"OFFSET", Word::Other, Barrier}, {"ON", Word::On, Barrier}, {"OR", Word::Other, Barrier},
    {"ORDER", Word::Order, Barrier}, {"OUTER", Word::Other, Barrier}, {"PARAMETERS", Word::Other, Barrier},
    {"PERCENT", Word::Percent, Barrier}, {"PIVOT", Word::Other, Barrier}, {"PRIMARY", Word::Primary, Barrier},
    {"REFERENCES", Word::Other, Barrier}, {"REPLACE", Word::Other, TextFunction}, {"RIGHT", Word::Right, Barrier},
    {"RTRIM", Word::Other, TextFunction}, {"SELECT", Word::Select, Barrier}, {"SET", Word::Set, Barrier},
    {"SOME", Word::Other, Barrier}, {"SPACE", Word::Other, TextFunction}, {"STR", Word::Other, TextFunction},
    {"STRING", Word::Other, TextFunction}, {"SUBSTR", Word::Other, TextFunction}, {"TABLE", Word::Table, Barrier},
    {"THEN", Word::Other, Barrier}, {"TOP", Word::Top, Barrier}, {"TRANSFORM", Word::Other, Barrier},
    {"TRIM", Word::Other, TextFunction}, {"TRUE", Word::True, 0}, {"UCASE", Word::Other, TextFunction},
    {"UNION", Word::Union, Barrier}, {"UNIQUE", Word::Unique, Barrier}, {"UPDATE", Word::Update, Barrier},
    {"UPPER", Word::Other, TextFunction}, {"USING", Word::Other, Barrier}, {"VALUES", Word::Other, Barrier},
    {"VIEW", Word::Other, Barrier}, {"WHEN", Word::Other, Barrier}, {"WHERE", Word::Where, Barrier},
    {"WITH", Word::With, Barrier}, {"XOR", Word::Other, Barrier},
};

constexpr bool wordsSorted()
{
    for (size_t i = 1; i < std::size(kWords); ++i) {
        if (!(kWords[i - 1].upper < kWords[i].upper))
            return false;
    }
    return true;
}
static_assert(wordsSorted(), "kWords must be sorted for the binary search");

// A word of up to 16 ASCII letters as two numbers, first letter highest,
// padded with zeros: the numbers sort as the words do, and compare without
// a call.
struct WordKey
{
    quint64 high = 0;
    quint64 low = 0;

    constexpr bool operator<(const WordKey& o) const { return high < o.high || (high == o.high && low < o.low); }
    constexpr bool operator==(const WordKey& o) const { return high == o.high && low == o.low; }
    constexpr void set(size_t i, char16_t c)
    {
        (i < 8 ? high : low) |= quint64(c) << (56 - 8 * (i % 8));
    }
};

constexpr size_t kLongestWord = 16;

constexpr std::array<WordKey, std::size(kWords)> wordKeys()
{
    std::array<WordKey, std::size(kWords)> keys{};
    for (size_t w = 0; w < std::size(kWords); ++w) {
        for (size_t i = 0; i < kWords[w].upper.size(); ++i)
            keys[w].set(i, char16_t(kWords[w].upper[i]));
    }
    return keys;
}

constexpr std::array<WordKey, std::size(kWords)> kWordKeys = wordKeys();

// The entry of a word, compared without regard to case; SQL keywords are
// ASCII, so anything else is no keyword.
const WordEntry* lookUpWord(QStringView text)
{
    if (size_t(text.size()) > kLongestWord)
        return nullptr;
    WordKey key;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80 || c == 0)
            return nullptr;
        key.set(size_t(i), c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
    }
    const auto found = std::lower_bound(kWordKeys.begin(), kWordKeys.end(), key);
    return found != kWordKeys.end() && *found == key ? &kWords[found - kWordKeys.begin()] : nullptr;
}

// ----------------------------------------------------------------- tokens

// One lexical piece of the statement, read in place by SqlLexer: the text
// is a view into the statement, so a statement costs one allocation for its
// tokens instead of one per token.
struct Token
{
    const QChar* data = nullptr;
    int size = 0;
    int match = -1;  // the partner of a parenthesis
    int edit = -1;   // its entry in Translation::edits
    SqlToken::Kind kind : 8 = SqlToken::Space;
    Word word = Word::None;
    quint8 wordFlags = 0;
    bool unterminated : 1 = false;
    bool dropped : 1 = false;  // its own text is no longer in the output
    bool assigns : 1 = false;  // an '=' that assigns in an UPDATE's SET list
    bool jetCall : 1 = false;  // LEFT( or RIGHT( written as the engine's JET_LEFT(, JET_RIGHT(

    QStringView text() const { return QStringView(data, size); }
    bool is(Word w) const { return kind == SqlToken::Word && word == w; }
    bool isSymbol(char16_t c) const { return kind == SqlToken::Symbol && size == 1 && data[0] == c; }
    bool isSpace() const { return kind == SqlToken::Space; }
    bool isName() const { return kind == SqlToken::Word || kind == SqlToken::BracketName; }
};
static_assert(sizeof(Token) <= 24, "a token is read for every character run of a statement");

std::vector<Token> tokenize(QStringView s)
{
    std::vector<Token> out;
    out.reserve(s.size() / 3 + 1);
    SqlLexer lexer(s);
    SqlLexeme l;
    while (lexer.next(l)) {
        Token t;
        t.kind = l.kind;
        t.unterminated = l.unterminated;
        t.data = s.data() + l.start;
        t.size = int(l.length);
        if (t.kind == SqlToken::Word) {
            if (const WordEntry* entry = lookUpWord(t.text())) {
                t.word = entry->word;
                t.wordFlags = entry->flags;
            }
        }
        out.push_back(t);
    }
    return out;
}

// The name a Word, QuotedName or BracketName stands for, without its marks.
QString nameOf(const Token& tok)
{
    if (tok.kind == SqlToken::QuotedName || tok.kind == SqlToken::BracketName) {
        QString inner = tok.text().mid(1, tok.text().size() - (tok.unterminated ? 1 : 2)).toString();
        return tok.kind == SqlToken::QuotedName ? inner.replace(QLatin1String("\"\""), QLatin1String("\""))
                                                : inner.replace(QLatin1String("]]"), QLatin1String("]"));
    }
    return tok.text().toString();
}

// The output, written in place into a text of a guessed length that grows
// when rewrites make it longer.
class TextBuilder
{
public:
    explicit TextBuilder(qsizetype capacity)
        : m_text(std::max<qsizetype>(capacity, 16), Qt::Uninitialized)
        , m_data(m_text.data())
    {
    }

    // Appends a piece, keeping apart what a rewrite has brought together:
    // two words, two literals that would read as one, or two minus signs
    // that would open a comment.
    void appendPiece(QStringView piece)
    {
        const qsizetype length = piece.size();
        if (length == 0)
            return;
        if (m_size + length + 1 > m_text.size())
            grow(length + 1);
        if (m_size > 0 && needsBlank(m_data[m_size - 1], piece.front()))
            m_data[m_size++] = QLatin1Char(' ');
        const QChar* from = piece.data();
        QChar* to = m_data + m_size;
        if (length <= 8) {
            for (qsizetype k = 0; k < length; ++k)
                to[k] = from[k];
        } else {
            std::memcpy(static_cast<void*>(to), from, size_t(length) * sizeof(QChar));
        }
        m_size += length;
    }

    QString take()
    {
        m_text.truncate(m_size);
        return std::move(m_text);
    }

private:
    static bool needsBlank(QChar a, QChar b)
    {
        return (a == QLatin1Char('-') && b == QLatin1Char('-')) || (a == QLatin1Char('/') && b == QLatin1Char('*'))
            || (a == QLatin1Char('\'') && b == QLatin1Char('\'')) || (isWordChar(a) && isWordChar(b));
    }

    void grow(qsizetype more)
    {
        m_text.resize(std::max(m_text.size() * 2, m_size + more));
        m_data = m_text.data();
    }

    QString m_text;
    QChar* m_data;
    qsizetype m_size = 0;
};

bool isCompoundWord(const Token& tok)
{
    return tok.is(Word::Union) || tok.is(Word::Intersect) || tok.is(Word::Except) || tok.is(Word::Minus);
}

// A clause of a table definition that is no column.
bool startsTableConstraint(const Token& tok)
{
    return tok.is(Word::Constraint) || tok.is(Word::Primary) || tok.is(Word::Unique) || tok.is(Word::Foreign)
        || tok.is(Word::Check);
}

bool isComparisonSymbol(const Token& tok)
{
    if (tok.kind != SqlToken::Symbol)
        return false;
    const QStringView text = tok.text();
    if (text.size() == 1)
        return text[0] == QLatin1Char('=') || text[0] == QLatin1Char('<') || text[0] == QLatin1Char('>');
    return text == u"<>" || text == u"<=" || text == u">=";
}

// The arithmetic and concatenation operators of Access SQL, as one letter
// each ('M' for Mod); 0 for anything else.
char operatorOf(const Token& tok)
{
    if (tok.kind == SqlToken::Word)
        return tok.word == Word::Mod ? 'M' : 0;
    if (tok.kind != SqlToken::Symbol || tok.text().size() != 1)
        return 0;
    const char c = tok.text()[0].toLatin1();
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

// Splits text at a separator, keeping empty parts, into at most N parts;
// answers how many there are (N + 1 for more than N).
template<size_t N>
size_t splitInto(QStringView text, QChar separator, std::array<QStringView, N>& parts)
{
    size_t count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != separator)
            continue;
        if (count == N)
            return N + 1;
        parts[count++] = text.mid(start, i - start);
        start = i + 1;
    }
    return count;
}

void appendDigits(QChar*& out, int value, int width)
{
    for (int k = width - 1; k >= 0; --k) {
        out[k] = QChar(char16_t(u'0' + value % 10));
        value /= 10;
    }
    out += width;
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

    for (qsizetype at = 0; at < inside.size();) {
        if (inside[at] == QLatin1Char(' ')) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < inside.size() && inside[end] != QLatin1Char(' '))
            ++end;
        const QStringView part = inside.mid(at, end - at);
        at = end;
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
            std::array<QStringView, 3> hms;
            const size_t count = splitInto(part, QLatin1Char(':'), hms);
            if (count > 3)
                return std::nullopt;
            int values[3] = {0, 0, 0};
            for (size_t k = 0; k < count; ++k) {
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
            std::array<QStringView, 3> ymd;
            if (splitInto(part, part[sepAt], ymd) != 3)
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
    if (!hasDate) {
        year = 1899;
        month = 12;
        day = 30;
    }
    QString text(21, Qt::Uninitialized);
    QChar* out = text.data();
    *out++ = QLatin1Char('\'');
    appendDigits(out, year, 4);
    *out++ = QLatin1Char('-');
    appendDigits(out, month, 2);
    *out++ = QLatin1Char('-');
    appendDigits(out, day, 2);
    *out++ = QLatin1Char(' ');
    appendDigits(out, hour, 2);
    *out++ = QLatin1Char(':');
    appendDigits(out, minute, 2);
    *out++ = QLatin1Char(':');
    appendDigits(out, second, 2);
    *out++ = QLatin1Char('\'');
    return text;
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
    // A group whose level lists a text (IN ('a', 'b')).
    bool listsText = false;
    double number = 0;
    int column = -1;     // Name: the token of its last part
    int qualifier = -1;  // Name: the token of the part before it

    bool valid() const { return kind != None; }
    bool isNumber() const { return kind == NumberLiteral || kind == NumberValue; }
    bool isText() const { return kind == StringLiteral || kind == TextValue; }
    // A column compares with its own collation (JETNOCASE for a text
    // column), a number with none: beside either, no collation is written.
    bool settlesCollation() const { return kind == Name || isNumber(); }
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

// The items of one level, read by the parser.
struct Cursor
{
    const Item* items;
    int size;
    int pos = 0;

    bool atOperator(char op) const
    {
        return pos < size && items[pos].kind == Item::Operator && items[pos].op == op;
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

// What a rewrite has made of a token: text put before and after it, and
// the text in its place when that is no longer its own.
struct Edit
{
    QString before;
    QString text;
    QString after;
    bool replaced = false;
};

// What the tokens of a statement hold, as far as the rewrites that need
// the statement's structure are concerned.
struct Signals
{
    bool structural = false;  // an operator or statement that is always rewritten
    bool plus = false;
    bool dot = false;
    bool compares = false;  // a comparison, IN, BETWEEN, ORDER BY or GROUP BY
    bool number = false;
    bool textLiteral = false;
    bool textCall = false;
    bool select = false;
    bool into = false;
    bool update = false;
    bool top = false;

    void note(const Token& tok)
    {
        switch (tok.kind) {
        case SqlToken::QuotedName:
        case SqlToken::String:
            textLiteral = textLiteral || !tok.unterminated;
            break;
        case SqlToken::Number:  // True and False too, by now
            number = true;
            break;
        case SqlToken::Symbol:
            noteSymbol(tok);
            break;
        case SqlToken::Word:
            noteWord(tok);
            break;
        default:
            break;
        }
    }

    void noteSymbol(const Token& tok)
    {
        if (tok.size != 1) {
            compares = compares || isComparisonSymbol(tok);
            return;
        }
        switch (tok.data[0].unicode()) {
        case u'&':
        case u'\\':
        case u'^':
            structural = true;
            break;
        case u'+':
            plus = true;
            break;
        case u'.':
            dot = true;
            break;
        case u'=':
        case u'<':
        case u'>':
            compares = true;
            break;
        default:
            break;
        }
    }

    void noteWord(const Token& tok)
    {
        textCall = textCall || tok.jetCall || (tok.wordFlags & TextFunction);
        switch (tok.word) {
        case Word::Top:
            top = true;
            structural = true;
            break;
        case Word::Mod:
        case Word::Delete:
        case Word::Create:
        case Word::Alter:
        case Word::Drop:
            structural = true;
            break;
        case Word::Select:
            select = true;
            break;
        case Word::Into:
            into = true;
            break;
        case Word::Update:
            update = true;
            break;
        case Word::In:
        case Word::Between:
        case Word::Order:
        case Word::Group:
            compares = true;
            break;
        default:
            break;
        }
    }

    // Whether a rewrite of the analysis may apply: an operator, a statement
    // it rewrites, SELECT ... INTO, an UPDATE of t.column, text + text, or
    // a comparison of texts.
    bool needsAnalysis() const
    {
        return structural || (select && into) || (update && dot) || (plus && textLiteral)
            || (compares && (textLiteral || textCall));
    }

    // A yes/no column compared with a number, if a name is one.
    bool mayCompareYesNo() const { return compares && number; }
};

// One translation: the tokens of the statement text, and for the tokens a
// rewrite touches the text it becomes with what rewrites put before and
// after it. Rewrites are made inside-out, so an enclosing construct
// prepends to `before` and appends to `after`; the output is written once,
// at the end.
class Translation
{
public:
    Translation(QStringView sql, const QSet<QString>& yesNoColumns, const QSet<QString>& yesNoColumnParts);
    QString result();
    // Whether the text made depends on the value of a literal of the
    // statement, not only on where it stands and whether it is a number or
    // a text: another value there may translate otherwise.
    bool readLiteralValue() const { return literalValueRead; }

private:
    // Structure
    void matchParentheses();
    int nextSignificant(int i, int end) const;
    int groupClose(int i, int end) const;
    bool isWord(int i, Word word) const { return i >= 0 && i < n && t[i].is(word); }
    bool isSymbol(int i, char16_t c) const { return i >= 0 && i < n && t[i].isSymbol(c); }
    bool isKeyword(int i) const;
    bool isComparison(int i) const { return isComparisonSymbol(t[i]) && !t[i].assigns; }
    QVector<Span> levelItems(int begin, int end) const;
    QVector<Span> splitAtCommas(const QVector<Span>& items, int from) const;

    // Output
    Edit& editOf(int tok);
    QStringView outText(int tok) const;
    void setText(int tok, const QString& s);
    void prepend(int tok, const QString& s) { editOf(tok).before.prepend(s); }
    void append(int tok, const QString& s) { editOf(tok).after.append(s); }
    void clear(int first, int last);
    void replaceSpan(int first, int last, const QString& text);
    void replaceOperator(int leftLast, int op, int rightFirst, const QString& text);
    void appendText(TextBuilder& s, int first, int last) const;
    QString textOf(int first, int last) const;

    // Token by token
    bool rewriteTokens();
    void rewriteWord(int i);
    bool namesYesNoColumn() const;

    // Expressions
    Expr analyzeLevel(int begin, int end, int depth, bool* listsText = nullptr);
    void expressionItems(int begin, int end, int depth, bool& hasSelect);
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
    void applyCollations(const QVector<Piece>& pieces);
    void collateMembership(const QVector<Piece>& pieces, int p);
    void collateRange(const QVector<Piece>& pieces, int p);
    void collateSortTerms(const QVector<Piece>& pieces, int p);
    bool followedByCollate(int tok) const;
    void collate(const Expr& e);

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

    std::vector<Token> t;
    int n;
    QVector<Edit> edits;
    QVector<Range> selectLevels;
    // The items of the levels being analyzed, innermost last: a level's
    // items are dropped when its analysis ends, so the levels share one
    // buffer. The pieces are made once a level's items are complete, so one
    // buffer serves every level.
    std::vector<Item> itemStack;
    QVector<Piece> pieces;
    const QSet<QString>& yesNo;
    const QSet<QString>& yesNoParts;
    const qsizetype inputSize;
    Signals found;
    // TOP n PERCENT copies its SELECT; nested ones would double the text
    // at every level, so the copies are bounded in number and in size.
    int percentCopiesLeft = 8;
    qsizetype copyBudget;
    bool literalValueRead = false;
};

Translation::Translation(QStringView sql, const QSet<QString>& yesNoColumns, const QSet<QString>& yesNoColumnParts)
    : t(tokenize(sql))
    , n(int(t.size()))
    , yesNo(yesNoColumns)
    , yesNoParts(yesNoColumnParts)
    , inputSize(sql.size())
    , copyBudget(sql.size() * 4 + 65536)
{
}

QString Translation::result()
{
    if (n == 0)
        return QString();
    if (rewriteTokens()) {
        matchParentheses();
        int start = 0;
        for (int i = 0; i < n; ++i) {
            if (t[i].match > i) {
                i = t[i].match;
            } else if (t[i].isSymbol(u';')) {
                translateStatement(start, i);
                start = i + 1;
            }
        }
        translateStatement(start, n);
    }
    TextBuilder s(inputSize + inputSize / 4 + 16);
    appendText(s, 0, n - 1);
    return s.take();
}

// ---------------------------------------------------------------- structure

void Translation::matchParentheses()
{
    QVarLengthArray<int, 64> open;
    for (int i = 0; i < n; ++i) {
        if (t[i].isSymbol(u'(')) {
            open.append(i);
        } else if (t[i].isSymbol(u')') && !open.isEmpty()) {
            t[open.last()].match = i;
            t[i].match = open.last();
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
    return i >= 0 && i < end && t[i].isSymbol(u'(') && t[i].match > i && t[i].match < end ? t[i].match : -1;
}

bool Translation::isKeyword(int i) const
{
    if (t[i].kind != SqlToken::Word || t[i].jetCall || !(t[i].wordFlags & Barrier))
        return false;
    // Asc(text) is a function as well as a sort order.
    return !(t[i].is(Word::Asc) && isSymbol(nextSignificant(i + 1, n), u'('));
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
        if (m == items.size() || isSymbol(items[m].first, u',')) {
            if (m > start)
                parts.append({items[start].first, items[m - 1].last});
            start = m + 1;
        }
    }
    return parts;
}

// ------------------------------------------------------------------- output

Edit& Translation::editOf(int tok)
{
    if (t[tok].edit < 0) {
        t[tok].edit = int(edits.size());
        edits.append(Edit());
    }
    return edits[t[tok].edit];
}

QStringView Translation::outText(int tok) const
{
    const Token& k = t[tok];
    if (k.dropped)
        return {};
    if (k.edit >= 0 && edits[k.edit].replaced)
        return edits[k.edit].text;
    return k.text();
}

void Translation::setText(int tok, const QString& s)
{
    Edit& e = editOf(tok);
    e.text = s;
    e.replaced = true;
    t[tok].dropped = false;
}

void Translation::clear(int first, int last)
{
    for (int i = first; i <= last; ++i) {
        t[i].dropped = true;
        if (t[i].edit >= 0)
            edits[t[i].edit] = Edit();
    }
}

void Translation::replaceSpan(int first, int last, const QString& text)
{
    clear(first, last);
    setText(first, text);
}

// Replaces a binary operator and the blanks around it.
void Translation::replaceOperator(int leftLast, int op, int rightFirst, const QString& text)
{
    for (int i = leftLast + 1; i < rightFirst; ++i) {
        if (t[i].isSpace())
            t[i].dropped = true;
    }
    setText(op, text);
}

void Translation::appendText(TextBuilder& s, int first, int last) const
{
    for (int i = first; i <= last; ++i) {
        const Token& k = t[i];
        if (k.edit < 0) {
            if (!k.dropped)
                s.appendPiece(k.text());
            continue;
        }
        const Edit& e = edits[k.edit];
        s.appendPiece(e.before);
        s.appendPiece(outText(i));
        s.appendPiece(e.after);
    }
}

QString Translation::textOf(int first, int last) const
{
    if (first > last)
        return QString();
    TextBuilder s(t[last].text().data() + t[last].text().size() - t[first].text().data() + 16);
    appendText(s, first, last);
    return s.take();
}

// ----------------------------------------------------------- token by token

// Makes the rewrites that need no more than the token and its neighbour,
// and answers whether the statement may hold one that needs its structure:
// most do not, and then the analysis below is skipped.
bool Translation::rewriteTokens()
{
    for (int i = 0; i < n; ++i) {
        Token& tok = t[i];
        switch (tok.kind) {
        case SqlToken::QuotedName:
            // Jet reads "..." as text, not as a name.
            if (!tok.unterminated)
                setText(i, sqlQuote(nameOf(tok)));
            break;
        case SqlToken::DateLiteral:
            if (const std::optional<QString> date = accessDateLiteral(tok.text().mid(1, tok.text().size() - 2)))
                setText(i, *date);
            break;
        case SqlToken::Variable:
            if (tok.text().compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0)
                setText(i, QStringLiteral("last_insert_rowid()"));
            break;
        case SqlToken::Word:
            rewriteWord(i);
            break;
        default:
            break;
        }
        found.note(tok);
    }
    return found.needsAnalysis() || (found.mayCompareYesNo() && namesYesNoColumn());
}

void Translation::rewriteWord(int i)
{
    // After a dot the word is a column of that name, whatever it spells.
    if (i > 0 && t[i - 1].isSymbol(u'.'))
        return;
    Token& tok = t[i];
    if (tok.word == Word::None || tok.word == Word::Other)
        return;
    const bool call = isSymbol(nextSignificant(i + 1, n), u'(');
    if ((tok.word == Word::True || tok.word == Word::False) && !call && !isSymbol(i + 1, u'.')) {
        setText(i, tok.word == Word::True ? QStringLiteral("-1") : QStringLiteral("0"));
        tok.kind = SqlToken::Number;
    } else if (tok.word == Word::DistinctRow) {
        setText(i, QStringLiteral("DISTINCT"));
    } else if (call && tok.word == Word::Left) {
        setText(i, QStringLiteral("JET_LEFT"));
        tok.jetCall = true;
    } else if (call && tok.word == Word::Right) {
        setText(i, QStringLiteral("JET_RIGHT"));
        tok.jetCall = true;
    } else if (call && tok.word == Word::IsNull) {
        // ISNULL is an operator of SQLite; quoted, the name calls the
        // engine's IsNull, which answers -1 or 0 as Jet's does.
        setText(i, QStringLiteral("\"ISNULL\""));
    }
}

// Whether a name of the statement can be a yes/no column. Conservative: a
// false yes only costs the analysis.
bool Translation::namesYesNoColumn() const
{
    if (yesNoParts.isEmpty())
        return false;
    QVarLengthArray<QChar, 64> lower;
    for (int i = 0; i < n; ++i) {
        const Token& tok = t[i];
        if (!tok.isName())
            continue;
        if (tok.kind == SqlToken::BracketName || tok.text().size() > 64) {
            if (yesNoParts.contains(nameOf(tok).toLower()))
                return true;
            continue;
        }
        lower.resize(tok.text().size());
        bool ascii = true;
        for (qsizetype k = 0; k < tok.text().size() && ascii; ++k) {
            const char16_t c = tok.text()[k].unicode();
            ascii = c < 0x80;
            lower[k] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
        }
        const bool found = ascii ? yesNoParts.contains(QString::fromRawData(lower.constData(), lower.size()))
                                 : yesNoParts.contains(tok.text().toString().toLower());
        if (found)
            return true;
    }
    return false;
}

// -------------------------------------------------------------- expressions

// Rewrites the operators of one level (the statement, or what stands
// between a pair of parentheses) and, first, of every level inside it.
// Returns the level's expression when it holds exactly one.
Expr Translation::analyzeLevel(int begin, int end, int depth, bool* listsText)
{
    if (depth > kMaxNesting)
        return {};
    bool hasSelect = false;
    const size_t base = itemStack.size();
    expressionItems(begin, end, depth, hasSelect);
    const Item* items = itemStack.data() + base;
    const int count = int(itemStack.size() - base);
    pieces.clear();
    Cursor c{items, count};
    while (c.pos < count) {
        const int start = c.pos;
        const Item& item = items[start];
        // Most items stand alone; the operator chains need the parser.
        if (item.kind == Item::Barrier) {
            pieces.append({false, item.token, {}});
            ++c.pos;
            continue;
        }
        if (item.kind == Item::Operand && (start + 1 == count || items[start + 1].kind != Item::Operator)) {
            pieces.append({true, -1, item.operand});
            ++c.pos;
            continue;
        }
        Expr e = parseChain(c, PrecConcat);
        if (e.valid()) {
            pieces.append({true, -1, e});
        } else {
            pieces.append({false, item.token, {}});
            c.pos = start + 1;
        }
    }
    itemStack.resize(base);
    applyComparisons(pieces);
    applyCollations(pieces);
    if (hasSelect)
        selectLevels.append({begin, end});
    if (listsText) {
        *listsText = std::any_of(pieces.begin(), pieces.end(),
                                 [](const Piece& piece) { return piece.isRun && piece.expr.isText(); });
    }
    if (pieces.size() == 1 && pieces[0].isRun)
        return pieces[0].expr;
    return {};
}

void Translation::expressionItems(int begin, int end, int depth, bool& hasSelect)
{
    bool afterTop = false;
    for (int i = begin; i < end;) {
        const Token& tok = t[i];
        if (tok.isSpace()) {
            ++i;
            continue;
        }
        Item item;
        item.token = i;
        int next = i + 1;
        // TOP's count is not an operand: TOP 5 -1 is no subtraction.
        const bool topCount = afterTop && tok.kind == SqlToken::Number;
        afterTop = tok.is(Word::Top);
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
            hasSelect = hasSelect || tok.is(Word::Select);
        } else if (tok.isName()) {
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
                item.operand.number = outText(i).toDouble();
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
        itemStack.push_back(item);
        i = next;
    }
}

// A name, qualified or not: a, a.b, [a b].[c], t.*
Expr Translation::nameOperand(int i, int end) const
{
    Expr e;
    e.kind = Expr::Name;
    e.first = e.last = i;
    e.column = i;
    while (e.last + 2 < end && t[e.last + 1].isSymbol(u'.')
           && (t[e.last + 2].isName() || t[e.last + 2].isSymbol(u'*'))) {
        e.last += 2;
        if (t[e.last].kind == SqlToken::Symbol) {
            e.kind = Expr::Unknown;
            break;
        }
        e.qualifier = e.column;
        e.column = e.last;
    }
    return e;
}

Expr Translation::callOperand(int word, int open, int close, int depth)
{
    analyzeLevel(open + 1, close, depth + 1);
    Expr e;
    e.first = word;
    e.last = close;
    e.kind = t[word].jetCall || (t[word].wordFlags & TextFunction) ? Expr::TextValue : Expr::Unknown;
    return e;
}

Expr Translation::groupOperand(int open, int close, int depth)
{
    bool listsText = false;
    const Expr inner = analyzeLevel(open + 1, close, depth + 1, &listsText);
    Expr e;
    e.first = open;
    e.last = close;
    e.kind = inner.kind == Expr::None || inner.kind == Expr::Name ? Expr::Unknown : inner.kind;
    e.number = inner.number;
    e.joinsText = inner.joinsText;
    e.listsText = listsText;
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
    while (c.pos < c.size) {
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
    if (c.pos >= c.size)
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
        const bool plus = t[ops[i]].isSymbol(u'+');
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
        setText(ops[i], QStringLiteral("||"));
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
        setText(op, QStringLiteral("%"));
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
    const bool equality = t[op].isSymbol(u'=') || t[op].text() == u"<>";
    if (equality && (rewriteYesNo(left, right, op) || rewriteYesNo(right, left, op)))
        return;
    // Jet turns the text into a number to compare it with one.
    const Expr* text = nullptr;
    if (left.kind == Expr::TextValue && right.kind == Expr::NumberLiteral)
        text = &left;
    else if (right.kind == Expr::TextValue && left.kind == Expr::NumberLiteral)
        text = &right;
    if (text) {
        prepend(text->first, QStringLiteral("CAST("));
        append(text->last, QStringLiteral(" AS NUMERIC)"));
        return;
    }
    // Two texts of which neither is a column: SQLite would compare them
    // with its binary collation, Jet compares them without regard to case.
    if ((left.isText() || right.isText()) && !left.settlesCollation() && !right.settlesCollation()
        && !followedByCollate(left.last) && !followedByCollate(right.last))
        collate(right.isText() ? right : left);
}

// A yes/no column holds any non-zero value for Yes: compare it with 0.
bool Translation::rewriteYesNo(const Expr& column, const Expr& value, int op)
{
    if (column.kind != Expr::Name || value.kind != Expr::NumberLiteral || !isYesNoColumn(column))
        return false;
    literalValueRead = true;
    if (value.number != 0 && value.number != 1 && value.number != -1)
        return false;
    const bool meansYes = (value.number != 0) == t[op].isSymbol(u'=');
    const QString text = QLatin1Char('(') + textOf(column.first, column.last)
        + (meansYes ? QLatin1String(" <> 0)") : QLatin1String(" = 0)"));
    replaceSpan(std::min(column.first, value.first), std::max(column.last, value.last), text);
    return true;
}

bool Translation::isYesNoColumn(const Expr& e) const
{
    if (yesNo.isEmpty())
        return false;
    const QString column = nameOf(t[e.column]).toLower();
    if (yesNo.contains(column))
        return true;
    const QString qualifier = e.qualifier >= 0 ? nameOf(t[e.qualifier]).toLower() : QString();
    return !qualifier.isEmpty() && yesNo.contains(qualifier + QLatin1Char('.') + column);
}

// IN, BETWEEN and the terms of ORDER BY and GROUP BY compare texts as the
// comparison operators do; the collation goes on the operand SQLite takes
// it from.
void Translation::applyCollations(const QVector<Piece>& pieces)
{
    for (int p = 0; p < pieces.size(); ++p) {
        if (pieces[p].isRun)
            continue;
        const int tok = pieces[p].token;
        if (t[tok].is(Word::In))
            collateMembership(pieces, p);
        else if (t[tok].is(Word::Between))
            collateRange(pieces, p);
        else if ((t[tok].is(Word::Order) || t[tok].is(Word::Group)) && p + 1 < pieces.size()
                 && !pieces[p + 1].isRun && t[pieces[p + 1].token].is(Word::By))
            collateSortTerms(pieces, p + 2);
    }
}

// The operand before piece p, over a NOT that negates the predicate.
int operandBefore(const QVector<Piece>& pieces, int p, const std::vector<Token>& t)
{
    int q = p - 1;
    if (q >= 0 && !pieces[q].isRun && t[pieces[q].token].is(Word::Not))
        --q;
    return q >= 0 && pieces[q].isRun ? q : -1;
}

// x IN (list): SQLite takes the collation from x alone.
void Translation::collateMembership(const QVector<Piece>& pieces, int p)
{
    const int q = operandBefore(pieces, p, t);
    if (q < 0 || p + 1 >= pieces.size() || !pieces[p + 1].isRun)
        return;
    const Expr& value = pieces[q].expr;
    const Expr& list = pieces[p + 1].expr;
    if (value.settlesCollation() || value.composite || followedByCollate(value.last))
        return;
    if (value.isText() || list.isText() || list.listsText)
        collate(value);
}

// x BETWEEN a AND b: both comparisons take the collation from x.
void Translation::collateRange(const QVector<Piece>& pieces, int p)
{
    const int q = operandBefore(pieces, p, t);
    if (q < 0 || p + 3 >= pieces.size() || !pieces[p + 1].isRun || pieces[p + 2].isRun
        || !t[pieces[p + 2].token].is(Word::And) || !pieces[p + 3].isRun)
        return;
    const Expr& value = pieces[q].expr;
    const Expr& low = pieces[p + 1].expr;
    const Expr& high = pieces[p + 3].expr;
    if (value.settlesCollation() || value.composite || low.isNumber() || high.isNumber()
        || followedByCollate(value.last))
        return;
    if (value.isText() || low.isText() || high.isText())
        collate(value);
}

// The terms from piece p on, up to the keyword that ends the clause: a term
// that is one text expression sorts or groups without regard to case.
void Translation::collateSortTerms(const QVector<Piece>& pieces, int p)
{
    bool termStart = true;
    for (; p < pieces.size(); ++p) {
        const Piece& piece = pieces[p];
        if (!piece.isRun) {
            const Token& tok = t[piece.token];
            if (tok.isSymbol(u','))
                termStart = true;
            else if (tok.is(Word::Collate))
                ++p;  // and the collation's name
            else if (!tok.is(Word::Asc) && !tok.is(Word::Desc))
                return;
            continue;
        }
        const bool wholeTerm = p + 1 == pieces.size() || !pieces[p + 1].isRun;
        if (termStart && wholeTerm && piece.expr.isText() && !followedByCollate(piece.expr.last))
            collate(piece.expr);
        termStart = false;
    }
}

bool Translation::followedByCollate(int tok) const
{
    return isWord(nextSignificant(tok + 1, n), Word::Collate);
}

void Translation::collate(const Expr& e)
{
    append(e.last, QStringLiteral(" COLLATE JETNOCASE"));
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
    const QString intoTable = t[first].is(Word::Select) && found.into ? takeSelectInto(begin, end) : QString();
    // Inner levels come first, so a copied SELECT holds its subqueries' rewrites.
    if (found.top) {
        for (const Range& level : std::as_const(selectLevels))
            rewriteTop(level.begin, level.end);
    }

    if (!intoTable.isEmpty())
        prepend(first, QStringLiteral("CREATE TABLE ") + intoTable + QStringLiteral(" AS "));
    else if (t[first].is(Word::Delete))
        rewriteDeleteStar(begin, end);
    else if (t[first].is(Word::Create))
        rewriteCreate(begin, end);
    else if (t[first].is(Word::Alter))
        rewriteAlterTable(begin, end);
    else if (t[first].is(Word::Drop))
        rewriteDropIndex(begin, end);
}

// The first = of every item of an UPDATE's SET list assigns; it compares
// nothing. SQLite also wants the target without its table.
void Translation::markAssignments(int begin, int end)
{
    if (!isWord(nextSignificant(begin, end), Word::Update))
        return;
    const QVector<Span> items = levelItems(begin, end);
    if (items.isEmpty() || !isWord(items[0].first, Word::Update))
        return;
    int k = 1;
    while (k < items.size() && !isWord(items[k].first, Word::Set))
        ++k;
    bool expecting = true;
    for (++k; k < items.size(); ++k) {
        const int tok = items[k].first;
        if (isWord(tok, Word::Where))
            break;
        if (isSymbol(tok, u',')) {
            expecting = true;
        } else if (expecting && isSymbol(tok, u'=')) {
            t[tok].assigns = true;
            expecting = false;
            if (k >= 4 && t[items[k - 1].first].isName() && isSymbol(items[k - 2].first, u'.')
                && t[items[k - 3].first].isName() && items[k - 3].first + 1 == items[k - 2].first
                && items[k - 2].first + 1 == items[k - 1].first
                && (isWord(items[k - 4].first, Word::Set) || isSymbol(items[k - 4].first, u',')))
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
        if (!isWord(items[k].first, Word::Select))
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
        && (isWord(items[j].first, Word::Distinct) || isWord(items[j].first, Word::DistinctRow)
            || isWord(items[j].first, Word::All)))
        ++j;
    if (j + 1 >= items.size() || !isWord(items[j].first, Word::Top) || t[items[j + 1].first].kind != SqlToken::Number)
        return;
    const int topTok = items[j].first;
    const int countTok = items[j + 1].first;
    const bool percent = j + 2 < items.size() && isWord(items[j + 2].first, Word::Percent);
    int dropEnd = percent ? items[j + 2].first : countTok;
    while (dropEnd + 1 < lastTok && t[dropEnd + 1].isSpace())
        ++dropEnd;
    const QString count = outText(countTok).toString();
    literalValueRead = true;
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
        if (isWord(tok, Word::From) || isCompoundWord(t[tok]))
            return QString();
        if (!isWord(tok, Word::Into))
            continue;
        if (k + 1 >= items.size() || !t[items[k + 1].first].isName())
            return QString();
        int last = k + 1;
        while (last + 2 < items.size() && isSymbol(items[last + 1].first, u'.') && t[items[last + 2].first].isName())
            last += 2;
        // INTO t IN 'other.mdb' writes to another database; anything else
        // after the name is no make-table query SQLite could run.
        if (last + 1 < items.size() && !isWord(items[last + 1].first, Word::From))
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
    if (items.size() >= 3 && isSymbol(items[1].first, u'*') && isWord(items[2].first, Word::From)) {
        clear(items[1].first, items[2].first - 1);
    } else if (items.size() >= 5 && t[items[1].first].isName() && isSymbol(items[2].first, u'.')
               && isSymbol(items[3].first, u'*') && isWord(items[4].first, Word::From)) {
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
    if (isWord(items[1].first, Word::Table)) {
        if (!t[items[2].first].isName())
            return;
        int g = 2;
        while (g + 2 < items.size() && isSymbol(items[g + 1].first, u'.') && t[items[g + 2].first].isName())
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
           && (isWord(items[index].first, Word::Unique) || isWord(items[index].first, Word::Clustered)
               || isWord(items[index].first, Word::NonClustered)))
        ++index;
    if (index >= items.size() || !isWord(items[index].first, Word::Index))
        return;
    for (int m = k; m < index; ++m) {
        if (!isWord(items[m].first, Word::Unique))
            dropWordAndBlanks(items[m].first, items[index].first);
    }
    for (int m = index + 1; m < items.size(); ++m) {
        if (items[m].last > items[m].first) {
            if (m + 1 < items.size() && isWord(items[m + 1].first, Word::With))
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
            while (from > open + 1 && !isSymbol(from - 1, u','))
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
            if (isWord(items[k].first, Word::Clustered) || isWord(items[k].first, Word::NonClustered)) {
                dropWordAndBlanks(items[k].first, def.last + 1);
            } else if (!identity.isEmpty() && isWord(items[k].first, Word::Primary) && k + 1 < items.size()
                       && isWord(items[k + 1].first, Word::Key)) {
                clear(items[k].first, items[k + 1].first);
                setText(items[k].first, QStringLiteral("UNIQUE"));
            }
        }
    }
}

// [CONSTRAINT x] PRIMARY KEY [CLUSTERED] (column)
bool Translation::isPrimaryKeyOn(const Span& def, const QString& column) const
{
    const QVector<Span> items = levelItems(def.first, def.last + 1);
    int k = 0;
    if (k < items.size() && isWord(items[k].first, Word::Constraint))
        k += 2;
    if (k + 1 >= items.size() || !isWord(items[k].first, Word::Primary) || !isWord(items[k + 1].first, Word::Key))
        return false;
    k += 2;
    while (k < items.size() && (isWord(items[k].first, Word::Clustered) || isWord(items[k].first, Word::NonClustered)))
        ++k;
    if (k + 1 != items.size() || items[k].last == items[k].first)
        return false;
    const QVector<Span> inner = levelItems(items[k].first + 1, items[k].last);
    if (inner.isEmpty() || inner.size() > 2 || !t[inner[0].first].isName())
        return false;
    if (inner.size() == 2 && !isWord(inner[1].first, Word::Asc) && !isWord(inner[1].first, Word::Desc))
        return false;
    return nameOf(t[inner[0].first]).compare(column, Qt::CaseInsensitive) == 0;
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
    if (it.size() < 2 || !t[it[0].first].isName() || !t[it[1].first].isName())
        return {};
    const auto wordAt = [&](int k) {
        return k < it.size() && t[it[k].first].kind == SqlToken::Word ? t[it[k].first].text().toString().toUpper()
                                                                       : QString();
    };
    const auto isGroup = [&](int k) { return k < it.size() && it[k].last > it[k].first; };

    int k = 1;
    QString type = nameOf(t[it[k++].first]).toUpper();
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
            while (v + 1 < it.size() && (isSymbol(it[v].first, u'-') || isSymbol(it[v].first, u'+')))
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
    def.name = nameOf(t[it[0].first]);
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
    const QString columnName = textOf(it[0].first, it[0].last);
    def.text = columnName + QLatin1Char(' ') + declared;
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
    if (!def.identity && mapped->family != MappedType::YesNo) {
        const QString check = JetColumnCheck::clauseFor(columnName, mapped->declared);
        if (!check.isEmpty())
            def.text += QLatin1Char(' ') + check;
    }
    return def;
}

// ALTER TABLE t ADD [COLUMN] a type, b type -> one ALTER TABLE t ADD COLUMN
// per column, joined with ";". ALTER COLUMN (but for a counter's reset) and
// DROP stay as written.
void Translation::rewriteAlterTable(int begin, int end)
{
    const QVector<Span> items = levelItems(begin, end);
    if (items.size() < 5 || !isWord(items[1].first, Word::Table) || !t[items[2].first].isName())
        return;
    int k = 2;
    while (k + 2 < items.size() && isSymbol(items[k + 1].first, u'.') && t[items[k + 2].first].isName())
        k += 2;
    const int nameLast = items[k].last;
    const int nameItem = k;
    ++k;
    if (k < items.size() && isWord(items[k].first, Word::Alter) && rewriteCounterReset(items, k + 1, nameItem))
        return;
    if (k >= items.size() || !isWord(items[k].first, Word::Add))
        return;
    ++k;
    if (k < items.size() && isWord(items[k].first, Word::Column))
        ++k;
    if (k >= items.size())
        return;
    if (startsTableConstraint(t[items[k].first]))
        return;
    const QString header = textOf(items[0].first, nameLast) + QStringLiteral(" ADD COLUMN ");
    QStringList statements;
    for (const Span& part : splitAtCommas(items, k)) {
        int first = part.first;
        if (isWord(first, Word::Column))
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
    if (k < items.size() && isWord(items[k].first, Word::Column))
        ++k;
    if (k + 1 >= items.size() || !t[items[k].first].isName()
        || !(isWord(items[k + 1].first, Word::Counter) || isWord(items[k + 1].first, Word::Autoincrement)))
        return false;
    k += 2;
    qint64 seed = 1;
    if (k < items.size() && items[k].last > items[k].first) {
        const QVector<Span> inner = levelItems(items[k].first + 1, items[k].last);
        bool ok = false;
        if (!inner.isEmpty() && t[inner[0].first].kind == SqlToken::Number)
            seed = outText(inner[0].first).toLongLong(&ok);
        if (!ok)
            return false;
        ++k;
    }
    if (k != items.size())
        return false;
    const QString table = sqlQuote(nameOf(t[items[nameItem].first]));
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
    if (items.size() >= 5 && isWord(items[1].first, Word::Index) && isWord(items[3].first, Word::On))
        clear(items[2].last + 1, items.last().last);
}


} // namespace

void SqliteDialect::setYesNoColumns(const QSet<QString>& lowerCaseNames)
{
    m_yesNoColumns.clear();
    m_yesNoColumnParts.clear();
    for (const QString& name : lowerCaseNames) {
        const QString lower = name.toLower();
        m_yesNoColumns.insert(lower);
        m_yesNoColumnParts.insert(lower);
        for (qsizetype dot = lower.indexOf(QLatin1Char('.')); dot >= 0; dot = lower.indexOf(QLatin1Char('.'), dot + 1))
            m_yesNoColumnParts.insert(lower.mid(dot + 1));
    }
}

QString SqliteDialect::translate(QStringView accessSql, bool* readLiteralValue) const
{
    if (readLiteralValue)
        *readLiteralValue = true;
    try {
        Translation translation(accessSql, m_yesNoColumns, m_yesNoColumnParts);
        QString out = translation.result();
        if (readLiteralValue)
            *readLiteralValue = translation.readLiteralValue();
        return out;
    } catch (const std::exception&) {
        // Only memory can run out here. The text goes on unchanged and the
        // engine reports what SQLite makes of it.
        return accessSql.toString();
    }
}
