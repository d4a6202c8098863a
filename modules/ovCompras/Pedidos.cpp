/*
 * Runs the window of supplier orders: one tab builds the pending order, one lists the issued
 * orders and one serves utility services. The chosen supplier drives it: proveedorElegido puts its
 * id in G::nIdProveedorCompra, and the lists, totals and writes read it from there. List entries
 * carry their database number in Qt::UserRole, so buttons act on that number. Form_Load has to
 * fill the supplier box before firstSetup looks for a supplier in it. Writes go through
 * ComprasOperaciones, and a Q4Error caught here ends in Fallo, which does not return.
 */
#include "Pedidos.h"
#include "ui_Pedidos.h"

#include "ComprasImportes.h"
#include "ComprasInformes.h"
#include "ComprasOperaciones.h"
#include "ComprasSql.h"
#include "GCompras.h"

#include "Conta.h"

#include "G.h"
#include "ScreenTools.h"

#include "DrawnControls.h"
#include "PictureBox.h"
#include "ToolIcons.h"
#include "Twips.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "MTasks.h"
#include "Notice.h"
#include "Q4Error.h"
#include "VbConvert.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

namespace {

// These are positions in TabGral, so they must follow the order of the tabs in the form.
constexpr int kTabNuevo = 0;
constexpr int kTabEmitidos = 1;
constexpr int kTabLuz = 2;

// A null or blank cell counts as zero, so callers need no test of their own.
Currency held(const QVariant& value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return Currency();
    return Currency::fromDouble(value.toDouble());
}

qint32 wholeNumber(const QVariant& value)
{
    return qint32(held(value).rounded(0).raw() / Currency::Scale);
}

// Gives 0 without an entry. For EmitirPedido 0 means issuing the pending order, so pass it the
// number of a real entry.
qint32 dataOf(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// The marks of an issued order's entry: "A" received, "F" invoiced.
QString marksOf(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole + 1).toString() : QString();
}

} // namespace

Pedidos::Pedidos(const Contexto& contexto, QWidget* parent)
    : ScreenWidget(parent), m_ui(std::make_unique<Ui::Pedidos>()), m_contexto(contexto)
{
    setObjectName(QStringLiteral("Pedidos"));
    // The window deletes itself on closing, so it must be created with new and not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    connect(frm(), &Frm::evtButtonPressed, this, &Pedidos::Frm_evtButtonPressed);
    connect(frm(), &Frm::evtKeyEscape, this, [this] { frm()->FormUnload(); });
}

Pedidos::~Pedidos() = default;

void Pedidos::buildControls()
{
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Pedidos"));

    // The picture is looked up by this name just below, and Frm_evtButtonPressed compares with it,
    // so it has to be set before both.
    m_ui->Anadir_BI->setObjectName(QStringLiteral("Añadir_BI"));
    for (PictureBox* box : {m_ui->Anadir_BI, m_ui->Quitar_BI}) {
        box->setPicture(ToolIcons::pixmap(box->objectName(), box->minimumSize(), box->devicePixelRatioF()));
        box->setCursor(Qt::PointingHandCursor);
    }
    // The totals' control arrays.
    for (QLabel* label : m_ui->FrameCompra->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        for (const QString& array : {QStringLiteral("lblTotalesEt_"), QStringLiteral("lblTotales_")}) {
            // "lblTotalesEt_4" becomes the name "lblTotalesEt" with Index 4. The underscore in the
            // prefix keeps "lblTotales_" from matching the captions as well.
            if (name.startsWith(array)) {
                label->setProperty("Index", name.mid(array.size()).toInt());
                label->setObjectName(array.chopped(1));
            }
        }
    }
    // Must follow the loop above, since DelMarco searches by the shortened names and the Index.
    m_totales = ComprasTotales::DelMarco(m_ui->FrameCompra);

    // activated fires on the user's choice and not on setCurrentIndex, so code that sets the
    // supplier must call proveedorElegido itself, as ElegirProveedor does.
    connect(m_ui->cboProveedor_SN, qOverload<int>(&QComboBox::activated), this, [this](int) { proveedorElegido(); });
    connect(m_ui->TabGral, &QTabWidget::currentChanged, this, &Pedidos::tabChanged);
    connect(m_ui->LsPedidosEmitidos_TX, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { ListaPedidosEmitidos_Llenar(); });
    // The issued orders all have a number above zero, so a double click prints the order again and
    // issues nothing.
    connect(m_ui->LsPedidosEmitidos_TX, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { EmitirPedido(dataOf(item)); });
    // Refilling the list leaves no order chosen, so the buttons go back to their state for an
    // order without marks.
    connect(m_ui->ckIncluirFacturados_TX, &QCheckBox::clicked, this, [this] {
        ListaTodosLosPedidos_Llenar();
        botonesPedido(QString());
    });
}

