/*
 * Turns key presses into changes of one display text and a few numbers and flags, as a chain
 * calculator without operator precedence. Digits build the operand; an operator key first runs the
 * operator already pending on accumulator and operand, then becomes the pending one, and equals()
 * runs the pending one without replacing it. m_newNumber says that the next digit starts a fresh
 * number, m_result that the display holds a finished result. After showError the digit, operator
 * and memory keys just beep until clear().
 */
#include "CalcEngine.h"

#include "Q4Controls/MTasks.h"

#include "Currency.h"
#include "VbConvert.h"

#include <cmath>

namespace {

const QString kDivideByZero = QStringLiteral("Cannot divide by zero");
const QString kInvalidInput = QStringLiteral("Invalid input for function.");
const QString kOverLimit = QStringLiteral("Value is over calculation limit");

// Two decimals, a half going to the even neighbour.
double roundToCents(double value)
{
    // With the default rounding mode 0.125 is scaled to 12.5, goes to the even 12 and gives 0.12,
    // while 0.375 is scaled to 37.5, goes to 38 and gives 0.38.
    return std::nearbyint(value * 100) / 100;
}

} // namespace

CalcEngine::CalcEngine(std::function<void()> beep)
    : m_beep(std::move(beep))
{
    // Calling an empty std::function throws, so a function that does nothing takes its place and
    // the keys can call m_beep without a check.
    if (!m_beep)
        m_beep = [] {};
}

double CalcEngine::numberOf(const QString& text)
{
    const QVariant number = Q4Controls::MTasks::Fmt_Nu(text, 0, false);
    if (number.metaType() == QMetaType::fromType<Currency>())
        return number.value<Currency>().toDouble();
    return number.toDouble();
}

QString CalcEngine::textOf(double number)
{
    // -0 is shown as 0, as a pocket calculator does
    return vbText(number == 0 ? 0.0 : number);
}

double CalcEngine::rateFromText(const QString& text)
{
    const double rate = numberOf(text);
    return rate == 0 ? kDefaultRate : rate;
}

// The rules every change of the display goes through.
void CalcEngine::setDisplay(const QString& text)
{
    QString shown = text;
    if (shown.size() > kMaxDisplayLength) {
        m_beep();
        shown.truncate(kMaxDisplayLength);
    }
    shown.replace(QLatin1String("-."), QLatin1String("-0."));
    if (shown.startsWith(QLatin1Char(',')))
        shown.replace(QLatin1String(","), QLatin1String("0."));
    m_display = shown;
}

void CalcEngine::setDisplayNumber(double number)
{
    setDisplay(textOf(number));
}

void CalcEngine::showError(const QString& message)
{
    // Written straight into the display, past the length limit and replacements of setDisplay. The
    // flag then holds until clear(), the one place that resets it.
    m_display = message;
    m_error = true;
}

void CalcEngine::digit(int d)
{
    if (m_error) {
        m_beep();
        return;
    }
    // A lone 0 is dropped too, so 0 then 7 shows 7 and not 07. The text "0," is not equal to "0"
    // and stays, so that 5 extends it to "0,5".
    if (m_newNumber || m_memoryRecall || m_display == QLatin1String("0"))
        m_display.clear();
    m_operand = 0;
    if (m_result)
        m_accumulator = 0;
    setDisplay(m_display + QString::number(d));
    m_operand = displayNumber();
    m_newNumber = m_memoryRecall = m_result = false;
}

void CalcEngine::comma()
{
    if (m_error) {
        m_beep();
        return;
    }
    if (m_newNumber) {
        m_display.clear();
        m_operand = 0;
    }
    if (m_display.isEmpty())
        setDisplay(QStringLiteral("0,"));
    else if (m_display.contains(QLatin1Char(',')))
        m_beep();
    else
        setDisplay(m_display + QLatin1Char(','));
    m_newNumber = false;
}

void CalcEngine::operation(Operator op)
{
    if (m_error) {
        m_beep();
        return;
    }
    applyOperator(op, false);
}

// "=" runs the pending operator again through here, skipping the steps that
// belong to a second operator key pressed in a row.
void CalcEngine::applyOperator(Operator op, bool fromEquals)
{
    // Nothing is computed here: in 5 + * 3 = the accumulator keeps 5, the pending plus turns into
    // times, and the result is 15.
    if (!fromEquals && m_newNumber && !m_result) {
        // a second operator in a row replaces the first
        m_pending = op;
        return;
    }
    // After equals the pending operator has already done its work but still runs below. The
    // neutral operand, 0 for plus and minus and 1 otherwise, keeps it from changing the
    // accumulator: after 5 + 3 = a further + computes 8 + 0.
    if (!fromEquals && m_newNumber && m_result)
        m_operand = (m_pending == opPlus || m_pending == opMinus) ? 0 : 1;
    if (m_pending == opNone)
        m_accumulator = displayNumber();
    switch (m_pending) {
    case opPlus:
        m_accumulator += m_operand;
        break;
    case opMinus:
        m_accumulator -= m_operand;
        break;
    case opTimes:
        m_accumulator *= m_operand;
        break;
    case opDivide:
        if (m_operand == 0) {
            showError(kDivideByZero);
            return;
        }
        m_accumulator /= m_operand;
        break;
    case opNone:
        break;
    }
    // Catches an overflow to infinity before it reaches the display; a zero divisor has already
    // left above with its own message.
    if (!std::isfinite(m_accumulator)) {
        showError(kOverLimit);
        return;
    }
    m_pending = op;
    m_newNumber = true;
    m_result = false;
    QString text = textOf(m_accumulator);
    if (text.startsWith(QLatin1Char(',')))
        text.prepend(QLatin1Char('0'));
    setDisplay(text);
}

