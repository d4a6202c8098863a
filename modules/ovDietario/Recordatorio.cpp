/*
 * Shows a proposed reminder for editing and keeps the fields' values when "Aceptar" is pressed.
 * The constructor fills the fields, cutText holds the text to its limit at each change, and
 * Aceptar converts the day and hour to numbers in m_pendiente before closing. The caller reads
 * that result after the dialog ends.
 */
#include "Recordatorio.h"
#include "ui_Recordatorio.h"

#include "G.h"

#include "Frm.h"

#include "CUniversal.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QPlainTextEdit>

namespace {

// The longest text the reminders table keeps.
constexpr int kMaxTexto = 100;

} // namespace

Recordatorio::Recordatorio(const QString& sTexto, const QString& sFecha, const QString& sHora, QWidget* parent)
    : SmallDialog(parent), m_ui(std::make_unique<Ui::Recordatorio>())
{
    setObjectName(QStringLiteral("Recordatorio"));
    m_ui->setupUi(this);
    setupSmallFrame(m_ui->lblTitle, m_ui->TitleBarClose_NA, {m_ui->Aceptar_BT});
    frm()->setReturnIsTab(G::gbReturnIsTab);
    // Connected before the proposal is set, so a proposed text that is too long is cut as well.
    connect(m_ui->txtRecordatorio_TX, &QPlainTextEdit::textChanged, this, &Recordatorio::cutText);
    m_ui->txtRecordatorio_TX->setPlainText(sTexto);
    m_ui->txtFecha_LD->setText(sFecha);
    m_ui->txtHora_HR->setText(sHora);
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) {
        if (name == QLatin1String("Aceptar_BT"))
            Aceptar();
    });
}

Recordatorio::~Recordatorio() = default;

void Recordatorio::Form_Activate()
{
    m_ui->txtRecordatorio_TX->setFocus();
}

// A pasted or proposed text longer than the table keeps is cut, as a
// single-line field's maximum length would.
void Recordatorio::cutText()
{
    const QString text = m_ui->txtRecordatorio_TX->toPlainText();
    if (text.size() <= kMaxTexto)
        return;
    // Without the blocker, setting the shortened text would raise textChanged and enter this
    // method again.
    const QSignalBlocker block(m_ui->txtRecordatorio_TX);
    m_ui->txtRecordatorio_TX->setPlainText(text.left(kMaxTexto));
    // Replacing the text puts the cursor at the start; it is moved to the end so that typing goes
    // on there.
    m_ui->txtRecordatorio_TX->moveCursor(QTextCursor::End);
}

void Recordatorio::Aceptar()
{
    try {
        CUniversal& u = G::Universal();
        m_pendiente.sTexto = m_ui->txtRecordatorio_TX->toPlainText();
        m_pendiente.momento.dAviso =
            qint32(vbVal(vbText(u.Fmt_DateTime(efd_Date_StrToNum, m_ui->txtFecha_LD->text()))));
        m_pendiente.momento.hAviso = qint32(vbVal(vbText(u.Fmt_DateTime(efd_Time_StrToNum, m_ui->txtHora_HR->text()))));
        // The dialog is closed last, once the text, day and hour have been stored.
        frm()->FormUnload();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("DocRec::Frm_evtButtonPressed"));
    }
}
