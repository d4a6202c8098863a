#include "Mascota.h"

#include "Cliente.h"
#include "ClientesMascotas.h"
#include "Docs.h"
#include "GClientesMascotas.h"
#include "MascotaGrids.h"

#include "CardLock.h"
#include "G.h"
#include "Informes.h"
#include "ListCards.h"
#include "Viewer.h"

#include "ImageBox.h"
#include "PictureBox.h"

#include "CGrid.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "MTasks.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "VbConvert.h"

#include "PicFormat32.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

const QString selectMascota = QStringLiteral("SELECT * FROM Mascotas WHERE nIdMascota = ");
const QString razasSql = QStringLiteral("SELECT nIdTipoRaza,sTipoRaza FROM TipoRaza ORDER BY sTipoRaza");
// The photo's box: 2145 x 2055 twips at 15 twips a pixel.
constexpr int photoWidth = 143;
constexpr int photoHeight = 137;

template <class W>
W* bound(W* w, const char* name, const char* tag, const char* tip = nullptr)
{
    w->setObjectName(QString::fromLatin1(name));
    if (tag)
        w->setProperty("Tag", QStringLiteral("Mascotas.") + QString::fromLatin1(tag));
    if (tip)
        w->setToolTip(QString::fromUtf8(tip));
    return w;
}

void addRow(QGridLayout* grid, int row, int col, const char* caption, QWidget* field)
{
    auto* label = new QLabel(QString::fromUtf8(caption), field->parentWidget());
    label->setObjectName(QStringLiteral("lbl") + field->objectName());
    label->setBuddy(field);
    grid->addWidget(label, row, col * 2);
    grid->addWidget(field, row, col * 2 + 1);
}

qint32 toId(const QVariant& v)
{
    bool ok = false;
    const qint32 n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

qint32 itemData(QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : toId(combo->currentData());
}

} // namespace

Mascota::Mascota(ClientesMascotas* list, QWidget* parent) : ScreenWidget(parent), m_list(list)
{
    setObjectName(QStringLiteral("Mascota"));
    setWindowTitle(QStringLiteral("Mascota"));
    buildControls();
    connect(frm(), &Frm::evtToolClick, this, &Mascota::Frm_evtToolClick);
    connect(frm(), &Frm::evtKeyEscape, this, [this]() { frm()->FormUnload(); });
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) {
        if (name == QLatin1String("pAdquirirCargar_BT"))
            Foto(0);
        else if (name == QLatin1String("pImagenBorrar_BT"))
            Foto(2);
    });
}

Mascota::~Mascota() = default;

