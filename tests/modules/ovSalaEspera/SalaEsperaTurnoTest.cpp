// The turn dialog of the waiting room: what it shows for a new turn and for
// the selected one, and each way its save goes.
#include "SalaEsperaFixture.h"
#include "TestWidgets.h"

#include "SalaEspera.h"
#include "SalaEspera_Turno.h"

#include "G.h"

#include "CGrid.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "CUniversal.h"

#include "TestWaits.h"
#include "VbConvert.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {

class SalaEsperaTurnoTest : public SalaEsperaFixture
{
protected:
    template <class T>
    static T* child(QWidget* dialog, const char* name)
    {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The waiting room with turn `id` selected (0: none).
    SalaEspera& withSelected(int id)
    {
        SalaEspera& s = open();
        tick();
        FlexGrid* fg = TestWidgets::child<FlexGrid>(s, "grid");
        for (int r = 1; r < fg->Rows(); ++r)
            if (fg->TextMatrix(r, 1).trimmed() == QString::number(id))
                s.gd->Page_RowSelect(r);
        if (id == 0)
            s.gd->Page_RowSelect(fg->Rows() - 1);
        return s;
    }
    // Pet and client as the user picks them: the pet chosen from its list.
    static void pick(QWidget* d, const QString& pet, const QString& client)
    {
        auto* cboMascota = child<QComboBox>(d, "cboMascota_SN");
        cboMascota->setCurrentIndex(cboMascota->findText(pet));
        emit cboMascota->activated(cboMascota->currentIndex());
        if (!client.isEmpty()) {
            auto* cboCliente = child<QComboBox>(d, "cboCliente_SN");
            cboCliente->setCurrentIndex(cboCliente->findText(client));
        }
    }
    static void chooseVet(QWidget* d, const QString& vet)
    {
        auto* cbo = child<QComboBox>(d, "cboEmpleado_SN");
        cbo->setCurrentIndex(cbo->findText(vet));
    }
    QString turn(int id, const char* columns) const
    {
        return value(QStringLiteral("SELECT ") + QLatin1String(columns)
                     + QStringLiteral(" FROM SalaEspera WHERE nIdSalaEspera=") + QString::number(id));
    }
    static void keepPicture(QWidget* dialog, const char* name)
    {
        const QString dir = qEnvironmentVariable("ORVELA_SCREENSHOTS");
        if (!dir.isEmpty())
            dialog->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }
};

// A new turn is for now, on the computer's date even though the working
// date is another day; the pet's usual vet is offered; the subject keeps
// its quote.
TEST_P(SalaEsperaTurnoTest, ANewTurnIsForNowAndTakesThePetChosenByNameAndClient)
{
    SalaEspera& s = withSelected(0);
    CUniversal& u = G::Universal();
    const QString dayBefore = u.Time_Today(false);
    SalaEspera_Turno d(s.gd, &s);
    d.show();
    settle();
    keepPicture(&d, "SalaEspera_Turno");
    const QString dayAfter = u.Time_Today(false);
    EXPECT_EQ(child<QLabel>(&d, "lblID")->text(), QStringLiteral("0"));
    const QString day = child<QLineEdit>(&d, "txtDia_LD")->text();
    EXPECT_TRUE(day == dayBefore || day == dayAfter) << day.toStdString();
    EXPECT_EQ(child<QLineEdit>(&d, "txtHora_HR")->text().size(), 5);
    EXPECT_EQ(child<QComboBox>(&d, "cboEstado_SN")->currentText(), QStringLiteral("Pendiente"));
    EXPECT_EQ(child<QComboBox>(&d, "cboEmpleado_SN")->count(), 2) << "the assistant is no vet";

    // Choosing Toby offers Ana's Toby's usual vet; then Luis O'Neill's Toby
    // is the one booked.
    pick(&d, QStringLiteral("Toby"), QString());
    EXPECT_EQ(child<QComboBox>(&d, "cboEmpleado_SN")->currentText(), QStringLiteral("Dr. Mora"));
    pick(&d, QStringLiteral("Toby"), QStringLiteral("Luis O'Neill"));
    child<QLineEdit>(&d, "txtHora_HR")->setText(QStringLiteral("12:45"));
    auto* asunto = child<QPlainTextEdit>(&d, "txtAsunto_TX");
    asunto->setPlainText(QStringLiteral("Herida d'una pata, leve"));
    const QString subject = asunto->toPlainText();
    const int before = count();
    d.Guardar();
    EXPECT_EQ(count(), before + 1);
    const int id = G::Ado().GetMax(QStringLiteral("SalaEspera"), QStringLiteral("nIdSalaEspera"));
    EXPECT_EQ(turn(id, "nIdMascota"), QStringLiteral("5"));
    EXPECT_EQ(turn(id, "nIdCliente"), QStringLiteral("2"));
    EXPECT_EQ(turn(id, "nIdUsuario"), QStringLiteral("7"));
    EXPECT_EQ(turn(id, "hAsunto"), QStringLiteral("1245"));
    EXPECT_EQ(turn(id, "sAsunto"), subject);
    EXPECT_EQ(turn(id, "nIdTipoEstadoSalaEspera"), QStringLiteral("1"));
    const QString stored = turn(id, "dAsunto");
    EXPECT_TRUE(stored == vbText(u.Fmt_DateTime(efd_Date_StrToNum, day))) << stored.toStdString();
    EXPECT_NE(stored, QStringLiteral("20240315"));
    // Not a turn of the working day: the queue does not show it.
    tick();
    EXPECT_EQ(s.gd->RecordsQy(), 3);
    EXPECT_FALSE(d.isVisible());
}

// The selected turn fills the dialog once; a later activation leaves what
// the user typed; saving writes the first state back and pet and client 0
// when the names match no pet.
TEST_P(SalaEsperaTurnoTest, TheSelectedTurnIsFilledOnceAndSavedOverItsRow)
{
    SalaEspera& s = withSelected(3);
    SalaEspera_Turno d(s.gd, &s);
    d.show();
    settle();
    EXPECT_EQ(child<QLabel>(&d, "lblID")->text(), QStringLiteral("3"));
    EXPECT_EQ(child<QLineEdit>(&d, "txtDia_LD")->text(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(child<QLineEdit>(&d, "txtHora_HR")->text(), QStringLiteral("10:30"));
    EXPECT_EQ(child<QComboBox>(&d, "cboMascota_SN")->currentText(), QStringLiteral("Misi"));
    EXPECT_EQ(child<QComboBox>(&d, "cboCliente_SN")->currentText(), QStringLiteral("Ana Ruiz"));
    EXPECT_EQ(child<QComboBox>(&d, "cboEmpleado_SN")->currentText(), QStringLiteral("Dra. Vidal"));
    EXPECT_EQ(child<QPlainTextEdit>(&d, "txtAsunto_TX")->toPlainText(), QStringLiteral("Control"));
    EXPECT_EQ(child<QComboBox>(&d, "cboEstado_SN")->currentText(), QStringLiteral("Pendiente"));

    child<QPlainTextEdit>(&d, "txtAsunto_TX")->setPlainText(QStringLiteral("Control y vacuna"));
    child<QComboBox>(&d, "cboCliente_SN")->setEditText(QStringLiteral("Luis O'Neill"));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&d, &activate);
    EXPECT_EQ(child<QPlainTextEdit>(&d, "txtAsunto_TX")->toPlainText(), QStringLiteral("Control y vacuna"));

    chooseVet(&d, QStringLiteral("Dr. Mora"));
    d.Guardar();
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(turn(3, "sAsunto"), QStringLiteral("Control y vacuna"));
    EXPECT_EQ(turn(3, "nIdUsuario"), QStringLiteral("7"));
    EXPECT_EQ(turn(3, "nIdTipoEstadoSalaEspera"), QStringLiteral("1"));
    EXPECT_EQ(turn(3, "nIdMascota"), QStringLiteral("0"));
    EXPECT_EQ(turn(3, "nIdCliente"), QStringLiteral("0"));
    EXPECT_EQ(turn(3, "dAsunto"), QStringLiteral("20240315"));
    tick();
    ASSERT_EQ(s.gd->RecordsQy(), 3);
}

// A turn confirmed as it is keeps its pet and client, also a client whose
// name holds an apostrophe.
TEST_P(SalaEsperaTurnoTest, ATurnConfirmedUnchangedKeepsItsPetAndClient)
{
    SalaEspera& s = withSelected(2);
    SalaEspera_Turno d(s.gd, &s);
    d.show();
    settle();
    EXPECT_EQ(child<QComboBox>(&d, "cboCliente_SN")->currentText(), QStringLiteral("Luis O'Neill"));
    d.Guardar();
    EXPECT_EQ(turn(2, "nIdMascota"), QStringLiteral("3"));
    EXPECT_EQ(turn(2, "nIdCliente"), QStringLiteral("2"));
    EXPECT_EQ(turn(2, "nIdUsuario"), QStringLiteral("7"));
    EXPECT_EQ(turn(2, "hAsunto"), QStringLiteral("1000"));
}

// Without a vet nothing is written and the user is told why; the dialog
// closes either way. A clinic with no vet linked to a user is warned when
// the dialog opens.
TEST_P(SalaEsperaTurnoTest, WithoutAVetTheTurnIsNotWritten)
{
    SalaEspera& s = withSelected(0);
    {
        NoticeLog log;
        SalaEspera_Turno d(s.gd, &s);
        d.show();
        settle();
        EXPECT_FALSE(log.contains(QStringLiteral("No hay empleados vinculados a usuarios!")));
        pick(&d, QStringLiteral("Rex"), QStringLiteral("Luis O'Neill"));
        child<QComboBox>(&d, "cboEmpleado_SN")->setCurrentIndex(-1);
        d.Guardar();
        settle();
        EXPECT_TRUE(log.contains(QStringLiteral("El turno no ha podido ser incluído porque el veterinario")));
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(count(), 4);
    exec(QStringLiteral("UPDATE Empleados SET nIdUsuario=0"));
    NoticeLog log;
    SalaEspera_Turno d(s.gd, &s);
    d.show();
    settle();
    EXPECT_TRUE(log.contains(QStringLiteral("No hay empleados vinculados a usuarios!")));
    EXPECT_TRUE(d.isVisible());
}

// The way the user goes: a double click on a turn opens the dialog modally
// over the waiting room; Escape on an open list closes the list, not the
// dialog; Confirmar saves; the queue shows the change at the next tick.
TEST_P(SalaEsperaTurnoTest, ADoubleClickOpensTheTurnAndConfirmarSavesIt)
{
    SalaEspera& s = withSelected(2);
    bool seen = false;
    bool stayedOpen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<SalaEspera_Turno*>(QApplication::activeModalWidget());
        if (!d)
            return;
        poll.stop();
        seen = true;
        auto* cbo = child<QComboBox>(d, "cboEstado_SN");
        cbo->showPopup();
        TestWaits::waitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000);
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : cbo, Qt::Key_Escape);
        TestWaits::waitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000);
        settle();
        stayedOpen = d->isVisible();
        cbo->setCurrentIndex(1);
        child<QPlainTextEdit>(d, "txtAsunto_TX")->setPlainText(QStringLiteral("Revisión hecha"));
        QTest::mouseClick(child<QWidget>(d, "Confirmar_BT"), Qt::LeftButton);
    });
    poll.start();
    // A dialog left open fails the test instead of holding it for ever.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    rescue.start(20000);
    FlexGrid* fg = TestWidgets::child<FlexGrid>(s, "grid");
    const QPoint at = fg->cellRect(fg->Row(), 5).center();
    QTest::mouseClick(fg, Qt::LeftButton, {}, at);
    QTest::mouseDClick(fg, Qt::LeftButton, {}, at);
    settle();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(turn(2, "sAsunto"), QStringLiteral("Revisión hecha"));
    EXPECT_EQ(turn(2, "nIdTipoEstadoSalaEspera"), QStringLiteral("2"));
    tick();
    EXPECT_EQ(s.gd->CellText(-1, QStringLiteral("Estado")), QStringLiteral("Finalizado"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SalaEsperaTurnoTest, ::testing::Values(qint16(0), qint16(1)));

} // namespace
