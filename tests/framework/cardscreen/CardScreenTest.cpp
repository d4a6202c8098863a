#include "ClinicFixture.h"

#include "CardLock.h"
#include "CardScreen.h"
#include "G.h"
#include "ListCards.h"
#include "Mainform.h"

#include "CAdo.h"
#include "MTasks.h"
#include "Notice.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "VbConvert.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QLineEdit* field(QWidget* parent, const char* name, const char* column, int tabIndex, bool required)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setProperty("Tag", QStringLiteral("Animales.") + QString::fromLatin1(column));
    edit->setProperty("TabIndex", tabIndex);
    if (required)
        edit->setProperty("CausesValidation", false);
    parent->layout()->addWidget(edit);
    return edit;
}

// A card of one animal of the test table: a breed, a required name and a
// required chip in its data frame; a required note outside it, and a
// required vaccine on the second page of a tab widget. Its save also writes
// a line of the animal's log, and can be told to fail after that write.
class AnimalCard : public CardScreen
{
public:
    AnimalCard(qint32 nId, eCardMode mode) : CardScreen(nId, mode)
    {
        setObjectName(QStringLiteral("Animal"));
        auto* layout = new QVBoxLayout(this);
        auto* tools = new QHBoxLayout;
        layout->addLayout(tools);
        idLabel = new QLabel(this);
        idLabel->setObjectName(QStringLiteral("nIdAnimal_Hidden"));
        idLabel->setProperty("Tag", QStringLiteral("Animales.nIdAnimal"));
        idLabel->hide();
        layout->addWidget(idLabel);
        frDatos = new QGroupBox(this);
        frDatos->setObjectName(QStringLiteral("frDatos"));
        frDatos->setLayout(new QVBoxLayout);
        layout->addWidget(frDatos);
        txtRaza = field(frDatos, "txtRaza_TX", "sRaza", 1, false);
        txtNombre = field(frDatos, "txtNombre_TX", "sNombre", 2, true);
        txtChip = field(frDatos, "txtChip_TX", "sChip", 3, true);
        txtNota = field(this, "txtNota_TX", "sNota", 4, true);
        TabOtros = new QTabWidget(this);
        TabOtros->setObjectName(QStringLiteral("TabOtros"));
        auto* general = new QWidget;
        general->setLayout(new QVBoxLayout);
        auto* vacunas = new QWidget;
        vacunas->setObjectName(QStringLiteral("pgVacunas"));
        vacunas->setLayout(new QVBoxLayout);
        TabOtros->addTab(general, QStringLiteral("General"));
        TabOtros->addTab(vacunas, QStringLiteral("Vacunas"));
        layout->addWidget(TabOtros);
        txtVacuna = field(vacunas, "txtVacuna_TX", "sVacuna", 5, true);
        SetupRecord(QStringLiteral("Animales"), QStringLiteral("nIdAnimal"), idLabel);
        setRequiredContainer(frDatos);
        SetupTools(tools, {
                              {QStringLiteral("Save_NA"), QStringLiteral("Guardar datos [Ctl+G]"), QLatin1Char('G'),
                               [this]() { Save(); }},
                              {QStringLiteral("Marca_NA"), QStringLiteral("Marcar"), QChar(), [this]() { ++marks; }},
                              {QString(), QString(), QLatin1Char('K'), [this]() { ++marks; }},
                          });
    }

    bool DisplayInForm(qint32 nId) override
    {
        setCurrentId(nId);
        return G::Ado().SendData_Db_To_Frm(this, RecordSql(nId));
    }
    void CleanFields() override
    {
        for (QLineEdit* edit : {txtRaza, txtNombre, txtChip, txtNota, txtVacuna})
            edit->clear();
        CardLock::Of(this)->Release();
        setCurrentId(0);
    }

