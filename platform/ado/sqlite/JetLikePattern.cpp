/*
 * Compiles a LIKE pattern into tokens once and runs texts against them, for direct callers and as
 * SQLite's like function. Pattern and text are both turned into case-folded code points first, so
 * matching compares plain numbers. UTF-16 and UTF-8 texts are folded by separate routines that
 * must agree, because both end in the same matcher. Inside SQLite the parsed pattern is left with
 * the statement as auxiliary data, which saves parsing it again for each row.
 */
#include "JetLikePattern.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QVarLengthArray>

#include "SqliteApi.h"

#include <memory>

namespace {

using CodePoints = QVarLengthArray<char32_t, 256>;

char32_t fold(char32_t c)
{
    // ASCII skips the Unicode lookup. Either way one code point folds to exactly one, so "ß" does
    // not match "ss".
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

void appendFolded(QStringView s, CodePoints& out)
{
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        // A surrogate pair becomes one code point, so that ? consumes a whole character outside
        // the basic plane. A lone surrogate is kept as it is.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i].unicode(), s[i + 1].unicode());
            ++i;
        }
        out.append(fold(c));
    }
}

// UTF-8 straight into folded code points; a malformed byte stands for itself.
void appendFoldedUtf8(const char* s, int n, CodePoints& out)
{
    out.reserve(n);
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    int i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            out.append((c >= 'A' && c <= 'Z') ? char32_t(c + 32) : char32_t(c));
            ++i;
            continue;
        }
        // The lead byte tells how many continuation bytes follow. É is C3 89: extra is 1, cp
        // starts as 3 and becomes (3 << 6) | 9 = 0xC9, which folds to 0xE9. A stray continuation
        // byte gives 0, and a sequence cut off by the end of the text is caught before any byte
        // past n is read.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : (c & 0x1F);
        if (extra == 0 || i + extra >= n) {
            out.append(c);
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (!valid) {
            // Only the lead byte is consumed, so the bytes after it are decoded afresh and a valid
            // character among them is not lost.
            out.append(c);
            ++i;
            continue;
        }
        out.append(fold(cp));
        i += extra + 1;
    }
}

bool isDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

} // namespace

JetLikePattern::JetLikePattern(QStringView pattern, char32_t escape)
    : m_escape(escape)
{
    CodePoints folded;
    appendFolded(pattern, folded);
    parse(std::vector<char32_t>(folded.begin(), folded.end()));
}

void JetLikePattern::parse(const std::vector<char32_t>& p)
{
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = p[i];
        Token t;
        // Tested before the wildcards, so that an escaped one becomes a literal. The pattern is
        // already folded, hence the escape is folded too. An escape at the very end has nothing to
        // protect and is read like any other character.
        if (m_escape != 0 && c == fold(m_escape) && i + 1 < n) {
            t.ch = p[++i];
        } else if (c == '*' || c == '%') {
            // Adjacent run wildcards mean the same as one, so "a**%b" gives just three tokens.
            if (!m_tokens.empty() && m_tokens.back().kind == Token::AnyRun)
                continue;
            t.kind = Token::AnyRun;
        } else if (c == '?' || c == '_') {
            t.kind = Token::AnyOne;
        } else if (c == '#') {
            t.kind = Token::Digit;
        } else if (c == '[') {
            size_t close = i + 1;
            while (close < n && p[close] != ']')
                ++close;
            if (close >= n) {
                t.ch = c;  // no list: the bracket is an ordinary character
            } else {
                size_t j = i + 1;
                // A ! negates only when something follows it in the list; [!] is a list holding
                // the exclamation mark itself.
                if (j < close && p[j] == '!' && close > j + 1) {
                    t.negated = true;
                    ++j;
                }
                for (; j < close; ++j) {
                    // A range needs a character on both sides of the hyphen. In [a-c] close is 4
                    // and j is 1, so 3 < 4 holds and the pair (a, c) is stored. In [a-] close is
                    // 3, the test fails, and a and - are stored singly.
                    if (j + 2 < close && p[j + 1] == '-')
                        t.ranges.emplace_back(p[j], p[j + 2]), j += 2;
                    else
                        t.ranges.emplace_back(p[j], p[j]);
                }
                i = close;
                if (t.ranges.empty())
                    continue;  // [] matches the empty text
                t.kind = Token::Set;
            }
        } else {
            t.ch = c;
        }
        m_tokens.push_back(std::move(t));
    }
}

