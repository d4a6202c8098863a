// The frame's doors to the data-entry behaviour (CBox), the extensible
// frames (CFrame) and the resizer (CResizer): made at load, released at
// closing, their pending events read on every tick.
//
// Until those classes join the library, the load makes none of them: the
// form works with plain fields, no frame grows and nothing is resized.
#include "Frm.h"

#include "Q4Controls/MTasks.h"

#include "FormControl.h"

#include <QComboBox>
#include <QListWidget>

void Frm::makeDataEntryObject(QWidget* control)
{
}

void Frm::makeExtensibleFrame(QWidget* frame, const QString& tag)
{
}

void Frm::makeResizer(QWidget* form, const QString& excepted)
{
}

void Frm::releaseFieldObjects()
{
    m_cboxes.clear();
    m_cframes.clear();
    m_resizer = nullptr;
}

// The pending event of every data-entry object, in list order.
void Frm::Events_CBox()
{
}

void Frm::copyReturnIsTabToFields()
{
}

QVariant Frm::applyCBoxProperty(QWidget* Ctl, eCBoxProperty Prop, const QVariant& vValue)
{
    return QVariant();
}

QVariant Frm::readCBoxProperty(QWidget* Ctl, eCBoxProperty Prop)
{
    return QVariant();
}

CBox* Frm::findCBox(QWidget* Ctl) const
{
    return nullptr;
}

// The item whose item data equals the value (a number) or whose trimmed
// text equals it without regard to case; an empty value selects the first.
bool Frm::selectListItem(QWidget* Ctl, const QString& value)
{
    FormControl list(Ctl);
    if (!list.isList())
        throw Q4Error(errTypeMismatch, QStringLiteral("Type mismatch"));
    if (value.isEmpty()) {
        if (list.listCount() > 0)
            list.setListIndex(0);
        return false;
    }
    bool numeric = false;
    const qint64 data = value.toLongLong(&numeric);
    for (int i = 0; i < list.listCount(); ++i) {
        if ((numeric && list.itemData(i) == data)
            || list.listText(i).trimmed().compare(value.trimmed(), Qt::CaseInsensitive) == 0) {
            list.setListIndex(i);
            return true;
        }
    }
    return false;
}
