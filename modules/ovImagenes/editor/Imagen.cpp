/*
 * Drives the picture editor: it turns mouse, key and button events into calls on ImagenModel and
 * shows the model's state on the canvas, scroll bars and swatches. Events of the watched controls
 * come through eventFilter, which passes them to the handler for the canvas, the text box, a
 * resize handle, a tool or a swatch. The model answers with signals, connected in connectModel,
 * that refresh the view. Pictures of the list arrive through ShowPicture, which asks about unsaved
 * changes before it loads another. m_loaded remembers the open row and decides where SaveImage
 * writes.
 */
#include "Imagen.h"
#include "ui_Imagen.h"

#include "ImagenCanvas.h"
#include "ImagenModel.h"
#include "Options.h"
#include "PixelSurface.h"

#include "G.h"
#include "Viewer.h"

#include "BusyCursor.h"
#include "Frm.h"
#include "ToolIcons.h"
#include "Twips.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QToolButton>
#include <QFocusEvent>
#include <QPainter>

namespace {

constexpr qint32 kTwips = ImagenModel::kTwipsPerPixel;
// One unit of the scroll bars is 10 twips.
constexpr qint32 kScrollUnit = 10;
// The side of a resize handle (twips) and its colour.
constexpr qint32 kHandleTwips = 70;
constexpr qint32 kHandleColor = 0x800000;
constexpr qint32 kTextBoxColor = 0xC0C0C0;
constexpr qint32 kSwatchPlate = 0xE0E0E0;

// The palette, index by index: even ones in the top row.
constexpr std::array<qint32, 26> kSwatches = {
    0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000080, 0x0000FF, 0x008080, 0x00FFFF, 0x008000,
    0x00FF00, 0x808000, 0xFFFF00, 0x800000, 0xFF0000, 0x800080, 0xFF00FF, 0x004040, 0xC0FFFF,
    0x004000, 0x80FF80, 0xFF8080, 0xFFFFC0, 0x400040, 0xFF80FF, 0x004080, 0x0080FF,
};

// What the window shows while a tool is chosen. showPanelsOfTool reads the flags and
// ChangePaintCursor the cursor name, both using nTool as the index, so a new tool needs its row at
// the same position.
struct ToolLook
{
    const char* cursor;  // nullptr: the standard arrow
    bool penSizes;
    bool fillModes;
    bool brushShapes;
};

// The cursor and the panels of each tool, by nTool.
constexpr std::array<ToolLook, ImagenModel::kTools> kToolLooks = {{
    {nullptr, false, false, false},    // 0 selection
    {"PICK", false, false, false},     // 1 colour picker
    {"ERASER", true, false, false},    // 2 eraser
    {"FILL", false, false, false},     // 3 flood fill
    {"PENCIL", true, false, false},    // 4 pencil
    {"CROSS", true, false, false},     // 5 line
    {"CROSS", true, true, false},      // 6 rectangle
    {"CROSS", true, true, false},      // 7 ellipse
    {"TEXT", false, false, false},     // 8 text
    {"CROSS", true, false, false},     // 9 arrow
    {"AIRBRUSH", true, false, false},  // 10 airbrush
    {"CROSS", true, true, false},      // 11 rounded rectangle
    {"CROSS", true, true, false},      // 12 polygon
    {nullptr, true, false, false},     // 13 curve
    {"FILTER", true, false, false},    // 14 filter brush
    {"ZOOM", false, false, false},     // 15 zoom
    {"BRUSH", true, false, true},      // 16 brush
    {"HANDFLAT", false, false, false}, // 17 hand
}};

// PaintCursor finds an entry by its name; a cursor named in kToolLooks but absent from this table
// would show as the plain arrow.
struct HotSpot
{
    const char* name;
    int x, y;
};

// Where each cursor points, on its 32 x 32 picture.
constexpr std::array<HotSpot, 11> kHotSpots = {{
    {"PICK", 2, 29},
    {"ERASER", 6, 24},
    {"FILL", 28, 27},
    {"PENCIL", 2, 29},
    {"CROSS", 16, 16},
    {"TEXT", 16, 16},
    {"AIRBRUSH", 2, 3},
    {"FILTER", 3, 29},
    {"ZOOM", 12, 12},
    {"BRUSH", 3, 29},
    {"HANDFLAT", 15, 15},
}};

// Each modifier sets its own flag, so Shift and Ctrl held together give both and the model can
// test them apart.
qint16 shiftOf(Qt::KeyboardModifiers modifiers)
{
    qint16 shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ImagenModel::shf_Shift;
    if (modifiers & Qt::ControlModifier)
        shift |= ImagenModel::shf_Ctrl;
    if (modifiers & Qt::AltModifier)
        shift |= ImagenModel::shf_Alt;
    return shift;
}

void paintSwatch(QLabel* label, qint32 colour)
{
    // The colour is kept as a property beside the palette. The palette colour is painted only
    // because autoFillBackground is on; a label otherwise lets its parent show through.
    label->setProperty("Color", colour);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, PixelSurface::ToQColor(colour));
    label->setPalette(palette);
    label->setFrameShape(QFrame::Box);
}

QString translated(const char* spanish)
{
    return G::Ado().Translate(QString::fromUtf8(spanish));
}

} // namespace

