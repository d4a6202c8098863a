#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class CardScreen;
class CGrid;
class FlexGrid;
class ImageBox;
class QLabel;
class QWidget;

// The pet card's two history grids on its tabs: the weights of the pet
// (MascotasPesos) and the products and services it received
// (MascotasProdServ), each a CGrid over a flex grid of the card. The pet is
// the card's, whose grids they are; they stay disabled while it is unsaved,
// and each row is written through the framework's grid-row writer.
class MascotaGrids : public QObject
{
    Q_OBJECT

public:
    // The card, the two tab pages the grids fill and the way to read the
    // card's pet id and name.
    MascotaGrids(CardScreen* card, QWidget* pesoPage, QWidget* prodServPage, std::function<qint32()> petId,
                 std::function<QString()> petName);
    ~MascotaGrids() override;

    void SetupGrids();
    // Shows both grids for the card's pet, enabled unless the card is only
    // looked at.
    void Display(bool bEnabled = true);
    // Empties both grids and disables them until the pet is saved.
    void CleanAll();

    // The grids' queries for a pet.
    static QString PesoSql(qint32 nIdMascota);
    static QString ProdServSql(qint32 nIdMascota);
    // The products grid's position text.
    static QString RecInfoText(qint32 nRec, qint32 nRecs, qint32 nPage, qint32 nPages);

    // The button bar under the products grid, by image index.
    void ImgGd_NR_MouseDown(qint32 nIndex);

    FlexGrid* gdPeso = nullptr;
    FlexGrid* gridProductosServicios = nullptr;
    CGrid* gd_Peso = nullptr;
    CGrid* gd_ProdServ = nullptr;
    QLabel* lblGd_ProdServ = nullptr;
    QVector<ImageBox*> ImgGd_NR;

private:
    void buildPages();
    void setupWriters();
    void gd_ProdServ_evtComboDropDown(qint32 nCol);
    void productoElegido(int nIndex);
    // The product of the row's cell by the cell combo's item data: the
    // entry picked for the row, else the one entry bearing the typed name;
    // 0 when none (or two entries bear it).
    qint32 productoDeFila(qint32 nRow) const;
    bool productoSinElegir(qint32 nRow, qint32 nIdFila) const;
    void printList();

    QPointer<CardScreen> m_card;
    std::function<qint32()> m_petId;
    std::function<QString()> m_petName;
    QWidget* m_pesoPage = nullptr;
    QWidget* m_prodServPage = nullptr;

    // The last pick in the products grid's cell combo.
    struct Eleccion
    {
        qint32 nRow = -1;
        qint32 nId = 0;
        QString sText;
    };
    Eleccion m_eleccion;
};