    QLabel* idLabel;
    QGroupBox* frDatos;
    QLineEdit* txtRaza;
    QLineEdit* txtNombre;
    QLineEdit* txtChip;
    QLineEdit* txtNota;
    QTabWidget* TabOtros;
    QLineEdit* txtVacuna;
    int marks = 0;
    bool failAfterLog = false;
    // A first value of a column no control of the card shows.
    QString firstOrigin;

protected:
    void Form_Load() override { ShowStartRecord(); }
    void NewRecordValues(QString& sFlds, QString& sVals) override
    {
        sFlds = QStringLiteral("sNombre");
        sVals = sqlQuote(txtNombre->text());
        if (!firstOrigin.isEmpty()) {
            sFlds = QStringLiteral("sOrigen,") + sFlds;
            sVals = sqlQuote(firstOrigin) + QLatin1Char(',') + sVals;
        }
    }
    void SaveExtra(CAdo& ado, qint32 nId) override
    {
        ado.Execute(QStringLiteral("INSERT INTO AnimalesLog (nIdAnimal) VALUES (") + QString::number(nId)
                    + QLatin1Char(')'));
        if (failAfterLog)
            throw Q4Error(5, QStringLiteral("Fallo provocado"), QStringLiteral("AnimalCard::SaveExtra"));
    }
};

