#pragma once

#include "ClinicFixture.h"

#include "Mainform.h"

#include <QPointer>

#include <memory>

class FacturacionScreen;

// The clinic of ClinicFixture with the suite's own sale tables: a catalogue
// of three tariffs, the cash boxes and the user's invoice box, and items of
// Ana Ruiz (client 1, tariff 2) two pending (one with an empty invoice id)
// and one on invoice 0001/24, of Luis Neill (client 2, tariff 3) one pending;
// Toby's vet is Dr. Mora (2), Misi has none.
class FacturacionClinic : public ClinicFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The program's host with the invoicing screen, shown offscreen.
    FacturacionScreen& open();
    FacturacionScreen& screen() const { return *m_screen; }
    // Runs posted events and deferred deletions.
    static void settle();
    // Selects the grid's row of that item; False when it is not listed.
    bool selectItem(int id);
    // A stored column of an item, as text.
    QString itemValue(int id, const char* column);
    // A stored amount of an item, as the engine holds it.
    double amount(int id, const char* column);
    // The client's pet chosen in the combos, as the user picks it.
    void choosePet(const char* pet, const char* client);

private:
    std::unique_ptr<Mainform> m_host;
    QPointer<FacturacionScreen> m_screen;
};
