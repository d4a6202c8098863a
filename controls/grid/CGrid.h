#pragma once

#include "AdoPagedRecordset.h"
#include "ChartControl.h"
#include "FlexGrid.h"
#include "GridEnums.h"
#include "Q4Error.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>

class PrintDocument;
class QKeyEvent;
class QTabWidget;



// A paged, editable list of database records over a FlexGrid placed on a
// screen. The screen calls Setup with the flex grid, declares the columns
// (kinds by letters, widths by percentages, comma lists of column numbers)
// and hands its SQL through evtBuildSQL; the grid fetches the rows through
// the library's data object into a paged record set and shows one page at a
// time, finds and orders within that record set, and turns the user's
// requests into record-operation events the screen carries out.
//
// Column i of the flex grid (1 to Cols - 1) shows select field i of the SQL,
// column 1 the record id; column 0 is a narrow fixed column for the row
// marker. Events are raised with direct connections: an RV_ argument is the
// handler's answer.
class CGrid : public QObject
{
    Q_OBJECT

public:
    // The actions of DoAction, written CGrid::AddNew and so on.
    enum eGridAction : qint32 {
        None = 0,
        AddNew = 1,
        Delete = 2,
        Edit = 3,
        Consult = 4,
        ScrollUp = 5,
        ScrollDown = 6,
        ScrollLeft = 7,
        ScrollRight = 8,
        Cancel = 9,
        Display = 10,
        ShowOpt = 11,
    };

    explicit CGrid(QObject* parent = nullptr);
    ~CGrid() override;

    // Public variables.
    QStringList vColsAliases;
    QString sGdWndDisabledOptions;
    qint32 nColWithItemSelected = 0;
    QString sControlName;
    qint16 nInTab = -1;
    bool bPrintGrid = false;

    void Setup(FlexGrid* cMsFlexGrid);

    // Objects held.
    FlexGrid* Fg() const { return m_fg; }
    QWidget* FormCurrent() const { return m_form; }
    QLineEdit* Tb() const { return m_tb; }
    // The combo editor, typed into like the text box.
    QComboBox* cb() const;
    QCheckBox* Ck() const { return m_ck; }
    QFrame* oFrameCk() const { return m_frameCk; }
    AdoPagedRecordsetPtr pRecordset() const { return m_rs; }
    void setpRecordset(const AdoPagedRecordsetPtr& rs);

    // Column model.
    qint32 Cols() const;
    qint32 Col() const;
    void setCol(qint32 nNewCol);
    QString ColsCtlType() const { return m_colsCtlType; }
    void setColsCtlType(const QString& sColsTypeLetters);
    // The kind of a column, ctl_Text beyond the declared letters.
    eColCtl ColCtl(qint32 nCol) const;
    QString ColsWidthPercent() const { return m_colsWidthPercent; }
    void setColsWidthPercent(const QString& sWidthPerc);
    void ColsWidthPercent_Define(const QString& sWidthPerc);
    QString ColsWidthPercent_AutoSet(const QString& sWidths, bool bOfTotal);
    QString ColsWidth() const;
    qint32 ColWidth(QVariant vColTitleOrNumber);
    void setColWidth(QVariant vColTitleOrNumber, qint32 nVal);
    QString ColsHidden(QVariant vColTitleOrNumber);
    void ColsHide(const QVariantList& vColsToHide);
    QVariant ColsDbFlds_Get(qint32 nCol);
    QString ColsRequired() const { return m_colsRequired; }
    void setColsRequired(const QString& sCols);
    bool ColRequired(qint32 nCol) const;
    QString ColsDisabled() const { return m_colsDisabled; }
    void setColsDisabled(const QString& sCols);
    QString ColsMaxLength() const { return m_colsMaxLength; }
    void setColsMaxLength(const QString& sMaxLengths);
    // The maximum length of a column's text, 0 for none.
    qint32 ColMaxLength(qint32 nCol) const;
    void setColsNumeric(const QString& sDigits);
    void ColsLocks(const QString& sCols, const QString& sColsExcluded);
    void setColsHelp(const QString& sTextSeparatedByPipes) { m_colsHelp = sTextSeparatedByPipes; }
    QString ColsHelp() const { return m_colsHelp; }
    QString DefaultDataForLastLine() const { return m_defaultDataForLastLine; }
    void setDefaultDataForLastLine(const QString& sDefaultData);
    void setGridWindowHiddenOptions(const QString& sGridWindowHiddenOptions);
    bool ColNumber_Transform(QVariant& vColTitleOrNumber);
    bool ColsDisabled_Check();
    bool ColsDbFlds_AutoSet();
    QString ColsDbFlds_Replace() const { return m_colsDbFldsReplace; }
    void setColsDbFlds_Replace(const QString& fields) { m_colsDbFldsReplace = fields.toUpper(); }

