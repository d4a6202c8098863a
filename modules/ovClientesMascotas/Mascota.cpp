/*
 * Drives the card of a single pet: it fills the form from the database, keeps species, age and sex
 * option in step with the user's edits, looks after the photo file and starts the related windows
 * and programs. The constructor builds widgets, connections and tools; Form_Load then declares the
 * grids, fills the combos and shows a record or an empty card. The current id, read through
 * IdMascota(), ties the parts together: grids, photo, vaccinations and label look it up when they
 * run, so it has to be set before they are refreshed. Hidden fields carry the sex word and the
 * species id that the visible controls merely show.
 */
#include "Mascota.h"
#include "ui_Mascota.h"

#include "MascotaSexo.h"

#include "ClientesMascotasSql.h"

#include "Docs.h"
#include "GClientesMascotas.h"
#include "MascotaGrids.h"

#include "CardLock.h"
#include "G.h"
#include "Informes.h"
#include "ListCards.h"
#include "Viewer.h"

#include "ImageBox.h"

#include "CGrid.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "VbConvert.h"

#include "PicFormat32.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryFile>

namespace {

// The photo's box: 2145 x 2055 twips at 15 twips a pixel.
constexpr int photoWidth = 143;
constexpr int photoHeight = 137;

// Reads an id from a database value or an item's data by way of its text. An empty, null or
// non-integer value gives 0, which the card treats as "no record"; " 12 " gives 12 and "12.5"
// gives 0.
qint32 toId(const QVariant& v)
{
    bool ok = false;
    const qint32 n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The id behind the combo's selected item, or 0 when nothing is selected, so callers need a single
// test for both "no item" and "item without an id".
qint32 itemData(QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : toId(combo->currentData());
}

} // namespace

// The controls are built before the connection to the frame's buttons is made. The two picture
// buttons arrive by name and map to Foto's modes: 0 loads a photo, 2 deletes it.
Mascota::Mascota(qint32 nId, eCardMode mode, QWidget* parent)
    : CardScreen(nId, mode, parent), ui(std::make_unique<Ui::Mascota>())
{
    buildControls();
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) {
        if (name == QLatin1String("pAdquirirCargar_BT"))
            Foto(0);
        else if (name == QLatin1String("pImagenBorrar_BT"))
            Foto(2);
    });
}

// Defined here, where ui_Mascota.h is included, because the unique_ptr needs the complete
// Ui::Mascota to delete it; the header has just a forward declaration.
Mascota::~Mascota() = default;

// The widgets come from the card's form; the card keeps its own pointers to
// the fields it works on.
void Mascota::buildControls()
{
    // Has to come first: the lines below, and the grids' pages with their layouts, use widgets
    // that exist once this call has run.
    ui->setupUi(this);

    SetupRecord(QStringLiteral("Mascotas"), QStringLiteral("nIdMascota"), ui->nIdMascota_Hidden);
    setRequiredContainer(ui->frDatosMascota);
    setupTools();

    // The grids receive functions instead of an id and a name, so they read the current values at
    // the moment of a query or a print. A new pet that gets its id on saving needs no further call
    // to tell them. The object is a child of the card, which deletes it.
    m_grids = new MascotaGrids(
        this, ui->tabPeso, ui->tabProductosServicios, [this]() { return IdMascota(); },
        [this]() { return ui->txtMascotaNombre_TX->text(); });

    // Connected to clicked, which setChecked does not emit. Showing a record can therefore set the
    // option without overwriting the stored word; with toggled, displaying a pet would alter it.
    connect(ui->opSexo1_TX, &QRadioButton::clicked, this, [this]() { sexoClicked(false); });
    connect(ui->opSexo2_TX, &QRadioButton::clicked, this, [this]() { sexoClicked(true); });
    // Whichever way the breed changes (a pick, type-ahead, the display), its
    // species follows.
    connect(ui->cboMascotaRaza_SN, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int) { razaChanged(); });
    connect(ui->txtMascotaFNacim_LD, &QLineEdit::editingFinished, this, &Mascota::edadShow);
}