void Pedidos::Form_Load()
{
    try {
        frm()->setReturnIsTab(G::gbReturnIsTab);
        G::SetupStatusBar(frm());
        m_ui->txtFecha_LD->setText(G::Universal().Time_Today());
        m_ui->txtRemitente_TX->setText(m_contexto.sRemitente);
        QString sql = ComprasSql::ProveedoresPedidos(m_contexto.bProveedorDeServicios);
        G::Ado().FillControl2(m_ui->cboProveedor_SN, sql, QStringLiteral("sProveedor"), QStringLiteral("nIdProveedor"));
        // Starts with no supplier chosen; IdProveedor gives 0 until one is.
        m_ui->cboProveedor_SN->setCurrentIndex(-1);
    } catch (const Q4Error& e) {
        ComprasOperaciones::Fallo(QStringLiteral("Pedidos::Form_Load"), e);
    }
    // The one-time set-up does not wait for the window to become active (a
    // screen opened from the list shows its supplier at once), but for the
    // frame's own load, which puts the tabs back to the first.
    QTimer::singleShot(0, this, &Pedidos::firstSetup);
}

void Pedidos::Form_Activate()
{
    firstSetup();
}

void Pedidos::firstSetup()
{
    if (m_setUp)
        return;
    // Set before the work begins: the timer and Form_Activate both come here, and whichever is
    // second must find it done.
    m_setUp = true;
    sizeButtons();
    try {
        const bool luz = m_contexto.bLuzAguaTelefono;
        // The tab to show first, then the others hidden: hiding the current
        // tab would leave its page on show.
        m_ui->TabGral->setTabVisible(luz ? kTabLuz : kTabNuevo, true);
        m_ui->TabGral->setCurrentIndex(luz ? kTabLuz : kTabNuevo);
        m_ui->TabGral->setTabVisible(kTabNuevo, !luz);
        m_ui->TabGral->setTabVisible(kTabEmitidos, !luz);
        m_ui->TabGral->setTabVisible(kTabLuz, luz);
        // Comes last because it fills the lists, which needs the supplier box loaded and the tabs
        // in place.
        ElegirProveedor(m_contexto.nIdProveedor);
    } catch (const Q4Error& e) {
        ComprasOperaciones::Fallo(QStringLiteral("Pedidos::Form_Activate"), e);
    }
}

qint32 Pedidos::IdProveedor() const
{
    return m_ui->cboProveedor_SN->currentIndex() < 0 ? 0 : m_ui->cboProveedor_SN->currentData().toInt();
}

// By id, so that a namesake of another supplier is never chosen.
void Pedidos::ElegirProveedor(qint32 nIdProveedor)
{
    // If the id is not in the box, the loop ends without touching the choice or the lists.
    for (int i = 0; i < m_ui->cboProveedor_SN->count(); ++i) {
        if (m_ui->cboProveedor_SN->itemData(i).toInt() == nIdProveedor) {
            m_ui->cboProveedor_SN->setCurrentIndex(i);
            proveedorElegido();
            return;
        }
    }
}