Imagen::Imagen(QWidget* parent)
    : ScreenWidget(parent), m_ui(std::make_unique<Ui::Imagen>()), m_model(std::make_unique<ImagenModel>()),
      m_tools(this)
{
    setObjectName(QStringLiteral("Imagen"));
    m_ui->setupUi(this);
    // The order matters. setupUi makes the widgets that bindControlArrays looks up by name,
    // makeCanvasControls adds the ones that exist only at run time, and connectModel comes last
    // because its handlers use the canvas and the tool buttons.
    bindControlArrays();
    makeCanvasControls();
    setupTools();
    connectModel();
    connect(frm(), &Frm::evtKeyEscape, this, [this]() {
        // With the text box open, Escape drops the typed text and leaves the editor open; the form
        // unloads only when the box is not shown.
        if (txtText->isVisible()) {
            txtText->hide();
            m_canvas->setFocus();
            return;
        }
        frm()->FormUnload();
    });
}

Imagen::~Imagen() = default;

// ---------------------------------------------------------------- set-up

// The control arrays of the form: the tools, pen sizes, fill modes, brush
// shapes and the palette keep their index as in the form's design.
void Imagen::bindControlArrays()
{
    // Looks for name_0, name_1 and so on, then renames each control to the bare name and keeps its
    // number in the Index property. The numbered names are gone afterwards, so later code has to
    // use the arrays or Index.
    const auto array = [this](const QString& name, int count, auto& out) {
        using Widget = std::remove_pointer_t<typename std::decay_t<decltype(out)>::value_type>;
        out.resize(count);
        for (int i = 0; i < count; ++i) {
            auto* control = findChild<Widget*>(name + QLatin1Char('_') + QString::number(i));
            Q_ASSERT(control);
            control->setObjectName(name);
            control->setProperty("Index", i);
            out[i] = control;
        }
    };
    array(QStringLiteral("optTools"), ImagenModel::kTools, optTools);
    array(QStringLiteral("imDot"), 8, imDot);
    array(QStringLiteral("imFill"), 3, imFill);
    array(QStringLiteral("imBrush"), 10, imBrush);
    array(QStringLiteral("lblColor"), int(kSwatches.size()), lblColor);

    m_toolGroup = new QButtonGroup(this);
    m_toolGroup->setExclusive(true);
    for (int i = 0; i < optTools.size(); ++i) {
        optTools[i]->setIcon(ToolIcons::icon(QStringLiteral("optTools") + QString::number(i)));
        m_toolGroup->addButton(optTools[i], i);
        // The filter makes a tool react to the press and not to the click: eventFilter sends a
        // left press to optTools_MouseDown and swallows it. The button never handles the press
        // itself, so setChecked has to mark it, while the group unchecks the others.
        optTools[i]->installEventFilter(this);
    }
    const auto pickGroup = [this](QVector<QAbstractButton*>& buttons, const QString& icon,
                                  std::function<void(qint16)> choose) {
        auto* group = new QButtonGroup(this);
        group->setExclusive(true);
        for (int i = 0; i < buttons.size(); ++i) {
            buttons[i]->setIcon(ToolIcons::icon(icon + QString::number(i)));
            group->addButton(buttons[i], i);
        }
        connect(group, &QButtonGroup::idClicked, this, [choose](int id) { choose(qint16(id)); });
        // setChecked does not emit idClicked, so this marks the first entry without calling choose
        // and leaves the model's value as it is.
        buttons[0]->setChecked(true);
    };
    pickGroup(imDot, QStringLiteral("imDot"), [this](qint16 i) {
        m_model->setDotSize(i);
        m_canvas->update();
    });
    pickGroup(imFill, QStringLiteral("imFill"), [this](qint16 i) { m_model->nFillMode = i; });
    pickGroup(imBrush, QStringLiteral("imBrush"), [this](qint16 i) { m_model->nBrushShape = i; });

    for (int i = 0; i < lblColor.size(); ++i) {
        paintSwatch(lblColor[i], kSwatches[std::size_t(i)]);
        lblColor[i]->installEventFilter(this);
    }
}

// The controls that live on the canvas and in its viewport, made at run
// time: the canvas itself, its three resize handles, the text tool's box
// and its measuring label, and the fore and fill swatches on their plate.
void Imagen::makeCanvasControls()
{
    m_ui->Picture1->setBackgroundRole(QPalette::Dark);
    m_canvas = new ImagenCanvas(*m_model, m_ui->Picture1);
    m_canvas->installEventFilter(this);

    const int side = Twips::toPixelsX(this, kHandleTwips);
    // Handle 0 changes the width, 1 the height and 2 both. handleMouse and AdjustPaintResizeBox
    // rely on the same numbering.
    const std::array<Qt::CursorShape, 3> cursors = {Qt::SizeHorCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor};
    for (int i = 0; i < 3; ++i) {
        auto* handle = new QWidget(m_ui->Picture1);
        handle->setObjectName(QStringLiteral("picPaintResize_NN"));
        handle->setProperty("Index", i);
        handle->setAutoFillBackground(true);
        QPalette palette = handle->palette();
        palette.setColor(QPalette::Window, PixelSurface::ToQColor(kHandleColor));
        handle->setPalette(palette);
        handle->setFixedSize(side, side);
        handle->setCursor(cursors[std::size_t(i)]);
        handle->installEventFilter(this);
        picPaintResize_NN[std::size_t(i)] = handle;
    }

    // As a child of the canvas the text box moves with it when the view scrolls, and its pos() is
    // already the canvas point that commitText hands to the model.
    txtText = new QLineEdit(m_canvas);
    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->setFrame(false);
    txtText->hide();
    txtText->installEventFilter(this);
    lblTextSize = new QLabel(m_canvas);
    lblTextSize->setObjectName(QStringLiteral("lblTextSize"));
    lblTextSize->hide();

    QLabel* plate = m_ui->label3;
    paintSwatch(plate, kSwatchPlate);
    plate->setFrameShape(QFrame::NoFrame);
    lblForeColor = new QLabel(plate);
    lblForeColor->setObjectName(QStringLiteral("lblForeColor"));
    lblFillColor = new QLabel(plate);
    lblFillColor->setObjectName(QStringLiteral("lblFillColor"));
    // Both swatches are 22 pixels wide and start at 4 and 14, so they share a corner of 12 pixels.
    // The fill swatch is created later and would lie on top, hence the raise of the fore swatch.
    lblFillColor->setGeometry(14, 14, 22, 22);
    lblForeColor->setGeometry(4, 4, 22, 22);
    lblForeColor->raise();
    for (QLabel* swatch : {lblForeColor, lblFillColor})
        swatch->installEventFilter(this);
    showSwatches();
}

