/*
 * Runs a FlexGrid as a data grid: keeps the settings of its columns and creates one text box,
 * combo box and check box, in a shared frame, as its cell editors. Setup() must come first; it
 * resets grid and settings, creates and connects the editors and starts filtering the events of
 * the grid and its form. Column settings arrive as delimited strings and are split into lists that
 * later calls read by column number. Methods that catch a Q4Error pass it to raise() with their
 * own name, and resizes of the grid are gathered into one delayed repaint.
 */
#include "CGrid.h"

#include "FlexGrid.h"
#include "FormEvents.h"
#include "Notice.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"
#include "VbConvert.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

namespace {

// The look of a grid's cells: light grey outside editing, white while a
// cell is edited, and the two colours of the alternating bands.
const QColor colour3DLight(0xE3, 0xE3, 0xE3);
const QColor colourDark(0x80, 0x80, 0x80);

// Either case of a letter will do. A letter without an entry means plain text, which the 't' that
// setColsCtlType fills in relies on.
eColCtl kindOfLetter(QChar letter)
{
    switch (letter.toLower().unicode()) {
    case 'c': return ctl_Combo;
    case 'k': return ctl_Check;
    case 's': return ctl_ComboSearch;
    case 'd': return ctl_MonthDate;
    case 'l': return ctl_Date;
    case 'h': return ctl_Time;
    case 'n': return ctl_Integer;
    case 'm': return ctl_Money;
    case 'p': return ctl_Decimal2;
    case 'q': return ctl_Decimal3;
    case 'u': return ctl_SubAccount;
    default: return ctl_Text;
    }
}

// The screen that holds a widget: the nearest ancestor that is a form of the suite.
QWidget* formOf(QWidget* w)
{
    // Starts at the parent, so the widget itself is never taken for its form. Without a matching
    // ancestor the top-level window stands in.
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (dynamic_cast<FormEvents*>(p))
            return p;
    }
    return w ? w->window() : nullptr;
}

} // namespace

using namespace Q4Controls;

CGrid::CGrid(QObject* parent) : QObject(parent)
{
    // The two words are translated only when CEntry has a database instance; otherwise they stay
    // as written here.
    if (CEntry::DbInstance()) {
        m_yes = CEntry::Translate(QStringLiteral("Sí"));
        m_no = CEntry::Translate(QStringLiteral("No"));
    } else {
        m_yes = QStringLiteral("Sí");
        m_no = QStringLiteral("No");
    }
}

CGrid::~CGrid()
{
    // Ending the grid never fails: a form half gone leaves its controls to Qt.
    try {
        // An exception that left a destructor would end the program.
        removeEditors();
    } catch (...) {
    }
}

void CGrid::raise(const QString& procedure, const Q4Error& e, const QString& detail) const
{
    // Must not return normally: callers with a result, such as ColWidth, have no return statement
    // after their catch block.
    MTasks::RaiseWithContext(QStringLiteral("CGrid::") + procedure, detail, e);
}

CAdo& CGrid::db() const
{
    return CEntry::Db();
}

