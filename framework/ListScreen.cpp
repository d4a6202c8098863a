/*
 * Drives a list screen from declarations made in the constructor to a working grid. ScreenGrids
 * keeps the declared grids by index, 0 for the list and 1 onwards for the others, and Form_Load
 * makes them, sets gd, restores the full-list box and wires the card events. Each display of the
 * list then calls gd_evtBuildSQL, which asks BuildList for the statement and remembers its
 * condition for SendList. Cards, tools and printing are delegated to ListCards, ScreenTools and
 * GridPrint.
 */
#include "ListScreen.h"

#include "CardLock.h"
#include "G.h"
#include "GridPrint.h"
#include "HandOver.h"
#include "ToolImage.h"
#include "Viewer.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Q4Error.h"
#include "TransactionScope.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>

ListScreen::ListScreen(QWidget* parent)
    : ScreenWidget(parent), m_cards(new ListCards(this)), m_grids(new ScreenGrids(this)), m_tools(this)
{
    connect(frm(), &Frm::evtToolClick, this, [this](QString& sControlName) { Frm_evtToolClick(sControlName); });
    connect(frm(), &Frm::evtKeyEscape, this, [this]() { Frm_evtKeyEscape(); });
}

ListScreen::~ListScreen() = default;

QString ListScreen::Where(const char* procedure) const
{
    return objectName() + QStringLiteral("::") + QString::fromLatin1(procedure);
}

void ListScreen::DeclareGrid(const ListGrid& list)
{
    m_grids->Declare(0, list, [this](QString& RV_sSQL, QString& RV_sReplacingFlds) {
        gd_evtBuildSQL(RV_sSQL, RV_sReplacingFlds);
    });
    if (list.ckFullList)
        connect(list.ckFullList, &QCheckBox::clicked, this, &ListScreen::fullListClicked);
}

void ListScreen::DeclareGridBar(QBoxLayout* row, int at, const QList<qint16>& images, QLabel* count)
{
    m_grids->DeclareBar(0, {row, at, images, count, [this]() { PrintList(); }});
}

// The further grids follow the list's own, from 1 on.
void ListScreen::DeclareExtraGrid(const ExtraGridDecl& extra)
{
    // Index 0 stays reserved for the list even when nothing is declared yet: a Count() of 0 gives
    // 1, and a Count() of 2 gives 2.
    const int n = qMax(1, m_grids->Count());
    m_grids->Declare(n, extra.list, [sql = extra.sql](QString& RV_sSQL, QString&) { RV_sSQL = sql(); });
    m_grids->DeclareBar(n, {extra.barRow, extra.at, extra.images, extra.count, [this, n, title = extra.sPrintTitle]() {
                                GridPrint::ToViewer(*m_grids->Grid(n), this, G::Ado().Translate(title),
                                                    [this](Viewer& viewer) { ShowPrintedList(viewer); },
                                                    PrintOptions());
                            }});
}

CGrid* ListScreen::ExtraGrid(int n) const
{
    // Extra grid 0 is stored at index 1. Without the test, -1 would return the list's own grid.
    return n >= 0 ? m_grids->Grid(n + 1) : nullptr;
}

CGridBar* ListScreen::ExtraGridBar(int n) const
{
    return n >= 0 ? m_grids->Bar(n + 1) : nullptr;
}

void ListScreen::FollowRecordEvents(const QString& sKind, const QString& sTable,
                                    const ListCards::CardFactory& makeCard)
{
    // Before the load there is no grid to connect to, so the request waits in m_followed until
    // Form_Load wires it.
    if (gd)
        m_cards->FollowRecordEvents(gd, sKind, sTable, makeCard);
    else
        m_followed.append({sKind, sTable, makeCard});
}

void ListScreen::SetupTools(QBoxLayout* row, const QVector<ScreenTools::Tool>& tools)
{
    m_tools.Setup(row, tools);
}

bool ListScreen::Frm_evtToolClick(QString& sControlName)
{
    return m_tools.Run(sControlName);
}

void ListScreen::Frm_evtKeyEscape()
{
    m_cards->CloseAll();
    G::Reiniciar(false, false);
}

