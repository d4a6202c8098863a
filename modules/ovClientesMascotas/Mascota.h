#pragma once

#include "CardScreen.h"

#include <QDate>

#include <memory>

class MascotaGrids;

namespace Ui {
class Mascota;
}

// The card of one pet: its data, owner, breed and species, age, photo and
// vaccinations, and the programs it starts for the pet.
class Mascota : public CardScreen
{
    Q_OBJECT

public:
    // The card of pet nId (0: a new one) opened in that mode.
    Mascota(qint32 nId, eCardMode mode, QWidget* parent = nullptr);
    ~Mascota() override;

    bool DisplayInForm(qint32 Rec) override;
    void CleanFields() override;
    void Foto(int nMode);
    // Loads the picture of a file as the pet's photo (the file dialog's
    // choice): drawn at the photo box's size and stored as JPEG.
    void FotoCargar(const QString& sFile);
    void Etiquetas_NA();
    void lsVacunaciones_Llenar();
    qint32 IdMascota() const;

    // The tool's program and argument text for this pet ("" program: not a
    // program tool).
    struct HandOver
    {
        QString sProgram;
        QString sArguments;
    };
    HandOver ToolHandOver(const QString& sTool) const;

    // True when the stored sex word names a female in any of the suite's
    // languages.
    static bool EsHembra(const QString& sStored);
    // The age text of a birth date seen on a day (the label's text).
    static QString Edad(const QString& sBirth, const QDate& today);
    // The photo file of a pet.
    static QString FotoPath(qint32 nIdMascota);
    // The record source of the owner's address label.
    static QString EtiquetaSql(qint32 nIdMascota);

    MascotaGrids* Grids() const { return m_grids; }

    // The tools, as the frame raises them (image name or Ctrl+letter).
    void Frm_evtToolClick(QString& sControlName) { RunTool(sControlName); }

protected:
    void Form_Load() override;
    void FirstActivation() override;
    bool SaveAllowed() override;
    void NewRecordValues(QString& sFlds, QString& sVals) override;
    void AfterSave(qint32 nId, bool bWasNew) override;

private:
    void buildControls();
    void sexoClicked(bool bHembra);
    void showSexo();
    void razaChanged();
    void edadShow();
    void fillRazas(bool bClearFirst);
    void showInforme();
    void showDocs();
    void openCliente();
    void setupTools();

    std::unique_ptr<Ui::Mascota> ui;
    MascotaGrids* m_grids = nullptr;
};
