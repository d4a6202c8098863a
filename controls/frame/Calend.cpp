/*
 * Shows one month as a grid of day buttons and writes the picked day into the control given by
 * Setup. Form_Load builds the cells, fills the lists and preselects a date; Form_Activate then
 * fills the grid through monthChanged, which also runs when a list changes and lets the owner form
 * mark days before they are drawn. A click runs through cellClicked and pick to writeDate and
 * closes the window. CalendGrid holds the days and their marks, and showGrid copies them onto the
 * buttons, so changes to the grid become visible only through it.
 */
#include "Calend.h"

#include "Frm.h"
#include "ImageBox.h"
#include "PopupTitle.h"
#include "PictureBox.h"
#include "Q4Controls/CEntry.h"
#include "ToolIcons.h"
#include "Twips.h"

#include "Q4Error.h"
#include "VbConvert.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The accented names are read back with QString::fromUtf8, so the text here has to stay UTF-8.
// Monday comes first, matching column 0 of the cells.
const char* const kWeekDays[] = {"Lun", "Mar", "Mié", "Jue", "Vie", "Sáb", "Dom"};
const QColor kCellText(0, 0, 0xFF);
const QColor kWeekDayText(0xC0, 0, 0);

// Does not return, so SetDate can go on after its range check without a branch.
[[noreturn]] void invalidPropertyValue()
{
    throw Q4Error(380, QStringLiteral("Invalid property value"));
}

// The screen a control stands on: the nearest widget up its parents that
// carries a frame control.
QWidget* formOf(QWidget* control)
{
    // Starts with the control itself and looks at direct children only, so a frame nested deeper
    // does not make an outer widget count as the form. With no frame on the way up, the control's
    // window is used.
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (w->findChild<Frm*>(QStringLiteral("Frm"), Qt::FindDirectChildrenOnly))
            return w;
    }
    return control ? control->window() : nullptr;
}

Frm* frameOf(QWidget* form)
{
    return form ? form->findChild<Frm*>(QStringLiteral("Frm"), Qt::FindDirectChildrenOnly) : nullptr;
}

// Reads the known editors directly and other widgets through their "text" property, which gives an
// empty string when there is none. The control must not be null.
QString textOfControl(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    return control->property("text").toString();
}

} // namespace

Calend::Calend(QWidget* parent)
    : ScreenDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Calend"));
    setModal(true);
    buildWindow();
}

QStringList Calend::monthNames(const QString& lang)
{
    if (lang == QLatin1String("en"))
        return {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"),
                QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("October"),
                QStringLiteral("November"), QStringLiteral("December")};
    if (lang == QLatin1String("pt"))
        return {QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                QStringLiteral("Abril"), QStringLiteral("Maio"), QStringLiteral("Junho"), QStringLiteral("Julho"),
                QStringLiteral("Agosto"), QStringLiteral("Setembro"), QStringLiteral("Outubro"),
                QStringLiteral("Novembro"), QStringLiteral("Dezembro")};
    return {QStringLiteral("Enero"), QStringLiteral("Febrero"), QStringLiteral("Marzo"), QStringLiteral("Abril"),
            QStringLiteral("Mayo"), QStringLiteral("Junio"), QStringLiteral("Julio"), QStringLiteral("Agosto"),
            QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"),
            QStringLiteral("Diciembre")};
}

QString Calend::dateText(const QDate& date, const QString& lang)
{
    // 5 March 2024 becomes 03/05/2024 for "en" and 05/03/2024 for other languages. ShowForField
    // reads a field's date in the same order, so the two have to change together.
    return date.toString(lang == QLatin1String("en") ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"));
}

// ------------------------------------------------------------ the window

void Calend::buildWindow()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(Twips::toPixelsY(this, 95));
    // The window follows the size its layout asks for and cannot be resized by the user, so larger
    // minimum sizes of the cells make the whole window grow.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    setStyleSheet(QStringLiteral("Calend { border: 1px solid #404040; }"));

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    m_title = PopupTitle::create(this, QStringLiteral("Calendario"), QStringLiteral("lblTitle"));
    // The window has no system frame, so dragging and closing are done in eventFilter from the
    // mouse events of these two widgets.
    m_title->installEventFilter(this);
    m_close = new ImageBox(this);
    m_close->setObjectName(QStringLiteral("TitleBarClose_NA"));
    m_close->setFixedSize(Twips::toPixelsX(this, 240), Twips::toPixelsY(this, 240));
    m_close->installEventFilter(this);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_close);
    outer->addLayout(titleRow);

    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(2, 0, 2, 0);
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("cMonth_TX"));
    m_month->setMinimumWidth(Twips::toPixelsX(this, 1695));
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("cYear_TX"));
    m_year->setMinimumWidth(Twips::toPixelsX(this, 855));
    m_today = new PictureBox(this);
    m_today->setObjectName(QStringLiteral("pToday_BT"));
    m_today->setProperty("Tag", QStringLiteral("Hoy"));
    m_today->setFocusPolicy(Qt::StrongFocus);
    m_today->setMinimumSize(Twips::toPixelsX(this, 1335), Twips::toPixelsY(this, 315));
    listRow->addWidget(m_month, 2);
    listRow->addWidget(m_year, 1);
    listRow->addWidget(m_today, 2);
    outer->addLayout(listRow);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("FrameCal"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_gridLayout = new QGridLayout(m_frame);
    m_gridLayout->setSpacing(Twips::toPixelsX(this, 30));
    outer->addWidget(m_frame);

    m_cellGroup = new QButtonGroup(this);
    m_cellGroup->setExclusive(true);

    // Connected before the lists have items, so both slots also run while Form_Load fills them.
    // They must cope with a list that has nothing selected.
    connect(m_month, &QComboBox::currentIndexChanged, this, [this] { monthChanged(); });
    connect(m_year, &QComboBox::currentIndexChanged, this, [this] { yearSelected(); });
}

