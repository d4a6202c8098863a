#include "ConsoleDialogs.h"

#include "DbTool.h"

#include <QApplication>
#include <QInputDialog>

bool ConsoleDialogs::Confirm(const QString& text)
{
    return m_tool.Question(text, ConfirmTitle());
}

QString ConsoleDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                 const QPoint& position)
{
    m_tool.messages.append(title + QStringLiteral(": ") + prompt);
    if (!m_tool.BoxesShown())
        return QString();
    QInputDialog box(m_owner);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    if (!position.isNull())
        box.move(position);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

void ConsoleDialogs::Message(const QString& text, const QString& title, bool warning)
{
    m_tool.MsgBox(text, warning ? DbTool::msgExclamation : DbTool::msgInformation, title);
}

void ConsoleDialogs::Busy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
