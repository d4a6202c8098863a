/*
 * Runs the grid's tool window, a modal dialog with pages for search, order, filters, columns,
 * colouring, export and saving the layout. Setup binds it to a grid and a data object and has to
 * come first, since the steps work through these two pointers. Searches, typed widths, exports and
 * layout saving take effect at once; order, filters, record limit, colouring and moves between the
 * column lists wait for ApplyRequest, which hands them to the grid. Combos carry columns as alias
 * positions from 0, the lists as grid columns from 1. A Q4Error ends in a message box.
 */
#include "CGrid_aux.h"
#include "ui_CGrid_aux.h"

#include "CBox.h"
#include "CGrid.h"
#include "ControlWalkers.h"
#include "DrawnControls.h"
#include "FlexGrid.h"
#include "ImageBox.h"
#include "MControls.h"
#include "PopupTitle.h"
#include "PictureBox.h"
#include "TextListOps.h"
#include "ToolIcons.h"
#include "Twips.h"
#include "VbKeys.h"

#include "AdoRecordset.h"
#include "CAdo.h"
#include "Notice.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"
#include "SqlToken.h"
#include "SuiteRoot.h"
#include "VbConvert.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

using namespace Q4Controls;

namespace {

// The codes of the function keys follow one another, so these are counted from F1.
constexpr qint16 keyF2 = VbKeys::vbKeyF1 + 1;
constexpr qint16 keyF3 = VbKeys::vbKeyF1 + 2;
constexpr qint16 keyF4 = VbKeys::vbKeyF1 + 3;

// The export formats, in the order of the option buttons.
enum ExportFormat { ex_Excel = 0, ex_Text, ex_Html, ex_Xml };

// One row per ExportFormat, which serves as the index into exportKinds: a new format needs its row
// at the same position in both. The filter goes to the file dialog, the extension completes a name
// typed without one.
struct ExportKind
{
    const char* filter;
    const char* extension;
};

const ExportKind exportKinds[] = {
    {"Excel Files (*.xls);;All Files (*)", "xls"},
    {"Text Files (*.txt);;All Files (*)", "txt"},
    {"Html Files (*.htm);;All Files (*)", "htm"},
    {"Xml Files (*.xml);;All Files (*)", "xml"},
};

// The window's pages, in the order of their icons; the caption of each
// page's frame is its icon's name in the set (without accents).
const char* const pageIconNames[CGrid_aux::kPages] = {
    "ImBar_Busqueda", "ImBar_Orden", "ImBar_Filtros", "ImBar_Columnas",
    "ImBar_Diferenciacion", "ImBar_Exportacion", "ImBar_Grabacion",
};

// The error that a file opened elsewhere gives on writing.
constexpr qint32 errFileAlreadyOpen = 70;

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The grid column an item of the column lists stands for: its first two
// characters.
int columnOfItem(const QListWidgetItem* item)
{
    return int(vbVal(item->text().left(2)));
}

// The width travels with the item under UserRole: Lst_ItemSelection_Prepare stores it, ColsWidth
// renews it and Lst_MoveSelections copies it to the other list. A column that was hidden when the
// lists were filled carries 0.
int widthOfItem(const QListWidgetItem* item)
{
    return item->data(Qt::UserRole).toInt();
}

// The range is applied while the number is still a double, as a very long typed number would not
// fit an int. Decimals are cut: 120.7 gives 120, and -30 gives 0.
int heldToWidthRange(double width)
{
    return int(qBound(0.0, width, double(CGrid_aux::kMaxWidth)));
}

// The literals hold accented letters in UTF-8, which fromLatin1 would break into wrong characters.
QString translated(const char* spanish)
{
    return CEntry::Translate(QString::fromUtf8(spanish));
}

} // namespace

// Only what does not depend on a grid is prepared here; the grid, the data object and the contents
// of lists and combos come with Setup.
CGrid_aux::CGrid_aux(QWidget* parent)
    : ScreenDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_ui(std::make_unique<Ui::CGrid_aux>())
{
    m_ui->setupUi(this);
    setModal(true);
    frm()->setStatusBar(false);
    frm()->setReturnIsTab(false);
    // A frameless window gets no border from the system, so the style sheet draws one.
    setStyleSheet(QStringLiteral("CGrid_aux { border: 1px solid #404040; }"));

    // The page icons are one control array.
    ImageBox* icons[kPages] = {m_ui->ImBar0, m_ui->ImBar1, m_ui->ImBar2, m_ui->ImBar3,
                               m_ui->ImBar4, m_ui->ImBar5, m_ui->ImBar6};
    // The icons share one object name and differ by their Index property. Their place in m_imBar
    // is the page number, which eventFilter relies on when it turns a click into a page.
    for (int i = 0; i < kPages; ++i) {
        icons[i]->setObjectName(QStringLiteral("ImBar"));
        icons[i]->setProperty("Index", i);
        icons[i]->setCursor(Qt::PointingHandCursor);
        icons[i]->installEventFilter(this);
        m_imBar << icons[i];
    }

    // The title: a grey band that the window is dragged by.
    QLabel* title = m_ui->lblTitle;
    PopupTitle::paint(title);
    title->installEventFilter(this);
    m_ui->TitleBarClose_NA->installEventFilter(this);

    QLabel* result = m_ui->LblSearchResult;
    QFont bold = result->font();
    bold.setBold(true);
    result->setFont(bold);
    // The band shows with a result only.
    result->setAutoFillBackground(false);
    QPalette resultColours = result->palette();
    resultColours.setColor(QPalette::Window, QColor(0x2b, 0x4a, 0x6f));
    resultColours.setColor(QPalette::WindowText, Qt::white);
    result->setPalette(resultColours);

    // The filter lets Page Up and Page Down step the width, and applies a typed width when the key
    // is released.
    m_ui->txtCols_Ancho_NU->installEventFilter(this);
    connectControls();
}

CGrid_aux::~CGrid_aux() = default;

