// The report viewer as a program uses it: ShowXml calls with their error
// policy, the field rewriting in Spanish and English, labels, pictures and
// the logo, the suite's client and invoice templates on both engines, and
// the window's tools (pages, zoom, exports, printing, e-mail and fax).
#include "ViewerFixture.h"

#include "G.h"

#include "CAdo.h"
#include "Notice.h"
#include "PrintPreview.h"
#include "ReportField.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include "TestWaits.h"
#include "ViewerRecorder.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Ficha is the master report and Detalle the one it embeds through subDetalle. Etiqueta1 stands in
// both, so a test can see whether one label value reaches the master and the subreport alike.
// fActivo and fActivoMayuscula differ only in the first letter of the field they name, which is
// what the yes/no tests compare.
const char* probeTemplate = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Reports>
  <Report Name="Ficha">
    <Section Type="PageHeader" Height="1300">
      <Field Name="Logo" Picture="" Left="100" Top="100" Width="1000" Height="500"/>
    </Section>
    <Section Type="Detail" Height="3600">
      <Field Name="lblNombre" Text="&amp;Nombre" Left="0" Top="0" Width="3000" Height="300"/>
      <Field Name="fActivo" Calculated="True" Text="bActivo" Left="3000" Top="0" Width="2000" Height="300"/>
      <Field Name="fActivoMayuscula" Calculated="True" Text="BActivo" Left="5000" Top="0" Width="2000" Height="300"/>
      <Field Name="fAlta" Calculated="True" Text="dAlta" Left="0" Top="400" Width="3000" Height="300"/>
      <Field Name="fBaja" Calculated="True" Text="dBaja" Left="3000" Top="400" Width="3000" Height="300"/>
      <Field Name="Etiqueta1" Text="" Left="0" Top="800" Width="3000" Height="300"/>
      <Field Name="Etiqueta2" Text="" Left="3000" Top="800" Width="3000" Height="300"/>
      <Field Name="Etiqueta3" Text="sin valor" Left="6000" Top="800" Width="3000" Height="300"/>
      <Field Name="Foto" Picture="" Left="0" Top="1200" Width="1000" Height="1000"/>
      <Field Name="subDetalle" Subreport="Detalle" Left="0" Top="2400" Width="8000" Height="300"/>
    </Section>
  </Report>
  <Report Name="Detalle">
    <Section Type="Detail" Height="300">
      <Field Name="lblDetalle" Text="&amp;Nombre" Left="0" Top="0" Width="3000" Height="300"/>
      <Field Name="fDetalle" Calculated="True" Text="sTexto" Left="3000" Top="0" Width="4000" Height="300"/>
      <Field Name="Etiqueta1" Text="" Left="7000" Top="0" Width="2000" Height="300"/>
    </Section>
  </Report>
</Reports>
)xml";

// Source of the master report. Record sources are paired with report names by position, so this
// goes last in the calls below, as "Ficha" does.
const QString fichaSql = QStringLiteral("SELECT * FROM Fichas ORDER BY nId");

// Each test starts with a fresh session, the probe template and a single row of Fichas, so the
// expected texts can be written out whole.
class ViewerTest : public ::testing::Test
{
protected:
    explicit ViewerTest(const QString& lang = QStringLiteral("es")) : session(0, lang)
    {
        session.writeTemplate(QStringLiteral("Ficha.xml"), QString::fromUtf8(probeTemplate));
        // The two date columns are INT, not a date type: 20240315 stands for 15 March 2024 and the
        // viewer has to turn it into a date in the session's language.
        G::Ado().Execute(QStringLiteral("CREATE TABLE Fichas (nId INT PRIMARY KEY, bActivo BIT, BActivo2 BIT, "
                                        "dAlta INT, dBaja INT, sTexto NVARCHAR(50))"));
        // dBaja is NULL on purpose: it is the empty date whose field must print nothing.
        G::Ado().Execute(QStringLiteral("INSERT INTO Fichas (nId, bActivo, dAlta, dBaja, sTexto) VALUES "
                                        "(1, TRUE, 20240315, NULL, 'uno')"));
    }

    // The plain text of a Ficha call.
    QString ficha(const QStringList& labels = {}, const QStringList& values = {},
                  const QString& detailSql = QStringLiteral("SELECT sTexto FROM Fichas"))
    {
        // A new local each time, because ShowXml takes the name by reference and may write the
        // path it resolved into it.
        QString file = QStringLiteral("Ficha.xml");
        EXPECT_TRUE(session.showXml(viewer, file, {QStringLiteral("Detalle"), QStringLiteral("Ficha")},
                                    {detailSql, fichaSql}, labels, values));
        return viewer.sUltimoXmlEmitido;
    }

    // Order matters: members are built from the top and destroyed from the bottom, so the viewer
    // is made after the session has prepared the program's globals and goes before the session
    // does.
    ViewerSession session;
    Viewer viewer;
};

class ViewerEnglishTest : public ViewerTest
{
protected:
    // Only the language changes. Template and row come from the base constructor, so differences
    // between the two languages' tests come from the viewer's translation and date order.
    ViewerEnglishTest() : ViewerTest(QStringLiteral("en")) {}
};

