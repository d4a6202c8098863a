#pragma once

#include "Q4Error.h"

#include <QLocale>
#include <QString>
#include <QVariant>

// The object library's own routines: the error chain and report, the
// computer name, locale items, number and date formatting, the file test and
// the wait that keeps the program's windows alive. The data object calls them
// directly; CUniversal forwards to the formatting ones.

// The conversions of Fmt_DateTime, in this order from 0.
enum eFmtDate {
    efd_Time_NumToStr,
    efd_Time_StrToNum,
    efd_Date_NumToStr,
    efd_Date_StrToNum,
    efd_Date_Str10ToStr8,
    efd_Date_Num_GetDay,
    efd_Date_Num_GetMonth,
    efd_Date_Num_GetYear,
    efd_Date_Str8ToStr10
};

// Locale items that LocaleInfoGet answers (the numbers the suite uses).
enum : qint32 {
    LOCALE_SABBREVLANGNAME = 0x3,
    LOCALE_SDECIMAL = 0xE,
    LOCALE_STHOUSAND = 0xF,
    LOCALE_SDATE = 0x1D,
    LOCALE_SSHORTDATE = 0x1F,
    LOCALE_SISO639LANGNAME = 0x59,
    LOCALE_SISO3166CTRYNAME = 0x5A
};

// Raises the error again with "procedure detail -> " in front of the chain
// that it carries, so the program sees every procedure it passed through;
// an error not chained yet brings its own description as the chain.
[[noreturn]] void RaiseWithContext(const QString& procedure, const QString& detail, const Q4Error& error);

// The report of an error: advice for a few known failures, else a block
// appended to "ErrorReport.txt" beside the ini file and, when the debug
// level is not 0, the offer to upload the file to the error-report account.
// `extra` is the client company name that names the uploaded copy. Does
// nothing before the library's entry object is set up; 1 for the error that
// is never reported (-2147352560), else 0. No password reaches the file.
quint8 ErrorReportBuild(const QString& procedure, const QString& detail, const QString& extra, const Q4Error& error);

// "ErrorReport.txt" in the folder of the ini file the entry object received.
QString ErrorReportFilePath();

// The text with every password hidden: values of password keys in
// connection texts and ini lines ("Password=", "pwd=", "MdfPwd="), password
// columns in SQL statements ("sClave = '...'", INSERT lists), the values of
// key/value rows whose key names a password ('sEmailPwd'), and the library's
// own account passwords wherever they appear.
QString MaskPasswords(const QString& text);

// The computer's name: at most 255 characters, no NUL characters.
QString ComputerNameRead();

// A locale item of the user's locale by its number: 3 the abbreviated
// language name ("ESP", "ENU", "PTB", ...), 0x59/0x5A the ISO language and
// country codes; 0xE, 0xF, 0x1D and 0x1F the suite's decimal sign, thousands
// separator, date separator and short date pattern. Unknown items give "".
QString LocaleInfoGet(qint32 item);

// Writes a locale item of the suite's own settings: the decimal sign (0xE),
// the thousands separator (0xF) and the short date pattern (0x1F). Other
// items, and texts that cannot be such a setting, are ignored.
void LocaleInfoSet(qint32 item, const QString& value);

// The abbreviated language name of a locale, by the rule of LocaleInfoGet(3).
QString AbbreviatedLanguageName(const QLocale& locale);

// The library's language code: LibraryState's when set, else the first two
// letters, lower case, of the user locale's abbreviated language name.
QString LanguageCodeInUse();

// A value as a currency amount (0 decimals, no SQL form), as a text with that
// many decimals in the suite's separators, or as SQL text with a decimal
// point. A "." in the value is read as the decimal comma; values it cannot
// read become 0.
QVariant Fmt_Nu(const QVariant& value, float decimals = 0, bool sqlForm = false);
// vbText(Fmt_Nu(value, decimals)), for the lists that show a number in
// every cell.
QString Fmt_NuText(const QVariant& value, float decimals = 0);

// The conversions between stored dates and times (yyyymmdd, yyyymm, hhmm) and
// their texts ("dd/mm/yyyy", month first when the language is "en").
QVariant Fmt_DateTime(eFmtDate operation, const QVariant& value);
// The same with the language that decides the day and month order given
// ("en" puts the month first), for callers that keep their own language.
QVariant Fmt_DateTime(eFmtDate operation, const QVariant& value, const QString& languageCode);
// vbText(Fmt_DateTime(efd_Date_NumToStr, value, languageCode)), for the
// lists that show a stored day in every row.
QString Fmt_DateNumText(const QVariant& value, const QString& languageCode);

// True when a directory search with those attribute bits (16 folders, 2
// hidden entries; wildcards allowed) finds the path. The root of a mounted
// network share is refused, with a notice when showMessage is set.
bool FileExistsCheck(const QString& path, qint32 attributes, bool showMessage);

// Waits that many seconds while the program's events keep being processed.
void WaitSeconds(double seconds);

// The translation of one of the library's Spanish texts into the session
// language, through the library-wide data object; without one, the Spanish
// text itself. Either way each "//" becomes a line break.
QString translateText(const QString& spanishText);
