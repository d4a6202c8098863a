#pragma once

#include <QStringView>

#include <vector>

struct sqlite3;

// A pattern of the LIKE operator as Jet reads it, matched without regard to
// case for every alphabet: * and % match any run of characters, ? and _ one
// character, # one digit, [abc], [a-z] and [!abc] one character of (or not
// of) a list. An escape character, when given, makes the next one literal.
class JetLikePattern
{
public:
    explicit JetLikePattern(QStringView pattern, char32_t escape = 0);

    bool matches(QStringView text) const;
    // The text as UTF-8, as SQLite hands it over.
    bool matchesUtf8(const char* text, int length) const;
    char32_t escape() const { return m_escape; }

    // Replaces SQLite's like(X,Y) and like(X,Y,Z) on a connection, so that
    // every LIKE in a statement follows these rules.
    static int registerOn(sqlite3* db);

private:
    struct Token
    {
        enum Kind { Literal, AnyOne, AnyRun, Digit, Set };
        Kind kind = Literal;
        char32_t ch = 0;
        bool negated = false;
        std::vector<std::pair<char32_t, char32_t>> ranges;  // of a Set
    };

    bool matchesOne(const Token& token, char32_t c) const;
    bool matchFolded(const char32_t* text, qsizetype length) const;
    void parse(const std::vector<char32_t>& pattern);

    std::vector<Token> m_tokens;
    char32_t m_escape = 0;
};