void ListScreen::Form_Load()
{
    try {
        setWindowTitle(G::Ado().Translate(windowTitle()));
        // The grids must exist before gd is set, and gd before iniSection, the card events and
        // ListLoaded use it. A Q4Error in one step skips the remaining ones and is logged.
        m_grids->Make();
        gd = m_grids->Grid(0);
        CUniversal& u = G::Universal();
        frm()->setReturnIsTab(G::gbReturnIsTab);
        if (QCheckBox* full = m_grids->Declared(0).ckFullList) {
            const QString stored = u.File_IniRead(G::gsIniPath, iniSection(), QStringLiteral("FullList"));
            // Only a stored "1" checks the box. setChecked does not emit clicked, so restoring the
            // state neither writes the ini file nor displays the list.
            full->setChecked(stored.trimmed() == QLatin1String("1"));
        }
        for (const FollowedCard& f : std::as_const(m_followed))
            m_cards->FollowRecordEvents(gd, f.sKind, f.sTable, f.makeCard);
        // Emptied so that a second load would not connect the same events twice.
        m_followed.clear();
        ListLoaded();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("SetupGridsForm_Load"));
    }
}

void ListScreen::Form_Activate()
{
    try {
        if (!ScreenTools::BeginActivation(frm(), this)) {
            LaterActivation();
            return;
        }
        frm()->DataAltered(true);
        const QCheckBox* full = m_grids->Declared(0).ckFullList;
        // FirstActivation is called first, whatever the box says; when it returns True the list is
        // not displayed a second time over what it showed.
        if (!FirstActivation() && full && full->isChecked())
            gd->SendData_Db_To_Grid();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("SetupGridsForm_Activate"));
    }
}

QString ListScreen::iniSection() const
{
    // Until the grid is made, the section is composed from the names: screen "Animales" with grid
    // "gdAnimales" gives "Animales_gdAnimales".
    return gd ? gd->IniSection() : objectName() + QLatin1Char('_') + m_grids->Declared(0).grid->objectName();
}

void ListScreen::fullListClicked(bool checked)
{
    G::Universal().File_IniWrite(G::gsIniPath, iniSection(), QStringLiteral("FullList"),
                                 checked ? QStringLiteral("1") : QStringLiteral("0"));
    if (checked)
        m_grids->Declared(0).ckFullList->setFocus();
    // Both checking and unchecking display the list again, after the new state has been stored.
    gd->SendData_Db_To_Grid();
}

void ListScreen::gd_evtBuildSQL(QString& RV_sSQL, QString& RV_sReplacingFlds)
{
    try {
        // BuildList comes before the assignments, so if it throws a Q4Error the caller's
        // statement, sSQL_Last and m_lastWhere keep their previous values.
        const ListQuery query = BuildList();
        RV_sSQL = query.sSQL;
        // An empty value leaves the caller's replacing fields as they were.
        if (!query.sReplacingFlds.isEmpty())
            RV_sReplacingFlds = query.sReplacingFlds;
        sSQL_Last = query.sSQL;
        m_lastWhere = query.sWhere;
    } catch (const Q4Error&) {
        G::ErrorLog(Where("gd_evtBuildSQL"));
    }
}

qint32 ListScreen::SelectedId(const QVariant& vColTitleOrNumber)
{
    if (!gd || gd->EmptyGrid())
        return 0;
    bool ok = false;
    // " 42 " gives 42; "4a", an empty cell or a number too large for an int fails the conversion
    // and gives 0.
    const qint32 n = gd->CellText(-1, vColTitleOrNumber).trimmed().toInt(&ok);
    return ok ? n : 0;
}

void ListScreen::Status(const QString& sSpanish, bool bBold, qint32 nColor, qint32 nTicks)
{
    ScreenTools::Status(frm(), sSpanish, bBold, nColor, nTicks);
}

bool ListScreen::SendList(const QString& sProgram, const QString& sPrefix)
{
    // Before any list is built the condition is empty, which is accepted: the program starts with
    // the prefix alone.
    if (HandOver::Send(sProgram, sPrefix, CondicionLista()))
        return true;
    Status(QStringLiteral("El filtro de la lista no puede enviarse a otro programa."), false, 255, 300);
    return false;
}

bool ListScreen::RecordAction(const QString& sTable, qint32 nId, const std::function<void()>& action)
{
    // The action returns nothing, so the callback reports True whenever it ends normally; an
    // action signals failure by throwing.
    return CardLock::RunUnderLock(sTable, nId, [&action]() {
        action();
        return true;
    });
}

QString ListScreen::PrintTitle() const
{
    return windowTitle();
}

void ListScreen::PrintList()
{
    GridPrint::ToViewer(*gd, this, PrintTitle(), [this](Viewer& viewer) { ShowPrintedList(viewer); },
                        PrintOptions());
}

void ListScreen::ShowPrintedList(Viewer& viewer)
{
    GridPrint::ShowViewer(viewer);
}
