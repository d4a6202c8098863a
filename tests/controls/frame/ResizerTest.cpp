/*
 * Builds forms out of named controls, hands them to CResizer and checks in twips where the
 * controls land when the form changes size. The fixture owns the form; a test adds the children
 * first, then calls Setup, which takes the layout it finds as the design, and resizes after that.
 * The kind of widget, the suffix of its name and the list of exceptions decide which parts of a
 * place follow the form.
 */
#include "CResizer.h"
#include "ImageBox.h"
#include "PictureBox.h"
#include "Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

// The resizer over a screen whose controls it places itself, one control
// for every rule, its places checked in twips as the rules give them.
namespace {

struct Place
{
    const char* name;
    QRect design;   // pixels, on a form of 400 x 300
    QRect grown;    // pixels, on a form of 800 x 600
};

// At 96 dpi a pixel is 15 twips.
QRect inTwips(const QRect& pixels)
{
    return QRect(pixels.x() * 15, pixels.y() * 15, pixels.width() * 15, pixels.height() * 15);
}

QRect twipsOf(const QWidget* w)
{
    // The conversion uses the resolution of the widget, while inTwips multiplies by a fixed 15, so
    // the two agree only on a screen of 96 dpi. Positions are relative to the parent.
    return QRect(qRound(Twips::fromPixelsX(w, w->x())), qRound(Twips::fromPixelsY(w, w->y())),
                 qRound(Twips::fromPixelsX(w, w->width())), qRound(Twips::fromPixelsY(w, w->height())));
}

class ResizerTest : public ::testing::Test
{
protected:
    template <class W>
    W* add(const char* name, const QRect& pixels, QWidget* parent = nullptr)
    {
        // The parent owns the new widget, which is the form unless another is given. Tests look
        // the controls up again by name, so a name must be used once per form.
        auto* w = new W(parent ? parent : &form);
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(pixels);
        return w;
    }

    void build()
    {
        form.setObjectName(QStringLiteral("frmPrueba"));
        form.resize(400, 300);
        add<QLineEdit>("txtNombre_TX", {40, 20, 100, 20});
        add<QPlainTextEdit>("txtNotas_TX", {40, 60, 100, 40});
        add<QLabel>("lblNombre", {0, 20, 40, 20});
        add<QLabel>("lblFijo_NN", {200, 20, 40, 20});
        add<QLabel>("lblMueve_NR", {200, 60, 40, 20});
        add<QCheckBox>("chkActivo_TX", {200, 100, 60, 20});
        add<ImageBox>("Save_NA", {380, 0, 20, 20});
        add<PictureBox>("picFoto", {20, 150, 60, 40});
        add<PictureBox>("picFoto_NR", {100, 150, 60, 40});
        add<PictureBox>("picFoto_NH", {180, 150, 60, 40});
        add<PictureBox>("picAceptar_BT", {260, 150, 60, 20});
        add<PictureBox>("picFirma_DW", {260, 200, 60, 40});
        add<PictureBox>("picLogo_NN", {340, 200, 40, 40});
        add<QListWidget>("lstVisitas", {20, 200, 100, 80});
        auto* bar = add<QScrollBar>("vsbLista", {120, 200, 16, 80});
        bar->setOrientation(Qt::Vertical);
        add<QLineEdit>("txtExcluido_TX", {300, 100, 80, 20});
        auto* box = add<QGroupBox>("fraExcluido", {140, 200, 100, 60});
        add<QLineEdit>("txtDentro_TX", {10, 20, 80, 20}, box);
    }

    // The resizers are locals of the test bodies, so they are gone before this form and its
    // children are destroyed.
    QWidget form;
};

} // namespace