void Pedidos::proveedorElegido()
{
    try {
        // Stored first, because the three lists and the totals filled below are read for this
        // supplier.
        G::nIdProveedorCompra = IdProveedor();
        m_ui->lsProductosServicios->clear();
        // The result is indexed by column and then by row, so the size of the first column is the
        // number of rows. The other lists here are read the same way.
        const AdoRows rows = G::Ado().GetRows(ComprasSql::ProductosProveedor(G::nIdProveedorCompra));
        if (!rows.isEmpty()) {
            for (int i = 0; i < rows.first().size(); ++i) {
                auto* item = new QListWidgetItem(vbText(rows.at(0).at(i)), m_ui->lsProductosServicios);
                item->setData(Qt::UserRole, wholeNumber(rows.at(1).at(i)));
            }
        }
        ListaPedido_Llenar();
        ListaTodosLosPedidos_Llenar();
    } catch (const Q4Error& e) {
        ComprasOperaciones::Fallo(QStringLiteral("Pedidos::cboProveedor_SN_Click"), e);
    }
}

// Units are filled with zeros to four digits, so 12 shows as 0012; a longer number is not cut.
QString Pedidos::lineEntry(const QVariant& units, const QVariant& name)
{
    return QStringLiteral("%1").arg(wholeNumber(units), 4, 10, QLatin1Char('0')) + QLatin1Char('\t') + vbText(name);
}

void Pedidos::ListaPedido_Llenar()
{
    m_ui->lsPedidoPendiente->clear();
    const AdoRows rows = G::Ado().GetRows(ComprasSql::LineasPendientes(G::nIdProveedorCompra));
    if (!rows.isEmpty()) {
        for (int i = 0; i < rows.first().size(); ++i) {
            auto* item = new QListWidgetItem(lineEntry(rows.at(1).at(i), rows.at(2).at(i)), m_ui->lsPedidoPendiente);
            item->setData(Qt::UserRole, wholeNumber(rows.at(0).at(i)));
        }
    }
    // Each line is stored with the sender it was added under, so the box can be edited only while
    // the order has no lines.
    m_ui->txtRemitente_TX->setEnabled(m_ui->lsPedidoPendiente->count() == 0);
    totales();
}

void Pedidos::totales()
{
    const QString notice = ComprasTotales::CalcularTotales(Conta::di_ComprasSinPedido, G::nIdProveedorCompra, m_totales);
    // The notice stays in the status bar until a later call finds the order within three rates and
    // clears the panel.
    if (!notice.isEmpty())
        ScreenTools::Status(frm(), notice, true);
    else
        frm()->Sb_PanelClear(1);
}

void Pedidos::ListaTodosLosPedidos_Llenar()
{
    m_ui->LsPedidosEmitidos_TX->clear();
    const AdoRows rows = G::Ado().GetRows(
        ComprasSql::PedidosEmitidos(G::nIdProveedorCompra, m_ui->ckIncluirFacturados_TX->isChecked()));
    CUniversal& u = G::Universal();
    if (!rows.isEmpty()) {
        for (int i = 0; i < rows.first().size(); ++i) {
            const qint32 number = wholeNumber(rows.at(1).at(i));
            QString marks;
            // Column 3 is the delivery note and column 2 the invoice; an order with both gets
            // "AF".
            if (wholeNumber(rows.at(3).at(i)) > 0)
                marks += QLatin1Char('A');
            if (wholeNumber(rows.at(2).at(i)) > 0)
                marks += QLatin1Char('F');
            // Order 120 shows as its date, 00120 and the marks. MostrarFactura reads the date back
            // from the first ten characters, so it must stay in front.
            const QString entry = vbText(u.Fmt_DateTime(efd_Date_NumToStr, QVariant(wholeNumber(rows.at(0).at(i)))))
                                  + QLatin1Char(' ') + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'))
                                  + QLatin1Char(' ') + marks;
            auto* item = new QListWidgetItem(entry.trimmed(), m_ui->LsPedidosEmitidos_TX);
            item->setData(Qt::UserRole, number);
            item->setData(Qt::UserRole + 1, marks);
        }
    }
    // The lines on show belonged to an entry that has just been removed.
    m_ui->LsPedidoEmitido_TX->clear();
}

