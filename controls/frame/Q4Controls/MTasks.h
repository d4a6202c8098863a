#pragma once

#include "CUniversal.h"
#include "Q4Error.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QComboBox;
class QLineEdit;
class QWidget;

// The control library's utilities. Where the object library has the same
// operation it is called (one implementation); only what differs here is
// written here: ini values of up to 510 characters, the date order read
// from the handed data object on every call, the search without regard to
// case, and the operations the object library lacks (lists and combos,
// sub-account codes, opening an exported file with an office program).
namespace Q4Controls::MTasks {

// The value of the key, cut to 510 characters; "0" when the file, the
// section or the key is missing or the value is empty.
QString IniRead(const QString& file, const QString& section, const QString& key);
// 1 when written, 0 when not.
qint16 IniWrite(const QString& file, const QString& section, const QString& key, const QString& value);

// The error chain: "procedure detail -> " in front of the error's chain.
[[noreturn]] void RaiseWithContext(const QString& procedure, const QString& detail, const Q4Error& error);

QVariant Fmt_Nu(const QVariant& value, float decimals = 0, bool sqlForm = false);
// The conversions of the object library by number (0 to 8 in the order of
// eFmtDate), the day and month order from the handed data object's Lang;
// a time text (1) whose length is not 5 gives the empty text.
QVariant Fmt_DateTime(qint16 format, const QVariant& value);
void Str_SplitBidimensional(qint16 index, const QString& text, VbArray2D& arrayToLoad, const QString& separator);
// The element of that index (from 0) of the split text, "0" on any error.
QString SplitAndGet(const QString& text, const QString& delimiter, qint16 index);
QString WindowsFolder();
QString TempFolder();
QString DirsUp(const QString& path, qint16 dirsUp = 1);
void WaitSeconds(double seconds);
QVariant ArraySum(QVariantList& values, bool leaveOutNegative = false);
// The first element equal to the value, texts without regard to case;
// -1 when none.
qint16 ArraySearch(const QVariantList& values, const QVariant& value);
// Free system resources of the old resource meter in percent: 0, as on
// every system other than the two that had the meter.
qint16 SystemResourcesCheck(bool showMessage);
// True when the program runs in its development environment (a debugger).
bool InIde();

// 0 web browser, 1 word processor, 2 spreadsheet: starts the program at
// programPath with the file; False after a notice when either is missing.
bool OpenFileWithOffice(qint16 program, const QString& filePath, const QString& programPath);
// Completes a sub-account code typed with a point for the run of zeros.
void SubAccountComplete(QLineEdit* textBox, qint16& digits);
void ComboDropDownShow(QComboBox* combo);
// Item data of the selected item, else of the last item whose text equals
// the control's text; 0 when none. A list box or a combo box.
qint64 ListItemDataGet(QWidget* listOrCombo);
// Type-ahead of a combo on a typed character; see the key rules inside.
bool ComboAutoComplete(QComboBox* combo, qint16& keyCode, bool freeTextAllowed);

} // namespace Q4Controls::MTasks
