#include "ConfiguracionPantallas.h"

#include "BaseDatos.h"
#include "Empresa.h"
#include "Preferencias.h"
#include "Sucursal.h"
#include "Seguridad.h"
#include "Tipo_CajasUsuarios.h"

#include <QWidget>

namespace ConfiguracionPantallas {

QWidget* Crea(const QString& sPantalla)
{
    if (sPantalla == QLatin1String("Preferencias"))
        return new Preferencias;
    if (sPantalla == QLatin1String("BaseDatos"))
        return new BaseDatos;
    if (sPantalla == QLatin1String("Empresa"))
        return new Empresa;
    if (sPantalla == QLatin1String("Sucursal"))
        return new Sucursal;
    if (sPantalla == QLatin1String("Seguridad"))
        return new Seguridad;
    if (sPantalla == QLatin1String("Tipo_CajasUsuarios"))
        return new Tipo_CajasUsuarios;
    return nullptr;
}

} // namespace ConfiguracionPantallas