void Mascota::Form_Load()
{
    try {
        setWindowTitle(G::Ado().Translate(QStringLiteral("Mascota")));
        // The CGrid objects are created here, and both DisplayInForm and CleanFields use them, so
        // this stays ahead of the choice between those two below.
        m_grids->SetupGrids();
        frm()->setReturnIsTab(G::gbReturnIsTab);
        const eCardMode mode = Mode();
        const qint32 id = StartId();
        setCurrentId(id);
        CAdo& ado = G::Ado();
        // The lists are filled before the record is shown, since a combo can select a stored id
        // only if an item with that id is already in it.
        ado.FillControl2(ui->cboVeterinario_SN,
                         ClientesMascotasSql::Veterinarios(),
                         QStringLiteral("sEmpleado"), QStringLiteral("nIdEmpleado"));
        ado.FillControl2(ui->cboMascotaCaracter_SN,
                         ClientesMascotasSql::Caracteres(),
                         QStringLiteral("sTipoCaracter"), QStringLiteral("nIdTipoCaracter"));
        fillRazas(false);
        ado.FillControl2(ui->cboMascotaRemitido_TX,
                         ClientesMascotasSql::ClinicasRemitentes(),
                         QStringLiteral("sClinica"), QStringLiteral("nIdClinica"));
        ado.FillControl2(ui->cboCliente_SN,
                         ClientesMascotasSql::Clientes(),
                         QStringLiteral("sCliente"), QStringLiteral("nIdCliente"));
        if (id > 0) {
            DisplayInForm(id);
        } else {
            // CleanFields leaves the client combo as it is, so a new card empties it separately:
            // first the selection, then any text in its edit field.
            CleanFields();
            ui->cboCliente_SN->setCurrentIndex(-1);
            ui->cboCliente_SN->setEditText(QString());
        }
        edadShow();
        // Consulting locks the data frame here. The grids lie outside this step: DisplayInForm
        // passes them their own enabled state according to the mode.
        if (mode == cm_Consult)
            ui->frDatosMascota->setEnabled(false);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::Form_Load"));
    }
}

void Mascota::FirstActivation()
{
    frm()->DataAltered(true);
    frm()->CBoxProperty_Set(ui->txtMascotaNombre_TX, bFirstToUCase, true);
    frm()->Focus(ui->txtMascotaNombre_TX, true);
    frm()->Sb_PanelText_Set(1, G::Ado().Translate(QStringLiteral("Nueva búsqueda: CTL+B")));
}

qint32 Mascota::IdMascota() const
{
    return CurrentId();
}

// Refills the breed list and keeps the user's choice. The breed is remembered by id, not by
// position, because the refilled list may place it elsewhere: breed 7 at index 3 can come back at
// index 4. If that breed is gone, findData gives -1 and nothing stays selected.
void Mascota::fillRazas(bool bClearFirst)
{
    const qint32 chosen = itemData(ui->cboMascotaRaza_SN);
    G::Ado().FillControl2(ui->cboMascotaRaza_SN, ClientesMascotasSql::Razas(), QStringLiteral("sTipoRaza"), QStringLiteral("nIdTipoRaza"),
                          false, false, QString(), bClearFirst);
    if (chosen > 0)
        ui->cboMascotaRaza_SN->setCurrentIndex(ui->cboMascotaRaza_SN->findData(chosen));
}

// Shows record Rec in the whole card. The id is set before the rest because the grids, the photo
// and the vaccinations read it through IdMascota(). The result tells whether the form's fields
// were filled; the later steps run either way, and an error caught here gives false.
bool Mascota::DisplayInForm(qint32 Rec)
{
    try {
        fillRazas(true);
        setCurrentId(Rec);
        const bool ok = G::Ado().SendData_Db_To_Frm(this, RecordSql(Rec));
        // These three derive from fields that the call above has just filled, so they have to
        // follow it. razaChanged is called directly because the combo emits no signal when two
        // pets in a row share the same breed index.
        showSexo();
        edadShow();
        razaChanged();
        // Rec 0 stands for no pet: its grids are emptied and disabled instead of being queried.
        if (Rec != 0)
            m_grids->Display(ListCards::ModeOf(this) != cm_Consult);
        else
            m_grids->CleanAll();
        Foto(1);
        lsVacunaciones_Llenar();
        return ok;
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::DisplayInForm"));
        return false;
    }
}

