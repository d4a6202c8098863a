#include "TraspasoDatos.h"
#include "TestWidgets.h"

#include "ClinicFixture.h"
#include "NoticeLog.h"

#include "G.h"

#include "CAdo.h"
#include "Frm.h"
#include "VbConvert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using TestWidgets::child;

// The window on the clinic's server database; the file to copy from is a
// copy of the same clinic, with one client more.
class TraspasoWindow : public ClinicFixture
{
protected:
    void SetUp() override
    {
        ClinicFixture::SetUp();
        G::gsMdbPath = m_root.filePath(QStringLiteral("Data/Orvela.mdb"));
        m_source = m_root.filePath(QStringLiteral("otra/Orvela.mdb"));
        QDir().mkpath(QFileInfo(m_source).absolutePath());
        QFile(m_source).open(QIODevice::WriteOnly);
        CAdo source;
        ASSERT_TRUE(source.Setup(0, m_source));
        createClinic(source);
        source.Execute(QStringLiteral("INSERT INTO Clientes (nIdCliente, sCliente, bActivo) VALUES (77, 'Cliente del archivo', true)"));
        source.Connection(cn_CloseAndDestroy);
        window = std::make_unique<TraspasoDatos>();
        window->show();
    }

    void TearDown() override
    {
        window.reset();
        ClinicFixture::TearDown();
    }

    void press(const char* button)
    {
        QString name = QString::fromLatin1(button);
        Q_EMIT window->frm()->evtButtonPressed(name);
    }

    qint32 clients() { return G::Ado().GetCount(QStringLiteral("Clientes")); }

    QString m_source;
    std::unique_ptr<TraspasoDatos> window;
};

// The path starts as the suite's database file; a cancelled dialog keeps
// the path, a chosen file replaces it; an empty path and the option not
// available refuse, and copy nothing.
TEST_P(TraspasoWindow, ChoosesThePathAndRefusesWhatItCannotDo)
{
    EXPECT_EQ(child<QLabel>(window, "lblRutaDb")->text(), G::gsMdbPath);
    window->ElegirArchivo = [](QWidget*) { return QString(); };
    press("Ruta_BT");
    EXPECT_EQ(child<QLabel>(window, "lblRutaDb")->text(), G::gsMdbPath);
    window->ElegirArchivo = [this](QWidget*) { return m_source; };
    press("Ruta_BT");
    EXPECT_EQ(child<QLabel>(window, "lblRutaDb")->text(), m_source);

    const qint32 before = clients();
    child<QRadioButton>(window, "opOper", 1)->click();
    EXPECT_EQ(window->OperacionElegida(), 1);
    {
        NoticeLog log;
        press("IniciarTraspaso_BT");
        EXPECT_TRUE(log.contains(G::Ado().Translate(QStringLiteral("Opción no disponible actualmente."))))
            << log.text().toStdString();
    }
    child<QRadioButton>(window, "opOper", 0)->click();
    child<QLabel>(window, "lblRutaDb")->clear();
    {
        NoticeLog log;
        press("IniciarTraspaso_BT");
        EXPECT_TRUE(log.contains(G::Ado().Translate(QStringLiteral("Debe completar la ruta a la base de datos de origen!"))))
            << log.text().toStdString();
    }
    EXPECT_EQ(clients(), before);
}

// The start button copies the chosen file and ends with the notice in bold
// blue in the status bar.
TEST_P(TraspasoWindow, CopiesTheChosenFileAndSaysSoInTheStatusBar)
{
    window->ElegirArchivo = [this](QWidget*) { return m_source; };
    press("Ruta_BT");
    press("IniciarTraspaso_BT");
    EXPECT_EQ(window->frm()->Sb_PanelText_Get(1).trimmed(), G::Ado().Translate(QStringLiteral("La información ha sido traspasada.")));
    EXPECT_EQ(vbText(G::Ado().GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente=77"), QStringLiteral("sCliente"))),
              QStringLiteral("Cliente del archivo"));
}

INSTANTIATE_TEST_SUITE_P(Server, TraspasoWindow, ::testing::Values(qint16(1)));

} // namespace
