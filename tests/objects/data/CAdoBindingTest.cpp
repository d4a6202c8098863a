// The form binding of one record and of key/value settings, and list
// filling, with real widgets on the offscreen platform over both engines.
#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"
#include "TestDatabases.h"
#include "VbVariant.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Builds a widget as the binding looks for it: the object name identifies it and the dynamic
// property "Tag" names its column. A null tag leaves the property unset, as for the frames. The
// parent owns the widget, so the returned pointer lives as long as the form.
template <class W>
W* control(QWidget* parent, const char* name, const char* tag)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    if (tag)
        w->setProperty("Tag", QString::fromLatin1(tag));
    return w;
}

// The warnings that the library's message boxes write where no box can be
// shown (the offscreen platform).
class NoticeCapture
{
public:
    // Starts from an empty list, because the messages are shared by all captures, and keeps the
    // earlier handler so that the destructor can put it back.
    NoticeCapture()
    {
        messages().clear();
        m_previous = qInstallMessageHandler(&NoticeCapture::handler);
    }
    ~NoticeCapture() { qInstallMessageHandler(m_previous); }
    static QStringList& messages()
    {
        // Static because a Qt message handler is a plain function without an object to write to.
        static QStringList list;
        return list;
    }

private:
    // Keeps warnings with the message box prefix. Other log output is dropped while a capture is
    // installed, as it is not passed on to the previous handler.
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg && text.startsWith(QLatin1String("Aviso - ")))
            messages() << text;
    }
    QtMessageHandler m_previous = nullptr;
};

// A client card: two frames with the record's fields, a hidden key label and
// a control outside both frames.
struct ClientCard
{
    // Owns the whole card: the pointers below belong to its widget tree and are valid while the
    // card lives.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QGroupBox* frDatosCliente = nullptr;
    QGroupBox* frFacturacion = nullptr;
    QLabel* id = nullptr;
    QLineEdit* nombre = nullptr;
    QLineEdit* nif = nullptr;
    QLineEdit* alta = nullptr;
    QLineEdit* nacimiento = nullptr;
    QLineEdit* cita = nullptr;
    QComboBox* tipo = nullptr;
    QCheckBox* activo = nullptr;
    QLabel* vip = nullptr;
    QLabel* baja = nullptr;
    QLineEdit* saldo = nullptr;
    QLineEdit* visitas = nullptr;
    QLineEdit* prioridad = nullptr;
    QLineEdit* credito = nullptr;
    QPlainTextEdit* notas = nullptr;
    QSlider* valoracion = nullptr;
    QComboBox* poblacion = nullptr;
    QComboBox* provincia = nullptr;
    QLineEdit* fuera = nullptr;

    ClientCard()
    {
        form->setObjectName(QStringLiteral("frmCliente"));
        frDatosCliente = control<QGroupBox>(form.get(), "frDatosCliente", nullptr);
        frFacturacion = control<QGroupBox>(form.get(), "frFacturacion", nullptr);
        QWidget* d = frDatosCliente;
        QWidget* f = frFacturacion;
        // This tag carries its table name while the others give the column alone, so both ways of
        // naming a field are exercised.
        id = control<QLabel>(d, "lblId_NR", "Clientes.nIdCliente");
        nombre = control<QLineEdit>(d, "txtNombre_TX", "sCliente");
        nif = control<QLineEdit>(d, "txtNif_TX", "sNif");
        alta = control<QLineEdit>(d, "txtAlta_LD", "dAlta");
        nacimiento = control<QLineEdit>(d, "txtNacimiento_LD", "dNacimiento");
        cita = control<QLineEdit>(d, "txtCita_HR", "hCita");
        tipo = control<QComboBox>(d, "cboTipo_SN", "nIdTipoCliente");
        // The item data holds the record id that is saved, which differs from the position: index
        // 1 is "Empresa" with id 2.
        tipo->addItem(QStringLiteral("Particular"), qint64(1));
        tipo->addItem(QStringLiteral("Empresa"), qint64(2));
        tipo->addItem(QStringLiteral("Protectora"), qint64(3));
        // Qt selects the first item added to an empty combo, so the selection is undone to leave
        // the card really empty.
        tipo->setCurrentIndex(-1);
        activo = control<QCheckBox>(d, "chkActivo", "bActivo");
        // A label for a yes/no column: it holds the text SI or NO instead of a check mark.
        vip = control<QLabel>(d, "lblVip", "bVip");
        baja = control<QLabel>(d, "lblBaja", "dBaja");
        saldo = control<QLineEdit>(f, "txtSaldo_MN", "nSaldo");
        visitas = control<QLineEdit>(f, "txtVisitas_NU", "nVisitas");
        prioridad = control<QLineEdit>(f, "txtPrioridad_NU", "nPrioridad");
        credito = control<QLineEdit>(f, "txtCredito_DE", "nCredito");
        notas = control<QPlainTextEdit>(f, "txtNotas", "mNotas");
        valoracion = control<QSlider>(f, "sldValoracion", "nValoracion");
        // Matches a rating from 0 to 10; a slider clamps values outside its range.
        valoracion->setRange(0, 10);
        poblacion = control<QComboBox>(f, "cboPoblacion_SR", "sPoblacion");
        // Editable, so a town that is not in the list can be typed and saved as text.
        poblacion->setEditable(true);
        poblacion->addItems({QStringLiteral("Madrid"), QStringLiteral("Sevilla")});
        poblacion->setCurrentIndex(-1);
        // Its items carry no ids, so the chosen text itself is what gets stored.
        provincia = control<QComboBox>(f, "cboProvincia", "sProvincia");
        provincia->addItems({QStringLiteral("Madrid"), QStringLiteral("Sevilla")});
        provincia->setCurrentIndex(-1);
        // A direct child of the form and not of a frame, which lets the tests check that naming
        // frames leaves it out.
        fuera = control<QLineEdit>(form.get(), "txtFuera_TX", "sFuera");
    }

    QWidget* widget() const { return form.get(); }
};

// Dates and times are kept as whole numbers, such as 20240131 and 930. The column limits matter to
// the refusal tests: sCliente takes 40 characters, nPrioridad is a SMALLINT and nCredito keeps two
// decimals.
const char* const createClientes =
    "CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sCliente NVARCHAR(40), "
    "sNif NVARCHAR(20), dAlta INT, dNacimiento INT, dBaja INT, hCita INT, nIdTipoCliente INT, bActivo BIT, bVip BIT, "
    "nSaldo FLOAT, nVisitas INT, nPrioridad SMALLINT, nCredito DECIMAL(10,2), mNotas NTEXT, nValoracion INT, "
    "sPoblacion NVARCHAR(50), sProvincia NVARCHAR(50), sFuera NVARCHAR(20))";

