/*
 * Works out the paper size in twips and filters a page's items in the order they were laid out;
 * when none match, the list is empty.
 */
#include "PrintPage.h"

#include "PrintUnits.h"

QSizeF PrintPage::sizeTwips() const
{
    const QSizeF points = pageSize.size(QPageSize::Point);
    // A sheet of 595 x 842 points, at 20 twips each, gives 11900 x 16840, which landscape swaps to
    // 16840 x 11900.
    const QSizeF twips = points * PrintUnits::twipsPerPoint;
    return orientation == QPageLayout::Landscape ? twips.transposed() : twips;
}

QStringList PrintPage::texts() const
{
    QStringList result;
    for (const PrintItem& item : items)
        if (item.kind == PrintItem::Text)
            result << item.text;
    return result;
}

QVector<PrintItem> PrintPage::textItems(const QString& text) const
{
    QVector<PrintItem> result;
    for (const PrintItem& item : items)
        if (item.kind == PrintItem::Text && item.text == text)
            result << item;
    return result;
}

QVector<PrintItem> PrintPage::itemsOfKind(PrintItem::Kind kind) const
{
    QVector<PrintItem> result;
    for (const PrintItem& item : items)
        if (item.kind == kind)
            result << item;
    return result;
}
