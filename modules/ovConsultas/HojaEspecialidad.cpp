/*
 * Builds a specialty's sheet from a definition of tabs, frames, fields and sketches, then loads,
 * edits, saves and prints it. The constructor makes the widgets; Form_Load fills them from the
 * sheet row and the sketch files, and Form_Activate sets typing limits and pens. A save passes
 * SaveAllowed, makes sure the sheet row exists before the binding writes to it, and then SaveExtra
 * writes the sketches and the pet's last visit. Sketch boxes, their files and their definitions
 * share one index. Database errors caught in the form's own handlers are logged and end the
 * program.
 */
#include "HojaEspecialidad.h"

#include "ConsultasInformes.h"
#include "LConsultas.h"
#include "UltimaVisita.h"

#include "G.h"
#include "ToolImage.h"

#include "BusyCursor.h"
#include "DrawnControls.h"
#include "ImageBox.h"
#include "PictureBox.h"
#include "ToolIcons.h"
#include "VbColor.h"

#include "PicFormat32.h"

#include "CAdo.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

constexpr qint32 kRed = 255;
// The limit taken for a text column whose field states none; see Longitud.
constexpr int kTextColumnWidth = 255;
constexpr int kCaptionLength = 30;

// A sketch file that could not be written: the save is rolled back whole.
struct CroquisNoGuardado
{
    QString sFile;
};

// A pen's position in the array is its number: the digit in a tCroquis field's name picks it, and
// ImCroquis_Click receives it.
struct Lapiz
{
    const char* icon;
    const char* tip;
    qint32 color;
};
// Colours keep red in the lowest byte: 255 is red, 65280 (0xFF00) green and 0xFF0000 blue. They
// must pass through VbColor before becoming a QColor.
const Lapiz lapices[] = {
    {"LapizRojo", "Seleccionar lápiz rojo", 255},
    {"LapizAzul", "Seleccionar lápiz azul", 0xFF0000},
    {"LapizVerde", "Seleccionar lápiz verde", 65280},
    {"LapizAmarillo", "Seleccionar lápiz amarillo", 0xFFFF},
    {"LapizVioleta", "Seleccionar lápiz violeta", 0xFF00FF},
};

struct Grosor
{
    const char* control;
    const char* caption;
    qint32 width;
};
const Grosor grosores[] = {
    {"OpLapizGrueso_TX", "Lápiz Grueso", 10},
    {"OpLapizNormal_TX", "Lápiz Normal", 5},
    {"OpLapizFino_TX", "Lápiz Fino", 1},
};
// Must be one of the widths in grosores, or buildPens would leave no option checked.
constexpr qint32 kNormalWidth = 5;
// The width for sheets whose sketches come without pens.
constexpr qint32 kOftalmologiaWidth = 3;

// Exact, case-sensitive match on the Spanish or English word; any other text counts as not a cat.
bool isCat(const QString& sEspecie)
{
    return sEspecie == QLatin1String("Felina") || sEspecie == QLatin1String("Feline");
}

void styleTitle(QLabel* label)
{
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPointSizeF(9.75);
    label->setFont(font);
    // Without this the label would not paint the grey set as its Window colour.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
}

// Checkboxes, labels and a null pointer give an empty text, so the length check lets them pass.
QString fieldText(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    return QString();
}

} // namespace

HojaEspecialidad::HojaEspecialidad(const DefinicionHoja& definicion, const ConsultaContexto& contexto, QWidget* parent,
                                   const QVector<Tool>& extraTools)
    : CardScreen(contexto.nIdConsulta, contexto.Modo(), parent), m_def(definicion), m_contexto(contexto)
{
    // Procedure puts this name in front of every logged procedure.
    setObjectName(QString::fromLatin1(m_def.tabla));
    setWindowTitle(G::Ado().Translate(QString::fromUtf8(m_def.titulo)));
    buildScreen(extraTools);
    frm()->setBorder(bf_3Dimensional);
    frm()->setStatusBar(false);
    // The erase button of the pens is a drawn PictureBox, so its press arrives by control name. It
    // resets sketch 0, the one the pens draw on.
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& sControlName) {
        if (sControlName != QLatin1String("pCroquisBorrar_BT"))
            return;
        // Handled here because an exception must not leave a slot into Qt's event loop.
        try {
            CroquisNuevo(0);
        } catch (const Q4Error& e) {
            Failed("Frm_evtButtonPressed", QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        }
    });
}

