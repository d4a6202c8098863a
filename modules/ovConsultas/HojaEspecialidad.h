#pragma once

#include "CardScreen.h"
#include "ConsultaContexto.h"
#include "GridEnums.h"

#include <QString>
#include <QVector>

#include <optional>
#include <span>

class PictureBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QTabWidget;
class QHBoxLayout;

// How a field of a sheet is shown and bound.
enum class TipoCampo {
    Texto,       // one text line
    Multilinea,  // a text of several lines
    Combo,       // free text with the values stored before as its list
    Casilla,     // a check box, a yes/no column
    Fecha,       // a date box (dd/mm/yyyy), a yyyymmdd column
    Numero,      // a bordered label the sheet computes, a number column
};

// One field of a sheet: its control, the column its Tag names, how it is
// shown, its length (0: its column's own width, 255 for a text column and
// none for a memo), the frame that holds it and its title.
struct CampoHoja
{
    const char* control;
    const char* columna;
    TipoCampo tipo;
    int nMax;
    int nMarco;
    const char* titulo;
    // The field takes a whole row of a frame with several columns.
    bool bFilaEntera = false;
};

// A frame FrGral(nIndex) of a sheet: its tab, its caption, its cell in the
// tab's grid and how many columns of fields it lays out.
struct MarcoHoja
{
    int nIndex;
    int nTab;
    const char* titulo;
    int fila;
    int columna;
    int filas = 1;
    int columnas = 1;
    int nColumnasCampos = 1;
    // Each title on its own line above its field (long titles beside a sketch).
    bool bTitulosEncima = false;
};

// A tab of a sheet with the field that takes the focus when it shows.
struct PestanaHoja
{
    const char* titulo;
    const char* primerCampo;
};

// A sketch of a sheet: its drawing box, the frame beside whose fields it
// stands, its file prefix, its outlines (the cat's taken for a cat only)
// and its size in pixels, kept once chosen since the files are shared.
struct CroquisHoja
{
    const char* control;
    int nMarco;
    const char* prefijo;
    const char* contorno;
    const char* contornoFelino;
    int ancho;
    int alto;
};

// What makes one specialty sheet: its table, its caption, its fields,
// frames and tabs, its sketches, whether they carry the pen controls, and
// its report.
struct DefinicionHoja
{
    const char* tabla;
    const char* titulo;
    std::span<const CampoHoja> campos;
    std::span<const MarcoHoja> marcos;
    std::span<const PestanaHoja> pestanas;
    std::span<const CroquisHoja> croquis;
    bool bLapices = false;
    void (*informe)(qint32 nIdConsulta, QWidget* parent) = nullptr;
};

// The specialty sheet of one consultation, made from its definition: the
// fields and their binding to the sheet table, whose row is found by
// nIdConsulta alone; combos listing the values their column holds; a
// consult shows everything disabled but the tabs; the save writes the row
// (added at the first save, and a new consultation's own row with it), the
// sketches and the pet's last visit in one transaction; the preview saves,
// then shows the report; Escape closes without a question, and a new
// consultation never saved leaves nothing behind. The consultation, how the
// list opened it and the pet come in the context the sheet is made with.
class HojaEspecialidad : public CardScreen
{
    Q_OBJECT

public:
    // extraTools go before the preview and the save in the title bar.
    HojaEspecialidad(const DefinicionHoja& definicion, const ConsultaContexto& contexto, QWidget* parent = nullptr,
                     const QVector<Tool>& extraTools = {});
    ~HojaEspecialidad() override;

    const DefinicionHoja& Definicion() const { return m_def; }
    // The widget of a field or a sketch by its control name.
    QWidget* Control(const QString& sName) const;
    PictureBox* Croquis(qint32 nIndex) const;
    QString CroquisFile(qint32 nIndex) const;
    QTabWidget* Tabs() const { return m_tabs; }
    // The consultation (0 for a new one until its first write).
    qint32 IdConsulta() const { return CurrentId(); }
    bool IsConsult() const { return m_contexto.operacion == rop_Consult; }

    // The length a field keeps (0: no limit).
    static int Longitud(const CampoHoja& campo);

    // Saves, refused in a consult; True when saved.
    bool Guardar();
    // Saves, then the report (the report alone in a consult).
    void Informe();
    void TabGeneral_Click();
    // The sketch's stored file into its box; False when there is none or it
    // is no picture (that one with a red notice).
    bool CroquisCargar(qint32 nIndex);
    // The sketch's blank outline for the pet's species.
    void CroquisNuevo(qint32 nIndex);
    // Pen colour 0 red .. 4 violet, and width of the sketches with pens.
    void ImCroquis_Click(qint32 nIndex);
    void SetPenWidth(qint32 nWidth);
    QColor PenColor() const { return m_penColor; }

    bool DisplayInForm(qint32 nId) override;
    void CleanFields() override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(qint16& Cancel, qint16 UnloadMode) override;
    bool SaveAllowed() override;
    void NewRecordValues(QString& sFlds, QString& sVals) override;
    void BeforeBindingWrite(CAdo& ado, qint32 nId) override;
    QString BindingSql(qint32 nId, bool bIsNew) const override;
    void SaveExtra(CAdo& ado, qint32 nId) override;

    // What a sheet adds to the steps of the frame.
    virtual void SheetLoaded() {}
    virtual void SheetActivated() {}
    virtual void TabShown(qint32) {}
    // False: every frame stays enabled whatever tab shows.
    virtual bool HandlesTabs() const { return true; }
    qint32 IdMascota() const { return m_contexto.nIdMascota; }

    QHBoxLayout* ToolRow() const { return m_toolRow; }
    QWidget* TabPage(qint32 nTab) const;
    QGroupBox* Marco(qint32 nIndex) const;
    [[noreturn]] void Failed(const char* sProcedure, const QString& sExtra) const;
    QString Procedure(const char* sName) const;

private:
    void buildScreen(const QVector<Tool>& extraTools);
    void buildFrame(const MarcoHoja& marco, QWidget* page);
    QWidget* buildField(const CampoHoja& campo, QWidget* parent);
    void buildSketch(const CroquisHoja& croquis, QGroupBox* frame, QWidget* area);
    QWidget* buildPens(QWidget* parent);
    void fillCombos();
    void applyLengths();
    QString rowSql(qint32 nIdConsulta) const;
    void croquisFilesFor(qint32 nIdConsulta);
    QPixmap outline(const CroquisHoja& croquis) const;
    const CampoHoja* firstTooLong() const;

    DefinicionHoja m_def;
    QTabWidget* m_tabs = nullptr;
    QHBoxLayout* m_toolRow = nullptr;
    QVector<QGroupBox*> m_marcos;
    QVector<PictureBox*> m_croquis;
    QStringList m_croquisFiles;
    const ConsultaContexto m_contexto;
    QString m_caption;
    QColor m_penColor;
};
