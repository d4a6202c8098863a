#include "ConfiguracionPantallas.h"

#include "Seguridad.h"

#include <QWidget>

namespace ConfiguracionPantallas {

QWidget* Crea(const QString& sPantalla)
{
    if (sPantalla == QLatin1String("Seguridad"))
        return new Seguridad;
    return nullptr;
}

} // namespace ConfiguracionPantallas
