// Moving one record between the controls of a screen and the database.
#include "CAdo.h"
#include "CAdoBinding_p.h"
#include "FormControl.h"

#include "LocaleSettings.h"
#include "MTasks.h"
#include "Q4Error.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QRegularExpression>
#include <QWidget>

#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString crlf = QStringLiteral("\r\n");

// A save that meets another program's change of the same row tries again
// this often, each time after half a second, before it gives up.
constexpr int concurrencyRetries = 5;
constexpr double concurrencyWait = 0.5;

// The marks of a pending transfer.
constexpr qint32 pendingSave = 1;
constexpr qint32 pendingLoad = 2;

// The name a Tag gives for the record set, and the column letter. Without a
// join the table part is dropped; with one, the whole tag names the field
// on saving, and loading also tries the column alone.
struct TagField
{
    QString field;
    QString column;
    QChar letter;
    bool namesId = false;  // the Tag names an id column (NID..., NUMID...)
};

// A Tag in upper case: a Tag is ASCII but for a rare accented name, which
// takes the general conversion.
QString upperTag(QStringView tag)
{
    QString out(tag.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < tag.size(); ++i) {
        const char16_t c = tag[i].unicode();
        if (c >= 0x80)
            return tag.toString().toUpper();
        d[i] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
    }
    return out;
}

TagField tagField(const QString& tag, bool join)
{
    const QString t = upperTag(QStringView(tag).trimmed());
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    TagField f;
    f.column = point < 0 ? t : t.mid(point + 1);
    f.field = join ? t : f.column;
    f.letter = f.column.isEmpty() ? QChar() : f.column.front();
    f.namesId = t.startsWith(QLatin1String("NUMID")) || t.startsWith(QLatin1String("NID"));
    return f;
}

// A bound control with the Tag it was found by, read once per transfer.
struct TaggedControl
{
    FormControl control;
    QString tag;
};

// The tagged controls of the form, in collection order; with container
// names, only those whose own container is named.
QVector<TaggedControl> taggedControls(QWidget* form, const QStringList& containers)
{
    QVector<TaggedControl> out;
    for (QWidget* w : FormControl::controlsOf(form)) {
        FormControl c(w);
        QString tag = c.tag();
        if (tag.isEmpty())
            continue;
        if (!containers.isEmpty() && !containers.contains(FormControl::containerName(w, form)))
            continue;
        out.append({c, std::move(tag)});
    }
    return out;
}

// The kinds of control that carry a record's values; option buttons and
// list boxes do not.
bool isBoundKind(FormControl::Kind kind)
{
    return kind == FormControl::TextBox || kind == FormControl::ComboBox || kind == FormControl::Label
        || kind == FormControl::CheckBox || kind == FormControl::Slider;
}

// A combo box whose items carry record ids: an id column by its Tag, or a
// first item that carries a number.
bool comboUsesItemData(const FormControl& c, const TagField& tf)
{
    return c.listCount() >= 1 && (tf.namesId || c.itemData(0) != 0);
}

bool isTextType(DataTypeEnum t)
{
    switch (t) {
    case adBSTR:
    case adChar:
    case adWChar:
    case adVarChar:
    case adVarWChar:
    case adLongVarChar:
    case adLongVarWChar:
        return true;
    default:
        return false;
    }
}

bool isBoundedTextType(DataTypeEnum t)
{
    return t == adChar || t == adWChar || t == adVarChar || t == adVarWChar || t == adBSTR;
}

