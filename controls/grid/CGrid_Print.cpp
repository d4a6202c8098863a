/*
 * Prints the whole list behind the grid, not just the page on screen. SendData_Grid_To_VsPrinter
 * derives the printed columns from the grid's widths, sets up the document, then reads a recordset
 * of its own row by row, turning each value into text with printedText. Signals tell the parent
 * about progress, and an Escape noted by EscapeWatch ends the run between two records. A finished
 * document goes to showPrintedList, which hands it to m_listPreview if one is set and otherwise
 * opens the preview dialog.
 */
#include "CGrid.h"

#include "FlexGrid.h"
#include "Notice.h"
#include "PageBand.h"
#include "PrintDocument.h"
#include "PrintPreviewDialog.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"
#include "VbConvert.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QPrinterInfo>

#include <cmath>

using namespace Q4Controls;

namespace {

constexpr qreal sideMargin = 800;
// Every second record of a list printed with shading.
const QColor shadeColour(0xF0, 0xF0, 0xF0);

// Notes an Escape typed anywhere in the program while a list prints: the
// only way the user has to stop it.
class EscapeWatch : public QObject
{
public:
    // Installed on the application object, the filter sees key presses whichever widget has the
    // focus. The destructor takes it off again, so an early return or an exception while printing
    // leaves no filter behind.
    EscapeWatch() { qApp->installEventFilter(this); }
    ~EscapeWatch() override { qApp->removeEventFilter(this); }
    bool pressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_pressed = true;
        // False lets the event go on to its receiver: the watch only takes note and swallows
        // nothing.
        return false;
    }

private:
    bool m_pressed = false;
};

QString todayAsText()
{
    // The formatter gets the day as one whole number, year * 10000 + month * 100 + day, the form
    // the grid's date columns are also converted from.
    return vbText(MTasks::Fmt_DateTime(efd_Date_NumToStr, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt()));
}