TEST_F(ResizerTest, ControlsFollowTheFormByTheirKindAndSuffix)
{
    build();
    CResizer resizer;
    // Two names are listed, yet three controls stay put: txtDentro_TX lies inside the excepted
    // frame and keeps its place with it.
    resizer.Setup(&form, QStringLiteral("txtExcluido_TX,fraExcluido"));
    form.show();
    EXPECT_EQ(resizer.designWidth(), 6000);
    EXPECT_EQ(resizer.designHeight(), 4500);

    // The form doubles, so a free control doubles its left, top, width and height. One-line
    // fields, labels and check boxes keep their height. _NN keeps everything, _NR and _DW move
    // without growing, _NH grows in height only and _BT in width only. _NA keeps its distance to
    // the right edge: 400 - 380 = 20 pixels, so it lands at 800 - 20 = 780. The vertical scroll
    // bar keeps its thickness of 16.
    const Place places[] = {
        {"txtNombre_TX", {40, 20, 100, 20}, {80, 40, 200, 20}},
        {"txtNotas_TX", {40, 60, 100, 40}, {80, 120, 200, 80}},
        {"lblNombre", {0, 20, 40, 20}, {0, 40, 80, 20}},
        {"lblFijo_NN", {200, 20, 40, 20}, {200, 20, 40, 20}},
        {"lblMueve_NR", {200, 60, 40, 20}, {400, 120, 40, 20}},
        {"chkActivo_TX", {200, 100, 60, 20}, {400, 200, 120, 20}},
        {"Save_NA", {380, 0, 20, 20}, {780, 0, 20, 20}},
        {"picFoto", {20, 150, 60, 40}, {40, 300, 120, 80}},
        {"picFoto_NR", {100, 150, 60, 40}, {200, 300, 60, 40}},
        {"picFoto_NH", {180, 150, 60, 40}, {360, 300, 60, 80}},
        {"picAceptar_BT", {260, 150, 60, 20}, {520, 300, 120, 20}},
        {"picFirma_DW", {260, 200, 60, 40}, {520, 400, 60, 40}},
        {"picLogo_NN", {340, 200, 40, 40}, {340, 200, 40, 40}},
        {"lstVisitas", {20, 200, 100, 80}, {40, 400, 200, 160}},
        {"vsbLista", {120, 200, 16, 80}, {240, 400, 16, 160}},
        {"txtExcluido_TX", {300, 100, 80, 20}, {300, 100, 80, 20}},
        {"fraExcluido", {140, 200, 100, 60}, {140, 200, 100, 60}},
        {"txtDentro_TX", {10, 20, 80, 20}, {10, 20, 80, 20}},
    };
    const auto check = [&](bool grown) {
        for (const Place& p : places) {
            SCOPED_TRACE(std::string(p.name) + (grown ? " grown" : " shrunk back"));
            const QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(p.name));
            // A control that is not found ends this pass of the check, not the whole test.
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(twipsOf(w), inTwips(grown ? p.grown : p.design));
        }
    };
    form.resize(800, 600);
    check(true);
    // Back at the design size each control must have its first place again to the twip, so
    // rounding must not pile up from one resize to the next.
    form.resize(400, 300);
    check(false);
}

TEST_F(ResizerTest, AFormNeverBecomesSmallerThanItsDesign)
{
    build();
    CResizer resizer;
    resizer.Setup(&form, QString());
    form.show();
    form.resize(300, 200);
    EXPECT_EQ(form.size(), QSize(400, 300));
    // Each direction is held on its own: the width of 500 is accepted while the height of 200 is
    // raised to 300.
    form.resize(500, 200);
    EXPECT_EQ(form.size(), QSize(500, 300));
}

TEST_F(ResizerTest, AFormWiderThanSixteenBitsOfTwips)
{
    // 3,000 pixels are 45,000 twips: beyond what 16-bit places hold.
    form.setObjectName(QStringLiteral("frmAncho"));
    form.resize(3000, 200);
    auto* right = add<QLineEdit>("txtDerecha_TX", {2400, 10, 500, 20});
    auto* tool = add<ImageBox>("Print_NA", {2950, 0, 20, 20});
    CResizer resizer;
    resizer.Setup(&form, QString());
    EXPECT_EQ(resizer.designWidth(), 45000);
    form.show();
    form.resize(3600, 240);
    // Both directions grow by 1.2: left 2400 becomes 2880 pixels or 43200 twips, top 10 becomes 12
    // or 180, width 500 becomes 600 or 9000. The tool button keeps its 50 pixels to the right
    // edge: 3600 - 50 = 3550, or 53250 twips.
    EXPECT_EQ(twipsOf(right), QRect(43200, 180, 9000, 300));
    EXPECT_EQ(twipsOf(tool), QRect(53250, 0, 300, 300));
    form.resize(3000, 200);
    EXPECT_EQ(twipsOf(right), QRect(36000, 150, 7500, 300));
}

TEST_F(ResizerTest, AFormSizedBeforeItShowsKeepsItsExceptions)
{
    build();
    CResizer resizer;
    resizer.Setup(&form, QStringLiteral("txtExcluido_TX"));
    // Qt holds back the resize event of a hidden widget until it is shown, so the resizer may
    // first hear of the new size during show. The exceptions given to Setup must still count then.
    form.resize(800, 600);
    form.show();
    EXPECT_EQ(twipsOf(form.findChild<QWidget*>(QStringLiteral("txtExcluido_TX"))), inTwips(QRect(300, 100, 80, 20)));
    EXPECT_EQ(twipsOf(form.findChild<QWidget*>(QStringLiteral("txtNombre_TX"))), inTwips(QRect(80, 40, 200, 20)));
}