HojaEspecialidad::~HojaEspecialidad() = default;

// ---- the screen from its definition ---------------------------------------------

void HojaEspecialidad::buildScreen(const QVector<Tool>& extraTools)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    m_toolRow = new QHBoxLayout;
    layout->addLayout(m_toolRow);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabGeneral"));
    layout->addWidget(m_tabs, 1);

    for (const PestanaHoja& pestana : m_def.pestanas) {
        auto* page = new QWidget(m_tabs);
        page->setObjectName(QStringLiteral("qt_tabpage"));
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(4, 4, 4, 4);
        m_tabs->addTab(page, QString::fromUtf8(pestana.titulo));
    }
    // All the pages exist by now. A frame whose nTab names no tab would get a null page, which
    // buildFrame dereferences.
    for (const MarcoHoja& marco : m_def.marcos)
        buildFrame(marco, TabPage(marco.nTab));

    // The sheet's own tools come first, followed by preview and save.
    QVector<Tool> tools = extraTools;
    tools << Tool{QStringLiteral("Informe_NA"), QStringLiteral("Presentación Preliminar [Ctl+P]"), QLatin1Char('P'),
                  [this]() { Informe(); }}
          << Tool{QStringLiteral("Save_NA"), QStringLiteral("Guardar datos [Ctl+G]"), QLatin1Char('G'),
                  [this]() { Guardar(); }};
    SetupTools(m_toolRow, tools);
    // Connected last: adding the first tab already changes the current index, and TabGeneral_Click
    // would then run before the frames exist.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int) { TabGeneral_Click(); });
}

QWidget* HojaEspecialidad::TabPage(qint32 nTab) const
{
    // Null when the index is outside the tabs.
    return m_tabs->widget(nTab);
}

// Looks up by the definition's nIndex, not by position in the list. TabGeneral_Click uses the
// result without a null check, relying on buildFrame having made a frame for each entry.
QGroupBox* HojaEspecialidad::Marco(qint32 nIndex) const
{
    for (QGroupBox* frame : m_marcos) {
        if (frame->property("Index").toInt() == nIndex)
            return frame;
    }
    return nullptr;
}

