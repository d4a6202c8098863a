#include "CGrid_Light.h"

#include "ConsoleDialogs.h"
#include "ConsoleSql.h"

#include "Ado.h"
#include "DbTool.h"

#include "Q4Error.h"
#include "VbVariant.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr int kKeyDelete = 46;
constexpr int kKeyReturn = 13;
constexpr int kPositionRole = Qt::UserRole + 1;

QString cellText(const QVariant& value, bool yesNoColumn)
{
    if (yesNoColumn)
        return (!vbIsNull(value) && value.toBool()) ? QStringLiteral("1") : QStringLiteral("0");
    if (!value.isValid() || vbIsNull(value))
        return QString();
    return value.toString();
}

bool isYesNoColumn(const QString& name)
{
    return name.startsWith(QLatin1Char('b'), Qt::CaseInsensitive);
}

} // namespace

CGrid_Light::CGrid_Light(DbTool& tool, Ado& ado, ConsoleDialogs& dialogs, QObject* parent)
    : QObject(parent)
    , m_tool(tool)
    , m_ado(ado)
    , m_dialogs(dialogs)
{
}

int CGrid_Light::twipsToPixels(qint32 twips) const
{
    const int dpi = Gd ? Gd->logicalDpiX() : 96;
    return int(qint64(twips) * dpi / 1440);
}

void CGrid_Light::Setup(QWidget* hostForm, QTableWidget* gd, QLineEdit* txt, QAbstractButton* dirUp,
                        QAbstractButton* dirDw, QAbstractButton* dirLf, QAbstractButton* dirRg)
{
    HostForm = hostForm;
    Gd = gd;
    Txt = txt;
    DirUp = dirUp;
    DirDw = dirDw;
    DirLf = dirLf;
    DirRg = dirRg;
    // A grid row stands for 240 twips, whatever the font makes its height.
    const int inner = Gd->height() - 2 * Gd->frameWidth();
    const int row = std::max(1, Gd->verticalHeader()->defaultSectionSize());
    nPageSize = ConsoleSql::PageSize(double(inner) * 240.0 / row);
    Gd->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Gd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Gd->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    Gd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Gd->setSelectionMode(QAbstractItemView::SingleSelection);
    Gd->installEventFilter(this);
    Gd->viewport()->installEventFilter(this);
    connect(Gd, &QTableWidget::cellDoubleClicked, this, [this] { Gd_DblClick(); });
    connect(Txt, &QLineEdit::textChanged, this, [this] { Txt_Change(); });
    connect(DirUp, &QAbstractButton::clicked, this, [this] { DirUp_Click(); });
    connect(DirDw, &QAbstractButton::clicked, this, [this] { DirDw_Click(); });
    connect(DirLf, &QAbstractButton::clicked, this, [this] { DirLf_Click(); });
    connect(DirRg, &QAbstractButton::clicked, this, [this] { DirRg_Click(); });
    m_tool.Recordset() = std::make_shared<AdoRecordset>();
}

bool CGrid_Light::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Gd && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            Gd_KeyDown(kKeyDelete);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Gd_KeyDown(kKeyReturn);
            return true;
        }
    } else if (Gd && watched == Gd->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QModelIndex at = Gd->indexAt(mouse->position().toPoint());
            if (at.isValid())
                Gd->setCurrentCell(at.row(), at.column());
            Gd_MouseDown(Qt::RightButton);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- queries and pages ----------------------------------------------------------

void CGrid_Light::AsignData(const QString& sql)
{
    QString query = ConsoleSql::WithPageLimit(sql, nPageSize);
    m_ado.GetRs(query);
    ShowPage(0);
}

qint32 CGrid_Light::RowPosition(int row) const
{
    if (!Gd || row < 0 || row >= Gd->rowCount() || Gd->columnCount() == 0 || !Gd->item(row, 0))
        return 0;
    return Gd->item(row, 0)->data(kPositionRole).toInt();
}

void CGrid_Light::ShowPage(qint32 page)
{
    if (!Gd)
        return;
    Gd->clearContents();
    Gd->setRowCount(0);
    const AdoRecordsetPtr rs = m_tool.Recordset();
    try {
        const int fields = rs->FieldCount();
        Gd->setColumnCount(fields);
        QStringList names;
        QVector<bool> yesNo(fields);
        for (int i = 0; i < fields; ++i) {
            names << rs->Fields(i).Name();
            yesNo[i] = isYesNoColumn(names.last());
        }
        Gd->setHorizontalHeaderLabels(names);
        // The width its first letter gives, but never narrower than its name.
        const QFontMetrics metrics(Gd->horizontalHeader()->font());
        for (int i = 0; i < fields; ++i) {
            if (const qint32 width = ConsoleSql::ColumnWidth(names[i]))
                Gd->setColumnWidth(i, std::max(twipsToPixels(width), metrics.horizontalAdvance(names[i]) + 12));
        }
        if (rs->RecordCount() == 0) {
            Gd->setRowCount(1);
            if (!rs->Filter().isEmpty())
                rs->setFilter(QString());
            return;
        }
        rs->setAbsolutePosition(ConsoleSql::PageStart(page, nPageSize));
        const int rows = nPageSize + 1;
        Gd->setRowCount(rows + 1);
        int r = 0;
        for (; r < rows && !rs->Eof(); ++r) {
            for (int c = 0; c < fields; ++c) {
                auto* item = new QTableWidgetItem(cellText(rs->Fields(c).Value(), yesNo[c]));
                if (c == 0)
                    item->setData(kPositionRole, rs->AbsolutePosition());
                Gd->setItem(r, c, item);
            }
            rs->MoveNext();
        }
        // The empty row for a new record follows the last record shown.
        Gd->setRowCount(r + 1);
    } catch (const Q4Error&) {
        // A refused query or a page past the end: the grid keeps what it has.
    }
}

void CGrid_Light::setPageBox(qint32 page)
{
    if (Txt)
        Txt->setText(QString::number(page));
}

void CGrid_Light::Txt_Change()
{
    ShowPage(ConsoleSql::PageNumber(Txt->text()));
}

void CGrid_Light::DirUp_Click()
{
    const qint32 page = ConsoleSql::PageNumber(Txt->text());
    if (page >= 1)
        setPageBox(page - 1);
}

void CGrid_Light::DirDw_Click()
{
    setPageBox(ConsoleSql::PageNumber(Txt->text()) + 1);
}

void CGrid_Light::Ctl_Lock(QWidget* control, bool bLock)
{
    control->setUpdatesEnabled(!bLock);
    if (!bLock)
        control->update();
}

void CGrid_Light::DirLf_Click()
{
    Ctl_Lock(Gd, true);
    QScrollBar* bar = Gd->horizontalScrollBar();
    if (bar->value() > 0)
        bar->setValue(bar->value() - 1);
    Ctl_Lock(Gd, false);
}

void CGrid_Light::DirRg_Click()
{
    Ctl_Lock(Gd, true);
    QScrollBar* bar = Gd->horizontalScrollBar();
    bar->setValue(bar->value() + 1);
    Ctl_Lock(Gd, false);
}

// ---- edits ---------------------------------------------------------------------------

void CGrid_Light::Gd_KeyDown(int keyCode)
{
    if (keyCode == kKeyDelete)
        DeleteCurrent();
    else if (keyCode == kKeyReturn)
        GetNewValues(Gd->currentColumn());
}

void CGrid_Light::Gd_DblClick()
{
    GetNewValues(Gd->currentColumn());
}

void CGrid_Light::Gd_MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        FilterHelp();
}

