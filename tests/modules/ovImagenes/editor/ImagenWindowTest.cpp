// The editor window offscreen on both engines: the list's picture through
// its source, the buttons by their names, the question before another
// picture, the report, the options window.
#include "EditorPictures.h"

#include "ClinicFixture.h"
#include "NoticeLog.h"
#include "TestWidgets.h"
#include "ViewerRecorder.h"

#include "Imagen.h"
#include "ImagenCanvas.h"
#include "ImagenModel.h"
#include "Options.h"

#include "G.h"
#include "Mainform.h"

#include "ImageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QImageReader>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace EditorPictures;

namespace {

constexpr qint32 kWhite = ImagenModel::kBackColor;

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class ImagenWindow : public ClinicFixture
{
protected:
    void SetUp() override
    {
        ClinicFixture::SetUp();
        if (HasFatalFailure())
            return;
        filled(40, 30, 0x00FF00).save(picturePath(7), "BMP");
        m_current = {7, picturePath(7), QStringLiteral("Radiografía")};
        m_host = std::make_unique<Mainform>([this]() -> QWidget* {
            auto* editor = new Imagen;
            editor->setPictureSource([this]() { return m_current; });
            return editor;
        });
        m_host->resize(1000, 700);
        m_host->show();
        settle();
        m_editor = qobject_cast<Imagen*>(m_host->MainScreen());
        ASSERT_NE(m_editor, nullptr);
        m_editor->ShowPicture(m_current);
        settle();
    }
    void TearDown() override
    {
        if (m_editor)
            m_editor->Model().bChanged = false;
        m_host.reset();
        settle();
        ClinicFixture::TearDown();
    }
    static QString picturePath(qint32 id)
    {
        return QDir(G::gsPicsPath).filePath(QStringLiteral("IMG") + QString::number(id).rightJustified(5, QLatin1Char('0')));
    }
    QWidget* canvas() const { return TestWidgets::child<ImagenCanvas>(m_editor.data(), "picPaint_NN"); }
    QAbstractButton* button(const char* name) const
    {
        return TestWidgets::child<QAbstractButton>(m_editor.data(), name);
    }
    QAbstractButton* tool(int index) const
    {
        return TestWidgets::child<QAbstractButton>(m_editor.data(), "optTools", index);
    }
    void chooseTool(int index) { QTest::mousePress(tool(index), Qt::LeftButton); }
    // Presses far enough apart not to make a double click, which would
    // finish the tool's work.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        if (m_sinceRelease.isValid() && m_sinceRelease.elapsed() <= QApplication::doubleClickInterval())
            QTest::qWait(QApplication::doubleClickInterval() + 50 - int(m_sinceRelease.elapsed()));
        QTest::mousePress(canvas(), Qt::LeftButton, keys, from, QApplication::doubleClickInterval() + 50);
        QTest::mouseMove(canvas(), to);
        QTest::mouseRelease(canvas(), Qt::LeftButton, keys, to);
        m_sinceRelease.start();
    }
    QElapsedTimer m_sinceRelease;
    // A picture of the window for a person to look at, when asked for.
    static void keepPicture(QWidget* window, const char* name)
    {
        const QString dir = qEnvironmentVariable("ORVELA_SCREENSHOTS");
        if (!dir.isEmpty())
            window->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }
    qint32 shown(int x, int y) const { return at(m_editor->Model().Canvas(), x, y); }

    Imagen::Picture m_current;
    std::unique_ptr<Mainform> m_host;
    QPointer<Imagen> m_editor;  // gone once the editor closed
};

} // namespace