void Imagen::setupTools()
{
    m_tools.Setup(nullptr, {
                               {QStringLiteral("New_NA"), QString(), QChar(), [this]() { NewImage(); }},
                               {QStringLiteral("Open_NA"), QString(), QChar(), [this]() { OpenImage(); }},
                               {QStringLiteral("Save_NA"), QString(), QLatin1Char('G'), [this]() { SaveImage(); }},
                               {QStringLiteral("Imprimir_NA"), QString(), QLatin1Char('P'), [this]() { PrintImage(); }},
                           });
    connect(frm(), &Frm::evtToolClick, this, [this](QString& name) { m_tools.Run(name); });

    // The click handler keeps the pointer name and not a copy of the text, so callers must pass a
    // literal or another string that outlives the button. Errors are caught in the handler because
    // an exception must not travel through Qt's event dispatch.
    const auto button = [this](const char* name, std::function<void()> run) {
        auto* b = findChild<QToolButton*>(QLatin1String(name));
        Q_ASSERT(b);
        b->setIcon(ToolIcons::icon(QLatin1String(name)));
        connect(b, &QToolButton::clicked, this, [this, run, name]() {
            try {
                run();
                // The canvas gets the focus back because the Return key that finishes a pending
                // shape is noticed only there.
                m_canvas->setFocus();
            } catch (const Q4Error&) {
                G::ErrorLog(QStringLiteral("Imagen::") + QLatin1String(name) + QStringLiteral("_Click"));
            }
        });
    };
    button("Clean_NN", [this]() { m_model->Clean(); });
    button("Copy_NN", [this]() { m_model->Copy(); });
    button("Cut_NN", [this]() { m_model->Cut(); });
    button("Paste_NN", [this]() { m_model->Paste(); });
    button("Delete_NN", [this]() { m_model->Delete(); });
    button("Crop_NN", [this]() { m_model->Crop(); });
    button("Undo_NN", [this]() { m_model->Undo(); });
    button("Redo_NN", [this]() { m_model->Redo(); });
    button("Font_NN", [this]() { chooseFont(); });
    button("Filtros_NN", [this]() { ShowOptions(0); });
    button("Redimensionar_NN", [this]() { ShowOptions(1); });
    button("Rotar_NN", [this]() { ShowOptions(2); });
    button("Borde_NN", [this]() { ShowOptions(3); });
    button("Relleno_NN", [this]() { ShowOptions(4); });
    button("VoltearHoriz_NN", [this]() { ImageEffect(mdlEffect::eff_MirrorLeftRight); });
    button("VoltearVert_NN", [this]() { ImageEffect(mdlEffect::eff_MirrorTopBottom); });

    connect(m_ui->ScrollH, &QScrollBar::valueChanged, this, &Imagen::scrollChanged);
    connect(m_ui->ScrollV, &QScrollBar::valueChanged, this, &Imagen::scrollChanged);
}

void Imagen::connectModel()
{
    connect(m_model.get(), &ImagenModel::evtChanged, this, &Imagen::refreshCanvas);
    connect(m_model.get(), &ImagenModel::evtCanvasResized, this, [this]() {
        // The canvas is brought up to date first: AdjustPaintResizeBox places the handles by its
        // geometry, after Form_Resize has set the scroll ranges and moved it.
        m_canvas->followPicture();
        Form_Resize();
        AdjustPaintResizeBox();
    });
    connect(m_model.get(), &ImagenModel::evtButtons, this, &Imagen::refreshButtons);
    connect(m_model.get(), &ImagenModel::evtZoomed, this, &Imagen::scrollToZoomed);
    connect(m_model.get(), &ImagenModel::evtToolChanged, this, [this]() {
        // Button, panels and cursor follow nTool here too, so a tool changed by the model looks
        // the same as one chosen with the mouse.
        optTools[m_model->nTool]->setChecked(true);
        showPanelsOfTool();
        ChangePaintCursor();
    });
}

