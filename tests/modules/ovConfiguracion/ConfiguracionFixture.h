#pragma once

#include "ClinicFixture.h"
#include "Mainform.h"

#include <QString>
#include <QStringList>

#include <memory>

class Configuracion;

// The clinic of ClinicFixture with the security and type tables as the
// suite's schema holds them:
//  groups   1 "Master", 2 "Consultorio", 3 "Tienda";
//  users    1 "Admin" (Master, branch 1), 2 "Marta" (Consultorio, branch 1,
//           password "Clave 1" hashed), 3 "Pepe" (Tienda, branch 1,
//           inactive), 4 "Lola" (Consultorio, branch 2);
//  accesses 1 "ovClientesMascotas", 2 "ovFacturacion", 3 "VerCostes", each
//           with a row for groups 2 and 3 (group 2 allowed
//           ovClientesMascotas; group 3's VerCostes Null);
//  cash boxes 1 "Caja Principal" and 2 "Caja Extra" (extra) of branch 1,
//           3 "Caja Sur" of branch 2; movement types 1 "Cobro" and 2 "Pago".
// The settings program's host window with its tree is made by openProgram.
class ConfiguracionFixture : public ClinicFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The host window with the tree screen, shown.
    void openProgram();
    // The session's user is of that group from now on.
    static void signInAsGroup(qint16 nIdGrupo);

    static void exec(const QString& sql);
    // The first column of every row, as texts.
    static QStringList column(const QString& sql);
    static QString value(const QString& sql);
    static void settle();

    std::unique_ptr<Mainform> m_host;
    Configuracion* m_tree = nullptr;
};