// The range of a whole-number column type; nothing for other types.
std::optional<std::pair<qint64, qint64>> wholeRange(DataTypeEnum t)
{
    switch (t) {
    case adTinyInt:
        return std::pair<qint64, qint64>(-128, 127);
    case adUnsignedTinyInt:
        return std::pair<qint64, qint64>(0, 255);
    case adSmallInt:
        return std::pair<qint64, qint64>(-32768, 32767);
    case adUnsignedSmallInt:
        return std::pair<qint64, qint64>(0, 65535);
    case adInteger:
        return std::pair<qint64, qint64>(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case adUnsignedInt:
        return std::pair<qint64, qint64>(0, 4294967295LL);
    case adBigInt:
        return std::pair<qint64, qint64>(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    default:
        return std::nullopt;
    }
}

// What a control gives for its field before the field's type has had its
// say: nothing (Null), an amount, a whole number or a text.
struct RawValue
{
    enum Kind { Null, Amount, Whole, Text } kind = Null;
    Currency amount;
    qint64 whole = 0;
    QString text;

    static RawValue null() { return RawValue(); }
    static RawValue ofAmount(Currency a) { RawValue r; r.kind = Amount; r.amount = a; return r; }
    static RawValue ofWhole(qint64 w) { RawValue r; r.kind = Whole; r.whole = w; return r; }
    static RawValue ofText(const QString& t) { RawValue r; r.kind = Text; r.text = t; return r; }
};

// The amount as a value of the field's type; refused when the type cannot
// keep it unchanged (a fraction in a whole-number column, a number beyond
// its range or its precision).
QVariant amountForField(Currency amount, const AdoField& f, const QString& typed)
{
    const DataTypeEnum type = f.Type();
    if (const auto range = wholeRange(type)) {
        if (amount.raw() % Currency::Scale != 0)
            throw refusedValue(errTypeMismatch, f.Name(), "Este campo sólo admite números enteros", typed);
        const qint64 whole = amount.raw() / Currency::Scale;
        if (whole < range->first || whole > range->second)
            throw refusedValue(errDataOverflow, f.Name(), "El número no cabe en este campo", typed);
        return type == adBigInt || type == adUnsignedInt ? QVariant(whole) : QVariant(qint32(whole));
    }
    switch (type) {
    case adDouble:
    case adSingle:
        return amount.toDouble();
    case adCurrency:
        return QVariant::fromValue(amount);
    case adNumeric:
    case adDecimal: {
        const int scale = f.NumericScale();
        const int precision = f.Precision();
        if (precision > 0) {
            if (scale < 4 && amount.rounded(scale) != amount)
                throw refusedValue(errDataOverflow, f.Name(), "El número tiene más decimales de los que admite este campo",
                                   typed);
            const qint64 whole = (amount.raw() < 0 ? -amount.raw() : amount.raw()) / Currency::Scale;
            if (precision - scale < 19 && whole >= qint64(std::pow(10.0, precision - scale)))
                throw refusedValue(errDataOverflow, f.Name(), "El número no cabe en este campo", typed);
        }
        return QVariant::fromValue(amount);
    }
    case adBoolean:
        return amount.raw() != 0;
    default:
        if (isTextType(type))
            return amount.toShortString(LocaleSettings::decimalSeparator());
        return amount.toDouble();
    }
}

QVariant wholeForField(qint64 whole, const AdoField& f, const QString& typed)
{
    const DataTypeEnum type = f.Type();
    if (const auto range = wholeRange(type)) {
        if (whole < range->first || whole > range->second)
            throw refusedValue(errDataOverflow, f.Name(), "El número no cabe en este campo", typed);
        return type == adBigInt || type == adUnsignedInt ? QVariant(whole) : QVariant(qint32(whole));
    }
    if (type == adBoolean)
        return QVariant(qint32(whole));
    if (isTextType(type))
        return QString::number(whole);
    if (whole > Currency::MaxWhole || whole < -Currency::MaxWhole)
        throw refusedValue(errDataOverflow, f.Name(), "El número no cabe en este campo", typed);
    return amountForField(Currency::fromInt(whole), f, typed);
}

QVariant textForField(const QString& text, const AdoField& f)
{
    const DataTypeEnum type = f.Type();
    if (isTextType(type)) {
        if (isBoundedTextType(type) && f.DefinedSize() > 0 && text.size() > f.DefinedSize())
            throw refusedValue(errDataOverflow, f.Name(), "El texto es demasiado largo para este campo", text,
                               QStringLiteral(" (%1 > %2)").arg(text.size()).arg(f.DefinedSize()));
        return text;
    }
    if (wholeRange(type) || type == adDouble || type == adSingle || type == adCurrency || type == adNumeric
        || type == adDecimal) {
        // A number column bound under a text name still takes only numbers.
        if (text.isEmpty())
            return vbNull();
        Currency amount;
        if (!readUserNumber(text, amount))
            throw refusedValue(errTypeMismatch, f.Name(), "No es un número válido", text);
        return amountForField(amount, f, text);
    }
    return text;
}

// The value that goes into the field: the control's value in the field's
// own type, or an error that names the field.
QVariant storable(const RawValue& raw, const AdoField& f, const QString& typed)
{
    switch (raw.kind) {
    case RawValue::Null:
        return vbNull();
    case RawValue::Amount:
        return amountForField(raw.amount, f, typed);
    case RawValue::Whole:
        return wholeForField(raw.whole, f, typed);
    case RawValue::Text:
        return textForField(raw.text, f);
    }
    return vbNull();
}

RawValue numberTyped(const QString& text, const AdoField& f)
{
    Currency amount;
    if (!readUserNumber(text, amount))
        throw refusedValue(errTypeMismatch, f.Name(), "No es un número válido", text);
    return RawValue::ofAmount(amount);
}

RawValue dateTyped(const QString& text, const AdoField& f)
{
    qint32 date = 0;
    if (!readUserDate(text, date))
        throw refusedValue(errTypeMismatch, f.Name(), "No es una fecha válida", text);
    return RawValue::ofWhole(date);
}

RawValue timeTyped(const QString& text, const AdoField& f)
{
    qint32 time = 0;
    if (!readUserTime(text, time))
        throw refusedValue(errTypeMismatch, f.Name(), "No es una hora válida", text);
    return RawValue::ofWhole(time);
}

RawValue textBoxValue(const QString& text, QChar letter, const AdoField& f)
{
    if (text.isEmpty())
        return letter == QLatin1Char('N') ? RawValue::ofWhole(0) : RawValue::null();
    const QString trimmed = text.trimmed();
    if (letter == QLatin1Char('N'))
        return trimmed.isEmpty() ? RawValue::ofWhole(0) : numberTyped(text, f);
    if (letter == QLatin1Char('D'))
        return trimmed.isEmpty() ? RawValue::null() : dateTyped(text, f);
    if (letter == QLatin1Char('H'))
        return trimmed.isEmpty() ? RawValue::null() : timeTyped(text, f);
    return RawValue::ofText(trimmed);
}

RawValue comboValue(const FormControl& c, const TagField& tf, const AdoField& f)
{
    const QChar letter = tf.letter;
    const QString text = c.text();
    if (comboUsesItemData(c, tf)) {
        const int selected = c.listIndex();
        if (selected >= 0)
            return RawValue::ofWhole(c.itemData(selected));
        return letter == QLatin1Char('S') ? RawValue::ofText(text.trimmed()) : RawValue::null();
    }
    if (letter == QLatin1Char('N'))
        return text.trimmed().isEmpty() ? RawValue::ofWhole(0) : numberTyped(text, f);
    if (letter == QLatin1Char('D'))
        return text.trimmed().isEmpty() ? RawValue::ofWhole(0) : dateTyped(text, f);
    return RawValue::ofText(text.trimmed());
}

RawValue labelValue(const QString& caption, QChar letter, const AdoField& f, qint16 trueValue)
{
    if (letter == QLatin1Char('N'))
        return caption.trimmed().isEmpty() ? RawValue::ofWhole(0) : numberTyped(caption, f);
    if (letter == QLatin1Char('D'))
        return caption.trimmed().isEmpty() ? RawValue::ofWhole(0) : dateTyped(caption, f);
    if (letter == QLatin1Char('B')) {
        const QString u = caption.trimmed().toUpper();
        const bool yes = u == QLatin1String("SI") || u == QLatin1String("YES") || u == QLatin1String("-1")
            || u == QLatin1String("1");
        return RawValue::ofWhole(yes ? trueValue : 0);
    }
    return RawValue::ofText(caption.trimmed());
}

// Whether writing `next` over `current` would change the stored value; an
// unchanged field is left alone, so that a save writes only what changed.
bool sameValue(const QVariant& current, const QVariant& next)
{
    const bool currentNull = vbIsNull(current) || vbIsEmpty(current);
    const bool nextNull = vbIsNull(next) || vbIsEmpty(next);
    if (currentNull || nextNull)
        return currentNull == nextNull;
    const int ct = current.metaType().id();
    const int nt = next.metaType().id();
    if (ct == QMetaType::Bool || nt == QMetaType::Bool) {
        bool okCurrent = false, okNext = false;
        const bool a = vbToBool(current, &okCurrent);
        const bool b = vbToBool(next, &okNext);
        return okCurrent && okNext && a == b && ct != QMetaType::QString && nt != QMetaType::QString;
    }
    const bool currentText = ct == QMetaType::QString;
    const bool nextText = nt == QMetaType::QString;
    if (currentText || nextText)
        return currentText && nextText && current.toString() == next.toString();
    const auto asCurrency = [](const QVariant& v) -> std::optional<Currency> {
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v.value<Currency>();
        if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
            return std::nullopt;
        if (!vbIsNumberType(v))
            return std::nullopt;
        const qint64 whole = v.toLongLong();
        if (whole > Currency::MaxWhole || whole < -Currency::MaxWhole)
            return std::nullopt;
        return Currency::fromInt(whole);
    };
    const auto a = asCurrency(current);
    const auto b = asCurrency(next);
    if (a && b)
        return *a == *b;
    if (vbIsNumberType(current) && vbIsNumberType(next) && ct != QMetaType::Double && nt != QMetaType::Double)
        return current.toLongLong() == next.toLongLong();
    const double x = a ? a->toDouble() : current.toDouble();
    const double y = b ? b->toDouble() : next.toDouble();
    return x == y;
}

void closeIfOpen(const AdoRecordsetPtr& rs)
{
    if (rs && (rs->State() & adStateOpen))
        rs->Close();
}

// A pending edit of the record set is dropped: a save that fails leaves
// the row as it was.
void dropPendingEdit(const AdoRecordsetPtr& rs)
{
    if (!rs || !(rs->State() & adStateOpen))
        return;
    try {
        if (rs->EditMode() != adEditNone)
            rs->CancelUpdate();
    } catch (const Q4Error&) {
        // The record set is closed next; nothing of the edit is kept.
    }
}

struct FieldWrite
{
    QString field;
    QVariant value;
    int index;  // the field's place in the record set read for the save
};

// The transfer flag is set for the length of one transfer, so that events
// processed while a save waits cannot start another on the same record set.
class TransferGuard
{
public:
    explicit TransferGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TransferGuard() { m_flag = false; }
    TransferGuard(const TransferGuard&) = delete;
    TransferGuard& operator=(const TransferGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

// ============================================================ shared readings

bool readUserNumber(const QString& text, Currency& out)
{
    QString t = text.trimmed();
    if (t.isEmpty()) {
        out = Currency();
        return true;
    }
    t.replace(QLatin1Char('.'), LocaleSettings::decimalSeparator());
    return vbTextToCurrency(t, out);
}

bool readUserDate(const QString& text, qint32& out)
{
    const double n = Fmt_DateTime(efd_Date_StrToNum, text.trimmed()).toDouble();
    if (n <= 0)
        return false;
    out = qint32(n);
    return true;
}

QString dateForScreen(const QString& stored)
{
    const QString s = stored.trimmed();
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (s.isEmpty() || !digits.match(s).hasMatch())
        return s;
    if (vbVal(s) == 0.0)
        return QString();
    const QString shown = Fmt_DateTime(efd_Date_NumToStr, s).toString();
    // A stored number that is no date is shown as it is, so that saving
    // refuses it instead of turning it into nothing.
    return shown.isEmpty() ? s : shown;
}

bool readUserTime(const QString& text, qint32& out)
{
    static const QRegularExpression hhmm(QStringLiteral("^([01]\\d|2[0-3]):([0-5]\\d)$"));
    const QString t = text.trimmed();
    if (!hhmm.match(t).hasMatch())
        return false;
    out = qint32(Fmt_DateTime(efd_Time_StrToNum, t).toDouble());
    return true;
}

QString timeForScreen(const QString& stored)
{
    const QString s = stored.trimmed();
    if (s.isEmpty())
        return QString();
    double d = 0;
    if (!vbLocaleNumber(s, d))
        return s;
    const qint64 n = std::llround(d);
    if (n < 0 || n > 2359 || n % 100 > 59)
        return s;
    const QString four = QString::number(n).rightJustified(4, QLatin1Char('0'));
    return four.left(2) + QLatin1Char(':') + four.right(2);
}

bool leadingWholeNumber(const QString& text, qint64& out)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const qsizetype digitsFrom = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    const bool moreNumber = i < text.size()
        && (text[i] == QLatin1Char('.') || text[i].toUpper() == QLatin1Char('E') || text[i].toUpper() == QLatin1Char('D'));
    if (i == digitsFrom || moreNumber) {
        // A fraction or an exponent: the number is rounded as a whole
        // number takes it.
        const double d = std::nearbyint(vbVal(text));
        if (!(std::fabs(d) < 9.2e18))
            return false;
        out = qint64(d);
        return true;
    }
    bool ok = false;
    out = QStringView(text).mid(start, i - start).toLongLong(&ok);
    return ok;
}

Q4Error refusedValue(qint32 number, const QString& field, const char* reasonInSpanish, const QString& typed,
                     const QString& note)
{
    return Q4Error(number, field + QStringLiteral(": ") + translateText(QString::fromUtf8(reasonInSpanish)) + note
                               + QStringLiteral(": \"") + typed + QLatin1Char('"'));
}

// ================================================================ the members

AdoRecordsetPtr CAdo::openTransferRecord(QWidget* oForm, QString& sSQL, bool bAsync, qint32 mark, bool& started)
{
    started = false;
    m_transferForm = oForm;
    if (m_transferCompleted && m_pendingTransfer == mark) {
        // The completion event hands over the record set that the
        // asynchronous open filled.
        m_transferCompleted = false;
        m_pendingTransfer = 0;
        sSQL = m_transferSql;
        return m_classRs;
    }
    m_pendingTransfer = 0;
    m_transferCompleted = false;
    if (bAsync) {
        AdoRecordsetPtr rs = GetRsAsync(sSQL, true, false);
        m_transferSql = sSQL;
        m_pendingTransfer = mark;
        started = true;
        return rs;
    }
    AdoRecordsetPtr rs = GetRsAsync(sSQL, false, false);
    m_transferSql = sSQL;
    return rs;
}

bool CAdo::SendData_Frm_To_Db(QWidget* oForm, const QString& sSQL, bool bAsync, const QStringList& sInContainer,
                              QStringList* RV_pWrittenFields)
{
    QString sql = sSQL;
    qsizetype j = 0;
    QString fieldName;
    QString contents;
    AdoRecordsetPtr rs;
    try {
        if (m_transferBusy)
            throw Q4Error(errInvalidProcedureCall,
                          translateText(QStringLiteral("Hay otra transferencia de datos en curso; inténtelo de nuevo")));
        TransferGuard guard(m_transferBusy);
        bool started = false;
        rs = openTransferRecord(oForm, sql, bAsync, pendingSave, started);
        if (started)
            return true;
        if (rs->Eof())
            return false;

        const bool join = sql.toUpper().contains(QLatin1String("JOIN"));
        const qint16 trueValue = m_engine == 0 ? -1 : 1;
        const QVector<TaggedControl> controls = taggedControls(oForm, sInContainer);

        // Every value is converted before any is written: a value that its
        // field refuses stops the save with the row untouched.
        QVector<FieldWrite> writes;
        for (j = 0; j < controls.size(); ++j) {
            const FormControl& c = controls[j].control;
            const TagField tf = tagField(controls[j].tag, join);
            fieldName = tf.field;
            contents = c.text();
            if (!isBoundKind(c.kind()))
                continue;
            const int index = rs->fieldIndex(tf.field);
            if (index < 0)
                continue;  // a Tag that names no column of the query
            const AdoField& f = rs->Fields(index);
            if (f.column().autoIncrement)
                continue;  // identity keys are the engine's
            RawValue raw;
            switch (c.kind()) {
            case FormControl::TextBox:
                raw = textBoxValue(contents, tf.letter, f);
                break;
            case FormControl::ComboBox:
                raw = comboValue(c, tf, f);
                break;
            case FormControl::Label:
                raw = labelValue(contents, tf.letter, f, trueValue);
                break;
            case FormControl::CheckBox:
                raw = RawValue::ofWhole(c.value() == 0 ? 0 : trueValue);
                break;
            default:
                raw = RawValue::ofWhole(c.value());
                break;
            }
            writes.append({tf.field, storable(raw, f, contents), index});
        }
        fieldName.clear();
        contents.clear();

        for (int attempt = 0;; ++attempt) {
            for (const FieldWrite& w : writes) {
                AdoField& f = rs->Fields(w.index);
                if (!sameValue(f.Value(), w.value))
                    f.setValue(w.value);
            }
            if (rs->EditMode() == adEditNone)
                break;
            try {
                rs->Update();
                break;
            } catch (const Q4Error& e) {
                if (e.Number() != errConcurrencyViolation || attempt >= concurrencyRetries)
                    throw;
                // Another program changed the row since it was read: read it
                // again and write this form's values over the new state.
                dropPendingEdit(rs);
                WaitSeconds(concurrencyWait);
                closeIfOpen(rs);
                rs->Open(sql, m_conn.get(), adOpenKeyset, adLockOptimistic, adCmdText);
                if (rs->Eof())
                    throw;
                for (FieldWrite& w : writes)
                    w.index = rs->fieldIndex(w.field);
            }
        }
        if (RV_pWrittenFields) {
            RV_pWrittenFields->clear();
            for (const FieldWrite& w : writes)
                RV_pWrittenFields->append(rs->Fields(w.index).Name());
        }
        closeIfOpen(rs);
        return true;
    } catch (const Q4Error& e) {
        dropPendingEdit(rs);
        closeIfOpen(rs);
        RaiseWithContext(QStringLiteral("CAdo::SendData_Frm_To_Db"),
                         e.Description() + crlf + QStringLiteral("j: ") + QString::number(j) + QStringLiteral(" sCtlTag: ")
                             + fieldName + QStringLiteral(" sCtlContens: ") + contents + crlf + QStringLiteral("SQL= ")
                             + sql,
                         e);
    }
}

namespace {

void showInTextBox(FormControl& c, const QString& v, QChar letter)
{
    if (letter == QLatin1Char('D'))
        c.setText(dateForScreen(v));
    else if (letter == QLatin1Char('H'))
        c.setText(timeForScreen(v));
    else if (letter == QLatin1Char('N'))
        c.setText(v.isEmpty() ? QStringLiteral("0") : v);
    else
        c.setText(v);
}

void showInCombo(FormControl& c, const QString& v, const TagField& tf)
{
    const QChar letter = tf.letter;
    const bool usesItemData = c.listCount() == 0 || comboUsesItemData(c, tf);
    if (usesItemData) {
        if (c.listCount() == 0)
            return;
        if (v.isEmpty()) {
            c.setListIndex(-1);
            return;
        }
        // Every item is visited, so the last one with the id wins.
        int match = -1;
        const QString wanted = v.toUpper();
        for (int i = 0; i < c.listCount(); ++i) {
            if (QString::number(c.itemData(i)) == wanted)
                match = i;
        }
        if (match >= 0)
            c.setListIndex(match);
        return;
    }
    if (c.isDropDownList()) {
        int match = -1;
        for (int i = 0; i < c.listCount(); ++i) {
            if (c.listText(i).compare(v, Qt::CaseInsensitive) == 0)
                match = i;
        }
        if (match >= 0)
            c.setListIndex(match);
        return;
    }
    if (letter == QLatin1Char('D'))
        c.setText(dateForScreen(v));
    else if (letter == QLatin1Char('N'))
        c.setText(v.isEmpty() ? QStringLiteral("0") : v);
    else
        c.setText(v);
}

// Amounts of a double column show two decimals, or as many as the value
// has, so that a label shown and saved again keeps its value. Whole-number
// columns show their digits, beyond the currency range too.
QString amountForLabel(const QString& v, DataTypeEnum type)
{
    if (wholeRange(type))
        return v.isEmpty() ? QStringLiteral("0") : v;
    const QVariant number = Fmt_Nu(v, 0, false);
    if (type != adDouble)
        return vbText(number);
    const Currency amount = number.value<Currency>();
    if (amount.rounded(2) == amount)
        return Fmt_Nu(v, 2, false).toString();
    return amount.toShortString(LocaleSettings::decimalSeparator());
}

void showInLabel(FormControl& c, const QString& v, QChar letter, DataTypeEnum type)
{
    if (letter == QLatin1Char('B'))
        c.setText(vbToBool(v) ? QStringLiteral("SI") : QStringLiteral("NO"));
    else if (letter == QLatin1Char('D'))
        c.setText(dateForScreen(v));
    else if (letter == QLatin1Char('N'))
        c.setText(amountForLabel(v, type));
    else
        c.setText(v);
}

} // namespace

bool CAdo::SendData_Db_To_Frm(QWidget* oForm, const QString& sSQL, bool bAsync, const QStringList& sInContainer)
{
    QString sql = sSQL;
    AdoRecordsetPtr rs;
    try {
        if (m_transferBusy)
            throw Q4Error(errInvalidProcedureCall,
                          translateText(QStringLiteral("Hay otra transferencia de datos en curso; inténtelo de nuevo")));
        TransferGuard guard(m_transferBusy);
        bool started = false;
        rs = openTransferRecord(oForm, sql, bAsync, pendingLoad, started);
        if (started)
            return true;
        if (rs->Eof())
            return false;

        const bool join = sql.toUpper().contains(QLatin1String("JOIN"));
        for (const TaggedControl& tagged : taggedControls(oForm, sInContainer)) {
            FormControl c = tagged.control;
            const FormControl::Kind kind = c.kind();
            if (!isBoundKind(kind))
                continue;
            const TagField tf = tagField(tagged.tag, join);
            int index = rs->fieldIndex(tf.field);
            if (join) {
                const int byColumn = rs->fieldIndex(tf.column);
                if (byColumn >= 0)
                    index = byColumn;
            }
            if (index < 0)
                continue;
            const AdoField& f = rs->Fields(index);
            const QString v = vbText(f.Value());
            switch (kind) {
            case FormControl::TextBox:
                showInTextBox(c, v, tf.letter);
                break;
            case FormControl::ComboBox:
                showInCombo(c, v, tf);
                break;
            case FormControl::Label:
                showInLabel(c, v, tf.letter, f.Type());
                break;
            case FormControl::CheckBox:
                c.setValue(vbToBool(v.isEmpty() ? QStringLiteral("0") : v) ? 1 : 0);
                break;
            default:
                c.setValue(int(vbVal(v)));
                break;
            }
        }
        closeIfOpen(rs);
        return true;
    } catch (const Q4Error& e) {
        closeIfOpen(rs);
        RaiseWithContext(QStringLiteral("CAdo::SendData_Db_To_Frm"), e.Description(), e);
    }
}

void CAdo::finishPendingTransfer(EventStatusEnum adStatus, AdoRecordset* pRecordset)
{
    if (m_pendingTransfer == 0 || m_transferCompleted || !m_classRs || pRecordset != m_classRs.get())
        return;
    const qint32 mark = m_pendingTransfer;
    QWidget* form = m_transferForm.data();
    if (adStatus != adStatusOK || !form) {
        // Nothing to transfer: the open failed (the flag tells the waiter)
        // or the form is gone.
        m_pendingTransfer = 0;
        return;
    }
    m_transferCompleted = true;
    try {
        if (mark == pendingSave)
            SendData_Frm_To_Db(form, QString(), false, QStringList());
        else
            SendData_Db_To_Frm(form, QString(), false, QStringList());
    } catch (const Q4Error& e) {
        m_pendingTransfer = 0;
        m_transferCompleted = false;
        // The completion arrives from the event loop, where an exception
        // cannot travel: the failure becomes the completion's, with its chain.
        try {
            RaiseWithContext(QStringLiteral("CAdo::Conn_ExecuteComplete"), QString(), e);
        } catch (const Q4Error& traced) {
            m_lastError = AdoError();
            m_lastError.Number = traced.Number();
            m_lastError.Description = traced.Description();
            m_lastStatus = adStatusErrorsOccurred;
            bLastQuerySucceded = false;
        }
    }
}
