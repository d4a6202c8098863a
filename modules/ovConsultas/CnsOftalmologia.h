#pragma once

#include "HojaEspecialidad.h"

// The ophthalmology sheet: general signs and observations, the tests of
// each eye, and the internal and external examination of each eye, each
// with a red sketch on the eye's outline (files "OFa" to "OFd").
class CnsOftalmologia : public HojaEspecialidad
{
    Q_OBJECT

public:
    explicit CnsOftalmologia(const ConsultaContexto& contexto, QWidget* parent = nullptr);

    static const DefinicionHoja& Hoja();
};