Qt::Alignment printAlignment(eColCtl kind)
{
    switch (kind) {
    case ctl_Check:
        return Qt::AlignHCenter;
    case ctl_MonthDate:
    case ctl_Date:
    case ctl_Money:
    case ctl_Decimal2:
    case ctl_Decimal3:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// Takes the words for true first, then any number but 0: "-1" and "1" give true, while "0", an
// empty text and any other word give false.
bool isTrueValue(const QVariant& value)
{
    const QString text = vbText(value);
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    // The embedded engine keeps true as -1, the server as 1: any number
    // other than 0 is true, as the screen shows it.
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && number != 0;
}

// Leaves the document justified, so a caller that prints more text afterwards has to set its own
// alignment again.
void printComments(PrintDocument& vp, const QString& comments, qreal ruleLength)
{
    vp.setTextAlign(Qt::AlignJustify);
    vp.horizontalRule(ruleLength);
    vp.paragraph(comments);
    vp.horizontalRule(ruleLength);
}

} // namespace

QString CGrid::printedText(qint32 col, const QVariant& value) const
{
    // A check column always prints one of its two texts, so a null there reads as m_no; in the
    // other columns a null prints as blank.
    if (value.isNull() || !value.isValid())
        return ColCtl(col) == ctl_Check ? m_no : QString();
    switch (ColCtl(col)) {
    case ctl_Check:
        return isTrueValue(value) ? m_yes : m_no;
    case ctl_MonthDate:
    case ctl_Date:
        return vbText(MTasks::Fmt_DateTime(efd_Date_NumToStr, value));
    case ctl_Money:
    case ctl_Decimal2:
    case ctl_Decimal3:
        return vbText(MTasks::Fmt_Nu(value, 2, false));
    default:
        return vbText(value);
    }
}

// The return value is an empty string on every path, so it tells nothing about success.
// sReportTitle is changed in place: the caller gets the translated title back.
QString CGrid::SendData_Grid_To_VsPrinter(PrintDocument& Vp, const QString& sPrinter, QString& sReportTitle,
                                          const QString& sHdrLeftPart, const QString& sPreviComments,
                                          const QString& sFinalComments, bool bInTable, bool bAlternColors,
                                          bool bAllowLandscape, const QString& sFontName, qint32 nFontSize,
                                          const QString& sColsExcepted, qint32 nPageWidth, qint32 eExportFormat)
{
    Q_UNUSED(eExportFormat)
    AdoRecordsetPtr rs;
    try {
        if (EmptyGrid())
            return QString();
        EscapeWatch escape;
        sReportTitle = CEntry::Translate(sReportTitle);
        const QStringList excepted = sColsExcepted.split(QLatin1Char(','));

        // Printed widths share the page as the columns share the grid.
        const qint32 cols = m_fg->Cols();
        // At least 1, because the width is a divisor below.
        const double gridWidth = qMax(1, m_fg->WidthTwips());
        QVector<qint32> printed;
        QVector<PrintColumn> columns;
        QStringList titles;
        double percentTotal = 0;
        // Column 0 is left out, as it holds the row marker and no field. With a grid 8000 wide and
        // nPageWidth 10000, a column of 2000 is 25 percent and prints 2500 wide. An excepted
        // column is set to 0 percent and, like one of no width on screen, gets no place in the
        // three lists, which must stay in step.
        for (qint32 i = 1; i < cols; ++i) {
            double p = m_fg->ColWidth(i) * 100.0 / gridWidth;
            for (const QString& item : excepted) {
                if (!item.trimmed().isEmpty() && vbVal(item) == i)
                    p = 0;
            }
            percentTotal += p;
            const qreal width = nPageWidth * p / 100.0;
            if (width <= 0)
                continue;
            printed << i;
            columns << PrintColumn{width, printAlignment(ColCtl(i))};
            titles << m_fg->TextMatrix(0, i);
        }

        // The sum passes 100 when the columns are wider than the grid: 5000 and 4000 in a grid of
        // 8000 give 62.5 + 50 = 112.5, so the page is turned. Excepted columns add nothing to it.
        if (bAllowLandscape && percentTotal > 100)
            Vp.setOrientation(QPageLayout::Landscape);
        Vp.setTag(QStringLiteral("List"));
        // The printer is set only if an installed one has this name, in either case; otherwise the
        // document keeps the one it had.
        for (const QString& name : QPrinterInfo::availablePrinterNames()) {
            if (name.compare(sPrinter, Qt::CaseInsensitive) == 0)
                Vp.setPrinterName(name);
        }
        Vp.setFontName(sFontName);
        Vp.setTextAlign(Qt::AlignLeft);
        Vp.setPenColor(Qt::black);
        Vp.setPenWidth(2);
        QFont bandFont(QStringLiteral("Arial"));
        bandFont.setPointSizeF(7.5);
        Vp.setHeader(PageBand(sHdrLeftPart, QString(), todayAsText(), bandFont));
        Vp.setFooter(PageBand(QString(), QStringLiteral("\n") + CEntry::Translate(QStringLiteral("Página")) + QLatin1Char(' ')
                                  + PageBand::pageNumberField,
                              QString(), bandFont));
        Vp.setTitle(sReportTitle);
        Vp.startDoc();
        Vp.setMarginLeft(sideMargin);
        Vp.setMarginRight(sideMargin);

        Vp.setFontSize(14);
        Vp.setFontUnderline(true);
        Vp.paragraph(CEntry::Translate(sReportTitle));
        Vp.setFontUnderline(false);
        Vp.paragraph(QString());
        Vp.setFontSize(nFontSize);

        if (!sPreviComments.isEmpty()) {
            Vp.paragraph(QString());
            Vp.paragraph(QString());
            printComments(Vp, sPreviComments, nPageWidth);
            Vp.setTextAlign(Qt::AlignLeft);
            for (int i = 0; i < 3; ++i)
                Vp.paragraph(QString());
        }

        // A separate recordset is opened so that walking through the records does not move m_rs,
        // whose position the grid depends on.
        rs = std::make_shared<AdoRecordset>();
        db().GetRs(SQL(), rs);
        emit evtMessageToParent(QStringLiteral("Cancelar Impresion"));
        bPrintGrid = true;
        const qint64 total = rs->RecordCount();
        if (total == 0 || rs->Eof()) {
            Vp.paragraph(QString());
            Vp.paragraph(QStringLiteral("No existen datos disponibles."));
            Vp.paragraph(QString());
        } else {
            Vp.setFontBold(true);
            Vp.setFontUnderline(true);
            Vp.beginTable(columns, titles, bInTable ? PrintDocument::AllBorders : PrintDocument::NoBorder);
            Vp.setFontUnderline(false);
            Vp.setFontBold(false);
            qint64 done = 0;
            qint64 lastTen = 0;
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                if (escape.pressed()) {
                    QApplication::restoreOverrideCursor();
                    emit evtProgressPercent(0);
                    emit evtMessageToParent(QStringLiteral("Fin Impresion"));
                    Vp.endDoc();
                    rs->Close();
                    return QString();
                }
                QStringList cells;
                // Grid column i shows field i - 1, since column 0 is the marker. A column past the
                // last field gets an invalid value, which printedText treats like a null.
                for (qint32 i : std::as_const(printed))
                    cells << printedText(i, i - 1 < rs->FieldCount() ? rs->Fields(i - 1).Value() : QVariant());
                const bool shaded = bAlternColors && rs->AbsolutePosition() % 2 == 0;
                Vp.addTableRow(cells, shaded ? shadeColour : QColor());
                ++done;
                // Whole tenths, so the signal goes out ten times at most. With 250 records, 24 *
                // 10 / 250 is 0 and 25 * 10 / 250 is 1, which reports 10 percent. The last record
                // reports 0 instead of 100, the same value the Escape path sends. total cannot be
                // 0 here, as that case was handled above.
                const qint64 ten = done * 10 / total;
                if (ten != lastTen) {
                    lastTen = ten;
                    emit evtProgressPercent(done == total ? 0 : qint32(ten * 10));
                    // Lets the Escape of a user who waits reach the watch.
                    QCoreApplication::processEvents();
                }
            }
            Vp.endTable();
        }

        if (!sFinalComments.isEmpty()) {
            for (int i = 0; i < 3; ++i)
                Vp.paragraph(QString());
            printComments(Vp, sFinalComments, nPageWidth - sideMargin);
        }
        rs->Close();
        rs.reset();
        Vp.endDoc();
        showPrintedList(Vp);
        bPrintGrid = false;
        return QString();
    } catch (const Q4Error& e) {
        // The failure may have come before the recordset was created or opened, so both are
        // checked before closing it.
        if (rs && rs->State() == adStateOpen)
            rs->Close();
        bPrintGrid = false;
        raise(QStringLiteral("SendData_Fg_To_VsPrinter"), e, QStringLiteral("sReportTitle: ") + sReportTitle);
    }
}

bool CGrid::PrinterInstalled()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return true;
    Notice::show(QMessageBox::Warning, CEntry::Translate(QStringLiteral("Error")),
                 CEntry::Translate(QStringLiteral("Por favor, instale una impresora por defecto y vuelva a intentar.//"
                                                  "Para más información, vea en la Ayuda de Windows \"Instalar impresoras\"")));
    return false;
}

void CGrid::showPrintedList(PrintDocument& Vp)
{
    // A preview set by the program takes the place of the dialog and is called even where message
    // boxes cannot be shown.
    if (m_listPreview) {
        m_listPreview(Vp);
        return;
    }
    // The preview needs no printer: printing from it asks for one.
    // It is a window someone has to close.
    if (!Notice::canShowBoxes())
        return;
    PrintPreviewDialog preview(Vp, m_form ? m_form->window() : nullptr);
    preview.exec();
}