void CalcEngine::equals()
{
    if (m_error) {
        m_beep();
        return;
    }
    if (m_newNumber && !m_result)
        m_operand = m_accumulator; // 5 + = doubles
    m_result = true;
    m_newNumber = false;
    applyOperator(m_pending, true);
    // applyOperator cleared the flag, so it is set again. With it set, another = keeps the operand
    // and repeats the step: 5 + 3 = shows 8, and = once more shows 11.
    m_result = true;
}

void CalcEngine::percent()
{
    if (m_error) {
        m_beep();
        return;
    }
    // The percentage is taken of the accumulator, the left side of the pending operator: in 200 +
    // 10 % the operand becomes 20, and = then gives 220.
    m_operand = displayNumber() / 100 * m_accumulator;
    setDisplayNumber(m_operand);
}

void CalcEngine::plusMinus()
{
    if (m_error) {
        m_beep();
        return;
    }
    // Right after an operator no number has been typed yet, so the key shows 0 instead of negating
    // the left side.
    if (!m_newNumber || m_result)
        setDisplayNumber(-1 * displayNumber());
    else
        setDisplay(QStringLiteral("0"));
    m_operand = displayNumber();
}

void CalcEngine::oneDivideX()
{
    if (m_error) {
        m_beep();
        return;
    }
    const double x = displayNumber();
    if (x == 0) {
        showError(kDivideByZero);
        return;
    }
    m_operand = 1 / x;
    m_newNumber = m_result = true;
    setDisplayNumber(m_operand);
    m_operand = displayNumber();
}

void CalcEngine::squareRoot()
{
    if (m_error) {
        m_beep();
        return;
    }
    const double x = displayNumber();
    m_operand = x;
    if (x < 0) {
        showError(kInvalidInput);
        m_operand = 0;
        return;
    }
    m_operand = std::pow(x, 0.5);
    setDisplayNumber(m_operand);
    m_result = m_newNumber = true;
}

bool CalcEngine::memoryKey(MemoryKey key)
{
    if (m_error) {
        m_beep();
        return true;
    }
    switch (key) {
    case memClear:
        m_memory = 0;
        m_memoryShown = false;
        break;
    case memRecall:
        setDisplayNumber(m_memory);
        break;
    case memStore:
    case memAdd:
        // Right after an operator or a result nothing is stored, and the false return leaves
        // m_memoryRecall as it was.
        if (m_newNumber)
            return false;
        if (const double x = displayNumber(); x != 0) {
            m_memory = key == memStore ? x : m_memory + x;
            m_memoryShown = true;
        }
        break;
    }
    // Makes the next digit start a new number instead of extending the text shown, and makes
    // backSpace refuse to shorten it.
    m_memoryRecall = true;
    return true;
}

void CalcEngine::backSpace()
{
    if (m_error || m_result || m_memoryRecall || m_newNumber) {
        m_beep();
        return;
    }
    const double v = displayNumber();
    const qsizetype length = m_display.size();
    // A minus sign needs one character more: "-12" is cut to "-1", but "-5" would leave a bare
    // sign and becomes 0. Texts worth zero, such as "0,0", also go back to 0 at once.
    if ((v > 0 && length > 1) || (v < 0 && length > 2)) {
        setDisplay(m_display.chopped(1));
    } else {
        m_beep();
        setDisplay(QStringLiteral("0"));
    }
    m_operand = displayNumber();
}

void CalcEngine::clear()
{
    m_operand = m_accumulator = 0;
    m_pending = opNone;
    m_error = m_newNumber = m_result = false;
    m_display = QStringLiteral("0");
}

// The VAT keys read the display in full, not cut to four decimals, and
// leave the operand, the pending operator and the flags alone.
void CalcEngine::changeVat(const std::function<double(double)>& change)
{
    double x = 0;
    if (!vbLocaleNumber(m_display, x))
        return;
    const double changed = roundToCents(change(x));
    if (!std::isfinite(changed)) {
        m_error = true;
        return;
    }
    setDisplayNumber(changed);
}

void CalcEngine::plusVat()
{
    changeVat([this](double x) { return x + x / 100 * m_rate; });
}

void CalcEngine::minusVat()
{
    // Divides the tax out of a gross amount, so it undoes plusVat: at 16 percent 100 becomes 116,
    // and 116 / 1.16 is 100 again. Taking 16 percent off 116 would give 97.44.
    changeVat([this](double x) { return x / (m_rate / 100 + 1); });
}

bool CalcEngine::typeCharacter(QChar c)
{
    // isDigit also accepts digits of other scripts; the limit to ASCII keeps the subtraction below
    // within 0 to 9.
    if (c.isDigit() && c.unicode() < 128) {
        digit(c.unicode() - '0');
        return true;
    }
    switch (c.unicode()) {
    case ',':
    case '.':
        comma();
        return true;
    case '+':
        operation(opPlus);
        return true;
    case '-':
        operation(opMinus);
        return true;
    case '*':
        operation(opTimes);
        return true;
    case '/':
        operation(opDivide);
        return true;
    case '%':
        percent();
        return true;
    default:
        return false;
    }
}

std::optional<QString> CalcEngine::amountText() const
{
    if (m_error)
        return std::nullopt;
    return Q4Controls::MTasks::Fmt_Nu(m_display, 2, false).toString();
}
