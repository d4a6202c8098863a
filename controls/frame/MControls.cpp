/*
 * Filters the keys typed into text fields and tidies their text on leaving, steps values with the
 * arrow keys, moves the focus as Tab does, and sizes and searches lists. The time and date filters
 * see one key in separate key-down, key-press and key-up steps and finish with a leaving step,
 * while the money and decimal filters switch between checking a character and formatting by a
 * flag. A filter answers through the key passed by reference and the text it writes into the
 * control. Nothing typed is remembered between calls, so each step judges the current text afresh.
 */
#include "MControls.h"

#include "EntryClock.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"
#include "Twips.h"

#include "Currency.h"
#include "FormControl.h"
#include "LocaleSettings.h"
#include "MTasks.h"
#include "VbConvert.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QWidget>

#include <cmath>

namespace {

constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;

bool isDigit(int code)
{
    return code >= '0' && code <= '9';
}

bool isArrow(int code)
{
    return code >= 37 && code <= 40;
}

// ------------------------------------------------------------------ focus

// The part of the program the Tab key moves within: the top-level window,
// or the MDI child a screen lives in.
QWidget* focusScope(QWidget* control)
{
    QWidget* w = control;
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w))
        w = w->parentWidget();
    return w;
}

// A widget with a focus proxy is passed over because setFocus would hand the focus on to the
// proxy. Visibility is asked relative to the scope, so a hidden frame inside it rules out the
// controls in that frame.
bool takesTabFocus(QWidget* w, QWidget* scope)
{
    return !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(scope)
           && (w == scope || scope->isAncestorOf(w));
}

// ----------------------------------------------------------------- numbers

// The amount a text holds, as the suite reads amounts: 0 when none.
Currency amountOf(const QString& text)
{
    const QVariant value = Q4Controls::MTasks::Fmt_Nu(text);
    return value.metaType() == QMetaType::fromType<Currency>() ? value.value<Currency>() : Currency();
}

QString shortText(Currency amount)
{
    return amount.toShortString(LocaleSettings::decimalSeparator());
}

// The whole part of a decimal text, without its sign, as a number.
double wholePartMagnitude(const QString& text)
{
    QString whole = text.section(QLatin1Char(','), 0, 0);
    whole.remove(QLatin1Char('-'));
    return std::fabs(vbVal(whole));
}

// False comes back for a text that can't be read as a number, a character outside the accepted
// range, or a whole part above 100. A refused comma, slash or surplus decimal returns true with
// the key at 0, so a caller learns of a refusal from the key, not from the result.
bool keyFilterDecimal(TextControl& Ctl, bool bTyping, qint16& KeyAscii, int decimals)
{
    if (!bTyping) {
        const QString text = Ctl.Text();
        if (text.isEmpty())
            return true;
        Currency amount;
        if (!vbTextToCurrency(text, amount))
            return false;
        Ctl.setText(amount.toString(decimals, LocaleSettings::decimalSeparator()));
        return true;
    }

    qint16 c = KeyAscii;
    if (c == kBackspace)
        return true;
    if (c < 44 || c > 57) {
        KeyAscii = 0;
        return false;
    }
    if (c == '.')
        c = ',';
    KeyAscii = c;
    if (c == '/') {
        KeyAscii = 0;
        return true;
    }
    if (c == '-') {
        // A minus starts a new number.
        Ctl.setText(QString());
        return true;
    }

    const QString future = Ctl.textAfterTyping(c);
    // A comma needs something before it and a whole part of at most 99: "99," passes, while "100,"
    // is refused because no decimals may follow 100.
    if (c == ',') {
        if (Ctl.Text().trimmed().isEmpty() || future.count(QLatin1Char(',')) > 1 || wholePartMagnitude(future) > 99)
            KeyAscii = 0;
        return true;
    }
    // With two decimals, "12,345" has 6 - 2 - 1 = 3 characters after the comma, so that key is
    // refused. The whole part is checked again because a digit can also go in before the comma.
    const qsizetype comma = future.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        if (future.size() - comma - 1 > decimals || wholePartMagnitude(future) > 99)
            KeyAscii = 0;
        return true;
    }
    if (wholePartMagnitude(future) > 100) {
        KeyAscii = 0;
        return false;
    }
    return true;
}

// ------------------------------------------------------------------- times