    // Simple properties.
    bool PrioritizeEdition() const { return m_prioritizeEdition; }
    void setPrioritizeEdition(bool b) { m_prioritizeEdition = b; }
    qint16 DigSubCta() const { return m_digSubCta; }
    void setDigSubCta(qint16 n) { m_digSubCta = n; }
    QString Directory_For_Export() const { return m_directoryForExport; }
    void setDirectory_For_Export(const QString& s) { m_directoryForExport = s; }
    bool DontPutLastEmptyRow() const { return m_dontPutLastEmptyRow; }
    void setDontPutLastEmptyRow(bool b) { m_dontPutLastEmptyRow = b; }
    bool Enable_Internal_FFO_Operations() const { return m_enableInternalFFO; }
    void setEnable_Internal_FFO_Operations(bool b) { m_enableInternalFFO = b; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool bEnable);
    bool EditableCells() const { return m_gridType == gt_Editable; }
    void setEditableCells(bool b);
    qint32 ColsFixed() const;
    void setColsFixed(qint32 n);
    qint32 RowsFixed() const;
    void setRowsFixed(qint32 n);
    QColor ForeColor() const;
    void setForeColor(const QColor& c);
    QString Path(eApps App) const;
    void setPath(eApps App, const QString& sPath);
    qint32 Width() const;
    qint32 Border() const { return m_border; }
    void setBorder(qint32 nBorder);
    bool ReturnIsTab() const { return m_returnIsTab; }
    void setReturnIsTab(bool b) { m_returnIsTab = b; }
    bool CellTextToUCase() const { return m_cellTextToUCase; }
    void setCellTextToUCase(bool b) { m_cellTextToUCase = b; }
    qint32 MouseRow() const;
    qint32 MouseCol() const;
    bool Editing() const { return m_editing; }
    // Editing mode on: the editor of the column's kind over the current
    // cell; off: the open editor committed and the row colours back.
    void setEditing(bool bEditing);

    // Saved layout.
    bool Settings_Load();
    void Settings_Save(bool bReset, const QString& sChosenWidths = QString());
    void ColsToFullSize();
    void TabStops(bool bSet);
    bool ColsToGdSize() const { return m_colsToGdSize; }
    void setColsToGdSize(bool b);
    QString IniSection() const;

    // Paged display.
    void SendData_Db_To_Grid();
    void RefreshData();
    void CleanAll();
    bool EmptyGrid() const;
    qint32 RecordsQy() const;
    bool Page_Display(qint32 nFirstRec, qint32 nRowToSelect, const QString& sSQL, bool bAsync = false);
    void Page_Movement(qint32 nKeyCode);
    void Throw_RecInfo();
    void FgHeightAdjust();
    qint32 nRowsPerPage() const { return m_rowsPerPage; }
    // The form's events the grid follows.
    void FormCurrent_Load();
    void FormCurrent_Activate();
    void FormCurrent_Resize();
    void FormCurrent_Paint();

    // Rows and cells.
    QString CellText(qint32 nRow, QVariant vColTitleOrNumber);
    void setCellText(qint32 nRow, QVariant vColTitleOrNumber, const QString& sText);
    QVariant RowContents(QVariant vColTitleOrNumber = QVariant());
    void setRowContents(QVariant vColTitleOrNumber, const QVariant& vValue);
    qint32 Row() const;
    qint32 Rows() const;
    void RowRemove(qint32 nIndex);
    qint32 nId(eRecPos Pos = rp_Current);
    void setnId(eRecPos Pos, qint32 nNewId);
    void nId_Go(eGoTo nPos, qint32 nId_Selected = 0);
    void Page_RowSelect(qint32 nRow);
    void ScrollData(qint16 nDirection);
    qint32 nSelectedRecPos() const { return m_selectedRecPos; }

