#pragma once

#include <QString>

class QWidget;

// The settings screens the tree opens, made by their object name; nullptr
// for a name that names no screen of this program.
namespace ConfiguracionPantallas {
QWidget* Crea(const QString& sPantalla);
}
