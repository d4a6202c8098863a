#pragma once

#include <QString>

// A list's condition handed to another program of the suite on its command
// line: the list's own WHERE part, whole, or nothing at all. The command line
// is one "|"-separated line, so a "|" would shift the receiver's fields and a
// line break would end its line; such a condition is refused, never cut.
namespace HandOver {

// The condition as the receiver's command line takes it, trimmed; empty,
// with *pbRefused set, when it holds a "|" or a line break.
QString Condition(const QString& sWhere, bool* pbRefused = nullptr);

// Starts the program through G::ShellMod with the prefix and the condition
// as its argument text. False, starting nothing, when the condition is
// refused; the caller tells the user.
bool Send(const QString& sProgram, const QString& sPrefix, const QString& sWhere);

} // namespace HandOver