    // Marker, colours and committing a cell.
    qint32 RowsColorAltern() const { return m_rowsColorAltern; }
    void setRowsColorAltern(QVariant vColTitleOrNumber);
    void RowsColorAltern_Draw();
    void RowMarker_Draw(bool bActive);
    void CellsBackColor_Apply();
    bool CurrentCellEditable();
    bool EmptyColLocks_InRow();
    void Fusion();

    // Grid SQL.
    QString SQL();
    void setSQL(const QString& sNewSql);
    QString SQL_Builder(QString sSQL, const QString& sTop, const QString& sWhere, const QString& sOrderBy);
    void ColsAliases_Set(QString sSQL);
    QString SQL_Lang(QString& sSQL);
    QString GridDevMessage(qint16 nMessage, bool bShow = true);

    // Find and order.
    qint32 FFO_Find(QVariant vColTitleOrNumber, const QString& sText, bool bCompleteWord = false,
                    bool bInternalWords = false);
    void FFO_OrderBy(qint32 nCol);
    void FFO_Apply(const QString& sTop, const QString& sWhere, const QString& sOrderBy);
    void OrderBy_Remove();
    bool RowMark_Restore();

    // Record operations.
    void DoAction(eGridAction Action);
    bool DoActionButtons(qint16 nIndex);
    eRecOperation RecOperation() const { return m_recOperation; }
    void ColsRequired_SetWhichInRowToOpenCell(qint16 nCol_ToOpen, const QString& sColsRequiredInRowToOpenCell);
    // The current row written to sTable: inserted when sWheres is empty
    // (its new key returned), else updated (0). A cell the table cannot take
    // refuses the write (-1) with its notice, or, with RV_sRefusal, hands the
    // notice's text back for the caller to show once its transaction is over.
    qint32 SendData_GridRow_To_Db(const QString& sTable, const QString& sWheres = QString(),
                                  const QString& sOtherFlds = QString(), const QString& sOtherVals = QString(),
                                  const QString& sExcludedFlds = QString(), QString* RV_sRefusal = nullptr);
    void Throw_RecOperation(qint16 n);
    bool ColRequired_EmptyExists();
    bool EmptyColsRequiredToOpenCell_InRow();
    void PendingRefresh_Apply();
    qint16 nPendingRefresh() const { return m_pendingRefresh; }
    bool bInDoAction() const { return m_inDoAction; }
    // The grid takes the focus (the keyboard's own handling comes with the
    // editors): the flex grid, or the open editor.
    void Focus(bool bForce = false);
    bool FocusInAnyGridCtl() const;
    // The options window for this grid, modal; nCol is not used.
    void Show_CGrid_aux(qint32 nCol);

    // In-cell editors.
    void EditableCols_Range(qint32& nFirst, qint32& nLast) const;
    void Edition_InitEdit();
    bool Edition_PasteMoveEdit(qint32 nDirection, bool bInitEdit);
    void EnableCol(QVariant vColTitleOrNumber, bool bEnable);
    QVariant GetValueInGrid(qint32 nColCond, const QVariant& nValCond, qint32 nColSelected) const;
    QWidget* ControlActive() const;
    void ControlActiveClean();
    void Combo_AddItems(const QString& sTextSelected, const QStringList& vItems);
    void Combo_FillControl(const QString& sSql, bool bKeepTextSelected);
    qint32 Combo_FillControl2(const QString& sSql, const QString& sShowField, const QString& sItemDataField,
                              bool bAddItemDataToText);
    void Combo_SetWidth(qint32 nWidth);
    void Combo_SetHeight(qint32 nHeight);
    qint32 Combo_ListIndex() const;
    void setCombo_ListIndex(qint32 nIndex);
    qint32 Combo_ListCount() const;
    qint32 Combo_ItemData(qint32 nListIndex) const;

