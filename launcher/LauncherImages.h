#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The launcher's pictures (":/launcher/<name>.svg") drawn at a size, for the
// screen's pixel ratio.
namespace LauncherImages {

QPixmap picture(const QString& name, QSize size, qreal devicePixelRatio = 1.0);

} // namespace LauncherImages