void Imagen::Form_Load()
{
    frm()->setReturnIsTab(G::gbReturnIsTab);
    // One font goes to the text box, its measuring label and the model. chooseFont changes the
    // same three together; if they differed, the box would be sized for letters other than those
    // typed.
    QFont textFont = txtText->font();
    textFont.setPointSizeF(9.75);
    txtText->setFont(textFont);
    lblTextSize->setFont(textFont);
    m_model->font = textFont;
    optTools[m_model->nTool]->setChecked(true);
    NewImage();
    // The tool panel keeps the width of its widest panel, so that the
    // canvas does not move when another tool shows other panels.
    int width = m_ui->fraTools->sizeHint().width();
    for (QWidget* panel : {m_ui->fraOptDot, m_ui->fraOptFill, m_ui->fraBrush})
        width = qMax(width, panel->sizeHint().width());
    m_ui->fraTools->setFixedWidth(width);
    showPanelsOfTool();
    AdjustPaintResizeBox();
    ChangePaintCursor();
}

void Imagen::Form_Activate()
{
    G::SetupStatusBar(frm());
    m_canvas->setFocus();
    if (m_source)
        ShowPicture(m_source());
}

void Imagen::Form_QueryUnload(qint16& Cancel, qint16 UnloadMode)
{
    Q_UNUSED(Cancel);
    Q_UNUSED(UnloadMode);
    // Cancel is left untouched, so the answer decides whether the changes are saved but does not
    // stop the window from closing.
    askToSave();
}

// ---------------------------------------------------------------- the list's picture

void Imagen::setPictureSource(PictureSource source)
{
    m_source = std::move(source);
}

bool Imagen::bChanged() const
{
    return m_model->bChanged;
}

void Imagen::ShowPicture(const Picture& picture)
{
    try {
        if (picture.nIdImagen <= 0)
            return;
        // The same row comes back at each activation. Loading it again would throw away the
        // drawing in progress, so only the comment is taken over.
        if (picture.nIdImagen == m_loaded.nIdImagen) {
            m_loaded.sComentario = picture.sComentario;
            return;
        }
        // This must run while m_loaded still names the old row, because SaveImage writes to
        // m_loaded.sPath. After loadPicture the old drawing would go into the new row's file.
        askToSave();
        loadPicture(picture);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Imagen::Form_Activate"));
    }
}

// A floating selection is placed first: a moved one is a change of the
// picture even before it is placed.
void Imagen::askToSave()
{
    m_model->PlaceSelection();
    // A picture that belongs to no stored row has no file to be written to, so nothing is asked.
    if (!m_model->bChanged || m_loaded.nIdImagen <= 0)
        return;
    QString question = QStringLiteral("¿Desea grabar los cambios?");
    if (G::Msg(G::msg_Confirm, question).toBool())
        SaveImage();
    // Cleared after either answer, so a close that passes through CloseEditor and then
    // Form_QueryUnload asks only once.
    m_model->bChanged = false;
}

// A row whose file is missing, or holds no picture, starts an empty picture:
// what the canvas showed belongs to another row.
void Imagen::loadPicture(const Picture& picture)
{
    // The row is taken over even when its file cannot be loaded, so that a drawing made on the
    // empty canvas is saved as this row's picture.
    m_loaded = picture;
    const ImagenModel::eLoad loaded = m_model->LoadImage(picture.sPath);
    if (loaded != ImagenModel::ld_Loaded)
        m_model->NewImage();
    // Reset after the load, so that filling the canvas does not count as a change made by the
    // user.
    m_model->bChanged = false;
    m_model->sImagePath = loaded == ImagenModel::ld_Loaded ? picture.sPath : QString();
    // Only a file that holds no picture is reported; any other failed load starts the empty canvas
    // without a message.
    if (loaded == ImagenModel::ld_NotPicture)
        G::Msg(G::msg_Info, QStringLiteral("La imagen que ha seleccionado no es de un tipo válido."));
    showPanelsOfTool();
    ChangePaintCursor();
    UpdateFormTitle();
}

QString Imagen::SaveImage()
{
    // The result is the path written, or an empty text when there is no stored row or the writing
    // failed. PrintImage relies on this to know whether there is a file to print.
    try {
        // Text still in the box is not part of the picture yet, so it is drawn before the file is
        // written.
        if (txtText->isVisible())
            commitText();
        if (m_loaded.nIdImagen <= 0)
            return QString();
        // The path comes from the open row and not from sImagePath, which OpenImage sets to the
        // file it read. A picture opened from elsewhere is therefore saved as the row's picture,
        // under the row's file name.
        const QString path = m_loaded.sPath;
        QString reason;
        BusyCursor::set(true);
        const bool written = m_model->WriteImage(path, reason);
        BusyCursor::set(false);
        if (!written) {
            G::Msg(G::msg_Info, translated("No se ha podido grabar la imagen.") + QLatin1Char('\n') + path
                                    + QLatin1Char('\n') + reason);
            return QString();
        }
        m_model->sImagePath = path;
        UpdateFormTitle();
        return path;
    } catch (const Q4Error&) {
        // The error may have come from WriteImage, before the normal path took the busy cursor
        // off.
        BusyCursor::set(false);
        G::ErrorLog(QStringLiteral("Imagen::SaveImage"));
        return QString();
    }
}

void Imagen::CloseEditor()
{
    askToSave();
    // Shown in an MDI area, the editor is the child of a QMdiSubWindow, and that frame has to be
    // closed with it. Without such a parent the widget closes itself.
    if (auto* window = qobject_cast<QWidget*>(parentWidget()); window && window->inherits("QMdiSubWindow"))
        window->close();
    else
        close();
}

// ---------------------------------------------------------------- file tools

