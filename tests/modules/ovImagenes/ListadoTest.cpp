// The picture list of a pet: its statement and file names, the rows of the
// pet on both engines, rows added, changed and deleted in place with their
// picture files, the editor asked only for a stored row, and the printed list.
#include "ImagenesFixture.h"
#include "ImagenesSql.h"
#include "Listado.h"

#include "Imagen.h"
#include "ImagenModel.h"

#include "G.h"
#include "Mainform.h"
#include "Viewer.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "Q4Error.h"

#include "PrintRenderer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "TestWidgets.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Plain processEvents() does not deliver deferred deletions when called outside an event loop, so
// they are sent explicitly. Three rounds give events posted by one round a chance to be handled in
// the next.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(ImagenesSql, ListsThePetsPicturesWithTheirTypeNames)
{
    // The statement is compared as literal text, doubled spaces included, so a mere change of
    // layout in Build fails here too. Where gives the bare condition without the WHERE keyword.
    EXPECT_EQ(ImagenesSql::Build(12),
              QStringLiteral("SELECT Imagenes.nIdImagen AS [Id],  Imagenes.dImagen AS [Fecha],  TipoImagen.sTipoImagen "
                             "AS [Tipo],  Imagenes.sImagen AS [Comentario]  FROM Imagenes  LEFT JOIN TipoImagen ON "
                             "TipoImagen.nIdTipoImagen=Imagenes.nIdTipoImagen WHERE Imagenes.nIdMascota=12"));
    EXPECT_EQ(ImagenesSql::Where(12), QStringLiteral("Imagenes.nIdMascota=12"));
}

TEST(ImagenesSql, APicturesFileIsItsIdInAtLeastFiveDigits)
{
    // Short numbers are padded with zeros and long ones are never cut: 7 gives IMG00007, while
    // 250000 keeps its six digits.
    const std::pair<qint32, const char*> cases[] = {
        {7, "IMG00007"}, {12, "IMG00012"}, {99999, "IMG99999"}, {250000, "IMG250000"}, {123456789, "IMG123456789"}};
    for (const auto& [id, name] : cases)
        EXPECT_EQ(ImagenesSql::FileName(id), QString::fromLatin1(name)) << id;
    // The path has no extension, so a file such as IMG00007.bmp is a different file from the
    // picture.
    EXPECT_EQ(ImagenesSql::FilePath(QStringLiteral("/data/Pics"), 7), QStringLiteral("/data/Pics/IMG00007"));
}

TEST(ImagenesSql, ThePetOfTheCommandLineIsItsNumberRoundedToEven)
{
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text after a leading number
    // is ignored, as in "7abc". Empty text, words and negative numbers all give 0, the value for
    // no pet.
    const std::pair<const char*, qint32> cases[] = {{"3", 3},  {" 42 ", 42}, {"2.5", 2},  {"3.5", 4}, {"7abc", 7},
                                                    {"", 0},   {"abc", 0},   {"-4", 0},   {"0.4", 0}, {"0", 0}};
    for (const auto& [field, id] : cases)
        EXPECT_EQ(ImagenesSql::PetOf(QString::fromLatin1(field)), id) << field;
}

// The list whose printed list is written as PDF instead of shown.
class PrintedListado : public Listado
{
public:
    // Has to be set before the list is printed, because ShowPrintedList writes to it at once.
    QString pdf;

protected:
    void ShowPrintedList(Viewer& viewer) override { PrintRenderer(viewer.vp).writePdf(pdf); }
};

