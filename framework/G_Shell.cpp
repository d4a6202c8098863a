#include "G.h"

#include "BoundQuery.h"

#include "CAdo.h"
#include "ProgramStart.h"
#include "Q4Error.h"
#include "SuiteWindows.h"
#include "VbConvert.h"

#include <QFileInfo>

namespace {

constexpr qint32 errInvalidCall = 5;
constexpr int kShowNormal = 1;

// A module is a program file of the Exe folder, named alone: a name that
// reaches another folder is no module of the suite.
bool isPlainProgramName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

namespace G {

// Either character would make the started program read another user, or
// shift every field after the name.
bool UserNameFitsCommandLine(const QString& sUsuario)
{
    return !sUsuario.contains(QLatin1Char(':')) && !sUsuario.contains(QLatin1Char('|'));
}

bool Permiso(const QString& sAcceso)
{
    try {
        const QVariant group = BoundQuery::FirstValue(
            QStringLiteral("SELECT nIdUsuarioGrupo FROM Usuarios WHERE nIdUsuario = ?"), {gnIdUsuario});
        const qint32 nIdUsuarioGrupo = group.toInt();
        const QVariant access =
            BoundQuery::FirstValue(QStringLiteral("SELECT nIdAcceso FROM Accesos WHERE sAcceso = ?"), {sAcceso});
        const qint32 nIdAcceso = access.toInt();
        if (nIdAcceso == 0)
            return true;
        const QVariant allowed = BoundQuery::FirstValue(
            QStringLiteral("SELECT bAcceso FROM AccesosGrupos WHERE nIdAcceso = ? AND nIdUsuarioGrupo = ?"),
            {nIdAcceso, nIdUsuarioGrupo});
        return allowed.isValid() && vbToBool(allowed);
    } catch (const Q4Error&) {
        ErrorLog(QStringLiteral("G::Permiso"));
        EndProgram(1);
    }
}

QString ShellCommandLine(const QString& sArgumentos)
{
    return gsUser + QStringLiteral(":|") + QString::number(gnWorkDate) + QStringLiteral("||") + sArgumentos;
}

void ShellMod(const QString& sModulo, const QString& sArgumentos)
{
    try {
        // The rights are those of the program that starts: a name padded
        // with blanks is the same program and gets the same check.
        const QString name = sModulo.trimmed();
        if (!Permiso(name)) {
            Msg(msg_Info, QStringLiteral("No tiene permiso para realizar esta operación."));
            return;
        }
        if (!UserNameFitsCommandLine(gsUser)) {
            Msg(msg_Error, ksUserNameRefused);
            return;
        }
        const QString program = gsExePath + QLatin1Char('/') + name;
        if (!isPlainProgramName(name) || !QFileInfo(program).isFile()) {
            Msg(msg_Info, QStringLiteral("No se ha podido encontrar el módulo solicitado."));
            return;
        }
        const ProgramStart::Result started =
            ProgramStart::startDetached(program, {ShellCommandLine(sArgumentos)},
                                        SuiteWindows::environmentWithShowState(kShowNormal), gsPassword.toUtf8());
        if (!started.started())
            throw Q4Error(errInvalidCall, QStringLiteral("G::ShellMod ") + started.errorText);
    } catch (const Q4Error&) {
        ErrorLog(QStringLiteral("G::ShellMod"));
        EndProgram(1);
    }
}

} // namespace G