bool isTwoDigits(const QString& text)
{
    return text.size() == 2 && isDigit(text.at(0).unicode()) && isDigit(text.at(1).unicode());
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// "00" formatting of a part: a number is written with two digits, any
// other text stays as it is.
QString twoDigitsOf(const QString& part)
{
    double n = 0;
    if (!vbLocaleNumber(part, n))
        return part;
    return twoDigits(int(std::lround(n)));
}

// The hour and minute of a time of day written "h:mm" or "hh:mm" (seconds
// allowed); false for anything else, 24:00 and 12:60 included.
bool readTime(const QString& text, int& hour, int& minute)
{
    // Both outputs are already written when the range check fails, so they mean something only on
    // true: "24:00" leaves 24 in hour and returns false.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    hour = m.captured(1).toInt();
    minute = m.captured(2).toInt();
    return hour <= 23 && minute <= 59 && (m.captured(3).isEmpty() || m.captured(3).toInt() <= 59);
}

// "hh:mm" formatting: a time of day in that form, any other text as it is.
QString timeFormatted(const QString& text)
{
    int hour = 0;
    int minute = 0;
    if (!readTime(text, hour, minute))
        return text;
    return twoDigits(hour) + QLatin1Char(':') + twoDigits(minute);
}

QString currentTimeText()
{
    const QTime now = EntryClock::now().time();
    return twoDigits(now.hour()) + QLatin1Char(':') + twoDigits(now.minute());
}

// The hour wraps within the day and the minutes stay: up from "00:30" gives "23:30", down from
// "23:30" gives "00:30". An empty text is stepped as "00:00".
QString hourStep(const QString& text, bool up)
{
    QString t = timeFormatted(text);
    if (t.isEmpty())
        t = QStringLiteral("00:00");
    int hour = int(vbVal(t.left(2)));
    hour = up ? hour - 1 : hour + 1;
    if (hour == -1)
        hour = 23;
    else if (hour == 24)
        hour = 0;
    return twoDigits(hour) + QLatin1Char(':') + twoDigitsOf(t.right(2));
}

// Crossing an hour carries into it and crossing midnight wraps: up from "10:00" gives "09:59",
// down from "10:59" gives "11:00", up from "00:00" gives "23:59".
QString minuteStep(const QString& text, bool up)
{
    if (text.isEmpty())
        return currentTimeText();
    QString t = timeFormatted(text);
    if (t.isEmpty())
        t = QStringLiteral("00:00");
    const int hour = int(vbVal(t.left(2)));
    const int minute = int(vbVal(t.right(2))) + (up ? -1 : 1);
    if (minute == -1)
        return hour - 1 < 0 ? QStringLiteral("23:59") : twoDigits(hour - 1) + QStringLiteral(":59");
    if (minute == 60)
        return hour + 1 > 23 ? QStringLiteral("00:00") : twoDigits(hour + 1) + QStringLiteral(":00");
    return twoDigitsOf(t.left(2)) + QLatin1Char(':') + twoDigits(minute);
}

// ------------------------------------------------------------------- dates

bool monthFirstLanguage()
{
    return Q4Controls::CEntry::Lang() == QLatin1String("en");
}

// A date typed to its last character: "dd/mm/yyyy", or "mm/yyyy".
bool isCompleteDate(const QString& text, bool bFullForm)
{
    return text.size() == (bFullForm ? 10 : 7) && vbIsDate(text);
}

void appendDateSlash(TextControl& Ctl, bool bFullForm)
{
    const QString text = Ctl.Text();
    if (text.size() == 2 || (bFullForm && text.size() == 5))
        Ctl.setText(text + QLatin1Char('/'));
}

// These are Backspace, Ctrl, Escape, End, Home, Left, Right, Delete and the function keys, plus 0
// and below for a key already consumed. They must not trigger the automatic slash: after Backspace
// turns "12/" into "12", adding it would undo the deletion.
bool isDateExemptKey(int code)
{
    return code <= 0 || code == 8 || code == 17 || code == 27 || code == 35 || code == 36 || code == 37 || code == 39
           || code == 46 || (code >= 112 && code <= 127);
}

qint64 dateNumber(const QString& text)
{
    return qint64(std::llround(Q4Controls::MTasks::Fmt_DateTime(efd_Date_StrToNum, text).toDouble()));
}

// The text a full-date field is read from on leaving: a day and month alone
// ("12/03", or "12/03/" as the filter leaves it) is that day of the current year; other lengths than a full date (with a
// two- or four-digit year) are no date.
QString fullDateCandidate(QString text)
{
    if (text.size() == 6 && text.endsWith(QLatin1Char('/')))
        text.chop(1);
    if (text.size() == 5)
        return text + QLatin1Char('/') + QString::number(EntryClock::today().year());
    if (text.size() == 8 || text.size() == 10)
        return text;
    return QString();
}

QString todayText()
{
    const QDate today = EntryClock::today();
    const QString day = twoDigits(today.day());
    const QString month = twoDigits(today.month());
    const QString year = QString::number(today.year()).rightJustified(4, QLatin1Char('0'));
    return (monthFirstLanguage() ? month + QLatin1Char('/') + day : day + QLatin1Char('/') + month)
           + QLatin1Char('/') + year;
}

// A text that is no date gives today itself, without a step. addMonths falls back to the last day
// of a shorter month: one month on from 31 January 2024 is 29 February.
QString dateStep(const QString& text, bool up, qint16 shift)
{
    QDate date;
    if (!vbIsDate(text, &date))
        return todayText();
    const int direction = up ? -1 : 1;
    date = shift == 2 ? date.addMonths(direction) : date.addDays(direction);
    return date.toString(LocaleSettings::shortDatePattern());
}

} // namespace