void Pedidos::ListaPedidosEmitidos_Llenar()
{
    try {
        QListWidgetItem* chosen = m_ui->LsPedidosEmitidos_TX->currentItem();
        m_ui->LsPedidoEmitido_TX->clear();
        if (!chosen)
            return;
        const QString marks = marksOf(chosen);
        const qint32 number = dataOf(chosen);
        // The entry's own mark decides which lines are read. A partly received order has two
        // entries, one showing the received lines and the other the rest.
        const AdoRows rows = G::Ado().GetRows(ComprasSql::LineasPedido(number, marks.contains(QLatin1Char('A'))));
        if (!rows.isEmpty()) {
            for (int i = 0; i < rows.first().size(); ++i) {
                auto* item = new QListWidgetItem(lineEntry(rows.at(1).at(i), rows.at(2).at(i)), m_ui->LsPedidoEmitido_TX);
                // These entries carry the order's number, not the key of the line.
                item->setData(Qt::UserRole, number);
            }
        }
        botonesPedido(marks);
    } catch (const Q4Error& e) {
        ComprasOperaciones::Fallo(QStringLiteral("Pedidos::LsPedidosEmitidos_TX_Click"), e);
    }
}

// Without marks the three buttons show; with "A" the order can no longer be deleted; with "F" none
// of them shows.
void Pedidos::botonesPedido(const QString& sMarcas)
{
    const bool invoiced = sMarcas.contains(QLatin1Char('F'));
    const bool received = sMarcas.contains(QLatin1Char('A'));
    m_ui->Factura_BT->setVisible(!invoiced);
    m_ui->Albaran_BT->setVisible(!invoiced);
    m_ui->EliminarPedido_BT->setVisible(!invoiced && !received);
}

// The buttons are as wide as their captions, in whatever language.
void Pedidos::sizeButtons()
{
    for (PictureBox* button : {m_ui->Emitir_BT, m_ui->Factura_BT, m_ui->Albaran_BT, m_ui->EliminarPedido_BT,
                               m_ui->FacturaLuz_BT, m_ui->AlbaranLuz_BT}) {
        const int text = button->fontMetrics().horizontalAdvance(button->property("Tag").toString());
        // At least 1300 twips wide, or the caption plus 400. The size is set before the drawing,
        // which fills the button.
        button->setFixedSize(qMax(Twips::toPixelsX(this, 1300), text + Twips::toPixelsX(this, 400)),
                             Twips::toPixelsY(this, 390));
        DrawnControls::ButtonDraw(button, false, false);
    }
}

// A frame enabled again draws its buttons again, in the enabled colours.
void Pedidos::enableFrame(QWidget* frame, bool bEnabled)
{
    frame->setEnabled(bEnabled);
    for (PictureBox* button : frame->findChildren<PictureBox*>())
        if (button->objectName().endsWith(QLatin1String("_BT")))
            DrawnControls::ButtonDraw(button, false, false);
}

void Pedidos::tabChanged(int nTab)
{
    // The tab being left is kept before it is overwritten; the focus rule below needs it.
    const int from = m_lastTab;
    m_lastTab = nTab;
    if (nTab == kTabEmitidos) {
        // Read again on each visit, so an order just issued on the first tab appears.
        ListaTodosLosPedidos_Llenar();
        enableFrame(m_ui->FrPedidosAnteriores, true);
        enableFrame(m_ui->FrPedidoNuevo, false);
        m_ui->LsPedidosEmitidos_TX->setFocus();
    } else if (nTab == kTabNuevo) {
        enableFrame(m_ui->FrPedidoNuevo, true);
        enableFrame(m_ui->FrPedidosAnteriores, false);
        // The focus moves only when coming back from the issued orders, not while the window is
        // being set up.
        if (from == kTabEmitidos)
            m_ui->lsPedidoPendiente->setFocus();
    }
}

