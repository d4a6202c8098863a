#pragma once

#include "CardScreen.h"

#include <memory>

class CSelector;
class QComboBox;

namespace Ui {
class Sesion;
}

// The card of one grooming session: its date, description, status and
// grooming details, the catalogue's grooming items used in it, its report,
// and the used items sent to invoicing as pending items of the client.
class Sesion : public CardScreen
{
    Q_OBJECT

public:
    // The session to show (0: a new one), how the list opened it, and the
    // client and pet the list had chosen then; a new session is stored for
    // them, and the caption names that pet.
    Sesion(qint32 nIdSesion, eCardMode mode, qint32 nIdCliente, qint32 nIdMascota, QWidget* parent = nullptr);
    ~Sesion() override;

    bool DisplayInForm(qint32 nId) override;
    void CleanFields() override;
    bool SaveFormValues() { return Save(); }
    // Asks whether to bill the used items; on Yes they become pending items
    // of the client. Invoicing is started for the pet either way.
    void PrepararFactura();

    qint32 Cliente() const { return m_nIdCliente; }
    qint32 Mascota() const { return m_nIdMascota; }
    // The ids of the used items, in the list's order.
    QList<qint32> UsedItems() const;

    CSelector* selector = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void NewRecordValues(QString& sFlds, QString& sVals) override;
    void SaveExtra(CAdo& ado, qint32 nId) override;

private:
    void bindControls();
    void declareTools();
    void LlenarCombos();
    void setupPicker();
    void GuardarServiciosUtilizados(CAdo& ado, qint32 nIdSesion);
    void addPendingItems(CAdo& ado);
    QList<QComboBox*> combos() const;
    QString Where(const char* procedure) const;

    std::unique_ptr<Ui::Sesion> m_ui;
    qint32 m_nIdCliente = 0;
    qint32 m_nIdMascota = 0;
    bool m_activated = false;
};