class BindingTest : public ::testing::TestWithParam<int>
{
protected:
    // The tests rely on these rows: client 1 has most fields filled, client 2 has a name alone,
    // and the pet belongs to client 1. The ids follow from the insertion order in fresh tables.
    void SetUp() override
    {
        ado.setLang(QStringLiteral("es"));
        ASSERT_TRUE(open(ado));
        ado.Execute(QString::fromLatin1(createClientes));
        ado.Execute(QStringLiteral("CREATE TABLE Mascotas (nIdMascota INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                   "nIdCliente INT, sMascota NVARCHAR(40))"));
        ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente, sNif, dAlta, hCita, nIdTipoCliente, bActivo, nSaldo, "
                                   "nVisitas, nPrioridad, sFuera) VALUES ('Begoña', 'X1', 20240315, 1745, 3, 0, 10.5, "
                                   "7, 1, 'igual')"));
        ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('Segundo')"));
        ado.Execute(QStringLiteral("INSERT INTO Mascotas (nIdCliente, sMascota) VALUES (1, 'Toby')"));
    }

    void TearDown() override { ado.setLang(QStringLiteral("es")); }

    // The file or database is created on the first call and its name is kept, so a second CAdo
    // opened by the same test reaches the same data. Parameter 0 is the embedded engine and any
    // other value the server.
    bool open(CAdo& target)
    {
        if (GetParam() == 0) {
            if (file.isEmpty())
                file = TestDatabases::newSqliteFile();
            return target.Setup(0, file);
        }
        if (database.isEmpty())
            database = TestDatabases::newPgDatabase();
        // Without a server database the result is false, and the assertion in SetUp then stops the
        // test.
        if (database.isEmpty())
            return false;
        const auto server = TestDatabases::pgServer();
        return target.Setup(1, database + QLatin1Char('|') + server.serverName(), server.user, server.password);
    }

    // Compares as text, whatever type the engine returns. Whether a field is Null is asked through
    // isNull, which does not depend on that conversion.
    QString value(const char* field, int id = 1)
    {
        return ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = ") + QString::number(id),
                            QString::fromLatin1(field))
            .toString();
    }

    // The engine itself evaluates IS NULL, and a count of 1 also requires that the record exists.
    bool isNull(const char* field, int id = 1)
    {
        return ado.GetCount(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = ") + QString::number(id)
                                                            + QStringLiteral(" AND ") + QString::fromLatin1(field)
                                                            + QStringLiteral(" IS NULL"))
            == 1;
    }

    // The complete record, sLock included, so comparing two of these also shows a change in a
    // column that no control is bound to.
    AdoRows row(int id = 1)
    {
        return ado.GetRows(QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente = ") + QString::number(id));
    }

    static QString byId(int id) { return QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente = ") + QString::number(id); }

    CAdo ado;
    QString file;
    QString database;
};

// The same two days written in each language's order: English puts the month first, Spanish and
// Portuguese the day.
struct LanguageCase
{
    const char* lang;
    const char* alta;  // 31 January 2024
    const char* baja;  // 15 June 2023
};

TEST_P(BindingTest, FormSavedAndLoadedBackHoldsTheSameValuesInEveryLanguage)
{
    const LanguageCase cases[] = {
        {"es", "31/01/2024", "15/06/2023"},
        {"pt", "31/01/2024", "15/06/2023"},
        {"en", "01/31/2024", "06/15/2023"},
    };
    for (const LanguageCase& lc : cases) {
        SCOPED_TRACE(lc.lang);
        ado.setLang(QString::fromLatin1(lc.lang));
        ClientCard card;
        card.nombre->setText(QStringLiteral("Begoña O'Brien"));
        // The spaces around the text are trimmed on saving, so "  12345678Z " is stored as
        // "12345678Z".
        card.nif->setText(QStringLiteral("  12345678Z "));
        card.alta->setText(QString::fromLatin1(lc.alta));
        // A cleared date box must store Null, while other empty controls may store 0.
        card.nacimiento->clear();
        card.cita->setText(QStringLiteral("09:30"));
        card.tipo->setCurrentIndex(1);
        card.activo->setChecked(true);
        card.vip->setText(QStringLiteral("SI"));
        card.baja->setText(QString::fromLatin1(lc.baja));
        // Typed with a decimal comma, while the credit below uses a point; both are read as
        // decimals.
        card.saldo->setText(QStringLiteral("1234,56"));
        card.visitas->setText(QStringLiteral("12"));
        card.prioridad->setText(QStringLiteral("-3"));
        card.credito->setText(QStringLiteral("99.95"));
        card.notas->setPlainText(QStringLiteral("línea 1\nlínea 2"));
        card.valoracion->setValue(4);
        // Not one of the combo's items: the edited text is what has to be saved.
        card.poblacion->setEditText(QStringLiteral("Écija"));
        card.provincia->setCurrentIndex(1);
        card.fuera->setText(QStringLiteral("cambiado"));

        // Naming both frames leaves out txtFuera_TX, which hangs directly from the form, so its
        // "cambiado" must not reach the record.
        ASSERT_TRUE(ado.SendData_Frm_To_Db(card.widget(), byId(1), false,
                                           {QStringLiteral("frDatosCliente"), QStringLiteral("frFacturacion")}));

        EXPECT_EQ(value("sCliente"), QStringLiteral("Begoña O'Brien"));
        EXPECT_EQ(value("sNif"), QStringLiteral("12345678Z"));
        EXPECT_EQ(value("dAlta"), QStringLiteral("20240131"));
        EXPECT_TRUE(isNull("dNacimiento"));
        EXPECT_EQ(value("dBaja"), QStringLiteral("20230615"));
        // Hours times 100 plus minutes: 09:30 gives 9 * 100 + 30 = 930, without a leading zero.
        EXPECT_EQ(value("hCita"), QStringLiteral("930"));
        EXPECT_EQ(value("nIdTipoCliente"), QStringLiteral("2"));
        // The comparison is left to the engine, so the check does not depend on how each one
        // returns a BIT.
        EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 1 AND bActivo <> 0 AND bVip <> 0")), 1);
        EXPECT_EQ(ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 1"), QStringLiteral("nSaldo"))
                      .toString(),
                  QStringLiteral("1234,56"));
        EXPECT_EQ(value("nVisitas"), QStringLiteral("12"));
        EXPECT_EQ(value("nPrioridad"), QStringLiteral("-3"));
        // Compared in SQL as a decimal, which avoids the text form of the number.
        EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 1 AND nCredito = 99.95")), 1);
        EXPECT_EQ(value("mNotas"), QStringLiteral("línea 1\nlínea 2"));
        EXPECT_EQ(value("nValoracion"), QStringLiteral("4"));
        EXPECT_EQ(value("sPoblacion"), QStringLiteral("Écija"));
        EXPECT_EQ(value("sProvincia"), QStringLiteral("Sevilla"));
        EXPECT_EQ(value("sFuera"), QStringLiteral("igual"));  // outside the named frames

        ClientCard loaded;
        // Without a list of frames the whole form takes part, so the control outside them is
        // loaded too.
        ASSERT_TRUE(ado.SendData_Db_To_Frm(loaded.widget(), byId(1)));
        EXPECT_EQ(loaded.id->text(), QStringLiteral("1"));
        EXPECT_EQ(loaded.nombre->text(), QStringLiteral("Begoña O'Brien"));
        EXPECT_EQ(loaded.nif->text(), QStringLiteral("12345678Z"));
        EXPECT_EQ(loaded.alta->text(), QString::fromLatin1(lc.alta));
        EXPECT_EQ(loaded.nacimiento->text(), QString());
        EXPECT_EQ(loaded.cita->text(), QStringLiteral("09:30"));
        // The stored id 2 is looked up in the item data and found at index 1.
        EXPECT_EQ(loaded.tipo->currentIndex(), 1);
        EXPECT_TRUE(loaded.activo->isChecked());
        EXPECT_EQ(loaded.vip->text(), QStringLiteral("SI"));
        EXPECT_EQ(loaded.baja->text(), QString::fromLatin1(lc.baja));
        EXPECT_EQ(loaded.saldo->text(), QStringLiteral("1234,56"));
        EXPECT_EQ(loaded.visitas->text(), QStringLiteral("12"));
        EXPECT_EQ(loaded.prioridad->text(), QStringLiteral("-3"));
        EXPECT_EQ(loaded.notas->toPlainText(), QStringLiteral("línea 1\nlínea 2"));
        EXPECT_EQ(loaded.valoracion->value(), 4);
        EXPECT_EQ(loaded.poblacion->currentText(), QStringLiteral("Écija"));
        EXPECT_EQ(loaded.provincia->currentIndex(), 1);
        EXPECT_EQ(loaded.fuera->text(), QStringLiteral("igual"));

        // Load and save are inverse: saving what was loaded changes nothing.
        const AdoRows before = row();
        ASSERT_TRUE(ado.SendData_Frm_To_Db(loaded.widget(), byId(1)));
        // Includes sLock, so an unchanged save must leave the lock column alone as well.
        EXPECT_EQ(row(), before);
    }
}

TEST_P(BindingTest, EmptyControlsSaveZeroOrNullAndStoredValuesShowAsTheCardsDo)
{
    // Saved without being loaded first, so apart from the name the controls still hold their
    // initial state.
    ClientCard card;
    card.nombre->setText(QStringLiteral("Vacío"));
    ASSERT_TRUE(ado.SendData_Frm_To_Db(card.widget(), byId(1)));
    EXPECT_EQ(value("sCliente"), QStringLiteral("Vacío"));
    EXPECT_TRUE(isNull("sNif"));
    EXPECT_TRUE(isNull("dAlta"));
    EXPECT_TRUE(isNull("hCita"));
    EXPECT_TRUE(isNull("nIdTipoCliente"));  // a combo with ids and no selection
    // Number boxes differ from text, date and time boxes here: empty ones store 0 instead of Null.
    EXPECT_EQ(value("nVisitas"), QStringLiteral("0"));
    EXPECT_EQ(value("nSaldo"), QStringLiteral("0"));
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 1 AND bActivo = 0 AND bVip = 0")), 1);
    EXPECT_EQ(value("dBaja"), QStringLiteral("0"));  // an empty label date writes 0

    // A stored pair and the texts it must show. The last two digits of a time are the minutes, so
    // 5 reads 00:05. A 0 is midnight as a time but no date as a date.
    struct Shown { const char* lang; int dAlta; int hCita; const char* date; const char* time; };
    const Shown cases[] = {
        {"es", 20240131, 930, "31/01/2024", "09:30"},
        {"pt", 20240131, 1745, "31/01/2024", "17:45"},
        {"en", 20240131, 0, "01/31/2024", "00:00"},
        {"es", 0, 5, "", "00:05"},
    };
    for (const Shown& s : cases) {
        ado.setLang(QString::fromLatin1(s.lang));
        ado.Execute(QStringLiteral("UPDATE Clientes SET dAlta = %1, hCita = %2 WHERE nIdCliente = 1").arg(s.dAlta).arg(s.hCita));
        ClientCard loaded;
        // Text already in the box has to be replaced even when the stored date is 0, or it would
        // look like loaded data.
        loaded.alta->setText(QStringLiteral("sin cargar"));
        ASSERT_TRUE(ado.SendData_Db_To_Frm(loaded.widget(), byId(1)));
        EXPECT_EQ(loaded.alta->text(), QString::fromLatin1(s.date)) << s.lang << " " << s.dAlta;
        EXPECT_EQ(loaded.cita->text(), QString::fromLatin1(s.time)) << s.hCita;
        EXPECT_EQ(loaded.visitas->text(), QStringLiteral("0"));
        // The save above left the type Null, which matches no id and so selects nothing.
        EXPECT_EQ(loaded.tipo->currentIndex(), -1);
        EXPECT_EQ(loaded.vip->text(), QStringLiteral("NO"));
        EXPECT_EQ(loaded.baja->text(), QString());  // a stored 0 shows no date, in labels too
    }
}

TEST_P(BindingTest, ValuesTheFieldCannotKeepAreRefusedByNameAndNothingIsSaved)
{
    // One refused value: how it is typed into a loaded card, the error number expected for it and
    // the column that the message must name.
    struct Case
    {
        const char* what;
        std::function<void(ClientCard&)> type;
        qint32 number;
        const char* field;
    };
    const Case cases[] = {
        {"decimals in a whole-number column", [](ClientCard& c) { c.visitas->setText(QStringLiteral("12,5")); },
         errTypeMismatch, "nVisitas"},
        {"a small integer beyond its range", [](ClientCard& c) { c.prioridad->setText(QStringLiteral("40000")); },
         errDataOverflow, "nPrioridad"},
        {"text in a number field", [](ClientCard& c) { c.saldo->setText(QStringLiteral("doce")); }, errTypeMismatch,
         "nSaldo"},
        {"a number beyond the currency range", [](ClientCard& c) { c.saldo->setText(QStringLiteral("1e20")); },
         errTypeMismatch, "nSaldo"},
        {"an impossible date", [](ClientCard& c) { c.alta->setText(QStringLiteral("31/02/2024")); }, errTypeMismatch,
         "dAlta"},
        {"an unreadable date", [](ClientCard& c) { c.alta->setText(QStringLiteral("mañana")); }, errTypeMismatch,
         "dAlta"},
        {"an impossible label date", [](ClientCard& c) { c.baja->setText(QStringLiteral("00/00/0000")); },
         errTypeMismatch, "dBaja"},
        {"an impossible time", [](ClientCard& c) { c.cita->setText(QStringLiteral("25:10")); }, errTypeMismatch,
         "hCita"},
        {"too long a text", [](ClientCard& c) { c.nombre->setText(QString(41, QLatin1Char('x'))); }, errDataOverflow,
         "sCliente"},
        {"more decimals than the column keeps", [](ClientCard& c) { c.credito->setText(QStringLiteral("1,555")); },
         errDataOverflow, "nCredito"},
        {"an id beyond the column", [](ClientCard& c) {
             // 5000000000 is above 2147483647, the largest value of an INT column, though it fits
             // the 64 bits of the item data.
             c.tipo->addItem(QStringLiteral("Grande"), qint64(5000000000LL));
             c.tipo->setCurrentIndex(c.tipo->count() - 1);
         },
         errDataOverflow, "nIdTipoCliente"},
    };
    // Taken once before the loop: if a case saved anything, that case and the ones after it would
    // differ from this copy.
    const AdoRows before = row();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientCard card;
        // Each case starts from a freshly loaded card, so the value typed by the case is the one
        // reason for the refusal.
        ASSERT_TRUE(ado.SendData_Db_To_Frm(card.widget(), byId(1)));
        card.nombre->setText(QStringLiteral("Cambiado"));  // a valid change that must not be saved either
        card.visitas->setText(QStringLiteral("8"));
        c.type(card);
        try {
            ado.SendData_Frm_To_Db(card.widget(), byId(1));
            // Reached when the save did not throw, which is a failure even if it returned false.
            ADD_FAILURE() << "saved";
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), c.number) << e.Description().toStdString();
            // The message begins with the method that failed and also carries the column and the
            // statement, so the source of the refusal can be found from the text.
            EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::SendData_Frm_To_Db ")))
                << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(QString::fromLatin1(c.field), Qt::CaseInsensitive))
                << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(QStringLiteral("SQL= SELECT"))) << e.Description().toStdString();
        }
        // The new name and the 8 visits were valid, so an equal record shows that the save is all
        // or nothing.
        EXPECT_EQ(row(), before);
    }
    // The suite's number reading: a point or a comma is the decimal sign.
    ClientCard card;
    ASSERT_TRUE(ado.SendData_Db_To_Frm(card.widget(), byId(1)));
    // Typed with a point and read back below with a comma, the form in which the suite shows
    // decimals.
    card.saldo->setText(QStringLiteral("12.5"));
    // The largest SMALLINT is accepted, the counterpart of the 40000 refused above.
    card.prioridad->setText(QStringLiteral("32767"));
    card.credito->setText(QStringLiteral("-0,5"));
    ASSERT_TRUE(ado.SendData_Frm_To_Db(card.widget(), byId(1)));
    EXPECT_EQ(value("nSaldo"), QStringLiteral("12,5"));
    EXPECT_EQ(value("nPrioridad"), QStringLiteral("32767"));
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 1 AND nCredito = -0.5")), 1);
}

