#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>

class DbTool;
class QWidget;

// The questions the console asks its administrator, through the tool's
// boxes: kept in the tool's messages, shown only where someone can answer
// (unattended, a question reads No and an input box a cancel). A test
// answers them itself by overriding them.
class ConsoleDialogs
{
public:
    explicit ConsoleDialogs(DbTool& tool) : m_tool(tool) {}
    virtual ~ConsoleDialogs() = default;
    ConsoleDialogs(const ConsoleDialogs&) = delete;
    ConsoleDialogs& operator=(const ConsoleDialogs&) = delete;

    // Yes or No under the title "Confirme Operación"; No by default.
    virtual bool Confirm(const QString& text);
    // A text typed in an input box near `position` (global); empty when
    // cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                             const QPoint& position = QPoint());
    // A message with an OK button.
    virtual void Message(const QString& text, const QString& title, bool warning);
    // The hourglass pointer on or off.
    virtual void Busy(bool busy);

    static QString ConfirmTitle() { return QStringLiteral("Confirme Operación"); }

protected:
    // The window the input boxes stand over.
    void setBoxOwner(QWidget* owner) { m_owner = owner; }
    DbTool& m_tool;

private:
    QPointer<QWidget> m_owner;
};
