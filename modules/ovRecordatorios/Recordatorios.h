#pragma once

#include "ListScreen.h"
#include "RecordatoriosSql.h"

#include <memory>

namespace Ui {
class Recordatorios;
}

// The program's main screen: every reminder, typed, changed and deleted in
// place in the grid (a deletion under the reminder's lock); "Hoy únicamente" narrows it to the computer's today.
class Recordatorios : public ListScreen
{
    Q_OBJECT

public:
    explicit Recordatorios(QWidget* parent = nullptr);
    ~Recordatorios() override;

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
    void setupWriter();
    void gd_evtEditing(bool& bEditing);
    void soloHoyClicked();
    // A shown reminder moved to a moment still to come is to be shown again.
    void rearmIfMovedLater(qint32 nId, qint64 nOldMoment);

    std::unique_ptr<Ui::Recordatorios> m_ui;
};
