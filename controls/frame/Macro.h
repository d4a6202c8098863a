#pragma once

#include "ScreenForm.h"

#include <QPointer>
#include <QVector>

class ImageBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The text macros: six stored texts at a time, edited in place, over 17
// pages (macros 00 to 101). A click on a row's image, or Insert, adds that
// macro at the end of the text box or combo box that asked for the window,
// and the window closes. The shown page is saved on every page change and
// when the window closes.
class Macro : public ScreenDialog
{
    Q_OBJECT

public:
    static constexpr int kRows = 6;
    static constexpr int kLastPageStart = 96;

    explicit Macro(QWidget* parent = nullptr);

    // The target: a text box, or else a combo box.
    void Setup(QWidget* control);

    // The calendar's like for F12 in a text field (or a grid's text cell).
    static void ShowForField(QWidget* form, QWidget* field);

    int pageStart() const { return m_pageStart; }
    void previousPage();
    void nextPage();
    void addMacro(int row);
    QPlainTextEdit* row(int i) const { return m_texts.value(i); }
    QLabel* number(int i) const { return m_numbers.value(i); }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(qint16& Cancel, qint16 UnloadMode) override;
    void Form_KeyDown(qint16& KeyCode, qint16& Shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void loadPage();
    void savePage();
    void changePage(int step);
    void focusFirstRow();
    int focusedRow() const;

    int m_pageStart = 0;
    QPointer<QLineEdit> m_targetText;
    QPointer<QComboBox> m_targetCombo;
    QLabel* m_title = nullptr;
    ImageBox* m_previous = nullptr;
    ImageBox* m_next = nullptr;
    ImageBox* m_close = nullptr;
    QVector<QLabel*> m_numbers;
    QVector<ImageBox*> m_choices;
    QVector<QPlainTextEdit*> m_texts;
};