void Mascota::buildControls()
{
    auto* root = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    struct Tool { const char* name; const char* tip; };
    const Tool toolList[] = {
        {"Facturacion_NA", "Facturación [Ctl+F]"},
        {"ConsultasEspecialidad_NA", "Consultas de Especialidad"},
        {"Historial_NA", "Historial Clínico"},
        {"Etiquetas_NA", "Etiqueta"},
        {"Dietario_NA", "Dietario"},
        {"Docs_NA", "Documentos"},
        {"Video_NA", "Videos"},
        {"Imagenes_NA", "Imágenes"},
        {"Save_NA", "Guardar datos [Ctl+G]"},
        {"Informe_NA", "Presentación Preliminar [Ctl+P]"},
        {"Clientes_NA", "Ver Cliente [Ctl+C]"},
    };
    tools->addStretch();
    for (const Tool& t : toolList) {
        auto* image = new ImageBox(this);
        image->setObjectName(QString::fromLatin1(t.name));
        image->setToolTip(QString::fromUtf8(t.tip));
        image->setFixedSize(24, 24);
        tools->addWidget(image);
    }
    root->addLayout(tools);

    nIdMascota_Hidden = bound(new QLabel(QStringLiteral("0"), this), "nIdMascota_Hidden", "nIdMascota");
    nIdMascota_Hidden->hide();

    frDatosMascota = bound(new QGroupBox(this), "frDatosMascota", nullptr);
    auto* grid = new QGridLayout(frDatosMascota);
    QWidget* f = frDatosMascota;
    QFont bold = font();
    bold.setBold(true);
    txtMascotaNombre_TX = bound(new QLineEdit(f), "txtMascotaNombre_TX", "sMascota", "Nombre de la mascota");
    txtMascotaNombre_TX->setMaxLength(50);
    txtMascotaNombre_TX->setFont(bold);
    cboCliente_SN = bound(new QComboBox(f), "cboCliente_SN", "nIdCliente");
    cboCliente_SN->setEditable(true);
    cboCliente_SN->setFont(bold);
    ckActivo_TX = bound(new QCheckBox(QStringLiteral("Activa"), f), "ckActivo_TX", "bActivo");
    opSexo1_TX = bound(new QRadioButton(QStringLiteral("M"), f), "opSexo1_TX", nullptr, "Macho");
    opSexo2_TX = bound(new QRadioButton(QStringLiteral("H"), f), "opSexo2_TX", nullptr, "Hembra");
    sSexo_Hidden = bound(new QLabel(f), "sSexo_Hidden", "sSexo");
    sSexo_Hidden->hide();
    ckMascotaEsteriliz_TX = bound(new QCheckBox(QStringLiteral("&Esterilizada"), f), "ckMascotaEsteriliz_TX",
                                  "bEsterilizado");
    ckMascotaPedigree_TX = bound(new QCheckBox(QStringLiteral("&Pedigree"), f), "ckMascotaPedigree_TX", "bPedigree");
    cboMascotaRaza_SN = bound(new QComboBox(f), "cboMascotaRaza_SN", "nIdTipoRaza");
    cboMascotaRaza_SN->setEditable(true);
    lblEspecie = bound(new QLabel(f), "lblEspecie", nullptr);
    nIdTipoEspecie_Hidden = bound(new QLabel(f), "nIdTipoEspecie_Hidden", "nIdTipoEspecie");
    nIdTipoEspecie_Hidden->hide();
    txtMascotaFNacim_LD = bound(new QLineEdit(f), "txtMascotaFNacim_LD", "dNacimiento");
    lblEdad = bound(new QLabel(QStringLiteral(" "), f), "LblMascota_25", nullptr);
    lblEdad->setProperty("Index", 25);
    cboMascotaCaracter_SN = bound(new QComboBox(f), "cboMascotaCaracter_SN", "nIdTipoCaracter");
    cboMascotaCaracter_SN->setEditable(true);
    txtMascotaColor_TX = bound(new QLineEdit(f), "txtMascotaColor_TX", "sColor");
    txtMascotaColor_TX->setMaxLength(50);
    txtMascotaFAlta_LD = bound(new QLineEdit(f), "txtMascotaFAlta_LD", "dAlta");
    cboMascotaRemitido_TX = bound(new QComboBox(f), "cboMascotaRemitido_TX", "nIdClinica");
    txtMascotaFUltimaVisita_LD = bound(new QLineEdit(f), "txtMascotaFUltimaVisita_LD", "dUltimaVisita");
    ckNoEnviarCorreo_TX = bound(new QCheckBox(QStringLiteral("Recibe correo"), f), "ckNoEnviarCorreo_TX",
                                "bRecibeCorreo");
    txtMascotaFBaja_LD = bound(new QLineEdit(f), "txtMascotaFBaja_LD", "dBaja");
    txtMascotaCausaBaja_TX = bound(new QLineEdit(f), "txtMascotaCausaBaja_TX", "sCausaBaja");
    txtMascotaCausaBaja_TX->setMaxLength(30);
    txtMascotaNroRabia_TX = bound(new QLineEdit(f), "txtMascotaNroRabia_TX", "sNroRabia");
    txtMascotaNroRabia_TX->setMaxLength(30);
    cboVeterinario_SN = bound(new QComboBox(f), "cboVeterinario_SN", "nIdEmpleado");
    cboVeterinario_SN->setEditable(true);
    txtMascotaChip_TX = bound(new QLineEdit(f), "txtMascotaChip_TX", "sChip");
    txtMascotaChip_TX->setMaxLength(50);
    txtMascotaAlerta_TX = bound(new QPlainTextEdit(f), "txtMascotaAlerta_TX", "mAlerta");
    txtMascotaAlerta_TX->setMaximumHeight(48);

    auto* sexo = new QHBoxLayout;
    sexo->addWidget(opSexo1_TX);
    sexo->addWidget(opSexo2_TX);
    sexo->addWidget(ckActivo_TX);
    int r = 0;
    addRow(grid, r, 0, " &Mascota", txtMascotaNombre_TX);
    addRow(grid, r++, 1, " &Cliente", cboCliente_SN);
    grid->addLayout(sexo, r, 1);
    grid->addWidget(ckMascotaEsteriliz_TX, r, 2);
    grid->addWidget(ckMascotaPedigree_TX, r++, 3);
    addRow(grid, r, 0, " &Raza", cboMascotaRaza_SN);
    addRow(grid, r++, 1, " Especie", lblEspecie);
    addRow(grid, r, 0, " Fecha &Nac", txtMascotaFNacim_LD);
    grid->addWidget(lblEdad, r++, 2, 1, 2);
    addRow(grid, r, 0, " Carác&ter", cboMascotaCaracter_SN);
    addRow(grid, r++, 1, " Color", txtMascotaColor_TX);
    addRow(grid, r, 0, " Fecha &Alta", txtMascotaFAlta_LD);
    addRow(grid, r++, 1, " Remitido", cboMascotaRemitido_TX);
    addRow(grid, r, 0, " Ultima visita", txtMascotaFUltimaVisita_LD);
    grid->addWidget(ckNoEnviarCorreo_TX, r++, 3);
    addRow(grid, r, 0, " Fecha &Baja", txtMascotaFBaja_LD);
    addRow(grid, r++, 1, " Causa baja", txtMascotaCausaBaja_TX);
    addRow(grid, r, 0, " Nro. Rabia", txtMascotaNroRabia_TX);
    addRow(grid, r++, 1, " &Atendido por", cboVeterinario_SN);
    addRow(grid, r, 0, " Nro. C&hip", txtMascotaChip_TX);
    addRow(grid, r++, 1, " A&lerta", txtMascotaAlerta_TX);

    auto* photo = new QVBoxLayout;
    imgFoto = new ImageBox(f);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setFixedSize(photoWidth, photoHeight);
    imgFoto->setScaledContents(true);
    imgFoto->setFrameShape(QFrame::Box);
    photo->addWidget(imgFoto);
    for (const auto& [name, caption] : {std::pair{"pAdquirirCargar_BT", "Adquirir foto"},
                                        std::pair{"pImagenBorrar_BT", "Borrar foto"}}) {
        // A drawn button: its caption is its Tag, its press the frame's evtButtonPressed.
        auto* button = new PictureBox(f);
        button->setObjectName(QString::fromLatin1(name));
        button->setProperty("Tag", QString::fromUtf8(caption));
        button->setMinimumSize(photoWidth, 26);
        photo->addWidget(button);
    }
    photo->addStretch();
    grid->addLayout(photo, 0, 4, r, 1);

    TabMascota = new QTabWidget(f);
    TabMascota->setObjectName(QStringLiteral("TabMascota"));
    txtNotas_TX = bound(new QPlainTextEdit, "txtNotas_TX", "mNotas", "Notas acerca de la mascota");
    TabMascota->addTab(txtNotas_TX, QStringLiteral("Nota&s"));
    auto* vacPage = new QWidget;
    auto* vac = new QVBoxLayout(vacPage);
    auto* vacTitle = new QLabel(QStringLiteral(" Fecha Recibida / Fecha Próxima"), vacPage);
    vacTitle->setObjectName(QStringLiteral("lblVacunaciones"));
    lsVacunaciones_TX = new QListWidget(vacPage);
    lsVacunaciones_TX->setObjectName(QStringLiteral("lsVacunaciones_TX"));
    lsVacunaciones_TX->setFont(QFont(QStringLiteral("Courier New")));
    vac->addWidget(vacTitle);
    vac->addWidget(lsVacunaciones_TX);
    TabMascota->addTab(vacPage, QStringLiteral("Vac&unaciones"));
    m_grids = new MascotaGrids(
        this, [this]() { return IdMascota(); }, [this]() { return txtMascotaNombre_TX->text(); });
    TabMascota->addTab(m_grids->PesoPage(), QStringLiteral("Pes&o"));
    TabMascota->addTab(m_grids->ProdServPage(), QStringLiteral("Productos y &Servicios"));
    grid->addWidget(TabMascota, r, 0, 1, 5);
    root->addWidget(frDatosMascota, 1);

    connect(opSexo1_TX, &QRadioButton::clicked, this, [this]() { sexoClicked(false); });
    connect(opSexo2_TX, &QRadioButton::clicked, this, [this]() { sexoClicked(true); });
    connect(cboMascotaRaza_SN, qOverload<int>(&QComboBox::activated), this, [this](int) { razaChanged(); });
    connect(txtMascotaFNacim_LD, &QLineEdit::editingFinished, this, &Mascota::edadShow);
}

