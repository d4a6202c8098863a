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

ListScreen::ListScreen(QWidget* parent) : ScreenWidget(parent), m_cards(new ListCards(this)), m_tools(this)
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
    m_list = list;
    if (m_list.ckFullList)
        connect(m_list.ckFullList, &QCheckBox::clicked, this, &ListScreen::fullListClicked);
}

void ListScreen::DeclareGridBar(QBoxLayout* row, int at, const QList<qint16>& images, QLabel* count)
{
    m_bar = new CGridBar(this, row, images, at, ToolImage::kSize);
    m_count = count;
    connect(m_bar, &CGridBar::evtImageClick, this, [this](qint16 nIndex) {
        try {
            m_bar->Run(nIndex);
        } catch (const Q4Error&) {
            G::ErrorLog(Where("ImgGd_NR_MouseDown"));
        }
    });
    connect(m_bar, &CGridBar::evtPrint, this, &ListScreen::PrintList);
}

void ListScreen::DeclareExtraGrid(const ExtraGridDecl& extra)
{
    Extra e;
    e.decl = extra;
    e.bar = new CGridBar(this, extra.barRow, extra.images, extra.at, ToolImage::kSize);
    const int n = int(m_extras.size());
    connect(e.bar, &CGridBar::evtImageClick, this, [this, n](qint16 nIndex) {
        try {
            m_extras[n].bar->Run(nIndex);
        } catch (const Q4Error&) {
            G::ErrorLog(Where("ImgGd_NR_MouseDown"));
        }
    });
    connect(e.bar, &CGridBar::evtPrint, this, [this, n]() {
        const Extra& x = m_extras.at(n);
        GridPrint::ToViewer(*x.gd, this, G::Ado().Translate(x.decl.sPrintTitle),
                            [this](Viewer& viewer) { ShowPrintedList(viewer); }, PrintOptions());
    });
    m_extras.append(e);
}

CGrid* ListScreen::ExtraGrid(int n) const
{
    return n >= 0 && n < m_extras.size() ? m_extras.at(n).gd : nullptr;
}

CGridBar* ListScreen::ExtraGridBar(int n) const
{
    return n >= 0 && n < m_extras.size() ? m_extras.at(n).bar : nullptr;
}

void ListScreen::FollowRecordEvents(const QString& sKind, const QString& sTable,
                                    const ListCards::CardFactory& makeCard)
{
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
        gd = new CGrid(this);
        connect(gd, &CGrid::evtBuildSQL, this, &ListScreen::gd_evtBuildSQL);
        if (m_bar)
            m_bar->setGrid(gd);
        if (m_bar && m_count)
            m_bar->setRecordLabel(m_count);
        setupGrid(gd, m_list);
        for (Extra& e : m_extras) {
            e.gd = new CGrid(this);
            connect(e.gd, &CGrid::evtBuildSQL, this, [this, sql = e.decl.sql](QString& RV_sSQL, QString&) {
                try {
                    RV_sSQL = sql();
                } catch (const Q4Error&) {
                    G::ErrorLog(Where("gd_evtBuildSQL"));
                }
            });
            e.bar->setGrid(e.gd);
            if (e.decl.count)
                e.bar->setRecordLabel(e.decl.count);
            setupGrid(e.gd, e.decl.list);
        }
        CUniversal& u = G::Universal();
        frm()->setReturnIsTab(G::gbReturnIsTab);
        if (m_list.ckFullList) {
            const QString full = u.File_IniRead(G::gsIniPath, iniSection(), QStringLiteral("FullList"));
            m_list.ckFullList->setChecked(full.trimmed() == QLatin1String("1"));
        }
        for (const FollowedCard& f : std::as_const(m_followed))
            m_cards->FollowRecordEvents(gd, f.sKind, f.sTable, f.makeCard);
        m_followed.clear();
        ListLoaded();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("SetupGridsForm_Load"));
    }
}

// The set-up every grid of a list shares: its columns, its own operations
// and the folders and programs its exports use.
void ListScreen::setupGrid(CGrid* grid, const ListGrid& list)
{
    grid->Setup(list.grid);
    grid->setColsCtlType(list.sColsCtlType);
    grid->setColsWidthPercent(list.sColsWidthPercent);
    grid->setEnable_Internal_FFO_Operations(list.bInternalFFO);
    grid->setPrioritizeEdition(list.bPrioritizeEdition);
    grid->setDirectory_For_Export(G::gsExportPath);
    CUniversal& u = G::Universal();
    const QString apps = QStringLiteral("Applications");
    grid->setPath(ap_Excel, u.File_IniRead(G::gsIniPath, apps, QStringLiteral("Excel")));
    grid->setPath(ap_Word, u.File_IniRead(G::gsIniPath, apps, QStringLiteral("Word")));
    grid->setPath(ap_IExplorer, u.File_IniRead(G::gsIniPath, apps, QStringLiteral("InternetExplorer")));
}

void ListScreen::Form_Activate()
{
    try {
        if (frm()->FormCurrentState() != fcs_Loaded) {
            LaterActivation();
            return;
        }
        G::SetupStatusBar(frm());
        if (G::gbExpandedForms)
            window()->showMaximized();
        frm()->DataAltered(true);
        if (!FirstActivation() && m_list.ckFullList && m_list.ckFullList->isChecked())
            gd->SendData_Db_To_Grid();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("SetupGridsForm_Activate"));
    }
}

QString ListScreen::iniSection() const
{
    return gd ? gd->IniSection() : objectName() + QLatin1Char('_') + m_list.grid->objectName();
}

void ListScreen::fullListClicked(bool checked)
{
    G::Universal().File_IniWrite(G::gsIniPath, iniSection(), QStringLiteral("FullList"),
                                 checked ? QStringLiteral("1") : QStringLiteral("0"));
    if (checked)
        m_list.ckFullList->setFocus();
    gd->SendData_Db_To_Grid();
}

void ListScreen::gd_evtBuildSQL(QString& RV_sSQL, QString& RV_sReplacingFlds)
{
    try {
        const ListQuery query = BuildList();
        RV_sSQL = query.sSQL;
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
    const qint32 n = gd->CellText(-1, vColTitleOrNumber).trimmed().toInt(&ok);
    return ok ? n : 0;
}

void ListScreen::Status(const QString& sSpanish, bool bBold, qint32 nColor, qint32 nTicks)
{
    ScreenTools::Status(frm(), sSpanish, bBold, nColor, nTicks);
}

bool ListScreen::SendList(const QString& sProgram, const QString& sPrefix)
{
    if (HandOver::Send(sProgram, sPrefix, CondicionLista()))
        return true;
    Status(QStringLiteral("El filtro de la lista no puede enviarse a otro programa."), false, 255, 300);
    return false;
}

bool ListScreen::RecordAction(const QString& sTable, qint32 nId, const std::function<void()>& action)
{
    CAdo& ado = G::Ado();
    bool heldByCard = false;
    for (const CardLock* lock : CardLock::AllHeld())
        heldByCard = heldByCard || (lock->Id() == nId && lock->Table().compare(sTable, Qt::CaseInsensitive) == 0);
    if (!heldByCard && !ado.RecLock(sTable, nId, true, true))
        return false;
    try {
        TransactionScope scope(ado);
        action();
        scope.Commit();
    } catch (...) {
        if (!heldByCard)
            ado.RecLock(sTable, nId, false, false);
        throw;
    }
    if (!heldByCard)
        ado.RecLock(sTable, nId, false, false);
    return true;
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