// Stands for the message box of an advice on a display: while the advice
// is up another window is the active one, and the screen's window gets the
// activation back only after the advice has returned.
class AdviceTakesTheActivation
{
public:
    static void to(QWidget* window)
    {
        if (window && !s_target)
            s_previous = qInstallMessageHandler(&handle);
        else if (!window && s_target)
            qInstallMessageHandler(s_previous);
        s_target = window;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (s_target && message.contains(QStringLiteral("Ha omitido completar un campo."))) {
            s_target->activateWindow();
            QCoreApplication::processEvents();
        }
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QWidget* s_target = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

// The list the animal card opens from.
class AnimalList : public ScreenWidget
{
public:
    AnimalList() : cards(new ListCards(this)) { setObjectName(QStringLiteral("Animales")); }
    ListCards* cards;
};

class CardScreenTest : public ClinicFixture
{
protected:
    void SetUp() override
    {
        ClinicFixture::SetUp();
        if (HasFatalFailure())
            return;
        CAdo& ado = G::Ado();
        ado.Execute(QStringLiteral("CREATE TABLE Animales (nIdAnimal INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                   "sNombre NVARCHAR(50), sRaza NVARCHAR(50), sChip NVARCHAR(20), sNota NVARCHAR(50), "
                                   "sVacuna NVARCHAR(50), sOrigen NVARCHAR(50))"));
        ado.Execute(QStringLiteral("CREATE TABLE AnimalesLog (nIdLog INT IDENTITY(1,1) PRIMARY KEY, nIdAnimal INT)"));
        ado.Execute(QStringLiteral("INSERT INTO Animales (sNombre, sRaza, sChip) VALUES ('Rex', 'Mastín', 'C-1')"));
        m_host = std::make_unique<Mainform>([]() -> QWidget* { return new AnimalList; });
        m_host->resize(900, 600);
        m_host->show();
        m_host->activateWindow();
        settle();
        m_list = static_cast<AnimalList*>(m_host->MainScreen());
    }
    void TearDown() override
    {
        m_host.reset();
        settle();
        ClinicFixture::TearDown();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    AnimalCard* open(qint32 nId, eCardMode mode)
    {
        m_list->cards->Open(QStringLiteral("Animal"), QStringLiteral("Animales"), nId, mode,
                            [](qint32 nCardId, eCardMode cardMode) { return new AnimalCard(nCardId, cardMode); });
        settle();
        return static_cast<AnimalCard*>(m_list->cards->Card(QStringLiteral("Animal")));
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        settle();
    }
    static QString value(const QString& sql)
    {
        const AdoRows rows = G::Ado().GetRows(sql);
        return rows.isEmpty() || rows[0].isEmpty() ? QString() : vbText(rows[0][0]).trimmed();
    }
    QString animalLock(qint32 nId) { return lockOf(QStringLiteral("Animales"), QStringLiteral("nIdAnimal"), nId); }

    std::unique_ptr<Mainform> m_host;
    AnimalList* m_list = nullptr;
};

TEST_P(CardScreenTest, ACardOpenedToConsultRefusesToSave)
{
    AnimalCard* card = open(1, cm_Consult);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->txtNombre->text(), QStringLiteral("Rex"));
    card->txtRaza->setText(QStringLiteral("Otra"));
    EXPECT_FALSE(card->Save());
    EXPECT_EQ(card->frm()->Sb_PanelText_Get(1).trimmed(),
              QString::fromUtf8("Esta ficha se ha abierto sólo para consulta."));
    EXPECT_EQ(value(QStringLiteral("SELECT sRaza FROM Animales WHERE nIdAnimal=1")), QString::fromUtf8("Mastín"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AnimalesLog")), QStringLiteral("0"));
}

// Only the required fields of the data frame stop a save; each filled in
// turn lets it go one step further.
TEST_P(CardScreenTest, TheRequiredFieldsOfTheDataFrameStopTheSave)
{
    AnimalCard* card = open(0, cm_New);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->Save()) << "name and chip empty";
    card->txtNombre->setText(QStringLiteral("Luna"));
    card->txtChip->setText(QStringLiteral("0,00"));
    EXPECT_FALSE(card->Save()) << "\"0,00\" is no chip";
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Animales")), QStringLiteral("1"));
    EXPECT_EQ(card->CurrentId(), 0);
    card->txtChip->setText(QStringLiteral("C-2"));
    EXPECT_TRUE(card->Save()) << "the empty note lies outside the data frame";
}

// A new record is added by its first save, under this computer's lock,
// and the next save writes the same row.
TEST_P(CardScreenTest, ANewRecordIsAddedOnceUnderItsLockAndReleasedWhenTheCardCloses)
{
    AnimalCard* card = open(0, cm_New);
    ASSERT_NE(card, nullptr);
    QList<qint32> saved;
    QObject::connect(card, &CardScreen::evtSaved, [&saved](qint32 nId, bool bWasNew) {
        saved << (bWasNew ? -nId : nId);
    });
    card->txtNombre->setText(QStringLiteral("Luna D'Oro"));
    card->txtChip->setText(QStringLiteral("C-2"));
    ASSERT_TRUE(card->Save());
    const qint32 id = card->CurrentId();
    ASSERT_EQ(id, 2);
    EXPECT_EQ(card->idLabel->text(), QStringLiteral("2"));
    EXPECT_TRUE(animalLock(id).startsWith(ComputerNameRead() + QLatin1Char('|')));
    EXPECT_EQ(card->frm()->Sb_PanelText_Get(1).trimmed(), QStringLiteral("Los datos han sido guardados."));
    card->txtRaza->setText(QStringLiteral("Galgo"));
    ASSERT_TRUE(card->Save());
    EXPECT_EQ(saved, (QList<qint32>{-2, 2}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Animales")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT sNombre FROM Animales WHERE sRaza='Galgo'")), card->txtNombre->text());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AnimalesLog WHERE nIdAnimal=2")), QStringLiteral("2"));

    card->frm()->FormUnload();
    settle();
    EXPECT_EQ(m_list->cards->Card(QStringLiteral("Animal")), nullptr);
    EXPECT_EQ(animalLock(id), QString());
}

// A new record's first values: one the card shows holds what the card
// shows, one no control shows is written too, commas inside texts and all;
// a later save leaves the unshown one alone.
TEST_P(CardScreenTest, ANewRecordTakesItsFirstValuesShownOrNot)
{
    AnimalCard* card = open(0, cm_New);
    ASSERT_NE(card, nullptr);
    card->firstOrigin = QStringLiteral("O'Grove, Pontevedra");
    card->txtNombre->setText(QStringLiteral("Luna, la de Ana"));
    card->txtChip->setText(QStringLiteral("C-2"));
    ASSERT_TRUE(card->Save());
    const QString where = QStringLiteral(" FROM Animales WHERE nIdAnimal=") + QString::number(card->CurrentId());
    EXPECT_EQ(value(QStringLiteral("SELECT sNombre") + where), QStringLiteral("Luna, la de Ana"));
    EXPECT_EQ(value(QStringLiteral("SELECT sOrigen") + where), QStringLiteral("O'Grove, Pontevedra"));
    EXPECT_EQ(value(QStringLiteral("SELECT sChip") + where), QStringLiteral("C-2"));

    card->firstOrigin = QStringLiteral("Lugo");
    card->txtNombre->setText(QStringLiteral("Luna"));
    ASSERT_TRUE(card->Save());
    EXPECT_EQ(value(QStringLiteral("SELECT sNombre") + where), QStringLiteral("Luna"));
    EXPECT_EQ(value(QStringLiteral("SELECT sOrigen") + where), QStringLiteral("O'Grove, Pontevedra"));
}

TEST_P(CardScreenTest, EachToolRunsByItsImageOrItsCtrlLetter)
{
    AnimalCard* card = open(1, cm_Edit);
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->findChild<QWidget*>(QStringLiteral("Save_NA")), nullptr);
    EXPECT_NE(card->findChild<QWidget*>(QStringLiteral("Marca_NA")), nullptr);
    const struct { const char* name; int marks; bool known; } cases[] = {
        {"Marca_NA", 1, true},
        {"K", 2, true},   // a letter with no image of its own
        {"M", 2, false},  // the first letter of an image's name is no shortcut
        {"Otro_NA", 2, false},
    };
    for (const auto& c : cases) {
        QString tool = QString::fromLatin1(c.name);
        EXPECT_EQ(card->RunTool(tool), c.known) << c.name;
        emit card->frm()->evtToolClick(tool);
        EXPECT_EQ(card->marks, c.marks + (c.known ? 1 : 0)) << c.name;
        card->marks = c.marks;
    }
    card->txtRaza->setText(QStringLiteral("Galgo"));
    QString save = QStringLiteral("G");
    emit card->frm()->evtToolClick(save);
    EXPECT_EQ(value(QStringLiteral("SELECT sRaza FROM Animales WHERE nIdAnimal=1")), QStringLiteral("Galgo"));
}

// A save that fails after it wrote leaves nothing of itself on the engine:
// no new row, no log line, no lock; the card keeps what the user typed and
// saves it all on the next try.
TEST_P(CardScreenTest, ASaveThatFailsAfterItsFirstWriteLeavesNothing)
{
    AnimalCard* card = open(0, cm_New);
    ASSERT_NE(card, nullptr);
    card->txtNombre->setText(QStringLiteral("Luna"));
    card->txtChip->setText(QStringLiteral("C-2"));
    card->failAfterLog = true;
    bool reported = false;
    QObject::connect(card, &CardScreen::evtSaved, [&reported]() { reported = true; });
    EXPECT_FALSE(card->Save());
    EXPECT_FALSE(reported);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Animales")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AnimalesLog")), QStringLiteral("0"));
    EXPECT_EQ(card->CurrentId(), 0);
    EXPECT_EQ(card->idLabel->text(), QStringLiteral("0"));
    EXPECT_TRUE(CardLock::AllHeld().isEmpty());
    EXPECT_EQ(card->txtNombre->text(), QStringLiteral("Luna"));
    EXPECT_EQ(card->txtChip->text(), QStringLiteral("C-2"));

    // The same failure on a record that exists keeps its row as it was.
    card->failAfterLog = false;
    ASSERT_TRUE(card->Save());
    const qint32 id = card->CurrentId();
    card->txtRaza->setText(QStringLiteral("Galgo"));
    card->failAfterLog = true;
    EXPECT_FALSE(card->Save());
    EXPECT_EQ(card->CurrentId(), id);
    EXPECT_EQ(value(QStringLiteral("SELECT sRaza FROM Animales WHERE nIdAnimal=") + QString::number(id)), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AnimalesLog")), QStringLiteral("1"));
    EXPECT_TRUE(animalLock(id).startsWith(ComputerNameRead() + QLatin1Char('|'))) << "the lock of the first save stays";
}

