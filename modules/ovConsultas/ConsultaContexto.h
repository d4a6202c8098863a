#pragma once

#include "GridEnums.h"
#include "ListCards.h"

#include <QString>
#include <QtGlobal>

// What the list hands the sheet it opens: the consultation (0 for a new one,
// which the sheet's first write adds), its specialty, how the list opened it,
// and the pet and client its pickers named then. The sheet keeps it whole
// and reads nothing of the list or of the program's values.
struct ConsultaContexto
{
    qint32 nIdConsulta = 0;
    qint16 nEspecialidad = -1;
    eRecOperation operacion = rop_Consult;
    qint32 nIdMascota = 0;
    qint32 nIdCliente = 0;
    QString sMascota;
    QString sCliente;
    QString sEspecie;              // TipoEspecie.sTipoEspecie of the pet
    qint32 nIdEmpleadoMascota = 0; // the pet's vet (Mascotas.nIdEmpleado)

    // How the card opens: a consult, a new consultation, or an edit.
    eCardMode Modo() const;
    // Fields and values (CAdo literals) of the new consultation's row: the
    // specialty, the session's working date, the pet and its client.
    void ValoresNuevos(QString& sFlds, QString& sVals) const;
};