TEST_P(BindingTest, QuotesAreStoredAsTypedAndNeverChangeTheStatement)
{
    // Placed into a statement as it is, this text would close the string and delete the table's
    // rows. Its 35 characters fit the 40 of sCliente, so it cannot be refused for its length.
    const QString typed = QStringLiteral("O'Brien'); DELETE FROM Clientes; --");
    ClientCard card;
    ASSERT_TRUE(ado.SendData_Db_To_Frm(card.widget(), byId(2)));
    card.nombre->setText(typed);
    // A lone quote would leave a string open if it were not passed on as data.
    card.poblacion->setEditText(QStringLiteral("'"));
    ASSERT_TRUE(ado.SendData_Frm_To_Db(card.widget(), byId(2)));
    EXPECT_EQ(value("sCliente", 2), typed);
    EXPECT_EQ(value("sPoblacion", 2), QStringLiteral("'"));
    // Both clients are still there, and the check below shows that the other record kept its name.
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes")), 2);
    EXPECT_EQ(value("sCliente", 1), QStringLiteral("Begoña"));
}

// A NUL typed into a memo is never cut off: the embedded engine keeps the
// text whole, the server (whose texts cannot hold one) refuses it.
TEST_P(BindingTest, ANulTypedIntoAMemoIsKeptWholeOrRefused)
{
    // Three characters with U+0000 in the middle. Text cut at it would be stored as "a" and look
    // like a normal save.
    const QString typed = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    ClientCard card;
    ASSERT_TRUE(ado.SendData_Db_To_Frm(card.widget(), byId(1)));
    card.notas->setPlainText(typed);
    // Confirms that the widget itself keeps the character, so a difference found later comes from
    // saving or reading.
    ASSERT_EQ(card.notas->toPlainText(), typed);
    const auto stored = [&] { return ado.GetRows(QStringLiteral("SELECT mNotas FROM Clientes WHERE nIdCliente = 1")); };
    // The embedded engine must return the text unchanged. The rest of the test is for the server.
    if (GetParam() == 0) {
        ASSERT_TRUE(ado.SendData_Frm_To_Db(card.widget(), byId(1)));
        EXPECT_EQ(stored().value(0).value(0).toString(), typed);
        return;
    }
    try {
        ado.SendData_Frm_To_Db(card.widget(), byId(1));
        ADD_FAILURE() << "saved";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errCantConvert) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QStringLiteral("NUL character"))) << e.Description().toStdString();
    }
    // Client 1 was inserted without notes, so Null means that the refused save wrote nothing.
    EXPECT_TRUE(vbIsNull(stored().value(0).value(0)));
}

