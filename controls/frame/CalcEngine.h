#pragma once

#include <QString>

#include <functional>
#include <optional>

// The arithmetic of the pop-up calculator, without its window: a display
// text and the state of a pocket calculator, changed key by key. Numbers are
// read back from the display with four decimals at most (as the money fields
// hold them), so what the user sees is what the next step computes with.
// Keys that cannot act beep through the function given.
class CalcEngine
{
public:
    enum Operator { opNone = 0, opPlus = 1, opMinus = 2, opTimes = 3, opDivide = 4 };
    enum MemoryKey { memClear = 0, memRecall = 1, memStore = 2, memAdd = 3 };

    static constexpr int kMaxDisplayLength = 36;
    static constexpr double kDefaultRate = 16;

    explicit CalcEngine(std::function<void()> beep);

    // The display and what it means.
    QString display() const { return m_display; }
    void setDisplay(const QString& text);
    bool errorShown() const { return m_error; }
    // "M" while something is in the memory, else empty.
    QString memoryIndicator() const { return m_memoryShown ? QStringLiteral("M") : QString(); }
    double memory() const { return m_memory; }

    // The VAT rate in percent for the VAT keys.
    double rate() const { return m_rate; }
    void setRate(double rate) { m_rate = rate; }
    // A rate as the ini file holds it: the number of the text; 0 (or no
    // number) stands for the default rate.
    static double rateFromText(const QString& text);

    void digit(int d);
    void comma();
    void operation(Operator op);
    void equals();
    void percent();
    void plusMinus();
    void oneDivideX();
    void squareRoot();
    // False for a store that does nothing at all (right after an operator).
    bool memoryKey(MemoryKey key);
    void backSpace();
    void clear();
    void plusVat();
    void minusVat();

    // A typed character: digits, "," and ".", the operators and "%"; false
    // for any other.
    bool typeCharacter(QChar c);

    // The display as a money amount with two decimals ("13,50"), or nothing
    // while an error message shows.
    std::optional<QString> amountText() const;

    // The number of a display text (four decimals at most) and the text of
    // a number (decimal comma, up to 15 significant digits).
    static double numberOf(const QString& text);
    static QString textOf(double number);

private:
    double displayNumber() const { return numberOf(m_display); }
    void showError(const QString& message);
    void applyOperator(Operator op, bool fromEquals);
    void setDisplayNumber(double number);
    void changeVat(const std::function<double(double)>& change);

    std::function<void()> m_beep;
    QString m_display = QStringLiteral("0");
    double m_operand = 0;
    double m_accumulator = 0;
    Operator m_pending = opNone;
    double m_memory = 0;
    bool m_memoryShown = false;
    bool m_newNumber = false;
    bool m_result = false;
    bool m_memoryRecall = false;
    bool m_error = false;
    double m_rate = kDefaultRate;
};
