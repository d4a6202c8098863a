#pragma once

#include "ClinicFixture.h"

#include <QString>
#include <QVariant>

// The clinic with the consultations' tables as the schema defines them
// (Consultas, the analyses catalogue and results, the specialty sheets), the
// dog Toby (pet 1) and the cat Misi (pet 2) of species "Canina" and
// "Felina", and two analysis types: 1 "Bioquímica" with Glucosa, Urea and
// Creatinina, 2 "Hemograma" with Hematíes and Leucocitos.
class HojasFixture : public ClinicFixture
{
protected:
    void SetUp() override;

    // A new consultation of a pet (specialty 0 unless given); its id.
    qint32 addConsulta(qint32 nIdMascota, qint32 nEspecialidad = 0, const QString& sObservaciones = QString());
    // A result row of a determination in a consultation; its id.
    qint32 addResultado(qint32 nIdConsulta, qint32 nIdAnalisis, const QString& sResultado = QString());
    QString text(const QString& sql);
    qint32 number(const QString& sql);
};
