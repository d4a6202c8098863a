/*
 * Turns a button press in the options window into one change on the editor, then closes the
 * window. The constructor gathers the panels and connects the frame's button event, Form_Load
 * picks the panel to show, and Frm_evtButtonPressed looks the button's name up in a table and runs
 * the entry it finds. Entries either start a filter or effect through Imagen or store a style in
 * its model. The table is keyed by the buttons' names, so a button renamed in the form must be
 * renamed here too.
 */
#include "Options.h"
#include "ui_Options.h"

#include "Imagen.h"
#include "ImagenModel.h"
#include "RasterDraw.h"

#include "G.h"

#include "Frm.h"
#include "PictureBox.h"
#include "Twips.h"

#include "Q4Error.h"

#include <QGroupBox>
#include <QLayout>
#include <QHash>

#include <functional>

namespace {

// The five panels, in the order of nOptionsPanel.
constexpr int kPanels = 5;

struct Action
{
    std::function<void(Imagen&)> run;
};

// Entries capture their numbers by value and receive the editor only when run, so the table refers
// to no window or editor and can outlive both.
QHash<QString, Action> buttonActions()
{
    const auto filter = [](qint32 n) { return Action{[n](Imagen& e) { e.ImageFilter(n); }}; };
    // The factor travels in the second argument with the angle at 0; rotate does the reverse.
    const auto resize = [](float f) { return Action{[f](Imagen& e) { e.ImageEffect(mdlEffect::eff_Resize, f, 0.0f); }}; };
    const auto rotate = [](float a) { return Action{[a](Imagen& e) { e.ImageEffect(mdlEffect::eff_Rotate, 0.0f, a); }}; };
    // This one and fill only store a number in the model; they call no filter or effect.
    const auto border = [](qint16 s) { return Action{[s](Imagen& e) { e.Model().nDrawStyle = s; }}; };
    const auto fill = [](qint16 s) { return Action{[s](Imagen& e) { e.Model().nInsideFillStyle = s; }}; };
    return {
        {QStringLiteral("BlancoNegro_BT"), filter(mdlFilter::flt_BlancoNegro)},
        {QStringLiteral("Blur_BT"), filter(mdlFilter::flt_Blur)},
        {QStringLiteral("ReemplazarColor_BT"), filter(mdlFilter::flt_ReemplazarColor)},
        {QStringLiteral("Brillo_BT"), filter(mdlFilter::flt_Brillo)},
        {QStringLiteral("Oscurecimiento_BT"), filter(mdlFilter::flt_Oscurecimiento)},
        {QStringLiteral("Lluvioso_BT"), filter(mdlFilter::flt_Lluvioso)},
        {QStringLiteral("Difuso_BT"), filter(mdlFilter::flt_Difuso)},
        {QStringLiteral("Empotrado_BT"), filter(mdlFilter::flt_Empotrado)},
        {QStringLiteral("BlancoNegroClaro_BT"), filter(mdlFilter::flt_BlancoNegroClaro)},
        {QStringLiteral("EscalaGrises_BT"), filter(mdlFilter::flt_EscalaGrises)},
        {QStringLiteral("InvertirColores_BT"), Action{[](Imagen& e) { e.ImageEffect(mdlEffect::eff_Invert); }}},
        {QStringLiteral("ResaltarBordes_BT"), filter(mdlFilter::flt_ResaltarBordes)},
        {QStringLiteral("Nieve_BT"), filter(mdlFilter::flt_Nieve)},
        {QStringLiteral("Ondas_BT"), filter(mdlFilter::flt_Ondas)},
        {QStringLiteral("En25_BT"), resize(0.25f)},
        {QStringLiteral("En50_BT"), resize(0.5f)},
        {QStringLiteral("En75_BT"), resize(0.75f)},
        {QStringLiteral("En125_BT"), resize(1.25f)},
        {QStringLiteral("En150_BT"), resize(1.5f)},
        {QStringLiteral("En175_BT"), resize(1.75f)},
        {QStringLiteral("En200_BT"), resize(2.0f)},
        {QStringLiteral("En45_BT"), rotate(45.0f)},
        {QStringLiteral("En90_BT"), rotate(90.0f)},
        {QStringLiteral("En135_BT"), rotate(135.0f)},
        {QStringLiteral("En180_BT"), Action{[](Imagen& e) {
             // Two mirrors make a half turn: in a 4 by 3 picture, pixel (0, 0) moves to (3, 0) and
             // then to (3, 2).
             e.ImageEffect(mdlEffect::eff_MirrorLeftRight);
             e.ImageEffect(mdlEffect::eff_MirrorTopBottom);
         }}},
        {QStringLiteral("En225_BT"), rotate(225.0f)},
        {QStringLiteral("En270_BT"), rotate(270.0f)},
        {QStringLiteral("En315_BT"), rotate(315.0f)},
        // Each style button sets the style its caption names.
        {QStringLiteral("SolidoBorde_BT"), border(RasterDraw::ds_Solid)},
        {QStringLiteral("Guiones_BT"), border(RasterDraw::ds_Dash)},
        {QStringLiteral("Puntos_BT"), border(RasterDraw::ds_Dot)},
        {QStringLiteral("GuionesPuntos_BT"), border(RasterDraw::ds_DashDot)},
        {QStringLiteral("GuionesPuntosPuntos_BT"), border(RasterDraw::ds_DashDotDot)},
        {QStringLiteral("Solido_BT"), fill(RasterDraw::fs_Solid)},
        {QStringLiteral("LineaHorizontal_BT"), fill(RasterDraw::fs_HorizontalLine)},
        {QStringLiteral("LineaVertical_BT"), fill(RasterDraw::fs_VerticalLine)},
        {QStringLiteral("HaciaAbajoDiagonal_BT"), fill(RasterDraw::fs_DownwardDiagonal)},
        {QStringLiteral("HaciaArribaDiagonal_BT"), fill(RasterDraw::fs_UpwardDiagonal)},
        {QStringLiteral("Cruces_BT"), fill(RasterDraw::fs_Cross)},
        {QStringLiteral("CrucesDiagonales_BT"), fill(RasterDraw::fs_DiagonalCross)},
    };
}

} // namespace