TEST_P(BindingTest, ContainersTagsAndKeys)
{
    // Only the controls whose own frame is named take part.
    ClientCard card;
    // Typed in the frame that is not named below, so neither the load nor the save may touch it;
    // the 99 is in the named frame and is replaced by the stored 10.5.
    card.nombre->setText(QStringLiteral("Nuevo nombre"));
    card.saldo->setText(QStringLiteral("99"));
    ASSERT_TRUE(ado.SendData_Db_To_Frm(card.widget(), byId(1), false, {QStringLiteral("frFacturacion")}));
    EXPECT_EQ(card.nombre->text(), QStringLiteral("Nuevo nombre"));
    EXPECT_EQ(card.saldo->text(), QStringLiteral("10,5"));
    card.saldo->setText(QStringLiteral("11"));
    ASSERT_TRUE(ado.SendData_Frm_To_Db(card.widget(), byId(1), false, {QStringLiteral("frFacturacion")}));
    EXPECT_EQ(value("sCliente"), QStringLiteral("Begoña"));
    EXPECT_EQ(value("nSaldo"), QStringLiteral("11"));

    // The identity key is never written, and a tag that names no column is
    // ignored both ways.
    ClientCard keyed;
    ASSERT_TRUE(ado.SendData_Db_To_Frm(keyed.widget(), byId(1)));
    // The label is bound to the identity column. Its altered text must not move the record to 999,
    // and the next load shows 1 again.
    keyed.id->setText(QStringLiteral("999"));
    auto* unknown = control<QLineEdit>(keyed.frDatosCliente, "txtNada_TX", "sNoExiste");
    // Keeps its text through a save and a load, since no field of the record answers to its tag.
    unknown->setText(QStringLiteral("x"));
    ASSERT_TRUE(ado.SendData_Frm_To_Db(keyed.widget(), byId(1)));
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 999")), 0);
    ASSERT_TRUE(ado.SendData_Db_To_Frm(keyed.widget(), byId(1)));
    EXPECT_EQ(unknown->text(), QStringLiteral("x"));
    EXPECT_EQ(keyed.id->text(), QStringLiteral("1"));

    // With a join the whole tag names the field, and the column alone too.
    ClientCard joined;
    // The joined query returns columns of two tables. This tag and the id label give table and
    // column, while the name box gives the column alone, and each of the three has to find its
    // field.
    auto* pet = control<QLabel>(joined.frDatosCliente, "lblMascota", "Mascotas.sMascota");
    ASSERT_TRUE(ado.SendData_Db_To_Frm(joined.widget(),
                                       QStringLiteral("SELECT Clientes.nIdCliente, Clientes.sCliente, Mascotas.sMascota "
                                                      "FROM Clientes INNER JOIN Mascotas ON Clientes.nIdCliente = "
                                                      "Mascotas.nIdCliente WHERE Clientes.nIdCliente = 1")));
    EXPECT_EQ(joined.id->text(), QStringLiteral("1"));
    EXPECT_EQ(pet->text(), QStringLiteral("Toby"));
    EXPECT_EQ(joined.nombre->text(), QStringLiteral("Begoña"));

    // No record: nothing is written, nothing is added, nothing is shown.
    ClientCard none;
    none.nombre->setText(QStringLiteral("Nadie"));
    // A query without records is answered with false and not with an exception, unlike a refused
    // value.
    EXPECT_FALSE(ado.SendData_Frm_To_Db(none.widget(), byId(77)));
    EXPECT_FALSE(ado.SendData_Db_To_Frm(none.widget(), byId(77)));
    EXPECT_EQ(none.nombre->text(), QStringLiteral("Nadie"));
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes")), 2);
}