void Pedidos::ProductoPedido_Agregar()
{
    try {
        QListWidgetItem* item = m_ui->lsProductosServicios->currentItem();
        // A list can have a current entry that is not selected, so both are tested.
        if (!item || !item->isSelected()) {
            G::Msg(G::msg_Info, QStringLiteral("Debe seleccionar previamente un producto de la lista!"));
            m_ui->lsProductosServicios->setFocus();
            return;
        }
        CAdo& ado = G::Ado();
        const std::optional<QString> answer =
            Notice::input(item->text(), ado.Translate(QStringLiteral("Ingrese la cantidad a incluir en el pedido")),
                          QStringLiteral("1"));
        if (!answer)
            return;
        Currency typed;
        // Text that starts with no number reads as 0 and stops at the test of the units below; a
        // number too large for Currency stops here. Either way nothing is written.
        if (!Currency::tryFromDouble(vbVal(*answer), typed))
            return;
        const qint64 units = ComprasImportes::Unidades(typed);
        if (units <= 0)
            return;
        const qint32 product = dataOf(item);
        // Cost and rate are read at this moment, so the line gets the item's present prices.
        const AdoRows prices = ado.GetRows(ComprasSql::PrecioProducto(product));
        if (prices.size() < 2 || prices.first().isEmpty())
            return;
        const ImportesLinea l = ComprasImportes::Calcular(Currency::fromInt(units), held(prices.at(0).at(0)),
                                                          held(prices.at(1).at(0)));
        // The line is written before it is shown, because the entry needs the key that comes back
        // for ProductoPedido_Eliminar to use.
        const qint32 id =
            ComprasOperaciones::AgregarLinea(G::nIdProveedorCompra, product, l, m_ui->txtRemitente_TX->text());
        auto* entry = new QListWidgetItem(lineEntry(QVariant(qint64(units)), item->text()), m_ui->lsPedidoPendiente);
        entry->setData(Qt::UserRole, id);
        m_ui->txtRemitente_TX->setEnabled(false);
        totales();
    } catch (const Q4Error& e) {
        ComprasOperaciones::Fallo(QStringLiteral("Pedidos::ProductoPedido_Agregar"), e);
    }
}

void Pedidos::ProductoPedido_Eliminar()
{
    try {
        QListWidgetItem* item = m_ui->lsPedidoPendiente->currentItem();
        if (!item || !item->isSelected()) {
            G::Msg(G::msg_Info, QStringLiteral("Debe elegir un ítem de la lista de \"Productos Seleccionados\"."));
            m_ui->lsPedidoPendiente->setFocus();
            return;
        }
        if (!ComprasOperaciones::QuitarLinea(dataOf(item))) {
            // Issued from another computer meanwhile: show what is pending now.
            ListaPedido_Llenar();
            return;
        }
        // Deleting the entry also takes it out of the list, so the count on the next line is
        // already the new one.
        delete item;
        m_ui->txtRemitente_TX->setEnabled(m_ui->lsPedidoPendiente->count() == 0);
        totales();
    } catch (const Q4Error& e) {
        ComprasOperaciones::Fallo(QStringLiteral("Pedidos::ProductoPedido_Eliminar"), e);
    }
}

void Pedidos::EmitirPedido(qint32 nPedido)
{
    try {
        const QString remitente = m_ui->txtRemitente_TX->text();
        // A number above zero only prints that order; zero goes on to issue the supplier's pending
        // lines.
        if (nPedido > 0) {
            WaitCursor wait;
            ComprasInformes::Pedido(nPedido, nPedido, G::nIdProveedorCompra, remitente, this);
            return;
        }
        const qint32 date = G::Universal().Fmt_DateTime(efd_Date_StrToNum, m_ui->txtFecha_LD->text()).toInt();
        // A zero date is what marks a line as pending, so it must never be stamped as an order
        // date.
        if (date <= 0) {
            G::Msg(G::msg_Info, QStringLiteral("Fecha no válida"));
            m_ui->txtFecha_LD->setFocus();
            return;
        }
        const ComprasOperaciones::Emision e = ComprasOperaciones::EmitirPedido(G::nIdProveedorCompra, date);
        if (!e.sRechazo.isEmpty()) {
            G::Msg(G::msg_Info, e.sRechazo);
            return;
        }
        {
            WaitCursor wait;
            // What was stamped, under its number; an empty pending order
            // prints without lines and changes nothing.
            ComprasInformes::Pedido(e.nLineas > 0 ? e.nPedido : 0, e.nPedido, G::nIdProveedorCompra, remitente, this);
        }
        // The stamped lines are no longer pending: the list comes back without them, and the
        // sender can be edited again if it is empty.
        ListaPedido_Llenar();
    } catch (const Q4Error& e) {
        ComprasOperaciones::Fallo(QStringLiteral("Pedidos::EmitirPedido"), e);
    }
}

