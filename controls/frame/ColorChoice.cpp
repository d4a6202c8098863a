/*
 * Asks for a colour through Qt's dialog, or answers at once with a preset one when Notice allows
 * no boxes; an empty result means cancelled.
 */
#include "ColorChoice.h"

#include "Notice.h"

#include <QColorDialog>

namespace {

std::optional<QColor> s_unattended;

} // namespace

std::optional<QColor> ColorChoice::ask(QWidget* parent, const QColor& initial)
{
    if (!Notice::canShowBoxes())
        return s_unattended;
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void ColorChoice::setUnattendedColor(const std::optional<QColor>& color)
{
    s_unattended = color;
}
