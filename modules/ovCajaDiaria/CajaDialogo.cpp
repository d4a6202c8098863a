/*
 * Carries out the confirm cycle of a cash dialog: the button leads to Confirmar, which calls the
 * derived class's Realizar and announces the entry if no refusal comes back. A derived dialog must
 * call setupCajaFrame before the button can be used, because Confirmar works on the amount box and
 * check box stored there. The remaining functions help a Realizar to refuse, find a sub-account or
 * print a receipt.
 */
#include "CajaDialogo.h"

#include "CajaDiariaInformes.h"

#include "G.h"

#include "CAdo.h"
#include "Frm.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

CajaDialogo::CajaDialogo(const char* sErrorName, QWidget* parent)
    : SmallDialog(parent), m_sErrorName(QLatin1String(sErrorName))
{
    // Connecting here is sound although Realizar is pure virtual: the call happens on a later
    // click, when the derived object is complete.
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) {
        if (name == QLatin1String("Confirmar_BT"))
            Confirmar();
    });
}

void CajaDialogo::setupCajaFrame(QLabel* title, QWidget* closeImage, QWidget* confirm, QLineEdit* importe,
                                 QCheckBox* variosMovimientos)
{
    setupSmallFrame(title, closeImage, {confirm});
    m_importe = importe;
    m_varios = variosMovimientos;
    m_importe->setMaxLength(8);
    m_importe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (m_importe->text().isEmpty())
        m_importe->setText(QStringLiteral("0"));
}

void CajaDialogo::Form_Load()
{
    frm()->setReturnIsTab(G::gbReturnIsTab);
}

void CajaDialogo::Confirmar()
{
    QString aviso;
    try {
        aviso = Realizar();
    } catch (const Q4Error& e) {
        G::ErrorLog(m_sErrorName + QStringLiteral("::") + QLatin1String(Procedimiento()),
                    QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
    // The signal goes out before the dialog may unload, so the journal is refreshed while the
    // sender is still in use.
    if (aviso.isEmpty())
        emit apunteEscrito();
    frm()->Focus(m_importe, true);
    if (!m_varios->isChecked())
        frm()->FormUnload();
}

void CajaDialogo::Rechazar(const QString& sAviso, QWidget* field)
{
    G::Msg(G::msg_Info, sAviso);
    if (field)
        frm()->Focus(field, true);
}

QString CajaDialogo::SubcuentaDe(qint32 nIdTipoMovimiento)
{
    // ItemData gives 0 for a combo without a choice, so that case ends here with an empty
    // sub-account and no query.
    if (nIdTipoMovimiento <= 0)
        return QString();
    return vbText(G::Ado().GetValue(QStringLiteral("TipoMovimiento"),
                                    QStringLiteral("nIdTipoMovimiento=") + QString::number(nIdTipoMovimiento),
                                    QVariant(QStringLiteral("sSubcuenta"))))
        .trimmed();
}

void CajaDialogo::EmitirRecibo(int nTipo, const QString& sTipoMovimiento, const QString& sConcepto,
                               const QString& sCliente)
{
    CajaDiariaInformes::Recibo r;
    r.nTipo = CajaDiariaInformes::eRecibo(nTipo);
    r.sTipoMovimiento = sTipoMovimiento;
    r.sImporte = m_importe->text();
    r.sMoneda = vbText(G::ConfigSucursal(QStringLiteral("sMonedaPorDefecto"), G::gnIdSucursal)).trimmed();
    r.sConcepto = sConcepto;
    r.sCliente = sCliente;
    CajaDiariaInformes::Mostrar(CajaDiariaInformes::ReciboCaja(r),
                                m_sErrorName + QStringLiteral("::") + QLatin1String(Procedimiento()), this);
}

void CajaDialogo::LimitarTexto(QPlainTextEdit* text, int nMax)
{
    connect(text, &QPlainTextEdit::textChanged, text, [text, nMax]() {
        const QString all = text->toPlainText();
        // setPlainText raises textChanged again, and this test ends the second pass: with nMax 50,
        // a text of 53 characters is cut to 50 and the nested call returns at once.
        if (all.size() <= nMax)
            return;
        text->setPlainText(all.left(nMax));
        text->moveCursor(QTextCursor::End);
    });
}

qint32 CajaDialogo::ItemData(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}
