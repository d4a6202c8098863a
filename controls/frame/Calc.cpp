/*
 * Builds a frameless modal calculator, feeds it from buttons, typed keys and title-row clicks, and
 * can write its result into a line edit. Arithmetic, memory and the rate live in m_engine; the
 * window changes the engine and then calls refresh, which copies the engine's text to the two
 * labels. Mouse clicks arrive through the connections made in connectKeys, typed keys through
 * Form_KeyDown and Form_KeyPress, and clicks on the pictures through eventFilter. A zero-sized
 * default button holds the focus between keys so that Return means equals. The rate is read from
 * the library's ini file on load and written back when the user changes it.
 */
#include "Calc.h"

#include "Frm.h"
#include "ImageBox.h"
#include "PopupTitle.h"
#include "LibraryIniPath.h"
#include "Notice.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"
#include "ToolIcons.h"
#include "Twips.h"
#include "VbKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns a reference to the one function shared by the whole program, so setBeepFunction can
// replace it in place. The static is created on first use, which makes it usable whatever the
// order of static initialisation.
std::function<void()>& beepFunction()
{
    static std::function<void()> beep = [] { QApplication::beep(); };
    return beep;
}

// Form_Load reads the rate under this section and key, and askRate writes it there. Both must keep
// using the same pair, or a changed rate would be lost at the next load.
const QString kSection = QStringLiteral("CALC");
const QString kKey = QStringLiteral("Iva");

} // namespace

void Calc::Beep()
{
    beepFunction()();
}

// An empty function restores the application's beep. The shared function is therefore never left
// empty, and calling an empty std::function would throw.
void Calc::setBeepFunction(std::function<void()> beep)
{
    beepFunction() = beep ? std::move(beep) : [] { QApplication::beep(); };
}

// The engine gets a lambda that goes through Calc::Beep rather than a copy of the current
// function, so a later setBeepFunction also reaches calculators that already exist. buildWindow
// has to run before connectKeys, which looks the buttons up by name.
Calc::Calc(QWidget* parent)
    : ScreenDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_engine([] { Calc::Beep(); })
{
    setObjectName(QStringLiteral("Calc"));
    setModal(true);
    frm()->setStatusBar(false);
    frm()->setF12Windows(false);
    buildWindow();
    connectKeys();
}

// ------------------------------------------------------------ the window

QPushButton* Calc::addButton(const QString& name, int index, const QString& caption, const QString& toolTip,
                             int row, int column, int columnSpan)
{
    // The button starts as a child of the window; adding it to the grid below makes the frame its
    // parent.
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Buttons that share a name are told apart by this property; an index of -1 means the name
    // alone identifies the button.
    if (index >= 0)
        button->setProperty("Index", index);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    button->setMinimumHeight(Twips::toPixelsY(this, 400));
    // as narrow as the keypad's grid, never narrower than the caption
    button->setMinimumWidth(std::max(Twips::toPixelsX(this, 400), button->fontMetrics().horizontalAdvance(caption) + 12));
    // Ignored makes the layout disregard the button's own size hint, so the minimum width set
    // above and the grid's columns decide how wide it gets.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // While an auto-default button has the focus, Return presses that button instead of the
    // window's default one. This is why refresh usually moves the focus back to m_default.
    button->setAutoDefault(true);
    // The cast is unchecked: the frame named fraStyle and its grid must exist before the first
    // call, as buildWindow arranges.
    auto* grid = static_cast<QGridLayout*>(findChild<QFrame*>(QStringLiteral("fraStyle"))->layout());
    grid->addWidget(button, row, column, 1, columnSpan);
    m_buttons << button;
    return button;
}

