#pragma once

#include "ListScreen.h"

#include <memory>

class CardScreen;
class CSearch;
class QButtonGroup;

namespace Ui {
class Consultas;
}

// The program's main screen: the consultations of one pet for one
// specialty. The pickers choose the pet, the specialty buttons the list;
// the grid's record operations open the specialty's sheet over the list
// (under the consultation's lock while it is open, none for a consult),
// edit a consultation's observations and delete a consultation with its
// sheet row.
class Consultas : public ListScreen
{
    Q_OBJECT

public:
    explicit Consultas(QWidget* parent = nullptr);
    ~Consultas() override;

    // The kind of card a sheet opens as (ListCards): one sheet at a time.
    static const QString kSheet;

    // The specialty of the pressed button; -1 while none is pressed.
    qint16 nEspecialidad = -1;
    // The client and pet pickers.
    CSearch* dm = nullptr;


    // A click on the button of specialty i.
    void opEsp_Click(qint16 nIndex);
    // The sheet open over the list, or nullptr.
    CardScreen* Sheet() const;
    void ActualizarFechaUltimaVisitaEnFichaMascota();

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;
    GridPrint::Options PrintOptions() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void pickersChanged();
    qint32 pickedPet();
    bool selectStartConsulta();

    void gd_evtRecInsert(qint32 nRow, bool& RV_bSuccess);
    void gd_evtRecConsult(qint32 nRow, qint32 nCol, bool& RV_bSuccess);
    void gd_evtRecEdit(qint32 nRow, qint32 nCol, bool& RV_bSuccess);
    void gd_evtRecDelete(qint32 nRow, bool& RV_bSuccess);

    // Opens the selected consultation's sheet, or a new consultation's on
    // the empty last row.
    void AbrirConsulta();
    void EditarObservaciones();
    void EliminarConsulta();
    [[noreturn]] void failed(const char* procedure) const;

    std::unique_ptr<Ui::Consultas> m_ui;
    QButtonGroup* m_especialidades = nullptr;
    // The last record operation came from the grid's bar.
    bool m_bBarra = false;
};