void CGrid::requireSetup() const
{
    // Makes a call before Setup an ordinary Q4Error instead of an access through a null pointer.
    if (!m_fg)
        throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

void CGrid::Setup(FlexGrid* cMsFlexGrid)
{
    try {
        if (!cMsFlexGrid)
            throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        // Stored before all else, because setBorder and setColsFixed below reach the grid through
        // it.
        m_fg = cMsFlexGrid;
        m_gridType = gt_Simple;
        sControlName = m_fg->objectName();
        nInTab = -1;

        m_fg->setCursor(Qt::ArrowCursor);
        m_fg->setRowHeightMin(270);
        m_fg->setHighLight(0);
        m_fg->setFocusRect(0);
        m_fg->setTextStyleFixed(3);
        m_fg->setForeColorFixed(Qt::black);
        m_fg->setGridLinesFixed(1);
        m_fg->setGridLines(1);
        m_fg->setBackColor(colour3DLight);
        m_fg->setScrollBars(0);
        m_fg->setBackColorBkg(colourDark);
        m_fg->setGridColor(colourDark);
        m_fg->setGridColorFixed(colourDark);
        m_fg->setRows(0);
        // Three columns, because setColsFixed(2) below passes its number on only to a grid with
        // more columns than that.
        m_fg->setCols(3);

        m_form = formOf(m_fg);
        m_rs = std::make_shared<AdoPagedRecordset>();

        setBorder(1);
        m_returnIsTab = true;
        m_enabled = true;
        setColsFixed(2);

        // Each list starts with one blank entry, which stands for "no columns": ColRequired skips
        // blanks and ColsDisabled_Check stops at once on a single one.
        m_colsCtl = {0};
        m_vColsRequired = {QString()};
        m_vColsNumeric = {QString()};
        m_rowContents = {QVariant()};
        m_vColsLocks = {QString()};
        m_vColsDisabled = {QString()};

        // The editors have to exist before they are connected and before the event filter starts
        // to deliver events.
        createEditors();
        connectEditors();
        connectFlexGrid();
        if (m_form)
            m_form->installEventFilter(this);
        m_fg->installEventFilter(this);
        Settings_Load();
        FormCurrent_Paint();
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Setup"), e);
    }
}

void CGrid::createEditors()
{
    QWidget* container = m_fg->parentWidget();
    const QString base = m_fg->objectName();
    // The names derive from the grid's, so two grids on one form need different object names.
    m_tbName = base + QStringLiteral("_textbox");
    m_cbName = base + QStringLiteral("_combo");
    m_frameCkName = base + QStringLiteral("_frameCk");
    m_ckName = base + QStringLiteral("_checkbox");
    QWidget* scope = m_form ? m_form.data() : container;
    // All four names are tested before any widget is created, so a clash leaves nothing half
    // built. Setup repeated while the first editors still exist ends here too.
    for (const QString& name : {m_tbName, m_cbName, m_frameCkName, m_ckName}) {
        if (scope && scope->findChild<QWidget*>(name))
            throw Q4Error(727, QStringLiteral("There is already a control with the name '%1'.").arg(name));
    }
    // A child of the grid's parent, not of the grid, so its position counts in the parent's
    // coordinates and it has to be raised above the grid.
    auto* frame = new QFrame(container);
    frame->setObjectName(m_frameCkName);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, Qt::white);
    frame->setPalette(pal);
    frame->hide();
    frame->raise();

    auto* tb = new QLineEdit(frame);
    tb->setObjectName(m_tbName);
    tb->setFrame(false);
    // Focus by click only keeps the editors out of the form's Tab order; code can still give them
    // the focus.
    tb->setFocusPolicy(Qt::ClickFocus);
    auto* cb = new QComboBox(frame);
    cb->setObjectName(m_cbName);
    // Editable (typed into like the text box) from its first use on.
    cb->setFocusPolicy(Qt::ClickFocus);
    cb->hide();
    auto* ck = new QCheckBox(frame);
    ck->setObjectName(m_ckName);
    ck->setAutoFillBackground(true);
    ck->setPalette(pal);
    ck->setFocusPolicy(Qt::ClickFocus);

    m_frameCk = frame;
    m_tb = tb;
    m_cb = cb;
    m_ck = ck;
}

void CGrid::removeEditors()
{
    // Without a grid, Setup never got as far as creating editors.
    if (!m_fg)
        return;
    if (m_form)
        m_form->removeEventFilter(this);
    // The frame owns the three editors.
    delete m_frameCk.data();
    // Cleared so that no later call reaches a deleted editor; a second run then deletes null,
    // which does nothing.
    m_tb = nullptr;
    m_cb = nullptr;
    m_ck = nullptr;
    m_frameCk = nullptr;
    m_rs.reset();
}

void CGrid::setpRecordset(const AdoPagedRecordsetPtr& rs)
{
    m_rs = rs;
}

// ------------------------------------------------------------------ columns

qint32 CGrid::Cols() const
{
    return m_fg ? m_fg->Cols() : 0;
}