void HojaEspecialidad::buildFrame(const MarcoHoja& marco, QWidget* page)
{
    auto* frame = new QGroupBox(QString::fromUtf8(marco.titulo ? marco.titulo : ""), page);
    frame->setObjectName(QStringLiteral("FrGral"));
    frame->setProperty("Index", marco.nIndex);
    m_marcos << frame;
    // Relies on the page having the QGridLayout that buildScreen gave it.
    qobject_cast<QGridLayout*>(page->layout())
        ->addWidget(frame, marco.fila, marco.columna, marco.filas, marco.columnas);

    auto* outer = new QHBoxLayout(frame);
    outer->setContentsMargins(6, 4, 6, 6);
    // Sketches are added before the fields, which places them at the left of the frame.
    for (const CroquisHoja& croquis : m_def.croquis) {
        if (croquis.nMarco == marco.nIndex)
            buildSketch(croquis, frame, frame);
    }
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(3);
    outer->addLayout(fields, 1);

    // A definition with zero columns is laid out as one, which also keeps the divisions below from
    // dividing by zero.
    const int perRow = std::max(1, marco.nColumnasCampos);
    int n = 0;
    bool anyMemo = false;
    for (const CampoHoja& campo : m_def.campos) {
        if (campo.nMarco != marco.nIndex)
            continue;
        QWidget* field = buildField(campo, frame);
        // A full-row field first moves to the start of a free row. With two fields per row and n =
        // 3, n becomes 4: the field goes to row 2, column 0, spans 3 grid columns beside its
        // title, and leaves n at 6.
        if (campo.bFilaEntera && n % perRow != 0)
            n += perRow - n % perRow;
        const int row = n / perRow;
        // Each field takes two grid columns, one for its title and one for itself.
        const int col = (n % perRow) * 2;
        const int span = campo.bFilaEntera ? perRow * 2 - 1 : 1;
        n += campo.bFilaEntera ? perRow : 1;
        const QString control = QString::fromLatin1(campo.control);
        if (control.startsWith(QLatin1String("tCroquis")) && m_def.bLapices) {
            // The character after the eight of tCroquis is the pen number: tCroquis2 gets the
            // green pen. It must stay below the number of pens, since it indexes lapices
            // unchecked.
            const int i = control.mid(8, 1).toInt();
            auto* image = new ImageBox(frame);
            image->setObjectName(QStringLiteral("ImCroquis"));
            image->setProperty("Index", i);
            image->setToolTip(QString::fromUtf8(lapices[i].tip));
            image->setFixedSize(28, 28);
            image->setPicture(ToolIcons::pixmap(QString::fromLatin1(lapices[i].icon), image->size(),
                                                image->devicePixelRatioF()));
            ToolImage::OnClick(image, [this, i]() { ImCroquis_Click(i); });
            fields->addWidget(image, row, col, Qt::AlignTop);
            fields->addWidget(field, row, col + 1);
        } else if (campo.tipo == TipoCampo::Casilla || !campo.titulo) {
            // A checkbox carries its own caption, and a field without a title needs no room for
            // one, so both take the two columns.
            fields->addWidget(field, row, col, 1, 2);
        } else {
            auto* title = new QLabel(QString::fromUtf8(campo.titulo), frame);
            title->setObjectName(QStringLiteral("Lbl"));
            styleTitle(title);
            title->setBuddy(field);
            title->setMinimumWidth(title->fontMetrics().horizontalAdvance(title->text()) + 8);
            // With titles above, each row needs two grid rows: row 1 puts its title in grid row 2
            // and its field in grid row 3.
            if (marco.bTitulosEncima) {
                fields->addWidget(title, row * 2, col, 1, 2);
                fields->addWidget(field, row * 2 + 1, col, 1, 2);
            } else {
                fields->addWidget(title, row, col, campo.tipo == TipoCampo::Multilinea ? Qt::AlignTop : Qt::Alignment());
                fields->addWidget(field, row, col + 1, 1, span);
            }
        }
        // The same condition by which buildField leaves a memo without a fixed height; the two
        // must change together.
        if (campo.tipo == TipoCampo::Multilinea && (campo.nMax == 0 || !campo.titulo))
            anyMemo = true;
    }
    // Only the field columns share the spare width; the title columns keep to their text.
    for (int c = 0; c < perRow; ++c)
        fields->setColumnStretch(c * 2 + 1, 1);
    // With no memo to fill the height, an empty stretching row below keeps the fields at the top.
    if (!anyMemo)
        fields->setRowStretch(fields->rowCount(), 1);
}

// Makes the widget for a field's type. A date is a plain line edit, like a text.
QWidget* HojaEspecialidad::buildField(const CampoHoja& campo, QWidget* parent)
{
    QWidget* field = nullptr;
    switch (campo.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Fecha:
        field = new QLineEdit(parent);
        break;
    case TipoCampo::Multilinea: {
        auto* memo = new QPlainTextEdit(parent);
        // Tab moves on to the next field instead of being typed into the memo.
        memo->setTabChangesFocus(true);
        // As tall as its longest text needs at the usual widths; a text
        // without limit or without a title of its own takes the room its
        // frame has.
        const int length = Longitud(campo);
        // Zero stands for a height that may grow. Otherwise a limit of 60 gives two lines, 150
        // gives three and 255 four.
        const int lines = campo.nMax == 0 || !campo.titulo ? 0 : length <= 60 ? 2 : length <= 150 ? 3 : 4;
        const int lineHeight = memo->fontMetrics().lineSpacing();
        if (lines > 0)
            memo->setFixedHeight(lines * lineHeight + 2 * memo->frameWidth() + 8);
        else
            memo->setMinimumHeight(3 * lineHeight);
        field = memo;
        break;
    }
    case TipoCampo::Combo: {
        auto* combo = new QComboBox(parent);
        // The user may type a value that is not in the list; NoInsert keeps it from being added
        // there.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        field = combo;
        break;
    }
    case TipoCampo::Casilla: {
        auto* check = new QCheckBox(QString::fromUtf8(campo.titulo ? campo.titulo : ""), parent);
        field = check;
        break;
    }
    // A number is a label: shown, but not typed into.
    case TipoCampo::Numero: {
        auto* label = new QLabel(parent);
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(60);
        field = label;
        break;
    }
    }
    // Control finds the field by this name, so names must be unique within a sheet. Tag carries
    // the database column.
    field->setObjectName(QString::fromLatin1(campo.control));
    field->setProperty("Tag", QString::fromLatin1(campo.columna));
    return field;
}

