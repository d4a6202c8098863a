#pragma once

#include <QString>

class QLabel;
class QWidget;

// The grey band across the top of the library's frameless pop-up windows,
// the caption centred on it in white.
namespace PopupTitle {

// A title band of `window` named `objectName`, one title high.
QLabel* create(QWidget* window, const QString& caption, const QString& objectName);

// The band's colours on a label a form file made.
void paint(QLabel* title);

} // namespace PopupTitle
