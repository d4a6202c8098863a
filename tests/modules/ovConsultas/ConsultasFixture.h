#pragma once

#include "ClinicFixture.h"
#include "ConsultaContexto.h"

#include <QString>
#include <QVariant>

// The clinic with the consultations' tables as the schema defines them
// (Consultas, the analyses catalogue and results, the specialty sheets), the
// dog Toby (pet 1) and the cat Misi (pet 2) of species "Canina" and
// "Felina", and two analysis types: 1 "Bioquímica" with Glucosa, Urea and
// Creatinina, 2 "Hemograma" with Hematíes and Leucocitos.
class ConsultasFixture : public ClinicFixture
{
protected:
    void SetUp() override;

    // A new consultation of a pet (specialty 0 unless given); its id.
    qint32 addConsulta(qint32 nIdMascota, qint32 nEspecialidad = 0, const QString& sObservaciones = QString());
    // A result row of a determination in a consultation; its id.
    qint32 addResultado(qint32 nIdConsulta, qint32 nIdAnalisis, const QString& sResultado = QString());
    // What the list hands a sheet on that consultation (0: a new one) of the
    // pet, its client and its species.
    ConsultaContexto contexto(qint32 nIdConsulta, eRecOperation operation, qint32 nIdMascota = 1,
                              qint16 nEspecialidad = 0);
    QString text(const QString& sql);
    qint32 number(const QString& sql);
};
