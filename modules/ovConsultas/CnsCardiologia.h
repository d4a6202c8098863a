#pragma once

#include "HojaEspecialidad.h"

// The cardiology sheet: general signs, auscultation, heart sounds, arterial
// pulse and observations; electrocardiogram, radiography, ultrasound and
// laboratory findings.
class CnsCardiologia : public HojaEspecialidad
{
    Q_OBJECT

public:
    explicit CnsCardiologia(const ConsultaContexto& contexto, QWidget* parent = nullptr);

    static const DefinicionHoja& Hoja();
};