// Decides the sex from the stored word, ignoring case and outer blanks. An empty or unknown word
// gives false, so showSexo then marks the male option.
bool Mascota::EsHembra(const QString& sStored)
{
    const QString stored = sStored.trimmed();
    if (stored.isEmpty())
        return false;
    if (stored.compare(QStringLiteral("Hembra"), Qt::CaseInsensitive) == 0)
        return true;
    // The word of whichever language the pet was saved in.
    return MascotaSexo::Words(stored).contains(QStringLiteral("Hembra"), Qt::CaseInsensitive);
}

// Shows the stored word as an option without writing it: only the user's
// click changes the sex.
void Mascota::showSexo()
{
    const bool hembra = EsHembra(ui->sSexo_Hidden->text());
    (hembra ? ui->opSexo2_TX : ui->opSexo1_TX)->setChecked(true);
}

// Stores the word in the session's language, not a fixed code. That is why EsHembra has to
// recognise the words of other languages when the pet is opened in a different session.
void Mascota::sexoClicked(bool bHembra)
{
    ui->sSexo_Hidden->setText(G::Ado().Translate(bHembra ? QStringLiteral("Hembra") : QStringLiteral("Macho")));
}

// The species comes from the breed's own row, never from its name: two
// species may share a breed name.
void Mascota::razaChanged()
{
    // Two lookups in a row: the breed's row gives the species id, and the species' row gives the
    // name to show. For breed 12 the first condition reads nIdTipoRaza=12.
    CAdo& ado = G::Ado();
    const qint32 raza = itemData(ui->cboMascotaRaza_SN);
    const qint32 especie =
        raza > 0 ? toId(ado.GetValue(QStringLiteral("TipoRaza"), QStringLiteral("nIdTipoRaza=") + QString::number(raza),
                                     QStringLiteral("nIdTipoEspecie")))
                 : 0;
    // No breed, or a breed without a species, empties both the label and the hidden id. Leaving
    // either one would keep the species of the breed shown before.
    if (especie <= 0) {
        ui->lblEspecie->clear();
        ui->nIdTipoEspecie_Hidden->clear();
        return;
    }
    ui->lblEspecie->setText(vbText(ado.GetValue(QStringLiteral("TipoEspecie"),
                                                QStringLiteral("nIdTipoEspecie=") + QString::number(especie),
                                                QStringLiteral("sTipoEspecie")))
                            + QStringLiteral(" "));
    ui->nIdTipoEspecie_Hidden->setText(QString::number(especie));
}

// The age as label text, with a leading blank; an empty birth date gives the blank alone. The day
// is a parameter, so the age can be worked out for a day other than the present one.
QString Mascota::Edad(const QString& sBirth, const QDate& today)
{
    if (sBirth.trimmed().isEmpty())
        return QStringLiteral(" ");
    CUniversal& u = G::Universal();
    // Today is first packed into one number, year times 10000 plus month times 100 plus day, and
    // then formatted by the same helper that writes the dates of the vaccination list.
    // Time_Elapsed thus gets it as display text, like the birth date taken from the form.
    const QString shownToday =
        vbText(u.Fmt_DateTime(efd_Date_NumToStr, today.toString(QStringLiteral("yyyyMMdd")).toInt()));
    const QString elapsed = u.Time_Elapsed(sBirth, shownToday, true);
    return QStringLiteral(" ") + elapsed;
}

void Mascota::edadShow()
{
    ui->LblMascota_25->setText(Edad(ui->txtMascotaFNacim_LD->text(), QDate::currentDate()));
}