    // Keyboard and mouse on the flex grid and its editors.
    void Fg_KeyDown(qint16& KeyCode, qint16 Shift);
    void Fg_KeyPress(qint16& KeyAscii);
    void Fg_KeyUp(qint16& KeyCode, qint16 Shift);
    void Fg_Click();
    void Fg_DblClick();
    void Fg_MouseDown(int button, int shift, int x, int y);
    void Fg_MouseUp(int button, int shift, int x, int y);
    void Fg_MouseMove(int button, int shift, int x, int y);
    void Fg_GotFocus();
    void Fg_LostFocus();
    void Fg_RowColChange();
    void Fg_LeaveCell();
    void AllControls_KeyDown(qint16& KeyCode, qint16 Shift);
    void Show_F12Windows();
    void ColHelp_ShowTip(QWidget* Ctl, qint32 nCol);
    void F12Hint_Show();
    void CtrlAS_Drop(qint16& KeyAscii) const;
    // The visible cells of a row, each followed by a Tab, put on the clipboard.
    QString RowToClipboard(qint32 nRow);
    bool bFocusRecaptured() const { return m_focusRecaptured; }

    // Column and monthly statistics.
    void ColStats_SetAll();
    double ColStats(QVariant vColTitleOrNumber, eColStats DataToGet);
    QString SQL_Stats(const QString& sTable, const QString& sFieldYear, const QString& sFieldMonths,
                      const QString& sWhere, const QString& sOrderBy, const QString& sColsCtlType = QString(),
                      qint32 nColsWidthPercent = 10);
    bool bStatsGrid() const { return m_statsGrid; }
    void ColsNumbersAsMonths();

    // Printing: every record of the grid's query as a table in the
    // document handed in, then the preview of that document.
    QString SendData_Grid_To_VsPrinter(PrintDocument& Vp, const QString& sPrinter, QString& sReportTitle,
                                       const QString& sHdrLeftPart, const QString& sPreviComments,
                                       const QString& sFinalComments, bool bInTable, bool bAlternColors,
                                       bool bAllowLandscape, const QString& sFontName, qint32 nFontSize,
                                       const QString& sColsExcepted, qint32 nPageWidth, qint32 eExportFormat);
    // Where SendData_Grid_To_VsPrinter shows the list it drew: the screen's
    // own preview (the program's report viewer) when set, else the grid's
    // preview dialog, shown only when the computer has a printer.
    void setListPreview(std::function<void(PrintDocument&)> show) { m_listPreview = std::move(show); }
    // True when the computer has a printer; else the user is told to
    // install one.
    static bool PrinterInstalled();

    // The current row's numbers as a chart, on oChart or, without one, on
    // the library's chart window.
    QString SendData_GridRow_To_Chart(float nFrom, float nTo, const QString& sTitle, qint32 nType,
                                      QPointer<ChartControl>& oChart);
    // The chart's data for the columns nFrom to nTo (0: the last one).
    ChartTable RowChartTable(float nFrom, float nTo);