TEST_P(BindingTest, ConcurrentChangeIsRetriedABoundedNumberOfTimesWithoutReentry)
{
    // A second connection to the same database plays the other program.
    CAdo other;
    ASSERT_TRUE(open(other));
    // The number of times the row will still be changed under the save: one lets a retry succeed,
    // a large number makes every retry fail.
    int changesLeft = 1;
    int changesMade = 0;
    bool clickWhileWaiting = true;
    QStringList reentry;
    ClientCard card;
    ASSERT_TRUE(ado.SendData_Db_To_Frm(card.widget(), byId(1)));
    card.nombre->setText(QStringLiteral("Del formulario"));

    // Another program changes the row each time this one has read it.
    const auto c = QObject::connect(&ado, &CAdo::QueryCompleted, [&](bool) {
        // Runs whenever the first connection completes a query. The budget keeps a later query,
        // such as the check of the stored name, from causing another change.
        if (changesLeft <= 0)
            return;
        --changesLeft;
        ++changesMade;
        // The update goes through the other connection, whose signal is not connected here, so it
        // does not call this handler again.
        other.Execute(QStringLiteral("UPDATE Clientes SET sCliente = 'Otro %1' WHERE nIdCliente = 1").arg(changesMade));
        if (!clickWhileWaiting)
            return;
        // Cleared before the timer is set, so the click is simulated once however many queries
        // complete.
        clickWhileWaiting = false;
        // A click that arrives while the save waits.
        QTimer::singleShot(0, [&] {
            // The exception is caught here because it must not pass through Qt's event loop; its
            // text is kept for the check after the outer save.
            try {
                ado.SendData_Frm_To_Db(card.widget(), byId(1));
                reentry << QStringLiteral("entered");
            } catch (const Q4Error& e) {
                reentry << e.Description();
            }
        });
    });

    // The first attempt meets the changed row and a retry saves the form's value over it, so "Del
    // formulario" replaces "Otro 1".
    ASSERT_TRUE(ado.SendData_Frm_To_Db(card.widget(), byId(1)));
    EXPECT_EQ(changesMade, 1);
    EXPECT_EQ(value("sCliente"), QStringLiteral("Del formulario"));
    // The simulated click ran once and its save was refused with an error. Had it been let in, the
    // entry would read "entered" and fail the prefix check.
    ASSERT_EQ(reentry.size(), 1);
    EXPECT_TRUE(reentry[0].startsWith(QStringLiteral("CAdo::SendData_Frm_To_Db "))) << reentry[0].toStdString();

    // A row that keeps changing: a few retries, then the error.
    changesLeft = 1000;
    // With 1000 changes left the budget cannot run out during the retries, so the save can end in
    // nothing but the error.
    changesMade = 0;
    reentry.clear();
    card.nombre->setText(QStringLiteral("Otra vez"));
    try {
        ado.SendData_Frm_To_Db(card.widget(), byId(1));
        ADD_FAILURE() << "saved over a row that kept changing";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errConcurrencyViolation);
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::SendData_Frm_To_Db ")));
    }
    // Disconnected before the stored name is read, because changes are still left and that query
    // would otherwise alter the row again.
    QObject::disconnect(c);
    // A range and not an exact figure: the limits require several retries and also an end to them,
    // without fixing how many queries one attempt completes.
    EXPECT_GE(changesMade, 6);
    EXPECT_LE(changesMade, 14);
    // The form's "Otra vez" was never stored: the last change made by the other connection stands.
    EXPECT_TRUE(value("sCliente").startsWith(QStringLiteral("Otro ")));
}

TEST_P(BindingTest, AsynchronousTransferFinishesOnCompletion)
{
    ClientCard card;
    card.nombre->setText(QStringLiteral("antes"));
    // The last argument asks for an asynchronous transfer. The result says that it was started, so
    // the controls are checked after WaitForCompletion and not before.
    ASSERT_TRUE(ado.SendData_Db_To_Frm(card.widget(), byId(1), true));
    EXPECT_TRUE(ado.WaitForCompletion());
    EXPECT_EQ(card.nombre->text(), QStringLiteral("Begoña"));

    card.nombre->setText(QStringLiteral("Asíncrono"));
    ASSERT_TRUE(ado.SendData_Frm_To_Db(card.widget(), byId(1), true));
    EXPECT_TRUE(ado.WaitForCompletion());
    EXPECT_EQ(value("sCliente"), QStringLiteral("Asíncrono"));

    // A failure of the transfer is the completion's failure, with its chain.
    card.visitas->setText(QStringLiteral("1,5"));
    // Starting succeeds although "1,5" does not fit a whole-number column. The refusal appears as
    // a false completion, and no exception reaches the caller.
    ASSERT_TRUE(ado.SendData_Frm_To_Db(card.widget(), byId(1), true));
    EXPECT_FALSE(ado.WaitForCompletion());
    EXPECT_EQ(ado.LastCompletionError().Number, errTypeMismatch);
    // The chain runs from the outer method to the inner one: the completion handler comes first,
    // then the transfer that failed inside it.
    EXPECT_TRUE(ado.LastCompletionError().Description.startsWith(
        QStringLiteral("CAdo::Conn_ExecuteComplete  -> CAdo::SendData_Frm_To_Db ")))
        << ado.LastCompletionError().Description.toStdString();
    // The value from SetUp: the transfers above left the 7 visits as they were.
    EXPECT_EQ(value("nVisitas"), QStringLiteral("7"));
}

// ------------------------------------------------------------------ settings

