#pragma once

#include "ClientesMascotasSql.h"
#include "ListCards.h"
#include "ScreenForm.h"

#include <memory>

class CardScreen;
class CGrid;
class FlexGrid;
class ImageBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace Ui {
class ClientesMascotas;
}

// The program's main screen: clients joined with their pets, narrowed by
// the two name boxes and the quick filters, opening the client and pet cards.
class ClientesMascotas : public ScreenWidget
{
    Q_OBJECT

public:
    explicit ClientesMascotas(QWidget* parent = nullptr);
    ~ClientesMascotas() override;

    CGrid* gd = nullptr;
    QString sSQL_Last;
    bool bNuevaBusqueda = false;

    QLineEdit* txtFiltroMascota_TX = nullptr;
    QLineEdit* txtFiltroCliente_TX = nullptr;
    QCheckBox* ckClientesInactivos_TX = nullptr;
    QCheckBox* ckTiposClientes_TX = nullptr;
    QCheckBox* ckPoblacion_TX = nullptr;
    QCheckBox* ckProvincia_TX = nullptr;
    QCheckBox* ckEspecieMascota_TX = nullptr;
    QCheckBox* ckRazaMascota_TX = nullptr;
    QCheckBox* ckSexoMascota_TX = nullptr;
    QRadioButton* opTable[3] = {};
    FlexGrid* gdClientes = nullptr;
    QLabel* lgdClientes = nullptr;
    QCheckBox* ckFullList_TX = nullptr;

    ListCards* Cards() const { return m_cards; }

    // The filter state the list is built from now (the quick filters take
    // the cells of the selected row).
    ClientesMascotasFiltro FiltroActual();
    // The condition handed to the senders.
    QString CondicionLista() const;

    // The tools, as the frame raises them (image name or Ctrl+letter).
    void Frm_evtToolClick(QString& sControlName);
    void Frm_evtKeyEscape();

    // The cards of the program's current ids; False when the lock is refused.
    bool OpenCliente(eCardMode mode);
    bool OpenMascota(eCardMode mode);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(qint16& KeyAscii) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void ImgGd_NR_MouseDown(qint32 nIndex);
    void printList();
    void gd_evtBuildSQL(QString& RV_sSQL, QString& RV_sReplacingFlds);
    void gd_evtRecDelete(qint32 nRow, bool& RV_bSuccess);
    void gd_evtRecEdit(qint32 nRow, qint32 nCol, bool& RV_bSuccess);
    void quickFilterClicked();
    void nameBoxChanged();
    void openSelected(bool bCliente);
    void sendToProgram(const QString& sProgram, const QString& sPrefix);
    void cardClosed(const QString& sKind, qint32 nId, bool bWasNew);
    CardScreen* followCard(CardScreen* card);
    void openCardAsked(const QString& sKind, qint32 nId, eCardMode mode, bool& RV_bOpened);
    void status(const QString& sSpanish, qint32 nTicks);

    std::unique_ptr<Ui::ClientesMascotas> m_ui;
    ListCards* m_cards = nullptr;
    bool m_activated = false;
    // The condition of the last list built, as the builder made it.
    QString m_lastWhere;
};