void CGrid_aux::connectControls()
{
    // The buttons report through one signal that carries their name; buttonPressed sorts them out.
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) { buttonPressed(name); });
    connect(frm(), &Frm::evtKeyEscape, this, [this] { frm()->FormUnload(); });

    connect(m_ui->cboLoc_Col_SN, &QComboBox::currentIndexChanged, this,
            [this] { CtlStyle_SetByColType(m_ui->cboLoc_Col_SN); });
    // Each lambda keeps its own copy of the combo pointer, because the loop variable is gone by
    // the time the signal arrives.
    for (int k = 0; k < kRows; ++k) {
        QComboBox* combo = cboFil_Col_SN(k);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { CtlStyle_SetByColType(combo); });
    }
    for (QCheckBox* box : {m_ui->ckCompleteWord_TX, m_ui->ckInternalWords_TX})
        connect(box, &QCheckBox::clicked, this, [this] { frm()->Focus(m_ui->txtLoc_Buscar_TX, true); });
    // The clicked signal comes from the user alone. Setup ticks this box from the grid's setting
    // with setChecked, which does not emit it, so showing the setting does not write it back.
    connect(m_ui->ckAjustar_TX, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_gd)
            m_gd->setColsToGdSize(checked);
    });
    connect(m_ui->LstPresent_TX, &QListWidget::itemSelectionChanged, this, [this] { ColsWidth(false); });
    // A move of the bar writes the width to the selected columns. ColsWidth(false) blocks the
    // bar's signals while it shows a width, so selecting a column does not end up here and write.
    connect(m_ui->HScrollColWidth, &QScrollBar::valueChanged, this, [this] {
        if (!m_showingWidth)
            ColsWidth(true);
    });
}

// ------------------------------------------------------------ opening

void CGrid_aux::Setup(CGrid* GdInstance, CAdo* DbInstance, qint16 nCol)
{
    // The order matters: the combos have to be filled before a column can be selected in them, and
    // both pointers are needed before the lists are read from the grid. A null pointer is thrown
    // as a Q4Error, which trapped shows as a message, and the remaining steps are skipped.
    trapped("Setup", [&] {
        m_gd = GdInstance;
        m_db = DbInstance;
        m_nColAtOpening = nCol;
        if (!m_gd || !m_db)
            throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        Load();
        sizeDrawnButtons();
        frm()->setReturnIsTab(false);
        m_sOrderBy.clear();
        m_sWhere.clear();
        Lst_ItemSelection_Prepare();
        FillCombos();
        const FlexGrid* fg = m_gd->Fg();
        // The column the window was opened on becomes the proposed search column. A number outside
        // the grid, or a grid without a title row, gives an empty title.
        const QString title = fg && nCol >= 0 && nCol < fg->Cols() && fg->Rows() > 0 ? fg->TextMatrix(0, nCol) : QString();
        ListSelectItem(m_ui->cboLoc_Col_SN, title);
        frm()->CBoxProperty_Set(this, bUCase, true);
        // A folder already set in the grid is kept; the default is proposed only when there is
        // none.
        if (m_gd->Directory_For_Export().isEmpty())
            m_gd->setDirectory_For_Export(exportFolder());
        m_ui->ckAjustar_TX->setChecked(m_gd->ColsToGdSize());
    });
}

void CGrid_aux::Form_Load()
{
    setPageIcons();
    compactFields();
    // The pages keep at least the size they have in the suite's layout;
    // longer captions widen them.
    m_ui->stkPages->setMinimumSize(Twips::toPixelsX(this, 3920), Twips::toPixelsY(this, 2880));
    QScrollBar* width = m_ui->HScrollColWidth;
    // The same limits as in heldToWidthRange, so a typed width that was held to the range is one
    // the bar can show.
    width->setRange(0, kMaxWidth);
    width->setSingleStep(10);
    // Without a focus policy a click on the bar leaves the cursor where it was, for instance in
    // the width box.
    width->setFocusPolicy(Qt::NoFocus);
    PageIcons_Arrange();
    Page_Show(0);
}

void CGrid_aux::Form_Activate()
{
    // Setup may have chosen the column already, so the cursor goes straight to the text to search
    // for.
    ControlWalkers::SetFocusSafe(m_ui->txtLoc_Buscar_TX, false);
}

