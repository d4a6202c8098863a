#include "CardScreen.h"

#include "CardLock.h"
#include "G.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"
#include "TransactionScope.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {

const char* const consultOnly = "Esta ficha se ha abierto sólo para consulta.";

} // namespace

CardScreen::CardScreen(QWidget* parent) : CardScreen(0, cm_Edit, parent) {}

CardScreen::CardScreen(qint32 nStartId, eCardMode mode, QWidget* parent)
    : ScreenWidget(parent), m_startId(mode == cm_New ? 0 : nStartId),
      m_consultMessage(QString::fromUtf8(consultOnly)), m_tools(this), m_grids(new ScreenGrids(this))
{
    ListCards::SetModeOf(this, mode);
    connect(frm(), &Frm::evtToolClick, this, &CardScreen::frmToolClick);
    connect(frm(), &Frm::evtKeyEscape, this, [this]() { frm()->FormUnload(); });
}

CardScreen::~CardScreen()
{
    emit evtClosed(m_currentId);
}

void CardScreen::SetupRecord(const QString& sTable, const QString& sKeyField, QLabel* idLabel)
{
    m_table = sTable;
    m_keyField = sKeyField;
    m_idLabel = idLabel;
    setCurrentId(m_currentId);
}

void CardScreen::setCurrentId(qint32 nId)
{
    const bool changed = nId != m_currentId;
    m_currentId = nId;
    if (m_idLabel)
        m_idLabel->setText(QString::number(nId));
    if (changed)
        emit evtCurrentIdChanged(nId);
}

QString CardScreen::RecordSql(qint32 nId) const
{
    return QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" WHERE ") + m_keyField + QStringLiteral(" = ")
        + QString::number(nId);
}

void CardScreen::ShowStartRecord()
{
    const qint32 id = Mode() == cm_New ? 0 : m_startId;
    setCurrentId(id);
    if (id <= 0)
        CleanFields();
    else
        DisplayInForm(id);
    frm()->DataAltered(true);
}

qint32 CardScreen::RecordForWrite(CAdo& ado)
{
    if (m_currentId > 0)
        return m_currentId;
    const qint32 id = insertNewRecord(ado);
    if (id > 0)
        writeFirstValuesLeft(ado, id, QString(), {});
    return id;
}

void CardScreen::RecordWritten(qint32 nId)
{
    if (nId <= 0 || nId == m_currentId)
        return;
    setCurrentId(nId);
    CardLock::Of(this)->Adopt(m_table, nId);
}

void CardScreen::SetupTools(QBoxLayout* row, const QVector<Tool>& tools)
{
    m_tools.Setup(row, tools);
}

bool CardScreen::RunTool(const QString& sName)
{
    return m_tools.Run(sName);
}

void CardScreen::frmToolClick(QString& sControlName)
{
    RunTool(sControlName);
}

CGrid* CardScreen::DeclareGrid(int n, const ScreenGrids::GridDecl& grid, const ScreenGrids::BuildSql& sql)
{
    m_grids->Declare(n, grid, sql);
    m_grids->Make();
    return m_grids->Grid(n);
}

CGridBar* CardScreen::DeclareGridBar(int n, const ScreenGrids::BarDecl& bar)
{
    return m_grids->DeclareBar(n, bar);
}

void CardScreen::Form_Activate()
{
    try {
        if (ScreenTools::BeginActivation(frm(), this))
            FirstActivation();
        else
            LaterActivation();
    } catch (const Q4Error&) {
        G::ErrorLog(objectName() + QStringLiteral("::Form_Activate"));
    }
}

void CardScreen::Status(const QString& sSpanish, bool bBold, qint32 nColor, qint32 nTicks)
{
    ScreenTools::Status(frm(), sSpanish, bBold, nColor, nTicks);
}

void CardScreen::NewRecordValues(QString&, QString&) {}

void CardScreen::BeforeBindingWrite(CAdo&, qint32) {}

void CardScreen::SaveExtra(CAdo&, qint32) {}

void CardScreen::AfterSave(qint32, bool) {}

QString CardScreen::BindingSql(qint32 nId, bool) const
{
    return RecordSql(nId);
}