TEST_P(ImagenWindow, ShowsTheListsPictureAndKeepsDrawingWhileTheRowStays)
{
    EXPECT_EQ(m_editor->LoadedId(), 7);
    EXPECT_EQ(m_editor->Model().CanvasSize(), QSize(40, 30));
    EXPECT_EQ(canvas()->size(), QSize(40, 30));
    QWidget* corner = TestWidgets::child(m_editor.data(), "picPaintResize_NN", 2);
    EXPECT_EQ(corner->pos(), QPoint(40, 30)) << "the corner handle sits at the canvas's corner";
    EXPECT_TRUE(corner->isVisible());
    EXPECT_FALSE(button("Undo_NN")->isEnabled());
    EXPECT_FALSE(button("Copy_NN")->isEnabled());
    EXPECT_TRUE(button("Paste_NN")->isEnabled());
    drag(QPoint(5, 5), QPoint(20, 5));
    EXPECT_EQ(shown(10, 5), 0x000000);
    EXPECT_TRUE(button("Undo_NN")->isEnabled());

    m_editor->ShowPicture(m_current);  // back from the list on the same row
    EXPECT_EQ(shown(10, 5), 0x000000) << "the drawing stays";
    EXPECT_TRUE(m_editor->bChanged());

    QTest::mouseClick(button("Undo_NN"), Qt::LeftButton);
    EXPECT_EQ(shown(10, 5), 0x00FF00);
    EXPECT_TRUE(button("Redo_NN")->isEnabled());
    EXPECT_FALSE(button("Undo_NN")->isEnabled());
}

// Another row asks first and files the drawing under the row it was made
// on; a row without its file starts an empty picture.
TEST_P(ImagenWindow, AnotherRowAsksAndSavesToTheIdLoaded)
{
    NoticeLog log;
    drag(QPoint(5, 5), QPoint(20, 5));
    m_current = {8, picturePath(8), QString()};
    m_editor->ShowPicture(m_current);
    EXPECT_TRUE(log.contains(QStringLiteral("¿Desea grabar los cambios?"))) << log.text().toStdString();
    const QImage saved(picturePath(7));
    EXPECT_EQ(at(saved, 10, 5), 0x000000);
    EXPECT_FALSE(QFile::exists(picturePath(8)));
    EXPECT_EQ(m_editor->LoadedId(), 8);
    EXPECT_EQ(countOf(m_editor->Model().Canvas(), kWhite), m_editor->Model().CanvasSize().width()
                                                               * m_editor->Model().CanvasSize().height());
    EXPECT_FALSE(m_editor->bChanged());

    // saving now writes the new row's file, as a bitmap without extension
    drag(QPoint(1, 1), QPoint(3, 1));
    EXPECT_EQ(m_editor->SaveImage(), picturePath(8));
    EXPECT_EQ(QImageReader(picturePath(8)).format(), "bmp");
}

TEST_P(ImagenWindow, WithoutARowNothingIsLoadedOrSaved)
{
    m_current = {0, QString(), QString()};
    m_editor->ShowPicture(m_current);
    EXPECT_EQ(m_editor->LoadedId(), 7);
    Imagen fresh;
    fresh.show();
    settle();
    EXPECT_EQ(fresh.LoadedId(), 0);
    EXPECT_TRUE(fresh.SaveImage().isEmpty());
    EXPECT_FALSE(QFile::exists(picturePath(0)));
}

TEST_P(ImagenWindow, AFileThatIsNoPictureSaysSoAndStartsEmpty)
{
    NoticeLog log;
    QFile notes(picturePath(9));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    m_editor->ShowPicture({9, picturePath(9), QString()});
    EXPECT_TRUE(log.contains(QStringLiteral("La imagen que ha seleccionado no es de un tipo válido.")));
    EXPECT_EQ(shown(0, 0), kWhite);
}