// The weekday headers, before the frame translates the window's captions.
void Calend::FillWeekDays()
{
    // The headers are made once; a further call, possible because the method is public, adds no
    // second row.
    if (!m_weekDays.isEmpty())
        return;
    QFont font(QStringLiteral("Arial"), 10);
    font.setUnderline(true);
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kWeekDays[i]), m_frame);
        label->setObjectName(QStringLiteral("lblWeekDay"));
        label->setProperty("Index", i);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kWeekDayText);
        label->setPalette(palette);
        m_gridLayout->addWidget(label, 0, i);
        m_weekDays << label;
    }
}

// At least the size the layout gives a cell, and room for its two lines.
QSize Calend::cellSize(bool big) const
{
    const QFontMetrics metrics(font());
    // The larger of the scaled size and the room for the text wins, so a big font cannot cut off
    // four digits in width or the two lines, day and mark, in height.
    const int width = std::max(Twips::toPixelsX(this, big ? 1340 : 539), metrics.horizontalAdvance(QStringLiteral("0000")) + 6);
    const int height = std::max(Twips::toPixelsY(this, big ? 990 : 449), 2 * metrics.lineSpacing() + 8);
    return QSize(width, height);
}

void Calend::makeCells()
{
    if (!m_cells.isEmpty())
        return;
    for (int i = 0; i < CalendGrid::kCells; ++i) {
        auto* cell = new QPushButton(m_frame);
        cell->setObjectName(QStringLiteral("cDay"));
        cell->setProperty("Index", i);
        cell->setCheckable(true);
        cell->setFocusPolicy(Qt::NoFocus); // days are picked with the mouse
        cell->setMinimumSize(cellSize(false));
        // the cells take the size the window gives them, not a push
        // button's wide default
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // Row 0 belongs to the weekday headers. Cell 9, for example, goes to row 1 + 9 / 7 = 2 and
        // column 9 % 7 = 2, under Wednesday.
        m_gridLayout->addWidget(cell, 1 + i / 7, i % 7);
        m_cellGroup->addButton(cell, i);
        // The date is written as soon as the button goes down; the click on release writes it
        // again and closes the window. Releasing outside the cell gives no click, so the window
        // then stays open.
        connect(cell, &QPushButton::pressed, this, [this, i] { pick(i); });
        connect(cell, &QPushButton::clicked, this, [this, i] { cellClicked(i); });
        m_cells << cell;
    }
}

void Calend::applyBigLayout()
{
    m_big = true;
    for (QPushButton* cell : std::as_const(m_cells))
        cell->setMinimumSize(cellSize(true));
    setMinimumSize(Twips::toPixelsX(this, 9600), Twips::toPixelsY(this, 7200));
}

// ------------------------------------------------------------ life cycle

void Calend::Setup(QWidget* oFormParent, QWidget* oControl, const QString& sTitle, qint32 dDefault)
{
    // Form_Load reads the default date and the owner's bBigCalend, so these count only when Setup
    // is called before the window loads. The two widgets are held in QPointers, which become null
    // if a widget is destroyed meanwhile.
    m_formParent = oFormParent;
    m_control = oControl;
    m_default = dDefault;
    if (!sTitle.isEmpty())
        m_title->setText(sTitle);
}

