#include "MTasks.h"

#include "CAdo.h"

#include "DecimalText.h"
#include "LibraryState.h"
#include "LocaleSettings.h"
#include "Notice.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Numbers of the errors that the formatting raises inside itself.
constexpr qint32 errInvalidUseOfNull = 94;

constexpr int kMaxComputerName = 255;

const char* const kNetworkDriveNotice =
    "es una unidad conectada directamente a red, por favor elija una subcarpeta dentro de la misma. Gracias.";

// ---------------------------------------------------------------- locale

struct LanguageAbbreviations
{
    QHash<QString, QString> byLocale;    // "es_MX" -> "ESM"
    QHash<QString, QString> byLanguage;  // languages with one name everywhere
};

const LanguageAbbreviations& languageAbbreviations()
{
    static const LanguageAbbreviations table = [] {
        LanguageAbbreviations t;
        t.byLocale = {
            {QStringLiteral("es_ES"), QStringLiteral("ESP")}, {QStringLiteral("es_MX"), QStringLiteral("ESM")},
            {QStringLiteral("es_AR"), QStringLiteral("ESS")}, {QStringLiteral("es_CO"), QStringLiteral("ESO")},
            {QStringLiteral("es_CL"), QStringLiteral("ESL")}, {QStringLiteral("es_PE"), QStringLiteral("ESR")},
            {QStringLiteral("es_VE"), QStringLiteral("ESV")}, {QStringLiteral("es_UY"), QStringLiteral("ESY")},
            {QStringLiteral("es_US"), QStringLiteral("EST")},
            {QStringLiteral("en_US"), QStringLiteral("ENU")}, {QStringLiteral("en_GB"), QStringLiteral("ENG")},
            {QStringLiteral("en_AU"), QStringLiteral("ENA")}, {QStringLiteral("en_CA"), QStringLiteral("ENC")},
            {QStringLiteral("en_IE"), QStringLiteral("ENI")}, {QStringLiteral("en_NZ"), QStringLiteral("ENZ")},
            {QStringLiteral("en_ZA"), QStringLiteral("ENS")}, {QStringLiteral("en_IN"), QStringLiteral("ENN")},
            {QStringLiteral("pt_BR"), QStringLiteral("PTB")}, {QStringLiteral("pt_PT"), QStringLiteral("PTG")},
            {QStringLiteral("fr_FR"), QStringLiteral("FRA")}, {QStringLiteral("fr_BE"), QStringLiteral("FRB")},
            {QStringLiteral("fr_CA"), QStringLiteral("FRC")}, {QStringLiteral("fr_CH"), QStringLiteral("FRS")},
            {QStringLiteral("fr_LU"), QStringLiteral("FRL")},
            {QStringLiteral("de_DE"), QStringLiteral("DEU")}, {QStringLiteral("de_AT"), QStringLiteral("DEA")},
            {QStringLiteral("de_CH"), QStringLiteral("DES")}, {QStringLiteral("de_LU"), QStringLiteral("DEL")},
            {QStringLiteral("de_LI"), QStringLiteral("DEC")},
            {QStringLiteral("it_IT"), QStringLiteral("ITA")}, {QStringLiteral("it_CH"), QStringLiteral("ITS")},
        };
        t.byLanguage = {
            {QStringLiteral("ca"), QStringLiteral("CAT")},
            {QStringLiteral("eu"), QStringLiteral("EUQ")},
            {QStringLiteral("gl"), QStringLiteral("GLC")},
        };
        return t;
    }();
    return table;
}

// The user's locale: the process's default locale, which is the system
// locale (LC_ALL, LANG) unless the program chose another one.
QLocale userLocale()
{
    return QLocale();
}

QString dateSeparator()
{
    for (QChar c : LocaleSettings::shortDatePattern()) {
        if (!c.isLetter())
            return QString(c);
    }
    return QStringLiteral("/");
}

// ---------------------------------------------------------------- Fmt_Nu

bool isText(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray;
}

// The text that a number is read from: Booleans count as -1 and 0.
QString numberText(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    return vbText(value);
}

// The whole number of a variant whose text is its decimal digits (not a
// character, not a yes/no).
std::optional<qint64> decimalWholeNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
        return *static_cast<const int*>(value.constData());
    case QMetaType::LongLong:
        return *static_cast<const qint64*>(value.constData());
    case QMetaType::Short:
    case QMetaType::Long:
        return value.toLongLong();
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
        return qint64(value.toULongLong());
    default:
        return std::nullopt;
    }
}

