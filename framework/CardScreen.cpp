#include "CardScreen.h"

#include "CardLock.h"
#include "G.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"
#include "TransactionScope.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

const char* const consultOnly = "Esta ficha se ha abierto sólo para consulta.";

// Gives the focus back to a field once its window is active again: the
// window that a message box deactivated restores, when it comes back, the
// focus it had before the box, over the field the box pointed to.
class RefocusOnActivation : public QObject
{
public:
    RefocusOnActivation(QWidget* window, QWidget* field)
        : QObject(window), m_field(field)
    {
        window->installEventFilter(this);
        // A window that stays inactive (the user went to another program)
        // is not refocused when it comes back much later.
        QTimer::singleShot(2000, this, &QObject::deleteLater);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            QTimer::singleShot(0, m_field, [field = m_field]() {
                if (field && field->isVisible() && field->isEnabled())
                    field->setFocus(Qt::OtherFocusReason);
            });
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_field;
};

} // namespace

CardScreen::CardScreen(QWidget* parent)
    : ScreenWidget(parent), m_consultMessage(QString::fromUtf8(consultOnly)), m_tools(this)
{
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

void CardScreen::ShowStartRecord(qint32 nProgramId)
{
    const qint32 id = Mode() == cm_New ? 0 : nProgramId;
    setCurrentId(id);
    if (id <= 0)
        CleanFields();
    else
        DisplayInForm(id);
    frm()->DataAltered(true);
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

void CardScreen::Status(const QString& sSpanish, bool bBold, qint32 nColor, qint32 nTicks)
{
    ScreenTools::Status(frm(), sSpanish, bBold, nColor, nTicks);
}

void CardScreen::NewRecordValues(QString&, QString&) {}

void CardScreen::BeforeBindingWrite(CAdo&, qint32) {}

void CardScreen::SaveExtra(CAdo&, qint32) {}

void CardScreen::AfterSave(qint32, bool) {}

bool CardScreen::Save()
{
    const qint32 before = m_currentId;
    try {
        if (Mode() == cm_Consult) {
            Status(m_consultMessage, true, 255, 300);
            return false;
        }
        if (!frm()->DataRequired(true, m_requiredContainer)) {
            focusFirstRequiredAfterNotice();
            return false;
        }
        if (!SaveAllowed())
            return false;
        const bool isNew = before == 0;
        saveInOneTransaction(G::Ado());
        if (m_currentId == 0)
            return false;  // the new record could not be added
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
// only once the record exists for the other computers.
void CardScreen::saveInOneTransaction(CAdo& ado)
{
    TransactionScope scope(ado);
    qint32 id = m_currentId;
    const bool isNew = id == 0;
    if (isNew) {
        id = -1;
        if (!ado.RecLock(m_table, id, true, false) || id <= 0) {
            setCurrentId(0);
            return;
        }
        QString fields;
        QString values;
        NewRecordValues(fields, values);
        if (!fields.isEmpty())
            ado.RecUpdate(m_table, fields, values, m_keyField + QStringLiteral(" = ") + QString::number(id));
        setCurrentId(id);
    }
    BeforeBindingWrite(ado, id);
    ado.SendData_Frm_To_Db(this, RecordSql(id), false, m_boundContainers);
    SaveExtra(ado, id);
    scope.Commit();
    if (isNew)
        CardLock::Of(this)->Adopt(m_table, id);
}

void CardScreen::focusFirstRequiredAfterNotice()
{
    QWidget* field = focusWidget();
    if (!field || field == this)
        return;
    if (!window()->isActiveWindow())
        new RefocusOnActivation(window(), field);
    field->setFocus(Qt::OtherFocusReason);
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
