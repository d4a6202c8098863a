#pragma once

#include "DietarioSql.h"
#include "ListScreen.h"

#include <QDate>

#include <memory>

class QLineEdit;

namespace Ui {
class Dietario;
}

// The program's main screen: the appointments of one employee's diary under
// the filters and the month calendar, typed, changed and deleted in place,
// with the client's and the pet's cards and a reminder of an appointment
// one click away.
class Dietario : public ListScreen
{
    Q_OBJECT

public:
    explicit Dietario(QWidget* parent = nullptr);
    ~Dietario() override;

    DietarioSql::Filtro FiltroActual() const;

    // The tools, as their images run them.
    void LimpiarFiltros_NA_Click();
    void Clientes_NA_Click();
    void Mascotas_NA_Click();
    void Recordatorios_NA_Click();
    void Calend_Click(const QDate& date);

    // The reminder dialog of the selected appointment: shown modally, then
    // the reminders program started with what "Aceptar" kept. Tests replace
    // how the dialog is run.
    using DialogRunner = std::function<void(class Recordatorio&)>;
    void setDialogRunner(DialogRunner run) { m_runDialog = std::move(run); }

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;
    QString PrintTitle() const override;

private:
    void fillFilterLists();
    void redisplay();
    qint32 selectedEmployee() const;
    QList<QLineEdit*> filterFields() const;
    QString cell(qint32 nRow, const char* title) const;
    void setCell(qint32 nRow, const char* title, const QString& text);
    // The pet and the client of the row's names, into its hidden id cells:
    // the pet of that name owned by the client of that name. False, with a
    // notice, when a name holds no such row.
    bool resolveIds(qint32 nRow);
    void setupWriter();
    void gd_evtComboDropDown(qint32 nCol);
    void gd_evtLeaveCell(qint32 nRow, qint32 nCol);
    void openCard(const char* idTitle, bool bPet);

    std::unique_ptr<Ui::Dietario> m_ui;
    DialogRunner m_runDialog;
};
