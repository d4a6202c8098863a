#include "ConfiguracionPantallas.h"

#include "Empresa.h"
#include "Sucursal.h"

#include <QWidget>

namespace ConfiguracionPantallas {

QWidget* Crea(const QString& sPantalla)
{
    if (sPantalla == QLatin1String("Empresa"))
        return new Empresa;
    if (sPantalla == QLatin1String("Sucursal"))
        return new Sucursal;
    return nullptr;
}

} // namespace ConfiguracionPantallas
