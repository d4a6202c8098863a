#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// The suite's icon set: one SVG per tool image name, in the resource folder
// ":/icons/", named after the image ("Save_NA" is ":/icons/Save_NA.svg").
// An image or button of a screen that was given no picture shows the icon
// of its own name. A name the set lacks gives a null icon.
namespace ToolIcons {

QString resourcePath(const QString& name);
bool has(const QString& name);
QIcon icon(const QString& name);
// The icon drawn at that size (device-independent pixels).
QPixmap pixmap(const QString& name, const QSize& size, qreal devicePixelRatio = 1.0);
// Every name of the set, sorted.
QStringList names();

} // namespace ToolIcons
