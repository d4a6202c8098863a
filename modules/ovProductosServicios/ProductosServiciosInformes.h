#pragma once

#include "InformeTexts.h"

class QWidget;

// The catalogue program's printed sheet: one product or service with its
// supplier, type and species, previewed through the report viewer.
namespace ProductosServiciosInformes {

InformeTexts ProductosServiciosTexts(qint32 nIdProductoServicio);
// An error ends the program through the error report.
void ProductosServicios(qint32 nIdProductoServicio, QWidget* parent = nullptr);

} // namespace ProductosServiciosInformes
