#pragma once

#include <QString>

// The text macros in section "MACROS" of the control library's ini file,
// one key per macro, "Macro" and its number with at least two digits
// (Macro00 … Macro101). A missing key, an empty value and "0" are an empty
// macro.
//
// An ini line holds one line of text, and the ini file drops blanks and one
// pair of quotes around a value: a macro is stored so that it reads back
// exactly as typed, line breaks and "\" included ("\n", "\r" and "\\"
// stand for them), quoted when its edges would otherwise be lost.
class MacroStore
{
public:
    static constexpr int kMacroCount = 102;
    static constexpr int kPageSize = 6;

    explicit MacroStore(const QString& iniPath);

    static QString keyOf(int number);

    QString read(int number) const;
    bool write(int number, const QString& text) const;

    static QString encode(const QString& text);
    static QString decode(const QString& stored);

private:
    QString m_iniPath;
};
