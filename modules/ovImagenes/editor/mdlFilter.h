#pragma once

#include "RandomSource.h"

#include <QImage>
#include <QVector>
#include <QtGlobal>

#include <functional>

// The numbered pixel filters of the editor, changing a picture in place over
// a region whose corners are both inclusive. Filters that look at other
// pixels than the one they write read a snapshot of the region taken first,
// so that no result feeds back into their input.
class mdlFilter
{
public:
    enum eFilter : qint32 {
        flt_BlancoNegro = 0,
        flt_Blur = 1,
        flt_Brillo = 2,
        flt_Lluvioso = 3,
        flt_Oscurecimiento = 4,
        flt_Difuso = 5,
        flt_Empotrado = 6,
        flt_BlancoNegroClaro = 7,
        flt_EscalaGrises = 8,
        flt_Ninguno = 9,
        flt_ReemplazarColor = 10,
        flt_ResaltarBordes = 11,
        flt_Nieve = 12,
        flt_Ondas = 13,
    };

    // The snapshot of a region: per point either its whole colour or its
    // three channels, indexed from the region's top-left corner.
    struct Snapshot
    {
        qint32 x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        bool bWholeColour = false;
        QVector<qint32> values;  // row by row; three per point in split mode

        qint32 columns() const { return x2 - x1 + 1; }
        qint32 Colour(qint32 x, qint32 y) const { return values[index(x, y)]; }
        qint32 Channel(qint32 channel, qint32 x, qint32 y) const { return values[index(x, y) * 3 + channel]; }
        qsizetype index(qint32 x, qint32 y) const { return qsizetype(y - y1) * columns() + (x - x1); }
    };

    // Filter 10 replaces this colour exactly by the replacement colour; the
    // editor sets both from its swatches just before it applies the filter.
    qint32 nColorToReplace = 0;
    qint32 nReplacementColor = 0;

    // All four corners -1: the whole picture, reaching one column and one
    // row past its last pixel. A number outside 0 to 13 changes nothing.
    void ApplyFilter(qint32 nFilter, QImage& picture, qint32 x1 = -1, qint32 y1 = -1, qint32 x2 = -1, qint32 y2 = -1);

    static void GetRGBColor(qint32 colour, qint32& red, qint32& green, qint32& blue);
    static void RetrieveColorInformation(const QImage& picture, Snapshot& snapshot, qint32 x1, qint32 y1, qint32 x2,
                                         qint32 y2, bool bWholeColour);

    RandomSource& Random() { return m_random; }

private:
    RandomSource m_random;
};
