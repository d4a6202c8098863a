// The frame's doors to the data-entry behaviour (CBox), the extensible
// frames (CFrame) and the resizer (CResizer): made at load, released at
// closing, their pending events read on every tick.
#include "Frm.h"

#include "CBox.h"
#include "CFrame.h"
#include "CResizer.h"
#include "MControls.h"
#include "Q4Controls/MTasks.h"

#include "FormControl.h"
#include "VbConvert.h"

#include <QPointer>

#include <algorithm>

#include <cmath>

namespace {

Q4Error typeMismatch()
{
    return Q4Error(errTypeMismatch, QStringLiteral("Type mismatch"));
}

bool booleanOf(const QVariant& value)
{
    bool ok = false;
    const bool result = vbToBool(value, &ok);
    if (!ok)
        throw typeMismatch();
    return result;
}

double numberOf(const QVariant& value)
{
    if (!vbIsNumeric(value))
        throw typeMismatch();
    const int id = value.metaType().id();
    if (id == QMetaType::QString || id == QMetaType::QByteArray) {
        double d = 0;
        vbLocaleNumber(value.toString(), d);
        return d;
    }
    if (id == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    return value.toDouble();
}

qint16 int16Of(double number)
{
    const double rounded = std::nearbyint(number);
    if (rounded < -32768 || rounded > 32767)
        throw Q4Error(6, QStringLiteral("Overflow"));
    return qint16(rounded);
}

qint32 int32Of(double number)
{
    const double rounded = std::nearbyint(number);
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        throw Q4Error(6, QStringLiteral("Overflow"));
    return qint32(rounded);
}

// A size of an extensible frame's Tag: the number it begins with, "." as
// the decimal point, rounded to a whole percent.
qint32 tagPercent(const QString& part)
{
    return int32Of(vbVal(part));
}

} // namespace

void Frm::makeDataEntryObject(QWidget* control)
{
    auto* box = new CBox(this);
    m_cboxes.append(box);
    box->Setup(FormCurrent, control);
    box->setReturnIsTab(m_returnIsTab);
    box->bF12Windows = m_f12Windows;
}

void Frm::makeExtensibleFrame(QWidget* frame, const QString& tag)
{
    auto* extensible = new CFrame(this);
    m_cframes.append(extensible);
    extensible->Setup(frame);
    const QStringList sizes = tag.split(QLatin1Char('|'));
    if (sizes.size() < 2)
        throw Q4Error(errSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    extensible->setExtensibleWidth(tagPercent(sizes.at(0)));
    extensible->setExtensibleHeight(tagPercent(sizes.at(1)));
}

void Frm::makeResizer(QWidget* form, const QString& excepted)
{
    delete m_resizer;
    m_resizer = new CResizer(this);
    m_resizer->Setup(form, excepted);
}

void Frm::releaseFieldObjects()
{
    qDeleteAll(m_cboxes);
    m_cboxes.clear();
    qDeleteAll(m_cframes);
    m_cframes.clear();
    delete m_resizer;
    m_resizer = nullptr;
}

// The pending event of every data-entry object, in list order. A handler
// may close the form and so release the objects: each is reached through a
// guard.
void Frm::Events_CBox()
{
    // Most ticks find every slot empty: they allocate nothing.
    const bool anyPending = std::any_of(m_cboxes.cbegin(), m_cboxes.cend(),
                                        [](const CBox* box) { return !box->Evt.isEmpty(); });
    if (!anyPending)
        return;
    QList<QPointer<CBox>> boxes;
    for (CBox* box : m_cboxes)
        boxes.append(box);
    for (const QPointer<CBox>& box : boxes) {
        if (!box || box->Evt.isEmpty())
            continue;
        const QString item = box->Evt;
        try {
            const QStringList parts = item.split(QLatin1Char('|'));
            box->Evt.clear();
            if (parts.size() < 2)
                continue;
            QString name = box->sControlName;
            const QString& event = parts.at(1);
            if (event == QLatin1String("ButtonPressed"))
                emit evtButtonPressed(name);
            else if (event == QLatin1String("LostFocus"))
                emit evtLostFocus(name);
            else if (event == QLatin1String("Click"))
                emit evtClick(name);
            else if (event == QLatin1String("DblClick"))
                emit evtDblClick();
            else if (event == QLatin1String("ItemFound"))
                emit evtComboItemFound(name);
        } catch (const Q4Error& e) {
            Q4Controls::MTasks::RaiseWithContext(QStringLiteral("Frm::Events_CBox"),
                                                 QString::number(m_cboxes.size() - 1) + QStringLiteral(" ") + item, e);
        }
    }
}

void Frm::copyReturnIsTabToFields()
{
    for (CBox* box : std::as_const(m_cboxes))
        box->setReturnIsTab(m_returnIsTab);
}

QVariant Frm::applyCBoxProperty(QWidget* Ctl, eCBoxProperty Prop, const QVariant& vValue)
{
    const QString name = Ctl ? Ctl->objectName() : QString();
    const bool wholeForm = FormCurrent && name == FormCurrent->objectName();
    for (CBox* box : std::as_const(m_cboxes)) {
        if (!wholeForm && box->sControlName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        switch (Prop) {
        case bAccentsOut: box->bAccentsOut = booleanOf(vValue); break;
        case bFirstToUCase: box->bFirstToUCase = booleanOf(vValue); break;
        case bUCase: box->bUCase = booleanOf(vValue); break;
        case nDigSCta: box->nDigSCta = int16Of(numberOf(vValue)); break;
        case nTbLines: box->nTbLines = int16Of(numberOf(vValue)); break;
        case nBorderStyle: box->setBorderStyle(int16Of(numberOf(vValue))); break;
        case bSelText: box->bSelText = booleanOf(vValue); break;
        case bArrowIsTabInTb: box->setArrowUpDownIsTabInTextbox(booleanOf(vValue)); break;
        case nMaxLength: box->nMaxLength = int16Of(numberOf(vValue)); break;
        case nCboSetHeight: box->setCb_SetHeight(int32Of(numberOf(vValue))); break;
        case nCboSetWidth: box->setCb_SetWidth(int32Of(numberOf(vValue))); break;
        case sLsTabStops: box->setLb_TabStops(vValue.toString()); break;
        case nLsHorScrollbar: box->setLb_HorizontalScrollBar(int32Of(numberOf(vValue))); break;
        case nPbDrawColor: box->nPbDrawColor = int32Of(numberOf(vValue)); break;
        case nPbDrawWidth: box->nPbDrawWidth = int16Of(vbVal(vValue.toString())); break;
        case bCboAutoDropdown: box->bCboAutoDropdown = booleanOf(vValue); break;
        default: break;
        }
    }
    return QVariant();
}

QVariant Frm::readCBoxProperty(QWidget* Ctl, eCBoxProperty Prop)
{
    const QString name = Ctl ? Ctl->objectName() : QString();
    QVariant value;
    for (CBox* box : std::as_const(m_cboxes)) {
        if (box->sControlName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        switch (Prop) {
        case bAccentsOut: value = box->bAccentsOut; break;
        case bFirstToUCase: value = box->bFirstToUCase; break;
        case bUCase: value = box->bUCase; break;
        case nDigSCta: value = box->nDigSCta; break;
        case nTbLines: value = box->nTbLines; break;
        case nBorderStyle: value = box->BorderStyle(); break;
        case bSelText: value = box->bSelText; break;
        case bArrowIsTabInTb: value = box->ArrowUpDownIsTabInTextbox(); break;
        case nMaxLength: value = box->nMaxLength; break;
        case nCboGetItemData: value = box->Cb_GetItemData(); break;
        case bTxtChangedByUsr: value = box->bTxtChangedByUsr; break;
        case nPbDrawColor: value = box->nPbDrawColor; break;
        case nPbDrawWidth: value = box->nPbDrawWidth; break;
        case bCboAutoDropdown: value = box->bCboAutoDropdown; break;
        default: value = QVariant(); break;
        }
    }
    return value;
}

CBox* Frm::findCBox(QWidget* Ctl) const
{
    const QString name = Ctl ? Ctl->objectName() : QString();
    for (CBox* box : m_cboxes) {
        if (box->sControlName.compare(name, Qt::CaseInsensitive) == 0)
            return box;
    }
    return nullptr;
}

bool Frm::selectListItem(QWidget* Ctl, const QString& value)
{
    if (!FormControl(Ctl).isList())
        throw typeMismatch();
    return ListSelectItem(Ctl, value);
}