void HojaEspecialidad::buildSketch(const CroquisHoja& croquis, QGroupBox* frame, QWidget* area)
{
    auto* column = new QVBoxLayout;
    auto* box = new PictureBox(area);
    box->setObjectName(QString::fromLatin1(croquis.control));
    box->setFixedSize(croquis.ancho, croquis.alto);
    box->setBackColor(Qt::white);
    box->setCursor(Qt::CrossCursor);
    column->addWidget(box);
    // The index follows the order in which frames are built, while files and outlines follow the
    // order of m_def.croquis. A definition must therefore list its sketches in the order of their
    // frames, each with a frame that exists, or boxes and files would be crossed.
    const qint32 index = qint32(m_croquis.size());
    m_croquis << box;
    // The pens act on the first sketch alone, so a definition with pens is meant for one sketch.
    // Without them, each sketch gets its own erase image in its corner.
    if (m_def.bLapices) {
        column->addWidget(buildPens(area));
    } else {
        auto* erase = new ImageBox(box);
        erase->setObjectName(QStringLiteral("ImBorrar"));
        erase->setProperty("Index", index);
        erase->setToolTip(QStringLiteral("Borrar"));
        erase->setGeometry(2, 2, 18, 18);
        erase->setPicture(ToolIcons::pixmap(QStringLiteral("Borrar"), erase->size(), erase->devicePixelRatioF()));
        ToolImage::OnClick(erase, [this, index]() { CroquisNuevo(index); });
    }
    column->addStretch();
    qobject_cast<QHBoxLayout*>(frame->layout())->addLayout(column);
}

QWidget* HojaEspecialidad::buildPens(QWidget* parent)
{
    auto* pens = new QGroupBox(parent);
    pens->setObjectName(QStringLiteral("frCroquis"));
    auto* row = new QHBoxLayout(pens);
    auto* swatch = new QFrame(pens);
    swatch->setObjectName(QStringLiteral("shColor"));
    swatch->setFixedSize(28, 28);
    swatch->setFrameShape(QFrame::Box);
    swatch->setAutoFillBackground(true);
    row->addWidget(swatch);
    for (const Grosor& grosor : grosores) {
        auto* option = new QRadioButton(QString::fromUtf8(grosor.caption), pens);
        option->setObjectName(QString::fromLatin1(grosor.control));
        // Checking an option here does not set the pen, because only a click is connected;
        // Form_Activate sets the starting width.
        option->setChecked(grosor.width == kNormalWidth);
        const qint32 width = grosor.width;
        connect(option, &QRadioButton::clicked, this, [this, width]() { SetPenWidth(width); });
        row->addWidget(option);
    }
    row->addStretch();
    auto* erase = new PictureBox(pens);
    // The constructor's handler and TabGeneral_Click look for this exact name.
    erase->setObjectName(QStringLiteral("pCroquisBorrar_BT"));
    erase->setProperty("Tag", QStringLiteral("Borrar"));
    erase->setFixedSize(90, 26);
    row->addWidget(erase);
    return pens;
}

QWidget* HojaEspecialidad::Control(const QString& sName) const
{
    // Null when no control has the name.
    return findChild<QWidget*>(sName);
}

PictureBox* HojaEspecialidad::Croquis(qint32 nIndex) const
{
    return nIndex >= 0 && nIndex < m_croquis.size() ? m_croquis[nIndex] : nullptr;
}

QString HojaEspecialidad::CroquisFile(qint32 nIndex) const
{
    // Empty for an index without a file, and before croquisFilesFor has run.
    return m_croquisFiles.value(nIndex);
}

// A stated nMax wins. Without one, a column whose name starts with s is taken as text of 255
// characters, and any other gives 0, no limit.
int HojaEspecialidad::Longitud(const CampoHoja& campo)
{
    if (campo.nMax > 0)
        return campo.nMax;
    return campo.columna[0] == 's' ? kTextColumnWidth : 0;
}

QString HojaEspecialidad::Procedure(const char* sName) const
{
    // A sheet on the table CnsCardiologia logs CnsCardiologia::Form_Load.
    return objectName() + QStringLiteral("::") + QLatin1String(sName);
}

void HojaEspecialidad::Failed(const char* sProcedure, const QString& sExtra) const
{
    G::ErrorLog(Procedure(sProcedure), sExtra);
    G::EndProgram(1);
}

// ---- load and activation ---------------------------------------------------------

