#pragma once

#include "TextControl.h"

#include <QGuiApplication>
#include <QString>

class QComboBox;
class QWidget;

// The key filters that keep typed values in shape while they are typed and
// complete them when the field is left, and small operations on combos and
// lists. The data-entry fields (CBox) call them from their key and focus
// events, the data grid's cell editors on their own editors.
//
// A key is consumed by setting it to 0: the control then does not process
// it. Key codes and character codes are those of VbKeys. Numbers and
// dates are read and written in the suite's own settings (VbConvert,
// Fmt_Nu, Fmt_DateTime), never in the desktop's.

// The steps of KeyFilterTime and KeyFilterDate.
enum eKeyFilterStep : qint16 {
    kfs_KeyUp = 0,
    kfs_KeyPress = 1,
    kfs_KeyDown = 2,
    kfs_Leaving = 3,
};

// The kinds of value ArrowKeyStep steps.
enum eArrowStepKind : qint16 {
    ask_Integer = 0,
    ask_Decimal = 1,
    ask_Date = 2,
    ask_Time = 3,
};

// Moves the focus from the control to the next (or previous) control of
// its window that Tab (or Shift+Tab) would reach. False when there is none.
bool FocusMoveLikeTab(QWidget* control, bool forward);

// Return as Tab: with the flag set, a Return (13) moves the focus as Tab
// does, or as Shift+Tab while Shift is held, and is consumed.
void SendTabKey(QWidget* control, qint16& KeyAscii, bool bReturnIsTab,
                Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers());

// "hh:mm": the colon is written by the filter, hours stop at 23 and minutes
// at 59. The leaving step completes "hh:" with "00" and empties a text that
// is no time of day (midnight included); true when it wrote a time.
bool KeyFilterTime(TextControl& Ctl, qint16& KeyCode, qint16 nStep);

// Up (38) steps the value down, Down (40) up; Ctrl (shift state 2) takes
// the larger step: 10 instead of 1, 0.1 instead of 1, a month instead of a
// day, an hour instead of a minute. The key is consumed and the whole text
// selected. An empty date or time field gets today or the current time.
void ArrowKeyStep(TextControl& Ctl, qint16 nKind, qint16& KeyCode, qint16 Shift);

// "dd/mm/yyyy" (bFullForm, month first when the language is "en") or
// "mm/yyyy": the slashes are written by the filter. The leaving step reads
// the text by its length and writes the full date or month, or empties a
// text that is no date; a day and month alone ("12/03") in a full date is
// that day of the current year. True when it wrote a date.
bool KeyFilterDate(TextControl& Ctl, qint16& KeyCode, qint16 nStep, bool bFullForm);

// Money and decimal numbers with two decimals. Typing (bTyping): digits,
// one decimal comma ("." typed becomes ","), a minus only at the start of a
// new number. Formatting (bTyping False): the value with two decimals, "0,00"
// for an empty text or one that is no number.
bool KeyFilterMoney(TextControl& Ctl, bool bTyping, qint16& KeyAscii);

// Refuses every character but Backspace once the text holds nLimit
// characters.
void KeyFilterMaxLength(TextControl& Ctl, qint16& KeyAscii, qint16 nLimit);

// Whole numbers: digits and Backspace; with the minus rule a minus starts
// a new negative number. A digit that would take the number as it will read
// beyond 2147483646 either way is refused.
void KeyFilterInteger(TextControl& Ctl, qint16& KeyAscii, bool bMinusRule);

// Numbers of at most 100 (at most 99 before the decimal comma) with two or
// three decimals, checked on the text as it will read after the key.
// Formatting (bTyping False) writes "#0.00" or "#0.000"; an empty text
// stays empty, and a text that is no number stays and gives false.
bool KeyFilterDecimal2(TextControl& Ctl, bool bTyping, qint16& KeyAscii);
bool KeyFilterDecimal3(TextControl& Ctl, bool bTyping, qint16& KeyAscii);

// The open list of the combo at least that many pixels wide.
void ComboDropWidthSet(QComboBox* combo, qint32 nWidth);

// The open list of the combo shows as many rows as fit between the combo
// and the lowest position (in twips, in the combo's container).
void ComboDropRowsSet(QComboBox* combo, qint32 nLowest);

// Selects the item of a combo or list box: the first whose item data
// equals a numeric text, or whose trimmed text equals the text without
// regard to case; an empty text selects the first item (and gives false).
bool ListSelectItem(QWidget* list, const QString& sText);