// A whole number as a currency amount, as its text would give it: above
// the range it is cut to the largest amount, below it there is none. False
// for a value of another kind.
bool integerToCurrency(const QVariant& value, std::optional<Currency>& amount)
{
    switch (value.metaType().id()) {
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        amount = Currency::fromInt(qint64(qMin<quint64>(value.toULongLong(), quint64(Currency::MaxWhole))));
        return true;
    default:
        break;
    }
    const std::optional<qint64> n = decimalWholeNumber(value);
    if (!n)
        return false;
    if (*n < -Currency::MaxWhole)
        amount = std::nullopt;
    else
        amount = Currency::fromInt(qMin(*n, Currency::MaxWhole));
    return true;
}

// A numeric value as a currency amount: a point counts as the decimal sign,
// whole parts above the largest currency amount are cut to it, and anything
// that still does not fit (a negative amount beyond the range, a text with
// group points and a decimal comma) has no currency value.
std::optional<Currency> numericToCurrency(const QVariant& value)
{
    // Whole numbers, the ids and counts every list shows, need no text.
    if (std::optional<Currency> amount; integerToCurrency(value, amount))
        return amount;
    QString text = numberText(value);
    text.replace(QLatin1Char('.'), LocaleSettings::decimalSeparator());
    if (vbVal(text) > double(Currency::MaxWhole))
        return Currency::fromInt(Currency::MaxWhole);
    Currency amount;
    if (!vbTextToCurrency(text, amount))
        return std::nullopt;
    return amount;
}

QString currencyWithDecimals(Currency amount, int decimals)
{
    const QChar sign = LocaleSettings::decimalSeparator();
    if (decimals <= 4)
        return amount.toString(decimals, sign);
    return amount.toString(4, sign) + QString(decimals - 4, QLatin1Char('0'));
}

