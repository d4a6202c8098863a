#pragma once

#include "CardScreen.h"
#include "ConsultaContexto.h"
#include "GridEnums.h"

#include <QString>
#include <QVector>

#include <memory>

class CAdo;
class CGrid;
class ImageBox;
class Q4Error;
class QLabel;

namespace Ui {
class CnsAnalisis;
}

// The analyses sheet of a consultation: the results of one type of
// laboratory analysis, one row per determination of the type, in a grid
// that also keeps the catalogue of determinations. The consultation, how
// the list opened it and the pet come in the context the sheet is made
// with; a new consultation is written with the sheet's first write of it (a
// type chosen, a result row), so a sheet closed empty leaves nothing.
class CnsAnalisis : public CardScreen
{
    Q_OBJECT

public:
    explicit CnsAnalisis(const ConsultaContexto& contexto, QWidget* parent = nullptr);
    ~CnsAnalisis() override;

    // The grid's column widths (percent, columns 1 to 9) for a species and
    // the type's two flags: the dogs' or the cats' reference column only for
    // a dog or a cat.
    static QString DefinirCols(const QString& sEspecie, bool bTecnica, bool bObservaciones);
    // The grid's query for a type and a consultation.
    static QString GridSql(qint32 nIdTipoAnalisis, qint32 nIdConsulta);
    // The analyses consultations that go with a type when it is deleted:
    // those whose results were all of the type, and those without results
    // whose observations name it.
    static QVector<qint32> ConsultasDerivadas(qint32 nIdTipoAnalisis, const QString& sTipoAnalisis);

    // Shows the chosen type, creating the consultation's result rows of it
    // first when it has none.
    void Display();
    // 1 adds a type (asked for by name), 0 deletes the chosen one.
    void TipoAnalisis(qint16 nMode);
    // The grid bar, by image index.
    void ImgGd_NR_MouseDown(qint32 nIndex);
    // The analyses report of the consultation and the chosen type.
    void Informe();

    bool DisplayInForm(qint32 nId) override;
    void CleanFields() override;

    // The consultation (0 for a new one until its first write).
    qint32 IdConsulta() const { return CurrentId(); }
    qint32 IdTipoAnalisis() const;
    QString Especie() const { return m_sEspecie; }
    CGrid* gd = nullptr;
    QLabel* lGd = nullptr;
    QVector<ImageBox*> ImgGd_NR;

protected:
    void Form_Load() override;
    void FirstActivation() override;
    void Form_QueryUnload(qint16& Cancel, qint16 UnloadMode) override;
    void NewRecordValues(QString& sFlds, QString& sVals) override;

private:
    void buildControls();
    void setupGrid();
    void setupWriter();
    void fillTipos();
    void showTypeOfConsulta();
    void createResultRows(qint32 nIdTipo);
    void addTipo();
    void deleteTipo();
    void applyColumnWidths();
    void storeColumnFlags();
    void printList();
    void closingWrite();

    void gd_evtBuildSQL(QString& RV_sSQL, QString& RV_sReplacingFlds);
    // A row's determination in the catalogue and its result in this
    // consultation (both written again when another computer deleted them);
    // the result's id goes into its cell.
    qint32 writeDeterminacion(CAdo& ado, qint32 nRow, qint32 nIdAnalisis);
    qint32 writeResultado(CAdo& ado, qint32 nRow, qint32 nIdConsulta, qint32 nIdAnalisis, qint32 nIdResultado);

    QString cell(qint32 nRow, qint32 nCol) const;
    bool isConsult() const { return m_contexto.operacion == rop_Consult; }
    [[noreturn]] void failed(const char* procedure, const Q4Error& e) const;

    std::unique_ptr<Ui::CnsAnalisis> ui;
    const ConsultaContexto m_contexto;
    QString m_sEspecie;
    bool m_closed = false;
};