TEST_F(ViewerTest, AnEmptyCallDoesNothingAndAMissingTemplateIsReported)
{
    QString file, subreports, sql, labels, values;
    viewer.ShowXml(file, subreports, sql, labels, values);
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_TRUE(session.takeNotices().isEmpty());

    // The SQL is still empty here, yet the notice expected is the one about the template: the file
    // is looked for before a record source is asked for.
    file = QStringLiteral("NoExiste.xml");
    subreports = QStringLiteral("Ficha");
    viewer.ShowXml(file, subreports, sql, labels, values);
    EXPECT_FALSE(viewer.isVisible());
    // A name that could not be resolved comes back as it was passed, unlike one that is found,
    // which is replaced by its path.
    EXPECT_EQ(file, QStringLiteral("NoExiste.xml"));
    const QStringList notices = session.takeNotices();
    // Fatal on purpose, since the next line reads notices[0] and would index past the end of an
    // empty list.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("No se ha podido encontrar el informe en la carpeta Data/Reports.")));
}

TEST_F(ViewerTest, ATemplateOfTheCustomFolderComesFirst)
{
    // The fixture has already written a Ficha.xml to the normal folder. The last argument puts
    // this second one in the custom folder under the same name, so the text printed tells which of
    // the two was chosen.
    const QString custom = session.writeTemplate(
        QStringLiteral("Ficha.xml"),
        QStringLiteral("<Reports><Report Name=\"Ficha\"><Section Type=\"Detail\" Height=\"300\">"
                       "<Field Name=\"lbl\" Text=\"Plantilla propia\" Left=\"0\" Top=\"0\" Width=\"3000\" Height=\"300\"/>"
                       "</Section></Report></Reports>"),
        true);
    QString file = QStringLiteral("Ficha.xml");
    // No record source is given: a lone report of fixed text renders without one, whereas a
    // subreport that lacks its SQL makes the call fail, as a later test shows.
    ASSERT_TRUE(session.showXml(viewer, file, {QStringLiteral("Ficha")}, {}));
    EXPECT_EQ(file, custom);
    EXPECT_EQ(lines(viewer.sUltimoXmlEmitido), QStringList{QStringLiteral("Plantilla propia")});
}

