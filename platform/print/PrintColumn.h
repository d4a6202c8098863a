#pragma once

#include <Qt>

// One column of a table in a print document.
struct PrintColumn
{
    // In twips; 0 shares out what the columns with a width leave of the
    // printable width.
    qreal width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};