qint32 CGrid::Col() const
{
    return m_fg ? m_fg->Col() : 0;
}

void CGrid::setCol(qint32 nNewCol)
{
    requireSetup();
    // Forced, so the grid or its open editor takes the focus even while the left mouse button is
    // down.
    Focus(true);
    m_fg->setCol(nNewCol);
}

void CGrid::setColsCtlType(const QString& sColsTypeLetters)
{
    try {
        m_colsCtlType = sColsTypeLetters;
        QString letters = sColsTypeLetters;
        // With no letters given, an open recordset makes one text column per field.
        if (letters.isEmpty() && m_rs && m_rs->State() == adStateOpen)
            letters = QString(m_rs->FieldCount(), QLatin1Char('t'));
        // The first letter belongs to column 1, and entry 0 is left alone: "tnk" makes column 1
        // text, 2 integer and 3 a check box. The array only grows, so columns beyond a shorter
        // string keep their kind.
        for (qsizetype i = 1; i <= letters.size(); ++i) {
            if (m_colsCtl.size() < i + 1)
                m_colsCtl.resize(i + 1);
            m_colsCtl[i] = kindOfLetter(letters.at(i - 1));
        }
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColsCtlType"), e);
    }
}

eColCtl CGrid::ColCtl(qint32 nCol) const
{
    // A column without an entry counts as text.
    return nCol >= 0 && nCol < m_colsCtl.size() ? eColCtl(m_colsCtl[nCol]) : ctl_Text;
}

void CGrid::setColsWidthPercent(const QString& sWidthPerc)
{
    // Emptied first, so that ColsWidthPercent_Define takes this as a new definition and again lets
    // a saved layout with the same number of columns win.
    m_colsWidthPercentDefined.clear();
    ColsWidthPercent_Define(sWidthPerc);
}

void CGrid::ColsWidthPercent_Define(const QString& sWidthPerc)
{
    // Only the first definition gives way to a saved layout; later calls replace the widths in any
    // case.
    if (m_colsWidthPercentDefined.isEmpty()) {
        m_colsWidthPercentDefined = sWidthPerc;
        // A layout the user saved for as many columns wins over the program's.
        if (!m_colsWidthPercent.isEmpty()
            && m_colsWidthPercent.split(QLatin1Char(';')).size() == sWidthPerc.split(QLatin1Char(',')).size())
            return;
    }
    QString internal = sWidthPerc;
    // The order of the two replacements matters: "10.5,20" becomes "10.5;20" and then "10,5;20".
    // The other way round, the decimal comma would turn into a separator as well.
    internal.replace(QLatin1Char(','), QLatin1Char(';')).replace(QLatin1Char('.'), QLatin1Char(','));
    m_colsWidthPercent = internal;
    m_vColsWidthPercent = internal.split(QLatin1Char(';'));
    // Forgets the widths already applied, which belong to the old percentages.
    m_colsWidthApplied = {0};
}

QString CGrid::ColsWidthPercent_AutoSet(const QString& sWidths, bool bOfTotal)
{
    try {
        requireSetup();
        // Entry 0 belongs to column 0 and is skipped throughout. With bOfTotal, "0,1000,3000" has
        // the base 4000 and gives "25,75".
        const QStringList w = sWidths.split(QLatin1Char(','));
        double base = 0;
        if (bOfTotal) {
            for (qsizetype i = 1; i < w.size(); ++i)
                base += qMax(0.0, vbVal(w[i]));
            // Nothing to share out: the layout in force stays and the result is empty.
            if (base <= 0)
                return QString();
        } else {
            base = m_fg->WidthTwips() - 200 - 220;
        }
        QStringList out;
        for (qsizetype i = 1; i < w.size(); ++i) {
            const double v = vbVal(w[i]);
            // Rounded to four decimals, then stripped of trailing zeros: 25.0000 becomes 25,
            // 12.5000 becomes 12.5. The number always has decimals at this point, so the zeros of
            // 100 are not at risk. Zero and negative widths give 0.
            out << (v > 0 && base > 0 ? QString::number(qRound64(v * 100.0 / base * 10000.0) / 10000.0, 'f', 4)
                                            .remove(QRegularExpression(QStringLiteral("\\.?0+$")))
                                      : QStringLiteral("0"));
        }
        const QString result = out.join(QLatin1Char(','));
        QString internal = result;
        internal.replace(QLatin1Char(','), QLatin1Char(';')).replace(QLatin1Char('.'), QLatin1Char(','));
        // Takes effect at once, without the precedence ColsWidthPercent_Define gives a saved
        // layout.
        m_colsWidthPercent = internal;
        m_vColsWidthPercent = internal.split(QLatin1Char(';'));
        m_colsWidthApplied = {0};
        return result;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColsWidthPercent_AutoSet"), e);
    }
}

