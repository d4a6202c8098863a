#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

// The text, selection and name of one field, whatever widget holds it: a
// line edit, a text box of several lines, the line edit of a combo box that
// takes typing, or a label's caption. The key filters work through it, so the data-entry fields of a
// screen and the data grid's cell editors share them.
//
// Positions count characters from 0, as the caret does. Setting SelStart
// moves the caret and drops the selection; SelLength then selects from it.
class TextControl
{
public:
    explicit TextControl(QWidget* control);

    QWidget* widget() const { return m_control; }
    // The control's own name (the combo's, not its inner line edit's).
    QString Name() const;

    QString Text() const;
    void setText(const QString& text);

    int SelStart() const;
    int SelLength() const;
    QString SelText() const;
    void setSelStart(int start);
    void setSelLength(int length);
    // Selects `length` characters from `start`.
    void select(int start, int length);
    void selectAll();
    void caretToEnd();
    // Replaces the selection by the text, or inserts it at the caret.
    void insert(const QString& text);

    // The text as it reads once `typed` replaces the selection, or goes in
    // at the caret; a Backspace (code 8) removes the selection or the
    // character before the caret.
    QString textAfterTyping(qint16 charCode) const;

    bool isLabel() const { return m_label; }

private:
    QWidget* m_control = nullptr;
    QLineEdit* m_edit = nullptr;
    QComboBox* m_combo = nullptr;
    QLabel* m_label = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    QTextEdit* m_rich = nullptr;
};