// The report gets the row's comment and the saved file; a floating
// selection is placed before the save, not lost with its frame.
TEST_P(ImagenWindow, PrintPlacesTheSelectionAndHandsTheReportItsPicture)
{
    ViewerRecorder recorder;
    chooseTool(ImagenModel::tl_Seleccion);
    drag(QPoint(1, 1), QPoint(12, 12));  // (0, 0) would be the canvas's centre to QTest
    ASSERT_TRUE(button("Copy_NN")->isEnabled());
    drag(QPoint(5, 5), QPoint(30, 20));
    keepPicture(m_host.get(), "Imagen");
    QTest::mousePress(TestWidgets::child<ImageBox>(m_editor.data(), "Imprimir_NA"), Qt::LeftButton);
    const Viewer::ShowXmlCall call = recorder.last();
    EXPECT_EQ(call.sFileName, QStringLiteral("Imagen.xml"));
    EXPECT_EQ(call.subreports, QStringList{QStringLiteral("_Principal")});
    EXPECT_EQ(call.labels, (QStringList{QStringLiteral("lblTitulo"), QStringLiteral("Imagen")}));
    EXPECT_EQ(call.labelValues, (QStringList{QStringLiteral("Radiografía"), picturePath(7)}));
    const QImage saved(picturePath(7));
    EXPECT_EQ(at(saved, 5, 5), kWhite) << "the hole the selection left";
    EXPECT_EQ(at(saved, 30, 20), 0x00FF00) << "the selection placed";
    EXPECT_EQ(at(saved, 36, 26), 0x00FF00);
    EXPECT_FALSE(button("Copy_NN")->isEnabled());
}

TEST_P(ImagenWindow, ClosingAsksAndSaves)
{
    drag(QPoint(5, 5), QPoint(20, 5));
    m_editor->CloseEditor();
    settle();
    EXPECT_TRUE(m_editor.isNull() || !m_editor->isVisible());
    EXPECT_EQ(at(QImage(picturePath(7)), 10, 5), 0x000000);
}

// A selection moved and not yet placed is a change: closing asks and the
// saved picture holds it where it was left.
TEST_P(ImagenWindow, ClosingWithAMovedSelectionKeepsIt)
{
    NoticeLog log;
    chooseTool(ImagenModel::tl_Seleccion);
    drag(QPoint(1, 1), QPoint(12, 12));
    drag(QPoint(5, 5), QPoint(30, 20));
    m_editor->CloseEditor();
    settle();
    EXPECT_TRUE(log.contains(QStringLiteral("¿Desea grabar los cambios?")));
    const QImage saved(picturePath(7));
    EXPECT_EQ(at(saved, 5, 5), kWhite);
    EXPECT_EQ(at(saved, 30, 20), 0x00FF00);
}

// The right handle dragged left past the canvas's left edge stops before
// the width reaches zero; the drag is one undo step.
TEST_P(ImagenWindow, ResizeHandlesGrowAndShrinkTheCanvas)
{
    QWidget* right = TestWidgets::child(m_editor.data(), "picPaintResize_NN", 0);
    QWidget* corner = TestWidgets::child(m_editor.data(), "picPaintResize_NN", 2);
    QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseMove(corner, QPoint(21, 11));
    QTest::mouseRelease(corner, Qt::LeftButton, {}, QPoint(21, 11));
    EXPECT_EQ(m_editor->Model().CanvasSize(), QSize(60, 40));
    EXPECT_EQ(shown(55, 35), kWhite) << "new area shows the background";
    EXPECT_TRUE(button("Undo_NN")->isEnabled());

    QTest::mousePress(right, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseMove(right, QPoint(-200, 1));
    QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(-200, 1));
    EXPECT_EQ(m_editor->Model().CanvasSize(), QSize(60, 40));
    QTest::mousePress(right, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseMove(right, QPoint(-58, 1));
    QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(-58, 1));
    EXPECT_EQ(m_editor->Model().CanvasSize(), QSize(1, 40));
    m_editor->Model().Undo();
    EXPECT_EQ(m_editor->Model().CanvasSize(), QSize(60, 40));
}

