#include "PrintTextBreaker.h"

#include "PrintUnits.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

const QPaintDevice* referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(PrintUnits::twipsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QString trimmedEnd(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QStringList wrapLine(const QString& line, const QFont& font, qreal width)
{
    if (line.isEmpty() || width <= 0)
        return {line};
    QTextLayout layout(line, font, referenceDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine textLine = layout.createLine(); textLine.isValid(); textLine = layout.createLine()) {
        textLine.setLineWidth(width);
        lines << trimmedEnd(line.mid(textLine.textStart(), textLine.textLength()));
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

} // namespace

QFont PrintTextBreaker::deviceFont(const QFont& font)
{
    QFont f = font;
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    f.setPixelSize(qMax(1, int(std::lround(PrintUnits::fromPoints(points)))));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

qreal PrintTextBreaker::lineHeight(const QFont& font)
{
    return QFontMetricsF(deviceFont(font), referenceDevice()).lineSpacing();
}

qreal PrintTextBreaker::textWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(deviceFont(font), referenceDevice()).horizontalAdvance(text);
}

QStringList PrintTextBreaker::breakLines(const QString& text, const QFont& font, qreal width)
{
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QFont measured = deviceFont(font);
    QStringList lines;
    for (const QString& hardLine : normalized.split(QLatin1Char('\n')))
        lines << wrapLine(hardLine, measured, width);
    return lines;
}
