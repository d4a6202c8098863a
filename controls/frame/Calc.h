#pragma once

#include "CalcEngine.h"
#include "ScreenForm.h"

#include <QPointer>
#include <QVector>

#include <functional>

class ImageBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The pop-up calculator bound to one text box: it opens with the box's
// text on its display, computes with CalcEngine and writes the result with
// two decimals back into the box on Insert (or Space). The VAT rate of its
// two VAT keys lives in section "CALC", key "Iva" of the control library's
// ini file.
class Calc : public ScreenDialog
{
    Q_OBJECT

public:
    explicit Calc(QWidget* parent = nullptr);

    void Setup(QLineEdit* tbx);
    void Clear();
    void Equals();
    void BackSpace();

    // The calculator of F12 in a money field (or a grid's money cell).
    static void ShowForField(QWidget* form, QWidget* field);

    // The one beep of the calculator; tests put their own in its place.
    static void Beep();
    static void setBeepFunction(std::function<void()> beep);

    const CalcEngine& engine() const { return m_engine; }
    QString display() const;
    QPushButton* button(const QString& name, int index = -1) const;

    // The keys of the title row and "IVA ?".
    void copyToClipboard();
    void insertIntoTarget();
    void askRate();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(qint16& KeyCode, qint16& Shift) override;
    void Form_KeyPress(qint16& KeyAscii) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QPushButton* addButton(const QString& name, int index, const QString& caption, const QString& toolTip,
                           int row, int column, int columnSpan = 1);
    void connectKeys();
    void refresh(bool focusDefault = true);

    CalcEngine m_engine;
    QPointer<QLineEdit> m_target;
    QLabel* m_title = nullptr;
    QLabel* m_screen = nullptr;
    QLabel* m_memory = nullptr;
    ImageBox* m_copy = nullptr;
    ImageBox* m_insert = nullptr;
    ImageBox* m_close = nullptr;
    QPushButton* m_default = nullptr;
    QVector<QPushButton*> m_buttons;
};
