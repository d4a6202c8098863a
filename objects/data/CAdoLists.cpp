// Filling the combo and list boxes of the screens from queries and fixed texts.
#include "CAdo.h"
#include "CAdoBinding_p.h"
#include "FormControl.h"

#include "MTasks.h"
#include "Q4Error.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QWidget>

namespace {

// Fills list controls from the rows of a query or from a fixed list of texts. The query versions
// pass their SQL through SQL_Mutate, run it, gather the rows into a vector and close the record
// set before the control is changed. An item can carry a whole number beside its text, and that
// number or the text can then be used to preselect an entry. Errors are raised again with the
// control's name and, for queries, the SQL in the state it had reached.
const QString crlf = QStringLiteral("\r\n");

// Access does not name this error; the platform's number for a member that
// the object does not have.
constexpr qint32 errObjectLacksMember = 438;

// Called before a query is run, so a missing or unsuitable control raises its error without any
// trip to the database.
FormControl listControl(QWidget* ctl)
{
    FormControl c(ctl);
    if (!ctl)
        throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    if (!c.isList())
        throw Q4Error(errObjectLacksMember, QStringLiteral("Object doesn't support this property or method"));
    return c;
}

// Text made only of blanks is not empty here, because nothing is trimmed before the test.
bool isNullOrEmpty(const QVariant& v)
{
    return vbIsEmpty(v) || vbIsNull(v) || vbText(v).isEmpty();
}

// The data stays 0 for items that carry no number; putItems then does not store it at all.
struct ListItem
{
    QString text;
    qint64 data = 0;
};

// An id, or a telephone number written with blanks, dashes and
// parentheses, as the whole number that the item carries.
qint64 itemDataOf(const QVariant& value)
{
    // "(91) 555-12 34" becomes "915551234" and is stored as 915551234. The error text below quotes
    // the value as it was before these characters were removed.
    QString text = vbText(value);
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('-'));
    text.remove(QLatin1Char('('));
    text.remove(QLatin1Char(')'));
    qint64 data = 0;
    if (!leadingWholeNumber(text, data))
        throw Q4Error(errDataOverflow, translateText(QStringLiteral("El número no cabe en los datos del elemento"))
                                           + QStringLiteral(": \"") + vbText(value) + QLatin1Char('"'));
    return data;
}

// The items go in once the query has been read whole, so that a failure
// leaves the control as it was rather than half filled.
void putItems(FormControl& c, const QVector<ListItem>& items, bool clearFirst, bool withData)
{
    // Without clearing, the new items join those already in the list.
    if (clearFirst)
        c.clear();
    for (const ListItem& item : items) {
        // The index comes from the control and not from a loop counter, since the list may already
        // hold items when it was not cleared.
        const int index = c.addItem(item.text);
        if (withData)
            c.setItemData(index, item.data);
    }
}

// The state is tested as a bit, so an open record set is recognised even if other state bits are
// set with it. A null pointer is accepted.
void closeIfOpen(const AdoRecordsetPtr& rs)
{
    if (rs && (rs->State() & adStateOpen))
        rs->Close();
}

} // namespace

// The named copy is a non-const lvalue, so the call below picks the QString& overload instead of
// calling this one again. The caller's text stays unchanged.
qint32 CAdo::FillControl(QWidget* Ctl, const QString& sSQL, bool bChooseFirstItem, bool bClearFirst)
{
    QString sql = sSQL;
    return FillControl(Ctl, sql, bChooseFirstItem, bClearFirst);
}

// Lists the first field of each row, without item data. The caller's sSQL is overwritten with the
// statement that SQL_Mutate returns.
qint32 CAdo::FillControl(QWidget* Ctl, QString& sSQL, bool bChooseFirstItem, bool bClearFirst)
{
    try {
        FormControl c = listControl(Ctl);
        sSQL = SQL_Mutate(sSQL);
        AdoRecordsetPtr rs = runStatement(sSQL);
        QVector<ListItem> items;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant v = rs->Fields(0).Value();
            if (!isNullOrEmpty(v))
                items.append({vbText(v).trimmed(), 0});
        }
        // Taken from the record set, and before it is closed, not from the items: rows skipped for
        // an empty value still count, so the result can exceed the number of items added.
        const qint32 count = rs->RecordCount();
        closeIfOpen(rs);
        putItems(c, items, bClearFirst, false);
        // When the list was not cleared, entry 0 may be one that was there before this call.
        if (c.listCount() > 0 && bChooseFirstItem)
            c.setListIndex(0);
        return count;
    } catch (const Q4Error& e) {
        // A traced error adds no description of its own here; any other puts its description in
        // front of the control's name.
        RaiseWithContext(QStringLiteral("CAdo::FillControl"),
                         (e.isTraced() ? QString() : e.Description() + crlf) + QStringLiteral("Control: ")
                             + (Ctl ? Ctl->objectName() : QString()) + crlf + QStringLiteral("SQL=") + sSQL,
                         e);
    }
}

qint32 CAdo::FillControl2(QWidget* Ctl, const QString& sSQL, const QString& sShowField, const QString& sItemDataField,
                          bool bAddItemDataToText, bool bChooseFirstItem, const QString& sChooseItemdataOrText,
                          bool bClearFirst)
{
    QString sql = sSQL;
    return FillControl2(Ctl, sql, sShowField, sItemDataField, bAddItemDataToText, bChooseFirstItem,
                        sChooseItemdataOrText, bClearFirst);
}