QString CGrid::ColsWidth() const
{
    if (!m_fg)
        return QString();
    QStringList w;
    // Starts with column 0, so the list has the form ColsWidthPercent_AutoSet expects.
    for (qint32 c = 0; c < m_fg->Cols(); ++c)
        w << QString::number(m_fg->ColWidth(c));
    return w.join(QLatin1Char(','));
}

qint32 CGrid::ColWidth(QVariant vColTitleOrNumber)
{
    try {
        requireSetup();
        if (m_fg->Rows() == 0)
            return 0;
        // The parameter is a copy, so a title can be replaced by its column number in place. An
        // unknown title has shown its notice by then and gives 0.
        if (!ColNumber_Transform(vColTitleOrNumber))
            return 0;
        return m_fg->ColWidth(vColTitleOrNumber.toInt());
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColWidth(Get)"), e);
    }
}

void CGrid::setColWidth(QVariant vColTitleOrNumber, qint32 nVal)
{
    try {
        requireSetup();
        if (!ColNumber_Transform(vColTitleOrNumber))
            return;
        const qint32 col = vColTitleOrNumber.toInt();
        m_fg->setColWidth(col, nVal);
        // The next page keeps a width chosen by hand, as long as the columns
        // are not fitted to the grid again.
        if (col >= 1 && col < m_colsWidthApplied.size())
            m_colsWidthApplied[col] = nVal;
        // The percentages start with column 1, hence col - 1. Only a hidden column (0) and the
        // default width (-1) change them; any other width leaves the percentage alone.
        if (!m_vColsWidthPercent.isEmpty() && col >= 1 && col - 1 < m_vColsWidthPercent.size()) {
            if (nVal == 0)
                m_vColsWidthPercent[col - 1] = QStringLiteral("0");
            else if (nVal == -1)
                m_vColsWidthPercent[col - 1] = QStringLiteral("15");
            m_colsWidthPercent = m_vColsWidthPercent.join(QLatin1Char(';'));
        }
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColWidth(Let)"), e);
    }
}

QString CGrid::ColsHidden(QVariant vColTitleOrNumber)
{
    try {
        requireSetup();
        // The number 0 asks for the list of all hidden columns, in two digits such as "03,11". A
        // string is taken as a title, even "0", and any other number asks about that one column.
        if (vColTitleOrNumber.metaType().id() != QMetaType::QString && vColTitleOrNumber.toInt() == 0) {
            QStringList hidden;
            for (qint32 c = 0; c < m_fg->Cols(); ++c) {
                if (m_fg->ColWidth(c) == 0)
                    hidden << QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
            }
            return hidden.join(QLatin1Char(','));
        }
        if (!ColNumber_Transform(vColTitleOrNumber))
            return QString();
        return m_fg->ColWidth(vColTitleOrNumber.toInt()) == 0 ? QStringLiteral("1") : QString();
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColsHidden"), e);
    }
}

void CGrid::ColsHide(const QVariantList& vColsToHide)
{
    try {
        requireSetup();
        if (m_fg->Rows() == 0 || m_fg->Cols() == 0)
            return;
        for (qint32 c = 0; c < m_fg->Cols(); ++c) {
            for (const QVariant& v : vColsToHide) {
                // The test for empty text keeps a blank entry from being read as a column number.
                // Only the grid's width changes here; the stored percentages do not, unlike in
                // setColWidth.
                if (qint32(vbVal(vbText(v))) == c && !vbText(v).isEmpty())
                    m_fg->setColWidth(c, 0);
            }
        }
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColsHide"), e);
    }
}

