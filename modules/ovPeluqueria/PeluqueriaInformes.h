#pragma once

#include "InformeTexts.h"

class QWidget;

// The grooming program's printed sheet: one session with its pet and
// client, and the items used in it.
namespace PeluqueriaInformes {

InformeTexts PeluqueriaSesionTexts(qint32 nIdSesion);
// Previewed with its export offered as PDF only; an error ends the program
// through the error report.
void PeluqueriaSesion(qint32 nIdSesion, QWidget* parent = nullptr);

} // namespace PeluqueriaInformes
