// The record set print of the data object: a query as a titled table.
#include "CAdo.h"

#include "MTasks.h"
#include "PageBand.h"
#include "PrintDocument.h"
#include "PrintPage.h"
#include "PrintTableFormat.h"
#include "Q4Error.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QDate>

namespace {

// Prints the result of a query as a table with a title, page bands and optional closing comments.
// The column format decides the page orientation before the document starts, and the same format
// later lays out the table. The query runs once the title is printed, and its rows are turned into
// text cell by cell. Font settings live in the shared PrintDocument, so each step leaves them as
// the next one needs them. The side margin is in twips: 800 is about 14 mm.
constexpr qreal sideMargin = 800;
constexpr qreal commentRuleLength = 10000;
// Light yellow behind every second record.
const QColor alternateShade(0xFF, 0xFF, 0xC0);

// Whole and decimal columns named "Fec..." hold dates as yyyymmdd.
bool holdsStoredDate(const AdoField& field)
{
    // adDouble is not in the list, so a "Fec..." column of that type is printed as a number with
    // two decimals.
    switch (field.Type()) {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adUnsignedInt:
    case adBigInt:
    case adNumeric:
        return field.Name().startsWith(QLatin1String("FEC"), Qt::CaseInsensitive);
    default:
        return false;
    }
}

// The words are translated once by the caller and handed down, since Translate belongs to CAdo and
// these helpers are free functions.
struct YesNo
{
    QString yes;
    QString no;
};

// The order of the tests matters: Null and Empty give a blank cell before any formatting, and
// stored dates are caught before the switch, whose default would print 20240315 as a plain number.
QString cellText(const AdoField& field, const YesNo& words)
{
    const QVariant value = field.Value();
    if (vbIsNull(value) || vbIsEmpty(value))
        return QString();
    if (holdsStoredDate(field))
        return vbText(Fmt_DateTime(efd_Date_NumToStr, value));
    switch (field.Type()) {
    case adDouble:
        return vbText(Fmt_Nu(value, 2));
    case adBoolean:
        return vbToBool(value) ? words.yes : words.no;
    default:
        return vbText(value);
    }
}

// Today is built as a yyyymmdd number, such as 20240315, so that it gets the same date format as
// the stored dates in the table.
QString todayAsText()
{
    return vbText(Fmt_DateTime(efd_Date_NumToStr, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt()));
}

// Columns wider together than an upright page turn it sideways.
void chooseOrientation(PrintDocument& vp, const QString& sColFmt)
{
    PrintPage portrait;
    portrait.pageSize = vp.pageSize();
    // Both margins come off the width. An A4 page is about 11906 twips wide, which leaves 10306:
    // columns adding up to 10500 turn the page, and columns that fit exactly do not. An
    // orientation already set is never turned back to portrait.
    const qreal portraitWidth = portrait.sizeTwips().width() - 2 * sideMargin;
    if (PrintTableFormat::totalWidth(PrintTableFormat::columns(sColFmt)) > portraitWidth)
        vp.setOrientation(QPageLayout::Landscape);
}

void printPageBands(PrintDocument& vp, const QString& sHdrLeftPart)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7.5);
    vp.setHeader(PageBand(sHdrLeftPart, QString(), todayAsText(), font));
    // The line break at the start puts the page number on the second line of the footer.
    vp.setFooter(PageBand(QString(), QStringLiteral("\nPágina ") + PageBand::pageNumberField, QString(), font));
}

// The underline is switched off again so that it does not carry over to the text that follows.
void printTitle(PrintDocument& vp, const QString& sReportTitle)
{
    vp.setFontUnderline(true);
    vp.paragraph(sReportTitle);
    vp.setFontUnderline(false);
}

// Headings are the field names of the query, while the layout comes from sColFmt.
void printRecords(PrintDocument& vp, AdoRecordset& rs, const QString& sColFmt, bool bInTable, bool bAlternColors,
                  const YesNo& words)
{
    QStringList names;
    for (int i = 0; i < rs.FieldCount(); ++i)
        names << rs.Fields(i).Name();
    // Bold and underline are on only while the table is begun with its headings, and off before
    // the first row is added.
    vp.setFontBold(true);
    vp.setFontUnderline(true);
    vp.beginTable(PrintTableFormat::columns(sColFmt), names,
                  bInTable ? PrintDocument::AllBorders : PrintDocument::NoBorder);
    vp.setFontUnderline(false);
    vp.setFontBold(false);

    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << cellText(rs.Fields(i), words);
        // Positions count from 1, so with bAlternColors records 2, 4, 6 and so on are shaded. The
        // others get an invalid QColor, which stands for no colour.
        const bool evenPosition = rs.AbsolutePosition() % 2 == 0;
        vp.addTableRow(cells, bAlternColors && evenPosition ? alternateShade : QColor());
    }
    vp.endTable();
}

void printFinalComments(PrintDocument& vp, const QString& sFinalComments)
{
    vp.horizontalRule(commentRuleLength);
    vp.paragraph(sFinalComments);
    vp.horizontalRule(commentRuleLength);
}

} // namespace

// Returns an empty QVariant on success; failures are raised as errors. The caller's sSQL is
// replaced by the statement that SQL_Mutate returns.
QVariant CAdo::FillVsPrinterWithData(PrintDocument& vp, const QString& sHdrLeftPart, const QString& sFinalComments,
                                     const QString& sReportTitle, bool bInTable, QString& sSQL, bool bAlternColors,
                                     const QString& sColFmt)
{
    try {
        // The orientation is settled before startDoc.
        chooseOrientation(vp, sColFmt);
        vp.startDoc();
        // Size 14 is for the title; it drops to 8 below, before the table or the "no data" line is
        // printed.
        vp.setFont(QFont(QStringLiteral("Courier New"), 14));
        printPageBands(vp, sHdrLeftPart);
        vp.setMarginLeft(sideMargin);
        vp.setMarginRight(sideMargin);
        printTitle(vp, sReportTitle);
        vp.setFontSize(8);

        sSQL = SQL_Mutate(sSQL);
        AdoRecordsetPtr rs = runStatement(sSQL);
        if (rs->Eof()) {
            vp.paragraph(QStringLiteral("No existen datos disponibles."));
        } else {
            const YesNo words{Translate(QStringLiteral("Sí")), Translate(QStringLiteral("No"))};
            printRecords(vp, *rs, sColFmt, bInTable, bAlternColors, words);
        }
        if (rs->State() & adStateOpen)
            rs->Close();

        // The comments are printed even when the query gave no rows.
        if (!sFinalComments.isEmpty())
            printFinalComments(vp, sFinalComments);
        vp.endDoc();
        return QVariant();
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::FillVsPrinterWithData"), QString(), e);
    }
}
