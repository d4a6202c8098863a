#include "ProductoServicio.h"
#include "ui_ProductoServicio.h"

#include "Estad.h"
#include "GProductosServicios.h"
#include "ProductosServiciosInformes.h"

#include "CardLock.h"
#include "G.h"

#include "CAdo.h"
#include "Q4Error.h"
#include "SqlToken.h"

#include "VbConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The same figure, however the field has formatted it since ("12" and
// "12,00").
bool sameFigure(const QString& shown, const QString& kept)
{
    double a = 0;
    double b = 0;
    if (vbLocaleNumber(shown, a) && vbLocaleNumber(kept, b))
        return a == b;
    return shown.trimmed() == kept.trimmed();
}

} // namespace

ProductoServicio::ProductoServicio(qint32 nId, eCardMode mode, QWidget* parent)
    : CardScreen(nId, mode, parent), m_ui(std::make_unique<Ui::ProductoServicio>())
{
    setObjectName(QStringLiteral("ProductoServicio"));
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Producto Servicio"));
    bindControls();
    declareTools();
    SetupRecord(QStringLiteral("ProductosServicios"), QStringLiteral("nIdProductoServicio"),
                lblnIdProductoServicio_Hidden);
    for (QCheckBox* box : {ckLuzAguaTelefono_TX, ckProducto_TX, CkVacuna_TX})
        connect(box, &QCheckBox::clicked, this, [this, box](bool checked) { classificationClicked(box, checked); });
    // Three lines of notes, whatever the font.
    txtNotas_TX->setMinimumHeight(txtNotas_TX->fontMetrics().lineSpacing() * 3 + 10);
}

ProductoServicio::~ProductoServicio() = default;

QString ProductoServicio::Where(const char* procedure) const
{
    return QStringLiteral("ProductoServicio::") + QString::fromLatin1(procedure);
}

void ProductoServicio::bindControls()
{
    lblnIdProductoServicio_Hidden = m_ui->lblnIdProductoServicio_Hidden;
    txtCodigo_TX = m_ui->txtCodigo_TX;
    txtNombre_TX = m_ui->txtNombre_TX;
    cboTipo_SN = m_ui->cboTipo_SN;
    cboProveedor_SN = m_ui->cboProveedor_SN;
    cboEspecie_SN = m_ui->cboEspecie_SN;
    txtObserv_TX = m_ui->txtObserv_TX;
    txtStockAct_NU = m_ui->txtStockAct_NU;
    txtStockMin_NU = m_ui->txtStockMin_NU;
    txtUltima_NU = m_ui->txtUltima_NU;
    txtEdadMin_NU = m_ui->txtEdadMin_NU;
    txtEdadMax_NU = m_ui->txtEdadMax_NU;
    ckActivo_TX = m_ui->ckActivo_TX;
    txtNotas_TX = m_ui->txtNotas_TX;
    ckLuzAguaTelefono_TX = m_ui->ckLuzAguaTelefono_TX;
    ckProducto_TX = m_ui->ckProducto_TX;
    CkVacuna_TX = m_ui->CkVacuna_TX;
    txtCadencia_NU = m_ui->txtCadencia_NU;
    txtUltiPrecio_MN = m_ui->txtUltiPrecio_MN;
    txtCosto_MN = m_ui->txtCosto_MN;
    txtImpuestos_PN = m_ui->txtImpuestos_PN;
    txtPvp1_MN = m_ui->txtPvp1_MN;
    txtPvp2_MN = m_ui->txtPvp2_MN;
    txtPvp3_MN = m_ui->txtPvp3_MN;
}

void ProductoServicio::declareTools()
{
    SetupTools(m_ui->toolsRow, {
        {QStringLiteral("Informe_NA"), QStringLiteral("Presentación Preliminar [Ctl+P]"), QLatin1Char('P'),
         [this]() { showReport(); }},
        {QStringLiteral("Stats_NA"), QStringLiteral("Estadísticas"), QChar(), [this]() { showStatistics(); }},
        {QStringLiteral("New_NA"), QStringLiteral("Nuevo"), QChar(), [this]() { newRecord(); }},
        {QStringLiteral("Save_NA"), QStringLiteral("Guardar datos [Ctl+G]"), QLatin1Char('G'),
         [this]() { SaveFormValues(); }},
    });
}

void ProductoServicio::Form_Load()
{
    try {
        setWindowTitle(G::Ado().Translate(QStringLiteral("Producto Servicio")));
        frm()->setReturnIsTab(G::gbReturnIsTab);
        CAdo& ado = G::Ado();
        ado.FillControl2(cboTipo_SN,
                         QStringLiteral("SELECT nIdTipoProdServ,sTipoProdServ FROM TipoProdServ ORDER BY sTipoProdServ"),
                         QStringLiteral("sTipoProdServ"), QStringLiteral("nIdTipoProdServ"));
        ado.FillControl2(cboProveedor_SN,
                         QStringLiteral("SELECT nIdProveedor,sProveedor FROM Proveedores WHERE bActivo=true ORDER BY "
                                        "sProveedor"),
                         QStringLiteral("sProveedor"), QStringLiteral("nIdProveedor"));
        ado.FillControl2(cboEspecie_SN,
                         QStringLiteral("SELECT nIdTipoEspecie,sTipoEspecie FROM TipoEspecie ORDER BY sTipoEspecie"),
                         QStringLiteral("sTipoEspecie"), QStringLiteral("nIdTipoEspecie"));
        ShowStartRecord();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("Form_Load"));
    }
}