QVariant CGrid::ColsDbFlds_Get(qint32 nCol)
{
    // Worked out from the SQL text on first use. -1 gives the whole list, a number out of range an
    // invalid QVariant.
    if (m_vColsDbFlds.isEmpty())
        ColsDbFlds_AutoSet();
    if (nCol == -1)
        return m_vColsDbFlds;
    return nCol >= 0 && nCol < m_vColsDbFlds.size() ? QVariant(m_vColsDbFlds[nCol]) : QVariant();
}

void CGrid::setColsRequired(const QString& sCols)
{
    m_colsRequired = sCols;
    m_vColsRequired = sCols.isEmpty() ? QStringList{QString()} : sCols.split(QLatin1Char(','));
}

bool CGrid::ColRequired(qint32 nCol) const
{
    for (const QString& c : m_vColsRequired) {
        // Blank entries are skipped so that they are not read as a column number.
        if (!c.trimmed().isEmpty() && qint32(vbVal(c)) == nCol)
            return true;
    }
    return false;
}

void CGrid::setColsDisabled(const QString& sCols)
{
    m_colsDisabled = sCols;
    m_vColsDisabled = sCols.split(QLatin1Char(','));
}

void CGrid::setColsMaxLength(const QString& sMaxLengths)
{
    QString padded;
    // One 0 per fixed column goes in front, so that entries can be read by grid column: with 2
    // fixed columns "10,5" becomes "0,0,10,5" and column 2 gets 10. The count is the one at the
    // time of the call, so the fixed columns must be set first.
    for (qint32 i = 0; i < m_colsFixed; ++i)
        padded += QStringLiteral("0,");
    m_colsMaxLength = padded + sMaxLengths;
    m_vColsMaxLength = m_colsMaxLength.split(QLatin1Char(','));
}

qint32 CGrid::ColMaxLength(qint32 nCol) const
{
    return nCol >= 0 && nCol < m_vColsMaxLength.size() ? qint32(vbVal(m_vColsMaxLength[nCol])) : 0;
}

void CGrid::setColsNumeric(const QString& sDigits)
{
    m_colsNumeric = sDigits;
    m_vColsNumeric = sDigits.split(QLatin1Char(','));
}

void CGrid::ColsLocks(const QString& sCols, const QString& sColsExcluded)
{
    m_colsLocks = sCols;
    m_vColsLocks = sCols.split(QLatin1Char(','));
    m_vColsLocksExcluded = sColsExcluded.split(QLatin1Char(','));
}

void CGrid::setDefaultDataForLastLine(const QString& sDefaultData)
{
    // The added comma ends the last value with a tab too: "a,b" becomes "a", tab, "b", tab.
    QString s = sDefaultData + QLatin1Char(',');
    m_defaultDataForLastLine = s.replace(QLatin1Char(','), QLatin1Char('\t'));
}

void CGrid::setGridWindowHiddenOptions(const QString& sGridWindowHiddenOptions)
{
    // A blank text leaves the options in force.
    if (!sGridWindowHiddenOptions.trimmed().isEmpty())
        sGdWndDisabledOptions = sGridWindowHiddenOptions;
}

