/*
 * Makes the title label of a pop-up window and colours it; the colouring stands apart so that an
 * existing label can get the same look.
 */
#include "PopupTitle.h"

#include "Twips.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

namespace PopupTitle {

QLabel* create(QWidget* window, const QString& caption, const QString& objectName)
{
    auto* title = new QLabel(caption, window);
    title->setObjectName(objectName);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QFont(QStringLiteral("Arial Narrow"), 10));
    // 255 twips are 17 pixels at 96 dpi.
    title->setMinimumHeight(Twips::toPixelsY(window, 255));
    paint(title);
    return title;
}

void paint(QLabel* title)
{
    // Without this a label leaves its background unfilled and the grey of the palette would not
    // show.
    title->setAutoFillBackground(true);
    QPalette band = title->palette();
    band.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    band.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(band);
}

} // namespace PopupTitle