void Pedidos::EliminarPedidoYaEmitidoPeroNoFacturadoNiAlbaranado()
{
    try {
        QListWidgetItem* chosen = m_ui->LsPedidosEmitidos_TX->currentItem();
        if (!chosen || !chosen->isSelected()) {
            G::Msg(G::msg_Info, QStringLiteral("Debe elegir un ítem de la lista de la izquierda."));
            m_ui->LsPedidosEmitidos_TX->setFocus();
            return;
        }
        // Takes the order's lines that are neither received nor invoiced; received lines of the
        // same order keep their own entry.
        ComprasOperaciones::EliminarPedido(dataOf(chosen));
        delete chosen;
        totales();
        m_ui->LsPedidoEmitido_TX->clear();
    } catch (const Q4Error& e) {
        ComprasOperaciones::Fallo(QStringLiteral("Pedidos::EliminarPedidoYaEmitidoPeroNoFacturadoNiAlbaranado"), e);
    }
}

void Pedidos::MostrarFactura(bool bAlbaran)
{
    try {
        CUniversal& u = G::Universal();
        if (m_contexto.bLuzAguaTelefono) {
            // The three values in G are set before evtRecibir is emitted, so whoever handles the
            // signal finds them ready. A utility service has no issued order, hence today's date
            // and number 0.
            G::bRecibirComoAlbaran = bAlbaran;
            G::dPedidoRecibir = u.Time_Today(true).toInt();
            G::nPedidoRecibir = 0;
        } else {
            const QList<QListWidgetItem*> chosen = m_ui->LsPedidosEmitidos_TX->selectedItems();
            if (chosen.isEmpty())
                return;
            G::bRecibirComoAlbaran = bAlbaran;
            G::dPedidoRecibir = u.Fmt_DateTime(efd_Date_StrToNum, chosen.first()->text().left(10)).toInt();
            G::nPedidoRecibir = dataOf(chosen.first());
        }
        emit evtRecibir(bAlbaran);
    } catch (const Q4Error& e) {
        ComprasOperaciones::Fallo(QStringLiteral("Pedidos::MostrarFactura"), e);
    }
}

void Pedidos::Frm_evtButtonPressed(QString& sControlName)
{
    const QString& name = sControlName;
    // QStringLiteral is needed for the ñ; QLatin1String would take its two UTF-8 bytes for two
    // characters and never match.
    if (name == QStringLiteral("Añadir_BI"))
        ProductoPedido_Agregar();
    else if (name == QLatin1String("Quitar_BI"))
        ProductoPedido_Eliminar();
    else if (name == QLatin1String("Emitir_BT"))
        EmitirPedido(0);
    else if (name == QLatin1String("EliminarPedido_BT"))
        EliminarPedidoYaEmitidoPeroNoFacturadoNiAlbaranado();
    else if (name == QLatin1String("Factura_BT") || name == QLatin1String("FacturaLuz_BT")
             || name == QLatin1String("Albaran_BT") || name == QLatin1String("AlbaranLuz_BT")) {
        // Both delivery-note buttons, Albaran_BT and AlbaranLuz_BT, begin with "Albaran"; the
        // other two names mean an invoice.
        MostrarFactura(name.startsWith(QLatin1String("Albaran")));
        frm()->FormUnload();
    }
}