void ProductoServicio::Form_Activate()
{
    if (m_activated)
        return;
    m_activated = true;
    try {
        G::SetupStatusBar(frm());
        frm()->CBoxProperty_Set(txtNombre_TX, bFirstToUCase, true);
        frm()->CBoxProperty_Set(txtCodigo_TX, bUCase, true);
        if (G::gbExpandedForms)
            window()->showMaximized();
        frm()->Focus(txtCodigo_TX, true);
    } catch (const Q4Error&) {
        G::ErrorLog(Where("Form_Activate"));
    }
}

bool ProductoServicio::DisplayInForm(qint32 nId)
{
    try {
        const bool shown = G::Ado().SendData_Db_To_Frm(this, RecordSql(nId));
        keepPostedFigures();
        return shown;
    } catch (const Q4Error&) {
        G::ErrorLog(Where("DisplayInForm"));
        return false;
    }
}

void ProductoServicio::CleanFields()
{
    try {
        for (QComboBox* combo : {cboTipo_SN, cboProveedor_SN, cboEspecie_SN}) {
            combo->setCurrentIndex(-1);
            combo->setEditText(QString());
        }
        for (QLineEdit* empty : {txtCodigo_TX, txtNombre_TX, txtObserv_TX, txtEdadMin_NU, txtEdadMax_NU,
                                 txtCadencia_NU, txtCosto_MN})
            empty->clear();
        for (QLineEdit* zero : {txtStockAct_NU, txtStockMin_NU, txtUltima_NU})
            zero->setText(QStringLiteral("0"));
        for (QLineEdit* money : {txtUltiPrecio_MN, txtPvp1_MN, txtPvp2_MN, txtPvp3_MN, txtImpuestos_PN})
            money->setText(QStringLiteral("0"));
        txtNotas_TX->clear();
        ckActivo_TX->setChecked(true);
        for (QCheckBox* box : {ckLuzAguaTelefono_TX, ckProducto_TX, CkVacuna_TX})
            box->setChecked(false);
        CardLock::Of(this)->Release();
        setCurrentId(0);
        m_postedFigures.clear();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("CleanFields"));
    }
}

// A utility service is neither a product nor a vaccination item; a
// vaccination item is a product. Unchecking a box leaves the others.
void ProductoServicio::classificationClicked(QCheckBox* box, bool checked)
{
    if (!checked)
        return;
    if (box == ckLuzAguaTelefono_TX) {
        ckProducto_TX->setChecked(false);
        CkVacuna_TX->setChecked(false);
    } else if (box == ckProducto_TX) {
        ckLuzAguaTelefono_TX->setChecked(false);
    } else if (box == CkVacuna_TX) {
        ckLuzAguaTelefono_TX->setChecked(false);
        ckProducto_TX->setChecked(true);
    }
}

// On a card opened to look at a record there is nothing to start anew.
void ProductoServicio::newRecord()
{
    if (Mode() == cm_Consult)
        return;
    CleanFields();
    frm()->DataAltered(true);
    frm()->Focus(txtCodigo_TX, true);
}

void ProductoServicio::showReport()
{
    if (CurrentId() > 0)
        ProductosServiciosInformes::ProductosServicios(CurrentId(), this);
}

void ProductoServicio::showStatistics()
{
    Estad::Show(CurrentId(), this);
}

void ProductoServicio::NewRecordValues(QString& sFlds, QString& sVals)
{
    sFlds = QStringLiteral("sProductoServicio");
    sVals = sqlQuote(txtNombre_TX->text());
}

void ProductoServicio::keepPostedFigures()
{
    m_postedFigures.clear();
    for (QLineEdit* figure : {txtStockAct_NU, txtUltiPrecio_MN, txtUltima_NU})
        m_postedFigures.insert(figure, figure->text());
}

// The stock, the last price and the last quantity are written only when
// the user changed them here: purchasing and invoicing post to them while
// the card is open, and writing back what the card read would undo that.
QString ProductoServicio::BindingSql(qint32 nId, bool bIsNew) const
{
    if (bIsNew || m_postedFigures.isEmpty())
        return RecordSql(nId);
    QStringList columns{QStringLiteral("nIdProductoServicio")};
    for (const QWidget* control : findChildren<QWidget*>()) {
        const QString tag = control->property("Tag").toString();
        if (tag.isEmpty())
            continue;
        auto* figure = qobject_cast<QLineEdit*>(const_cast<QWidget*>(control));
        if (figure && m_postedFigures.contains(figure) && sameFigure(figure->text(), m_postedFigures.value(figure)))
            continue;
        const QString column = tag.section(QLatin1Char('.'), -1);
        if (!columns.contains(column, Qt::CaseInsensitive))
            columns << column;
    }
    return QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ProductosServicios WHERE ")
           + QStringLiteral("nIdProductoServicio = ") + QString::number(nId);
}

void ProductoServicio::AfterSave(qint32, bool)
{
    keepPostedFigures();
}
