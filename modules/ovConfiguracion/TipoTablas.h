#pragma once

#include <QString>

// How the type tables editor shows one type table: its title (also the
// screen's caption), the grid's query, column kinds and widths, the table
// written and its key, the columns a row needs before it is written, and
// the combo of a joined column.
struct TipoTabla
{
    QString sTitulo;
    QString sSQL;
    QString sColsCtlType;
    QString sColsWidthPercent;
    QString sTabla;
    QString sClave;
    QString sColsRequired;
    QString sComboSQL;    // the rows offered in the joined column; empty: none
    QString sComboShow;
    QString sComboData;
};

namespace TipoTablas {
inline constexpr qint32 kCount = 12;
// The layout of type table nTabla (0 to 11); table 9, the cash boxes, shows
// the extra boxes and their column to the Master group only. Raises error 9
// for a number outside the tables.
TipoTabla Configuracion(qint32 nTabla, bool bMaster);
}