TEST_P(ImagenWindow, ToolsShowTheirPanelsAndCursors)
{
    struct Case
    {
        int tool;
        bool dots, fills, brushes;
    };
    const Case cases[] = {
        {ImagenModel::tl_Lapiz, true, false, false},   {ImagenModel::tl_Rectangulo, true, true, false},
        {ImagenModel::tl_Pincel, true, false, true},   {ImagenModel::tl_Zoom, false, false, false},
        {ImagenModel::tl_Poligono, true, true, false},
    };
    for (const Case& c : cases) {
        chooseTool(c.tool);
        EXPECT_EQ(m_editor->Model().nTool, c.tool);
        for (const auto& [panel, shown] : {std::pair{"fraOptDot", c.dots}, {"fraOptFill", c.fills}, {"fraBrush", c.brushes}})
            EXPECT_EQ(TestWidgets::child<QFrame>(m_editor.data(), panel)->isVisibleTo(m_editor), shown)
                << c.tool << " " << panel;
        EXPECT_NE(canvas()->cursor().shape(), Qt::ArrowCursor) << c.tool;
        if (c.tool == ImagenModel::tl_Pincel)
            keepPicture(m_host.get(), "ImagenPincel");
        if (c.tool == ImagenModel::tl_Rectangulo)
            keepPicture(m_host.get(), "ImagenRectangulo");
    }
    chooseTool(ImagenModel::tl_Curva);
    EXPECT_EQ(canvas()->cursor().shape(), Qt::ArrowCursor);
    // the filter brush asks its filter; no answer gives 0
    chooseTool(ImagenModel::tl_PincelFiltro);
    EXPECT_EQ(m_editor->Model().nBrushFilter, 0);

    // a right press on a swatch sets the fill colour, a left one the fore colour
    QLabel* red = TestWidgets::child<QLabel>(m_editor.data(), "lblColor", 5);
    QTest::mousePress(red, Qt::RightButton);
    EXPECT_EQ(m_editor->Model().nFillColor, 0x0000FF);
    QTest::mousePress(red, Qt::LeftButton);
    EXPECT_EQ(m_editor->Model().nForeColor, 0x0000FF);
}

TEST_P(ImagenWindow, OptionsButtonsActOnTheEditor)
{
    struct Style
    {
        const char* button;
        qint16 drawStyle;
        qint16 fillStyle;
    };
    const Style styles[] = {
        {"SolidoBorde_BT", 0, -1},        {"Guiones_BT", 1, -1},           {"Puntos_BT", 2, -1},
        {"GuionesPuntos_BT", 3, -1},      {"GuionesPuntosPuntos_BT", 4, -1}, {"Solido_BT", -1, 0},
        {"LineaHorizontal_BT", -1, 2},    {"LineaVertical_BT", -1, 3},     {"HaciaArribaDiagonal_BT", -1, 4},
        {"HaciaAbajoDiagonal_BT", -1, 5}, {"Cruces_BT", -1, 6},            {"CrucesDiagonales_BT", -1, 7},
    };
    ImagenModel& model = m_editor->Model();
    for (const Style& s : styles) {
        model.nDrawStyle = model.nInsideFillStyle = 9;
        Options options(*m_editor, m_editor);
        options.Frm_evtButtonPressed(QLatin1String(s.button));
        EXPECT_EQ(model.nDrawStyle, s.drawStyle < 0 ? 9 : s.drawStyle) << s.button;
        EXPECT_EQ(model.nInsideFillStyle, s.fillStyle < 0 ? 9 : s.fillStyle) << s.button;
    }

    // "En 180º" mirrors both ways: two undo steps
    QImage marked = filled(40, 30, kWhite);
    PixelSurface(marked).PSet(0, 0, 0x0000FF);
    model.LoadImageFrom(marked);
    Options options(*m_editor, m_editor);
    options.Frm_evtButtonPressed(QStringLiteral("En180_BT"));
    EXPECT_EQ(shown(39, 29), 0x0000FF);
    model.Undo();
    EXPECT_EQ(shown(39, 0), 0x0000FF);
    model.Undo();
    EXPECT_EQ(shown(0, 0), 0x0000FF);

    model.nOptionsPanel = 2;
    Options rotation(*m_editor, m_editor);
    rotation.show();
    settle();
    keepPicture(&rotation, "OptionsRotacion");
    model.nOptionsPanel = 0;
    Options filters(*m_editor, m_editor);
    filters.show();
    settle();
    keepPicture(&filters, "OptionsFiltros");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(TestWidgets::child(&rotation, "FraTabGrid", i)->isVisibleTo(&rotation), i == 2) << i;
}

INSTANTIATE_TEST_SUITE_P(Engines, ImagenWindow, ::testing::Values(0, 1));
