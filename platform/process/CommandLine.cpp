#include "CommandLine.h"

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

qsizetype skipBlanks(const QString& text, qsizetype at)
{
    while (at < text.size() && isBlank(text.at(at)))
        ++at;
    return at;
}

// The program name knows no escapes: a backslash there is a path separator.
qsizetype readProgram(const QString& text, qsizetype at, QString& program)
{
    if (at < text.size() && text.at(at) == QLatin1Char('"')) {
        const qsizetype close = text.indexOf(QLatin1Char('"'), at + 1);
        const qsizetype end = close < 0 ? text.size() : close;
        program = text.mid(at + 1, end - at - 1);
        return close < 0 ? end : close + 1;
    }
    qsizetype end = at;
    while (end < text.size() && !isBlank(text.at(end)))
        ++end;
    program = text.mid(at, end - at);
    return end;
}

qsizetype readArgument(const QString& text, qsizetype at, QString& argument)
{
    bool inQuotes = false;
    while (at < text.size() && (inQuotes || !isBlank(text.at(at)))) {
        qsizetype backslashes = 0;
        while (at < text.size() && text.at(at) == QLatin1Char('\\')) {
            ++backslashes;
            ++at;
        }
        if (at < text.size() && text.at(at) == QLatin1Char('"')) {
            argument += QString(backslashes / 2, QLatin1Char('\\'));
            if (backslashes % 2 == 1) {
                argument += QLatin1Char('"');
            } else if (inQuotes && at + 1 < text.size() && text.at(at + 1) == QLatin1Char('"')) {
                argument += QLatin1Char('"');
                ++at;
            } else {
                inQuotes = !inQuotes;
            }
            ++at;
            continue;
        }
        argument += QString(backslashes, QLatin1Char('\\'));
        if (at < text.size() && (inQuotes || !isBlank(text.at(at)))) {
            argument += text.at(at);
            ++at;
        }
    }
    return at;
}

} // namespace

CommandLine CommandLine::parse(const QString& text)
{
    CommandLine line;
    qsizetype at = skipBlanks(text, 0);
    if (at >= text.size())
        return line;
    at = readProgram(text, at, line.m_program);
    for (at = skipBlanks(text, at); at < text.size(); at = skipBlanks(text, at)) {
        QString argument;
        at = readArgument(text, at, argument);
        line.m_arguments << argument;
    }
    return line;
}