bool CGrid::ColNumber_Transform(QVariant& vColTitleOrNumber)
{
    try {
        if (!m_fg || m_fg->Rows() == 0) {
            vColTitleOrNumber = 0;
            return false;
        }
        // Numbers pass as they are, with no check against the number of columns.
        if (vColTitleOrNumber.metaType().id() != QMetaType::QString)
            return true;
        const QString title = CEntry::Translate(vColTitleOrNumber.toString());
        qint32 found = 0;
        // Compares with the headings in row 0, without regard to case. Column 0 is left out
        // because 0 stands for "not found", and of two equal headings the last one wins.
        for (qint32 c = 1; c < m_fg->Cols(); ++c) {
            if (m_fg->TextMatrix(0, c).compare(title, Qt::CaseInsensitive) == 0)
                found = c;
        }
        vColTitleOrNumber = found;
        if (found != 0)
            return true;
        Notice::show(QMessageBox::Critical, CEntry::Translate(QStringLiteral("Operación Cancelada")),
                     CEntry::Translate(QStringLiteral("No se encontró el nombre de la columna especificada (")) + title
                         + QLatin1Char(')'));
        return false;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColNumber_Transform"), e);
    }
}

bool CGrid::ColsDisabled_Check()
{
    try {
        if (m_vColsDisabled.size() == 1 && m_vColsDisabled.first().trimmed().isEmpty())
            return false;
        for (const QString& item : std::as_const(m_vColsDisabled)) {
            QVariant v = item.trimmed();
            bool number = false;
            const qint32 n = item.trimmed().toInt(&number);
            // Digits have to become a number here, or ColNumber_Transform would look for a heading
            // of that text.
            if (number)
                v = n;
            if (item.trimmed().isEmpty())
                continue;
            // The question is about the grid's current column. An unknown title shows its notice
            // and the loop goes on with the next entry.
            if (ColNumber_Transform(v) && v.toInt() == m_fg->Col())
                return true;
        }
        return false;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColsDisabled_Check"), e);
    }
}

// The fields ColsDbFlds_AutoSet would make of m_sql are those it made
// before: the text is the same up to the FROM that ended the select list
// then, and what follows brings no TRANSFORM and, where the earlier text had
// none, no " TOP ", the only things found beyond that FROM.
bool CGrid::selectListAsBefore() const
{
    // An empty head means the last text could not be kept for comparison, so the fields have to be
    // worked out again.
    const ColsDbFldsSource& source = m_colsDbFldsSource;
    if (source.head.isEmpty() || source.replace != m_colsDbFldsReplace || !m_sql.startsWith(source.head))
        return false;
    // The head came from a text without TRANSFORM and ends with FROM, so
    // neither word can straddle it: the text's words after the head are
    // the text's own.
    const SqlTraits& traits = sqlTraits();
    if (traits.crosstab)
        return false;
    // ColsDbFlds_AutoSet starts at the first " TOP " of the whole text, so one in a subquery
    // behind the head would move the start. If the head already holds one, later ones make no
    // difference.
    return source.top || traits.lastTop < source.head.size();
}