bool JetLikePattern::matchesOne(const Token& token, char32_t c) const
{
    switch (token.kind) {
    case Token::Literal:
        return c == token.ch;
    case Token::AnyOne:
        return true;
    case Token::Digit:
        return isDigit(c);
    case Token::Set: {
        bool in = false;
        for (const auto& r : token.ranges) {
            if (c >= r.first && c <= r.second) {
                in = true;
                break;
            }
        }
        return in != token.negated;
    }
    // Runs have no fixed length; matchFolded deals with them before it calls this method.
    case Token::AnyRun:
        break;
    }
    return false;
}

// Greedy matching that goes back to the last run wildcard on a mismatch:
// linear for the usual patterns, never exponential.
bool JetLikePattern::matchFolded(const char32_t* text, qsizetype n) const
{
    const qsizetype m = qsizetype(m_tokens.size());
    qsizetype p = 0, t = 0, starP = -1, starT = 0;
    while (t < n) {
        if (p < m && m_tokens[p].kind == Token::AnyRun) {
            starP = p++;
            starT = t;
            continue;
        }
        if (p < m && matchesOne(m_tokens[p], text[t])) {
            ++p;
            ++t;
            continue;
        }
        if (starP < 0)
            return false;
        // Let the last run swallow one more character and retry behind it. For a*bc on abxbc, b
        // matches at 1 but x is not c, so the retry starts at 2, fails there too, and succeeds at
        // 3. Earlier runs need no second try, since the last one can absorb whatever they would
        // have taken.
        p = starP + 1;
        t = ++starT;
    }
    // The text is used up; run wildcards left over match nothing, so "a*" accepts "a".
    while (p < m && m_tokens[p].kind == Token::AnyRun)
        ++p;
    return p == m;
}

bool JetLikePattern::matches(QStringView text) const
{
    CodePoints folded;
    appendFolded(text, folded);
    return matchFolded(folded.constData(), folded.size());
}

bool JetLikePattern::matchesUtf8(const char* text, int length) const
{
    CodePoints folded;
    appendFoldedUtf8(text, length, folded);
    return matchFolded(folded.constData(), folded.size());
}

namespace {

void deletePattern(void* p)
{
    delete static_cast<JetLikePattern*>(p);
}

char32_t escapeArgument(sqlite3_context* ctx, sqlite3_value* v, bool& ok)
{
    const QString e = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                        sqlite3_value_bytes(v));
    // Counted in code points, so a character stored as a surrogate pair still passes as one.
    const QList<uint> cps = e.toUcs4();
    ok = cps.size() == 1;
    if (!ok)
        sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    return ok ? char32_t(cps.first()) : 0;
}

// like(pattern, text[, escape]): SQLite hands the pattern first.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Null in the pattern, the text or the escape makes the result Null, and this comes before any
    // argument is read as text.
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    char32_t escape = 0;
    if (argc == 3) {
        bool ok = false;
        escape = escapeArgument(ctx, argv[2], ok);
        if (!ok)
            return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int textBytes = sqlite3_value_bytes(argv[1]);
    const auto* cached = static_cast<const JetLikePattern*>(sqlite3_get_auxdata(ctx, 0));
    // The auxiliary data belongs to the pattern argument alone. The escape may differ from row to
    // row, so a kept pattern serves only while its escape is the same.
    if (cached && cached->escape() == escape) {
        sqlite3_result_int(ctx, cached->matchesUtf8(text, textBytes) ? 1 : 0);
        return;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    auto fresh = std::make_unique<JetLikePattern>(QString::fromUtf8(p, sqlite3_value_bytes(argv[0])), escape);
    sqlite3_result_int(ctx, fresh->matchesUtf8(text, textBytes) ? 1 : 0);
    // Kept for the next rows while the pattern is a constant; SQLite may
    // also drop it at once, so nothing uses it after this call.
    sqlite3_set_auxdata(ctx, 0, fresh.release(), deletePattern);
}

} // namespace

int JetLikePattern::registerOn(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // SQLite tells functions apart by argument count, so LIKE with and without ESCAPE are
    // registered separately. The first failure is returned.
    int rc = sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    return rc;
}
