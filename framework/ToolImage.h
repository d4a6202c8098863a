#pragma once

#include <QString>

#include <functional>

class ImageBox;
class QWidget;

// The tool images of a screen shown inside the program's host window, where
// the screen draws no title bar of its own: a picture of the suite's icon
// set named after the tool, which runs its action when clicked.
namespace ToolImage {

// The size of a tool image, in pixels.
constexpr int kSize = 28;

// An image named after its tool (its icon is the set's icon of that name).
ImageBox* Make(QWidget* parent, const QString& sName, const QString& sToolTip);
// Runs the action on a left click of the widget.
void OnClick(QWidget* image, std::function<void()> action);

} // namespace ToolImage
