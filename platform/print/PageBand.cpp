/*
 * Builds a band from a "|"-separated text and makes per-page copies with the page fields filled
 * in, leaving the original reusable.
 */
#include "PageBand.h"

#include <QStringList>

PageBand::PageBand(const QString& leftText, const QString& centerText, const QString& rightText,
                   const QFont& bandFont)
    : left(leftText), center(centerText), right(rightText), font(bandFont)
{
}

PageBand PageBand::fromParts(const QString& parts, const QFont& bandFont)
{
    const QStringList p = parts.split(QLatin1Char('|'));
    // value() gives an empty text for a missing part; anything after a third "|" is ignored.
    return PageBand(p.value(0), p.value(1), p.value(2), bandFont);
}

bool PageBand::isEmpty() const
{
    return left.isEmpty() && center.isEmpty() && right.isEmpty();
}

PageBand PageBand::resolved(int pageNumber, int pageCount) const
{
    const auto fill = [&](QString text) {
        // For page 2 of 7, "Page %d of %c" becomes "Page 2 of 7".
        text.replace(pageNumberField, QString::number(pageNumber));
        text.replace(pageCountField, QString::number(pageCount));
        return text;
    };
    PageBand band = *this;
    band.left = fill(left);
    band.center = fill(center);
    band.right = fill(right);
    return band;
}
