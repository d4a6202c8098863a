#pragma once

#include "ScreenForm.h"

#include <QPointer>
#include <QString>
#include <QVector>

#include <memory>

class CAdo;
class CGrid;
class ImageBox;
class QComboBox;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace Ui {
class CGrid_aux;
}

// The options window of a grid ("Opciones de la tabla"), opened modally by
// F12 for one grid: search in a column, order by up to five columns, up to
// five range filters, the columns shown and their widths, rows coloured by a
// column, export of the grid's whole query to a file and viewing it, and the
// grid's layout saved or reset in the ini file. Order, filters, columns and
// colouring reach the grid only on "Desplegar" (F2), and the window stays
// open; widths change the grid at once, and so do search, export and saving.
//
// Every step that the window's controls start is a public member, so a
// screen's test can drive the window the way the user does.
class CGrid_aux : public ScreenDialog
{
    Q_OBJECT

public:
    static constexpr int kPages = 7;
    static constexpr int kRows = 5;
    static constexpr int kMaxWidth = 7000;

    explicit CGrid_aux(QWidget* parent = nullptr);
    ~CGrid_aux() override;

    // Prepares the window for one grid, before it is shown; nCol is the
    // grid column under the mouse at F12.
    void Setup(CGrid* GdInstance, CAdo* DbInstance, qint16 nCol);
    // The apply step ("Desplegar", F2).
    void FinalProcessing();
    // Opens the file exported last.
    void Export_SeeFile();
    // Shows (false) or sets (true) the width of the selected present columns.
    void ColsWidth(bool bWrite);

    // The steps behind the controls.
    void Page_Show(int nPage);
    void SearchInGrid();
    void Column_Select();
    bool SQL_SetWhere();
    bool SQL_SetOrder();
    void Lst_ItemSelection_Prepare();
    void Lst_MoveSelections(QListWidget* target, QListWidget* source, bool bRemove);
    void Lst_SaveSelections();
    void CtlStyle_SetByColType(QComboBox* combo);
    void Export_ChooseFolder();
    void Settings_Save(bool bReset);
    void Request_Clear();
    void ApplyRequest();

    // The state the apply step builds, and the file exported last.
    QString sTop() const { return m_sTop; }
    QString sWhere() const { return m_sWhere; }
    QString sOrderBy() const { return m_sOrderBy; }
    QString sExportFile() const { return m_sExportFile; }
    qint16 nColAtOpening() const { return m_nColAtOpening; }
    qint16 nPresentSelected() const { return m_nPresentSelected; }
    int shownPage() const;

    // The controls, by their names.
    QComboBox* cboLoc_Col_SN() const;
    QLineEdit* txtLoc_Buscar_TX() const;
    QComboBox* cboOrd_Col_SN(int k) const;
    QCheckBox* ckOrd_TX(int k) const;
    QComboBox* cboFil_Col_SN(int k) const;
    QLineEdit* txtFil_Desde_TX(int k) const;
    QLineEdit* txtFil_Hasta_TX(int k) const;
    QComboBox* cboColor_Col_SN() const;
    QListWidget* LstMissing_TX() const;
    QListWidget* LstPresent_TX() const;
    ImageBox* ImBar(int n) const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(qint16& Cancel, qint16 UnloadMode) override;
    void Form_KeyDown(qint16& KeyCode, qint16& Shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectControls();
    void PageIcons_Arrange();
    void FillCombos();
    void sizeDrawnButtons();
    void compactFields();
    void setPageIcons();
    void buttonPressed(const QString& name);
    void widthBoxKeyUp();
    void widthBoxStep(int step);
    void setWidthControlsEnabled(bool enabled);
    QString filterValue(QChar prefix, const QString& text) const;
    QString exportFolder() const;
    QString chooseExportFile(int format);
    QList<QListWidgetItem*> selectedInOrder(QListWidget* list) const;
    // Traps a step's error: the message, titled with the step's name; the
    // window stays open.
    template <class Step>
    void trapped(const char* procedure, Step&& step);

    std::unique_ptr<Ui::CGrid_aux> m_ui;
    QVector<ImageBox*> m_imBar;
    QPointer<CGrid> m_gd;
    QPointer<CAdo> m_db;
    qint16 m_nColAtOpening = 0;
    bool m_bApply = false;
    QString m_sTop;
    QString m_sOrderBy;
    QString m_sWhere;
    qint16 m_nPresentSelected = 0;
    QString m_sExportFile;
    bool m_showingWidth = false;
    bool m_centred = false;
};
