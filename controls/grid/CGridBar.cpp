/*
 * Builds a row of clickable pictures for a grid and feeds a label with the grid's position. The
 * constructor stores each picture's index as a property of its widget, and both the click filter
 * and the lookup read it back from there. A click is only announced; Run is what passes an index
 * to the grid or raises the print signal. The grid has to be set before the record label, because
 * the label listens to the grid held at that moment.
 */
#include "CGridBar.h"

#include "CGrid.h"

#include "DecimalText.h"
#include "ImageBox.h"
#include "ToolIcons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <iterator>

namespace {

struct BarImage
{
    const char* icon;
    const char* tip;
};

// By index, as the grid's DoActionButtons counts them (10 is the print).
const BarImage barImages[] = {
    {"GdRedesplegar", "Redesplegar"},
    {"GdOpciones", "Opciones de despliegue"},
    {"GdConsulta", "Consulta"},
    {"GdModificacion", "Modificación"},
    {"GdAlta", "Alta"},
    {"GdBaja", "Baja"},
    {"GdIzquierda", "Moverse hacia la Izquierda"},
    {"GdDerecha", "Moverse hacia la Derecha"},
    {"GdAbajo", "Moverse hacia abajo"},
    {"GdArriba", "Moverse hacia arriba"},
    {"GdImprimir", "Listado para impresión"},
};

const char* const indexProperty = "Index";

QString fourDigits(qint32 n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// A number at least four digits wide after `text`, as fourDigits writes it;
// the label is written at every move in the grid.
void appendFourDigits(QString& text, qint32 n)
{
    // A negative number would become a huge one in the quint64 conversion below, so it goes
    // through QString instead.
    if (n < 0) {
        text += fourDigits(n);
        return;
    }
    // Ten places hold the largest qint32, 2147483647. The digits end at `end`: 37 gives "0037",
    // and 12345 keeps its five digits.
    char16_t digits[10];
    char16_t* const end = digits + 10;
    const char16_t* first = decimalDigitsBefore(end, quint64(n), 4);
    text.append(reinterpret_cast<const QChar*>(first), end - first);
}

} // namespace

QList<qint16> CGridBar::ListImages()
{
    return {gbi_Redisplay, gbi_Options, gbi_Delete, gbi_Left, gbi_Right, gbi_Down, gbi_Up, gbi_Print};
}

QList<qint16> CGridBar::AllImages()
{
    QList<qint16> all;
    for (qint16 i = 0; i < qint16(std::size(barImages)); ++i)
        all << i;
    return all;
}

CGridBar::CGridBar(QWidget* parent, QBoxLayout* row, const QList<qint16>& images, int at, int nPictureSize)
    : QObject(parent)
{
    int place = at < 0 ? row->count() : at;
    for (const qint16 index : images) {
        // An index outside the table is skipped before `place` moves on, so it leaves no hole in
        // the row.
        if (index < 0 || index >= qint16(std::size(barImages)))
            continue;
        auto* image = new ImageBox(parent);
        image->setObjectName(QStringLiteral("ImgGd_NR"));
        image->setProperty(indexProperty, index);
        image->setToolTip(QString::fromUtf8(barImages[index].tip));
        image->setFixedSize(nPictureSize, nPictureSize);
        image->setCursor(Qt::PointingHandCursor);
        image->setPicture(ToolIcons::pixmap(QString::fromLatin1(barImages[index].icon), image->size(),
                                            image->devicePixelRatioF()));
        image->installEventFilter(this);
        row->insertWidget(place++, image);
        m_images << image;
    }
}

CGridBar::~CGridBar() = default;

void CGridBar::setGrid(CGrid* gd)
{
    m_gd = gd;
}

void CGridBar::setRecordLabel(QLabel* label, const QString& sGap)
{
    if (!m_gd || !label)
        return;
    // The label is the connection's context object, so Qt drops the connection when the label is
    // destroyed.
    connect(m_gd, &CGrid::evtRecInfo, label, [label, sGap](qint32 nRec, qint32 nRecs, qint32 nPage, qint32 nPages) {
        label->setText(RecInfoText(nRec, nRecs, nPage, nPages, sGap));
    });
}

QString CGridBar::RecInfoText(qint32 nRec, qint32 nRecs, qint32 nPage, qint32 nPages, const QString& sGap)
{
    QString text;
    // Four-digit numbers need 24 characters besides the gaps, 3 + 4 + 1 + 4 for each half; a
    // longer number just makes the string grow.
    text.reserve(2 * sGap.size() + 26);
    text += sGap;
    text += QLatin1String("L: ");
    appendFourDigits(text, nRec);
    text += QLatin1Char('/');
    appendFourDigits(text, nRecs);
    text += sGap;
    text += QLatin1String("P: ");
    appendFourDigits(text, nPage);
    text += QLatin1Char('/');
    appendFourDigits(text, nPages);
    return text;
}

ImageBox* CGridBar::Image(qint16 nIndex) const
{
    for (ImageBox* image : m_images)
        if (image->property(indexProperty).toInt() == nIndex)
            return image;
    return nullptr;
}

QVector<ImageBox*> CGridBar::Images() const
{
    return m_images;
}

void CGridBar::Run(qint16 nIndex)
{
    // Print is handled before the grid is looked at, so it works without one; any other index is
    // then ignored.
    if (nIndex == gbi_Print) {
        emit evtPrint();
        return;
    }
    if (m_gd)
        m_gd->DoActionButtons(nIndex);
}

bool CGridBar::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast holds only for a mouse event.
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QObject::eventFilter(watched, event);
    emit evtImageClick(qint16(watched->property(indexProperty).toInt()));
    return true;
}