void Mascota::lsVacunaciones_Llenar()
{
    try {
        // Emptied before the id is tested, so a card without a pet does not keep the previous
        // pet's vaccinations.
        ui->lsVacunaciones_TX->clear();
        const qint32 id = IdMascota();
        if (id <= 0)
            return;
        CAdo& ado = G::Ado();
        // The LEFT JOIN keeps a vaccination whose product entry no longer exists; an inner join
        // would drop it from the list.
        const AdoRows rows = ado.GetRows(
            QStringLiteral("SELECT Vacunaciones.nIdVacunacion, Vacunaciones.dVacunado, Vacunaciones.dProximaVacuna,"
                           " ProductosServicios.sProductoServicio  FROM Vacunaciones "
                           " LEFT JOIN ProductosServicios ON ProductosServicios.nIdProductoServicio="
                           "Vacunaciones.nIdProductoServicio  WHERE nIdMascota=")
            + QString::number(id));
        // The result is indexed by column first and by record second: rows[1][0] is the first
        // record's vaccination date. The loop reads columns 0 to 3, so fewer than four means there
        // is nothing to list.
        if (rows.size() < 4)
            return;
        CUniversal& u = G::Universal();
        for (int i = 0; i < rows[0].size(); ++i) {
            const QString text = u.Fmt_DateTime(efd_Date_NumToStr, rows[1][i]).toString() + QStringLiteral(" ")
                                 + u.Fmt_DateTime(efd_Date_NumToStr, rows[2][i]).toString() + QStringLiteral(" ")
                                 + vbText(rows[3][i]);
            auto* item = new QListWidgetItem(text, ui->lsVacunaciones_TX);
            // The vaccination's id travels with the item, since the visible text of two
            // vaccinations may be the same.
            item->setData(Qt::UserRole, rows[0][i]);
        }
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::lsVacunaciones_Llenar"));
    }
}

// Turns the card into that of a new pet: fields empty, male, active, no photo and id 0. The client
// combo is left untouched on purpose of the callers, so its selection survives unless they clear
// it, as Form_Load does.
void Mascota::CleanFields()
{
    try {
        ui->ckMascotaEsteriliz_TX->setChecked(false);
        ui->ckMascotaPedigree_TX->setChecked(false);
        for (QComboBox* c : {ui->cboMascotaCaracter_SN, ui->cboMascotaRaza_SN, ui->cboVeterinario_SN,
                             ui->cboMascotaRemitido_TX}) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->setEditText(QString());
        }
        // Cleared directly as well as through razaChanged: when no breed was selected, setting the
        // index to -1 changes nothing and emits no signal.
        ui->lblEspecie->clear();
        ui->nIdTipoEspecie_Hidden->clear();
        for (QLineEdit* e : {ui->txtMascotaNombre_TX, ui->txtMascotaChip_TX, ui->txtMascotaColor_TX,
                             ui->txtMascotaFNacim_LD, ui->txtMascotaNroRabia_TX, ui->txtMascotaFAlta_LD,
                             ui->txtMascotaFBaja_LD, ui->txtMascotaCausaBaja_TX})
            e->clear();
        ui->txtNotas_TX->clear();
        ui->txtMascotaAlerta_TX->clear();
        ui->lsVacunaciones_TX->clear();
        m_grids->CleanAll();
        // setChecked does not emit clicked, so the hidden word has to be written by calling
        // sexoClicked; otherwise the field would still hold the last pet's sex.
        ui->opSexo1_TX->setChecked(true);
        sexoClicked(false);
        ui->ckActivo_TX->setChecked(true);
        ui->imgFoto->setPicture(QPixmap());
        CardLock::Of(this)->Release();
        // From here on the card stands for no pet. IdMascota() gives 0, so the label and the
        // vaccination list do nothing, and loading a photo asks the user to save first.
        setCurrentId(0);
        ui->LblMascota_25->setText(QStringLiteral(" "));
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::CleanFields"));
    }
}