void Calc::buildWindow()
{
    auto* outer = new QVBoxLayout(this);
    // The one-pixel margin leaves room for the border that the style sheet draws around the
    // window.
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    // Ties the window to the layout's size hint, so it follows its contents and can't be resized
    // by the user.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    setStyleSheet(QStringLiteral("Calc { border: 1px solid #404040; }"));

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    // Twips are 1440 to the inch: 240 of them are 16 pixels at 96 dpi.
    const QSize imageSize(Twips::toPixelsX(this, 240), Twips::toPixelsY(this, 240));
    m_copy = new ImageBox(this);
    m_copy->setObjectName(QStringLiteral("imTitle_NN"));
    m_copy->setProperty("Index", 0);
    m_copy->setToolTip(QStringLiteral("Copiar valor al portapapeles"));
    m_insert = new ImageBox(this);
    m_insert->setObjectName(QStringLiteral("imTitle_NN"));
    m_insert->setProperty("Index", 1);
    m_insert->setToolTip(QStringLiteral("Insertar valor en el cuadro de texto"));
    m_title = PopupTitle::create(this, QStringLiteral("Calculadora"), QStringLiteral("lblTitle"));
    m_close = new ImageBox(this);
    m_close->setObjectName(QStringLiteral("TitleBarClose_NA"));
    // The pictures have no click connections here; their mouse events reach the window through
    // this event filter.
    for (ImageBox* image : {m_copy, m_insert, m_close}) {
        image->setFixedSize(imageSize);
        image->installEventFilter(this);
    }
    m_copy->setPicture(ToolIcons::pixmap(QStringLiteral("CalcCopy"), imageSize, devicePixelRatioF()));
    m_insert->setPicture(ToolIcons::pixmap(QStringLiteral("CalcInsert"), imageSize, devicePixelRatioF()));
    m_title->installEventFilter(this);
    titleRow->addWidget(m_copy);
    titleRow->addWidget(m_insert);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_close);
    outer->addLayout(titleRow);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraStyle"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(Twips::toPixelsX(this, 35));
    grid->setVerticalSpacing(Twips::toPixelsY(this, 35));
    outer->addWidget(frame);

    m_screen = new QLabel(QStringLiteral("0"), frame);
    m_screen->setObjectName(QStringLiteral("lblScreen"));
    m_screen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_screen->setFrameShape(QFrame::Box);
    m_screen->setFont(QFont(QStringLiteral("Arial"), 10));
    // Without this the label would not paint its Window colour, and the white set below would not
    // show.
    m_screen->setAutoFillBackground(true);
    QPalette screenPalette = m_screen->palette();
    screenPalette.setColor(QPalette::Window, Qt::white);
    screenPalette.setColor(QPalette::WindowText, Qt::black);
    m_screen->setPalette(screenPalette);
    m_screen->setMinimumHeight(Twips::toPixelsY(this, 315));
    m_screen->setMinimumWidth(Twips::toPixelsX(this, 3630));
    grid->addWidget(m_screen, 0, 0, 1, 6);
    // Row 1 holds no widget and only serves as a gap between the display and the keys.
    grid->setRowMinimumHeight(1, Twips::toPixelsY(this, 100));

    m_memory = new QLabel(frame);
    m_memory->setObjectName(QStringLiteral("lblMem"));
    m_memory->setAlignment(Qt::AlignCenter);
    m_memory->setFrameShape(QFrame::Box);
    m_memory->setMinimumWidth(Twips::toPixelsX(this, 840));
    grid->addWidget(m_memory, 2, 0);

    addButton(QStringLiteral("cmdBackSpace"), -1, QStringLiteral("Retroceso"), QStringLiteral("Retroceso"), 2, 1, 3);
    addButton(QStringLiteral("cmdC"), -1, QStringLiteral("&Limpiar"), QStringLiteral("Limpiar"), 2, 4, 2);
    // The position in this list becomes the button's index, which connectKeys casts to
    // CalcEngine::MemoryKey, so the order must match that enumeration.
    const char* memoryCaptions[] = {"MC", "MR", "MS", "M+"};
    for (int i = 0; i < 4; ++i)
        addButton(QStringLiteral("cmdMemory"), i, QString::fromLatin1(memoryCaptions[i]), QString(), 3 + i, 0);
    // Row and column of each digit, indexed by the digit itself: 7 sits at row 3, column 1, and 0
    // at row 6, column 1.
    const int digitPlaces[10][2] = {{6, 1}, {5, 1}, {5, 2}, {5, 3}, {4, 1}, {4, 2}, {4, 3}, {3, 1}, {3, 2}, {3, 3}};
    for (int d = 0; d < 10; ++d)
        addButton(QStringLiteral("cmdNum"), d, QString::number(d), QString(), digitPlaces[d][0], digitPlaces[d][1]);
    // The index of a cmdOption button is the value cast to CalcEngine::Operator, 1 to 4 for +, -,
    // * and /. It is independent of the button's place in the grid.
    addButton(QStringLiteral("cmdOption"), 4, QStringLiteral("/"), QString(), 3, 4);
    addButton(QStringLiteral("cmdOption"), 3, QStringLiteral("*"), QString(), 4, 4);
    addButton(QStringLiteral("cmdOption"), 1, QStringLiteral("+"), QString(), 6, 3);
    addButton(QStringLiteral("cmdOption"), 2, QStringLiteral("-"), QString(), 6, 4);
    addButton(QStringLiteral("cmdSQRT"), -1, QStringLiteral("sqrt"), QStringLiteral("Raíz cuadrada"), 3, 5);
    addButton(QStringLiteral("cmdPoint"), -1, QStringLiteral(","), QStringLiteral("Coma"), 4, 5);
    addButton(QStringLiteral("cmdPercent"), -1, QStringLiteral("%"), QStringLiteral("Percent"), 5, 4);
    addButton(QStringLiteral("cmdOneDivideX"), -1, QStringLiteral("1/x"), QStringLiteral("1/x"), 5, 5);
    addButton(QStringLiteral("cmdPlusMinus"), -1, QStringLiteral("+/-"), QString(), 6, 2);
    addButton(QStringLiteral("cmdEqual"), -1, QStringLiteral("="), QStringLiteral("Igual [Retorno]"), 6, 5);
    addButton(QStringLiteral("cmdSetVAT"), -1, QStringLiteral("IVA ?"), QString(), 7, 0);
    addButton(QStringLiteral("cmdMinusVat"), -1, QStringLiteral("- IVA"), QStringLiteral("Quitar IVA"), 7, 1, 3);
    addButton(QStringLiteral("cmdPlusVat"), -1, QStringLiteral("+ IVA"), QStringLiteral("Añadir IVA"), 7, 4, 2);
    grid->setColumnMinimumWidth(0, Twips::toPixelsX(this, 840));
    grid->setColumnMinimumWidth(5, Twips::toPixelsX(this, 960));

    // The window's default button: Return presses it, and the keys give
    // the focus back to it.
    m_default = new QPushButton(this);
    m_default->setObjectName(QStringLiteral("cmdFocusEqual"));
    // Zero size keeps the button out of sight while it still counts as shown; a hidden widget
    // could not take the focus.
    m_default->setFixedSize(0, 0);
    m_default->setFlat(true);
    m_default->setDefault(true);
    outer->addWidget(m_default);
}