void Mascota::Form_Load()
{
    try {
        m_grids->SetupGrids();
        frm()->setReturnIsTab(G::gbReturnIsTab);
        const eCardMode mode = ListCards::ModeOf(this);
        const qint32 id = mode == cm_New ? 0 : G::gnIdMascota;
        nIdMascota_Hidden->setText(QString::number(id));
        CAdo& ado = G::Ado();
        ado.FillControl2(cboVeterinario_SN, QStringLiteral("SELECT nIdEmpleado,sEmpleado FROM Empleados WHERE bActivo=true"),
                         QStringLiteral("sEmpleado"), QStringLiteral("nIdEmpleado"));
        ado.FillControl2(cboMascotaCaracter_SN, QStringLiteral("SELECT nIdTipoCaracter,sTipoCaracter FROM TipoCaracter"),
                         QStringLiteral("sTipoCaracter"), QStringLiteral("nIdTipoCaracter"));
        fillRazas(false);
        ado.FillControl2(cboMascotaRemitido_TX,
                         QStringLiteral("SELECT nIdClinica,sClinica FROM ClinicasRef WHERE bActivo=true ORDER BY sClinica"),
                         QStringLiteral("sClinica"), QStringLiteral("nIdClinica"));
        ado.FillControl2(cboCliente_SN, QStringLiteral("SELECT nIdCliente,sCliente FROM Clientes ORDER BY sCliente"),
                         QStringLiteral("sCliente"), QStringLiteral("nIdCliente"));
        if (id > 0) {
            DisplayInForm(id);
        } else {
            CleanFields();
            cboCliente_SN->setCurrentIndex(-1);
            cboCliente_SN->setEditText(QString());
        }
        edadShow();
        if (mode == cm_Consult)
            frDatosMascota->setEnabled(false);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::Form_Load"));
    }
}