void HojaEspecialidad::Form_Load()
{
    try {
        // The whole caption is cut to 30 characters: a pet's name of 4 and the separator of 3
        // leave 23 for the client.
        if (!m_contexto.sMascota.isEmpty())
            m_caption = (m_contexto.sMascota + QStringLiteral(" / ") + m_contexto.sCliente).left(kCaptionLength);
        // The record is the consultation; the binding reads and writes its
        // sheet row (BindingSql).
        SetupRecord(QStringLiteral("Consultas"), QStringLiteral("nIdConsulta"), nullptr);
        setCurrentId(StartId());
        // A consult opens with its controls disabled; SaveAllowed refuses its save as well.
        frm()->Ctls_Enable(QString(), !IsConsult());
        frm()->setReturnIsTab(G::gbReturnIsTab);
        // Lists and the sheet's own preparation come before the row, so they are in place when its
        // values arrive.
        fillCombos();
        SheetLoaded();
        // A new consultation has no row to read yet.
        if (IdConsulta() > 0)
            G::Ado().SendData_Db_To_Frm(this, rowSql(IdConsulta()));
        m_tabs->setCurrentIndex(0);
        // Called directly because selecting a tab that is already current emits no signal.
        TabGeneral_Click();
        // The file names must be set before CroquisCargar reads them.
        croquisFilesFor(IdConsulta());
        for (qint32 i = 0; i < m_croquis.size(); ++i) {
            // A new consultation starts from the outline without looking for a file, as its names
            // still end in 00000. An existing one falls back to the outline when its file is
            // absent or unreadable.
            if (IdConsulta() <= 0 || !CroquisCargar(i))
                CroquisNuevo(i);
        }
        frm()->DataAltered(true);
    } catch (const Q4Error& e) {
        Failed("Form_Load", QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
    }
}

// Offers in each combo the distinct values already stored in its column, so the choices grow with
// the saved sheets.
void HojaEspecialidad::fillCombos()
{
    CAdo& ado = G::Ado();
    for (const CampoHoja& campo : m_def.campos) {
        if (campo.tipo != TipoCampo::Combo)
            continue;
        ado.FillControl(Control(QString::fromLatin1(campo.control)),
                        QStringLiteral("SELECT DISTINCT ") + QLatin1String(campo.columna) + QStringLiteral(" FROM ")
                            + QLatin1String(m_def.tabla),
                        false, false);
    }
}

// The one query for the sheet row, shared by the load, the display and the binding.
QString HojaEspecialidad::rowSql(qint32 nIdConsulta) const
{
    return QStringLiteral("SELECT * FROM ") + QLatin1String(m_def.tabla) + QStringLiteral(" WHERE nIdConsulta=")
        + QString::number(nIdConsulta);
}

QString HojaEspecialidad::BindingSql(qint32 nId, bool) const
{
    return rowSql(nId);
}

void HojaEspecialidad::croquisFilesFor(qint32 nIdConsulta)
{
    // Cleared first because SaveExtra calls this again once the id is known.
    m_croquisFiles.clear();
    for (const CroquisHoja& croquis : m_def.croquis)
        m_croquisFiles << ConsultasInformes::Croquis(G::gsPicsPath, QString::fromLatin1(croquis.prefijo), nIdConsulta);
}

void HojaEspecialidad::Form_Activate()
{
    try {
        if (frm()->FormCurrentState() == fcs_Loaded)
            applyLengths();
        G::CaptionMascota(this, m_contexto.nIdMascota);
        // Set after CaptionMascota, so the pet and client caption is the title that stays.
        if (!m_caption.isEmpty())
            setWindowTitle(m_caption);
        G::SetupStatusBar(frm());
        if (G::gbExpandedForms && window())
            window()->showMaximized();
        // Each run of this method puts the pen back to the red one at normal width, whatever had
        // been chosen.
        if (m_def.bLapices) {
            ImCroquis_Click(0);
            SetPenWidth(kNormalWidth);
        } else {
            for (PictureBox* box : std::as_const(m_croquis)) {
                frm()->CBoxProperty_Set(box, nPbDrawColor, kRed);
                frm()->CBoxProperty_Set(box, nPbDrawWidth, kOftalmologiaWidth);
            }
        }
        SheetActivated();
    } catch (const Q4Error& e) {
        Failed("Form_Activate", QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
    }
}

// The typing limit of every field that has one; a paste can still pass it,
// which the save refuses.
void HojaEspecialidad::applyLengths()
{
    for (const CampoHoja& campo : m_def.campos) {
        const int length = Longitud(campo);
        // Checkboxes and number labels take no typed text, so they get no limit.
        if (length > 0 && campo.tipo != TipoCampo::Casilla && campo.tipo != TipoCampo::Numero)
            frm()->CBoxProperty_Set(Control(QString::fromLatin1(campo.control)), nMaxLength, length);
    }
}

// Leaves enabled only the frames of the current tab. A sheet whose HandlesTabs is false keeps its
// frames as they are.
void HojaEspecialidad::TabGeneral_Click()
{
    try {
        const qint32 tab = m_tabs->currentIndex();
        if (!HandlesTabs())
            return;
        for (QGroupBox* frame : std::as_const(m_marcos))
            frame->setEnabled(false);
        // The current index is -1 when there is no tab; the frames then stay disabled.
        if (tab < 0 || tab >= qint32(m_def.pestanas.size()))
            return;
        for (const MarcoHoja& marco : m_def.marcos) {
            if (marco.nTab == tab)
                Marco(marco.nIndex)->setEnabled(true);
        }
        // A drawn button shows its caption greyed while disabled: drawn
        // again now that its frame may be enabled.
        if (auto* erase = findChild<PictureBox*>(QStringLiteral("pCroquisBorrar_BT")))
            DrawnControls::ButtonDraw(erase, false, false);
        TabShown(tab);
        // The focus comes last, because a field in a disabled frame cannot take it. A tab without
        // a first field leaves the focus where it was.
        if (const char* first = m_def.pestanas[tab].primerCampo)
            frm()->Focus(Control(QString::fromLatin1(first)), true);
    } catch (const Q4Error& e) {
        Failed("TabGeneral_Click", QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
    }
}

bool HojaEspecialidad::DisplayInForm(qint32 nId)
{
    return G::Ado().SendData_Db_To_Frm(this, rowSql(nId));
}

// Does nothing: a call leaves the fields as they are.
void HojaEspecialidad::CleanFields() {}

// Escape and the close lose what was typed without a question.
void HojaEspecialidad::Form_QueryUnload(qint16&, qint16) {}

// ---- sketches ------------------------------------------------------------------

QPixmap HojaEspecialidad::outline(const CroquisHoja& croquis) const
{
    // A cat gets its own outline only where the definition has one; otherwise the common outline
    // serves.
    const char* name = isCat(m_contexto.sEspecie) && croquis.contornoFelino ? croquis.contornoFelino : croquis.contorno;
    QPixmap picture(croquis.ancho, croquis.alto);
    // A new pixmap has undefined content, so it is painted white before the outline goes on top.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, ToolIcons::pixmap(QString::fromLatin1(name), picture.size()));
    return picture;
}

// Returns false when there is nothing to show, and the caller then draws the outline.
bool HojaEspecialidad::CroquisCargar(qint32 nIndex)
{
    PictureBox* box = Croquis(nIndex);
    const QString file = CroquisFile(nIndex);
    if (!box || !QFile::exists(file))
        return false;
    // The files have no extension, so the format is found from their content.
    const QImage stored = PicFormat32::ReadByContent(file);
    if (stored.isNull()) {
        Status(QStringLiteral("El croquis guardado no es una imagen legible. Se muestra el contorno en blanco."), true,
               kRed, 400);
        return false;
    }
    box->setPicture(QPixmap::fromImage(stored));
    box->Cls();
    return true;
}

void HojaEspecialidad::CroquisNuevo(qint32 nIndex)
{
    PictureBox* box = Croquis(nIndex);
    if (!box)
        return;
    // Croquis has already checked the index against the boxes; the definition is read at the same
    // position.
    box->setPicture(outline(m_def.croquis[nIndex]));
    box->Cls();
}

// Ignored for a number outside the pens or on a sheet without sketches. The swatch shows the
// colour and the first sketch draws with it.
void HojaEspecialidad::ImCroquis_Click(qint32 nIndex)
{
    if (nIndex < 0 || nIndex >= qint32(std::size(lapices)) || m_croquis.isEmpty())
        return;
    const qint32 color = lapices[nIndex].color;
    m_penColor = VbColor::toQColor(color);
    if (auto* swatch = findChild<QFrame*>(QStringLiteral("shColor"))) {
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, m_penColor);
        swatch->setPalette(palette);
    }
    frm()->CBoxProperty_Set(m_croquis.first(), nPbDrawColor, color);
}

void HojaEspecialidad::SetPenWidth(qint32 nWidth)
{
    if (!m_croquis.isEmpty())
        frm()->CBoxProperty_Set(m_croquis.first(), nPbDrawWidth, nWidth);
}

// ---- save and preview ----------------------------------------------------------

const CampoHoja* HojaEspecialidad::firstTooLong() const
{
    // Returns the first offending field in definition order, or null when all fit. The text is
    // measured as it stands in the control, so pasted text counts too.
    for (const CampoHoja& campo : m_def.campos) {
        const int length = Longitud(campo);
        if (length > 0 && fieldText(Control(QString::fromLatin1(campo.control))).size() > length)
            return &campo;
    }
    return nullptr;
}

// Refuses a save before anything is written, telling the user why each time.
bool HojaEspecialidad::SaveAllowed()
{
    if (IsConsult()) {
        Status(QStringLiteral("Esta ficha se ha abierto sólo para consulta."), true, kRed, 300);
        return false;
    }
    if (const CampoHoja* campo = firstTooLong()) {
        QWidget* field = Control(QString::fromLatin1(campo->control));
        // Opens the tab that holds the field, which also enables its frame through
        // TabGeneral_Click.
        for (qint32 tab = 0; tab < m_tabs->count(); ++tab) {
            if (m_tabs->widget(tab)->isAncestorOf(field))
                m_tabs->setCurrentIndex(tab);
        }
        Status(QStringLiteral("El texto es más largo de lo que admite el campo."), true, kRed, 400);
        // Must follow the tab change, which moves the focus to that tab's first field.
        frm()->Focus(field, true);
        return false;
    }
    // mkpath also succeeds when the folder already exists. Sheets without sketches need no folder
    // and skip this.
    if (!m_croquis.isEmpty() && !QDir().mkpath(G::gsPicsPath)) {
        Status(QStringLiteral("No se ha podido crear la carpeta de imágenes."), true, kRed, 400);
        return false;
    }
    return true;
}

void HojaEspecialidad::NewRecordValues(QString& sFlds, QString& sVals)
{
    m_contexto.ValoresNuevos(sFlds, sVals);
}

// Inserts a row holding just the id when the lookup gives zero or nothing, so the binding has a
// row to update. A later save finds it and inserts nothing.
void HojaEspecialidad::BeforeBindingWrite(CAdo& ado, qint32 nId)
{
    const QString table = QString::fromLatin1(m_def.tabla);
    const QString where = QStringLiteral("nIdConsulta=") + QString::number(nId);
    if (vbVal(vbText(ado.GetValue(table, where))) == 0)
        ado.RecInsert(table, QStringLiteral("nIdConsulta"), QString::number(nId));
}

void HojaEspecialidad::SaveExtra(CAdo&, qint32 nId)
{
    // A new consultation's id is known only now: names ending in 00000 become, for id 57, names
    // ending in 00057.
    croquisFilesFor(nId);
    for (qint32 i = 0; i < m_croquis.size(); ++i) {
        try {
            L::GuardarCroquis(m_croquis[i], m_croquisFiles.value(i));
        } catch (const Q4Error&) {
            // This type is not a Q4Error, so handlers for database errors let it pass and Guardar
            // can report it without ending the program.
            throw CroquisNoGuardado{m_croquisFiles.value(i)};
        }
    }
    // Reached only when every sketch has been written.
    UltimaVisita::ActualizarFechaUltimaVisitaEnFichaMascota(m_contexto.nIdMascota);
}

// Returns whether the sheet was saved. After a failed sketch the sheet stays open, with a message,
// so the user can try again.
bool HojaEspecialidad::Guardar()
{
    BusyCursor::set(true);
    try {
        const bool saved = Save();
        BusyCursor::set(false);
        return saved;
    } catch (const CroquisNoGuardado&) {
        BusyCursor::set(false);
        Status(QStringLiteral("No se ha podido guardar el croquis. Los datos no se han guardado."), true, kRed, 400);
        return false;
    }
}

void HojaEspecialidad::Informe()
{
    // The report reads the database, so the sheet is saved first and a refused save prints
    // nothing. A consult changes nothing and goes straight to the report.
    if (!IsConsult() && !Guardar())
        return;
    // A definition may have no report. The id is read after the save, which gives a new
    // consultation its own.
    if (m_def.informe)
        m_def.informe(IdConsulta(), this);
}