// A pet needs a valid client, and an inactive client no active pet.
bool Mascota::SaveAllowed()
{
    // 0 covers an empty combo as well as one with no item selected. The save is then refused and
    // the focus goes to the client.
    const qint32 cliente = itemData(ui->cboCliente_SN);
    if (cliente == 0) {
        G::Msg(0, QStringLiteral("Por favor seleccione un cliente válido."));
        frm()->Focus(ui->cboCliente_SN, true);
        return false;
    }
    // The client's state is read from the database at the moment of saving. Only the pairing of
    // inactive client and active pet is refused: an inactive pet of an inactive client can still
    // be saved.
    const bool clienteActivo = vbToBool(G::Ado().GetValue(
        QStringLiteral("Clientes"), QStringLiteral("nIdCliente=") + QString::number(cliente), QStringLiteral("bActivo")));
    if (!clienteActivo && ui->ckActivo_TX->isChecked()) {
        G::Msg(0, QStringLiteral("No puede guardar una mascota como Activa para un cliente Inactivo."));
        frm()->Focus(ui->ckActivo_TX, true);
        return false;
    }
    return true;
}

// Gives the columns and values for a new pet's row; both lists must keep the same order. The name
// goes through sqlQuote because it may contain a quote character, while the client's id is a plain
// number.
void Mascota::NewRecordValues(QString& sFlds, QString& sVals)
{
    sFlds = QStringLiteral("sMascota,nIdCliente");
    sVals = sqlQuote(ui->txtMascotaNombre_TX->text()) + QStringLiteral(",")
            + QString::number(itemData(ui->cboCliente_SN));
}

// Reads the grids again after a save: on a new pet's card CleanAll had left them empty and
// disabled.
void Mascota::AfterSave(qint32, bool)
{
    m_grids->Display();
}

QString Mascota::FotoPath(qint32 nIdMascota)
{
    return InformesTexts::FotoMascota(G::gsPicsPath, nIdMascota);
}

// Modes: 0 lets the user choose a file and loads it, 1 shows the stored photo, 2 deletes it.
// Loading and deleting act on the photo file at once, without waiting for the card to be saved.
void Mascota::Foto(int nMode)
{
    try {
        const qint32 id = IdMascota();
        if (nMode == 1) {
            // The old picture goes first, so a pet without a photo, or with an unreadable one,
            // does not show the photo of the pet before it.
            ui->imgFoto->setPicture(QPixmap());
            if (id <= 0 || !QFile::exists(FotoPath(id)))
                return;
            // The file has no extension: its content says what it holds.
            const QImage image = PicFormat32::ReadByContent(FotoPath(id));
            if (!image.isNull())
                ui->imgFoto->setPicture(QPixmap::fromImage(image));
        } else if (nMode == 0) {
            // The photo's file is found by the pet's id, so an unsaved pet has no place to store
            // one.
            if (id <= 0) {
                G::Msg(0, QStringLiteral("Debe grabar la ficha antes de cargar la foto."));
                return;
            }
            const QString file = QFileDialog::getOpenFileName(this);
            if (!file.isEmpty())
                FotoCargar(file);
        } else if (nMode == 2) {
            ui->imgFoto->setPicture(QPixmap());
            if (id > 0 && QFile::exists(FotoPath(id)))
                QFile::remove(FotoPath(id));
        }
    } catch (const Q4Error& e) {
        // A file that vanished leaves the picture as it was.
        if (e.Number() != 53)
            G::ErrorLog(QStringLiteral("Mascota::Foto"));
    }
}

