/*
 * Edits one record of ProductosServicios on top of CardScreen, which supplies the saving that
 * SaveFormValues calls. DisplayInForm loads the record into the controls and then keeps a copy of
 * three figures that other programs may change meanwhile. On saving, BindingSql compares the
 * fields with that copy to choose which columns take part, and AfterSave renews the copy.
 * CleanFields empties the copy along with the fields, which brings back the full set of columns.
 * The database handlers here log a Q4Error and do not let it out.
 */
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
    // Both texts must parse for a comparison by value; if either does not, the trimmed texts are
    // compared instead.
    if (vbLocaleNumber(shown, a) && vbLocaleNumber(kept, b))
        return a == b;
    return shown.trimmed() == kept.trimmed();
}

} // namespace

ProductoServicio::ProductoServicio(qint32 nId, eCardMode mode, QWidget* parent)
    : CardScreen(nId, mode, parent), m_ui(std::make_unique<Ui::ProductoServicio>())
{
    setObjectName(QStringLiteral("ProductoServicio"));
    // Has to come before the calls below, which hand over or connect widgets that setupUi creates.
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Producto Servicio"));
    bindControls();
    declareTools();
    SetupRecord(QStringLiteral("ProductosServicios"), QStringLiteral("nIdProductoServicio"),
                m_ui->lblnIdProductoServicio_Hidden);
    // The signal is clicked and not toggled: classificationClicked changes the other boxes with
    // setChecked, which does not emit clicked, so the handler cannot set itself off again.
    for (QCheckBox* box : {m_ui->ckLuzAguaTelefono_TX, m_ui->ckProducto_TX, m_ui->CkVacuna_TX})
        connect(box, &QCheckBox::clicked, this, [this, box](bool checked) { classificationClicked(box, checked); });
    // Three lines of notes, whatever the font.
    m_ui->txtNotas_TX->setMinimumHeight(m_ui->txtNotas_TX->fontMetrics().lineSpacing() * 3 + 10);
}

// Defined here and not in the header because unique_ptr needs the complete Ui::ProductoServicio to
// destroy it, and the header only declares that class.
ProductoServicio::~ProductoServicio() = default;

QString ProductoServicio::Where(const char* procedure) const
{
    return QStringLiteral("ProductoServicio::") + QString::fromLatin1(procedure);
}