class SettingsBindingTest : public BindingTest
{
protected:
    // Adds a table of settings with one row for each key: 8 keys for branches 0 and 3, 16 rows in
    // all, each holding "viejo". The second branch's rows show whether a save strays beyond its
    // condition.
    void SetUp() override
    {
        BindingTest::SetUp();
        ado.Execute(QStringLiteral("CREATE TABLE ConfiguracionSucursales (nIdConfiguracionSucursal INT IDENTITY(1,1) "
                                   "PRIMARY KEY, nIdSucursal INT, sDato NVARCHAR(50), sValor NVARCHAR(255))"));
        const char* keys[] = {"sEmailSvr", "sSmsRemotePort", "dCierre", "bAvisos", "nDias", "nIdMoneda", "bSms",
                              "sNombreSucursal"};
        for (int branch : {0, 3}) {
            for (const char* key : keys)
                ado.Execute(QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) "
                                           "VALUES (%1, '%2', 'viejo')")
                                .arg(branch)
                                .arg(QString::fromLatin1(key)));
        }
    }

    struct Page
    {
        // Has to stay the first member: the initialisers run in the order of declaration, and the
        // controls below take this form as their parent.
        std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
        QLineEdit* server = control<QLineEdit>(form.get(), "txtServidor_HW", "sEmailSvr");
        QLineEdit* port = control<QLineEdit>(form.get(), "txtPuerto_NU", "sSmsRemotePort");
        QLineEdit* closing = control<QLineEdit>(form.get(), "txtCierre_LD", "dCierre");
        QLabel* notices = control<QLabel>(form.get(), "lblAvisos", "bAvisos");
        QLineEdit* days = control<QLineEdit>(form.get(), "txtDias_NU", "nDias");
        QComboBox* currency = control<QComboBox>(form.get(), "cboMoneda_SN", "nIdMoneda");
        QCheckBox* sms = control<QCheckBox>(form.get(), "chkSms", "bSms");
        QLineEdit* name = control<QLineEdit>(form.get(), "txtNombre_TX", "sNombreSucursal");

        Page()
        {
            currency->addItem(QStringLiteral("EUR"), qint64(1));
            currency->addItem(QStringLiteral("USD"), qint64(2));
            // Undoes the automatic selection of the first item, so an untouched page has no
            // currency.
            currency->setCurrentIndex(-1);
            // Allows the third, grey state, which the test saves as a value of its own.
            sms->setTristate(true);
        }
    };

    // Reads branch 3 unless told otherwise, the same branch that save and load use.
    QString stored(const char* key, int branch = 3)
    {
        return ado.GetValue(QStringLiteral("ConfiguracionSucursales"),
                            QStringLiteral("nIdSucursal=%1 AND sDato='%2'").arg(branch).arg(QString::fromLatin1(key)),
                            QStringLiteral("sValor"))
            .toString();
    }

    // The condition picks the branch, sDato is matched with each control's tag, and sValor is the
    // text column that receives the value whatever its kind.
    bool save(Page& p)
    {
        return ado.SendData_Frm_To_Db_2(p.form.get(), QStringLiteral("ConfiguracionSucursales"),
                                        QStringLiteral("nIdSucursal=3"), QStringLiteral("sDato"),
                                        QStringLiteral("sValor"));
    }
    bool load(Page& p)
    {
        return ado.SendData_Db_To_Frm_2(p.form.get(), QStringLiteral("ConfiguracionSucursales"),
                                        QStringLiteral("nIdSucursal=3"), QStringLiteral("sDato"),
                                        QStringLiteral("sValor"));
    }
};

TEST_P(SettingsBindingTest, PageSavedAndLoadedBackInEveryLanguage)
{
    // The second date is left empty because this page has one date box.
    const LanguageCase cases[] = {{"es", "31/01/2024", ""}, {"en", "01/31/2024", ""}, {"pt", "31/01/2024", ""}};
    for (const LanguageCase& lc : cases) {
        SCOPED_TRACE(lc.lang);
        ado.setLang(QString::fromLatin1(lc.lang));
        // Installed before the save to show that a page whose keys all have rows causes no
        // warning.
        NoticeCapture notices;
        Page page;
        // Trimmed like the text fields of a record.
        page.server->setText(QStringLiteral(" smtp.clinica.es "));
        page.port->setText(QStringLiteral("2775"));
        page.closing->setText(QString::fromLatin1(lc.alta));
        page.notices->setText(QStringLiteral("SI"));
        // An empty number is stored as empty text in a settings row, where a record's number
        // column would get 0.
        page.days->clear();
        page.currency->setCurrentIndex(1);
        // The grey state is written as 2, although Qt's own constant for it is 1, so the enum
        // value cannot be stored directly.
        page.sms->setCheckState(Qt::PartiallyChecked);
        page.name->setText(QStringLiteral("Clínica O'Donnell, Centro"));
        ASSERT_TRUE(save(page));
        EXPECT_TRUE(NoticeCapture::messages().isEmpty()) << NoticeCapture::messages().join(QLatin1Char('\n')).toStdString();

        EXPECT_EQ(stored("sEmailSvr"), QStringLiteral("smtp.clinica.es"));
        EXPECT_EQ(stored("sSmsRemotePort"), QStringLiteral("2775"));
        EXPECT_EQ(stored("dCierre"), QStringLiteral("20240131"));
        EXPECT_EQ(stored("bAvisos"), QStringLiteral("1"));
        EXPECT_EQ(stored("nDias"), QString());
        EXPECT_EQ(stored("nIdMoneda"), QStringLiteral("2"));
        EXPECT_EQ(stored("bSms"), QStringLiteral("2"));
        EXPECT_EQ(stored("sNombreSucursal"), QStringLiteral("Clínica O'Donnell, Centro"));
        EXPECT_EQ(stored("sEmailSvr", 0), QStringLiteral("viejo"));  // another branch

        Page loaded;
        ASSERT_TRUE(load(loaded));
        EXPECT_EQ(loaded.server->text(), QStringLiteral("smtp.clinica.es"));
        EXPECT_EQ(loaded.port->text(), QStringLiteral("2775"));
        EXPECT_EQ(loaded.closing->text(), QString::fromLatin1(lc.alta));
        EXPECT_EQ(loaded.notices->text(), QStringLiteral("SI"));
        EXPECT_EQ(loaded.days->text(), QString());
        // Found by its id 2, not by position: the stored value is the item data of "USD".
        EXPECT_EQ(loaded.currency->currentIndex(), 1);
        EXPECT_EQ(loaded.sms->checkState(), Qt::Checked);  // the grey "2" ticks it
        EXPECT_EQ(loaded.name->text(), QStringLiteral("Clínica O'Donnell, Centro"));

        // What was loaded saves back unchanged.
        ASSERT_TRUE(save(loaded));
        EXPECT_EQ(stored("dCierre"), QStringLiteral("20240131"));
        // The grey state does not survive a round trip: the stored 2 was loaded as ticked, and a
        // ticked box saves 1.
        EXPECT_EQ(stored("bSms"), QStringLiteral("1"));
    }
}