TEST_F(ViewerTest, YesNoDateAndCaptionFieldsInSpanish)
{
    // Fields with the same Top come out as one line of text: caption and both yes/no fields at 0
    // form the first, the two dates at 400 the second.
    const QStringList text = lines(ficha());
    // The caption keeps its translation without "&", the yes/no field shows
    // the quoted word, a capital B is left alone, an empty date shows nothing.
    EXPECT_EQ(text.value(0), QStringLiteral("Nombre Sí True")) << text.join('|').toStdString();
    // The whole line is compared, so whatever the NULL in dBaja printed beside the first date
    // would make this fail.
    EXPECT_EQ(text.value(1), QStringLiteral("15/03/2024"));
    EXPECT_TRUE(text.contains(QStringLiteral("sin valor")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nombre uno")));
}

TEST_F(ViewerEnglishTest, YesNoDateAndCaptionFieldsInEnglish)
{
    const QStringList text = lines(ficha());
    // The two captions have the same text in the template but come out differently: "Name" here
    // and "Name (plain)" in the subreport. That difference shows whether the "&" was still there
    // when the translation was looked up.
    EXPECT_EQ(text.value(0), QStringLiteral("Name Yes True")) << text.join('|').toStdString();
    EXPECT_EQ(text.value(1), QStringLiteral("03/15/2024"));
    // In the subreport the caption loses its "&" before it is translated.
    EXPECT_TRUE(text.contains(QStringLiteral("Name (plain) uno"))) << text.join('|').toStdString();
}

TEST_F(ViewerTest, LabelsFillTextsAndPicturesByPosition)
{
    const QString photo = session.picture(QStringLiteral("MAS00042"));
    // One call of the viewer and what must be seen in it. An empty expected text means that
    // nothing is checked for that label, not that the label must be empty.
    struct Case
    {
        // Matched to values by index; the two lists may differ in length, and the cases below try
        // both directions.
        QStringList labels;
        QStringList values;
        QString etiqueta1;       // text of Etiqueta1 in the report
        QString etiqueta2;
        bool photoShown;
    };
    const Case cases[] = {
        // Three names and two values: the third keeps its own text.
        {{"Etiqueta1", "Etiqueta2", "Etiqueta3"}, {"12", "Vacuna 1\\2"}, "12", "Vacuna 1\\2", false},
        // Values without a name are ignored; a path that is no file is text.
        {{"Etiqueta1"}, {"/no/es/un/archivo", "sobra"}, "/no/es/un/archivo", QString(), false},
        // A picture by its content, though it has no extension.
        {{"Foto", "Etiqueta1"}, {photo, "con foto"}, "con foto", QString(), true},
        // A picture field whose file is missing prints nothing, not the path.
        {{"Foto"}, {session.root() + "/Pics/MAS00099"}, QString(), QString(), false},
        // An unknown name is passed over.
        {{"NoExiste", "Etiqueta2"}, {"x", "sigue"}, QString(), "sigue", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.join('|').toStdString());
        bool photoShown = false;
        QString text;
        QString file = QStringLiteral("Ficha.xml");
        // The pages are looked at inside the callback because closing the window unloads the
        // document: afterwards vp has no pages left to search, while the plain text in
        // sUltimoXmlEmitido remains.
        session.showXml(viewer, file, {QStringLiteral("Detalle"), QStringLiteral("Ficha")},
                        {QStringLiteral("SELECT sTexto FROM Fichas"), fichaSql}, c.labels, c.values, [&] {
                            for (int p = 0; p < viewer.vp.pageCount(); ++p) {
                                // Foto is 1000 wide in the template, so an image wider than 900 is
                                // taken to be the photo. The logo is not installed in this test
                                // and cannot be mistaken for it.
                                for (const PrintItem& item : viewer.vp.page(p).items)
                                    photoShown = photoShown || (item.kind == PrintItem::Image && item.rect.width() > 900);
                            }
                        });
        // Line breaks and runs of spaces become single spaces, so that neighbouring fields can be
        // matched as one phrase, such as "uno 12" for sTexto followed by Etiqueta1 in the
        // subreport.
        text = viewer.sUltimoXmlEmitido.simplified();
        EXPECT_EQ(photoShown, c.photoShown);
        // Matters for the case with the missing picture, whose path ends in this name: the path
        // must not be printed in place of the image.
        EXPECT_FALSE(text.contains(QStringLiteral("MAS00099")));
        // Skipped when empty, because contains() is true for an empty string and the check would
        // prove nothing.
        if (!c.etiqueta1.isEmpty())
            EXPECT_TRUE(text.contains(c.etiqueta1)) << text.toStdString();
        if (!c.etiqueta2.isEmpty())
            EXPECT_TRUE(text.contains(c.etiqueta2)) << text.toStdString();
        // The subreport's field of the same name takes the value too.
        if (c.labels.value(0) == QLatin1String("Etiqueta1"))
            EXPECT_TRUE(text.contains(QStringLiteral("uno ") + c.etiqueta1)) << text.toStdString();
    }
}

TEST_F(ViewerTest, TextsAndSqlHoldingABarReachTheReportWhole)
{
    // The texts go in as lists, one item each. Were they joined and split again at the bar, "Pago
    // | parcial" would become two values for one label, and the second would be dropped for lack
    // of a name.
    const QString text = ficha({QStringLiteral("Etiqueta1")}, {QStringLiteral("Pago | parcial")},
                               QStringLiteral("SELECT 'a|b' AS sTexto FROM Fichas"));
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Pago | parcial"))) << text.toStdString();
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Nombre a|b"))) << text.toStdString();
}

// A test reads what a screen hands the viewer, in either form of the call,
// while nothing is rendered or shown; without the recorder the window shows.
TEST_F(ViewerTest, ARecorderTakesEveryCallInsteadOfTheWindow)
{
    {
        // Lives only inside this block. Once it is destroyed calls reach the window again, which
        // the ficha() after the block depends on.
        ViewerRecorder recorder;
        // The form with bars: each string is cut at "|" into a list, so "Detalle|Ficha" must be
        // recorded as two subreports and the SQL as two sources in the same order.
        QString file = QStringLiteral("Ficha.xml"), subreports = QStringLiteral("Detalle|Ficha"),
                sql = QStringLiteral("SELECT sTexto FROM Fichas|") + fichaSql, labels = QStringLiteral("Etiqueta1|Foto"),
                values = QStringLiteral("uno|C:\\foto.jpg");
        viewer.ShowXml(file, subreports, sql, labels, values);
        QString missing = QStringLiteral("NoExiste.xml");
        // The form with lists: the bar inside 'a|b' belongs to the SQL and must not cut it, so one
        // source is expected below. The template named does not exist, which shows that the
        // recorder steps in before the file is looked for.
        viewer.ShowXml(missing, {QStringLiteral("Ficha")}, {QStringLiteral("SELECT 'a|b' AS sTexto")});

        // first() and last() need a list that is not empty, so a wrong count must stop the test
        // here.
        ASSERT_EQ(recorder.calls().size(), 2);
        const Viewer::ShowXmlCall first = recorder.calls().first();
        EXPECT_EQ(first.sFileName, QStringLiteral("Ficha.xml"));
        EXPECT_EQ(first.subreports, (QStringList{QStringLiteral("Detalle"), QStringLiteral("Ficha")}));
        EXPECT_EQ(first.recordSources, (QStringList{QStringLiteral("SELECT sTexto FROM Fichas"), fichaSql}));
        EXPECT_EQ(first.labels, (QStringList{QStringLiteral("Etiqueta1"), QStringLiteral("Foto")}));
        EXPECT_EQ(first.labelValues, (QStringList{QStringLiteral("uno"), QStringLiteral("C:\\foto.jpg")}));
        EXPECT_EQ(recorder.last().recordSources, QStringList{QStringLiteral("SELECT 'a|b' AS sTexto")});
        EXPECT_EQ(file, QStringLiteral("Ficha.xml")) << "nothing resolved";
        EXPECT_TRUE(viewer.sUltimoXmlEmitido.isEmpty()) << "nothing rendered";
        EXPECT_FALSE(viewer.isVisible());
        EXPECT_TRUE(session.takeNotices().isEmpty()) << "the missing template is not looked for";
    }
    EXPECT_FALSE(ficha().isEmpty());
}

TEST_F(ViewerTest, TheLogoGoesIntoItsFieldAndItsAbsenceIsToldOnly)
{
    // The logo is not installed yet. ficha() itself expects the call to succeed, so the missing
    // file has to give a notice without stopping the report.
    ficha();
    QStringList notices = session.takeNotices();
    ASSERT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
    EXPECT_TRUE(notices[0].contains(QStringLiteral("LogoDocumentos.bmp.")));
    EXPECT_TRUE(notices[0].endsWith(G::gsDataPath + QStringLiteral("/LogoDocumentos.bmp")));

    session.installLogo();
    // Stays a null rectangle if the page holds no image, and then the width check below fails.
    QRectF logo;
    QString file = QStringLiteral("Ficha.xml");
    session.showXml(viewer, file, {QStringLiteral("Detalle"), QStringLiteral("Ficha")},
                    {QStringLiteral("SELECT sTexto FROM Fichas"), fichaSql}, {}, {}, [&] {
                        for (const PrintItem& item : viewer.vp.page(0).itemsOfKind(PrintItem::Image))
                            logo = item.rect;
                    });
    EXPECT_TRUE(session.takeNotices().isEmpty());
    // Placed at the section's corner, 9800 by 1155 twips at most, in proportion.
    EXPECT_GT(logo.width(), 0);
    // The corner is taken at 1000, 700, so the right edge may reach 10800 and the bottom 1855,
    // with 0.5 left for rounding. The template's own 1000 by 500 for the field is not the limit
    // used.
    EXPECT_LE(logo.right(), 1000 + 9800 + 0.5);
    EXPECT_LE(logo.bottom(), 700 + 1155 + 0.5);

    // A template without a Logo field is no error.
    session.writeTemplate(QStringLiteral("SinLogo.xml"),
                          QStringLiteral("<Reports><Report Name=\"R\"><Section Type=\"Detail\" Height=\"300\">"
                                         "<Field Name=\"t\" Text=\"sin logo\" Left=\"0\" Top=\"0\" Width=\"3000\" Height=\"300\"/>"
                                         "</Section></Report></Reports>"));
    // Named afresh because the call before may have left a resolved path in the variable.
    file = QStringLiteral("SinLogo.xml");
    EXPECT_TRUE(session.showXml(viewer, file, {QStringLiteral("R")}, {}));
    EXPECT_EQ(lines(viewer.sUltimoXmlEmitido), QStringList{QStringLiteral("sin logo")});
}

TEST_F(ViewerTest, AFailingCallGoesToTheErrorLogAndEndsTheProgram)
{
    // The subreport's SQL is missing.
    QString file = QStringLiteral("Ficha.xml");
    // A guard against hanging: the timer fires only when an event loop runs. If the call wrongly
    // went on to open its window and wait in it, this would close the window and the test would go
    // on to fail below. As the viewer is the timer's context, a shot still pending is dropped when
    // the viewer is destroyed.
    QTimer::singleShot(0, &viewer, [&] { viewer.done(0); });
    try {
        viewer.ShowXml(file, QStringList{QStringLiteral("Detalle"), QStringLiteral("Ficha")}, QStringList{});
        // Reached only if ShowXml returns, since the end of the program arrives as an exception in
        // a test.
        ADD_FAILURE() << "went on";
    } catch (const ViewerSession::ProgramEnded& ended) {
        EXPECT_EQ(ended.code, 1);
    }
    QFile report(G::gsDataPath + QStringLiteral("/ErrorReport.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(content.contains(QStringLiteral("Viewer::ShowXml")));
    // The log must name the subreport that lacks its SQL. Detalle is first in the list, so it is
    // the one met and reported.
    EXPECT_TRUE(content.contains(QStringLiteral("9 Viewer::ShowXml No record source for the subreport Detalle")))
        << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("sRecordsource: ")));
    EXPECT_FALSE(viewer.isVisible());
}

TEST_F(ViewerTest, ThePlainTextFileIsPrivateAndRemoved)
{
    // A temporary folder of this test alone, so that other programs' files do not count.
    const QString temp = session.root() + QStringLiteral("/tmp");
    QDir().mkpath(temp);
    const QByteArray before = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR on Unix, so files the viewer makes during ficha()
    // land in the folder examined below.
    qputenv("TMPDIR", temp.toUtf8());
    ficha();
    // Put back before the checks, so that a failure cannot leave the variable pointing into this
    // session's folder.
    qputenv("TMPDIR", before);
    // Without this the empty folder would prove little: it would be just as empty if no text had
    // been produced.
    EXPECT_FALSE(viewer.sUltimoXmlEmitido.isEmpty());
    EXPECT_TRUE(QDir(temp).isEmpty());
    EXPECT_FALSE(QFile::exists(G::gsExePath + QStringLiteral("/Tempfile_7.txt")));
}

// ---- the tools -----------------------------------------------------------------------

class ViewerToolsTest : public ViewerTest
{
protected:
    // Draws straight on vp instead of calling ShowXml, so the tools are tested apart from
    // templates and SQL. The document must be ended before the preview is refreshed, or the page
    // count could not be relied on.
    void SetUp() override
    {
        // A long document of the caller's own.
        for (int i = 1; i <= 200; ++i)
            viewer.vp.paragraph(QStringLiteral("Línea %1 del listado").arg(i));
        viewer.vp.endDoc();
        viewer.show();
        viewer.refreshPreview();
        // Three pages are the least the page test can do with, as it expects the answer "2.6" to
        // lead to page 3. A fatal failure here keeps the test body from running.
        ASSERT_GE(viewer.preview()->pageCount(), 3);
    }
    // Closing also unloads: the document, the tag and bExportOnlyPdf go back to their initial
    // state.
    void TearDown() override { viewer.done(0); }

    // Goes through the window's own tool handler, which accepts a tool's name, such as "Zoom_NA",
    // or its key, such as "Z". The handler wants a QString variable, hence the local.
    void tool(const char* name)
    {
        QString t = QString::fromLatin1(name);
        viewer.Frm_evtToolClick(t);
    }

    // The "-" makes pdftotext write to its standard output. If the tool is not installed the
    // result is empty, and the caller's search for a text fails instead of passing unnoticed.
    static QString pdfText(const QString& path)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(ViewerToolsTest, PagesMoveByToolAndByTheLabelWithinTheDocument)
{
    const int count = viewer.preview()->pageCount();
    const QString total = QStringLiteral("/%1").arg(count);
    EXPECT_EQ(viewer.pageLabelText(), QStringLiteral("1") + total);
    tool("DirDer_NA");
    EXPECT_EQ(viewer.pageLabelText(), QStringLiteral("2") + total);
    // Twice from page 2: the first goes to page 1 and the second has to stay there.
    tool("DirIzq_NA");
    tool("DirIzq_NA");
    EXPECT_EQ(viewer.pageLabelText(), QStringLiteral("1") + total);
    // What is typed and the page it leads to: a fraction is rounded, so 2.6 gives 3; a number past
    // the end gives the last page; zero and negatives give the first.
    const struct
    {
        const char* answer;
        int page;
    } answers[] = {{"2", 2}, {"2.6", 3}, {"99999999", count}, {"0", 1}, {"-3", 1}};
    for (const auto& a : answers) {
        // One answer for one box. After the loop none is left, which is how the next click meets a
        // cancelled box.
        Notice::setUnattendedInputs({QString::fromLatin1(a.answer)});
        viewer.lblPage_NA_Click();
        EXPECT_EQ(viewer.preview()->currentPage(), a.page) << a.answer;
        EXPECT_EQ(viewer.pageLabelText(), QStringLiteral("%1").arg(a.page) + total);
    }
    // A cancelled box changes nothing.
    viewer.lblPage_NA_Click();
    EXPECT_EQ(viewer.preview()->currentPage(), 1);

    // A click on a tool image reaches the window through the frame.
    QWidget* next = viewer.findChild<QWidget*>(QStringLiteral("DirDer_NA"));
    const QPointF centre(next->width() / 2.0, next->height() / 2.0);
    // A click needs both events. The release reports no button held, as Qt does for a real one,
    // since the button has just gone up.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, centre, next->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(next, &click);
    }
    // The page may change only after the event loop has run, so the result is awaited for up to
    // three seconds.
    EXPECT_TRUE(TestWaits::waitFor([&] { return viewer.preview()->currentPage() == 2; }, 3000));
}

TEST_F(ViewerToolsTest, ZoomTakesPositiveNumbersUpToTheLargestZoom)
{
    // A known start, so that a refused answer can be recognised by the zoom staying at 75.
    viewer.preview()->setZoomPercent(75);
    // Order matters, as each row starts from the zoom the last one left: the refused answers come
    // while it is 75, and 150 follows them. "1e9" is read as a number and cut to the largest zoom.
    const struct
    {
        const char* answer;
        qreal zoom;
    } answers[] = {{"0", 75}, {"-20", 75}, {"abc", 75}, {"150", 150}, {"1e9", PrintPreview::largestZoomPercent}};
    for (const auto& a : answers) {
        Notice::setUnattendedInputs({QString::fromLatin1(a.answer)});
        tool("Zoom_NA");
        EXPECT_NEAR(viewer.preview()->zoomPercent(), a.zoom, 0.01) << a.answer;
    }
    Notice::setUnattendedInputs({QStringLiteral("80")});
    tool("Z");
    EXPECT_NEAR(viewer.preview()->zoomPercent(), 80, 0.01);
}

TEST_F(ViewerToolsTest, EachExportWritesItsFile)
{
    // The answer picks the format, the file is the name typed next, and begins holds the first
    // bytes by which the format is known.
    const struct
    {
        const char* answer;
        const char* file;
        const char* begins;
    } exports[] = {
        {"1", "lista.pdf", "%PDF"},
        {"2", "lista.txt", "Línea 1 del listado"},
        {"3", "lista.rtf", "{\\rtf1"},
        {"4", "lista.htm", "<!DOCTYPE html>"},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.answer);
        // Two boxes follow one another, format first and file name second, so the answers must be
        // queued in that order.
        Notice::setUnattendedInputs({QString::fromLatin1(e.answer), QString::fromLatin1(e.file)});
        tool("Export_NA");
        QFile f(G::gsExportPath + QLatin1Char('/') + QString::fromLatin1(e.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray content = f.readAll();
        EXPECT_TRUE(content.startsWith(e.begins)) << content.left(40).toStdString();
        // A PDF is left out because its text need not appear literally in the bytes; pdftotext
        // reads it after the loop.
        if (QByteArray(e.answer) != "1")
            EXPECT_TRUE(content.contains("200")) << "the last line is in the file";
    }
    EXPECT_TRUE(pdfText(G::gsExportPath + QStringLiteral("/lista.pdf")).contains(QStringLiteral("Línea 200 del listado")));
    // An RTF reader finds the text again.
    QFile rtf(G::gsExportPath + QStringLiteral("/lista.rtf"));
    rtf.open(QIODevice::ReadOnly);
    EXPECT_TRUE(rtf.readAll().contains("L\\u237?nea 7 del listado"));

    // Another answer, or a cancelled box, writes nothing.
    for (const QStringList& inputs : {QStringList{"5", "otra.txt"}, QStringList{}, QStringList{"2"}}) {
        // The three inputs are an unknown format, a box cancelled at once, and a valid format
        // whose file name box is cancelled.
        Notice::setUnattendedInputs(inputs);
        tool("E");
    }
    EXPECT_FALSE(QFile::exists(G::gsExportPath + QStringLiteral("/otra.txt")));
}

TEST_F(ViewerToolsTest, OnlyPdfAsksFirstAndAListHidesExportButNotItsKey)
{
    viewer.bExportOnlyPdf = true;
    // The name is queued although the question is answered No: if the question were skipped,
    // no.pdf would be written and the next check would notice.
    Notice::setUnattendedInputs({QStringLiteral("no.pdf")});
    tool("Export_NA");  // answered No
    EXPECT_FALSE(QFile::exists(G::gsExportPath + QStringLiteral("/no.pdf")));
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    // One answer is enough, since with PDF as the only format there is no format box, and the name
    // gets its .pdf by itself.
    Notice::setUnattendedInputs({QStringLiteral("si")});
    tool("Export_NA");
    EXPECT_TRUE(QFile::exists(G::gsExportPath + QStringLiteral("/si.pdf")));

    viewer.done(0);  // unloading resets the option
    EXPECT_FALSE(viewer.bExportOnlyPdf);

    viewer.vp.setTag(QStringLiteral("List"));
    viewer.vp.paragraph(QStringLiteral("Listado"));
    viewer.show();
    viewer.activateWindow();
    QWidget* exportTool = viewer.findChild<QWidget*>(QStringLiteral("Export_NA"));
    // The tool disappears some time after the window is shown and activated, so the test waits for
    // it instead of checking at once.
    EXPECT_TRUE(TestWaits::waitFor([&] { return !exportTool->isVisible(); }, 3000));
    // Two answers again: closing has reset bExportOnlyPdf, so the format is asked for once more.
    Notice::setUnattendedInputs({QStringLiteral("2"), QStringLiteral("listado.txt")});
    tool("E");
    EXPECT_TRUE(QFile::exists(G::gsExportPath + QStringLiteral("/listado.txt")));
}

TEST_F(ViewerToolsTest, EscapeClosesTheWindowAndUnloadsIt)
{
    // Option and tag are set beforehand so that their reset can be seen; with the initial values
    // the checks below would pass even if nothing were unloaded.
    viewer.bExportOnlyPdf = true;
    viewer.vp.setTag(QStringLiteral("List"));
    viewer.Frm_evtKeyEscape();
    EXPECT_TRUE(TestWaits::waitFor([&] { return !viewer.isVisible(); }, 3000));
    EXPECT_FALSE(viewer.bExportOnlyPdf);
    EXPECT_EQ(viewer.vp.tag(), QString());
    EXPECT_EQ(viewer.vp.pageCount(), 0);
}

TEST_F(ViewerToolsTest, EMailAndFaxGetThePdfOnTheirCommandLine)
{
    // From here on a start of ovEmail or ovFax leaves its command line behind for
    // recordedCommandLine() to read.
    session.installRecorder(QStringLiteral("ovEmail"));
    session.installRecorder(QStringLiteral("ovFax"));
    // If the tool fails, the program's end comes as an exception, and the log is printed because
    // it holds the actual cause.
    try {
        tool("EMail_NA");
    } catch (const ViewerSession::ProgramEnded&) {
        QFile report(G::gsDataPath + QStringLiteral("/ErrorReport.txt"));
        report.open(QIODevice::ReadOnly);
        FAIL() << report.readAll().toStdString();
    }
    const QString mail = G::gsExportPath + QStringLiteral("/Documento7.pdf");
    EXPECT_EQ(session.recordedCommandLine(QStringLiteral("ovEmail")), QStringLiteral("Admin:|20240315||") + mail);
    EXPECT_TRUE(pdfText(mail).contains(QStringLiteral("Línea 1 del listado")));
    tool("F");
    // This file has no extension, yet its content is a PDF, as pdftotext confirms below.
    const QString fax = G::gsExportPath + QStringLiteral("/FaxView7");
    EXPECT_EQ(session.recordedCommandLine(QStringLiteral("ovFax")), QStringLiteral("Admin:|20240315||") + fax);
    EXPECT_TRUE(pdfText(fax).contains(QStringLiteral("Línea 200 del listado")));
}

TEST_F(ViewerToolsTest, PrintingWithoutAPrinterSaysSoAndGoesOn)
{
    // With a default printer the tool would find one and the notice would never come, besides
    // sending paper to it.
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        GTEST_SKIP() << "this computer has a printer";
    // Empties the list, so that the single notice expected below can only be from printing.
    session.takeNotices();
    tool("P");
    const QStringList notices = session.takeNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("No hay conexión con la impresora")));
    EXPECT_TRUE(viewer.isVisible());
}

// ---- the suite's templates -------------------------------------------------------------

class SuiteTemplatesTest : public ::testing::TestWithParam<int>
{
protected:
    // The test parameter is the engine, 0 or 1. The logo is installed as well, because show()
    // accepts no notice and its absence would give one.
    SuiteTemplatesTest() : session(GetParam())
    {
        session.installSuiteTemplates();
        session.installLogo();
        session.createClientAndInvoiceTables();
    }

    // Renders one of the suite's templates and returns its plain text. The page count is optional
    // and is read in the callback, while the document is still loaded.
    QString show(const QString& name, const QStringList& subreports, const QStringList& sql,
                 const QStringList& labels = {}, const QStringList& values = {}, int* pages = nullptr)
    {
        QString file = name;
        EXPECT_TRUE(session.showXml(viewer, file, subreports, sql, labels, values,
                                    [&] { if (pages) *pages = viewer.vp.pageCount(); }));
        EXPECT_TRUE(session.takeNotices().isEmpty());
        return viewer.sUltimoXmlEmitido;
    }

    // Starts from FacturasItems, giving one row for each invoice line. An item whose product is
    // gone is kept by the LEFT JOIN, but one without an invoice is dropped by the WHERE. Sorting
    // by nPorcIpto keeps lines of the same rate together, as the subtotal for each rate requires.
    static QString invoiceSql()
    {
        return QStringLiteral(
            "SELECT  sCliente AS [sCliente], sDni AS [sDni], sDomicilio AS [sDomicilio], dFactura AS [dFactura], "
            "sFactura AS [sFactura], sCodigo AS [sCodigo], sProductoServicio AS [sProductoServicio], "
            "nUnidades AS [nUnidades], FacturasItems.nPvp AS [nPvp], FacturasItems.nBaseImp AS [nBaseImp], "
            "FacturasItems.nPorcIpto AS [nPorcIpto], FacturasItems.nImpuestos AS [nImpuestos], "
            "FacturasItems.nTotal AS [nTotal], nDescuento AS [nDescuento], nPo_1 AS [Po_1], nPo_2 AS [Po_2], "
            "nPo_3 AS [Po_3], nBI_1 AS [BI_1], nBI_2 AS [BI_2], nBI_3 AS [BI_3], nBI_Total AS [BI_Total], "
            "nIm_1 AS [Im_1], nIm_2 AS [Im_2], nIm_3 AS [Im_3], nIm_Total AS [Im_Total] "
            "FROM ((FacturasItems LEFT JOIN Facturas ON FacturasItems.nIdFactura=Facturas.nIdFactura) "
            "LEFT JOIN ProductosServicios ON FacturasItems.nIdProductoServicio=ProductosServicios.nIdProductoServicio) "
            "WHERE Facturas.nIdFactura = 1 ORDER BY FacturasItems.nPorcIpto ");
    }

    ViewerSession session;
    Viewer viewer;
};

TEST_P(SuiteTemplatesTest, TheClientSheetShowsTheClientAndEveryPet)
{
    // The master report Clientes comes last and its SQL too. Pagina1 gets the client with its
    // type, Pagina2 one row for each pet, which the expected "Total mascotas 2" counts as Toby and
    // Luna.
    const QString text = lines(show(
        QStringLiteral("Clientes.xml"), {QStringLiteral("Pagina1"), QStringLiteral("Pagina2"), QStringLiteral("Clientes")},
        {QStringLiteral("SELECT *  FROM (Clientes LEFT JOIN TipoCliente ON Clientes.nIdTipoCliente=TipoCliente.nIdTipoCliente)"
                        " WHERE Clientes.nIdCliente = 1"),
         QStringLiteral("SELECT *  FROM (((Mascotas LEFT JOIN TipoCaracter ON Mascotas.nIdTipoCaracter=TipoCaracter.nIdTipoCaracter)"
                        " LEFT JOIN TipoEspecie ON Mascotas.nIdTipoEspecie=TipoEspecie.nIdTipoEspecie)"
                        " LEFT JOIN TipoRaza ON Mascotas.nIdTipoRaza=TipoRaza.nIdTipoRaza) WHERE Mascotas.nIdCliente = 1"),
         QStringLiteral("SELECT *  FROM Clientes WHERE Clientes.nIdCliente = 1")})).join('\n');
    for (const char* expected : {"Ficha del cliente", "Begoña Ruiz", "12345678Z", "Calle Mayor 1", "Alcalá", "28801",
                                 "bego@example.org", "Particular", "10/05/2023", "Activo Sí", "1,250.50",
                                 "Prefiere citas de tarde", "Mascotas", "Toby", "Canina", "Mastín", "01/03/2019",
                                 "941000012345678 Sí", "Luna Canina H No", "Total mascotas 2", "Página 1 / 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_P(SuiteTemplatesTest, TheInvoiceListsItsLinesByTaxRateWithBandsAndTotals)
{
    int pages = 0;
    const QStringList normal = lines(show(QStringLiteral("Factura.xml"), {QStringLiteral("Normal")}, {invoiceSql()}, {}, {}, &pages));
    EXPECT_EQ(pages, 1);
    const QString joined = normal.join('\n');
    for (const char* expected : {"F-2024-0007", "15/03/2024", "Begoña Ruiz", "12345678Z", "Total 169.50"})
        EXPECT_TRUE(joined.contains(QString::fromUtf8(expected))) << expected << "\n" << joined.toStdString();
    // Lines by ascending rate, each rate with its subtotal.
    const qsizetype at4 = normal.indexOf(QRegularExpression(QStringLiteral("^I\\.V\\.A\\. 4 %")));
    const qsizetype at10 = normal.indexOf(QRegularExpression(QStringLiteral("^I\\.V\\.A\\. 10 %")));
    const qsizetype at21 = normal.indexOf(QRegularExpression(QStringLiteral("^I\\.V\\.A\\. 21 %")));
    // Only the first index needs this check: indexOf gives -1 for a missing line, and the two
    // comparisons that follow then fail for rates 10 and 21 by themselves.
    ASSERT_GE(at4, 0) << joined.toStdString();
    EXPECT_LT(at4, at10);
    EXPECT_LT(at10, at21);
    // Two units at 25.00 make a base of 50.00; 4 % of it is 2.00, hence the subtotal of 52.00 on
    // the line directly after.
    EXPECT_TRUE(normal.value(at4 + 1).startsWith(QStringLiteral("PIE02 Pienso 3 kg 2 25.00"))) << normal.value(at4 + 1).toStdString();
    EXPECT_EQ(normal.value(at4 + 2), QStringLiteral("Subtotal 52.00"));
    // The three bands and the totals.
    for (const char* band : {"4 % 50.00 2.00", "10 % 50.00 5.00", "21 % 50.00 10.50", "Total 150.00 19.50"})
        EXPECT_TRUE(joined.contains(QString::fromUtf8(band))) << band;
    // The normal form was called without labels, so the paid amount can only appear in the
    // detailed call below.
    EXPECT_FALSE(joined.contains(QStringLiteral("Pagado")));

    const QStringList labels = QStringLiteral("sTipoCobro_1|sTipoCobro_2|sTipoCobro_3|sTipoCobro_4|nTipoCobro_1|"
                                              "nTipoCobro_2|nTipoCobro_3|nTipoCobro_4|Pagado").split('|');
    // split() keeps empty parts, and that is what holds the nine values against the nine names. If
    // they were dropped, 100.00 would slip from nTipoCobro_1 to sTipoCobro_3. The two payments,
    // 100.00 and 69.50, add up to the 169.50 paid.
    const QStringList values = QStringLiteral("Efectivo|Tarjeta|||100.00|69.50|||169.50").split('|');
    const QString detailed =
        lines(show(QStringLiteral("Factura.xml"), {QStringLiteral("Detallada")}, {invoiceSql()}, labels, values)).join('\n');
    // In the detailed form base and tax have columns of their own: one unit at 50.00 with 10 %
    // gives 5.00 of tax and 55.00 in total.
    for (const char* expected : {"Forma de pago Importe", "Efectivo 100.00", "Tarjeta 69.50", "Pagado 169.50",
                                 "Subtotal 50.00 2.00 52.00",
                                 "VAC01 Vacuna rabia 1 50.00 50.00 5.00 55.00"})
        EXPECT_TRUE(detailed.contains(QString::fromUtf8(expected))) << expected << "\n" << detailed.toStdString();
}

// Each test of the suite runs once for each engine, and the name given here tells in the results
// which of them failed.
INSTANTIATE_TEST_SUITE_P(Engines, SuiteTemplatesTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Embedded" : "Server"; });

} // namespace
