/*
 * Checks a name and password against the table Usuarios and sets the session's user.
 * ValidarUsuario hands the globals gsUser and gsPassword to ComprobarUsuario, which loads the
 * active rows of that name and judges them. A refusal is shown with the text from MensajeRechazo
 * and ends the program with code 1; an acceptance supplies gnIdUsuario and gnIdUsuarioGrupo.
 */
#include "SignIn.h"

#include "G.h"

#include "CAdo.h"
#include "PasswordHash.h"
#include "VbConvert.h"
#include "VbVariant.h"

namespace {

struct UserRow
{
    qint32 nIdUsuario = 0;
    qint16 nIdUsuarioGrupo = 0;
    QString sClave;
    bool bClaveSet = false;  // a row without a value requires the password
    bool bClave = true;
};

bool holdsNoValue(const QVariant& value)
{
    return vbIsNull(value) || !value.isValid() || value.isNull();
}

// A deleted user (bActivo false) never signs in; an older row that holds
// no value is taken as active.
bool isActive(const QVariant& value)
{
    return holdsNoValue(value) || vbToBool(value);
}

// The key must arrive trimmed and in uppercase, because the query does the same to the column: a
// stored " Ana " is found by "ANA". All active matches are returned, so the caller can tell a
// duplicate name from a single one.
QList<UserRow> activeRowsNamed(const QString& key)
{
    QString sql = QStringLiteral("SELECT nIdUsuario, nIdUsuarioGrupo, sClave, bClave, bActivo FROM Usuarios "
                                 "WHERE UCASE(LTRIM(RTRIM(sUsuario))) = ?");
    sql = G::Ado().SQL_Mutate(sql);
    qint64 affected = 0;
    AdoRecordsetPtr rs = G::Ado().GetConnection()->Execute(sql, {key}, affected);
    QList<UserRow> rows;
    while (!rs->Eof()) {
        if (isActive(rs->Fields(QStringLiteral("bActivo")).Value())) {
            UserRow row;
            row.nIdUsuario = rs->Fields(QStringLiteral("nIdUsuario")).Value().toInt();
            const QVariant group = rs->Fields(QStringLiteral("nIdUsuarioGrupo")).Value();
            row.nIdUsuarioGrupo = holdsNoValue(group) ? 0 : qint16(group.toInt());
            const QVariant clave = rs->Fields(QStringLiteral("sClave")).Value();
            row.sClave = holdsNoValue(clave) ? QString() : clave.toString();
            const QVariant bClave = rs->Fields(QStringLiteral("bClave")).Value();
            row.bClaveSet = !holdsNoValue(bClave);
            row.bClave = !row.bClaveSet || vbToBool(bClave);
            rows.append(row);
        }
        // Stands outside the test for active rows; inside it, an inactive row would never be
        // passed and the loop would not end.
        rs->MoveNext();
    }
    rs->Close();
    return rows;
}

void storeHashed(qint32 nIdUsuario, const QString& sClave)
{
    qint64 affected = 0;
    G::Ado().GetConnection()->Execute(QStringLiteral("UPDATE Usuarios SET sClave = ? WHERE nIdUsuario = ?"),
                                      {PasswordHash::hash(sClave), nIdUsuario}, affected);
}

} // namespace

namespace L {

// Inactive users were already left out, so they count as unknown and do not make a name ambiguous.
// Two active rows of one name are refused before a password is compared. The password matters only
// where bClave is true, which includes rows that hold no value there.
UsuarioCheck ComprobarUsuario(const QString& sUsuario, const QString& sClave)
{
    UsuarioCheck check;
    const QList<UserRow> rows = activeRowsNamed(sUsuario.trimmed().toUpper());
    if (rows.isEmpty()) {
        check.result = uc_UnknownUser;
        return check;
    }
    if (rows.size() > 1) {
        check.result = uc_Ambiguous;
        return check;
    }
    const UserRow& row = rows.first();
    if (row.bClave) {
        if (!PasswordHash::verify(row.sClave, sClave)) {
            check.result = uc_WrongPassword;
            return check;
        }
        // Reached only after the password has matched, so a wrong entry never overwrites the
        // stored value. A value not yet hashed is replaced by the hash of what was just typed, and
        // later sign-ins find it hashed.
        if (!PasswordHash::isHashed(row.sClave))
            storeHashed(row.nIdUsuario, sClave);
    }
    check.result = uc_Accepted;
    check.nIdUsuario = row.nIdUsuario;
    check.nIdUsuarioGrupo = row.nIdUsuarioGrupo;
    return check;
}

// An accepted result has no refusal text and gives an empty string.
QString MensajeRechazo(eUsuarioCheck result)
{
    switch (result) {
    case uc_UnknownUser:
        return QStringLiteral("Permiso Denegado. El usuario no existe.");
    case uc_WrongPassword:
        return QStringLiteral("Permiso Denegado. La contraseña introducida no es válida.");
    case uc_Ambiguous:
        return QStringLiteral("Permiso Denegado. Hay más de un usuario con ese nombre.");
    case uc_Accepted:
        break;
    }
    return QString();
}

void ValidarUsuario()
{
    const UsuarioCheck check = ComprobarUsuario(G::gsUser, G::gsPassword);
    if (check.result != uc_Accepted) {
        G::Msg(G::msg_Info, MensajeRechazo(check.result));
        G::EndProgram(1);
    }
    G::gnIdUsuario = check.nIdUsuario;
    G::gnIdUsuarioGrupo = check.nIdUsuarioGrupo;
}

} // namespace L