// A negative index matches on the name alone and gives the first such button; button("cmdNum", 7)
// also compares the Index property. m_default is not in m_buttons and is tried last. An unknown
// name gives null, so the names used in connectKeys must match those in buildWindow.
QPushButton* Calc::button(const QString& name, int index) const
{
    for (QPushButton* b : m_buttons) {
        if (b->objectName() == name && (index < 0 || b->property("Index").toInt() == index))
            return b;
    }
    return name == m_default->objectName() ? m_default : nullptr;
}

void Calc::connectKeys()
{
    // Runs the key's action first and refreshes afterwards, so the labels show the state the
    // action left. With focusDefault false the focus stays where the click put it.
    const auto on = [this](QPushButton* b, std::function<void()> key, bool focusDefault = true) {
        connect(b, &QPushButton::clicked, this, [this, key, focusDefault] {
            key();
            refresh(focusDefault);
        });
    };
    for (int d = 0; d < 10; ++d)
        on(button(QStringLiteral("cmdNum"), d), [this, d] { m_engine.digit(d); });
    for (int op = 1; op <= 4; ++op)
        on(button(QStringLiteral("cmdOption"), op), [this, op] { m_engine.operation(CalcEngine::Operator(op)); });
    on(button(QStringLiteral("cmdPoint")), [this] { m_engine.comma(); }, false);
    on(button(QStringLiteral("cmdPercent")), [this] { m_engine.percent(); }, false);
    on(button(QStringLiteral("cmdPlusMinus")), [this] { m_engine.plusMinus(); }, false);
    on(button(QStringLiteral("cmdOneDivideX")), [this] { m_engine.oneDivideX(); }, false);
    on(button(QStringLiteral("cmdSQRT")), [this] { m_engine.squareRoot(); }, false);
    on(button(QStringLiteral("cmdEqual")), [this] { m_engine.equals(); });
    on(m_default, [this] { m_engine.equals(); });
    on(button(QStringLiteral("cmdBackSpace")), [this] { m_engine.backSpace(); });
    on(button(QStringLiteral("cmdC")), [this] { m_engine.clear(); });
    on(button(QStringLiteral("cmdPlusVat")), [this] { m_engine.plusVat(); });
    on(button(QStringLiteral("cmdMinusVat")), [this] { m_engine.minusVat(); });
    on(button(QStringLiteral("cmdSetVAT")), [this] { askRate(); });
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = button(QStringLiteral("cmdMemory"), i);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // a store right after an operator does nothing at all
            refresh(m_engine.memoryKey(CalcEngine::MemoryKey(i)));
        });
    }
}

// Must follow each change to the engine, since the labels don't update by themselves.
void Calc::refresh(bool focusDefault)
{
    m_screen->setText(m_engine.display());
    m_memory->setText(m_engine.memoryIndicator());
    if (focusDefault)
        m_default->setFocus();
}

// Reads the label, not the engine, so it gives the text as of the last refresh.
QString Calc::display() const
{
    return m_screen->text();
}

// ------------------------------------------------------------ life cycle

