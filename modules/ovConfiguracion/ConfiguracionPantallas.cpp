#include "ConfiguracionPantallas.h"

#include <QWidget>

namespace ConfiguracionPantallas {

QWidget* Crea(const QString& sPantalla)
{
    Q_UNUSED(sPantalla);
    return nullptr;
}

} // namespace ConfiguracionPantallas