// Shows one field or several comma-separated ones, and stores sItemDataField as each item's
// number. As in FillControl, sSQL comes back changed.
qint32 CAdo::FillControl2(QWidget* Ctl, QString& sSQL, const QString& sShowField, const QString& sItemDataField,
                          bool bAddItemDataToText, bool bChooseFirstItem, const QString& sChooseItemdataOrText,
                          bool bClearFirst)
{
    try {
        FormControl c = listControl(Ctl);
        // A text without a blank is taken as a table name: "zones" becomes "SELECT * FROM zones".
        if (!sSQL.contains(QLatin1Char(' ')))
            sSQL = QStringLiteral("SELECT * FROM ") + sSQL;
        sSQL = SQL_Mutate(sSQL);
        AdoRecordsetPtr rs = runStatement(sSQL);

        const bool severalColumns = sShowField.contains(QLatin1Char(','));
        const QStringList shown = sShowField.split(QLatin1Char(','));
        QVector<int> shownIndex;
        // Names are turned into positions once, before the loop, so each row is read by index.
        // split gives at least one part even for an empty text, which is what makes front() valid
        // below.
        for (const QString& name : shown)
            shownIndex << rs->Fields(name.trimmed()).index();
        const int dataIndex = rs->Fields(sItemDataField).index();

        QVector<ListItem> items;
        for (; !rs->Eof(); rs->MoveNext()) {
            QString text;
            if (severalColumns) {
                QStringList parts;
                for (int i : shownIndex)
                    parts << vbText(rs->Fields(i).Value());
                // The fields become tab-separated columns. Trimming strips tabs too, so a row
                // whose shown fields are all empty ends as an empty text and is skipped.
                // bAddItemDataToText has no effect in this branch.
                text = parts.join(QLatin1Char('\t')).trimmed();
                if (text.isEmpty())
                    continue;
            } else {
                const QVariant v = rs->Fields(shownIndex.front()).Value();
                if (isNullOrEmpty(v))
                    continue;  // the row is not listed, though it is counted
                // With the number 7 and the text "Norte" the item reads "7) Norte".
                text = bAddItemDataToText
                    ? (vbText(rs->Fields(dataIndex).Value()) + QStringLiteral(") ") + vbText(v)).trimmed()
                    : vbText(v).trimmed();
            }
            // Reached only by rows that are listed, so a skipped row cannot raise the overflow
            // error.
            items.append({text, itemDataOf(rs->Fields(dataIndex).Value())});
        }
        const qint32 count = rs->RecordCount();
        closeIfOpen(rs);
        putItems(c, items, bClearFirst, true);

        if (c.listCount() > 0) {
            // Choosing the first item takes precedence over sChooseItemdataOrText.
            if (bChooseFirstItem) {
                c.setListIndex(0);
            } else if (!sChooseItemdataOrText.isEmpty()) {
                const QString wanted = sChooseItemdataOrText.trimmed();
                double number = 0;
                // A text that reads as a number is compared with the item data only, never with
                // the item texts; any other text is compared with the texts, ignoring case.
                const bool numeric = vbLocaleNumber(wanted, number);
                qint64 wantedData = 0;
                // Whole numbers are compared as 64-bit integers, because a double cannot tell
                // neighbouring values apart above 2^53. If the two readings differ, say 12 against
                // 12.5, the comparison is made in double.
                const bool whole = numeric && leadingWholeNumber(wanted, wantedData) && double(wantedData) == number;
                for (int i = 0; i < c.listCount(); ++i) {
                    const bool match = numeric ? (whole ? c.itemData(i) == wantedData : double(c.itemData(i)) == number)
                                               : c.listText(i).trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
                    if (match) {
                        // The first match wins. With no match the selection is not touched.
                        c.setListIndex(i);
                        break;
                    }
                }
            }
        }
        return count;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::FillControl2"),
                         (e.isTraced() ? QString() : e.Description() + crlf) + QStringLiteral("Control: ")
                             + (Ctl ? Ctl->objectName() : QString()) + crlf + QStringLiteral("SQL=") + sSQL,
                         e);
    }
}

// Replaces the whole list with the given texts and selects sChooseText, if there is one, ignoring
// case.
void CAdo::FillControl3(QWidget* Ctl, const QString& sChooseText, const QStringList& sValues)
{
    try {
        FormControl c = listControl(Ctl);
        QVector<ListItem> items;
        // The ampersand goes before translation, so "&Abrir" is looked up as "Abrir". The copy is
        // needed because remove changes the string it is called on.
        for (const QString& value : sValues)
            items.append({Translate(QString(value).remove(QLatin1Char('&'))), 0});
        putItems(c, items, true, false);
        if (!sChooseText.isEmpty()) {
            // The comparison is with the translated texts in the control, so sChooseText has to be
            // in the language shown.
            const QString wanted = sChooseText.trimmed();
            for (int i = 0; i < c.listCount(); ++i) {
                if (c.listText(i).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
                    c.setListIndex(i);
                    break;
                }
            }
        }
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::FillControl3"),
                         (e.isTraced() ? QString() : e.Description() + crlf) + QStringLiteral("Control: ")
                             + (Ctl ? Ctl->objectName() : QString()) + crlf,
                         e);
    }
}
