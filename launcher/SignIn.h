#pragma once

#include <QString>

// The launcher's own part of the start routine (module L): the check of the
// typed user and password against Usuarios, and the program's entry.
namespace L {

enum eUsuarioCheck : qint16 {
    uc_Accepted = 0,
    uc_UnknownUser = 1,    // no active row of that name
    uc_WrongPassword = 2,
    uc_Ambiguous = 3,      // more than one active row of that name
};

struct UsuarioCheck
{
    eUsuarioCheck result = uc_UnknownUser;
    qint32 nIdUsuario = 0;
    qint16 nIdUsuarioGrupo = 0;
};

// The user row that the typed name names (blanks at either end and letter
// case left aside, on both sides) and whether the typed password opens it.
// Only active rows count, and only when exactly one matches. A password the
// row kept in clear that matched is stored hashed from then on.
UsuarioCheck ComprobarUsuario(const QString& sUsuario, const QString& sClave);

// The message of a refused check.
QString MensajeRechazo(eUsuarioCheck result);

// The check of the session's typed user and password: returns on success
// with the session's user id set; otherwise shows the refusal and ends.
void ValidarUsuario();

// The start before the sign-in dialog: update packages (a newer one is
// started and the program ends), then G.Init.
void IniciarLauncher();

// The launcher's start: update packages, G.Init, the sign-in dialog, the
// user check and the main window with the menu. Returns the exit code.
int Orvela(int argc, char** argv);

} // namespace L
