// Exports of a record set: the record-set XML (and back), an HTML table, a
// separated text and the tab-separated text that a spreadsheet opens.
//
// Files are written in the system's code page, which is UTF-8 here, with
// CR LF line ends. Every file is written whole into a temporary file beside
// it that then takes its place, so a file that cannot be written, or an
// export that fails half-way, leaves what was there before.
#include "CAdo.h"

#include "WaitCursor.h"

#include "MTasks.h"
#include "Notice.h"
#include "Q4Error.h"
#include "RowsetXml.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

namespace {

// The runtime's "Path/File access error", which the writers answer with a message.
constexpr qint32 errPathFileAccess = 75;

const char* const noCurrentRecord =
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.";
const QByteArray utf8Bom("\xEF\xBB\xBF");
const QLatin1String crlf("\r\n");

[[noreturn]] void fileAccessError()
{
    throw Q4Error(errPathFileAccess, QStringLiteral("Path/File access error"));
}

// The file replaced by `bytes` in one step.
void writeFile(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        fileAccessError();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fileAccessError();
    if (file.write(bytes) != bytes.size())
        fileAccessError();
    if (!file.commit())
        fileAccessError();
}

QByteArray existingContents(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        fileAccessError();
    return file.readAll();
}

AdoRecordset& requireRecordset(const AdoRecordsetPtr& rs)
{
    if (!rs)
        throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    return *rs;
}

// The first record, for the exports that have nothing to write without one.
void moveToFirstRecord(AdoRecordset& rs)
{
    rs.MoveFirst();
    if (rs.Eof())
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
}

QString htmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        case '\r':
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("<BR>");
            break;
        case '\n': out += QLatin1String("<BR>"); break;
        default: out += c;
        }
    }
    return out;
}

// A value of a separated text: in double quotes, its own quotes doubled,
// when it holds the separator, a quote or a line break; as it is otherwise.
QString separatedText(const QString& text, const QString& separator)
{
    const bool quote = (!separator.isEmpty() && text.contains(separator)) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quote)
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// A cell of the spreadsheet text: line breaks inside it go (a CR LF pair
// disappears, a lone CR or LF and a tab become a blank) so that a cell
// never splits a line or a column, and a quote puts the cell in quotes.
QString spreadsheetCell(const QString& text)
{
    QString cell = text;
    cell.remove(QLatin1String("\r\n"));
    cell.replace(QLatin1Char('\r'), QLatin1Char(' '));
    cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
    cell.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (cell.contains(QLatin1Char('"')))
        return QLatin1Char('"') + cell.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return cell;
}

// Spreadsheet programs take a text file that begins with the capitals "ID"
// for another format, so the first header cell "ID" becomes "Id".
QString firstHeaderCell(const QString& name)
{
    if (name.startsWith(QLatin1String("ID")) && (name.size() == 2 || name.at(2) == QLatin1Char(' ')))
        return QStringLiteral("Id") + name.mid(2);
    return name;
}

// The grid passes the two-digit positions (from 1) of its hidden columns,
// each framed by bars ("|02|05|").
bool isHiddenColumn(int position, const QString& hiddenColumns)
{
    const QString number = QString::number(position).rightJustified(2, QLatin1Char('0'));
    const QStringList items = hiddenColumns.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        if (item.trimmed() == number)
            return true;
    }
    return false;
}

QString valueText(const QVariant& v)
{
    if (!v.isValid() || vbIsNull(v))
        return QString();
    return vbText(v);
}

// A file that cannot be written ends the export with the message and
// False; every other error climbs with the member's name.
bool exportFailed(CAdo& ado, const QString& procedure, const Q4Error& e)
{
    if (e.Number() != errPathFileAccess)
        RaiseWithContext(procedure, QString(), e);
    Notice::show(QMessageBox::Critical, ado.Translate(QStringLiteral("Aviso")),
                 ado.Translate(QStringLiteral("Archivo no encontrado.")));
    return false;
}

} // namespace

bool CAdo::SendData_Rs_To_Xml(const AdoRecordsetPtr& pRecordset, const QString& sPathXml)
{
    WaitCursor wait;
    try {
        AdoRecordset& rs = requireRecordset(pRecordset);
        // Only for the warning about a bare network share: the file itself
        // is replaced in one step.
        FileExistsCheck(sPathXml, 32, true);
        writeFile(sPathXml, RowsetXml::write(rs));
        return true;
    } catch (const Q4Error& e) {
        return exportFailed(*this, QStringLiteral("CAdo::SendData_Rs_To_Xml"), e);
    }
}

AdoRecordsetPtr CAdo::SendData_Xml_To_Rs(const QVariant& sPathXml)
{
    try {
        const QString path = sPathXml.toString();
        QFile file(path);
        if (!file.exists())
            throw Q4Error(errFileNotFound, QStringLiteral("File not found: ") + path);
        if (!file.open(QIODevice::ReadOnly))
            throw Q4Error(errPathFileAccess, QStringLiteral("Path/File access error: ") + path);
        AdoResult result = RowsetXml::read(file.readAll());
        auto rs = std::make_shared<AdoRecordset>();
        rs->attachResult(std::move(result), m_conn.get(), path);
        return rs;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::SendData_Xml_To_Rs"), QString(), e);
    }
}