// Hosts the list in a real main window. A test calls open() first, since m_list is null until
// then; the host owns the list, so the pointer is of no use once TearDown has reset the host.
class ListadoScreen : public ImagenesFixture
{
protected:
    void TearDown() override
    {
        // The window goes first and its deferred deletions are run, so no widget is left when the
        // base fixture takes down what it set up.
        m_host.reset();
        settle();
        ImagenesFixture::TearDown();
    }
    PrintedListado* open()
    {
        // The host gets a factory and creates the list itself. If its main screen were another
        // type, the cast would give null, which the tests catch by asserting on the result.
        m_host = std::make_unique<Mainform>([]() -> QWidget* { return new PrintedListado; });
        m_host->resize(1000, 640);
        m_host->show();
        settle();
        m_list = dynamic_cast<PrintedListado*>(m_host->MainScreen());
        return m_list;
    }
    QStringList row(int r) const
    {
        QStringList out;
        // Column 0 is skipped; the data columns are 1 for the id, 2 for the date, 3 for the type
        // and 4 for the comment. Row 0 holds the headings.
        for (int c = 1; c < TestWidgets::child<FlexGrid>(m_list, "gdImagenes")->Cols(); ++c)
            out << TestWidgets::child<FlexGrid>(m_list, "gdImagenes")->TextMatrix(r, c);
        return out;
    }
    qint32 rowOf(const QString& comment) const
    {
        // Starts below the headings and returns the first row whose comment matches, or -1 when
        // there is none.
        for (qint32 r = 1; r < TestWidgets::child<FlexGrid>(m_list, "gdImagenes")->Rows(); ++r)
            if (TestWidgets::child<FlexGrid>(m_list, "gdImagenes")->TextMatrix(r, 4) == comment)
                return r;
        return -1;
    }
    // Types the cells of a new row (from the date on) and finishes it.
    void insert(const QStringList& cells)
    {
        CGrid* gd = m_list->gd;
        // The last grid row is the blank one for a new picture. The id column is left alone, so
        // cell c goes to column c + 2: date, type, comment. Operation 0 stores the row, 1 deletes
        // it and 2 saves an edit.
        gd->Page_RowSelect(gd->Fg()->Rows() - 1);
        for (int c = 0; c < cells.size(); ++c)
            gd->Fg()->setTextMatrix(gd->Row(), c + 2, cells.at(c));
        gd->Fg()->setCol(2);
        gd->Throw_RecOperation(0);
        settle();
    }
    // Needs a real grid row. Callers look it up by comment just before, because row numbers shift
    // once a row above has been deleted.
    void remove(qint32 r)
    {
        m_list->gd->Page_RowSelect(r);
        m_list->gd->Throw_RecOperation(1);
        settle();
    }

    std::unique_ptr<Mainform> m_host;
    PrintedListado* m_list = nullptr;
};

TEST_P(ListadoScreen, ShowsThePetsPicturesUnderThePetsName)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Tipo"),
                                   QStringLiteral("Comentario")}));
    // Rows() counts the headings as well: 1 heading, 2 pictures and 1 blank row make 4.
    ASSERT_EQ(TestWidgets::child<FlexGrid>(m_list, "gdImagenes")->Rows(), 4) << "two pictures and the row for a new one";
    EXPECT_EQ(row(1), (QStringList{QStringLiteral("1"), QStringLiteral("01/03/2024"), QStringLiteral("Radiografía"),
                                   QStringLiteral("Cadera")}));
    EXPECT_EQ(row(2).mid(2), (QStringList{QStringLiteral("Ecografía"), QStringLiteral("Abdomen")}));
    // The pet and its client go into the host window's caption.
    EXPECT_TRUE(m_host->windowTitle().contains(QStringLiteral("Toby"))) << m_host->windowTitle().toStdString();
    // Picture 3 is in the same table but belongs to pet 3, so its absence shows that the list is
    // filtered by pet.
    EXPECT_EQ(rowOf(QStringLiteral("Oreja")), -1);
}

TEST_P(ListadoScreen, APetWithoutPicturesShowsAnEmptyList)
{
    // The fixture has no picture for pet 2. The pet is changed before open(), so the list is built
    // for it from the start.
    G::gnIdMascota = 2;
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(m_list->gd->EmptyGrid());
    EXPECT_EQ(m_list->CurrentId(), 0);
    EXPECT_EQ(m_list->CurrentPath(), QString());
}

