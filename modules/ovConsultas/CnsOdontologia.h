#pragma once

#include "HojaEspecialidad.h"

// The odontology sheet: bite, wear, tartar, plaque, mouth cleaning, teeth
// by group, gums and observations; and a sketch on the dog's or the cat's
// dental outline (file "ODO").
class CnsOdontologia : public HojaEspecialidad
{
    Q_OBJECT

public:
    explicit CnsOdontologia(const ConsultaContexto& contexto, QWidget* parent = nullptr);

    static const DefinicionHoja& Hoja();
};