void Imagen::NewImage()
{
    // Text in the box is dropped here, unlike in SaveImage and on a change of tool, where it is
    // drawn: it belonged to the picture being replaced.
    if (txtText->isVisible())
        txtText->hide();
    m_model->NewImage();
    UpdateFormTitle();
    AdjustPaintResizeBox();
}

void Imagen::OpenImage()
{
    const QStringList filters = {
        QStringLiteral("All Picture Files (*.bmp *.dib *.gif *.jpg *.wmf *.emf *.ico *.cur)"),
        QStringLiteral("Bitmaps (*.bmp *.dib)"),
        QStringLiteral("GIF Images (*.gif)"),
        QStringLiteral("JPEG Images (*.jpg)"),
        QStringLiteral("MetaFiles (*.wmf *.emf)"),
        QStringLiteral("Icons (*.ico *.cur)"),
        QStringLiteral("All Files (*)"),
    };
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("cdlOpen"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().first();
    if (file.isEmpty())
        return;
    m_model->NewImage();
    m_model->sImagePath = file;
    if (m_model->LoadImage(file) == ImagenModel::ld_NotPicture)
        G::Msg(G::msg_Info, QStringLiteral("La imagen que ha seleccionado no es de un tipo válido."));
    UpdateFormTitle();
}

void Imagen::PrintImage()
{
    Viewer viewer(this);
    viewer.bExportOnlyPdf = true;
    // The source gives the comment as the list holds it now; the one in m_loaded dates from the
    // last ShowPicture and serves only when no source is set.
    const QString comment = m_source ? m_source().sComentario : m_loaded.sComentario;
    // The report gets the path of a file and not the canvas, so the drawing is saved first,
    // without a question. An empty path, from a failed save or a missing row, ends the printing.
    const QString path = SaveImage();
    if (path.isEmpty())
        return;
    QString file = QStringLiteral("Imagen.xml");
    viewer.ShowXml(file, {QStringLiteral("_Principal")}, {QString()},
                   {QStringLiteral("lblTitulo"), QStringLiteral("Imagen")}, {comment, path});
}

void Imagen::UpdateFormTitle()
{
    // The title is taken from sImagePath, so callers set the path first; an empty one names the
    // picture as new.
    const QString title = m_model->sImagePath.isEmpty()
                              ? translated("Imagenes") + QStringLiteral(" - ") + translated("Nueva")
                              : QStringLiteral("Imagenes - ") + m_model->sImagePath;
    setWindowTitle(title);
}

// ---------------------------------------------------------------- effects and filters

void Imagen::ImageEffect(qint32 nEffect, float sngResizeFactor, float sngRotateAngle)
{
    try {
        BusyCursor::set(true);
        m_model->ImageEffect(nEffect, sngResizeFactor, sngRotateAngle);
        BusyCursor::set(false);
    } catch (const Q4Error&) {
        BusyCursor::set(false);
        G::ErrorLog(QStringLiteral("Imagen::ImageEffect"));
    }
}

void Imagen::ImageFilter(qint32 nFilter, qint32 X, qint32 Y)
{
    try {
        // Only both coordinates at -1 stand for the whole picture. A call for a single point
        // leaves the cursor alone, since switching it for each point of a stroke would make it
        // flicker.
        const bool whole = X == -1 && Y == -1;
        if (whole)
            BusyCursor::set(true);
        m_model->ImageFilter(nFilter, X, Y);
        if (whole)
            BusyCursor::set(false);
    } catch (const Q4Error&) {
        BusyCursor::set(false);
        G::ErrorLog(QStringLiteral("Imagen::ImageFilter"));
    }
}

void Imagen::ShowOptions(quint8 nPanel)
{
    // The panel number is stored before the dialog is built. exec returns only once the dialog is
    // closed, so the local object lives as long as it is needed.
    m_model->nOptionsPanel = nPanel;
    Options options(*this, this);
    options.exec();
}

// ---------------------------------------------------------------- tools

void Imagen::optTools_MouseDown(qint16 nIndex)
{
    // Pending text is drawn before ChooseTool, while the tool it was typed with is still the
    // current one.
    if (txtText->isVisible())
        commitText();
    m_model->ChooseTool(nIndex);
    optTools[nIndex]->setChecked(true);
    showPanelsOfTool();
    ChangePaintCursor();
    if (m_model->nTool == ImagenModel::tl_PincelFiltro) {
        const std::optional<QString> answer =
            Notice::input(translated("filtros"), translated("¿Qué filtro desea aplicar? (0-13)"));
        // A cancelled question selects filter 0 and does not keep the filter used before.
        m_model->nBrushFilter = answer ? RoundEven(vbVal(*answer)) : 0;
    }
    m_canvas->setFocus();
}

void Imagen::showPanelsOfTool()
{
    const ToolLook& look = kToolLooks[std::size_t(m_model->nTool)];
    m_ui->fraOptDot->setVisible(look.penSizes);
    m_ui->fraOptFill->setVisible(look.fillModes);
    m_ui->fraBrush->setVisible(look.brushShapes);
}

QCursor Imagen::PaintCursor(const QString& name)
{
    for (const HotSpot& spot : kHotSpots) {
        if (name != QLatin1String(spot.name))
            continue;
        QSvgRenderer renderer(QStringLiteral(":/cursors/") + name + QStringLiteral(".svg"));
        QPixmap picture(32, 32);
        // A new pixmap has undefined contents, so it is cleared before the drawing. The painter is
        // ended before the cursor is made, because it must not be active on a pixmap that is being
        // copied.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer.render(&painter);
        painter.end();
        return QCursor(picture, spot.x, spot.y);
    }
    return QCursor(Qt::ArrowCursor);
}

void Imagen::ChangePaintCursor()
{
    const char* name = kToolLooks[std::size_t(m_model->nTool)].cursor;
    m_canvas->setCursor(name ? PaintCursor(QLatin1String(name)) : QCursor(Qt::ArrowCursor));
}

void Imagen::refreshButtons()
{
    const bool selection = m_model->SelectionShown();
    for (const char* name : {"Cut_NN", "Copy_NN", "Delete_NN", "Crop_NN"})
        findChild<QToolButton*>(QLatin1String(name))->setEnabled(selection);
    findChild<QToolButton*>(QStringLiteral("Undo_NN"))->setEnabled(m_model->CanUndo());
    findChild<QToolButton*>(QStringLiteral("Redo_NN"))->setEnabled(m_model->CanRedo());
    showSwatches();
}

void Imagen::refreshCanvas()
{
    m_canvas->followPicture();
    showSwatches();
}

void Imagen::showSwatches()
{
    paintSwatch(lblForeColor, m_model->nForeColor);
    paintSwatch(lblFillColor, m_model->nFillColor);
}

void Imagen::colourSwatchPressed(int index, Qt::MouseButton button)
{
    const qint32 colour = kSwatches[std::size_t(index)];
    if (button == Qt::LeftButton)
        m_model->nForeColor = colour;
    else if (button == Qt::RightButton)
        m_model->nFillColor = colour;
    showSwatches();
    m_canvas->update();
}

// A cancelled dialog gives the colour it held before, black the first time.
void Imagen::chooseColour(bool bFore)
{
    // One m_dialogColor serves both swatches. The dialog therefore opens on the colour last
    // accepted for either of them, not on the colour of the swatch that was double-clicked.
    QColorDialog dialog(PixelSurface::ToQColor(m_dialogColor), this);
    dialog.setObjectName(QStringLiteral("cdlColor"));
    if (dialog.exec() == QDialog::Accepted)
        m_dialogColor = PixelSurface::FromQColor(dialog.selectedColor());
    (bFore ? m_model->nForeColor : m_model->nFillColor) = m_dialogColor;
    showSwatches();
    m_canvas->update();
}

void Imagen::chooseFont()
{
    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(&accepted, m_model->font, this, translated("Letras"));
    if (!accepted)
        return;
    // The box, its measuring label and the model take the font together, and the box is measured
    // again because its text may now need another size.
    m_model->font = chosen;
    txtText->setFont(chosen);
    lblTextSize->setFont(chosen);
    sizeTextBox(QStringLiteral("M"));
}

// ---------------------------------------------------------------- view

QPoint Imagen::CanvasOffsetTwips() const
{
    // The offset is negative because scrolling to the right moves the canvas to the left: ScrollH
    // at 30 puts the canvas at x = -300 twips.
    return QPoint(-kScrollUnit * m_ui->ScrollH->value(), -kScrollUnit * m_ui->ScrollV->value());
}

void Imagen::scrollChanged()
{
    const QPoint twips = CanvasOffsetTwips();
    m_canvas->move(RoundEven(twips.x() / double(kTwips)), RoundEven(twips.y() / double(kTwips)));
    // The handles are siblings of the canvas and not its children, so they do not move along with
    // it.
    AdjustPaintResizeBox();
}

// The scroll bars reach as far as the canvas passes its viewport, in units
// of 10 twips.
void Imagen::Form_Resize()
{
    if (isMinimized() || !m_ui->ScrollH)
        return;
    const QSize canvas = m_model->CanvasSize() * kTwips;
    const QSize view = m_ui->Picture1->size() * kTwips;
    // A canvas 3000 twips higher than the view gives a maximum of 300; one that fits gives a
    // negative difference, which qMax turns into 0.
    m_ui->ScrollV->setMaximum(qMax(0, RoundEven((canvas.height() - view.height()) / double(kScrollUnit))));
    m_ui->ScrollH->setMaximum(qMax(0, RoundEven((canvas.width() - view.width()) / double(kScrollUnit))));
    // Called outright because valueChanged stays silent when the new range leaves the value as it
    // was, while the handles may still have to move.
    scrollChanged();
}

void Imagen::scrollToZoomed(QPoint twips)
{
    const auto centre = [](QScrollBar* bar, double at, double canvas, double visible) {
        if (bar->maximum() <= 0 || canvas <= visible)
            return;
        // Sets the bar so that the point comes to the middle of the view. With a canvas of 9000, a
        // view of 3000, a maximum of 600 and the point at 6000, (6000 - 1500) / 6000 * 600 = 450,
        // so the view runs from 4500 to 7500. The early return above keeps the divisor over zero.
        const double value = (at - visible / 2.0) / (canvas - visible) * bar->maximum();
        bar->setValue(qBound(0, RoundEven(value), bar->maximum()));
    };
    // The zoom has changed the canvas size, so the scroll ranges are worked out anew before the
    // positions are reckoned from their maxima.
    Form_Resize();
    const QSize canvas = m_model->CanvasSize() * kTwips;
    const QSize view = m_ui->Picture1->size() * kTwips;
    centre(m_ui->ScrollH, twips.x(), canvas.width(), view.width());
    centre(m_ui->ScrollV, twips.y(), canvas.height(), view.height());
    m_canvas->setFocus();
}

void Imagen::AdjustPaintResizeBox()
{
    const QRect canvas = m_canvas->geometry();
    picPaintResize_NN[0]->move(canvas.left() + canvas.width(), canvas.top() + canvas.height() / 2);
    picPaintResize_NN[1]->move(canvas.left() + canvas.width() / 2, canvas.top() + canvas.height());
    picPaintResize_NN[2]->move(picPaintResize_NN[0]->x(), picPaintResize_NN[1]->y());
    // The handles are offered only at zoom 1, where a pixel dragged on the screen is a pixel of
    // the picture.
    const bool shown = m_model->sngZoom == 1.0f;
    for (QWidget* handle : picPaintResize_NN) {
        handle->setVisible(shown);
        // The canvas is a sibling in the same viewport, so the handles are raised to stay above
        // it.
        handle->raise();
    }
}

// ---------------------------------------------------------------- mouse and keys

bool Imagen::eventFilter(QObject* watched, QEvent* event)
{
    // The canvas and the text box get their events whole. The result tells Qt whether to stop the
    // event, so their handlers return false for what the widget must still see, such as painting
    // and typed letters.
    try {
        if (watched == m_canvas)
            return canvasMouse(event);
        if (watched == txtText)
            return textBoxEvent(event);
        for (int i = 0; i < 3; ++i)
            if (watched == picPaintResize_NN[std::size_t(i)])
                return handleMouse(i, event);
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (auto* button = qobject_cast<QAbstractButton*>(watched); button && optTools.contains(button)) {
                if (mouse->button() == Qt::LeftButton)
                    optTools_MouseDown(qint16(button->property("Index").toInt()));
                return true;
            }
            if (auto* label = qobject_cast<QLabel*>(watched); label && lblColor.contains(label)) {
                colourSwatchPressed(label->property("Index").toInt(), mouse->button());
                return true;
            }
        }
        if (event->type() == QEvent::MouseButtonDblClick && (watched == lblForeColor || watched == lblFillColor)) {
            chooseColour(watched == lblForeColor);
            return true;
        }
    } catch (const Q4Error&) {
        // Errors are logged here and kept out of Qt's event dispatch; returning true ends the
        // failed event, so no other handler acts on it.
        G::ErrorLog(QStringLiteral("Imagen::") + watched->objectName() + QStringLiteral("_MouseDown"));
        return true;
    }
    return ScreenWidget::eventFilter(watched, event);
}