void Calend::Form_Load()
{
    m_pickedDay = qint16(QDate::currentDate().day());
    // The cells must exist before the lists are filled, as a change of the year list can already
    // reach showGrid.
    makeCells();
    m_month->clear();
    const QStringList names = monthNames(Q4Controls::CEntry::Lang());
    // The month number is kept as item data, so shownMonth does not depend on the language or the
    // position in the list.
    for (int m = 0; m < names.size(); ++m)
        m_month->addItem(names.at(m), m + 1);
    // Adding the first item to an empty combo box selects it. Taking the selection back makes
    // shownMonth return 0, and monthChanged then does nothing until SetDate picks a month.
    m_month->setCurrentIndex(-1);
    m_year->clear();
    for (int y = kFirstYear; y <= kLastYear; ++y)
        m_year->addItem(QString::number(y));
    m_year->setCurrentIndex(-1);
    FillWeekDays();
    // The default is a date written as one number, year first: 20240315 gives day 15, month 3 and
    // year 2024. Zero or less means today.
    if (m_default > 0)
        SetDate(qint16(m_default % 100), qint16(m_default / 100 % 100), qint16(m_default / 10000));
    else
        SetDate(0, 0, 0);
    if (Frm* owner = frameOf(m_formParent); owner && owner->bBigCalend)
        applyBigLayout();

    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) {
        if (name == QLatin1String("pToday_BT"))
            today();
    });
    // Escape closes the window without writing a date.
    connect(frm(), &Frm::evtKeyEscape, this, [this] { frm()->FormUnload(); });
}

void Calend::Form_Activate()
{
    // The list's drop-down height is a data-entry setting of the list's
    // own behaviour; a window without it keeps the list's default.
    if (!frm()->CBoxes().isEmpty())
        frm()->CBoxProperty_Set(m_month, nCboSetHeight, 6000);
    m_today->setFocus();
    QCoreApplication::processEvents();
    // SetDate holds monthChanged back while it moves the lists, so this call fills the grid for
    // the first time and tells the owner of the first month.
    monthChanged();
}

int Calend::shownMonth() const
{
    return m_month->currentData().toInt();
}

int Calend::shownYear() const
{
    // The year follows from the position, index 124 being 2024, so the list must run without gaps
    // from kFirstYear. 0 means that nothing is selected.
    return m_year->currentIndex() < 0 ? 0 : kFirstYear + m_year->currentIndex();
}

qint16 Calend::SetDate(qint16 nDay, qint16 nMonth, qint16 nYear)
{
    const QDate now = QDate::currentDate();
    const int day = nDay > 0 ? nDay : now.day();
    const int month = nMonth > 0 ? nMonth : now.month();
    const int year = nYear > 0 ? nYear : now.year();
    // Checked before anything is changed, so a refused date leaves the lists and the picked day as
    // they were.
    if (year < kFirstYear || year > kLastYear || month > 12)
        invalidPropertyValue();
    // Both lists change one after the other; the flag keeps their signals from showing, and
    // reporting to the owner, a mix of the new year and the old month.
    m_settingDate = true;
    m_year->setCurrentIndex(year - kFirstYear);
    m_month->setCurrentIndex(month - 1);
    m_pickedDay = qint16(day);
    m_settingDate = false;
    // before the first showing no cell holds a day
    for (int i = 0; i < m_cells.size(); ++i) {
        if (m_grid.cell(i).enabled && m_grid.cell(i).dayNumber() == day && m_cells.at(i)->isEnabled()) {
            m_cells.at(i)->setChecked(true);
            // setChecked sends neither pressed nor clicked, so the click is carried out by hand.
            // With a control set, this writes the date and closes the window.
            cellClicked(i);
            return qint16(i);
        }
    }
    return CalendGrid::kCells;
}

// ------------------------------------------------------------ months

void Calend::yearSelected()
{
    // The first change comes from Form_Load adding the first year to the empty list, not from a
    // choice, and is swallowed.
    if (!m_yearSeen) {
        m_yearSeen = true;
        return;
    }
    if (m_settingDate)
        return;
    CleanAll();
    monthChanged();
}

void Calend::monthChanged()
{
    if (m_settingDate || shownMonth() == 0 || shownYear() == 0)
        return;
    // The grid gets its new days before the owner is told, so marks the owner sets in its handler
    // land on the month now shown.
    m_grid.fill(shownMonth(), shownYear());
    CleanAll();
    tellOwner();
}

// The owner's CalendarMonthChanged is found by name; a form without it, and
// a failure inside it, are passed over.
void Calend::tellOwner()
{
    if (!m_formParent)
        return;
    const QVariantList monthAndYear{qint32(shownMonth()), QString::number(shownYear())};
    const QMetaObject* meta = m_formParent->metaObject();
    // The lookup needs this exact signature, and the method must be a slot or invokable to be
    // found. The argument is a list of the month as a number and the year as text, for March 2024
    // the values 3 and "2024".
    if (meta->indexOfMethod("CalendarMonthChanged(QVariantList)") < 0) {
        showGrid();
        return;
    }
    try {
        // The direct connection runs the handler before this call returns, so its marks are in the
        // grid when showGrid draws it below.
        QMetaObject::invokeMethod(m_formParent.data(), "CalendarMonthChanged", Qt::DirectConnection,
                                  Q_ARG(QVariantList, monthAndYear));
    } catch (...) {
    }
    showGrid();
}

