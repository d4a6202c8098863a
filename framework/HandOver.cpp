/*
 * Screens a WHERE condition for characters that would break another program's command line, and
 * starts that program only when the condition passes.
 */
#include "HandOver.h"

#include "G.h"

namespace HandOver {

QString Condition(const QString& sWhere, bool* pbRefused)
{
    const bool refused = sWhere.contains(QLatin1Char('|')) || sWhere.contains(QLatin1Char('\n'))
                         || sWhere.contains(QLatin1Char('\r'));
    if (pbRefused)
        *pbRefused = refused;
    return refused ? QString() : sWhere.trimmed();
}

bool Send(const QString& sProgram, const QString& sPrefix, const QString& sWhere)
{
    bool refused = false;
    const QString condition = Condition(sWhere, &refused);
    // The flag decides, not the text: an empty condition is valid and starts the program with the
    // prefix alone.
    if (refused)
        return false;
    G::ShellMod(sProgram, sPrefix + condition);
    return true;
}

} // namespace HandOver