bool Imagen::canvasMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    case QEvent::KeyRelease: {
        // Return acts on the release of the key. After Return in the text box the focus is already
        // back on the canvas, so the release of that same key arrives here as well.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            m_model->FinishPending();
        return false;
    }
    default:
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint();
    const qint16 shift = shiftOf(mouse->modifiers());
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double click on the floating selection belongs to the selection,
        // which does nothing with it.
        if (!(m_model->SelectionShown() && m_model->SelectionRect().contains(p)))
            m_model->FinishPending();
        // Returning here keeps the double click out of the switch below, whose default case would
        // take it for a release.
        return true;
    }
    // The floating selection and the curve's handles lie over the canvas.
    if (m_model->SelectionShown() && (m_model->bSelectionMoving || (event->type() == QEvent::MouseButtonPress
                                                                    && m_model->SelectionRect().contains(p))))
        return selectionMouse(event);
    // m_bezierDragged holds the index of the handle in hand, -1 for none. As with the selection, a
    // drag keeps its handle wherever the mouse goes until the release.
    if (m_bezierDragged >= 0 || (event->type() == QEvent::MouseButtonPress && m_model->BezierHandleAt(p) >= 0)) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_bezierDragged = m_model->BezierHandleAt(p);
            m_bezierGrab = p;
            m_model->bDragging = true;
        } else if (event->type() == QEvent::MouseMove) {
            // Each move hands over only the step since the last event, so the grab point follows
            // the mouse: from 10, moves to 13 and 15 pass 3 and 2. With a fixed grab point the way
            // already made would be added again.
            m_model->MoveBezierHandle(m_bezierDragged, p - m_bezierGrab);
            m_bezierGrab = p;
        } else {
            m_bezierDragged = -1;
            m_model->bDragging = false;
        }
        return true;
    }
    // handMouse reads bDragging but does not set it, so the event goes on to the model's own
    // handlers as well.
    if (m_model->nTool == ImagenModel::tl_Mano)
        handMouse(event, p);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (m_model->nTool == ImagenModel::tl_Texto && mouse->button() == Qt::LeftButton)
            startText(p);
        m_model->MouseDown(p, mouse->button(), shift);
        // The press may have changed a colour in the model, as the colour picker does, so the
        // swatches are painted again.
        showSwatches();
        break;
    case QEvent::MouseMove:
        m_model->MouseMove(p, shift);
        break;
    default:
        if (mouse->button() == Qt::LeftButton)
            m_model->MouseUp(p, shift);
        break;
    }
    return true;
}

