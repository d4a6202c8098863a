#pragma once

#include "ClinicFixture.h"

#include <QPointer>
#include <QString>

#include <memory>

#include "CAdo.h"
#include "Mainform.h"
class SalaEspera;

// The small clinic with the waiting room's tables: the states 1 "Pendiente"
// and 2 "Finalizado"; vets "Dra. Vidal" (user 1, Admin) and "Dr. Mora"
// (user 7), an assistant linked to no user; a second "Toby" (pet 5) owned
// by Luis O'Neill, the first Toby's usual vet Dr. Mora; three turns of the
// working day 20240315 (1 Toby/Ana for user 1, 2 Rex/Luis for user 7,
// 3 Misi/Ana for user 1) and one of the day before.
class SalaEsperaFixture : public ClinicFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static QString value(const QString& sql);
    static int count(const QString& where = QString());
    static void exec(const QString& sql);
    // A turn of the working day, as another computer writes it: its id.
    int addTurn(CAdo& ado, int hour, int pet, int client, int user, const QString& subject);
    // The same database on a connection of its own: another computer.
    std::unique_ptr<CAdo> otherComputer();

    // The program's main screen in its host, shown offscreen, with its
    // frame's clock in the test's hands.
    SalaEspera& open();
    // One second later, one tick of the frame.
    void tick();
    static void settle();

    std::unique_ptr<Mainform> m_host;
    QPointer<SalaEspera> m_screen;
    qint64 m_now = 1000000;
};