TEST_P(SettingsBindingTest, MissingRowsAreReportedAndRefusedValuesWriteNothing)
{
    ado.Execute(QStringLiteral("DELETE FROM ConfiguracionSucursales WHERE nIdSucursal = 3 AND sDato = 'sSmsRemotePort'"));
    // Counted after the deletion, so an equal count later shows that the save did not insert the
    // missing row.
    const qint32 rows = ado.GetCount(QStringLiteral("ConfiguracionSucursales"));
    Page page;
    // The form is shown because the save is expected to move the focus to the control without a
    // row.
    page.form->show();
    page.port->setText(QStringLiteral("25"));
    page.server->setText(QStringLiteral("mail"));
    {
        NoticeCapture notices;
        // A missing row does not make the save fail: it returns true, warns once, and the server
        // name is still written.
        ASSERT_TRUE(save(page));
        ASSERT_EQ(NoticeCapture::messages().size(), 1) << NoticeCapture::messages().join(QLatin1Char('\n')).toStdString();
        const QString warning = NoticeCapture::messages().front();
        EXPECT_TRUE(warning.contains(QStringLiteral("- sSmsRemotePort -> El valor para esta variable no se encuentra en la "
                                                    "tabla. Variable/Tabla: sDato/ConfiguracionSucursales3")))
            << warning.toStdString();
    }
    EXPECT_EQ(page.form->focusWidget(), page.port);
    EXPECT_EQ(ado.GetCount(QStringLiteral("ConfiguracionSucursales")), rows);
    EXPECT_EQ(stored("sEmailSvr"), QStringLiteral("mail"));

    Page loaded;
    // Left over text must not pass for a stored setting, so loading empties a control whose key
    // has no row.
    loaded.port->setText(QStringLiteral("escrito"));
    ASSERT_TRUE(load(loaded));
    EXPECT_EQ(loaded.port->text(), QString());  // a key without a row

    // A valid change next to an impossible date, 30 February. The save throws, and the server name
    // has to stay "mail", not "otro".
    page.server->setText(QStringLiteral("otro"));
    page.closing->setText(QStringLiteral("30/02/2024"));
    try {
        save(page);
        ADD_FAILURE() << "saved an impossible date";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errTypeMismatch);
        // The settings form of the method names itself in the message, so its failures can be told
        // from those of the record form.
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::SendData_Frm_To_Db_2 ")));
        EXPECT_TRUE(e.Description().contains(QStringLiteral("dCierre"))) << e.Description().toStdString();
    }
    EXPECT_EQ(stored("sEmailSvr"), QStringLiteral("mail"));
}

// --------------------------------------------------------------------- lists

class ListFillingTest : public BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        ado.Execute(QStringLiteral("CREATE TABLE TipoCliente (nIdTipoCliente INT IDENTITY(1,1) PRIMARY KEY, "
                                   "sLock NVARCHAR(50), sTipoCliente NVARCHAR(50), sCodigo NVARCHAR(10))"));
        // The ids follow this order: Particular 1, the Null 2, Empresa 3, the blank 4, Protectora
        // 5, Clínica 6, Granja 7 and the text "7" 8. The last two make a choice by id differ from
        // a choice by text.
        const char* names[] = {"Particular", nullptr, "Empresa", "  ", "Protectora", "Clínica", "Granja", "7"};
        for (const char* n : names)
            ado.Execute(n ? QStringLiteral("INSERT INTO TipoCliente (sTipoCliente, sCodigo) VALUES ('%1', 'C')")
                                .arg(QString::fromUtf8(n))
                          : QStringLiteral("INSERT INTO TipoCliente (sTipoCliente, sCodigo) VALUES (NULL, 'N')"));
        ado.Execute(QStringLiteral("CREATE TABLE Telefonos (nIdTelefono INT IDENTITY(1,1) PRIMARY KEY, "
                                   "sTelefono NVARCHAR(30), sNombre NVARCHAR(30))"));
        // Numbers with signs, brackets, dashes, leading zeros and spaces, to be reduced to their
        // digits when they serve as keys.
        ado.Execute(QStringLiteral("INSERT INTO Telefonos (sTelefono, sNombre) VALUES ('+34 (91) 555-12-34', 'Madrid')"));
        ado.Execute(QStringLiteral("INSERT INTO Telefonos (sTelefono, sNombre) VALUES ('0034 600 123 456 789', 'Móvil')"));
        ado.Execute(QStringLiteral("INSERT INTO Telefonos (sTelefono, sNombre) VALUES ('922 33 72 03 68 54 77 58 07', "
                                   "'Largo')"));
    }
};

TEST_P(ListFillingTest, FillControl2ListsRowsWithTheirIds)
{
    QComboBox combo;
    combo.setObjectName(QStringLiteral("cboTipo_SN"));
    QString sql = QStringLiteral("TipoCliente");
    // The result counts the 8 records read, not the 7 items listed, since the record with a Null
    // name is skipped.
    EXPECT_EQ(ado.FillControl2(&combo, sql, QStringLiteral("sTipoCliente"), QStringLiteral("nIdTipoCliente")), 8);
    // A bare table name is turned into a statement in the caller's string. The expected text has
    // 25 characters, so taking 27 also shows that nothing but it is there.
    EXPECT_EQ(sql.left(27), QStringLiteral("SELECT * FROM TipoCliente"));
    // The Null name is not listed; the blank one is, trimmed.
    ASSERT_EQ(combo.count(), 7);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Particular"));
    EXPECT_EQ(combo.itemData(0).toLongLong(), 1);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Empresa"));
    // Id 3 at index 1: the skipped record leaves a gap, so an item's position cannot stand in for
    // its id.
    EXPECT_EQ(combo.itemData(1).toLongLong(), 3);
    EXPECT_EQ(combo.itemText(2), QString());
    EXPECT_EQ(combo.currentIndex(), -1);

    // "7" chooses by id, not by text.
    EXPECT_EQ(ado.FillControl2(&combo, QStringLiteral("SELECT * FROM TipoCliente ORDER BY nIdTipoCliente"),
                               QStringLiteral("sTipoCliente"), QStringLiteral("nIdTipoCliente"), true, false,
                               QStringLiteral(" 7 "), true),
              8);
    // Still 7 and not 14, because the last argument asks for the list to be cleared first.
    ASSERT_EQ(combo.count(), 7);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("1) Particular"));
    // " 7 " is trimmed and matched with the ids, which gives Granja. A search by text would have
    // given the item of id 8, shown as "8) 7".
    EXPECT_EQ(combo.currentText(), QStringLiteral("7) Granja"));
    ado.FillControl2(&combo, QStringLiteral("TipoCliente"), QStringLiteral("sTipoCliente"), QStringLiteral("nIdTipoCliente"),
                     false, false, QStringLiteral("EMPRESA"), true);
    // Text that is not a number is matched with the shown names, without regard to capitals.
    EXPECT_EQ(combo.currentText(), QStringLiteral("Empresa"));
    ado.FillControl2(&combo, QStringLiteral("TipoCliente"), QStringLiteral("sTipoCliente"), QStringLiteral("nIdTipoCliente"),
                     false, true, QString(), true);
    // With no text to look for, the flag before it selects the first item.
    EXPECT_EQ(combo.currentIndex(), 0);

    // Several shown columns are joined by a tab.
    QListWidget list;
    // Takes in ids 1 and 2, the second being the record with a Null name. Its code keeps it in the
    // list, whereas with the name column alone it was skipped.
    ado.FillControl2(&list, QStringLiteral("SELECT * FROM TipoCliente WHERE nIdTipoCliente < 3 ORDER BY nIdTipoCliente"),
                     QStringLiteral("sTipoCliente,sCodigo"), QStringLiteral("nIdTipoCliente"));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Particular\tC"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("N"));  // a Null first column, the tab trimmed
    // List widgets keep the id under Qt::UserRole, the role that a combo's itemData uses by
    // default.
    EXPECT_EQ(list.item(1)->data(Qt::UserRole).toLongLong(), 2);
    EXPECT_EQ(list.currentRow(), -1);

    // No record: empty after clearing, nothing selected.
    EXPECT_EQ(ado.FillControl2(&combo, QStringLiteral("SELECT * FROM TipoCliente WHERE nIdTipoCliente > 100"),
                               QStringLiteral("sTipoCliente"), QStringLiteral("nIdTipoCliente"), false, true, QString(), true),
              0);
    // The items of the earlier fills are gone although no record came back, and the request to
    // select the first item has nothing to act on.
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_P(ListFillingTest, TelephoneKeysKeepAll64BitsAndAFailureLeavesTheListAsItWas)
{
    QListWidget list;
    list.setObjectName(QStringLiteral("lstTelefonos"));
    EXPECT_EQ(ado.FillControl2(&list, QStringLiteral("SELECT * FROM Telefonos ORDER BY nIdTelefono"),
                               QStringLiteral("sNombre"), QStringLiteral("sTelefono")),
              3);
    ASSERT_EQ(list.count(), 3);
    // The punctuation is dropped and the digits are joined into one number.
    EXPECT_EQ(list.item(0)->data(Qt::UserRole).toLongLong(), 34915551234LL);
    // The leading zeros of 0034 vanish in the number.
    EXPECT_EQ(list.item(1)->data(Qt::UserRole).toLongLong(), 34600123456789LL);
    // The largest signed 64-bit value, so a key passed through a double or a 32-bit integer would
    // not come out equal.
    EXPECT_EQ(list.item(2)->data(Qt::UserRole).toLongLong(), 9223372036854775807LL);

    // Too large for 64 bits, and placed last: three rows with good keys are read before the
    // failure.
    ado.Execute(QStringLiteral("INSERT INTO Telefonos (sTelefono, sNombre) VALUES ('99999999999999999999', 'Demasiado')"));
    QComboBox combo;
    combo.setObjectName(QStringLiteral("cboTelefono"));
    combo.addItem(QStringLiteral("antes"), qint64(1));
    combo.setCurrentIndex(0);
    // One failure while the keys are converted and one in the statement itself. Both calls ask for
    // clearing, so the old item survives only if the list is left alone until the rows have been
    // read.
    for (const char* sql : {"SELECT * FROM Telefonos ORDER BY nIdTelefono", "SELECT * FROM NoExiste"}) {
        try {
            ado.FillControl2(&combo, QString::fromLatin1(sql), QStringLiteral("sNombre"), QStringLiteral("sTelefono"),
                             false, false, QString(), true);
            ADD_FAILURE() << "filled " << sql;
        } catch (const Q4Error& e) {
            EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::FillControl2 "))) << e.Description().toStdString();
            // The message names the control first and the statement after it, so the list that
            // failed can be recognised.
            EXPECT_TRUE(e.Description().contains(QStringLiteral("Control: cboTelefono\r\nSQL=")));
        }
        ASSERT_EQ(combo.count(), 1);
        EXPECT_EQ(combo.currentText(), QStringLiteral("antes"));
    }
}

