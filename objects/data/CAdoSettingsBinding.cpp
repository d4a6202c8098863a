// Binding a screen to key/value settings rows: each tagged control is the
// row whose key column holds its Tag.
#include "CAdo.h"
#include "CAdoBinding_p.h"
#include "FormControl.h"

#include "LocaleSettings.h"
#include "MTasks.h"
#include "Notice.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QWidget>

namespace {

bool isSettingKind(FormControl::Kind kind)
{
    return kind == FormControl::TextBox || kind == FormControl::ComboBox || kind == FormControl::Label
        || kind == FormControl::CheckBox;
}

// The letter of a key: its first, after a table part.
QChar keyLetter(const QString& tag)
{
    const QString t = tag.trimmed().toUpper();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QString column = point < 0 ? t : t.mid(point + 1);
    return column.isEmpty() ? QChar() : column.front();
}

QString keyCondition(const QString& rowCondition, const QString& keyColumn, const QString& key)
{
    return rowCondition + QStringLiteral(" AND ") + keyColumn + QLatin1Char('=') + sqlQuote(key);
}

// A settings combo carries ids when its first or second item has one.
bool settingsComboUsesItemData(const FormControl& c)
{
    if (c.listCount() < 1)
        return false;
    return c.itemData(0) != 0 || (c.listCount() > 1 && c.itemData(1) != 0);
}

QString numberText(const QString& text, const QString& key)
{
    Currency amount;
    if (!readUserNumber(text, amount))
        throw refusedValue(errTypeMismatch, key, "No es un número válido", text);
    return amount.toShortString(LocaleSettings::decimalSeparator());
}

// Dates are kept as the digits yyyymmdd, read in the session language's
// order as the loader shows them.
QString dateText(const QString& text, const QString& key)
{
    if (text.trimmed().isEmpty())
        return QString();
    qint32 date = 0;
    if (!readUserDate(text, date))
        throw refusedValue(errTypeMismatch, key, "No es una fecha válida", text);
    return QString::number(date);
}

QString settingText(const FormControl& c)
{
    const QString key = c.tag();
    const QChar letter = keyLetter(key);
    const QString text = c.text();
    switch (c.kind()) {
    case FormControl::TextBox:
        if (text.isEmpty())
            return QString();
        if (letter == QLatin1Char('N')) {
            numberText(text, key);  // refuses what is no number; the text is kept as typed
            return text;
        }
        if (letter == QLatin1Char('D'))
            return dateText(text, key);
        return text.trimmed();
    case FormControl::ComboBox:
        if (settingsComboUsesItemData(c)) {
            const int selected = c.listIndex();
            return selected >= 0 ? QString::number(c.itemData(selected)) : QString();
        }
        if (letter == QLatin1Char('N'))
            return text.trimmed().isEmpty() ? QStringLiteral("0") : numberText(text, key);
        if (letter == QLatin1Char('D'))
            return dateText(text, key);
        return text.trimmed();
    case FormControl::Label: {
        const QString u = text.trimmed().toUpper();
        if (u == QLatin1String("SI") || u == QLatin1String("YES"))
            return QStringLiteral("1");
        if (u == QLatin1String("NO"))
            return QStringLiteral("0");
        if (letter == QLatin1Char('N'))
            return text.trimmed().isEmpty() ? QStringLiteral("0") : numberText(text, key);
        if (letter == QLatin1Char('D'))
            return dateText(text, key);
        return text.trimmed();
    }
    case FormControl::CheckBox:
        return QString::number(c.value());
    default:
        return QString();
    }
}

// The part of the row condition that names the row's owner: what follows
// its first "=", up to a second one ("nIdSucursal=3" gives "3").
QString conditionValue(const QString& rowCondition)
{
    const qsizetype first = rowCondition.indexOf(QLatin1Char('='));
    if (first < 0)
        return QString();
    const qsizetype second = rowCondition.indexOf(QLatin1Char('='), first + 1);
    return second < 0 ? rowCondition.mid(first + 1) : rowCondition.mid(first + 1, second - first - 1);
}

void showSetting(FormControl& c, const QString& stored)
{
    const QChar letter = keyLetter(c.tag());
    switch (c.kind()) {
    case FormControl::TextBox:
        c.setText(letter == QLatin1Char('D') ? dateForScreen(stored) : stored);
        break;
    case FormControl::ComboBox:
        if (settingsComboUsesItemData(c)) {
            const QString wanted = stored.trimmed();
            for (int i = 0; i < c.listCount(); ++i) {
                if (QString::number(c.itemData(i)) == wanted) {
                    c.setListIndex(i);
                    break;
                }
            }
        } else if (c.isDropDownList()) {
            for (int i = 0; i < c.listCount(); ++i) {
                if (c.listText(i).compare(stored, Qt::CaseInsensitive) == 0) {
                    c.setListIndex(i);
                    break;
                }
            }
        } else {
            c.setText(letter == QLatin1Char('D') ? dateForScreen(stored) : stored);
        }
        break;
    case FormControl::Label:
        if (letter == QLatin1Char('B'))
            c.setText(vbToBool(stored) ? QStringLiteral("SI") : QStringLiteral("NO"));
        else if (letter == QLatin1Char('D'))
            c.setText(dateForScreen(stored));
        else
            c.setText(stored);
        break;
    case FormControl::CheckBox:
        c.setValue(vbToBool(stored) ? 1 : 0);
        break;
    default:
        break;
    }
}

} // namespace

