/*
 * Gives line edits, combo boxes, plain and rich text boxes and labels one interface for text,
 * selection and caret. The constructor finds the kind of widget once by casts; the methods then
 * test the stored pointers, the line edit first, so a combo that takes typing is handled through
 * its inner line edit. Selection changes pass through select(), which keeps them inside the text.
 * A label or a combo without typing has text but no selection.
 */
#include "TextControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

TextControl::TextControl(QWidget* control)
    : m_control(control)
{
    // The combo's line edit is asked for once, here. It is null for a combo without typing, whose
    // text then goes through the combo itself.
    if ((m_combo = qobject_cast<QComboBox*>(control)))
        m_edit = m_combo->lineEdit();
    else if ((m_edit = qobject_cast<QLineEdit*>(control)))
        ;
    else if ((m_plain = qobject_cast<QPlainTextEdit*>(control)))
        ;
    else if ((m_rich = qobject_cast<QTextEdit*>(control)))
        ;
    else
        m_label = qobject_cast<QLabel*>(control);
}

namespace {

// One of the two must be set; the callers test that first.
QTextCursor cursorOf(QPlainTextEdit* plain, QTextEdit* rich)
{
    return plain ? plain->textCursor() : rich->textCursor();
}

void setCursorOf(QPlainTextEdit* plain, QTextEdit* rich, const QTextCursor& cursor)
{
    // textCursor() hands out a copy, so a moved cursor has no effect on the box until it is set
    // back.
    if (plain)
        plain->setTextCursor(cursor);
    else
        rich->setTextCursor(cursor);
}

} // namespace

QString TextControl::Name() const
{
    return m_control ? m_control->objectName() : QString();
}

QString TextControl::Text() const
{
    if (m_edit)
        return m_edit->text();
    if (m_combo)
        return m_combo->currentText();
    if (m_plain)
        return m_plain->toPlainText();
    if (m_rich)
        return m_rich->toPlainText();
    if (m_label)
        return m_label->text();
    return QString();
}

void TextControl::setText(const QString& text)
{
    if (m_edit)
        m_edit->setText(text);
    else if (m_combo)
        m_combo->setCurrentText(text);
    else if (m_plain)
        m_plain->setPlainText(text);
    else if (m_rich)
        m_rich->setPlainText(text);
    else if (m_label)
        m_label->setText(text);
}

int TextControl::SelStart() const
{
    if (m_edit)
        return m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
    if (m_plain || m_rich)
        return cursorOf(m_plain, m_rich).selectionStart();
    return 0;
}

int TextControl::SelLength() const
{
    if (m_edit)
        return int(m_edit->selectedText().size());
    if (m_plain || m_rich) {
        const QTextCursor c = cursorOf(m_plain, m_rich);
        return c.selectionEnd() - c.selectionStart();
    }
    return 0;
}

QString TextControl::SelText() const
{
    if (m_edit)
        return m_edit->selectedText();
    // Cut from the plain text because QTextCursor::selectedText() puts U+2029 instead of a line
    // feed between paragraphs.
    if (m_plain || m_rich)
        return Text().mid(SelStart(), SelLength());
    return QString();
}

void TextControl::setSelStart(int start)
{
    select(start, 0);
}

void TextControl::setSelLength(int length)
{
    select(SelStart(), length);
}

void TextControl::select(int start, int length)
{
    const int size = int(Text().size());
    // With 10 characters, start 8 and length 5 select the last 2; a negative start becomes 0.
    start = qBound(0, start, size);
    length = qBound(0, length, size - start);
    if (m_edit) {
        if (length == 0)
            m_edit->setCursorPosition(start);
        else
            m_edit->setSelection(start, length);
    } else if (m_plain || m_rich) {
        QTextCursor c = cursorOf(m_plain, m_rich);
        c.setPosition(start);
        // The anchor stays at the start, so the caret ends up behind the selection.
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        setCursorOf(m_plain, m_rich, c);
    }
}

void TextControl::selectAll()
{
    select(0, int(Text().size()));
}

void TextControl::caretToEnd()
{
    setSelStart(int(Text().size()));
}

void TextControl::insert(const QString& text)
{
    if (m_edit) {
        m_edit->insert(text);
    } else if (m_plain || m_rich) {
        QTextCursor c = cursorOf(m_plain, m_rich);
        c.insertText(text);
        setCursorOf(m_plain, m_rich, c);
    } else {
        // Without a caret the text goes to the end.
        setText(Text() + text);
    }
}

QString TextControl::textAfterTyping(qint16 charCode) const
{
    QString text = Text();
    const int start = SelStart();
    const int length = SelLength();
    if (charCode == 8) {
        if (length > 0)
            return text.remove(start, length);
        // Backspace with the caret at 2 turns "abcd" into "acd"; at 0 nothing changes.
        return start > 0 ? text.remove(start - 1, 1) : text;
    }
    return text.replace(start, length, QString(QChar(ushort(charCode))));
}
