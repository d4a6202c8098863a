#pragma once

#include "ClinicFixture.h"

#include "CardScreen.h"
#include "ConsultaContexto.h"
#include "ConsultaSheets.h"
#include "GridEnums.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "Consultas.h"
class Mainform;
class QLabel;

// A sheet as the list opens it: it keeps what the list hands it, its first
// save writes a new consultation, and its save writes the pet's last visit
// as the specialty sheets' saves do.
class HojaPrueba : public CardScreen
{
    Q_OBJECT

public:
    explicit HojaPrueba(const ConsultaContexto& contexto, QWidget* parent = nullptr);

    qint32 nIdConsulta = -1;
    eRecOperation operacion = rop_Delete;
    qint32 nIdMascota = -1;
    QString sEspecie;
    qint32 nIdCliente = -1;

    bool DisplayInForm(qint32 nId) override;
    void CleanFields() override;

protected:
    void Form_Load() override;
    void NewRecordValues(QString& sFlds, QString& sVals) override;
    void SaveExtra(CAdo& ado, qint32 nId) override;

private:
    QLabel* m_id = nullptr;
    ConsultaContexto m_contexto;
};

// The clinic of ClinicFixture with the consultations' own tables: six
// consultations of three pets over four specialties, the sheet rows of
// three of them, and the stand-in sheet as the sheet of every specialty.
class ConsultasListFixture : public ClinicFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static qint64 count(const QString& table, const QString& where);
    static QString observaciones(int nIdConsulta);
    bool ownLock(int nIdConsulta);
    bool freeLock(int nIdConsulta);

private:
    std::vector<std::unique_ptr<ConsultaSheets::Replacement>> m_sheets;
};

// The program as it runs: its host window with the list, shown offscreen.
class ConsultasProgram
{
public:
    ConsultasProgram();
    ~ConsultasProgram();

    Consultas& list() const { return *m_list; }
    Mainform& host() const { return *m_host; }

    // The pet's name in the pet picker and the client's in the client
    // picker, as a user chooses them.
    void pick(const QString& sMascota, const QString& sCliente);
    // Selects the row of that consultation; False when it is not listed.
    bool select(int nIdConsulta);
    // A double click on a cell (grid column) of the row of the consultation
    // selected last, or of the empty last row for row -1.
    void doubleClick(int nGridCol, int nRow = 0);
    HojaPrueba* sheet() const;
    // Closes the sheet as Escape on it does.
    void closeSheet();
    static void settle();

private:
    std::unique_ptr<Mainform> m_host;
    QPointer<Consultas> m_list;
    int m_selected = 0;
};