TEST_P(ListFillingTest, FillControlAndFillControl3)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem(QStringLiteral("primero"));
    combo.setCurrentIndex(0);
    QString sql = QStringLiteral("SELECT sTipoCliente FROM TipoCliente ORDER BY nIdTipoCliente");
    EXPECT_EQ(ado.FillControl(&combo, sql), 8);
    // Appended without clearing, the selection kept; Null and "" are skipped.
    ASSERT_EQ(combo.count(), 1 + 7);
    // Filling without the two flags must not disturb what the user had chosen.
    EXPECT_EQ(combo.currentText(), QStringLiteral("primero"));
    EXPECT_EQ(combo.itemText(3), QString());  // the blank name, trimmed
    EXPECT_EQ(ado.FillControl(&combo, sql, true, true), 8);
    // The third argument clears the list, so "primero" is gone, and the fourth selects the first
    // item.
    EXPECT_EQ(combo.count(), 7);
    EXPECT_EQ(combo.currentIndex(), 0);

    // A widget that is neither a combo nor a list is refused with an exception instead of being
    // ignored.
    QLineEdit notAList;
    EXPECT_THROW(ado.FillControl(&notAList, sql), Q4Error);

    // The fixed texts are looked up by their Spanish form, and the column of the current language
    // gives what is shown.
    ado.Execute(QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Guardar', 'Save', 'Salvar')"));
    ado.Execute(QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Cancelar', 'Cancel', 'Cancelar')"));
    ado.setLang(QStringLiteral("en"));
    QListWidget list;
    // The & of a shortcut is removed before the lookup, so "Can&celar" finds "Cancelar" and shows
    // "Cancel". A text without a translation is shown as given. " cancel " is trimmed and matched
    // with the translated text, which selects row 1.
    ado.FillControl3(&list, QStringLiteral(" cancel "), {QStringLiteral("&Guardar"), QStringLiteral("Can&celar"),
                                                          QStringLiteral("Sin traducir")});
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Save"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("Sin traducir"));
    EXPECT_EQ(list.currentRow(), 1);
    QComboBox fixed;
    ado.FillControl3(&fixed, QString(), {QStringLiteral("&Guardar")});
    EXPECT_EQ(fixed.count(), 1);
    // An empty text to look for selects nothing, even though Qt would by itself select the first
    // item added to an empty combo.
    EXPECT_EQ(fixed.currentIndex(), -1);
}

// A card's combo filled by FillControl2 binds by id both ways.
TEST_P(ListFillingTest, FilledComboBindsTheRecordId)
{
    ClientCard card;
    // The card's three fixed items go first, as their ids differ from the table's: id 3 is
    // "Protectora" there and "Empresa" here.
    card.tipo->clear();
    ado.FillControl2(card.tipo, QStringLiteral("TipoCliente"), QStringLiteral("sTipoCliente"),
                     QStringLiteral("nIdTipoCliente"));
    // The combo has to be filled before the load, which looks up the stored id among the items
    // present.
    ASSERT_TRUE(ado.SendData_Db_To_Frm(card.widget(), byId(1)));
    EXPECT_EQ(card.tipo->currentText(), QStringLiteral("Empresa"));  // id 3
    card.tipo->setCurrentIndex(card.tipo->findText(QStringLiteral("Granja")));
    ASSERT_TRUE(ado.SendData_Frm_To_Db(card.widget(), byId(1)));
    // Granja stands at index 5, since the Null record is not listed, so 7 shows that its id was
    // saved and not its position.
    EXPECT_EQ(value("nIdTipoCliente"), QStringLiteral("7"));
}

// Gives the runs readable names, such as
// Engines/BindingTest.QuotesAreStoredAsTypedAndNeverChangeTheStatement/Embedded, instead of a bare
// index.
std::string engineName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == 0 ? std::string("Embedded") : std::string("Server");
}

// Each fixture needs its own line: the derived ones inherit the setup and helpers of BindingTest
// but not its tests or its parameters. 0 is the embedded engine and 1 the server.
INSTANTIATE_TEST_SUITE_P(Engines, BindingTest, ::testing::Values(0, 1), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, SettingsBindingTest, ::testing::Values(0, 1), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, ListFillingTest, ::testing::Values(0, 1), engineName);

} // namespace
