#pragma once

#include "ClinicFixture.h"

#include "Sesiones.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class Mainform;
class Sesion;
class Sesiones;

// The clinic with the grooming tables: the catalogue's grooming items (one
// inactive, one nameless, one of the English type "Grooming"), a vaccine,
// three sessions of Toby (Ana Ruiz's) out of date order with used items,
// and a second Toby, of the client Marta Pazos, with one session.
class PeluqueriaFixture : public ClinicFixture
{
protected:
    void SetUp() override;

    static void exec(const QString& sql);
    // Each row of a statement as its values joined by "|".
    static QStringList rows(const QString& sql);
    static QString value(const QString& sql);
};

// The grooming program as it runs: its host window with the sessions list.
class PeluqueriaProgram
{
public:
    PeluqueriaProgram();
    ~PeluqueriaProgram();

    Sesiones& list() const { return *m_list; }
    // Types the pet and the client names and chooses the client.
    void pick(const QString& sMascota, const QString& sCliente);
    // The session ids the list shows, in its order.
    QList<int> listed() const;
    bool select(int nIdSesion);
    // The grid's record operation on the selected row, as its bar runs it.
    void action(int nAction);
    Sesion* card() const;
    void closeCard();
    static void settle();

private:
    std::unique_ptr<Mainform> m_host;
    QPointer<Sesiones> m_list;
};
