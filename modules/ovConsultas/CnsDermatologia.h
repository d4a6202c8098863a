#pragma once

#include "HojaEspecialidad.h"

// The dermatology sheet: the aspect of skin and coat, primary and secondary
// lesions, their location and parasites; the laboratory tests; and the
// lesions sketched on the dog's or the cat's outline (file "DER").
class CnsDermatologia : public HojaEspecialidad
{
    Q_OBJECT

public:
    explicit CnsDermatologia(const ConsultaContexto& contexto, QWidget* parent = nullptr);

    static const DefinicionHoja& Hoja();
};