bool CAdo::SendData_Frm_To_Db_2(QWidget* oForm, const QString& SqlUpdStrTabla, const QString& SqlUpdWhere,
                                const QString& SqlUpdStrDato, const QString& SqlUpdStrValor,
                                const QString& sNewRecOnFieldName, const QString& sNewRecOnFieldValue,
                                QStringList* RV_pWarnings)
{
    Q_UNUSED(sNewRecOnFieldName)
    Q_UNUSED(sNewRecOnFieldValue)
    try {
        // Every value is read before any is written: a value that cannot be
        // kept stops the save with the page as it was.
        QVector<FormControl> controls;
        QStringList values;
        for (QWidget* w : FormControl::controlsOf(oForm)) {
            FormControl c(w);
            if (c.tag().isEmpty() || !isSettingKind(c.kind()))
                continue;
            values << settingText(c);
            controls << c;
        }

        QVector<FormControl> missing;
        for (qsizetype i = 0; i < controls.size(); ++i) {
            const QString condition = keyCondition(SqlUpdWhere, SqlUpdStrDato, controls[i].tag());
            // An update that meets no row tells that the key has none.
            if (RecUpdate(SqlUpdStrTabla, SqlUpdStrValor, sqlQuote(values[i]), condition) == 0)
                missing << controls[i];
        }

        for (const FormControl& c : missing) {
            const QString warning =
                c.tag()
                + Translate(QStringLiteral(" -> El valor para esta variable no se encuentra en la tabla. Variable/Tabla: "))
                + SqlUpdStrDato + QLatin1Char('/') + SqlUpdStrTabla + conditionValue(SqlUpdWhere);
            if (RV_pWarnings)
                *RV_pWarnings << warning;
            else
                Notice::show(QMessageBox::Warning, Translate(QStringLiteral("Aviso")), warning);
            c.widget()->setFocus();
        }
        return true;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::SendData_Frm_To_Db_2"), e.isTraced() ? QString() : e.Description(), e);
    }
}

bool CAdo::SendData_Db_To_Frm_2(QWidget* oForm, const QString& SQLGetStrTabla, const QString& SQLGetWhere,
                                const QString& SQLGetStrDato, const QString& SQLGetStrValor)
{
    try {
        for (QWidget* w : FormControl::controlsOf(oForm)) {
            FormControl c(w);
            if (c.tag().isEmpty() || !isSettingKind(c.kind()))
                continue;
            const QVariant stored = GetValue(SQLGetStrTabla, keyCondition(SQLGetWhere, SQLGetStrDato, c.tag()),
                                             QVariant(SQLGetStrValor));
            showSetting(c, vbText(stored));
        }
        return true;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::SendData_Db_To_Frm_2"), e.isTraced() ? QString() : e.Description(), e);
    }
}