// ====================================================================== focus

bool FocusMoveLikeTab(QWidget* control, bool forward)
{
    if (!control)
        return false;
    QWidget* scope = focusScope(control);
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // starting control. Widgets outside the scope, such as those of another MDI child, are skipped
    // on the way.
    for (QWidget* w = forward ? control->nextInFocusChain() : control->previousInFocusChain(); w && w != control;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (takesTabFocus(w, scope)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void SendTabKey(QWidget* control, qint16& KeyAscii, bool bReturnIsTab, Qt::KeyboardModifiers modifiers)
{
    if (KeyAscii != kReturn || !bReturnIsTab)
        return;
    // The result is ignored: Return is used up even when no other control can take the focus, so a
    // zero in KeyAscii tells the caller that the rule applied, not that the focus moved.
    FocusMoveLikeTab(control, !(modifiers & Qt::ShiftModifier));
    KeyAscii = 0;
}

// ====================================================================== time

bool KeyFilterTime(TextControl& Ctl, qint16& KeyCode, qint16 nStep)
{
    // Key-down and key-up pass key codes here, key-press a character code, all in the same
    // parameter. Only the leaving step can return true; in the others a refusal shows as KeyCode
    // 0.
    switch (nStep) {
    case kfs_KeyUp: {
        if (KeyCode == kBackspace)
            return false;
        QString text = Ctl.Text();
        if (text.size() == 2) {
            if (isTwoDigits(text) && text.toInt() > 23)
                text = QStringLiteral("23");
            Ctl.setText(text + QLatin1Char(':'));
        } else if (text.size() == 5 && isTwoDigits(text.right(2)) && text.right(2).toInt() > 59) {
            Ctl.setText(text.left(3) + QStringLiteral("59"));
        }
        if (Ctl.SelLength() == 0)
            Ctl.caretToEnd();
        return false;
    }
    case kfs_KeyPress:
        if (KeyCode == kBackspace)
            return false;
        if (Ctl.Text().size() >= 5 || !isDigit(KeyCode))
            KeyCode = 0;
        return false;
    case kfs_KeyDown:
        if (isDigit(KeyCode) && Ctl.SelLength() > 0)
            Ctl.setText(QString());
        if (KeyCode == kBackspace || KeyCode == 46)
            return false;
        if (Ctl.SelLength() > 0 && !isArrow(KeyCode) && KeyCode != kReturn && KeyCode != kTab) {
            KeyCode = 0;
            return false;
        }
        // A third digit pressed before the key-up of the second has added the colon still lands
        // behind it: "12" first becomes "12:", then the 3 makes "12:3".
        if (Ctl.Text().size() == 2)
            Ctl.setText(Ctl.Text() + QLatin1Char(':'));
        Ctl.caretToEnd();
        return false;
    case kfs_Leaving: {
        QString text = Ctl.Text();
        if (text.size() == 3)
            text += QStringLiteral("00");
        int hour = 0;
        int minute = 0;
        // A time number of 0 or less is refused, which is why "00:00" empties the field although
        // readTime accepts it. The length of 5 demands two-digit hours and minutes, so "7:30" is
        // emptied too.
        const double number = vbVal(vbText(Q4Controls::MTasks::Fmt_DateTime(efd_Time_StrToNum, text)));
        if (number <= 0 || text.size() != 5 || !readTime(text, hour, minute)) {
            Ctl.setText(QString());
            return false;
        }
        Ctl.setText(timeFormatted(text));
        return true;
    }
    default:
        return false;
    }
}

// ============================================================== arrow steps

void ArrowKeyStep(TextControl& Ctl, qint16 nKind, qint16& KeyCode, qint16 Shift)
{
    if (KeyCode != 38 && KeyCode != 40)
        return;
    const bool up = KeyCode == 38;
    const QString text = Ctl.Text();

    switch (nKind) {
    case ask_Integer:
    case ask_Decimal: {
        // Currency holds scaled whole numbers, so Scale / 10 is an exact 0.1 and repeated steps do
        // not drift as a double would.
        Currency step;
        if (nKind == ask_Integer)
            step = Currency::fromInt(Shift == 2 ? 10 : 1);
        else
            step = Shift == 2 ? Currency::fromRaw(Currency::Scale / 10) : Currency::fromInt(1);
        const Currency value = up ? amountOf(text) - step : amountOf(text) + step;
        QString stepped = shortText(value);
        if (nKind == ask_Decimal && Ctl.Name().endsWith(QLatin1String("MN")))
            stepped = vbText(Q4Controls::MTasks::Fmt_Nu(stepped, 2));
        // The test is on the amount, not the text: 0.5 stepped up by 1 is -0.5, and the field
        // shows "0".
        Ctl.setText(value < Currency() ? QStringLiteral("0") : stepped);
        break;
    }
    case ask_Date:
        if (Shift == 0 || Shift == 2)
            Ctl.setText(dateStep(text, up, Shift));
        break;
    case ask_Time:
        if (Shift == 2)
            Ctl.setText(hourStep(text, up));
        else if (Shift == 0)
            Ctl.setText(minuteStep(text, up));
        break;
    default:
        break;
    }
    KeyCode = 0;
    Ctl.selectAll();
}

// ====================================================================== date

bool KeyFilterDate(TextControl& Ctl, qint16& KeyCode, qint16 nStep, bool bFullForm)
{
    switch (nStep) {
    case kfs_KeyUp:
        if (isDateExemptKey(KeyCode))
            return false;
        appendDateSlash(Ctl, bFullForm);
        if (Ctl.Text().endsWith(QLatin1Char('/')) && Ctl.SelLength() == 0)
            Ctl.caretToEnd();
        return false;
    case kfs_KeyPress:
        if (KeyCode == kBackspace)
            return false;
        if (Ctl.Text().size() > (bFullForm ? 9 : 6) || !isDigit(KeyCode))
            KeyCode = 0;
        return false;
    case kfs_KeyDown:
        if (isDateExemptKey(KeyCode))
            return false;
        // Letters are consumed ahead of the next test, which would otherwise empty a finished date
        // for a stray A to Z.
        if (KeyCode >= 65 && KeyCode <= 90) {
            KeyCode = 0;
            return false;
        }
        // Tab and Return must leave a finished date standing for the leaving step, and so must 16,
        // the Shift key, which goes down first in Shift+Tab. 145 is Scroll Lock.
        if (isCompleteDate(Ctl.Text(), bFullForm) && KeyCode != kTab && KeyCode != kReturn && KeyCode != 16
            && KeyCode != 145) {
            // The key starts a new date.
            Ctl.setText(QString());
            return false;
        }
        if (isDigit(KeyCode) && Ctl.SelLength() > 0)
            Ctl.setText(QString());
        if (Ctl.SelLength() > 0 && !isArrow(KeyCode) && KeyCode != kReturn && KeyCode != kTab) {
            KeyCode = 0;
            return false;
        }
        appendDateSlash(Ctl, bFullForm);
        return false;
    case kfs_Leaving: {
        // Only the full form supplies a missing year; a month text goes to the conversion as it
        // stands. An empty text skips the conversion and counts as 0, the same way out as a day
        // number below 1.
        const QString text = bFullForm ? fullDateCandidate(Ctl.Text()) : Ctl.Text();
        const qint64 n = text.isEmpty() ? 0 : dateNumber(text);
        if (n < 1) {
            Ctl.setText(QString());
            return false;
        }
        Ctl.setText(vbText(Q4Controls::MTasks::Fmt_DateTime(efd_Date_NumToStr, n)));
        return true;
    }
    default:
        return false;
    }
}

// ============================================================ money, numbers

bool KeyFilterMoney(TextControl& Ctl, bool bTyping, qint16& KeyAscii)
{
    if (!bTyping) {
        QString text = Ctl.Text();
        if (text == QLatin1String("-"))
            text.clear();
        Ctl.setText(vbText(Q4Controls::MTasks::Fmt_Nu(text, 2)));
        return true;
    }

    qint16 c = KeyAscii;
    if (c == kBackspace || (isDigit(c) && Ctl.SelLength() > 0))
        return true;
    if (c < 44 || c > 57) {
        KeyAscii = 0;
        return false;
    }
    const QString text = Ctl.Text();
    if (c == '.')
        c = ',';
    if (c == ',' && (text.contains(QLatin1Char(',')) || text.trimmed().isEmpty()))
        c = 0;
    if (c == '/')
        c = 0;
    // A minus is let in only where it can begin a number: on an empty text, on "0", or with the
    // whole text selected. For "12" with nothing selected the lengths 0 and 2 differ, so it is
    // refused.
    if (c == '-'
        && (text.contains(QLatin1Char('-'))
            || (!text.isEmpty() && text != QLatin1String("0") && Ctl.SelLength() != text.size())))
        c = 0;
    KeyAscii = c;
    return true;
}

void KeyFilterMaxLength(TextControl& Ctl, qint16& KeyAscii, qint16 nLimit)
{
    if (KeyAscii != kBackspace && Ctl.Text().size() >= nLimit)
        KeyAscii = 0;
}

void KeyFilterInteger(TextControl& Ctl, qint16& KeyAscii, bool bMinusRule)
{
    const qint16 c = KeyAscii;
    if (c == '-' && bMinusRule) {
        // A minus always starts a new number.
        Ctl.setText(QString());
        // KeyAscii keeps the minus, which the control then types into the emptied field. Without
        // the minus rule it falls to the digit test and is refused.
        return;
    }
    if (c != kBackspace && !isDigit(c)) {
        KeyAscii = 0;
        return;
    }
    // The value is compared as a double, so a number beyond the 32-bit range is refused rather
    // than overflowing: "214748364" accepts a 6 at its end and refuses a 7.
    if (isDigit(c) && std::fabs(vbVal(Ctl.textAfterTyping(c))) >= 2147483647.0)
        KeyAscii = 0;
}

bool KeyFilterDecimal2(TextControl& Ctl, bool bTyping, qint16& KeyAscii)
{
    return keyFilterDecimal(Ctl, bTyping, KeyAscii, 2);
}

bool KeyFilterDecimal3(TextControl& Ctl, bool bTyping, qint16& KeyAscii)
{
    return keyFilterDecimal(Ctl, bTyping, KeyAscii, 3);
}

// ====================================================================== lists

void ComboDropWidthSet(QComboBox* combo, qint32 nWidth)
{
    if (combo)
        combo->view()->setMinimumWidth(nWidth);
}

void ComboDropRowsSet(QComboBox* combo, qint32 nLowest)
{
    if (!combo)
        return;
    const int itemPixels = qMax(1, combo->height() - 8);
    const qint32 itemTwips = qMax(1, qRound(Twips::fromPixelsY(combo, itemPixels)));
    // Room is what lies below the combo's lower edge. At 15 twips a pixel, a combo 28 pixels high
    // at y 100 with nLowest 6000 leaves 6000 - 1500 - 420 = 4080 twips; a row is taken as 20
    // pixels or 300 twips, so 13 fit. A list of 5 items then shows 5, one of 20 shows 13, and no
    // room at all still shows 1.
    const double room = nLowest - Twips::fromPixelsY(combo, combo->y()) - Twips::fromPixelsY(combo, combo->height());
    const qint32 rows = qRound(room) / itemTwips;
    const int count = combo->count();
    combo->setMaxVisibleItems(qMax(1, count <= rows ? count : rows));
}

bool ListSelectItem(QWidget* list, const QString& sText)
{
    FormControl control(list);
    if (!control.isList() || control.listCount() == 0)
        return false;
    if (sText.isEmpty()) {
        control.setListIndex(0);
        return false;
    }
    double number = 0;
    // A numeric text is matched against the item data alone, so "12" does not find an item that
    // merely reads "12".
    const bool numeric = vbLocaleNumber(sText, number);
    const QString wanted = sText.trimmed().toUpper();
    for (int i = 0; i < control.listCount(); ++i) {
        const bool found = numeric ? double(control.itemData(i)) == number
                                   : control.listText(i).trimmed().toUpper() == wanted;
        if (found) {
            control.setListIndex(i);
            return true;
        }
    }
    // Without a match the current selection stays.
    return false;
}
