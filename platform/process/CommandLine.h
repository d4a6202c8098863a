#pragma once

#include <QString>
#include <QStringList>

// A command line of the suite's form, one text holding the program and its
// arguments, split the way the programs it was written for read their own
// command line: blanks (spaces, tabs) separate, double quotes group, and a
// backslash counts only in front of a quote. Nothing else is special: no
// variables, wildcards, redirections or pipes, so a "|" or a "*" reaches the
// program as it was written.
class CommandLine
{
public:
    static CommandLine parse(const QString& text);

    // The program as named: up to the first blank, or the text between the
    // first pair of quotes when it begins with a quote (no escapes there).
    QString program() const { return m_program; }
    // The arguments after it: quotes group blanks into one argument and are
    // removed; inside quotes "" stands for one quote; 2n backslashes before a
    // quote give n backslashes and the quote groups, 2n+1 give n backslashes
    // and a literal quote; backslashes elsewhere stay as they are.
    QStringList arguments() const { return m_arguments; }
    bool isEmpty() const { return m_program.isEmpty(); }

private:
    QString m_program;
    QStringList m_arguments;
};