void ProductoServicio::bindControls()
{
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
        // The three combos are filled before ShowStartRecord, so that the record's type, supplier
        // and species ids have list entries to match.
        ado.FillControl2(m_ui->cboTipo_SN,
                         QStringLiteral("SELECT nIdTipoProdServ,sTipoProdServ FROM TipoProdServ ORDER BY sTipoProdServ"),
                         QStringLiteral("sTipoProdServ"), QStringLiteral("nIdTipoProdServ"));
        ado.FillControl2(m_ui->cboProveedor_SN,
                         QStringLiteral("SELECT nIdProveedor,sProveedor FROM Proveedores WHERE bActivo=true ORDER BY "
                                        "sProveedor"),
                         QStringLiteral("sProveedor"), QStringLiteral("nIdProveedor"));
        ado.FillControl2(m_ui->cboEspecie_SN,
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
    // Set before the work, so that neither a further activation during it nor an error in it makes
    // the setup run again; later activations leave the focus where the user had it.
    m_activated = true;
    try {
        G::SetupStatusBar(frm());
        frm()->CBoxProperty_Set(m_ui->txtNombre_TX, bFirstToUCase, true);
        frm()->CBoxProperty_Set(m_ui->txtCodigo_TX, bUCase, true);
        if (G::gbExpandedForms)
            window()->showMaximized();
        frm()->Focus(m_ui->txtCodigo_TX, true);
    } catch (const Q4Error&) {
        G::ErrorLog(Where("Form_Activate"));
    }
}

bool ProductoServicio::DisplayInForm(qint32 nId)
{
    try {
        const bool shown = G::Ado().SendData_Db_To_Frm(this, RecordSql(nId));
        // Taken after the fields are filled, so the copy holds the texts as the controls show
        // them.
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
        for (QComboBox* combo : {m_ui->cboTipo_SN, m_ui->cboProveedor_SN, m_ui->cboEspecie_SN}) {
            // Dropping the selection and clearing the edit text are separate steps: an editable
            // combo can hold typed text that matches no entry.
            combo->setCurrentIndex(-1);
            combo->setEditText(QString());
        }
        // Ages, cadence and cost start empty, while the stock, price and tax fields below start at
        // 0.
        for (QLineEdit* empty : {m_ui->txtCodigo_TX, m_ui->txtNombre_TX, m_ui->txtObserv_TX, m_ui->txtEdadMin_NU,
                                 m_ui->txtEdadMax_NU, m_ui->txtCadencia_NU, m_ui->txtCosto_MN})
            empty->clear();
        for (QLineEdit* zero : {m_ui->txtStockAct_NU, m_ui->txtStockMin_NU, m_ui->txtUltima_NU})
            zero->setText(QStringLiteral("0"));
        for (QLineEdit* money : {m_ui->txtUltiPrecio_MN, m_ui->txtPvp1_MN, m_ui->txtPvp2_MN, m_ui->txtPvp3_MN,
                                 m_ui->txtImpuestos_PN})
            money->setText(QStringLiteral("0"));
        m_ui->txtNotas_TX->clear();
        m_ui->ckActivo_TX->setChecked(true);
        for (QCheckBox* box : {m_ui->ckLuzAguaTelefono_TX, m_ui->ckProducto_TX, m_ui->CkVacuna_TX})
            box->setChecked(false);
        // From here the card stands for a new record: the lock on the previous one is given up and
        // the id becomes 0. The copy of the figures goes too, since it described the previous
        // record; left in place, it would make BindingSql drop columns by comparison with the
        // wrong product.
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
    if (box == m_ui->ckLuzAguaTelefono_TX) {
        m_ui->ckProducto_TX->setChecked(false);
        m_ui->CkVacuna_TX->setChecked(false);
    } else if (box == m_ui->ckProducto_TX) {
        // The vaccination box is left alone, because a product may or may not be a vaccination
        // item.
        m_ui->ckLuzAguaTelefono_TX->setChecked(false);
    } else if (box == m_ui->CkVacuna_TX) {
        // Checking vaccination on a utility service therefore changes both other boxes: utility
        // goes off and product goes on.
        m_ui->ckLuzAguaTelefono_TX->setChecked(false);
        m_ui->ckProducto_TX->setChecked(true);
    }
}

// On a card opened to look at a record there is nothing to start anew.
void ProductoServicio::newRecord()
{
    if (Mode() == cm_Consult)
        return;
    CleanFields();
    frm()->DataAltered(true);
    frm()->Focus(m_ui->txtCodigo_TX, true);
}

void ProductoServicio::showReport()
{
    // A card not yet saved has id 0 and no stored row to print, so the tool does nothing.
    if (CurrentId() > 0)
        ProductosServiciosInformes::ProductosServicios(CurrentId(), this);
}

void ProductoServicio::showStatistics()
{
    Estad::Show(CurrentId(), this);
}

void ProductoServicio::NewRecordValues(QString& sFlds, QString& sVals)
{
    // Only the name is given here as a column and value pair. It passes through sqlQuote because
    // it becomes part of an SQL text, where a bare apostrophe would end the literal.
    sFlds = QStringLiteral("sProductoServicio");
    sVals = sqlQuote(m_ui->txtNombre_TX->text());
}

void ProductoServicio::keepPostedFigures()
{
    m_postedFigures.clear();
    // The widgets themselves are the keys; they are children of the card, so the pointers hold for
    // as long as it does.
    for (QLineEdit* figure : {m_ui->txtStockAct_NU, m_ui->txtUltiPrecio_MN, m_ui->txtUltima_NU})
        m_postedFigures.insert(figure, figure->text());
}

// The stock, the last price and the last quantity are written only when
// the user changed them here: purchasing and invoicing post to them while
// the card is open, and writing back what the card read would undo that.
QString ProductoServicio::BindingSql(qint32 nId, bool bIsNew) const
{
    // A new record has no figures posted by others to preserve, and without a copy there is
    // nothing to compare with, so the full record query is used.
    if (bIsNew || m_postedFigures.isEmpty())
        return RecordSql(nId);
    // The key column comes first and is always present, whichever other columns are left out.
    QStringList columns{QStringLiteral("nIdProductoServicio")};
    for (const QWidget* control : findChildren<QWidget*>()) {
        // Only controls with a Tag are bound to a column; labels, buttons and inner widgets
        // without one are passed over.
        const QString tag = control->property("Tag").toString();
        if (tag.isEmpty())
            continue;
        auto* figure = qobject_cast<QLineEdit*>(const_cast<QWidget*>(control));
        // If the card read a stock of 12 and a purchase has since made it 20, the field still
        // shows 12, the column is left out and 20 survives. If the user typed 15, the values
        // differ and the column is included. The const_cast only gives the pointer the key type of
        // the hash; the widget is not modified.
        if (figure && m_postedFigures.contains(figure) && sameFigure(figure->text(), m_postedFigures.value(figure)))
            continue;
        // Takes what follows the last dot, so a Tag of the form table.column gives the column, and
        // one without a dot is used whole.
        const QString column = tag.section(QLatin1Char('.'), -1);
        // Keeps a column from being selected twice when its Tag repeats the key or another
        // control's column, in whatever case.
        if (!columns.contains(column, Qt::CaseInsensitive))
            columns << column;
    }
    return QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ProductosServicios WHERE ")
           + QStringLiteral("nIdProductoServicio = ") + QString::number(nId);
}

void ProductoServicio::AfterSave(qint32, bool)
{
    // What was just saved becomes the new basis for comparison. With the old copy, a stock read as
    // 12 and saved as 15 would still count as changed at the next save, and 15 would overwrite
    // anything posted in between.
    keepPostedFigures();
}