void Calc::Form_Load()
{
    // Escape takes two steps: Form_KeyDown clears the engine, then this signal unloads the window.
    m_engine.setRate(CalcEngine::rateFromText(Q4Controls::MTasks::IniRead(LibraryIniPathOrOwn(), kSection, kKey)));
    connect(frm(), &Frm::evtKeyEscape, this, [this] { frm()->FormUnload(); });
}

void Calc::Form_Activate()
{
    m_default->setFocus();
}

void Calc::Setup(QLineEdit* tbx)
{
    // A null field is accepted: the calculator then starts from an empty string and
    // insertIntoTarget only closes the window.
    m_target = tbx;
    m_engine.setDisplay(tbx ? tbx->text() : QString());
    refresh(false);
}

void Calc::Clear()
{
    m_engine.clear();
    refresh();
}

void Calc::Equals()
{
    m_engine.equals();
    refresh();
}

void Calc::BackSpace()
{
    m_engine.backSpace();
    refresh();
}

void Calc::copyToClipboard()
{
    QGuiApplication::clipboard()->setText(m_engine.display());
}

// Nothing is written while an error message shows: the money field keeps
// what it held rather than taking 0,00.
void Calc::insertIntoTarget()
{
    if (m_target) {
        if (const std::optional<QString> amount = m_engine.amountText()) {
            m_target->setText(*amount);
            // Selects the whole amount, so the next character typed in the field replaces it: for
            // "12,50" the selection runs from 0 over 5 characters.
            m_target->setSelection(0, int(amount->size()));
        }
    }
    // The window closes whether or not an amount was written.
    frm()->FormUnload();
}

// A cancelled or emptied answer keeps the rate and the ini file as they
// were, rather than a rate of 0 for the rest of the session.
void Calc::askRate()
{
    const std::optional<QString> answer =
        Notice::input(Q4Controls::CEntry::Translate(QStringLiteral("Definición de Iva")),
                      Q4Controls::CEntry::Translate(QStringLiteral("Escriba el nuevo valor para el iva")),
                      CalcEngine::textOf(m_engine.rate()));
    if (!answer || answer->trimmed().isEmpty())
        return;
    const double rate = CalcEngine::numberOf(*answer);
    m_engine.setRate(rate);
    // Stores the parsed number turned back into text, not the answer as typed, so the file holds
    // the same rate the engine uses.
    Q4Controls::MTasks::IniWrite(LibraryIniPathOrOwn(), kSection, kKey, CalcEngine::textOf(rate));
}

// ------------------------------------------------------------ keys and mouse

void Calc::Form_KeyDown(qint16& KeyCode, qint16& Shift)
{
    // KeyCode is a reference: setting it to 0 marks the key as used. Escape keeps its code because
    // the frame still has to act on it.
    switch (KeyCode) {
    case VbKeys::vbKeyBack:
        BackSpace();
        KeyCode = 0;
        break;
    case VbKeys::vbKeyEscape:
        Clear(); // the frame then closes the window
        break;
    case VbKeys::vbKeySpace:
        KeyCode = 0;
        insertIntoTarget();
        break;
    default:
        break;
    }
}

void Calc::Form_KeyPress(qint16& KeyAscii)
{
    const QChar typed{ushort(KeyAscii)};
    // Return and Escape (27) pass through unchanged, so Return can still press the default button
    // and Escape stays with the frame.
    if (typed == QLatin1Char('\r') || typed.unicode() == 27)
        return;
    // These characters leave the focus alone, as the comma and percent buttons do. Typing 7
    // refreshes and focuses m_default; typing a comma only refreshes.
    const bool leavesFocus = typed == QLatin1Char(',') || typed == QLatin1Char('.') || typed == QLatin1Char('%');
    if (m_engine.typeCharacter(typed))
        refresh(!leavesFocus);
    // Applies to characters the engine refused as well, so a stray letter goes no further.
    KeyAscii = 0;
}

bool Calc::eventFilter(QObject* watched, QEvent* event)
{
    // The drag starts on the press, because the button must still be down while the window moves;
    // the pictures below act on the release.
    if (event->type() == QEvent::MouseButtonPress && watched == m_title
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        frm()->FormDrag();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_close) {
            frm()->FormUnload();
            return true;
        }
        if (watched == m_copy) {
            copyToClipboard();
            return true;
        }
        if (watched == m_insert) {
            insertIntoTarget();
            return true;
        }
    }
    return ScreenDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------ F12

void Calc::ShowForField(QWidget* form, QWidget* field)
{
    // The parent is the form, else the field's window, else none. A field that isn't a QLineEdit
    // casts to null and leaves the calculator without a target. exec blocks until the window
    // closes, so the local object outlives its use.
    Calc calc(form ? form : field ? field->window() : nullptr);
    calc.Setup(qobject_cast<QLineEdit*>(field));
    calc.exec();
}
