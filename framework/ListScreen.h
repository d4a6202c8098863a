#pragma once

#include "GridPrint.h"
#include "ListCards.h"
#include "ScreenGrids.h"
#include "ScreenTools.h"

#include "ScreenForm.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class CGrid;
class CGridBar;
class FlexGrid;
class QBoxLayout;
class QCheckBox;
class QLabel;
class Viewer;

// The base of the list screens of the programs: a paged grid over the
// program's query, the grid's bar with its print and record count, the
// tools of the screen, the " Listar al inicio" box, the first activation,
// the cards opened from the list (ListCards), the list's condition handed
// to another program, and a record action taken from the list under a
// short lock. A list says only what is its own: its columns, its query
// (from the program's pure SQL builder), its tools and what its first
// activation opens.
//
//     class Animales : public ListScreen
//     {
//     public:
//         Animales() { ...; DeclareGrid({gdAnimales, "ntk", "0,80,20", ckFullList_TX}); }
//     protected:
//         ListQuery BuildList() override { return {AnimalesSql::Build(filter()), AnimalesSql::Where(filter())}; }
//     };
class ListScreen : public ScreenWidget
{
    Q_OBJECT

public:
    explicit ListScreen(QWidget* parent = nullptr);
    ~ListScreen() override;

    // The list's grid, made when the screen loads.
    CGrid* gd = nullptr;
    // The last statement the list was built from.
    QString sSQL_Last;

    ListCards* Cards() const { return m_cards; }
    CGridBar* GridBar() const { return m_grids->Bar(0); }
    // The condition of the last list built, without the keyword WHERE;
    // empty before any list was built.
    QString CondicionLista() const { return m_lastWhere; }

    // The number in the selected row's cell of that column (title or
    // number); 0 on an empty list or when the cell holds no number.
    qint32 SelectedId(const QVariant& vColTitleOrNumber);

    // A notice in status panel 1, translated (ScreenTools::Status).
    void Status(const QString& sSpanish, bool bBold = false, qint32 nColor = 0, qint32 nTicks = 0);

    // Starts sProgram (G::ShellMod) with sPrefix and the list's condition as
    // its argument text. A condition no command line can carry starts
    // nothing and says so in the status bar; False then.
    bool SendList(const QString& sProgram, const QString& sPrefix);

    // A record action taken from the list with no card open on the record
    // (a deactivation, a deletion): the record's lock taken for the time of
    // the action, every write of `action` in one transaction, the lock given
    // back. When another computer holds the lock, its message is shown and
    // nothing is written: False. A card of this program open on the record
    // already holds the lock: the action runs under it and leaves it held.
    // An error of the action rolls its writes back and is raised.
    bool RecordAction(const QString& sTable, qint32 nId, const std::function<void()>& action);

    // The grid bar's print: the list through the report viewer, titled as
    // PrintTitle says.
    void PrintList();

    // Runs the tool of that image name or Ctrl letter, as the frame raises
    // it; False when the list has no such tool.
    bool Frm_evtToolClick(QString& sControlName);
    // Escape: the cards close first, so their locks are given back, then the
    // program ends (a list that is not the program's main screen overrides).
    virtual void Frm_evtKeyEscape();

protected:
    // The list's statement and its condition (without WHERE), as the
    // program's SQL builder makes them for the screen's state now; asked on
    // every display of the grid.
    struct ListQuery
    {
        QString sSQL;
        QString sWhere;
        QString sReplacingFlds;
    };
    virtual ListQuery BuildList() = 0;

    // The grid the list shows, declared in the constructor and set up when
    // the screen loads (ScreenGrids): the column kinds and widths (CGrid
    // letters and percentages), the grid's own find/filter/order and edit
    // priority, and the " Listar al inicio" box whose state is kept in the
    // grid's ini section (key FullList).
    using ListGrid = ScreenGrids::GridDecl;
    void DeclareGrid(const ListGrid& list);

    // The grid's bar, from the constructor: the images of those indexes
    // inserted into `row` from `at` on, and the record count in `count`.
    void DeclareGridBar(QBoxLayout* row, int at, const QList<qint16>& images, QLabel* count);

    // A further grid of the screen beside the list's (the grid of another
    // page): set up at load as the list's grid is, with its own bar, record
    // label and print under sPrintTitle, its statement asked of `sql` on
    // every display. Declared in the constructor; ExtraGrid(n) is the grid
    // once the screen has loaded (n in the order of declaration).
    struct ExtraGridDecl
    {
        ListGrid list;
        QBoxLayout* barRow = nullptr;
        int at = 0;
        QList<qint16> images;
        QLabel* count = nullptr;
        std::function<QString()> sql;
        QString sPrintTitle;
    };
    void DeclareExtraGrid(const ExtraGridDecl& extra);
    CGrid* ExtraGrid(int n) const;
    CGridBar* ExtraGridBar(int n) const;

    // The grid's record events open the card of that kind (ListCards::
    // FollowRecordEvents): consult, edit under the record's lock, insertion,
    // each card made by makeCard on the row's id and the mode. Declared in
    // the constructor, wired once the grid is made.
    void FollowRecordEvents(const QString& sKind, const QString& sTable, const ListCards::CardFactory& makeCard);

    // The screen's tools (ScreenTools): their images go into row.
    void SetupTools(QBoxLayout* row, const QVector<ScreenTools::Tool>& tools);

    // After the grid is set up at load: the list's own connections.
    virtual void ListLoaded() {}
    // The first activation's own part, after the status bar, the host's
    // size and the frame's reset: True when it displayed the list itself
    // (a record named on the command line); else the list is displayed when
    // " Listar al inicio" is checked.
    virtual bool FirstActivation() { return false; }
    // Every later activation (coming back from a card).
    virtual void LaterActivation() {}
    // The title of the printed list: the screen's caption.
    virtual QString PrintTitle() const;
    // How the list is printed: by default every column, without cell lines.
    virtual GridPrint::Options PrintOptions() const { return {}; }
    // Shows the viewer holding the printed list (GridPrint::ShowViewer).
    virtual void ShowPrintedList(Viewer& viewer);

    void Form_Load() override;
    void Form_Activate() override;

    // "Screen::Procedure" for the error log.
    QString Where(const char* procedure) const;

private:
    void gd_evtBuildSQL(QString& RV_sSQL, QString& RV_sReplacingFlds);
    void fullListClicked(bool checked);
    QString iniSection() const;

    struct FollowedCard
    {
        QString sKind;
        QString sTable;
        ListCards::CardFactory makeCard;
    };

    ListCards* m_cards = nullptr;
    QVector<FollowedCard> m_followed;
    ScreenGrids* m_grids = nullptr;
    ScreenTools m_tools;
    QString m_lastWhere;
};