void CGrid_aux::showEvent(QShowEvent* event)
{
    ScreenDialog::showEvent(event);
    // Size and position are settled on the first showing only; a window that is hidden and shown
    // again stays where the user dragged it.
    if (m_centred)
        return;
    m_centred = true;
    // Every page in the room of the tallest, so the window keeps its size
    // from page to page.
    int tallest = 0;
    for (int i = 0; i < m_ui->stkPages->count(); ++i)
        tallest = std::max(tallest, m_ui->stkPages->widget(i)->sizeHint().height());
    m_ui->stkPages->setMinimumHeight(std::max(m_ui->stkPages->minimumHeight(), tallest));
    // A fixed size, at least the suite's 4005 twips square: the window has
    // no border to resize it by.
    resize(layout()->sizeHint().expandedTo(QSize(Twips::toPixelsX(this, 4005), Twips::toPixelsY(this, 4005))));
    // The window's own centre is subtracted to get its top left corner: in an area of 1920 by 1040
    // pixels at the origin, a window of 400 by 400 goes from the centre 959,519 to 760,320.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// The drawn buttons take the room of their captions (translated by now)
// and are drawn again at that size; an image button is a square.
void CGrid_aux::sizeDrawnButtons()
{
    // The caption is read from the Tag property, and a box without one is taken for an image
    // button. Setup calls this after Load, so that the captions measured are the final ones.
    const QFontMetrics metrics(font());
    const int height = std::max(Twips::toPixelsY(this, 375), metrics.height() + 10);
    for (PictureBox* box : findChildren<PictureBox*>()) {
        const QString caption = box->property("Tag").toString();
        if (caption.isEmpty()) {
            box->setFixedSize(Twips::toPixelsX(this, 330), Twips::toPixelsY(this, 330));
            continue;
        }
        // The caption gets 24 pixels of room but the button keeps a least width: 480 twips are 32
        // pixels at 96 dpi, so a caption of 60 pixels gives a button of 84. The drawing comes
        // after the size because it fills the new area.
        box->setFixedSize(std::max(Twips::toPixelsX(this, 480), metrics.horizontalAdvance(caption) + 24), height);
        DrawnControls::ButtonDraw(box, false, false);
    }
}

// Lists, combos and boxes share the page's width instead of asking for
// their wide defaults, so the window stays near the suite's size.
void CGrid_aux::compactFields()
{
    // With the Ignored policy the layout disregards the field's size hint and shares out the room
    // at hand; the minimum width is then the sole lower limit, and without it a field could shrink
    // to nothing.
    const auto share = [this](QWidget* field, int minimumTwips) {
        QSizePolicy policy = field->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        field->setSizePolicy(policy);
        field->setMinimumWidth(Twips::toPixelsX(this, minimumTwips));
    };
    for (int k = 0; k < kRows; ++k) {
        share(cboOrd_Col_SN(k), 1600);
        share(cboFil_Col_SN(k), 1300);
        share(txtFil_Desde_TX(k), 1100);
        share(txtFil_Hasta_TX(k), 1100);
    }
    share(m_ui->cboLoc_Col_SN, 1600);
    share(m_ui->txtLoc_Buscar_TX, 1600);
    share(m_ui->cboColor_Col_SN, 1600);
    share(m_ui->txtFil_TopRecs_NU, 1100);
    share(m_ui->LstMissing_TX, 1500);
    share(m_ui->LstPresent_TX, 1500);
    share(m_ui->HScrollColWidth, 800);
    // The box gets a fixed width measured on five digits of the current font, so a larger font
    // does not cut the number.
    m_ui->txtCols_Ancho_NU->setFixedWidth(std::max(Twips::toPixelsX(this, 700),
                                                   fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12));
    m_ui->lblColorWarning->setMinimumWidth(Twips::toPixelsX(this, 3500));
}

void CGrid_aux::setPageIcons()
{
    const QSize size(Twips::toPixelsX(this, 240), Twips::toPixelsY(this, 240));
    for (int i = 0; i < kPages; ++i) {
        m_imBar[i]->setFixedSize(size);
        // The pixmap is made for the screen's pixel ratio, or the icon would look blurred on a
        // scaled display.
        m_imBar[i]->setPicture(ToolIcons::pixmap(QString::fromLatin1(pageIconNames[i]), size, devicePixelRatioF()));
    }
    m_ui->TitleBarClose_NA->setFixedSize(size);
    const QSize buttonSize(Twips::toPixelsX(this, 300), Twips::toPixelsY(this, 300));
    m_ui->Buscar_BI->setPicture(ToolIcons::pixmap(QStringLiteral("Buscar_BI"), buttonSize, devicePixelRatioF()));
    m_ui->Seleccionar_BI->setPicture(ToolIcons::pixmap(QStringLiteral("Seleccionar_BI"), buttonSize, devicePixelRatioF()));
    const QSize optionSize(Twips::toPixelsX(this, 300), Twips::toPixelsY(this, 300));
    const std::pair<QRadioButton*, const char*> options[] = {
        {m_ui->opExport_Excel_TX, "Export_Excel"},
        {m_ui->opExport_Text_TX, "Export_Text"},
        {m_ui->opExport_Html_TX, "Export_Html"},
        {m_ui->opExport_Xml_TX, "Export_Xml"},
    };
    for (const auto& [option, icon] : options) {
        option->setIcon(ToolIcons::icon(QString::fromLatin1(icon)));
        option->setIconSize(optionSize);
    }
    // Graphical option buttons: the chosen one looks pressed.
    m_ui->FraPage5->setStyleSheet(QStringLiteral(
        "QRadioButton { border: 1px solid #a0a0a0; border-radius: 2px; padding: 3px; }"
        "QRadioButton:checked { border: 1px solid #2b4a6f; background-color: #e4ecf5; }"
        "QRadioButton::indicator { image: none; border: none; width: 0px; height: 0px; }"));
}

// Pages without use for the grid lose their icons; the others close ranks
// from the left, one icon step apart.
void CGrid_aux::PageIcons_Arrange()
{
    const bool noRows = m_gd && m_gd->Rows() == 0;
    const QString disabled = m_gd ? m_gd->sGdWndDisabledOptions : QString();
    for (int i = 0; i < kPages; ++i) {
        // With no rows there is nothing to search, size, export or save, so those pages go. Order,
        // filters and colouring stay, which lets the user change a filter that left the list
        // empty.
        bool hidden = noRows && (i == 0 || i == 3 || i == 5 || i == 6);
        // The grid's text names pages by their digit: 25 hides pages 2 and 5. One digit per page
        // is enough as long as there are no more than ten pages.
        if (!disabled.isEmpty() && disabled.contains(QChar(u'0' + i)))
            hidden = true;
        m_imBar[i]->setVisible(!hidden);
    }
    auto* row = qobject_cast<QBoxLayout*>(m_ui->layIcons);
    row->setContentsMargins(Twips::toPixelsX(this, 120) - layout()->contentsMargins().left(), 0, 0, 0);
    // The gap is the step of 300 twips less the icon of 240. Both are converted to pixels before
    // the subtraction, so icon plus gap make exactly one step: at 96 dpi 16 and 4 make 20.
    row->setSpacing(Twips::toPixelsX(this, 300) - Twips::toPixelsX(this, 240));
}

void CGrid_aux::FillCombos()
{
    trapped("FillCombos", [&] {
        QList<QComboBox*> combos{m_ui->cboLoc_Col_SN, m_ui->cboColor_Col_SN};
        for (int k = 0; k < kRows; ++k)
            combos << cboOrd_Col_SN(k) << cboFil_Col_SN(k);
        for (QComboBox* combo : std::as_const(combos)) {
            // Filling a combo changes its current index, and the connected slot would then restyle
            // the input boxes for a column nobody chose.
            const QSignalBlocker quiet(combo);
            combo->clear();
            // The item data is the alias position from 0. Ordering, filtering, colouring and the
            // input style find their column by it, not by the text shown.
            for (int i = 0; i < m_gd->vColsAliases.size(); ++i)
                combo->addItem(m_gd->vColsAliases.at(i), i);
            // A combo selects its first item by itself as soon as it gets one. It has to be
            // emptied again, since SQL_SetOrder takes any text in a combo as a wish to sort by it.
            combo->setCurrentIndex(-1);
            combo->setEditText(QString());
        }
    });
}

// ------------------------------------------------------------ pages and keys

void CGrid_aux::Page_Show(int nPage)
{
    if (nPage < 0 || nPage >= kPages)
        return;
    m_ui->stkPages->setCurrentIndex(nPage);
    // The control that receives the cursor on each page, in page order; a page added or moved
    // needs its entry here at the same place.
    QWidget* first[kPages] = {m_ui->cboLoc_Col_SN, m_ui->cboOrd0_Col_SN, m_ui->cboFil0_Col_SN, m_ui->LstMissing_TX,
                              m_ui->cboColor_Col_SN, m_ui->BtnExportDir_BT, m_ui->Grabar_BT};
    frm()->Focus(first[nPage], true);
}

int CGrid_aux::shownPage() const
{
    return m_ui->stkPages->currentIndex();
}

// Setting KeyCode to 0 tells the caller that the key has been used up. F2 applies from any page,
// while F3 and F4 belong to the search page and pass through unchanged on the others.
void CGrid_aux::Form_KeyDown(qint16& KeyCode, qint16& Shift)
{
    switch (KeyCode) {
    case keyF2:
        KeyCode = 0;
        ApplyRequest();
        break;
    case keyF3:
        if (shownPage() == 0) {
            KeyCode = 0;
            SearchInGrid();
        }
        break;
    case keyF4:
        if (shownPage() == 0) {
            KeyCode = 0;
            Column_Select();
        }
        break;
    default:
        break;
    }
}

// The names are the object names of the buttons, so a button renamed in the form stops working
// until it is renamed here too. btnCols0_BT moves the selected columns to the shown ones and
// btnCols1_BT moves them back; the grid follows only when the request is applied. An unknown name
// does nothing.
void CGrid_aux::buttonPressed(const QString& name)
{
    if (name == QLatin1String("Desplegar_BT"))
        ApplyRequest();
    else if (name == QLatin1String("Buscar_BI"))
        SearchInGrid();
    else if (name == QLatin1String("Seleccionar_BI"))
        Column_Select();
    else if (name == QLatin1String("btnCols0_BT"))
        Lst_MoveSelections(m_ui->LstPresent_TX, m_ui->LstMissing_TX, true);
    else if (name == QLatin1String("btnCols1_BT"))
        Lst_MoveSelections(m_ui->LstMissing_TX, m_ui->LstPresent_TX, true);
    else if (name == QLatin1String("BtnSelectAll_BT"))
        TextListOps::ListSelectAll(m_ui->LstMissing_TX);
    else if (name == QLatin1String("BtnExportDir_BT"))
        Export_ChooseFolder();
    else if (name == QLatin1String("BtnExportSee_BT"))
        Export_SeeFile();
    else if (name == QLatin1String("Grabar_BT"))
        Settings_Save(false);
    else if (name == QLatin1String("VolverOriginal_BT"))
        Settings_Save(true);
}

bool CGrid_aux::eventFilter(QObject* watched, QEvent* event)
{
    // The cast gives null for an event that is not a mouse event. The two tests below look at the
    // event type first, so the pointer is used only where it is set.
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    const bool leftPress = event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton;
    const bool leftRelease = event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton;
    if (watched == m_ui->lblTitle && leftPress) {
        frm()->FormDrag();
        return true;
    }
    // Closing waits for the release of the button, whereas dragging by the title has to begin with
    // the press.
    if (watched == m_ui->TitleBarClose_NA && leftRelease) {
        frm()->FormUnload();
        return true;
    }
    if (leftRelease) {
        // A watched object that is no ImageBox casts to null, which is not in the list, so the
        // index is -1 and the event goes on to the next test.
        const int icon = m_imBar.indexOf(qobject_cast<ImageBox*>(watched));
        if (icon >= 0) {
            Page_Show(icon);
            return true;
        }
    }
    // A press of Page Down adds 50 and of Page Up takes 50 off, in the box's text only. Held down,
    // the key keeps stepping, and the width reaches the grid once, on the real release; releases
    // made by auto-repeat are left out. The events still go on to the box itself, so ordinary
    // typing works.
    if (watched == m_ui->txtCols_Ancho_NU) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_PageDown)
                widthBoxStep(50);
            else if (key == Qt::Key_PageUp)
                widthBoxStep(-50);
        } else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            widthBoxKeyUp();
        }
    }
    return ScreenDialog::eventFilter(watched, event);
}