void CGrid_Light::DeleteCurrent()
{
    const int row = Gd->currentRow();
    const qint32 position = RowPosition(row);
    // The empty row below the records has no record to delete.
    if (row < 0 || position <= 0)
        return;
    const QString key = Gd->item(row, 0) ? Gd->item(row, 0)->text() : QString();
    if (!m_dialogs.Confirm(QStringLiteral("¿Seguro de eliminar el registro ") + key + QLatin1Char('?')))
        return;
    const AdoRecordsetPtr rs = m_tool.Recordset();
    try {
        rs->setAbsolutePosition(position);
        rs->Delete();
        rs->Requery();
    } catch (const Q4Error& e) {
        m_dialogs.Message(e.Description(), QStringLiteral("CGrid_Light::Delete"), true);
    }
    ShowPage(0);
}

void CGrid_Light::FilterHelp()
{
    const AdoRecordsetPtr rs = m_tool.Recordset();
    QString column;
    try {
        column = rs->Fields(Gd->currentColumn()).Name();
    } catch (const Q4Error&) {
        // Without a field the filter has no name before its condition.
    }
    const QString answer = m_dialogs.InputBox(QStringLiteral("Ejemplos:\r\n") + ConsoleSql::FilterExample(column)
                                                  + QStringLiteral("\r\n"),
                                              QStringLiteral("Filtro por ") + column,
                                              ConsoleSql::FilterProposal(column));
    if (answer.isEmpty())
        return;
    m_dialogs.Busy(true);
    try {
        rs->setFilter(column + QLatin1Char(' ') + answer);
    } catch (const Q4Error&) {
        // A condition the record set does not take leaves the rows as they were.
    }
    ShowPage(0);
    m_dialogs.Busy(false);
}

void CGrid_Light::GetNewValues(int column)
{
    const int row = Gd->currentRow();
    if (row < 0 || column < 0)
        return;
    const QString keyText = Gd->item(row, 0) ? Gd->item(row, 0)->text() : QString();
    QVector<std::pair<QString, QVariant>> changes;
    for (int c = column; c < Gd->columnCount(); ++c) {
        const QString current = Gd->item(row, c) ? Gd->item(row, c)->text() : QString();
        const QString field = Gd->horizontalHeaderItem(c) ? Gd->horizontalHeaderItem(c)->text() : QString();
        const QRect cell = Gd->visualRect(Gd->model()->index(row, c));
        const QPoint at = Gd->viewport()->mapToGlobal(cell.topLeft()) + QPoint(twipsToPixels(100), 0);
        const QString answer = m_dialogs.InputBox(field, QStringLiteral("Valor para Registro ") + keyText, current, at);
        if (answer.isEmpty())
            break;
        changes.append({field, ConsoleSql::EditValue(field, answer)});
    }
    if (changes.isEmpty())
        return;
    const AdoRecordsetPtr rs = m_tool.Recordset();
    const bool newRecord = keyText.trimmed().isEmpty();
    try {
        if (newRecord)
            rs->AddNew();
        else
            rs->setAbsolutePosition(RowPosition(row));
        for (const auto& [field, value] : changes)
            rs->Fields(field).setValue(value);
        rs->Update();
    } catch (const Q4Error& e) {
        // The refused change is not left pending: the next move would
        // write it again.
        try {
            if (rs->EditMode() != adEditNone)
                rs->CancelUpdate();
        } catch (const Q4Error&) {
        }
        m_dialogs.Message(e.Description(), QStringLiteral("CGrid_Light::GetNewValues"), true);
        return;
    }
    m_dialogs.Busy(true);
    ShowPage(ConsoleSql::PageNumber(Txt->text()));
    if (!newRecord)
        Gd->setCurrentCell(row, column);
    m_dialogs.Busy(false);
}
