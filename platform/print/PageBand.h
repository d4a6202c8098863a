#pragma once

#include <QFont>
#include <QLatin1String>
#include <QString>

// The page header or footer: a left, a centred and a right text, each of
// which may hold line breaks ("\n") and the page fields below, printed in
// one font in the margin of every page.
struct PageBand
{
    // Replaced on each page by its number (from 1) and by the page count.
    static constexpr QLatin1String pageNumberField{"%d"};
    static constexpr QLatin1String pageCountField{"%c"};

    QString left;
    QString center;
    QString right;
    QFont font;
    // Header: from the top edge of the paper to the band's top; footer: from
    // the bottom edge to the band's bottom. In twips.
    qreal edgeDistance = 720;

    PageBand() = default;
    PageBand(const QString& leftText, const QString& centerText, const QString& rightText, const QFont& bandFont);

    // "left|center|right": missing parts are empty, so "|Page %d|" is a
    // centred page number and "a||b" a left and a right text.
    static PageBand fromParts(const QString& parts, const QFont& bandFont);

    bool isEmpty() const;
    // The band with the page fields filled in.
    PageBand resolved(int pageNumber, int pageCount) const;
};
