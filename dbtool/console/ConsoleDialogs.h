#pragma once

#include <QPoint>
#include <QString>

// The questions the console asks its administrator. The window answers
// them with boxes; a test answers them itself.
class ConsoleDialogs
{
public:
    virtual ~ConsoleDialogs() = default;

    // Yes or No under the title "Confirme Operación"; No by default.
    virtual bool Confirm(const QString& text) = 0;
    // A text typed in an input box near `position` (global); empty when
    // cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                             const QPoint& position = QPoint()) = 0;
    // A message with an OK button.
    virtual void Message(const QString& text, const QString& title, bool warning) = 0;
    // The hourglass pointer on or off.
    virtual void Busy(bool busy) = 0;

    static QString ConfirmTitle() { return QStringLiteral("Confirme Operación"); }
};