Options::Options(Imagen& editor, QWidget* parent)
    : SmallDialog(parent), m_ui(std::make_unique<Ui::Options>()), m_editor(editor)
{
    setObjectName(QStringLiteral("Options"));
    m_ui->setupUi(this);
    setupSmallFrame(m_ui->lblTitle, m_ui->TitleBarClose_NA, {});
    for (int i = 0; i < kPanels; ++i) {
        // The numbered name has to be looked up before the shared name replaces it; afterwards the
        // number lives on in the Index property and in the position within the list. The form must
        // supply a QGroupBox with a layout for each number from 0 to 4.
        QWidget* panel = findChild<QGroupBox*>(QStringLiteral("FraTabGrid_") + QString::number(i));
        panel->setObjectName(QStringLiteral("FraTabGrid"));
        panel->setProperty("Index", i);
        panel->layout()->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        FraTabGrid.append(panel);
    }
    frm()->setF12Windows(false);
    frm()->setStatusBar(false);
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) { Frm_evtButtonPressed(name); });
}

// Defaulted here, where ui_Options.h makes Ui::Options complete, because unique_ptr needs the full
// type to delete it.
Options::~Options() = default;

void Options::Form_Load()
{
    frm()->setReturnIsTab(G::gbReturnIsTab);
    // A number outside 0 to 4 matches no panel and leaves all of them hidden.
    const int shown = m_editor.Model().nOptionsPanel;
    for (int i = 0; i < FraTabGrid.size(); ++i)
        FraTabGrid[i]->setVisible(i == shown);
    // At 96 dots per inch a pixel is 15 twips, so 4005 twips are 267 pixels.
    const int side = Twips::toPixelsX(this, 4005);
    setMinimumWidth(side);
    // Comes last: hidden panels take no room in a layout, so the height follows the panel just
    // shown.
    adjustSize();
}

void Options::Frm_evtButtonPressed(const QString& sControlName)
{
    // Built at the first press and shared by every later window.
    static const QHash<QString, Action> actions = buttonActions();
    try {
        const auto found = actions.constFind(sControlName);
        if (found != actions.constEnd())
            found->run(m_editor);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Options::Frm_evtButtonPressed"));
    }
    // Stands after the try, so the window also closes for a name without an entry and after a
    // logged Q4Error.
    frm()->FormUnload();
}