bool Imagen::selectionMouse(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
        m_model->SelectionMouseDown(p, shiftOf(mouse->modifiers()));
    else if (event->type() == QEvent::MouseMove)
        m_model->SelectionMouseMove(p);
    else if (event->type() == QEvent::MouseButtonRelease)
        m_model->SelectionMouseUp();
    // The event ends here whichever button it was, so the current tool does not draw beneath the
    // selection.
    return true;
}

// The hand drags the view: the scroll bars follow the mouse's way from the
// press, reckoned in twips of the viewport.
void Imagen::handMouse(QEvent* event, QPoint pixel)
{
    ImagenModel& m = *m_model;
    const QPoint canvas = CanvasOffsetTwips();
    const QPoint at = pixel * kTwips;
    if (event->type() == QEvent::MouseButtonPress) {
        // The mouse position is relative to the canvas, which moves while the view is dragged.
        // Adding the canvas offset gives a point of the viewport, which stays comparable from one
        // event to the next.
        m.nX1 = at.x() + canvas.x();
        m.nY1 = at.y() + canvas.y();
        m.nGrabX = canvas.x();
        m.nGrabY = canvas.y();
        return;
    }
    if (event->type() != QEvent::MouseMove || !m.bDragging)
        return;
    const auto follow = [](QScrollBar* bar, qint32 grab, qint32 pressed, qint32 left, qint32 now) {
        if (bar->maximum() <= 0)
            return;
        // target is where the canvas edge should be: its place at the press plus the way of the
        // mouse. With grab -300, pressed 1000, left -300 and now 1150, the mouse is at 850 in the
        // viewport, 150 to the left, so target is -450.
        const qint32 target = grab - (pressed - (left + now));
        const qint32 value = RoundEven(double(left - target) / kTwips + bar->value());
        bar->setValue(qBound(bar->minimum(), value, bar->maximum()));
    };
    follow(m_ui->ScrollH, m.nGrabX, m.nX1, canvas.x(), at.x());
    follow(m_ui->ScrollV, m.nGrabY, m.nY1, canvas.y(), at.y());
}