void Mascota::Form_Activate()
{
    if (m_activated)
        return;
    m_activated = true;
    try {
        G::SetupStatusBar(frm());
        frm()->DataAltered(true);
        frm()->CBoxProperty_Set(txtMascotaNombre_TX, bFirstToUCase, true);
        frm()->Focus(txtMascotaNombre_TX, true);
        frm()->Sb_PanelText_Set(1, G::Ado().Translate(QStringLiteral("Nueva búsqueda: CTL+B")));
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::Form_Activate"));
    }
}

qint32 Mascota::IdMascota() const
{
    return toId(nIdMascota_Hidden->text());
}

void Mascota::fillRazas(bool bClearFirst)
{
    const qint32 chosen = itemData(cboMascotaRaza_SN);
    G::Ado().FillControl2(cboMascotaRaza_SN, razasSql, QStringLiteral("sTipoRaza"), QStringLiteral("nIdTipoRaza"),
                          false, false, QString(), bClearFirst);
    if (chosen > 0)
        cboMascotaRaza_SN->setCurrentIndex(cboMascotaRaza_SN->findData(chosen));
}

bool Mascota::DisplayInForm(qint32 Rec)
{
    try {
        fillRazas(true);
        const bool ok = G::Ado().SendData_Db_To_Frm(this, selectMascota + QString::number(Rec));
        showSexo();
        edadShow();
        razaChanged();
        if (Rec != 0)
            m_grids->Display();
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

bool Mascota::EsHembra(const QString& sStored)
{
    const QString stored = sStored.trimmed();
    if (stored.isEmpty())
        return false;
    if (stored.compare(QStringLiteral("Hembra"), Qt::CaseInsensitive) == 0)
        return true;
    // The word of whichever language the pet was saved in.
    const AdoRows rows = G::Ado().GetRows(
        QStringLiteral("SELECT sEspanol, sEnglish, sPortugues FROM Translator WHERE sEspanol='Hembra'"));
    for (const QVector<QVariant>& field : rows)
        for (const QVariant& word : field)
            if (stored.compare(word.toString().trimmed(), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// Shows the stored word as an option without writing it: only the user's
// click changes the sex.
void Mascota::showSexo()
{
    const bool hembra = EsHembra(sSexo_Hidden->text());
    (hembra ? opSexo2_TX : opSexo1_TX)->setChecked(true);
}

void Mascota::sexoClicked(bool bHembra)
{
    sSexo_Hidden->setText(G::Ado().Translate(bHembra ? QStringLiteral("Hembra") : QStringLiteral("Macho")));
}

// The species comes from the breed's own row, never from its name: two
// species may share a breed name.
void Mascota::razaChanged()
{
    CAdo& ado = G::Ado();
    const qint32 raza = itemData(cboMascotaRaza_SN);
    const qint32 especie =
        raza > 0 ? toId(ado.GetValue(QStringLiteral("TipoRaza"), QStringLiteral("nIdTipoRaza=") + QString::number(raza),
                                     QStringLiteral("nIdTipoEspecie")))
                 : 0;
    if (especie <= 0) {
        lblEspecie->clear();
        nIdTipoEspecie_Hidden->clear();
        return;
    }
    lblEspecie->setText(vbText(ado.GetValue(QStringLiteral("TipoEspecie"),
                                            QStringLiteral("nIdTipoEspecie=") + QString::number(especie),
                                            QStringLiteral("sTipoEspecie")))
                        + QStringLiteral(" "));
    nIdTipoEspecie_Hidden->setText(QString::number(especie));
}

QString Mascota::Edad(const QString& sBirth, const QDate& today)
{
    if (sBirth.trimmed().isEmpty())
        return QStringLiteral(" ");
    CUniversal& u = G::Universal();
    const QString shownToday =
        vbText(u.Fmt_DateTime(efd_Date_NumToStr, today.toString(QStringLiteral("yyyyMMdd")).toInt()));
    const QString elapsed = u.Time_Elapsed(sBirth, shownToday, true);
    return QStringLiteral(" ") + elapsed;
}

void Mascota::edadShow()
{
    lblEdad->setText(Edad(txtMascotaFNacim_LD->text(), QDate::currentDate()));
}

void Mascota::lsVacunaciones_Llenar()
{
    try {
        lsVacunaciones_TX->clear();
        const qint32 id = IdMascota();
        if (id <= 0)
            return;
        CAdo& ado = G::Ado();
        const AdoRows rows = ado.GetRows(
            QStringLiteral("SELECT Vacunaciones.nIdVacunacion, Vacunaciones.dVacunado, Vacunaciones.dProximaVacuna,"
                           " ProductosServicios.sProductoServicio  FROM Vacunaciones "
                           " LEFT JOIN ProductosServicios ON ProductosServicios.nIdProductoServicio="
                           "Vacunaciones.nIdProductoServicio  WHERE nIdMascota=")
            + QString::number(id));
        if (rows.size() < 4)
            return;
        CUniversal& u = G::Universal();
        for (int i = 0; i < rows[0].size(); ++i) {
            const QString text = u.Fmt_DateTime(efd_Date_NumToStr, rows[1][i]).toString() + QStringLiteral(" ")
                                 + u.Fmt_DateTime(efd_Date_NumToStr, rows[2][i]).toString() + QStringLiteral(" ")
                                 + vbText(rows[3][i]);
            auto* item = new QListWidgetItem(text, lsVacunaciones_TX);
            item->setData(Qt::UserRole, rows[0][i]);
        }
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::lsVacunaciones_Llenar"));
    }
}

void Mascota::CleanFields()
{
    try {
        ckMascotaEsteriliz_TX->setChecked(false);
        ckMascotaPedigree_TX->setChecked(false);
        for (QComboBox* c : {cboMascotaCaracter_SN, cboMascotaRaza_SN, cboVeterinario_SN, cboMascotaRemitido_TX}) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->setEditText(QString());
        }
        lblEspecie->clear();
        nIdTipoEspecie_Hidden->clear();
        for (QLineEdit* e : {txtMascotaNombre_TX, txtMascotaChip_TX, txtMascotaColor_TX, txtMascotaFNacim_LD,
                             txtMascotaNroRabia_TX, txtMascotaFAlta_LD, txtMascotaFBaja_LD, txtMascotaCausaBaja_TX})
            e->clear();
        txtNotas_TX->clear();
        txtMascotaAlerta_TX->clear();
        lsVacunaciones_TX->clear();
        m_grids->CleanAll();
        opSexo1_TX->setChecked(true);
        sexoClicked(false);
        ckActivo_TX->setChecked(true);
        imgFoto->setPicture(QPixmap());
        CardLock::Of(this)->Release();
        nIdMascota_Hidden->setText(QStringLiteral("0"));
        lblEdad->setText(QStringLiteral(" "));
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::CleanFields"));
    }
}

bool Mascota::Save()
{
    try {
        if (ListCards::ModeOf(this) == cm_Consult) {
            frm()->Sb_PanelText_Set(1, G::Ado().Translate(QStringLiteral("Esta ficha se ha abierto sólo para consulta.")),
                                    true, 255, 0, 300);
            return false;
        }
        if (!frm()->DataRequired(true, frDatosMascota))
            return false;
        const qint32 cliente = itemData(cboCliente_SN);
        if (cliente == 0) {
            G::Msg(0, QStringLiteral("Por favor seleccione un cliente válido."));
            frm()->Focus(cboCliente_SN, true);
            return false;
        }
        CAdo& ado = G::Ado();
        const bool clienteActivo = vbToBool(ado.GetValue(
            QStringLiteral("Clientes"), QStringLiteral("nIdCliente=") + QString::number(cliente), QStringLiteral("bActivo")));
        if (!clienteActivo && ckActivo_TX->isChecked()) {
            G::Msg(0, QStringLiteral("No puede guardar una mascota como Activa para un cliente Inactivo."));
            frm()->Focus(ckActivo_TX, true);
            return false;
        }
        qint32 id = IdMascota();
        if (id == 0) {
            id = ado.RecInsert(QStringLiteral("Mascotas"), QStringLiteral("sMascota,nIdCliente"),
                               sqlQuote(txtMascotaNombre_TX->text()) + QStringLiteral(",") + QString::number(cliente));
            if (id <= 0)
                return false;
            nIdMascota_Hidden->setText(QString::number(id));
            CardLock::Of(this)->Take(QStringLiteral("Mascotas"), id);
        }
        ado.SendData_Frm_To_Db(this, selectMascota + QString::number(id));
        m_grids->Display();
        if (m_list && m_list->gd)
            m_list->gd->RefreshData();
        G::Msg(2);
        return true;
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::Save"));
        return false;
    }
}

QString Mascota::FotoPath(qint32 nIdMascota)
{
    return InformesTexts::FotoMascota(G::gsPicsPath, nIdMascota);
}

void Mascota::Foto(int nMode)
{
    try {
        const qint32 id = IdMascota();
        if (nMode == 1) {
            imgFoto->setPicture(QPixmap());
            if (id <= 0 || !QFile::exists(FotoPath(id)))
                return;
            // The file has no extension: its content says what it holds.
            const QImage image = PicFormat32::ReadByContent(FotoPath(id));
            if (!image.isNull())
                imgFoto->setPicture(QPixmap::fromImage(image));
        } else if (nMode == 0) {
            if (id <= 0) {
                G::Msg(0, QStringLiteral("Debe grabar la ficha antes de cargar la foto."));
                return;
            }
            const QString file = QFileDialog::getOpenFileName(this);
            if (!file.isEmpty())
                FotoCargar(file);
        } else if (nMode == 2) {
            imgFoto->setPicture(QPixmap());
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
    const QImage chosen = PicFormat32::ReadByContent(sFile);
    if (chosen.isNull()) {
        if (QFile::exists(sFile))
            G::Msg(0, QStringLiteral("El archivo elegido no contiene una imagen."));
        return;
    }
    // Drawn at the photo box's size on white, as the card shows it.
    QImage box(photoWidth, photoHeight, QImage::Format_RGB32);
    box.fill(Qt::white);
    QPainter(&box).drawImage(QRect(0, 0, photoWidth, photoHeight), chosen);
    const QString path = FotoPath(id);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The bitmap is written beside the photo and converted over it, so a
    // failed conversion leaves the old photo whole.
    QTemporaryFile bitmap(path + QStringLiteral(".XXXXXX"));
    if (!bitmap.open() || !box.save(&bitmap, "BMP"))
        throw Q4Error(75, QStringLiteral("Mascota::FotoCargar ") + bitmap.fileName());
    bitmap.close();
    PicFormat32::SaveBmpToJpeg(bitmap.fileName(), path, PicFormat32::kSuiteQuality);
    Foto(1);
}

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
    docs.Setup(Docs::dl_Mascota, nIdMascota_Hidden->text());
    docs.exec();
}

Mascota::HandOver Mascota::ToolHandOver(const QString& sTool) const
{
    const QString id = nIdMascota_Hidden->text();
    if (sTool == QLatin1String("Facturacion_NA") || sTool == QLatin1String("F")) {
        const qint32 empleado =
            toId(G::Ado().GetValue(QStringLiteral("Empleados"),
                                   QStringLiteral("nIdUsuario=") + QString::number(G::gnIdUsuario),
                                   QStringLiteral("nIdEmpleado")));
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

void Mascota::openCliente()
{
    const qint32 cliente = itemData(cboCliente_SN);
    if (!m_list)
        return;
    const qint32 before = G::gnIdCliente;
    G::gnIdCliente = cliente;
    if (!m_list->OpenCliente(cliente > 0 ? cm_Edit : cm_New)) {
        G::gnIdCliente = before;
        return;
    }
    G::gnIdMascota = IdMascota();
    frm()->FormUnload();
}

void Mascota::Frm_evtToolClick(QString& sControlName)
{
    try {
        const QString tool = sControlName;
        const HandOver handOver = ToolHandOver(tool);
        if (!handOver.sProgram.isEmpty()) {
            G::ShellMod(handOver.sProgram, handOver.sArguments);
        } else if (tool == QLatin1String("Save_NA") || tool == QLatin1String("G")) {
            Save();
        } else if (tool == QLatin1String("Informe_NA") || tool == QLatin1String("P")) {
            showInforme();
        } else if (tool == QLatin1String("Etiquetas_NA")) {
            Etiquetas_NA();
        } else if (tool == QLatin1String("Docs_NA")) {
            showDocs();
        } else if (tool == QLatin1String("B")) {
            if (m_list)
                m_list->bNuevaBusqueda = true;
            frm()->FormUnload();
        } else if (tool == QLatin1String("Clientes_NA") || tool == QLatin1String("C")) {
            openCliente();
        }
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::Frm_evtToolClick"));
    }
}