bool CGrid::ColsDbFlds_AutoSet()
{
    try {
        // Cleared first, so an early return leaves no source behind that does not match the
        // fields.
        m_colsDbFldsSource = {};
        if (m_sql.contains(QLatin1String("TRANSFORM"), Qt::CaseInsensitive))
            return true;
        const QString upper = m_sql.trimmed().toUpper();
        qsizetype start = 0;
        const qsizetype top = upper.indexOf(QLatin1String(" TOP "));
        if (top >= 0) {
            // Skips the blanks and the number after TOP: in "SELECT TOP 10 NAME" the list starts
            // behind the 10.
            start = top + 5;
            while (start < upper.size() && upper[start] == QLatin1Char(' '))
                ++start;
            while (start < upper.size() && upper[start] != QLatin1Char(' '))
                ++start;
        } else {
            // Six letters of SELECT and the blank after them.
            start = upper.indexOf(QLatin1String("SELECT")) + 7;
        }
        const qsizetype from = upper.indexOf(QLatin1String("FROM"), start);
        QString list = upper.mid(start, from < 0 ? -1 : from - start);
        // DISTINCTROW goes first; removing DISTINCT first would leave its "ROW" in the list.
        list.remove(QLatin1String("DISTINCTROW")).remove(QLatin1String("DISTINCT"));
        if (list.contains(QLatin1String("CASE WHEN")) && m_enableInternalFFO)
            GridDevMessage(9, true);
        if (!m_colsDbFldsReplace.isEmpty()) {
            static const char* const functions[] = {"IIF(", "CSTR(", "FORMAT(", "RIGHT(", "LEFT(", "VAL(", "SUM("};
            // Each entry replaces the leftmost of these calls still in the list, up to its alias,
            // because the commas between arguments would later split one field into several. With
            // "A", "IIF(A>0,1,0) AS X,B" ends up as the fields A and B. Entries are used in order,
            // and the loop stops when no call is left.
            for (const QString& replacing : m_colsDbFldsReplace.split(QLatin1Char(','))) {
                qsizetype first = -1;
                for (const char* f : functions) {
                    const qsizetype at = list.indexOf(QLatin1String(f));
                    if (at >= 0 && (first < 0 || at < first))
                        first = at;
                }
                if (first < 0)
                    break;
                if (replacing.trimmed().isEmpty())
                    Notice::show(QMessageBox::Information, QString(), QStringLiteral("ColsDbFlds_Replace incompleto"));
                const qsizetype as = list.indexOf(QLatin1String(" AS "), first);
                list = list.left(first) + replacing.trimmed() + QLatin1Char(' ') + (as < 0 ? QString() : list.mid(as));
            }
        }
        // Aliases out, up to the next comma.
        QString fields;
        qsizetype i = 0;
        while (i < list.size()) {
            const qsizetype as = list.indexOf(QLatin1String(" AS "), i);
            if (as < 0) {
                fields += list.mid(i);
                break;
            }
            // Copies up to the alias, then goes on at the next comma: "NAME,CITY AS C,ZIP" gives
            // "NAME,CITY,ZIP". An alias with no comma behind it is the last one.
            fields += list.mid(i, as - i);
            const qsizetype comma = list.indexOf(QLatin1Char(','), as);
            if (comma < 0)
                break;
            fields += QLatin1Char(',');
            i = comma + 1;
        }
        // All blanks go, also those inside a name; the fields are in upper case because the list
        // was cut from the upper-case copy.
        fields.remove(QLatin1Char(' '));
        m_vColsDbFlds = fields.split(QLatin1Char(','));
        // Kept for the next text only where positions in the upper-case copy
        // are positions in the text, and no developer notice hangs on it.
        const QString trimmed = m_sql.trimmed();
        // Upper case can be longer than the text (ß becomes SS) and leading blanks shift the
        // positions, hence the tests of size and trimming.
        if (from >= 0 && upper.size() == trimmed.size() && trimmed == m_sql && !list.contains(QLatin1String("CASE WHEN"))
            && upper.indexOf(QLatin1String("SELECT")) >= 0)
            m_colsDbFldsSource = {m_sql.left(from + 4), m_colsDbFldsReplace, top >= 0};
        return true;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColsDbFlds_AutoSet"), e);
    }
}

// ------------------------------------------------------------ simple properties

void CGrid::setEnabled(bool bEnable)
{
    // Only the change from enabled to disabled ends an edit under way. The housekeeping runs while
    // m_editing is still set, and m_enabled changes last because this test needs its old value.
    if (m_enabled && !bEnable) {
        if (m_editing)
            editingHousekeepingOff();
        m_editing = false;
        Fusion();
        if (m_fg)
            m_fg->setBackColor(colour3DLight);
        RowsColorAltern_Draw();
    }
    for (QWidget* w : {static_cast<QWidget*>(m_tb.data()), static_cast<QWidget*>(m_cb.data()),
                       static_cast<QWidget*>(m_ck.data())}) {
        if (w)
            w->setEnabled(bEnable);
    }
    m_enabled = bEnable;
}

void CGrid::setEditableCells(bool b)
{
    m_gridType = b ? gt_Editable : gt_Simple;
    // A grid that is no longer editable cannot stay in editing.
    if (!b)
        setEditing(false);
}

qint32 CGrid::ColsFixed() const
{
    // Before Setup the stored number answers.
    return m_fg ? m_fg->FixedCols() : m_colsFixed;
}