bool Imagen::handleMouse(int index, QEvent* event)
{
    ImagenModel& m = *m_model;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove
        && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The position is relative to the handle, and the handle is moved with the canvas edge when
    // evtCanvasResized arrives. The distance from the grab point is thus the step still to be
    // made, not the whole way since the press, and the grab point stays fixed.
    const QPoint twips = mouse->position().toPoint() * kTwips;
    if (event->type() == QEvent::MouseButtonPress) {
        m.nGrabX = twips.x();
        m.nGrabY = twips.y();
        m.bDragging = true;
        m.bCanvasResized = false;
    } else if (event->type() == QEvent::MouseMove && m.bDragging) {
        const qint32 dx = index == 1 ? 0 : RoundEven((twips.x() - m.nGrabX) / double(kTwips));
        const qint32 dy = index == 0 ? 0 : RoundEven((twips.y() - m.nGrabY) / double(kTwips));
        m.ResizeCanvasBy(dx, dy);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m.EndCanvasResize();
    }
    return true;
}

// ---------------------------------------------------------------- text tool

void Imagen::startText(QPoint at)
{
    if (txtText->isVisible()) {
        // Keeps a loss of focus during the move from drawing the text at once; the box goes to the
        // new place with what was typed in it.
        m_textMoving = true;
        txtText->move(at);
    } else {
        QPalette palette = txtText->palette();
        palette.setColor(QPalette::Base, PixelSurface::ToQColor(kTextBoxColor));
        palette.setColor(QPalette::Text, PixelSurface::ToQColor(m_model->nForeColor));
        txtText->setPalette(palette);
        txtText->move(at);
        // sizeTextBox measures the text in the box, so the old text is cleared first; the empty
        // box then gets the width of one M and leaves room for the caret.
        txtText->clear();
        sizeTextBox(QStringLiteral("M"));
        txtText->show();
    }
    txtText->setFocus();
    m_textMoving = false;
}

void Imagen::sizeTextBox(const QString& suffix)
{
    // The suffix is room to spare. A key press is seen before the letter is inserted, so with AB
    // in the box and C pressed the label measures ABM; on the release it measures ABCO. Without it
    // the text would scroll inside the box while typing.
    lblTextSize->setText(txtText->text() + suffix);
    lblTextSize->adjustSize();
    txtText->resize(lblTextSize->size() + QSize(4, 4));
}

void Imagen::commitText()
{
    const QString text = txtText->text();
    // Hidden before the text is drawn, so that the FocusOut this causes finds the box no longer
    // visible and does not commit the same text twice.
    txtText->hide();
    m_model->CommitText(txtText->pos(), text);
}

bool Imagen::textBoxEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commitText();
            m_canvas->setFocus();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Hiding the box without commitText discards the text, and the FocusOut that follows
            // ignores a hidden box.
            txtText->hide();
            m_canvas->setFocus();
            return true;
        }
        sizeTextBox(QStringLiteral("M"));
        return false;
    }
    case QEvent::KeyRelease:
        sizeTextBox(QStringLiteral("O"));
        return false;
    case QEvent::MouseButtonDblClick:
        commitText();
        m_canvas->setFocus();
        return true;
    case QEvent::FocusOut: {
        // A press on the canvas while the box is shown moves the box there.
        const bool toCanvas = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason
                              && m_canvas->underMouse();
        // Losing the focus to another control draws the text, so it is not lost when the user goes
        // to another part of the window. A hidden box has already been committed or dropped.
        if (txtText->isVisible() && !m_textMoving && !toCanvas)
            commitText();
        m_textMoving = false;
        return false;
    }
    default:
        return false;
    }
}
