#pragma once

#include "ListCards.h"
#include "ScreenGrids.h"
#include "ScreenTools.h"

#include "ScreenForm.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class CAdo;
class CGrid;
class CGridBar;
class QBoxLayout;
class QLabel;

// The base of every card: a screen of one record of one table, shown as an
// MDI child of the program's host window and opened by its list through
// ListCards.
//
// A card declares its record (table, key field, the hidden label that holds
// the id) and its tools, fills its controls in Form_Load and ends it with
// ShowStartRecord; it overrides DisplayInForm and CleanFields, and the save
// hooks where its save does more than the binding write. The base owns the
// save: the refusal in consult mode, the required fields, the insert of a new
// record under its lock, the binding write and the card's own writes, all in
// one TransactionScope; the saved notice on success, and on a failure the
// error report with the card left as the user typed it. Escape and the
// window's close ask whether to save a card the user changed. A grid of
// the card is declared as a list's (DeclareGrid, DeclareGridBar) and its
// rows written through a GridRowWriter.
//
// A card never knows its list: what it tells the list goes by the signals
// below, which the list connects where it makes the card.
class CardScreen : public ScreenWidget
{
    Q_OBJECT

public:
    // A tool of the card's title-bar row (ScreenTools::Tool).
    using Tool = ScreenTools::Tool;

    // A card its list's factory makes: it starts on record nStartId (0 for
    // a new one) in that mode.
    CardScreen(qint32 nStartId, eCardMode mode, QWidget* parent = nullptr);
    // A card no list opens: a new record, in edit mode.
    explicit CardScreen(QWidget* parent = nullptr);
    ~CardScreen() override;

    // The id of the record the card holds, 0 for a new one not saved yet;
    // the hidden id label always shows the same number.
    qint32 CurrentId() const { return m_currentId; }
    // How the list opened the card.
    eCardMode Mode() const { return ListCards::ModeOf(this); }
    // The record the card was opened on (0 for a new one).
    qint32 StartId() const { return m_startId; }

    // Saves the card (see the class comment). True when it was saved.
    bool Save();
    // Shows record nId; False when it could not be read.
    virtual bool DisplayInForm(qint32 nId) = 0;
    // Empties the card for a new record (the id becomes 0, the lock goes).
    virtual void CleanFields() = 0;

    // Runs the tool of that name or Ctrl letter, as the frame's evtToolClick
    // names it; False when the card has no such tool.
    bool RunTool(const QString& sName);
    const QVector<Tool>& Tools() const { return m_tools.Tools(); }

    // Grid n of the card (0 the first), declared as a list declares its
    // grid (ScreenGrids) and made and set up at once; its statement is
    // asked of `sql` on every display. A part of the card that builds a
    // page of grids (a tab's history grids) declares them through its card.
    CGrid* DeclareGrid(int n, const ScreenGrids::GridDecl& grid, const ScreenGrids::BuildSql& sql);
    // The bar of grid n, declared from the constructor (the frame translates
    // its tips with the card's), before or after the grid.
    CGridBar* DeclareGridBar(int n, const ScreenGrids::BarDecl& bar);
    CGrid* Grid(int n) const { return m_grids->Grid(n); }
    CGridBar* GridBar(int n) const { return m_grids->Bar(n); }