void Mascota::FotoCargar(const QString& sFile)
{
    const qint32 id = IdMascota();
    if (id <= 0)
        return;
    // A null image means the file could not be read as a picture. The message appears if the file
    // exists; one that has vanished meanwhile is passed over quietly, and the present photo stays
    // in both cases.
    const QImage chosen = PicFormat32::ReadByContent(sFile);
    if (chosen.isNull()) {
        if (QFile::exists(sFile))
            G::Msg(0, QStringLiteral("El archivo elegido no contiene una imagen."));
        return;
    }
    // Drawn at the photo box's size on white, as the card shows it.
    QImage box(photoWidth, photoHeight, QImage::Format_RGB32);
    // White shows wherever the chosen picture is transparent. The picture is stretched to the
    // whole box without keeping its proportions: one of 286 x 137 is halved in width and keeps its
    // height. The painter is a temporary that ends with its statement, so the box is free again
    // when it is saved.
    box.fill(Qt::white);
    QPainter(&box).drawImage(QRect(0, 0, photoWidth, photoHeight), chosen);
    const QString path = FotoPath(id);
    // The folder has to exist before the temporary file is opened, because that file is created
    // beside the photo.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The bitmap is written beside the photo and converted over it, so a
    // failed conversion leaves the old photo whole.
    QTemporaryFile bitmap(path + QStringLiteral(".XXXXXX"));
    // Foto catches this error and logs it, since it stays silent for number 53 alone. A direct
    // caller of FotoCargar has to handle it.
    if (!bitmap.open() || !box.save(&bitmap, "BMP"))
        throw Q4Error(75, QStringLiteral("Mascota::FotoCargar ") + bitmap.fileName());
    // Closing writes out what is still buffered, so the converter, which opens the file by name,
    // finds the whole bitmap. The file itself lasts until the object is destroyed at the end of
    // the method.
    bitmap.close();
    PicFormat32::SaveBmpToJpeg(bitmap.fileName(), path, PicFormat32::kSuiteQuality);
    // Reads the stored file back, so the card shows the JPEG as saved and not the bitmap in
    // memory.
    Foto(1);
}

// The joins multiply the pet's row, and DISTINCT folds the copies back into one because just
// client columns are selected: 3 invoices of 2 items each and 4 consultations make 24 equal rows,
// and one label. Each join closes one of the four parentheses opened after FROM, so adding or
// removing a join changes both ends.
QString Mascota::EtiquetaSql(qint32 nIdMascota)
{
    return QStringLiteral("SELECT DISTINCT ") + QStringLiteral(" Clientes.sCliente AS [Cliente], ")
           + QStringLiteral(" Clientes.sDomicilio AS [Domicilio], ") + QStringLiteral(" Clientes.sCodigoPostal AS [CP], ")
           + QStringLiteral(" Clientes.sPoblacion AS [Pobl], ") + QStringLiteral(" Clientes.sProvincia AS [Prov] ")
           + QStringLiteral(" FROM ((((Mascotas ")
           + QStringLiteral(" LEFT JOIN Clientes ON Clientes.nIdCliente=Mascotas.nIdCliente) ")
           + QStringLiteral(" LEFT JOIN Facturas ON Facturas.nIdCliente=Mascotas.nIdCliente) ")
           + QStringLiteral(" LEFT JOIN FacturasItems ON Facturas.nIdFactura=FacturasItems.nIdFactura) ")
           + QStringLiteral(" LEFT JOIN Consultas ON Consultas.nIdMascota=Mascotas.nIdMascota) ")
           + QStringLiteral(" WHERE Mascotas.nIdMascota=") + QString::number(nIdMascota)
           + QStringLiteral(" ORDER BY Clientes.sCliente");
}

void Mascota::Etiquetas_NA()
{
    try {
        const qint32 id = IdMascota();
        if (id == 0)
            return;
        Viewer viewer(this);
        QString file = QStringLiteral("Etiqueta.xml");
        viewer.ShowXml(file, {QStringLiteral("Principal")}, {EtiquetaSql(id)});
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::Etiquetas_NA"));
    }
}

void Mascota::showInforme()
{
    Informes::Mascotas(IdMascota(), this);
}

void Mascota::showDocs()
{
    Docs docs(this);
    docs.Setup(Docs::dl_Mascota, ui->nIdMascota_Hidden->text());
    docs.exec();
}