void CGrid_aux::Form_QueryUnload(qint16& Cancel, qint16 UnloadMode)
{
    // Leaving the window drops a request that was not carried out: FinalProcessing does nothing
    // without this flag.
    m_bApply = false;
}

void CGrid_aux::closeEvent(QCloseEvent* event)
{
    // The base class decides first, as it may refuse to close. Only an accepted close lets go of
    // the data object, and Setup has to set it again before the window can filter or export.
    ScreenDialog::closeEvent(event);
    if (event->isAccepted())
        m_db = nullptr;
}

// ------------------------------------------------------------ search

void CGrid_aux::SearchInGrid()
{
    trapped("SearchInGrid", [&] {
        const QString text = m_ui->txtLoc_Buscar_TX->text();
        const QString column = m_ui->cboLoc_Col_SN->currentText();
        // Without a text or a column there is nothing to look for, and the result of the previous
        // search stays on show.
        if (text.isEmpty() || column.isEmpty())
            return;
        // The grid answers with the number of the row found, and 0 means none: 12 is shown as the
        // 12th row.
        const qint32 found = m_gd->FFO_Find(column, text, m_ui->ckCompleteWord_TX->isChecked(),
                                            m_ui->ckInternalWords_TX->isChecked());
        m_ui->LblSearchResult->setText(found != 0 ? QStringLiteral("Item encontrado en la ") + QString::number(found)
                                                        + QStringLiteral("ª fila")
                                                  : QStringLiteral("Item no encontrado"));
        m_ui->LblSearchResult->setAutoFillBackground(true);
    });
}