QString toSqlDecimal(QString text)
{
    text.replace(LocaleSettings::decimalSeparator(), QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

// ---------------------------------------------------------------- Fmt_DateTime

Q4Error typeMismatch()
{
    return Q4Error(errTypeMismatch, QStringLiteral("No coinciden los tipos"));
}

Q4Error invalidUseOfNull()
{
    return Q4Error(errInvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
}

QString emptyText()
{
    return QStringLiteral("");
}

// The value of a number or a numeric text; a value that is no number is a
// type mismatch.
double numericValue(const QVariant& value)
{
    if (isText(value)) {
        double d = 0;
        if (!vbLocaleNumber(vbText(value), d))
            throw typeMismatch();
        return d;
    }
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toDouble();
    if (!vbIsNumeric(value))
        throw typeMismatch();
    return value.metaType().id() == QMetaType::Bool ? (value.toBool() ? -1.0 : 0.0) : value.toDouble();
}

// The pattern "0000": numbers rounded to whole and padded to four digits;
// a text that is no number stays as it is.
QString fourDigits(const QVariant& value)
{
    if (!vbIsNumeric(value))
        return vbText(value);
    const double d = numericValue(value);
    const qint64 whole = qint64(std::round(d));
    const QString digits = QString::number(whole < 0 ? -whole : whole).rightJustified(4, QLatin1Char('0'));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

QStringList dateParts(const QString& text)
{
    QString normal = text.trimmed();
    normal.replace(QLatin1Char('-'), QLatin1Char('/'));
    normal.replace(QLatin1Char('.'), QLatin1Char('/'));
    return normal.split(QLatin1Char('/'));
}

QString twoDigits(const QString& part)
{
    return part.rightJustified(2, QLatin1Char('0'));
}

QString fourDigitYear(const QString& part)
{
    return part.size() < 4 ? QString::number(vbWidenYear(part)) : part;
}

void timeNumToStr(const QVariant& value, QVariant& result)
{
    if (vbIsNull(value))
        throw invalidUseOfNull();
    if (vbVal(vbText(value)) == 0.0) {
        result = emptyText();
        return;
    }
    const QString s = fourDigits(value);
    result = s.left(2) + QLatin1Char(':') + s.right(2);
}

void timeStrToNum(const QVariant& value, QVariant& result)
{
    const QString s = vbText(value);
    if (s.size() == 5)
        result = vbVal(s.left(2) + s.mid(3, 2));
    else
        result = qint32(0);
}

bool onlyAsciiDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int asciiNumber(QStringView digits)
{
    int n = 0;
    for (QChar c : digits)
        n = n * 10 + (c.unicode() - u'0');
    return n;
}

// A stored day as "dd/mm/yyyy" (or "mm/dd/yyyy"); empty for no day of the
// calendar or a year before 100.
QString storedDayText(int year, int month, int day, bool monthFirst)
{
    if (year < 100 || !QDate::isValid(year, month, day))
        return emptyText();
    QString text(10, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    decimalDigitsBefore(out + 2, quint64(monthFirst ? month : day), 2);
    out[2] = u'/';
    decimalDigitsBefore(out + 5, quint64(monthFirst ? day : month), 2);
    out[5] = u'/';
    decimalDigitsBefore(out + 10, quint64(year), 4);
    return text;
}

// "yyyymmdd" of digits only.
QString storedDayText(QStringView digits, bool monthFirst)
{
    return storedDayText(asciiNumber(digits.left(4)), asciiNumber(digits.mid(4, 2)), asciiNumber(digits.mid(6, 2)),
                         monthFirst);
}

void dateNumToStr(const QVariant& value, bool monthFirst, QVariant& result)
{
    const QString s = vbText(value);
    if (s.size() == 6) {
        result = s.mid(4, 2) + QLatin1Char('/') + s.left(4);
    } else if (s.size() == 8) {
        // A day as the tables keep it, eight digits, is a day of the calendar
        // or nothing; the lists show one in every row, so it is checked and
        // written as such instead of being read back from its text.
        if (onlyAsciiDigits(s)) {
            result = storedDayText(s, monthFirst);
            return;
        }
        const QString day = s.mid(6, 2);
        const QString month = s.mid(4, 2);
        result = (monthFirst ? month + QLatin1Char('/') + day : day + QLatin1Char('/') + month)
                 + QLatin1Char('/') + s.left(4);
    } else {
        result = emptyText();
        return;
    }
    double month = 0;
    if (!vbLocaleNumber(s.mid(4, 2), month))
        throw typeMismatch();
    if (month > 12 || !vbIsDateOrdered(result.toString(), monthFirst))
        result = emptyText();
}

// Day, month and year are read as numbers in the language's order, and only
// a real calendar day gives a number: never a month 13.
void dateStrToNum(const QVariant& value, bool monthFirst, QVariant& result)
{
    const QString s = vbText(value);
    result = 0.0;
    QDate date;
    if (s.size() == 5 || s.size() == 7) {
        const QString monthYear = s.left(2) + QLatin1Char('/') + fourDigitYear(s.mid(3));
        if (vbIsDateOrdered(monthYear, monthFirst, &date))
            result = double(date.year() * 100 + date.month());
    } else if (s.size() == 8 || s.size() == 10) {
        if (vbIsDateOrdered(s, monthFirst, &date))
            result = double(date.year() * 10000 + date.month() * 100 + date.day());
    }
}

// The parts keep their order (the same in every language); only the year
// changes its width.
void dateChangeYearWidth(const QVariant& value, bool monthFirst, bool toFourDigits, QVariant& result)
{
    const QString s = vbText(value);
    if (!vbIsDateOrdered(s, monthFirst)) {
        result = emptyText();
        return;
    }
    const QStringList parts = dateParts(s);
    const QString year = fourDigitYear(parts.last());
    const QString shownYear = toFourDigits ? year : year.right(2);
    if (parts.size() == 2)
        result = twoDigits(parts[0]) + QLatin1Char('/') + shownYear;
    else
        result = twoDigits(parts[0]) + QLatin1Char('/') + twoDigits(parts[1]) + QLatin1Char('/') + shownYear;
}

void dateNumGetPart(const QVariant& value, eFmtDate operation, QVariant& result)
{
    if (vbIsEmpty(value) || vbIsNull(value) || numericValue(value) <= 19000000.0) {
        result = qint32(0);
        return;
    }
    const QString s = vbText(value);
    if (operation == efd_Date_Num_GetDay)
        result = s.right(2);
    else if (operation == efd_Date_Num_GetMonth)
        result = s.mid(4, 2);
    else
        result = s.left(4);
}

bool hasWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// What a directory search with those attribute bits lets through: folders
// need 16, hidden entries 2, entries that are neither files nor folders 4.
bool attributesAdmit(const QFileInfo& info, qint32 attributes)
{
    if (info.isDir() && !(attributes & 16))
        return false;
    if (info.isHidden() && !(attributes & 2))
        return false;
    if (!info.isDir() && !info.isFile() && !(attributes & 4))
        return false;
    return true;
}

bool isNetworkFileSystem(const QByteArray& type)
{
    static const QByteArrayList network = {"nfs", "nfs4", "cifs", "smbfs", "smb3", "ncpfs", "afs",
                                           "9p", "ceph", "glusterfs", "fuse.sshfs", "fuse.glusterfs",
                                           "fuse.davfs2", "davfs"};
    return network.contains(type.toLower());
}

// The case in which the original's search failed with a bad file name: a
// network share named without a folder inside it.
bool isNetworkShareRoot(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isDir())
        return false;
    const QStorageInfo storage(path);
    if (!storage.isValid() || !isNetworkFileSystem(storage.fileSystemType()))
        return false;
    return QDir(storage.rootPath()).canonicalPath() == info.canonicalFilePath();
}

} // namespace

// ==================================================================== system

QString ComputerNameRead()
{
    QString name = QSysInfo::machineHostName();
    name.remove(QChar(0));
    return name.left(kMaxComputerName);
}

QString AbbreviatedLanguageName(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("ENU"); // the neutral locale reads as US English
    const QString language = QLocale::languageToCode(locale.language());
    QLocale::Territory territory = locale.territory();
    if (territory == QLocale::AnyTerritory)
        territory = QLocale(locale.language()).territory();
    const QString country = QLocale::territoryToCode(territory);

    const LanguageAbbreviations& table = languageAbbreviations();
    const auto byLocale = table.byLocale.constFind(language + QLatin1Char('_') + country);
    if (byLocale != table.byLocale.constEnd())
        return *byLocale;
    const auto byLanguage = table.byLanguage.constFind(language);
    if (byLanguage != table.byLanguage.constEnd())
        return *byLanguage;
    // The usual rule: the language's two letters and the country's first.
    return (language.left(2) + country.left(1)).toUpper();
}

QString LocaleInfoGet(qint32 item)
{
    switch (item) {
    case LOCALE_SABBREVLANGNAME:
        return AbbreviatedLanguageName(userLocale());
    case LOCALE_SDECIMAL:
        return QString(LocaleSettings::decimalSeparator());
    case LOCALE_STHOUSAND:
        return QString(LocaleSettings::thousandsSeparator());
    case LOCALE_SDATE:
        return dateSeparator();
    case LOCALE_SSHORTDATE:
        return LocaleSettings::shortDatePattern();
    case LOCALE_SISO639LANGNAME:
        return userLocale().language() == QLocale::C ? QStringLiteral("en")
                                                     : QLocale::languageToCode(userLocale().language());
    case LOCALE_SISO3166CTRYNAME:
        return userLocale().language() == QLocale::C ? QStringLiteral("US")
                                                     : QLocale::territoryToCode(userLocale().territory());
    default:
        return QString();
    }
}

void LocaleInfoSet(qint32 item, const QString& value)
{
    switch (item) {
    case LOCALE_SDECIMAL:
        if (value.size() == 1)
            LocaleSettings::setDecimalSeparator(value.at(0));
        break;
    case LOCALE_STHOUSAND:
        if (value.size() == 1)
            LocaleSettings::setThousandsSeparator(value.at(0));
        break;
    case LOCALE_SSHORTDATE:
        if (!value.isEmpty())
            LocaleSettings::setShortDatePattern(value);
        break;
    default:
        break;
    }
}

QString LanguageCodeInUse()
{
    const QString code = LibraryState::instance().languageCode;
    if (!code.isEmpty())
        return code;
    return LocaleInfoGet(LOCALE_SABBREVLANGNAME).left(2).toLower();
}

// ================================================================ formatting

QVariant Fmt_Nu(const QVariant& value, float decimals, bool sqlForm)
{
    QVariant number;
    if (vbIsEmpty(value) || vbIsNull(value) || (isText(value) && vbText(value).isEmpty())) {
        // An empty value counts as the number 0, and so as a currency 0.
        number = QVariant::fromValue(Currency());
    } else if (vbIsNumeric(value)) {
        const std::optional<Currency> amount = numericToCurrency(value);
        if (!amount)
            return qint32(0);
        number = QVariant::fromValue(*amount);
    } else {
        number = qint32(0);
    }

    if (decimals > 0) {
        const int places = int(std::nearbyint(decimals));
        const Currency amount = number.metaType() == QMetaType::fromType<Currency>() ? number.value<Currency>()
                                                                                     : Currency();
        const QString text = currencyWithDecimals(amount, places);
        return sqlForm ? toSqlDecimal(text) : text;
    }
    if (sqlForm) {
        if (number.metaType() == QMetaType::fromType<Currency>())
            return number.value<Currency>().toShortString(QLatin1Char('.'));
        return QStringLiteral("0");
    }
    return number;
}

QVariant Fmt_DateTime(eFmtDate operation, const QVariant& value)
{
    return Fmt_DateTime(operation, value, LanguageCodeInUse());
}

QVariant Fmt_DateTime(eFmtDate operation, const QVariant& value, const QString& languageCode)
{
    const bool monthFirst = languageCode == QLatin1String("en");
    QVariant result;
    try {
        switch (operation) {
        case efd_Time_NumToStr:
            timeNumToStr(value, result);
            break;
        case efd_Time_StrToNum:
            timeStrToNum(value, result);
            break;
        case efd_Date_NumToStr:
            dateNumToStr(value, monthFirst, result);
            break;
        case efd_Date_StrToNum:
            dateStrToNum(value, monthFirst, result);
            break;
        case efd_Date_Str10ToStr8:
            dateChangeYearWidth(value, monthFirst, false, result);
            break;
        case efd_Date_Num_GetDay:
        case efd_Date_Num_GetMonth:
        case efd_Date_Num_GetYear:
            dateNumGetPart(value, operation, result);
            break;
        case efd_Date_Str8ToStr10:
            dateChangeYearWidth(value, monthFirst, true, result);
            break;
        }
    } catch (const Q4Error& e) {
        Notice::show(QMessageBox::Critical, QStringLiteral("DivIzozozuzo::Fmt_DateTime"),
                     QString::number(e.Number()) + QStringLiteral(" - ") + e.Description());
    }
    return result;
}

QString Fmt_NuText(const QVariant& value, float decimals)
{
    // Whole numbers, the ids and counts every list shows, need no variant
    // in between.
    if (std::optional<Currency> amount; integerToCurrency(value, amount)) {
        if (!amount)
            return QStringLiteral("0");
        if (decimals > 0)
            return currencyWithDecimals(*amount, int(std::nearbyint(decimals)));
        return amount->toShortString(LocaleSettings::decimalSeparator());
    }
    return vbText(Fmt_Nu(value, decimals));
}

QString Fmt_DateNumText(const QVariant& value, const QString& languageCode)
{
    // A day kept as a number of eight digits is written from its parts.
    if (const std::optional<qint64> n = decimalWholeNumber(value); n && *n >= 10000000 && *n <= 99999999)
        return storedDayText(int(*n / 10000), int(*n / 100 % 100), int(*n % 100), languageCode == QLatin1String("en"));
    return vbText(Fmt_DateTime(efd_Date_NumToStr, value, languageCode));
}

// ===================================================================== files

bool FileExistsCheck(const QString& path, qint32 attributes, bool showMessage)
{
    if (path.isEmpty())
        return false;
    if (isNetworkShareRoot(path)) {
        if (showMessage)
            Notice::show(QMessageBox::Critical, translateText(QStringLiteral("Aviso")),
                         path + QLatin1Char('\n') + translateText(QString::fromUtf8(kNetworkDriveNotice)));
        return false;
    }
    const QFileInfo info(path);
    if (!hasWildcard(info.fileName()))
        return info.exists() && attributesAdmit(info, attributes);

    const QDir folder = info.dir();
    const QFileInfoList matches = folder.entryInfoList(QStringList{info.fileName()},
                                                       QDir::AllEntries | QDir::Hidden | QDir::System
                                                           | QDir::NoDotAndDotDot);
    for (const QFileInfo& match : matches) {
        if (attributesAdmit(match, attributes))
            return true;
    }
    return false;
}

// ====================================================================== wait

void WaitSeconds(double seconds)
{
    const qint64 total = qint64(std::llround(seconds * 1000.0));
    if (!QCoreApplication::instance()) {
        if (total > 0)
            QThread::msleep(quint64(total));
        return;
    }
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::processEvents();
    // A nested loop sleeps until the next event or the end of the wait, so
    // the program's timers and windows keep running without a busy spin.
    while (clock.elapsed() < total) {
        QEventLoop loop;
        QTimer::singleShot(int(total - clock.elapsed()), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// =============================================================== translation

QString translateText(const QString& spanishText)
{
    if (CAdo* ado = LibraryState::instance().currentDataObject)
        return ado->Translate(spanishText);
    // The texts' own line breaks, as the translation gives them.
    return QString(spanishText).replace(QStringLiteral("//"), QStringLiteral("\r\n"));
}