bool CardScreen::Save()
{
    const qint32 before = m_currentId;
    try {
        if (Mode() == cm_Consult) {
            Status(m_consultMessage, true, 255, 300);
            return false;
        }
        if (!frm()->DataRequired(true, m_requiredContainer))
            return false;
        if (!SaveAllowed())
            return false;
        const bool isNew = before == 0;
        if (!saveInOneTransaction(G::Ado())) {
            // Nothing was written (the record could not be added, or it is
            // gone): the card stays as typed, and nothing says it was saved.
            setCurrentId(before);
            return false;
        }
        frm()->DataAltered(true);
        AfterSave(m_currentId, isNew);
        emit evtSaved(m_currentId, isNew);
        G::Msg(G::msg_Saved);
        return true;
    } catch (const Q4Error&) {
        // Rolled back whole: a new record was never added, and the card
        // keeps what was typed for another try.
        setCurrentId(before);
        G::ErrorLog(objectName() + QStringLiteral("::Save"));
        return false;
    }
}

// The new record (locked from its insert), the binding write and the card's
// own writes commit together or not at all; the card's lock is recorded
// only once the record exists for the other computers. False, with nothing
// committed, when the record could not be added or found.
bool CardScreen::saveInOneTransaction(CAdo& ado)
{
    TransactionScope scope(ado);
    qint32 id = m_currentId;
    const bool isNew = id == 0;
    if (isNew) {
        id = insertNewRecord(ado);
        if (id <= 0)
            return false;
        setCurrentId(id);
    }
    BeforeBindingWrite(ado, id);
    const QString bindingSql = BindingSql(id, isNew);
    QStringList written;
    if (!ado.SendData_Frm_To_Db(this, bindingSql, false, m_boundContainers, &written))
        return false;
    if (isNew)
        writeFirstValuesLeft(ado, id, bindingSql, written);
    SaveExtra(ado, id);
    scope.Commit();
    if (isNew)
        CardLock::Of(this)->Adopt(m_table, id);
    return true;
}

// The row of a new record, born under this computer's lock; 0 when it could
// not be added. Inside the save's transaction this is what an insert
// followed by the lock leaves, in fewer statements.
qint32 CardScreen::insertNewRecord(CAdo& ado)
{
    qint32 id = -1;
    if (!ado.RecLock(m_table, id, true, false) || id <= 0)
        return 0;
    return id;
}

// The new record's own first values (NewRecordValues) that the binding write
// did not take from the card. A field the binding wrote holds the card's
// value either way (written first, the binding would have written over
// it), so the new record needs one statement fewer. The columns of a
// binding over a join are not told apart by name: its fields are all
// written here again, as they always were.
void CardScreen::writeFirstValuesLeft(CAdo& ado, qint32 nId, const QString& sBindingSql,
                                      const QStringList& writtenByBinding)
{
    QString fields;
    QString values;
    NewRecordValues(fields, values);
    if (fields.isEmpty())
        return;
    const bool join = sBindingSql.contains(QLatin1String("JOIN"), Qt::CaseInsensitive);
    const QStringList names = CAdo::SplitLocal(fields);
    const QStringList literals = CAdo::SplitLocal(values);
    QStringList leftNames;
    QStringList leftLiterals;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!join && i < literals.size() && writtenByBinding.contains(names[i], Qt::CaseInsensitive))
            continue;
        leftNames << names[i];
        if (i < literals.size())
            leftLiterals << literals[i];
    }
    // A count of values that differs from the fields' goes on whole, for
    // RecUpdate to refuse as it always has.
    if (literals.size() != names.size()) {
        leftNames = names;
        leftLiterals = literals;
    }
    if (!leftNames.isEmpty())
        ado.RecUpdate(m_table, leftNames.join(QLatin1Char(',')), leftLiterals.join(QLatin1Char(',')),
                      m_keyField + QStringLiteral(" = ") + QString::number(nId));
}

void CardScreen::Form_QueryUnload(qint16& Cancel, qint16)
{
    if (Cancel != 0 || Mode() == cm_Consult || !frm()->DataAltered())
        return;
    const QMessageBox::StandardButton answer = Notice::ask(
        QMessageBox::Question, G::Ado().Translate(QStringLiteral("Confirmación")),
        G::Ado().Translate(QStringLiteral("¿Desea grabar los cambios?")),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !Save()))
        Cancel = 1;
}
