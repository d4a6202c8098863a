#pragma once

#include <QColor>
#include <QtGlobal>

// Colour numbers as the screens give them: &HBBGGRR, or a system colour
// &H800000nn that takes the desktop palette's colour of that role.
namespace VbColor {

QColor toQColor(qint32 color);

} // namespace VbColor
