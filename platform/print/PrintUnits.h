#pragma once

#include <QtGlobal>

// The print document measures in twips, 1/1440 inch (1/20 point), the unit
// of the suite's report templates and column widths. These convert the
// other units that callers think in.
namespace PrintUnits {

inline constexpr qreal twipsPerInch = 1440.0;
inline constexpr qreal twipsPerPoint = 20.0;
inline constexpr qreal twipsPerMm = twipsPerInch / 25.4;

inline constexpr qreal fromMm(qreal mm) { return mm * twipsPerMm; }
inline constexpr qreal toMm(qreal twips) { return twips / twipsPerMm; }
inline constexpr qreal fromPoints(qreal points) { return points * twipsPerPoint; }
inline constexpr qreal toPoints(qreal twips) { return twips / twipsPerPoint; }

} // namespace PrintUnits