void Calend::showGrid()
{
    for (int i = 0; i < m_cells.size(); ++i) {
        const CalendGrid::Cell& cell = m_grid.cell(i);
        QPushButton* button = m_cells.at(i);
        button->setText(cell.day + QLatin1Char('\n') + cell.text);
        button->setEnabled(cell.enabled);
        // The style sheet is built anew each time, so a cell that lost its mark also loses the old
        // background.
        QString style = QStringLiteral("QPushButton { color: %1;").arg(kCellText.name());
        if (cell.background)
            style += QStringLiteral(" background-color: %1;").arg(cell.background->name());
        button->setStyleSheet(style + QStringLiteral(" }"));
    }
}

void Calend::CleanAll()
{
    m_grid.cleanAll();
    showGrid();
}

void Calend::DayColorsAndText_ByDay(const QString& sDay, const QString& sText, const QString& sColorNumber)
{
    m_grid.markByDay(sDay, sText, sColorNumber);
    showGrid();
}

void Calend::DayColorsAndText_ByRange(const QString& sFromDay, const QString& sToDay, const QString& sText,
                                      const QString& sColorNumber)
{
    // The destructor redraws even when markByRange throws, so days marked before the failure still
    // appear, and the exception goes on to the caller.
    struct Redraw
    {
        Calend* calend;
        ~Redraw() { calend->showGrid(); }
    } redraw{this};
    m_grid.markByRange(sFromDay, sToDay, sText, sColorNumber);
}

// ------------------------------------------------------------ picking

bool Calend::pick(int cell)
{
    m_pickedDay = qint16(m_grid.cell(cell).dayNumber());
    m_today->setFocus();
    const QDate date(shownYear(), shownMonth(), m_pickedDay);
    // A cell without a day, or a day the month does not have, gives an invalid date and leaves the
    // window open.
    if (!date.isValid())
        return false;
    // While today() runs, the pick only reports success: today() writes the date itself. The flag
    // is used up here so that it counts for one pick.
    if (m_todayFlag) {
        m_todayFlag = false;
        return true;
    }
    if (!m_control)
        return false; // nothing to write into: the window stays open
    writeDate(date);
    return true;
}

void Calend::cellClicked(int cell)
{
    if (pick(cell))
        frm()->FormUnload();
}

void Calend::writeDate(const QDate& date)
{
    QWidget* control = m_control;
    if (!control)
        return;
    const QString text = dateText(date, Q4Controls::CEntry::Lang());
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
        // Selects the whole date, so typing in the field replaces it.
        edit->setSelection(0, int(text.size()));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // An editable combo box takes the text as it is; one that is not editable changes only if
        // its list has a matching item.
        combo->setCurrentText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else {
        control->setProperty("text", text);
    }
}

void Calend::today()
{
    m_todayFlag = true;
    SetDate(0, 0, 0);
    // When no cell holds today's day, SetDate does not reach pick and the flag is still set. Left
    // on, it would let a later pick close the window without writing its date.
    m_todayFlag = false;
    writeDate(QDate::currentDate());
    frm()->FormUnload();
}

bool Calend::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast, since only a mouse event may be treated as one.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_title) {
            frm()->FormDrag();
            return true;
        }
    }
    // Closing waits for the release, while dragging the title starts on the press. Returning true
    // ends the handling of the event here.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_close
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        frm()->FormUnload();
        return true;
    }
    return ScreenDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------ F12

void Calend::ShowForField(QWidget* form, QWidget* field)
{
    if (!field)
        return;
    if (!form)
        form = formOf(field);
    Calend calend(form);
    calend.Load();
    QDate date;
    const bool monthFirst = Q4Controls::CEntry::Lang() == QLatin1String("en");
    // A year outside the lists would make SetDate throw, so such a date is treated like a field
    // without one and today is used.
    if (vbIsDateOrdered(textOfControl(field), monthFirst, &date) && date.year() >= kFirstYear
        && date.year() <= kLastYear)
        calend.SetDate(qint16(date.day()), qint16(date.month()), qint16(date.year()));
    else
        calend.SetDate(0, 0, 0);
    // Setup comes after SetDate on purpose: SetDate counts as a click, and with no control set yet
    // pick returns false, so opening the calendar neither overwrites the field nor closes the
    // window.
    calend.Setup(form, field, QString(), 0);
    calend.exec();
}
