#pragma once

#include "PageBand.h"
#include "PrintItem.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QStringList>
#include <QVector>

// One page of a print document: its paper, orientation and margins (twips),
// the header and footer it carries and the items laid out on it.
struct PrintPage
{
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins;
    PageBand header;
    PageBand footer;
    QVector<PrintItem> items;

    // The paper as it lies, in twips: width and height swap in landscape.
    QSizeF sizeTwips() const;
    // The texts of the text items, in the order they were laid out.
    QStringList texts() const;
    // The text items whose text is `text`.
    QVector<PrintItem> textItems(const QString& text) const;
    // The items of one kind.
    QVector<PrintItem> itemsOfKind(PrintItem::Kind kind) const;
};
