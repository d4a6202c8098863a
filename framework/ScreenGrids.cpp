/*
 * Keeps one entry per grid number and builds the screen's CGrids from it. Declare and DeclareBar
 * fill their own halves of an entry in either order; Make then creates the missing grids, connects
 * statement and bar, and applies the shared set-up. Errors raised in the handlers connected here
 * are logged under the screen's name.
 */
#include "ScreenGrids.h"

#include "G.h"
#include "ToolImage.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CUniversal.h"
#include "Q4Error.h"

#include <QLabel>

ScreenGrids::ScreenGrids(QWidget* screen) : QObject(screen), m_screen(screen) {}

QString ScreenGrids::where(const char* procedure) const
{
    return (m_screen ? m_screen->objectName() : QString()) + QStringLiteral("::") + QString::fromLatin1(procedure);
}

ScreenGrids::Entry& ScreenGrids::entry(int n)
{
    // Grows the list on demand, so declaring grid 2 first leaves empty entries for 0 and 1. n must
    // not be negative, and the reference returned holds only until the next growth.
    if (n >= m_grids.size())
        m_grids.resize(n + 1);
    return m_grids[n];
}

void ScreenGrids::Declare(int n, const GridDecl& grid, const BuildSql& sql)
{
    Entry& e = entry(n);
    e.decl = grid;
    e.sql = sql;
}

CGridBar* ScreenGrids::DeclareBar(int n, const BarDecl& bar)
{
    auto* gridBar = new CGridBar(m_screen, bar.row, bar.images, bar.at, bar.nPictureSize > 0 ? bar.nPictureSize : ToolImage::kSize);
    connect(gridBar, &CGridBar::evtImageClick, this, [this, gridBar](qint16 nIndex) {
        try {
            gridBar->Run(nIndex);
        } catch (const Q4Error&) {
            G::ErrorLog(where("ImgGd_NR_MouseDown"));
        }
    });
    if (bar.print)
        connect(gridBar, &CGridBar::evtPrint, this, bar.print);
    // A bar declared after Make finds its grid already there and is joined to it at once;
    // otherwise Make joins the two.
    Entry& e = entry(n);
    e.bar = gridBar;
    e.count = bar.count;
    e.sGap = bar.sGap;
    if (e.gd)
        gridBar->setGrid(e.gd);
    if (e.gd && e.count)
        gridBar->setRecordLabel(e.count, e.sGap);
    return gridBar;
}

void ScreenGrids::Make()
{
    for (Entry& e : m_grids) {
        // Grids already made are passed over, so Make can run again after further declarations; an
        // entry with only a bar waits for its grid.
        if (e.gd || !e.decl.grid)
            continue;
        e.gd = new CGrid(m_screen);
        if (e.sql) {
            // The handler holds its own copy of the statement function: a reference into the entry
            // would dangle once the list grows and moves its entries.
            connect(e.gd, &CGrid::evtBuildSQL, this, [this, sql = e.sql](QString& RV_sSQL, QString& RV_sReplacingFlds) {
                try {
                    sql(RV_sSQL, RV_sReplacingFlds);
                } catch (const Q4Error&) {
                    G::ErrorLog(where("gd_evtBuildSQL"));
                }
            });
        }
        if (e.bar)
            e.bar->setGrid(e.gd);
        if (e.bar && e.count)
            e.bar->setRecordLabel(e.count, e.sGap);
        Setup(e.gd, e.decl);
    }
}

CGrid* ScreenGrids::Grid(int n) const
{
    // An n outside the list gives nullptr, as does a grid declared but not made yet.
    return n >= 0 && n < m_grids.size() ? m_grids.at(n).gd : nullptr;
}

CGridBar* ScreenGrids::Bar(int n) const
{
    return n >= 0 && n < m_grids.size() ? m_grids.at(n).bar : nullptr;
}

ScreenGrids::GridDecl ScreenGrids::Declared(int n) const
{
    return n >= 0 && n < m_grids.size() ? m_grids.at(n).decl : GridDecl{};
}

void ScreenGrids::Setup(CGrid* grid, const GridDecl& decl)
{
    grid->Setup(decl.grid);
    grid->setColsCtlType(decl.sColsCtlType);
    grid->setColsWidthPercent(decl.sColsWidthPercent);
    grid->setEnable_Internal_FFO_Operations(decl.bInternalFFO);
    grid->setPrioritizeEdition(decl.bPrioritizeEdition);
    grid->setDirectory_For_Export(G::gsExportPath);
    CUniversal& u = G::Universal();
    const QString apps = QStringLiteral("Applications");
    grid->setPath(ap_Excel, u.File_IniRead(G::gsIniPath, apps, QStringLiteral("Excel")));
    grid->setPath(ap_Word, u.File_IniRead(G::gsIniPath, apps, QStringLiteral("Word")));
    grid->setPath(ap_IExplorer, u.File_IniRead(G::gsIniPath, apps, QStringLiteral("InternetExplorer")));
}
