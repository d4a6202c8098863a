#include "FormControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariant>
#include <QWidget>

namespace {

// Qt names the widgets it makes inside its own ("qt_scrollarea_viewport",
// "qt_tabwidget_stackedwidget"); they are never one of the suite's frames.
bool hasOwnName(const QWidget* w)
{
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

void collect(QWidget* parent, QVector<QWidget*>& out)
{
    for (QObject* child : parent->children()) {
        QWidget* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        out.append(w);
        if (FormControl::isContainerKind(FormControl::kindOf(w)))
            collect(w, out);
    }
}

} // namespace

FormControl::FormControl(QWidget* widget)
    : m_widget(widget)
    , m_kind(kindOf(widget))
{
}

// The kind follows from the class alone, and every walk over a screen's
// controls asks it of each control: it is worked out once per class (the
// widgets live on the GUI thread, and their classes as long as the program).
FormControl::Kind FormControl::kindOf(const QWidget* w)
{
    if (!w)
        return Other;
    static QHash<const QMetaObject*, Kind> kinds;
    const QMetaObject* meta = w->metaObject();
    const auto known = kinds.constFind(meta);
    if (known != kinds.constEnd())
        return known.value();
    const Kind kind = kindOfClass(w);
    kinds.insert(meta, kind);
    return kind;
}

FormControl::Kind FormControl::kindOfClass(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
        return TextBox;
    if (w->inherits("ImageBox"))
        return Image;
    if (qobject_cast<const QLabel*>(w))
        return Label;
    if (qobject_cast<const QCheckBox*>(w))
        return CheckBox;
    if (qobject_cast<const QRadioButton*>(w))
        return OptionButton;
    if (qobject_cast<const QComboBox*>(w))
        return ComboBox;
    if (qobject_cast<const QListWidget*>(w))
        return ListBox;
    if (qobject_cast<const QSlider*>(w))
        return Slider;
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w))
        return CommandButton;
    if (w->inherits("PictureBox"))
        return PictureBox;
    if (qobject_cast<const QGroupBox*>(w) || w->metaObject() == &QFrame::staticMetaObject)
        return Frame;
    if (qobject_cast<const QTabWidget*>(w))
        return Tab;
    if (qobject_cast<const QTreeWidget*>(w))
        return Tree;
    if (w->inherits("CGrid") || qobject_cast<const QTableView*>(w))
        return Grid;
    return Other;
}

bool FormControl::isContainerKind(Kind kind)
{
    return kind == Other || kind == PictureBox || kind == Frame || kind == Tab;
}

QVector<QWidget*> FormControl::controlsOf(QWidget* form)
{
    QVector<QWidget*> out;
    if (form)
        collect(form, out);
    return out;
}

QString FormControl::containerName(const QWidget* control, const QWidget* form)
{
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (w == form || hasOwnName(w))
            return w->objectName();
    }
    return QString();
}

QVariant FormControl::dynamicProperty(const QObject* object, const char* name)
{
    for (const QByteArray& own : object->dynamicPropertyNames()) {
        if (own == name)
            return object->property(name);
    }
    return QVariant();
}

QString FormControl::name() const
{
    return m_widget->objectName();
}

QString FormControl::tag() const
{
    return dynamicProperty(m_widget, "Tag").toString();
}

int FormControl::index() const
{
    bool ok = false;
    const int i = m_widget->property("Index").toInt(&ok);
    return ok ? i : -1;
}

QString FormControl::text() const
{
    if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(m_widget))
        return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(m_widget))
        return e->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(m_widget))
        return l->text();
    if (auto* c = qobject_cast<QComboBox*>(m_widget))
        return c->currentText();
    if (auto* l = qobject_cast<QListWidget*>(m_widget))
        return l->currentItem() ? l->currentItem()->text() : QString();
    if (auto* b = qobject_cast<QAbstractButton*>(m_widget))
        return b->text();
    return QString();
}

void FormControl::setText(const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        e->setText(text);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(m_widget)) {
        e->setPlainText(text);
    } else if (auto* e = qobject_cast<QTextEdit*>(m_widget)) {
        e->setPlainText(text);
    } else if (auto* l = qobject_cast<QLabel*>(m_widget)) {
        l->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(m_widget)) {
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(text.isEmpty() ? -1 : c->findText(text, Qt::MatchFixedString));
    }
}

