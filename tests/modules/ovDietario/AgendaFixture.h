#pragma once

#include "ClinicFixture.h"

#include <QString>

class CAdo;

// The clinic with its diary: employees who use the diary (1 "Dra. Vidal",
// 3 "Dr. Paz") and one who does not (2 "Dr. Mora"), the subject kinds
// 1 "Consulta", 2 "Vacunación", 3 "Peluquería", a pet "Toby" of client 1
// (pet 1) and of client 2 (pet 5), the pet "D'Artagnan" (6) of client 1,
// a few appointments and the reminders table.
class AgendaFixture : public ClinicFixture
{
protected:
    void SetUp() override;

    static void createAgenda(CAdo& ado);
    // One value of the database, as text.
    static QString value(const QString& sql);
};