bool CAdo::SendData_Rs_To_Html(const AdoRecordsetPtr& pRecordset, const QString& sPathHtml,
                               const QVariant& vableAttribs, const QVariant& vNullValues, bool bShowFieldNames)
{
    WaitCursor wait;
    try {
        AdoRecordset& rs = requireRecordset(pRecordset);
        // Both are markup the caller chose (the default Null is an entity).
        const QString attributes = vbText(vableAttribs);
        QString nullText = valueText(vNullValues);
        if (nullText.isEmpty())
            nullText = QStringLiteral("&nbsp;");

        moveToFirstRecord(rs);
        QString html = QStringLiteral("<TABLE ") + attributes + QLatin1Char('>') + crlf;
        if (bShowFieldNames) {
            html += QStringLiteral("\t<THEAD>") + crlf + QStringLiteral("\t<TR>") + crlf;
            for (int i = 0; i < rs.FieldCount(); ++i)
                html += QStringLiteral("\t\t<TH>") + htmlText(rs.Fields(i).Name()) + QStringLiteral("</TH>") + crlf;
            html += QStringLiteral("\t</TR>") + crlf + QStringLiteral("\t</THEAD>") + crlf;
        }
        while (!rs.Eof()) {
            html += QStringLiteral("\t<TR>") + crlf;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QVariant v = rs.Fields(i).Value();
                const bool isNull = !v.isValid() || vbIsNull(v);
                html += QStringLiteral("\t\t<TD>") + (isNull ? nullText : htmlText(vbText(v))) + QStringLiteral("</TD>")
                    + crlf;
            }
            html += QStringLiteral("\t</TR>") + crlf;
            rs.MoveNext();
        }
        html += QStringLiteral("</TABLE>") + crlf;

        // Appended: each export adds its table to what the file holds. A new
        // file starts with the mark that tells a browser its encoding.
        const QByteArray before = existingContents(sPathHtml);
        writeFile(sPathHtml, (before.isEmpty() ? utf8Bom : before) + html.toUtf8());
        return true;
    } catch (const Q4Error& e) {
        return exportFailed(*this, QStringLiteral("CAdo::SendData_Rs_To_Html"), e);
    }
}

bool CAdo::SendData_Rs_To_Txt(const AdoRecordsetPtr& pRecordset, const QString& sPathTxt, const QString& sSeparador)
{
    WaitCursor wait;
    try {
        AdoRecordset& rs = requireRecordset(pRecordset);
        moveToFirstRecord(rs);
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << separatedText(rs.Fields(i).Name(), sSeparador);
        QString text = cells.join(sSeparador) + crlf;
        while (!rs.Eof()) {
            cells.clear();
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << separatedText(valueText(rs.Fields(i).Value()).trimmed(), sSeparador);
            text += cells.join(sSeparador) + crlf;
            rs.MoveNext();
        }
        writeFile(sPathTxt, text.toUtf8());
        return true;
    } catch (const Q4Error& e) {
        return exportFailed(*this, QStringLiteral("CAdo::SendData_Rs_To_Txt"), e);
    }
}

bool CAdo::SendData_Rs_To_Xls(const AdoRecordsetPtr& pRecordset, const QString& sPathXls, const QString& strHiddenCols)
{
    WaitCursor wait;
    try {
        AdoRecordset& rs = requireRecordset(pRecordset);
        rs.MoveFirst();
        if (rs.Eof()) {
            // Nothing is written: the file keeps what it held.
            Notice::show(QMessageBox::Critical, Translate(QStringLiteral("Aviso")),
                         Translate(QStringLiteral("Tabla vacía.")));
            return false;
        }
        QVector<int> visible;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            if (!isHiddenColumn(i + 1, strHiddenCols))
                visible << i;
        }
        const QString yes = Translate(QStringLiteral("Sí"));
        const QString no = Translate(QStringLiteral("No"));

        QStringList cells;
        for (int i : visible) {
            const QString name = rs.Fields(i).Name();
            cells << spreadsheetCell(cells.isEmpty() ? firstHeaderCell(name) : name);
        }
        QString text = cells.join(QLatin1Char('\t')) + crlf;
        while (!rs.Eof()) {
            cells.clear();
            for (int i : visible) {
                AdoField& field = rs.Fields(i);
                const QVariant v = field.Value();
                if (field.Type() == adBoolean && v.isValid() && !vbIsNull(v))
                    cells << (vbToBool(v) ? yes : no);
                else
                    cells << spreadsheetCell(valueText(v));
            }
            text += cells.join(QLatin1Char('\t')) + crlf;
            rs.MoveNext();
        }
        // The mark tells the spreadsheet program the text's encoding.
        writeFile(sPathXls, utf8Bom + text.toUtf8());
        return true;
    } catch (const Q4Error& e) {
        return exportFailed(*this, QStringLiteral("CAdo::SendData_Rs_To_Xls"), e);
    }
}