// Leaves the chosen column's alias position in the grid and closes the window; whoever opened it
// reads the choice from nColWithItemSelected. With no column chosen the window stays open.
void CGrid_aux::Column_Select()
{
    QComboBox* combo = m_ui->cboLoc_Col_SN;
    if (combo->currentIndex() < 0 || !m_gd)
        return;
    m_gd->nColWithItemSelected = combo->currentData().toInt();
    hide();
    frm()->FormUnload();
}

// ------------------------------------------------------------ columns and widths

void CGrid_aux::Lst_ItemSelection_Prepare()
{
    trapped("Lst_ItemSelection_Prepare", [&] {
        QListWidget* missing = m_ui->LstMissing_TX;
        QListWidget* present = m_ui->LstPresent_TX;
        missing->clear();
        present->clear();
        const FlexGrid* fg = m_gd->Fg();
        // A grid without rows leaves both lists empty.
        if (!fg || m_gd->Rows() == 0)
            return;
        // Items begin with a column number of two digits, which columnOfItem reads back. Column
        // 100 would read as 10, so the lists end at 99.
        const int last = std::min(fg->Cols() - 1, 99);
        for (int c = 1; c <= last; ++c) {
            // A width of 0 is how the grid hides a column, and it decides the list: column 3
            // titled Nombre becomes the item 03 - Nombre among the shown ones, or among the
            // missing ones when its width is 0.
            const qint32 width = m_gd->ColWidth(c);
            auto* item = new QListWidgetItem(twoDigits(c) + QStringLiteral(" - ") + fg->TextMatrix(0, c));
            item->setData(Qt::UserRole, width);
            (width != 0 ? present : missing)->addItem(item);
        }
        // Nothing is selected in the fresh list, so this clears the width box and disables it
        // together with the bar.
        ColsWidth(false);
    });
}

// Walks the list from top to bottom, because selectedItems of QListWidget promises no order.
// ColsWidth depends on it: with several columns selected, the lowest one in the list gives the
// width shown.
QList<QListWidgetItem*> CGrid_aux::selectedInOrder(QListWidget* list) const
{
    QList<QListWidgetItem*> items;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            items << list->item(i);
    }
    return items;
}

void CGrid_aux::Lst_MoveSelections(QListWidget* target, QListWidget* source, bool bRemove)
{
    trapped("Lst_MoveSelections", [&] {
        if (source->count() == 0 || source->selectedItems().isEmpty())
            return;
        // The index moves on only past an item that stays. After a removal the next item slides
        // into the same place and would otherwise be skipped.
        for (int i = 0; i < source->count();) {
            QListWidgetItem* item = source->item(i);
            if (!item->isSelected()) {
                ++i;
                continue;
            }
            // A list widget owns its items, so the target gets a copy with the text and the stored
            // width. It goes to the end of the list, which does no harm as the column number is
            // part of the text.
            auto* copy = new QListWidgetItem(item->text());
            copy->setData(Qt::UserRole, item->data(Qt::UserRole));
            target->addItem(copy);
            // takeItem hands the item over to the caller, so it has to be deleted here.
            if (bRemove)
                delete source->takeItem(i);
            else
                ++i;
        }
    });
}

void CGrid_aux::setWidthControlsEnabled(bool enabled)
{
    m_ui->txtCols_Ancho_NU->setEnabled(enabled);
    m_ui->HScrollColWidth->setEnabled(enabled);
}

// Works in two directions: with false it shows the width of the selected columns in box and bar,
// with true it writes the bar's value to each of them.
void CGrid_aux::ColsWidth(bool bWrite)
{
    if (!m_gd)
        return;
    QLineEdit* box = m_ui->txtCols_Ancho_NU;
    QScrollBar* bar = m_ui->HScrollColWidth;
    const QList<QListWidgetItem*> selected = selectedInOrder(m_ui->LstPresent_TX);
    m_nPresentSelected = qint16(selected.size());
    if (!bWrite) {
        // Without the blocker setValue would call this method again with true, and the width of
        // one selected column would be written to them all.
        const QSignalBlocker quiet(bar);
        for (const QListWidgetItem* item : selected) {
            const qint32 width = m_gd->ColWidth(columnOfItem(item));
            box->setText(QString::number(width));
            bar->setValue(heldToWidthRange(width));
        }
    } else {
        // A number being typed stays as it is, so that the next digit adds
        // to it; a number held to the range, or a move of the bar, shows.
        const QString value = QString::number(bar->value());
        if (box->text() != value) {
            box->setText(value);
            box->selectAll();
        }
        const qint32 width = bar->value();
        for (QListWidgetItem* item : selected) {
            const int col = columnOfItem(item);
            m_gd->setColWidth(col, width);
            // The width is read back from the grid, so that the item holds what the grid took and
            // not what was asked of it.
            item->setData(Qt::UserRole, m_gd->ColWidth(col));
        }
        m_gd->setColsToGdSize(false);
    }
    // Runs after both directions: with no column selected there is no width to show or change.
    if (selected.isEmpty())
        box->clear();
    setWidthControlsEnabled(!selected.isEmpty());
}

// The box's number, an empty box counting as 0, moves the scroll bar; a
// move applies it.
void CGrid_aux::widthBoxKeyUp()
{
    // Typing 120 moves the bar to 1, 12 and 120 in turn. Each time the text already equals the
    // bar's value, so ColsWidth(true) leaves the box and its cursor alone.
    const int width = heldToWidthRange(vbVal(m_ui->txtCols_Ancho_NU->text()));
    if (m_ui->HScrollColWidth->value() != width)
        m_ui->HScrollColWidth->setValue(width);
}

void CGrid_aux::widthBoxStep(int step)
{
    QLineEdit* box = m_ui->txtCols_Ancho_NU;
    // Only the text changes here; the key's release applies it. The result may leave the range for
    // a moment: 20 less 50 shows -30, which widthBoxKeyUp holds to 0.
    box->setText(QString::number(qint64(vbVal(box->text())) + step));
}