// Escape and the window's close ask about typed changes: Yes saves and
// closes (stays when the save is refused), No discards and closes, Cancel
// stays with the typing; an unchanged card closes without a question.
TEST_P(CardScreenTest, ClosingAChangedCardAsksWhetherToSaveIt)
{
    enum Way { Escape, WindowClose };
    const struct {
        Way way;
        bool typed;
        QMessageBox::StandardButton answer;
        const char* chip;  // typed into the chip field; empty: the chip emptied
        bool closes;
        const char* stored;
    } cases[] = {
        {Escape, true, QMessageBox::Yes, "C-9", true, "C-9"},
        {Escape, true, QMessageBox::No, "C-9", true, "C-1"},
        {Escape, true, QMessageBox::Cancel, "C-9", false, "C-1"},
        {Escape, true, QMessageBox::Yes, "", false, "C-1"},
        {Escape, false, QMessageBox::Cancel, "", true, "C-1"},
        {WindowClose, true, QMessageBox::Yes, "C-8", true, "C-8"},
        {WindowClose, true, QMessageBox::No, "C-8", true, "C-1"},
        {WindowClose, true, QMessageBox::Cancel, "C-8", false, "C-1"},
        {WindowClose, false, QMessageBox::Cancel, "", true, "C-1"},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.way == Escape ? "Escape" : "close") + (c.typed ? " typed " : " unchanged ")
            + std::to_string(int(c.answer)) + " " + c.chip;
        G::Ado().Execute(QStringLiteral("UPDATE Animales SET sChip='C-1' WHERE nIdAnimal=1"));
        QPointer<AnimalCard> card = open(1, cm_Edit);
        ASSERT_TRUE(card) << what;
        if (c.typed) {
            type(card->txtChip, QString::fromLatin1(c.chip));
            if (!*c.chip)
                QTest::keyClick(card->txtChip, Qt::Key_Backspace);
        }
        Notice::setUnattendedAnswer(c.answer);
        NoticeLog log;
        if (c.way == Escape)
            QTest::keyClick(card->txtRaza, Qt::Key_Escape);
        else
            qobject_cast<QMdiSubWindow*>(card->parentWidget())->close();
        settle();
        EXPECT_EQ(log.contains(QStringLiteral("¿Desea grabar los cambios?")), c.typed) << what;
        EXPECT_EQ(card.isNull(), c.closes) << what;
        EXPECT_EQ(value(QStringLiteral("SELECT sChip FROM Animales WHERE nIdAnimal=1")), QString::fromLatin1(c.stored))
            << what;
        if (card) {
            EXPECT_EQ(card->txtChip->text(), QString::fromLatin1(c.chip)) << what;
            EXPECT_TRUE(animalLock(1).startsWith(ComputerNameRead() + QLatin1Char('|'))) << what;
            Notice::setUnattendedAnswer(QMessageBox::No);
            card->frm()->FormUnload();
            settle();
            ASSERT_TRUE(card.isNull()) << what;
        }
        EXPECT_EQ(animalLock(1), QString()) << what;
    }
}