    // Texts of true and false yes/no cells.
    QString sYes() const { return m_yes; }
    QString sNo() const { return m_no; }

signals:
    void evtRecInfo(qint32 nRec, qint32 nRecs, qint32 nPage, qint32 nPages);
    void evtRecInsert(qint32 nRow, bool& RV_bSuccess);
    void evtRecDelete(qint32 nRow, bool& RV_bSuccess);
    void evtRecEdit(qint32 nRow, qint32 nCol, bool& RV_bSuccess);
    void evtRecConsult(qint32 nRow, qint32 nCol, bool& RV_bSuccess);
    void evtBuildSQL(QString& RV_sSQL, QString& RV_sReplacingFlds);
    void evtComboDropDown(qint32 nCol);
    void evtComboClickMouse(qint32 nCol);
    void evtClick(bool bWasOverColumnTitles);
    void evtDblClick(bool bWasOverColumnTitles);
    void evtLeaveCell(qint32 nRow, qint32 nCol);
    void evtEnterCell(qint32 nRow, qint32 nCol, QWidget* Ctl);
    void evtCkClick(qint32 nRow, qint32 nCol, bool bChecked);
    void evtProgressPercent(qint32 nPercentDone);
    void evtRsProgress(qint32 nRecsDone);
    void evtMessageToParent(const QString& sMsg);
    void evtKeyDown(qint16& KeyCode, qint16 Shift, qint32 nRow);
    void evtKeyUp(qint16& KeyCode, qint16 Shift, qint32 nRow);
    void evtEditing(bool& RV_bEditing);
    void evtAfterDisplay();
    void evtKeyF12(qint32 nCol, bool& RV_bSuccess);
    void evtAllowOrderby(qint32 nCol, bool& RV_bSuccess);
    void evtChangeSql(const QString& sSql);
    void evtColsHelp(qint32 nCol, QString& sHelp, bool& RV_bSuccess);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool selectListAsBefore() const;
    // The form's paint handling, once, after the events being handled.
    void schedulePaint();
    [[noreturn]] void raise(const QString& procedure, const Q4Error& e, const QString& detail = QString()) const;
    CAdo& db() const;
    void requireSetup() const;
    void createEditors();
    void removeEditors();
    qint32 pageParameter() const;
    void applyColumnWidths(bool transform);
    // The columns' width percentages read as numbers, read again only when
    // their texts or the suite's number signs change.
    struct WidthPercents
    {
        QStringList texts;
        QChar decimalSign;
        QChar groupMark;
        QVector<double> values;
        QVector<bool> zero;  // a text "0": a hidden column
    };
    const WidthPercents& widthPercents() const;
    static QStringList bracketedNames(const QString& select);
    QString cellFormat(qint32 col, const QVariant& value) const;
    void fillPage(bool transform, qint32 rowToSelect);
    void fetch(const QString& sql, bool async);
    // What the statement text holds, read once for each text: a list shows
    // the same statement again at every display.
    struct SqlTraits
    {
        QString text;
        bool grouped = false;    // a GROUP BY anywhere, in any case
        bool crosstab = false;   // a TRANSFORM
        qsizetype lastTop = -1;  // where the last " TOP " starts
    };
    const SqlTraits& sqlTraits() const;
    bool developerStop(bool transform);
    qint32 rowOfRecPos(qint32 pos) const;
    QString findCriterion(qint32 col, const QString& text, bool completeWord, bool internalWords) const;
    QString writeValue(const QString& field, const QString& text, qint32 col, QString* refusal) const;
    void refuseCell(qint32 col, const char* why, const QString& text, QString* refusal) const;
    qint32 positionInRecordset() const;
    void restorePosition(qint32 pos);
    QVariant fieldAt(qint32 pos, qint32 field);
    bool isBlankRequired(const QString& text) const;
    void noticeEmptyRequired(qint32 col);
    QString printedText(qint32 col, const QVariant& value) const;
    void connectEditors();
    // The combo editor takes its line edit when it is first shown, filled or
    // handed out: most grids never show it, and the line edit with its
    // completer is the dearest part of a grid's set-up.
    void comboEditable() const;
    void connectFlexGrid();
    void onEvent(const char* procedure, const std::function<void()>& handler);
    bool editorEvent(QObject* watched, QEvent* event);
    bool flexGridEvent(QEvent* event);
    bool editorKeyDown(QWidget* editor, QKeyEvent* event);
    void editorKeyPress(QWidget* editor, qint16& keyAscii);
    void Editor_KeyFilter(qint16& keyAscii) const;
    void editorTextChanged(QWidget* editor);
    void ckClicked(bool checked);
    bool moveStep(qint32 nDirection, qint32 first);
    void moveOverHidden(qint32 nDirection, qint32 first);
    bool completeByKind(qint32 col);
    void noticeDateRefused(const QString& sTyped);
    void textBoxKeyDown(qint16& keyCode, qint16 shift);
    bool textBoxKeyUp(qint16 keyCode);
    void editorFocusIn(QWidget* editor, Qt::FocusReason reason);
    void focusChanged(QWidget* old, QWidget* now);
    bool pagingOrTitlesHeld() const;
    bool rowChangeGuard();
    void staticTableNotice();
    void orderByTitle(qint32 nCol);
    bool listCutByTop() const;
    void FocusRecapture(bool bRecapture);
    void editingHousekeepingOff();
    bool ControlActive_IsEmpty() const;
    void ControlActive_SelectAll();
    QTabWidget* tabContainer() const;
    void showPrintedList(PrintDocument& Vp);

    std::function<void(PrintDocument&)> m_listPreview;
    QPointer<FlexGrid> m_fg;
    QPointer<QWidget> m_form;
    QPointer<QLineEdit> m_tb;
    QPointer<QComboBox> m_cb;
    mutable QPointer<QLineEdit> m_cbEdit;
    QPointer<QCheckBox> m_ck;
    QPointer<QFrame> m_frameCk;
    QString m_tbName, m_cbName, m_frameCkName, m_ckName;
    AdoPagedRecordsetPtr m_rs;

