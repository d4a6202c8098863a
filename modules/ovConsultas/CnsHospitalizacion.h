#pragma once

#include "HojaEspecialidad.h"

#include <QString>
#include <QVector>

#include <optional>

class CGrid;
class FlexGrid;
class ImageBox;
class QLabel;

// The hospitalisation sheet: a grid of the treatments given during the
// stay, each row written as the grid inserts, edits or deletes it (a
// deletion asked first and made under the row's lock); the
// admission and discharge dates, the days in hospital, observations and
// conclusions, written by the sheet's save. It can open the pet's card.
class CnsHospitalizacion : public HojaEspecialidad
{
    Q_OBJECT

public:
    explicit CnsHospitalizacion(const ConsultaContexto& contexto, QWidget* parent = nullptr);
    ~CnsHospitalizacion() override;

    static const DefinicionHoja& Hoja();

    // The calendar days from admission to discharge, both counted; nothing
    // when either text is empty or no date (dd/mm/yyyy).
    static std::optional<qint32> Dias(const QString& sIngreso, const QString& sAlta);
    // The grid's query of the consultation's treatments.
    static QString GridSql(qint32 nIdConsulta);

    // The days label from the two date boxes, left as it is without both.
    void DiasHospitalizado();
    // The grid bar, by image index (10 prints the list).
    void ImgGd_NR_MouseDown(qint32 nIndex);
    // The pet's card in the clients and pets program.
    void Mascotas();

    CGrid* gd = nullptr;
    FlexGrid* gdHosp = nullptr;
    QLabel* lGd = nullptr;
    // By image index.
    QVector<ImageBox*> ImgGd_NR;

protected:
    void SheetLoaded() override;
    void SheetActivated() override;
    bool HandlesTabs() const override { return false; }

private:
    void buildGrid();
    void printList();
};
