/*
 * Turns macro texts into single-line ini values and back. A write encodes the text and stores it
 * under its numbered key; a read fetches that key, takes "0" for an empty macro and decodes the
 * rest. The encoding and decoding must stay exact mirrors, or texts already stored would read back
 * changed.
 */
#include "MacroStore.h"

#include "IniFile.h"

namespace {

const QString kSection = QStringLiteral("MACROS");

// Checks the encoded text, where a closing line break already ends in the letter "n" and so needs
// no quotes.
bool edgeWouldBeLost(const QString& text)
{
    if (text.isEmpty())
        return false;
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    const auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
    return isBlank(text.front()) || isBlank(text.back()) || isQuote(text.front());
}

} // namespace

MacroStore::MacroStore(const QString& iniPath)
    : m_iniPath(iniPath)
{
}

// The width of 2 is a minimum: 7 gives Macro07, 101 gives Macro101.
QString MacroStore::keyOf(int number)
{
    return QStringLiteral("Macro%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString MacroStore::read(int number) const
{
    const QString stored = IniFile::readString(m_iniPath, kSection, keyOf(number));
    return stored == QLatin1String("0") ? QString() : decode(stored);
}

bool MacroStore::write(int number, const QString& text) const
{
    return IniFile::writeString(m_iniPath, kSection, keyOf(number), encode(text));
}

QString MacroStore::encode(const QString& text)
{
    QString stored;
    stored.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is doubled so that a typed "\n" (two characters) is stored as "\\n" and
        // stays distinct from a real line break.
        if (c == QLatin1Char('\\'))
            stored += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            stored += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            stored += QLatin1String("\\r");
        else
            stored += c;
    }
    if (edgeWouldBeLost(stored))
        stored = QLatin1Char('"') + stored + QLatin1Char('"');
    return stored;
}

// A "\" before anything but "\", "n" and "r" stays as it is, so a value
// written by hand ("C:\temp") reads as written.
QString MacroStore::decode(const QString& stored)
{
    QString text;
    text.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        // At the last character next is a null QChar, so a lone closing "\" is copied as it is.
        const QChar next = i + 1 < stored.size() ? stored.at(i + 1) : QChar();
        if (c == QLatin1Char('\\') && (next == QLatin1Char('\\') || next == QLatin1Char('n') || next == QLatin1Char('r'))) {
            text += next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                  : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                             : QChar(QLatin1Char('\\'));
            // Skips the second character of the pair; otherwise "\\n" would give a backslash and
            // then a line break.
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}