    // A notice in the first panel of the status bar, translated.
    void Status(const QString& sSpanish, bool bBold = false, qint32 nColor = 0, qint32 nTicks = 0);

signals:
    // A save committed record nId (bWasNew: the save added it).
    void evtSaved(qint32 nId, bool bWasNew);
    // The card holds another record now (0: a new one).
    void evtCurrentIdChanged(qint32 nId);
    // The card is going; nId is the record it held last.
    void evtClosed(qint32 nId);
    // The user asked for a new search from the card (Ctrl+B).
    void evtNewSearch();
    // The card asks for the card of another kind on record nId (0: a new
    // one); RV_bOpened says whether it opened (False: the lock was refused).
    void evtOpenCard(const QString& sKind, qint32 nId, eCardMode mode, bool& RV_bOpened);

protected:
    // The card's record: its table, its key field, and the hidden label that
    // shows the id (its text is written by setCurrentId only).
    void SetupRecord(const QString& sTable, const QString& sKeyField, QLabel* idLabel);
    // The frame whose required fields a save checks (nullptr: the whole card).
    void setRequiredContainer(QWidget* container) { m_requiredContainer = container; }
    // The frames the binding writes (empty: the whole card).
    void setBoundContainers(const QStringList& containers) { m_boundContainers = containers; }
    // The status notice of a save refused in consult mode.
    void setConsultMessage(const QString& sSpanish) { m_consultMessage = sSpanish; }
    // The card's tools; the images made for them go into row (nullptr: only
    // images the form already holds take part).
    void SetupTools(QBoxLayout* row, const QVector<Tool>& tools);

    void setCurrentId(qint32 nId);
    QString Table() const { return m_table; }
    // A write of the card's own outside its save (a row of a grid under the
    // record) needs the record: a new card's is added here, inside the
    // caller's transaction, under this computer's lock and with its first
    // values (NewRecordValues); a card's existing record comes back as it
    // is. 0 when the record could not be added.
    qint32 RecordForWrite(CAdo& ado);
    // After the commit of that write: the record RecordForWrite added is the
    // card's from now on (its id and its lock).
    void RecordWritten(qint32 nId);
    // "SELECT * FROM table WHERE key = nId", the binding's query of a record.
    QString RecordSql(qint32 nId) const;
    // The record the card was opened on (StartId, none for a new card) is
    // shown, or the card cleaned, and the card counts as unchanged.
    void ShowStartRecord();

    // The hooks of Save, in their order. SaveAllowed: the card's own checks
    // after the required fields (False refuses; the card says why).
    // NewRecordValues: fields and values (Access SQL literals) a new record
    // receives; the fields the binding write takes from the card hold the
    // card's values, the others are written after the binding write, in the
    // same transaction. SaveExtra: the card's other writes,
    // inside the save's transaction (raise to roll the save back). AfterSave:
    // after the commit (refreshing what shows the saved data).
    virtual bool SaveAllowed() { return true; }
    virtual void NewRecordValues(QString& sFlds, QString& sVals);
    // BeforeBindingWrite: inside the save's transaction, before the binding
    // write (a card whose row is found by another field than its key adds
    // it here).
    virtual void BeforeBindingWrite(CAdo& ado, qint32 nId);
    virtual void SaveExtra(CAdo& ado, qint32 nId);
    virtual void AfterSave(qint32 nId, bool bWasNew);
    // The statement the binding write opens record nId with: by default
    // RecordSql. A card whose record other programs change while it is open
    // selects only the columns it means to write (the binding writes the
    // bound fields whose column the statement holds).
    virtual QString BindingSql(qint32 nId, bool bIsNew) const;

    // The card's first activation, once (after the status bar and the
    // host's size, as a list's); LaterActivation on every other. A card
    // that overrides Form_Activate itself does without both.
    virtual void FirstActivation() {}
    virtual void LaterActivation() {}
    void Form_Activate() override;

    void Form_QueryUnload(qint16& Cancel, qint16 UnloadMode) override;

private:
    bool saveInOneTransaction(CAdo& ado);
    qint32 insertNewRecord(CAdo& ado);
    void writeFirstValuesLeft(CAdo& ado, qint32 nId, const QString& sBindingSql, const QStringList& writtenByBinding);
    void frmToolClick(QString& sControlName);

    QString m_table;
    QString m_keyField;
    QPointer<QLabel> m_idLabel;
    qint32 m_startId = 0;
    qint32 m_currentId = 0;
    QPointer<QWidget> m_requiredContainer;
    QStringList m_boundContainers;
    QString m_consultMessage;
    ScreenTools m_tools;
    ScreenGrids* m_grids = nullptr;
};