void CGrid_aux::Lst_SaveSelections()
{
    trapped("Lst_SaveSelections", [&] {
        QListWidget* missing = m_ui->LstMissing_TX;
        QListWidget* present = m_ui->LstPresent_TX;
        // This is where moves between the two lists reach the grid: a width of 0 hides a missing
        // column.
        for (int i = 0; i < missing->count(); ++i)
            m_gd->setColWidth(columnOfItem(missing->item(i)), 0);
        for (int i = 0; i < present->count(); ++i) {
            // A column that was hidden at opening still carries a width of 0 after its move to the
            // shown ones. Writing that 0 would hide it again, so it gets -1 instead; a column with
            // a width of 1200 keeps it.
            const int width = widthOfItem(present->item(i));
            m_gd->setColWidth(columnOfItem(present->item(i)), width != 0 ? width : -1);
        }
    });
}

// ------------------------------------------------------------ input by column kind

void CGrid_aux::CtlStyle_SetByColType(QComboBox* combo)
{
    // Until the form has its boxes there is nothing to restyle.
    if (!m_gd || frm()->CBoxes().isEmpty())
        return;
    QList<QLineEdit*> boxes;
    // The search combo governs the one search box, and a filter combo governs both limits of its
    // own row.
    if (combo == m_ui->cboLoc_Col_SN) {
        boxes << m_ui->txtLoc_Buscar_TX;
    } else {
        for (int k = 0; k < kRows; ++k) {
            if (combo == cboFil_Col_SN(k))
                boxes << txtFil_Desde_TX(k) << txtFil_Hasta_TX(k);
        }
    }
    const qint32 i = frm()->CBoxProperty_Get(combo, nCboGetItemData).toInt();
    const QString letters = m_gd->ColsCtlType();
    // The grid keeps one type letter per column, looked up by alias position: with tnd, position 1
    // gives n and the style NU. With no column chosen, or no letter for it, the character is null
    // and the boxes keep the style they had.
    const QChar letter = i >= 0 && i < m_gd->Cols() && i < letters.size() ? letters.at(i).toLower() : QChar();
    QString style;
    switch (letter.unicode()) {
    case u't':
    case u'c':
    case u'k':
    case u'h': style = QStringLiteral("TX"); break;
    case u's': style = QStringLiteral("SN"); break;
    case u'd': style = QStringLiteral("SD"); break;
    case u'l': style = QStringLiteral("LD"); break;
    case u'n': style = QStringLiteral("NU"); break;
    case u'm': style = QStringLiteral("MN"); break;
    case u'p': style = QStringLiteral("PN"); break;
    case u'q': style = QStringLiteral("PT"); break;
    case u'u': style = QStringLiteral("SC"); break;
    default: return;
    }
    for (QLineEdit* box : std::as_const(boxes)) {
        // A line edit without a CBox of its own is passed over.
        if (CBox* behaviour = frm()->CBox_Get(box))
            behaviour->Style(style);
    }
}

// ------------------------------------------------------------ apply

void CGrid_aux::ApplyRequest()
{
    // The flag has to be set before the call, as FinalProcessing returns at once without it.
    m_bApply = true;
    FinalProcessing();
}

// Collects the whole request from the controls and hands it to the grid in one go. The texts for
// limit, filter and order have to be built before FFO_Apply, which takes all three; fitting the
// columns comes last.
void CGrid_aux::FinalProcessing()
{
    trapped("FinalProcessing", [&] {
        if (!m_bApply)
            return;
        Lst_SaveSelections();
        const qint64 top = qint64(vbVal(m_ui->txtFil_TopRecs_NU->text()));
        // An empty box or a 0 means no limit, and 25 gives the text TOP 25 with a blank before it.
        m_sTop = top == 0 ? QString() : QStringLiteral(" TOP ") + QString::number(top);
        SQL_SetWhere();
        SQL_SetOrder();
        const QString colour = m_ui->cboColor_Col_SN->currentText();
        // Here 0 means no colouring by column, so the alias position is raised by one: the first
        // column, at position 0, is passed as 1.
        m_gd->setRowsColorAltern(colour.isEmpty() ? 0 : qint32(MTasks::ListItemDataGet(m_ui->cboColor_Col_SN)) + 1);
        m_gd->FFO_Apply(m_sTop, m_sWhere, m_sOrderBy);
        if (m_ui->ckAjustar_TX->isChecked())
            m_gd->ColsToFullSize();
    });
    // Stands outside the trapped step, so a request that failed is cleared as well and the next
    // one starts afresh.
    Request_Clear();
}

void CGrid_aux::Request_Clear()
{
    m_nColAtOpening = 0;
    m_bApply = false;
    m_sTop.clear();
    m_sOrderBy.clear();
    m_sWhere.clear();
    // The exported file is forgotten too: after a request is applied, Export_SeeFile has nothing
    // to open until the next export.
    m_sExportFile.clear();
}

// A typed value as the SQL of a column of that type prefix.
QString CGrid_aux::filterValue(QChar prefix, const QString& text) const
{
    // The first letter of the field's name decides how the value is written: S and M as quoted
    // text, N as a number, D as a date turned into a number, B as a yes or no. Other letters are
    // treated as numbers, so that unquoted text cannot get into the statement.
    switch (prefix.unicode()) {
    case u'S':
    case u'M':
        return sqlQuote(text);
    case u'N':
        // The number as typed, decimals kept, with a point as decimal sign.
        return vbIsNumeric(text) ? vbText(MTasks::Fmt_Nu(text, 0, true)) : QStringLiteral("0");
    case u'D':
        // The date goes through a number, so what reaches the SQL is digits whatever was typed.
        return QString::number(qint64(vbVal(vbText(MTasks::Fmt_DateTime(efd_Date_StrToNum, text)))));
    case u'B': {
        // Only SI, with or without the accent and in any case, counts as yes; every other text, an
        // empty one included, is a no. Engine 0 takes the words true and false, the others 1 and
        // 0.
        const QString upper = text.toUpper();
        const bool yes = upper == QLatin1String("SI") || upper == QStringLiteral("SÍ");
        if (m_db->Engine() == 0)
            return yes ? QStringLiteral("true") : QStringLiteral("false");
        return yes ? QStringLiteral("1") : QStringLiteral("0");
    }
    default:
        // Only number literals reach the SQL.
        return vbIsNumeric(text) ? vbText(MTasks::Fmt_Nu(text, 0, true)) : QStringLiteral("0");
    }
}

