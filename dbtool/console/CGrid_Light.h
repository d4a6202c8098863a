#pragma once

#include <QObject>
#include <QPointer>

class Ado;
class ConsoleDialogs;
class DbTool;
class QAbstractButton;
class QLineEdit;
class QTableWidget;
class QWidget;

// The console's small grid: the rows of the tool's shared record set page by
// page in a table widget, with paging and sideways buttons, a filter on one
// column, edits and new records through input boxes, and deletes after a
// question. Every change goes to the database through that record set.
//
// The header holds the field names; each record row keeps the record's
// position in the record set (from 1) as it was when the page was shown,
// and below the records there is one empty row for a new record.
class CGrid_Light : public QObject
{
    Q_OBJECT

public:
    CGrid_Light(DbTool& tool, Ado& ado, ConsoleDialogs& dialogs, QObject* parent = nullptr);

    // Binds the controls and sizes the page by the grid's height; the
    // shared record set is replaced by a new, closed one.
    void Setup(QWidget* hostForm, QTableWidget* gd, QLineEdit* txt, QAbstractButton* dirUp, QAbstractButton* dirDw,
               QAbstractButton* dirLf, QAbstractButton* dirRg);
    // Shows page 0 of the query; an upper-case outer "SELECT " gets the
    // page size as its TOP. The page box keeps its text.
    void AsignData(const QString& sql);
    // Stops (true) or restarts the painting of the control.
    static void Ctl_Lock(QWidget* control, bool bLock);

    qint16 nPageSize = 0;
    // The record position a grid row stands for; 0 for the empty row.
    qint32 RowPosition(int row) const;

    // The grid's events.
    void Gd_KeyDown(int keyCode);
    void Gd_DblClick();
    void Gd_MouseDown(Qt::MouseButton button);
    void Txt_Change();
    void DirUp_Click();
    void DirDw_Click();
    void DirLf_Click();
    void DirRg_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPage(qint32 page);
    void FilterHelp();
    void GetNewValues(int column);
    void DeleteCurrent();
    void setPageBox(qint32 page);
    int twipsToPixels(qint32 twips) const;

    DbTool& m_tool;
    Ado& m_ado;
    ConsoleDialogs& m_dialogs;
    QPointer<QWidget> HostForm;
    QPointer<QTableWidget> Gd;
    QPointer<QLineEdit> Txt;
    QPointer<QAbstractButton> DirUp, DirDw, DirLf, DirRg;
    bool m_settingPage = false;
};
