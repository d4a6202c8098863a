#pragma once

#include "ListScreen.h"
#include "RecordatoriosSql.h"

#include <memory>

class FlexGrid;
class QCheckBox;
class QLabel;

namespace Ui {
class Recordatorios;
}

// The program's main screen: every reminder, typed, changed and deleted in
// place in the grid; "Hoy únicamente" narrows it to the computer's today.
class Recordatorios : public ListScreen
{
    Q_OBJECT

public:
    explicit Recordatorios(QWidget* parent = nullptr);
    ~Recordatorios() override;

    FlexGrid* gdRecordatorios = nullptr;
    QLabel* lGd = nullptr;
    QCheckBox* Ed_kSoloHoy_TX = nullptr;

    RecordatoriosSql::Filtro FiltroActual() const;

    // The moment yyyymmddhhmm of a day and a minute, to compare reminders
    // with the present one.
    static qint64 Momento(qint64 dAviso, qint64 hAviso);

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;
    void LaterActivation() override;
    QString PrintTitle() const override;
    GridPrint::Options PrintOptions() const override;

private:
    void gd_evtRecInsert(qint32 nRow, bool& RV_bSuccess);
    void gd_evtRecEdit(qint32 nRow, qint32 nCol, bool& RV_bSuccess);
    void gd_evtRecDelete(qint32 nRow, bool& RV_bSuccess);
    void gd_evtEditing(bool& bEditing);
    void soloHoyClicked();
    // A shown reminder moved to a moment still to come is to be shown again.
    void rearmIfMovedLater(qint32 nId, qint64 nOldMoment);

    std::unique_ptr<Ui::Recordatorios> m_ui;
};