int FormControl::value() const
{
    if (auto* c = qobject_cast<QCheckBox*>(m_widget)) {
        switch (c->checkState()) {
        case Qt::Unchecked:
            return 0;
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        }
    }
    if (auto* s = qobject_cast<QSlider*>(m_widget))
        return s->value();
    if (auto* r = qobject_cast<QRadioButton*>(m_widget))
        return r->isChecked() ? 1 : 0;
    return 0;
}

void FormControl::setValue(int value)
{
    if (auto* c = qobject_cast<QCheckBox*>(m_widget)) {
        if (value == 2)
            c->setTristate(true);
        c->setCheckState(value == 0 ? Qt::Unchecked : value == 2 ? Qt::PartiallyChecked : Qt::Checked);
    } else if (auto* s = qobject_cast<QSlider*>(m_widget)) {
        s->setValue(value);
    } else if (auto* r = qobject_cast<QRadioButton*>(m_widget)) {
        r->setChecked(value != 0);
    }
}

int FormControl::listCount() const
{
    if (auto* c = qobject_cast<QComboBox*>(m_widget))
        return c->count();
    if (auto* l = qobject_cast<QListWidget*>(m_widget))
        return l->count();
    return 0;
}

int FormControl::listIndex() const
{
    if (auto* c = qobject_cast<QComboBox*>(m_widget)) {
        const int i = c->currentIndex();
        // Typing over an editable combo leaves Qt's current item in place;
        // the item counts as selected only while its text is the one shown.
        if (i >= 0 && c->isEditable() && c->itemText(i) != c->currentText())
            return -1;
        return i;
    }
    if (auto* l = qobject_cast<QListWidget*>(m_widget))
        return l->currentRow();
    return -1;
}

void FormControl::setListIndex(int index)
{
    if (auto* c = qobject_cast<QComboBox*>(m_widget)) {
        c->setCurrentIndex(index);
        if (index < 0 && c->isEditable())
            c->clearEditText();
    } else if (auto* l = qobject_cast<QListWidget*>(m_widget)) {
        l->setCurrentRow(index);
    }
}

QString FormControl::listText(int index) const
{
    if (auto* c = qobject_cast<QComboBox*>(m_widget))
        return c->itemText(index);
    if (auto* l = qobject_cast<QListWidget*>(m_widget))
        return l->item(index) ? l->item(index)->text() : QString();
    return QString();
}

qint64 FormControl::itemData(int index) const
{
    if (auto* c = qobject_cast<QComboBox*>(m_widget))
        return c->itemData(index, Qt::UserRole).toLongLong();
    if (auto* l = qobject_cast<QListWidget*>(m_widget))
        return l->item(index) ? l->item(index)->data(Qt::UserRole).toLongLong() : 0;
    return 0;
}

void FormControl::setItemData(int index, qint64 data)
{
    if (auto* c = qobject_cast<QComboBox*>(m_widget)) {
        c->setItemData(index, QVariant::fromValue(data), Qt::UserRole);
    } else if (auto* l = qobject_cast<QListWidget*>(m_widget)) {
        if (QListWidgetItem* item = l->item(index))
            item->setData(Qt::UserRole, QVariant::fromValue(data));
    }
}

int FormControl::addItem(const QString& text)
{
    if (auto* c = qobject_cast<QComboBox*>(m_widget)) {
        // Qt selects the first item put into an empty combo; a list that is
        // filled keeps the selection it had.
        const int selected = c->currentIndex();
        const QString shown = c->currentText();
        c->addItem(text);
        if (c->currentIndex() != selected) {
            c->setCurrentIndex(selected);
            if (c->isEditable())
                c->setEditText(shown);
        }
        return c->count() - 1;
    }
    if (auto* l = qobject_cast<QListWidget*>(m_widget)) {
        l->addItem(text);
        return l->count() - 1;
    }
    return -1;
}

void FormControl::clear()
{
    if (auto* c = qobject_cast<QComboBox*>(m_widget))
        c->clear();
    else if (auto* l = qobject_cast<QListWidget*>(m_widget))
        l->clear();
}

bool FormControl::isDropDownList() const
{
    auto* c = qobject_cast<QComboBox*>(m_widget);
    return c && !c->isEditable();
}
