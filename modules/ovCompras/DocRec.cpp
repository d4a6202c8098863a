/*
 * Asks for the date and number of a received document and leaves them in two texts of G for the
 * caller. Form_Load empties both, and Aceptar fills them just before closing, so empty texts tell
 * the caller that nothing was accepted.
 */
#include "DocRec.h"
#include "ui_DocRec.h"

#include "ComprasOperaciones.h"
#include "GCompras.h"

#include "G.h"

#include "Frm.h"

#include "CUniversal.h"
#include "Q4Error.h"

#include <QLineEdit>

DocRec::DocRec(QWidget* parent) : SmallDialog(parent), m_ui(std::make_unique<Ui::DocRec>())
{
    setObjectName(QStringLiteral("DocRec"));
    m_ui->setupUi(this);
    setupSmallFrame(m_ui->lblTitle, m_ui->TitleBarClose_NA, {m_ui->Aceptar_BT});
    m_ui->txtNumero_TX->setMaxLength(kMaxNumero);
    // A typed or pasted "*" never enters the number.
    connect(m_ui->txtNumero_TX, &QLineEdit::textEdited, this, &DocRec::dropAsterisks);
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) {
        if (name == QLatin1String("Aceptar_BT"))
            Aceptar();
    });
}

DocRec::~DocRec() = default;

void DocRec::Form_Load()
{
    frm()->setReturnIsTab(G::gbReturnIsTab);
    // The computer's date, not the session's working date.
    m_ui->txtFecha_LD->setText(G::Universal().Time_Today());
    m_ui->txtNumero_TX->clear();
    G::sFechaDocRecibido.clear();
    G::sNumeroDocRecibido.clear();
}

void DocRec::Form_Activate()
{
    frm()->Focus(m_ui->txtNumero_TX, true);
}

void DocRec::dropAsterisks(const QString& text)
{
    if (!text.contains(QLatin1Char('*')))
        return;
    int cursor = m_ui->txtNumero_TX->cursorPosition();
    // Counts the asterisks before the cursor, which would otherwise land too far right: in "12*3"
    // with the cursor at 3, it moves to 2.
    cursor -= int(text.left(cursor).count(QLatin1Char('*')));
    QString clean = text;
    clean.remove(QLatin1Char('*'));
    // setText emits textChanged but not textEdited, so this slot does not call itself.
    m_ui->txtNumero_TX->setText(clean);
    m_ui->txtNumero_TX->setCursorPosition(cursor);
}

void DocRec::Aceptar()
{
    try {
        const QString date = m_ui->txtFecha_LD->text().trimmed();
        const QString number = m_ui->txtNumero_TX->text();
        // Blanks alone do not count as a number, but an accepted number is stored as typed,
        // untrimmed.
        if (date.isEmpty() || number.trimmed().isEmpty())
            return;
        G::sFechaDocRecibido = date;
        G::sNumeroDocRecibido = number;
        frm()->FormUnload();
    } catch (const Q4Error& e) {
        ComprasOperaciones::Fallo(QStringLiteral("DocRec::Frm_evtButtonPressed"), e);
    }
}