// Closing the host window closes its screens first: a changed card asked
// Cancel keeps the host open with it, No lets both go.
TEST_P(CardScreenTest, TheHostWindowClosesOnlyOnceItsChangedCardAgrees)
{
    QPointer<AnimalCard> card = open(1, cm_Edit);
    ASSERT_TRUE(card);
    type(card->txtChip, QStringLiteral("C-7"));
    Notice::setUnattendedAnswer(QMessageBox::Cancel);
    m_host->close();
    settle();
    EXPECT_TRUE(m_host->isVisible());
    EXPECT_TRUE(card);
    Notice::setUnattendedAnswer(QMessageBox::No);
    m_host->close();
    settle();
    EXPECT_FALSE(m_host->isVisible());
    EXPECT_FALSE(card);
    EXPECT_EQ(value(QStringLiteral("SELECT sChip FROM Animales WHERE nIdAnimal=1")), QStringLiteral("C-1"));
    EXPECT_EQ(animalLock(1), QString());
}

// The advice of an empty required field leaves the focus in the first one
// by tab order that the user can reach (its tab page brought forward), also
// when the advice took the window's activation away and the window gets it
// back afterwards; through the card's save and through the frame's own
// check, as a screen that is no card makes it.
TEST_P(CardScreenTest, TheAdviceOfAnEmptyFieldFocusesTheFirstOneToFill)
{
    enum Path { CardSave, FrameCheck };
    const struct {
        Path path;
        const char* name;
        const char* chip;
        const char* nota;
        bool nameHidden;
        bool away;
        const char* focused;
    } cases[] = {
        {CardSave, "", "", "", false, false, "txtNombre_TX"},
        {CardSave, "", "", "", false, true, "txtNombre_TX"},
        {CardSave, "Luna", "", "", false, true, "txtChip_TX"},
        {CardSave, "", "0,00", "", false, true, "txtNombre_TX"},
        {CardSave, "", "", "", true, true, "txtChip_TX"},  // a hidden field cannot take the focus
        {FrameCheck, "", "", "", false, true, "txtNombre_TX"},
        {FrameCheck, "Luna", "C-2", "", false, true, "txtNota_TX"},
        {FrameCheck, "Luna", "C-2", "Nota", false, true, "txtVacuna_TX"},
    };
    QWidget elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    for (const auto& c : cases) {
        const std::string what = std::string(c.path == CardSave ? "save " : "frame ") + c.name + "/" + c.chip + "/"
            + c.nota + (c.nameHidden ? " hidden" : "") + (c.away ? " away" : "");
        AnimalCard* card = open(0, cm_New);
        ASSERT_NE(card, nullptr) << what;
        card->txtNombre->setText(QString::fromLatin1(c.name));
        card->txtChip->setText(QString::fromLatin1(c.chip));
        card->txtNota->setText(QString::fromLatin1(c.nota));
        card->txtNombre->setVisible(!c.nameHidden);
        m_host->activateWindow();
        settle();
        card->txtRaza->setFocus();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), card->txtRaza) << what;
        NoticeLog log;
        if (c.away)
            AdviceTakesTheActivation::to(&elsewhere);
        if (c.path == CardSave) {
            QString save = QStringLiteral("G");
            EXPECT_TRUE(card->RunTool(save)) << what;
        } else {
            EXPECT_FALSE(card->frm()->DataRequired(true, nullptr)) << what;
        }
        AdviceTakesTheActivation::to(nullptr);
        settle();
        EXPECT_TRUE(log.contains(QStringLiteral("Ha omitido completar un campo."))) << what;
        if (c.away) {
            EXPECT_FALSE(m_host->isActiveWindow()) << what;
            m_host->activateWindow();
            settle();
        }
        ASSERT_NE(QApplication::focusWidget(), nullptr) << what;
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focused) << what;
        EXPECT_EQ(card->CurrentId(), 0) << what;
        Notice::setUnattendedAnswer(QMessageBox::No);
        card->frm()->FormUnload();
        settle();
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Animales")), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Engines, CardScreenTest, ::testing::Values(qint16(0), qint16(1)));

} // namespace