bool CGrid_aux::SQL_SetWhere()
{
    m_sWhere.clear();
    trapped("SQL_SetWhere", [&] {
        for (int k = 0; k < kRows; ++k) {
            const qint32 i = qint32(MTasks::ListItemDataGet(cboFil_Col_SN(k)));
            const QString from = txtFil_Desde_TX(k)->text();
            const QString to = txtFil_Hasta_TX(k)->text();
            // A row takes part as soon as one of its limits is filled in; the choice of a column
            // alone makes no condition.
            if (from.isEmpty() && to.isEmpty())
                continue;
            // The field text comes from the select list, and DISTINCT may still stand before it;
            // inside a condition it would be a syntax error.
            const QString field = m_gd->ColsDbFlds_Get(i).toString().remove(QLatin1String("DISTINCT")).trimmed();
            const qsizetype point = field.indexOf(QLatin1Char('.'));
            // The type letter follows the table name: Ventas.nImporte gives nImporte and so N.
            // With the limits 10 and 20 the row becomes (Ventas.nImporte BETWEEN 10 AND 20).
            const QString name = point >= 0 ? field.mid(point + 1) : field;
            const QChar prefix = name.isEmpty() ? QChar() : name.at(0).toUpper();
            if (!m_sWhere.isEmpty())
                m_sWhere += QStringLiteral(" AND ");
            m_sWhere += QLatin1Char('(') + field + QStringLiteral(" BETWEEN ") + filterValue(prefix, from)
                + QStringLiteral(" AND ") + filterValue(prefix, to) + QLatin1Char(')');
        }
    });
    return !m_sWhere.isEmpty();
}

bool CGrid_aux::SQL_SetOrder()
{
    m_sOrderBy.clear();
    trapped("SQL_SetOrder", [&] {
        // The rows rank the sort keys: the first filled row sorts first, the later ones settle its
        // ties. A first row marked descending and a second one that is not give a text such as
        // Ventas.nImporte DESC,Ventas.sNombre.
        for (int k = 0; k < kRows; ++k) {
            QComboBox* combo = cboOrd_Col_SN(k);
            if (combo->currentText().isEmpty())
                continue;
            if (!m_sOrderBy.isEmpty())
                m_sOrderBy += QLatin1Char(',');
            m_sOrderBy += m_gd->ColsDbFlds_Get(qint32(MTasks::ListItemDataGet(combo))).toString();
            if (ckOrd_TX(k)->isChecked())
                m_sOrderBy += QStringLiteral(" DESC");
        }
        // Done once on the finished text, since the word may come with any of the fields.
        m_sOrderBy.remove(QLatin1String("DISTINCT"));
    });
    return !m_sOrderBy.isEmpty();
}

// ------------------------------------------------------------ export

// The install root's export folder: the control library's own folder is
// the programs' folder, which users cannot write to.
QString CGrid_aux::exportFolder() const
{
    QString root;
    try {
        root = SuiteRoot::OfRunningProgram();
    } catch (const Q4Error&) {
        // A program outside an installation (a test, a tool) proposes the
        // user's own folder.
        return QDir::homePath();
    }
    // The folder need not exist yet; chooseExportFile creates it before proposing it.
    return QDir(root).filePath(QStringLiteral("Export"));
}