void CGrid::setColsFixed(qint32 n)
{
    // Kept even when the grid has too few columns to take it; setColsMaxLength pads by this
    // number.
    m_colsFixed = n;
    if (m_fg && n < m_fg->Cols())
        m_fg->setFixedCols(n);
}

qint32 CGrid::RowsFixed() const
{
    return m_fg ? m_fg->FixedRows() : m_rowsFixed;
}

void CGrid::setRowsFixed(qint32 n)
{
    // Kept in any case, but passed on only when the grid has more rows than that.
    m_rowsFixed = n;
    if (m_fg && n < m_fg->Rows())
        m_fg->setFixedRows(n);
}

QColor CGrid::ForeColor() const
{
    return m_fg ? m_fg->ForeColor() : QColor();
}

void CGrid::setForeColor(const QColor& c)
{
    if (m_fg)
        m_fg->setForeColor(c);
}

QString CGrid::Path(eApps App) const
{
    // The bounds protect the index into m_paths; an application outside them has an empty path,
    // and setPath ignores it.
    return App >= ap_Excel && App <= ap_IExplorer ? m_paths[App] : QString();
}

void CGrid::setPath(eApps App, const QString& sPath)
{
    if (App >= ap_Excel && App <= ap_IExplorer)
        m_paths[App] = sPath;
}

qint32 CGrid::Width() const
{
    return m_fg ? m_fg->WidthTwips() : 0;
}

void CGrid::setBorder(qint32 nBorder)
{
    m_border = nBorder;
    if (m_fg) {
        m_fg->setAppearance(nBorder ? 1 : 0);
        m_fg->setBorderStyle(nBorder ? 1 : 0);
    }
}

qint32 CGrid::MouseRow() const
{
    return m_fg ? m_fg->MouseRow() : 0;
}

qint32 CGrid::MouseCol() const
{
    return m_fg ? m_fg->MouseCol() : 0;
}

void CGrid::Focus(bool bForce)
{
    if (!m_fg || !m_fg->isVisible() || !m_fg->isEnabled())
        return;
    // While the editor frame shows, the focus belongs to the visible editor, not to the grid
    // beneath.
    if (m_frameCk && m_frameCk->isVisible()) {
        if (m_tb && m_tb->isVisible())
            m_tb->setFocus();
        else if (m_cb && m_cb->isVisible())
            m_cb->setFocus();
        else if (m_ck && m_ck->isVisible())
            m_ck->setFocus();
        return;
    }
    // Unless forced, the grid does not take the focus while the left button is down, in the middle
    // of a click or drag.
    if (bForce || !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        m_fg->setFocus();
}

bool CGrid::FocusInAnyGridCtl() const
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == m_fg || f == m_tb || f == m_cb || f == m_ck);
}

void CGrid::schedulePaint()
{
    // However many requests come before the event loop runs again, one paint follows.
    if (m_paintScheduled)
        return;
    m_paintScheduled = true;
    // With this object as context, Qt drops the call if the grid is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Reset before painting, so a request made during the paint schedules another one.
        m_paintScheduled = false;
        onEvent("FormCurrent_Paint", [this] { FormCurrent_Paint(); });
    });
}

bool CGrid::eventFilter(QObject* watched, QEvent* event)
{
    bool consumed = false;
    onEvent("eventFilter", [&] {
        // Events of the form and the grid are only observed and go on to their widgets;
        // editorEvent alone can consume one.
        if (watched == m_form) {
            switch (event->type()) {
            case QEvent::Show:
                FormCurrent_Load();
                break;
            case QEvent::WindowActivate:
                FormCurrent_Activate();
                break;
            case QEvent::Resize:
                FormCurrent_Resize();
                break;
            default:
                break;
            }
        } else if (watched == m_fg) {
            if (event->type() == QEvent::Resize) {
                // A grid a layout resizes pages by its new height once the layout is done.
                m_resizePending = true;
                schedulePaint();
            }
            flexGridEvent(event);
        } else {
            consumed = editorEvent(watched, event);
        }
    });
    // An event not consumed still goes to the base class.
    return consumed || QObject::eventFilter(watched, event);
}