TEST_P(ListadoScreen, ANewRowBelongsToThePetAndTakesItsTypeByName)
{
    ASSERT_NE(open(), nullptr);
    // The apostrophe checks that typed text is quoted for SQL; the query below doubles it for the
    // same reason. The date 15/03/2024 must be stored as the number 20240315, and the type name
    // must become its id, 3.
    insert({QStringLiteral("15/03/2024"), QStringLiteral("Fotografía"), QStringLiteral("Perfil O'Neill")});
    const QString id = value(QStringLiteral("SELECT nIdImagen FROM Imagenes WHERE sImagen='Perfil O''Neill'"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT nIdMascota FROM Imagenes WHERE nIdImagen=") + id), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdTipoImagen FROM Imagenes WHERE nIdImagen=") + id), QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("SELECT dImagen FROM Imagenes WHERE nIdImagen=") + id), QStringLiteral("20240315"));
    const qint32 r = rowOf(QStringLiteral("Perfil O'Neill"));
    ASSERT_GT(r, 0);
    m_list->gd->Page_RowSelect(r);
    EXPECT_EQ(QString::number(m_list->CurrentId()), id);
    EXPECT_EQ(m_list->CurrentPath(), picture(id.toInt()));

    // Edits only the comment of the stored row and saves it with operation 2.
    m_list->gd->Fg()->setTextMatrix(r, 4, QStringLiteral("Perfil"));
    m_list->gd->Fg()->setCol(4);
    m_list->gd->Throw_RecOperation(2);
    EXPECT_EQ(value(QStringLiteral("SELECT sImagen FROM Imagenes WHERE nIdImagen=") + id), QStringLiteral("Perfil"));
    // Two pictures from the fixture and the new one make 3; an edit stored as another insert would
    // give 4.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Imagenes WHERE nIdMascota=1")), QStringLiteral("3"));
}