// Gives the full name of the file to write, or an empty text when the user backs out, which the
// caller takes as the end of the export. Where no boxes can be shown, the name is asked for
// through Notice::input instead.
QString CGrid_aux::chooseExportFile(int format)
{
    const ExportKind& kind = exportKinds[format];
    const QString folder = m_gd->Directory_For_Export();
    QDir().mkpath(folder);
    const QString title = translated("Seleccione la carpeta y archivo de exportación");
    const QString filter = QString::fromLatin1(kind.filter);
    if (Notice::canShowBoxes()) {
        // A save dialog: new names are welcome, an existing file is
        // replaced only after the dialog's own question.
        QFileDialog dialog(this, title, folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Completes a name typed without an extension; one typed with its own extension keeps it.
        dialog.setDefaultSuffix(QString::fromLatin1(kind.extension));
        dialog.setOption(QFileDialog::ReadOnly, false);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }
    const QString typed = Notice::input(title, filter).value_or(QString());
    if (typed.isEmpty())
        return QString();
    // A bare name lands in the export folder and a full path stays as typed. With the xls format,
    // ventas becomes ventas.xls in that folder.
    QString file = QDir(folder).absoluteFilePath(typed);
    if (QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + QString::fromLatin1(kind.extension);
    return file;
}

void CGrid_aux::Export_ChooseFolder()
{
    // Catches errors itself and not through trapped, because a file held open elsewhere gets a
    // message of its own.
    try {
        const AdoPagedRecordsetPtr shown = m_gd->pRecordset();
        // The question comes only above 5000 records, so exactly 5000 go ahead without it, as does
        // a grid with no recordset. Any answer but Ok ends the export before a file is chosen.
        if (shown && shown->RecordCount() > 5000
            && Notice::ask(QMessageBox::Information, translated("Confirmación"),
                           translated("El volumen de datos es grande y ralentizará la operación. ¿Está seguro de realizarla?"),
                           QMessageBox::Ok | QMessageBox::Cancel)
                != QMessageBox::Ok)
            return;
        // Excel is the choice when none of the other three buttons is checked.
        const int format = m_ui->opExport_Text_TX->isChecked()   ? ex_Text
                           : m_ui->opExport_Html_TX->isChecked() ? ex_Html
                           : m_ui->opExport_Xml_TX->isChecked()  ? ex_Xml
                                                                 : ex_Excel;
        const QString file = chooseExportFile(format);
        if (file.isEmpty())
            return;
        // The whole query as it stands, with the order and filters applied
        // last, not only the page shown.
        AdoRecordsetPtr records = std::make_shared<AdoRecordset>();
        m_db->GetRs(m_gd->SQL(), records);
        bool written = false;
        switch (format) {
        // This is the one format that is also told which columns are hidden; the other three get
        // just the records and the file.
        case ex_Excel: written = m_db->SendData_Rs_To_Xls(records, file, m_gd->ColsHidden(0)); break;
        case ex_Text: written = m_db->SendData_Rs_To_Txt(records, file); break;
        case ex_Html: written = m_db->SendData_Rs_To_Html(records, file); break;
        default: written = m_db->SendData_Rs_To_Xml(records, file); break;
        }
        // The name is kept only after a successful write, so Export_SeeFile is not pointed at a
        // file that failed or was cancelled.
        if (written)
            m_sExportFile = file;
    } catch (const Q4Error& e) {
        if (e.Number() == errFileAlreadyOpen)
            Notice::show(QMessageBox::Critical, translated("Error"), translated("El archivo está abierto por otro usuario."));
        else
            Notice::show(QMessageBox::Warning, QStringLiteral("CGrid_aux::Export_ChooseFolder"),
                         e.Description() + QStringLiteral(" - ") + QString::number(e.Number()));
    }
}

void CGrid_aux::Export_SeeFile()
{
    trapped("Export_SeeFile", [&] {
        // The last three letters choose the program to open the file with. Any other ending does
        // nothing, and so does the empty name there is before the first export.
        const QString ending = m_sExportFile.right(3);
        if (ending == QLatin1String("xls"))
            MTasks::OpenFileWithOffice(2, m_sExportFile, m_gd->Path(ap_Excel));
        else if (ending == QLatin1String("txt"))
            MTasks::OpenFileWithOffice(1, m_sExportFile, m_gd->Path(ap_Word));
        else if (ending == QLatin1String("xml") || ending == QLatin1String("htm"))
            MTasks::OpenFileWithOffice(0, m_sExportFile, m_gd->Path(ap_IExplorer));
    });
}

// ------------------------------------------------------------ layout

void CGrid_aux::Settings_Save(bool bReset)
{
    trapped("Settings_Save", [&] {
        m_gd->Settings_Save(bReset);
        // A reset may change the widths and hide or show columns, so both lists are read from the
        // grid again.
        if (bReset)
            Lst_ItemSelection_Prepare();
    });
}

// ------------------------------------------------------------ errors and controls

template <class Step>
void CGrid_aux::trapped(const char* procedure, Step&& step)
{
    // Runs a step and turns a Q4Error into a message titled with the procedure, such as
    // CGrid_aux::Setup. The caller then carries on after the call as if the step had ended, so
    // whatever depends on its success belongs inside the step. Exceptions of other types pass
    // through.
    try {
        step();
    } catch (const Q4Error& e) {
        Notice::show(QMessageBox::Warning, QStringLiteral("CGrid_aux::") + QLatin1String(procedure),
                     e.Description() + QStringLiteral(" - ") + QString::number(e.Number()));
    }
}

// These accessors lend out the window's own controls, which remain the property of the form and
// live no longer than it.
QComboBox* CGrid_aux::cboLoc_Col_SN() const { return m_ui->cboLoc_Col_SN; }
QLineEdit* CGrid_aux::txtLoc_Buscar_TX() const { return m_ui->txtLoc_Buscar_TX; }
QComboBox* CGrid_aux::cboColor_Col_SN() const { return m_ui->cboColor_Col_SN; }
QListWidget* CGrid_aux::LstMissing_TX() const { return m_ui->LstMissing_TX; }
QListWidget* CGrid_aux::LstPresent_TX() const { return m_ui->LstPresent_TX; }
// A number outside the list gives null, as value() returns a default for it.
ImageBox* CGrid_aux::ImBar(int n) const { return m_imBar.value(n); }

QComboBox* CGrid_aux::cboOrd_Col_SN(int k) const
{
    // The form names its five rows one by one; the array makes them reachable by number. A row
    // outside the range gives null, so loops have to stay below kRows.
    QComboBox* combos[kRows] = {m_ui->cboOrd0_Col_SN, m_ui->cboOrd1_Col_SN, m_ui->cboOrd2_Col_SN,
                                m_ui->cboOrd3_Col_SN, m_ui->cboOrd4_Col_SN};
    return k >= 0 && k < kRows ? combos[k] : nullptr;
}

QCheckBox* CGrid_aux::ckOrd_TX(int k) const
{
    // The same row number as in cboOrd_Col_SN: box k gives the direction for the column chosen in
    // combo k.
    QCheckBox* boxes[kRows] = {m_ui->ckOrd0_TX, m_ui->ckOrd1_TX, m_ui->ckOrd2_TX, m_ui->ckOrd3_TX, m_ui->ckOrd4_TX};
    return k >= 0 && k < kRows ? boxes[k] : nullptr;
}

QComboBox* CGrid_aux::cboFil_Col_SN(int k) const
{
    // Row k joins this combo with the two limit boxes of the same number, and the column chosen
    // here sets the input style of both.
    QComboBox* combos[kRows] = {m_ui->cboFil0_Col_SN, m_ui->cboFil1_Col_SN, m_ui->cboFil2_Col_SN,
                                m_ui->cboFil3_Col_SN, m_ui->cboFil4_Col_SN};
    return k >= 0 && k < kRows ? combos[k] : nullptr;
}

QLineEdit* CGrid_aux::txtFil_Desde_TX(int k) const
{
    // The lower limit of row k, the first value of its BETWEEN.
    QLineEdit* boxes[kRows] = {m_ui->txtFil0_Desde_TX, m_ui->txtFil1_Desde_TX, m_ui->txtFil2_Desde_TX,
                               m_ui->txtFil3_Desde_TX, m_ui->txtFil4_Desde_TX};
    return k >= 0 && k < kRows ? boxes[k] : nullptr;
}

QLineEdit* CGrid_aux::txtFil_Hasta_TX(int k) const
{
    // The upper limit of row k, the second value of its BETWEEN.
    QLineEdit* boxes[kRows] = {m_ui->txtFil0_Hasta_TX, m_ui->txtFil1_Hasta_TX, m_ui->txtFil2_Hasta_TX,
                               m_ui->txtFil3_Hasta_TX, m_ui->txtFil4_Hasta_TX};
    return k >= 0 && k < kRows ? boxes[k] : nullptr;
}
