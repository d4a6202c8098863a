#include "GConfiguracion.h"

#include "G.h"

#include "CAdo.h"
#include "VbConvert.h"

namespace G {

bool EsMaster(bool bMessage)
{
    const QString grupo = vbText(Ado().GetValue(QStringLiteral("UsuariosGrupos"),
                                                QStringLiteral("nIdUsuarioGrupo=") + QString::number(gnIdUsuarioGrupo),
                                                QStringLiteral("sUsuarioGrupo")));
    if (grupo == QLatin1String("Master"))
        return true;
    if (bMessage)
        Msg(msg_Info, QStringLiteral("Sólo los usuarios del grupo Master pueden acceder a esta opción."));
    return false;
}

} // namespace G