// Maps a tool to the program it starts and its argument text, whose fields are separated by bars.
// Tools that run inside this program fall through to the empty result at the end.
Mascota::HandOver Mascota::ToolHandOver(const QString& sTool) const
{
    const QString id = ui->nIdMascota_Hidden->text();
    if (sTool == QLatin1String("Facturacion_NA") || sTool == QLatin1String("F")) {
        const qint32 empleado =
            toId(G::Ado().GetValue(QStringLiteral("Empleados"),
                                   QStringLiteral("nIdUsuario=") + QString::number(G::gnIdUsuario),
                                   QStringLiteral("nIdEmpleado")));
        // The pet goes in the first field and the session user's employee in the fourth, with the
        // two between left empty: pet 12 and employee 3 give "12|||3". A user without an employee
        // row gives 0 there.
        return {QStringLiteral("ovFacturacion"),
                QString::number(IdMascota()) + QStringLiteral("|||") + QString::number(empleado)};
    }
    if (sTool == QLatin1String("ConsultasEspecialidad_NA"))
        return {QStringLiteral("ovConsultas"), id};
    if (sTool == QLatin1String("Historial_NA"))
        return {QStringLiteral("ovHistorial"), QStringLiteral("0|") + id};
    if (sTool == QLatin1String("Dietario_NA"))
        return {QStringLiteral("ovDietario"), QString()};
    if (sTool == QLatin1String("Video_NA"))
        return {QStringLiteral("ovVideos"), QString()};
    if (sTool == QLatin1String("Imagenes_NA"))
        return {QStringLiteral("ovImagenes"), id};
    return {};
}

// The card of the pet's client (or a new client) takes this card's place.
void Mascota::openCliente()
{
    // Without a client the id is 0 and the card is asked for in new mode. opened is filled by
    // whoever handles the signal; if it stays false, this card remains open.
    const qint32 cliente = itemData(ui->cboCliente_SN);
    bool opened = false;
    emit evtOpenCard(QStringLiteral("Cliente"), cliente, cliente > 0 ? cm_Edit : cm_New, opened);
    if (!opened)
        return;
    // The pet is noted as the current one before the card closes, while its id can still be read.
    G::gnIdMascota = IdMascota();
    frm()->FormUnload();
}

// The images of the form's tool row run their tools when clicked: a card
// inside the host window has no title bar of its own to carry them.
void Mascota::setupTools()
{
    // Returns the action to store for a tool. The name is captured by copy because it outlives
    // this call, and ToolHandOver runs at the click, so the arguments carry the pet shown then and
    // not the one at construction.
    const auto handOver = [this](const QString& sTool) {
        return [this, sTool]() {
            const HandOver h = ToolHandOver(sTool);
            G::ShellMod(h.sProgram, h.sArguments);
        };
    };
    QVector<Tool> tools;
    for (const char* name : {"ConsultasEspecialidad_NA", "Historial_NA", "Dietario_NA", "Video_NA", "Imagenes_NA"})
        tools.append({QString::fromLatin1(name), QString(), QChar(), handOver(QString::fromLatin1(name))});
    // The single letters are the tools' Ctrl keys. The last entry has a letter but no image name,
    // so it is reached by Ctrl+B alone; it announces the new search before unloading the card.
    tools += {
        {QStringLiteral("Facturacion_NA"), QString(), QLatin1Char('F'), handOver(QStringLiteral("Facturacion_NA"))},
        {QStringLiteral("Save_NA"), QString(), QLatin1Char('G'), [this]() { Save(); }},
        {QStringLiteral("Informe_NA"), QString(), QLatin1Char('P'), [this]() { showInforme(); }},
        {QStringLiteral("Etiquetas_NA"), QString(), QChar(), [this]() { Etiquetas_NA(); }},
        {QStringLiteral("Docs_NA"), QString(), QChar(), [this]() { showDocs(); }},
        {QStringLiteral("Clientes_NA"), QString(), QLatin1Char('C'), [this]() { openCliente(); }},
        {QString(), QString(), QLatin1Char('B'),
         [this]() {
             emit evtNewSearch();
             frm()->FormUnload();
         }},
    };
    SetupTools(nullptr, tools);
}