TEST_P(ListadoScreen, DeletingARowRemovesItsFileAndNoOther)
{
    ASSERT_NE(open(), nullptr);
    // Three files are laid out: the picture itself, one whose name merely begins with the
    // picture's name, and one of another pet. Only the exact name may go, so a deletion by pattern
    // would fail here.
    writeFile(picture(1));
    writeFile(picture(1) + QStringLiteral(".bmp"));
    writeFile(picture(3));
    remove(rowOf(QStringLiteral("Cadera")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Imagenes WHERE nIdImagen=1")), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(picture(1)));
    EXPECT_TRUE(QFile::exists(picture(1) + QStringLiteral(".bmp")));
    EXPECT_TRUE(QFile::exists(picture(3)));
    EXPECT_EQ(rowOf(QStringLiteral("Cadera")), -1);

    // A row whose file is missing goes all the same.
    remove(rowOf(QStringLiteral("Abdomen")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Imagenes WHERE nIdMascota=1")), QStringLiteral("0"));
}

TEST_P(ListadoScreen, ARefusedDeleteKeepsTheRowAndItsPicture)
{
    ASSERT_NE(open(), nullptr);
    writeFile(picture(2));
    // The record is locked before the deletion is tried, so the refusal has to come before the
    // file is touched: a file removed first could not be brought back.
    lockElsewhere(QStringLiteral("Imagenes"), QStringLiteral("nIdImagen"), 2);
    NoticeLog log;
    remove(rowOf(QStringLiteral("Abdomen")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Imagenes WHERE nIdImagen=2")), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(picture(2)));
    EXPECT_GT(rowOf(QStringLiteral("Abdomen")), 0);

    // A delete the engine refuses rolls back and leaves the picture too.
    writeFile(picture(1));
    refuseWritesTo(QStringLiteral("Imagenes"));
    m_list->gd->Page_RowSelect(rowOf(QStringLiteral("Cadera")));
    // The operation is thrown directly instead of through remove(), because the refused write may
    // surface as a Q4Error. With or without the exception, the row and the file must still be
    // there; any other type of exception fails the test.
    try {
        m_list->gd->Throw_RecOperation(1);
    } catch (const Q4Error&) {
    }
    settle();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Imagenes WHERE nIdImagen=1")), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(picture(1)));
}

TEST_P(ListadoScreen, TheEditorOpensOnlyOnAStoredRow)
{
    ASSERT_NE(open(), nullptr);
    // The row for a new picture has no id yet: nothing opens.
    m_list->gd->Page_RowSelect(m_list->gd->Fg()->Rows() - 1);
    EXPECT_EQ(m_list->CurrentId(), 0);
    EXPECT_EQ(m_list->CurrentPath(), QString());
    QString tool = QStringLiteral("Image_NA");
    // The click reports itself as handled even when there is no stored picture to open, and no
    // editor is created. The same click on a stored row creates it.
    EXPECT_TRUE(m_list->Frm_evtToolClick(tool));
    EXPECT_EQ(m_list->Editor(), nullptr);

    m_list->gd->Page_RowSelect(rowOf(QStringLiteral("Abdomen")));
    EXPECT_EQ(m_list->CurrentComment(), QStringLiteral("Abdomen"));
    EXPECT_TRUE(m_list->Frm_evtToolClick(tool));
    settle();
    ASSERT_NE(m_list->Editor(), nullptr);
    EXPECT_EQ(m_list->Editor()->LoadedId(), 2);
    EXPECT_TRUE(m_list->Editor()->isVisible());
}

// The editor follows the list's row: a row without a file starts an empty
// picture, and coming back to it after choosing another row asks to save the
// drawing into the picture it was made on.
TEST_P(ListadoScreen, TheEditorFollowsTheRowAndSavesDrawingToThePictureItWasMadeOn)
{
    // The file is in place before the list opens. Its colour and its size of 30 x 20 tell a loaded
    // picture from an empty one.
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture(1), "BMP"));
    ASSERT_NE(open(), nullptr);
    m_list->gd->Page_RowSelect(rowOf(QStringLiteral("Cadera")));
    m_list->Image_NA_Click();
    settle();
    // The same editor object is kept through all the row changes below, so its LoadedId shows
    // which picture it holds at each step.
    Imagen* editor = m_list->Editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->Model().Canvas().size(), QSize(30, 20));
    EXPECT_EQ(editor->Model().Canvas().pixel(5, 5), QColor(Qt::red).rgb());

    // A row without a file: an empty picture, not the one shown before.
    m_list->gd->Page_RowSelect(rowOf(QStringLiteral("Abdomen")));
    m_list->Image_NA_Click();
    EXPECT_EQ(editor->LoadedId(), 2);
    EXPECT_EQ(editor->Model().Canvas().pixel(5, 5), QColor(Qt::white).rgb());

    // Drawing on it, then back to the first row: the drawing goes into
    // picture 2 (the question is answered Yes) and picture 1 shows as stored.
    editor->Model().Clean();
    // Clean marks a change even on an empty picture. Without that flag, moving to the other row
    // would have nothing to save and picture 2 would get no file.
    ASSERT_TRUE(editor->bChanged());
    m_list->gd->Page_RowSelect(rowOf(QStringLiteral("Cadera")));
    m_list->Image_NA_Click();
    EXPECT_EQ(editor->LoadedId(), 1);
    EXPECT_FALSE(editor->bChanged());
    EXPECT_EQ(editor->Model().Canvas().pixel(5, 5), QColor(Qt::red).rgb());
    // Picture 2 had no file until now, so a readable one proves the save. Picture 1 still being
    // red proves that the drawing did not go to the row chosen afterwards.
    EXPECT_TRUE(QImage(picture(2), "BMP").size().isValid());
    EXPECT_EQ(QImage(picture(1), "BMP").pixel(5, 5), QColor(Qt::red).rgb());

    // Back on the same row: nothing is reloaded, the drawing stays.
    editor->Model().Clean();
    // The stored picture is red, so a reload would turn this pixel red again and lose the cleared
    // canvas.
    m_list->Image_NA_Click();
    EXPECT_TRUE(editor->bChanged());
    EXPECT_EQ(editor->Model().Canvas().pixel(5, 5), QColor(Qt::white).rgb());
}

TEST_P(ListadoScreen, EscapeClosesTheEditorSavingItsDrawingBeforeTheProgramEnds)
{
    ASSERT_NE(open(), nullptr);
    m_list->gd->Page_RowSelect(rowOf(QStringLiteral("Abdomen")));
    m_list->Image_NA_Click();
    settle();
    ASSERT_NE(m_list->Editor(), nullptr);
    m_list->Editor()->Model().Clean();
    // In the tests the end of the program arrives as an exception. Picture 2 has no file
    // beforehand, so the file read below can only come from the save made on the way out.
    EXPECT_THROW(m_list->Frm_evtKeyEscape(), ProgramEnded);
    EXPECT_TRUE(QImage(picture(2), "BMP").size().isValid()) << "the drawing was saved as the program ended";
}

TEST_P(ListadoScreen, TheListPrintsUnderItsTitle)
{
    ASSERT_NE(open(), nullptr);
    QTemporaryDir folder;
    m_list->pdf = folder.filePath(QStringLiteral("imagenes.pdf"));
    m_list->GridBar()->Run(CGridBar::gbi_Print);
    QProcess text;
    // The final dash sends the extracted text to standard output. The pdftotext tool has to be
    // installed, or the wait below fails.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_list->pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Imágenes"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Toby"))) << "the title is the list's, not the caption";
    EXPECT_TRUE(printed.contains(QStringLiteral("Cadera")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Abdomen")));
}

// The picture report's template: the row's comment as the title and the
// picture file in its place.
TEST_P(ListadoScreen, ThePictureReportShowsTheCommentAndThePicture)
{
    // The viewer is given only the bare file name, so the template is copied into the fixture's
    // reports folder first.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_REPORTS_DIR "/Reports/Imagen.xml"),
                            QDir(G::gsReportsPath).filePath(QStringLiteral("Imagen.xml"))));
    // The unusual size serves as a mark: it is looked for again in the list of images inside the
    // PDF.
    QImage image(210, 120, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture(1), "BMP"));
    const QString pdf = m_root.filePath(QStringLiteral("imagen.pdf"));
    bool shown = false;
    // ShowXml runs a modal window and does not return until it is closed. The timer is queued
    // beforehand, fires inside that window's event loop, prints the report and closes it. If no
    // viewer is active, shown stays false and the assertion below prints the notices.
    QTimer::singleShot(0, [&] {
        auto* viewer = qobject_cast<Viewer*>(QApplication::activeModalWidget());
        if (!viewer)
            return;
        shown = true;
        PrintRenderer(viewer->vp).writePdf(pdf);
        viewer->done(0);
    });
    NoticeLog log;
    Viewer viewer;
    QString file = QStringLiteral("Imagen.xml");
    // Field names and values pair up by position: lblTitulo takes the title text and Imagen takes
    // the path of the picture.
    viewer.ShowXml(file, {QStringLiteral("_Principal")}, {QString()}, {QStringLiteral("lblTitulo"), QStringLiteral("Imagen")},
                   {QStringLiteral("Cadera de Toby"), picture(1)});
    ASSERT_TRUE(shown) << log.text().toStdString();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("Cadera de Toby")));
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished(20000));
    const QString list = QString::fromUtf8(images.readAllStandardOutput());
    // Width and height stand side by side in the listing. The word boundaries keep 210 and 120
    // from matching inside longer numbers.
    EXPECT_TRUE(list.contains(QRegularExpression(QStringLiteral("\\b210\\s+120\\b")))) << list.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ListadoScreen, ::testing::Values(0, 1));

} // namespace