    QString m_colsCtlType;
    QVector<qint32> m_colsCtl{0};
    QString m_colsWidthPercent;
    QStringList m_vColsWidthPercent;
    QVector<qint32> m_colsWidthApplied{0};
    QString m_colsWidthPercentDefined;
    QString m_colsRequired;
    QStringList m_vColsRequired{QString()};
    QString m_colsDisabled;
    QStringList m_vColsDisabled{QString()};
    QString m_colsMaxLength;
    QStringList m_vColsMaxLength{QString()};
    QString m_colsNumeric;
    QStringList m_vColsNumeric{QString()};
    QString m_colsLocks;
    QStringList m_vColsLocks{QString()};
    QStringList m_vColsLocksExcluded;
    QString m_colsHelp;
    QStringList m_vColsDbFlds;
    QString m_colsDbFldsReplace;
    // What m_vColsDbFlds was made from: the statement's text up to and with
    // the FROM that ends its select list, the replacements of that time, and
    // whether the text had " TOP " at all (an SQL text that begins the same
    // way has the same database fields; see selectListAsBefore).
    struct ColsDbFldsSource
    {
        QString head;
        QString replace;
        bool top = false;
    } m_colsDbFldsSource;
    QString m_sql;
    mutable SqlTraits m_sqlTraits;
    mutable WidthPercents m_widthPercents;
    // The select list whose bracketed names ColsAliases_Set read last.
    struct AliasNames
    {
        QString select;
        QStringList names;
    } m_aliasNames;
    // The SQL as the screen built it, before any filter of the options window.
    QString m_baseSql;
    qint32 m_colsFixed = 2;
    qint32 m_rowsFixed = 0;
    QString m_yes;
    QString m_no;

    eGridType m_gridType = gt_Simple;
    bool m_editing = false;
    bool m_colsToGdSize = true;
    bool m_enableInternalFFO = false;
    bool m_enabled = false;
    bool m_returnIsTab = false;
    qint32 m_border = 0;
    bool m_prioritizeEdition = false;
    bool m_dontPutLastEmptyRow = false;
    bool m_cellTextToUCase = false;
    qint16 m_digSubCta = 0;
    QString m_defaultDataForLastLine;
    QString m_directoryForExport;
    QString m_paths[3];

    qint32 m_rowsPerPage = 0;
    qint32 m_firstRec = 0;
    QVariantList m_rowContents{QVariant()};
    qint32 m_selectedRecPos = 0;
    qint32 m_rsProgress = 0;
    bool m_formLoaded = false;
    bool m_formActivated = false;
    bool m_resizePending = false;
    bool m_paintScheduled = false;
    bool m_waitingForFetch = false;
    bool m_inScrollData = false;
    bool m_rowChangeGuard = false;
    bool m_tabStopsRemembered = false;
    QVector<QPointer<QWidget>> m_noTabStop;

    qint32 m_rowsColorAltern = 0;
    QString m_bandLastValue;
    QColor m_bandLastColor;
    qint64 m_bandFirstRowData = 0;
    QString m_bandFirstValue;
    QColor m_bandFirstColor;
    QString m_bandSecondValue;
    QColor m_bandSecondColor;

    eRecOperation m_recOperation = rop_Insert;
    bool m_inRecOperation = false;
    bool m_inDoAction = false;
    qint16 m_pendingRefresh = 0;
    QVector<qint16> m_colsToOpen = QVector<qint16>(21, 0);
    QVector<QStringList> m_colsRequiredToOpenCell = QVector<QStringList>(21, QStringList(6));
    qint16 m_openCellRules = 0;

    QVector<std::array<double, 4>> m_colStats;
    bool m_statsGrid = false;
    bool m_focusRecaptured = false;
    bool m_fgTabIndexKept = false;
    QVariant m_fgTabIndexSaved;
    bool m_ckByUser = false;
    bool m_cbDropped = false;
    bool m_cbMousePick = false;
    bool m_movingCell = false;
    bool m_userMove = false;
    bool m_leftPressed = false;
    bool m_selfFocused = false;
    bool m_keyTyped = false;
    qint32 m_lastX = 0;
    qint32 m_lastY = 0;
};
