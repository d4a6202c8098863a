#pragma once

#include <QColor>

#include <optional>

class QWidget;

// The colour dialog of the chart window. Without a user (see Notice) the
// dialog takes the unattended colour, or is cancelled when none is set.
class ColorChoice
{
public:
    static std::optional<QColor> ask(QWidget* parent, const QColor& initial);
    static void setUnattendedColor(const std::optional<QColor>& color);
};
