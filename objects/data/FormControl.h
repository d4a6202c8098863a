#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

class QWidget;

// A control of a screen as the data object reads and fills it. A screen is a
// QWidget; its controls are the widgets below it, each named by its
// objectName (the suite's control name, such as "txtNombre_TX") and bound by
// its dynamic property "Tag" (a column, optionally "table.column").
//
// The kind of a control is its Qt class:
//   text box      QLineEdit, and QPlainTextEdit or QTextEdit for a memo
//   label         QLabel
//   check box     QCheckBox
//   option button QRadioButton
//   combo box     QComboBox (an editable one takes free text; one that is
//                 not editable is the drop-down list style)
//   list box      QListWidget
//   rating slider QSlider
//   command button QPushButton or QToolButton
//   picture box   the control library's PictureBox
//   image         the control library's ImageBox (a picture, no text)
//   frame         QGroupBox, or a plain QFrame
//   tabbed dialog QTabWidget
//   tree          QTreeWidget
//   grid          the control library's CGrid, or a QTableView
// The data object binds text boxes, combos, labels, check boxes and
// sliders; the other kinds are the screens' own. Classes of the control
// library are known here by their class names only.
//
// Control arrays: the elements share one objectName and carry their index in
// the dynamic property "Index" (an int), so the name keeps the two-letter
// style suffix that the input behaviour reads.
//
// Frames: a QGroupBox or QFrame named after the frame holds the frame's
// controls as its children. The container of a control is its nearest
// ancestor with a name of the suite's own: Qt's inner widgets (names
// beginning with "qt_") and unnamed widgets do not count.
//
// Item data of combo and list boxes is a 64-bit number under Qt::UserRole.
class FormControl
{
public:
    enum Kind {
        Other,
        TextBox,
        Label,
        CheckBox,
        OptionButton,
        ComboBox,
        ListBox,
        Slider,
        CommandButton,
        PictureBox,
        Image,
        Frame,
        Tab,
        Tree,
        Grid,
    };

    explicit FormControl(QWidget* widget);

    static Kind kindOf(const QWidget* widget);
    // Kinds whose children are controls of the form too.
    static bool isContainerKind(Kind kind);
    // The controls of a form in collection order: every widget below it, a
    // container before its contents, in the order they were made. The
    // inside of a control (a combo's line edit, a list's viewport) is not
    // walked.
    static QVector<QWidget*> controlsOf(QWidget* form);
    // The name of the control's container: a named frame, or the form.
    static QString containerName(const QWidget* control, const QWidget* form);
    // A property that only the forms set (a Tag, a mark), never one a class
    // declares: a widget without it answers from its own few dynamic
    // properties, sparing the walk over every declared property of its
    // classes that QObject::property makes first.
    static QVariant dynamicProperty(const QObject* object, const char* name);

    QWidget* widget() const { return m_widget; }
    Kind kind() const { return m_kind; }
    bool isList() const { return m_kind == ComboBox || m_kind == ListBox; }
    QString name() const;
    QString tag() const;
    // Index within a control array; -1 for a control that is not in one.
    int index() const;

    // The default value property as text: Text of text and combo boxes,
    // Caption of labels.
    QString text() const;
    void setText(const QString& text);
    // Value of a check box (0 clear, 1 ticked, 2 grey) or of a slider.
    int value() const;
    void setValue(int value);

    // Combo and list boxes.
    int listCount() const;
    // The selected item, -1 when none.
    int listIndex() const;
    void setListIndex(int index);
    QString listText(int index) const;
    qint64 itemData(int index) const;
    void setItemData(int index, qint64 data);
    // Adds an item at the end and returns its index (NewIndex).
    int addItem(const QString& text);
    void clear();
    // A combo box that takes no typing.
    bool isDropDownList() const;

private:
    static Kind kindOfClass(const QWidget* widget);

    QWidget* m_widget;
    Kind m_kind;
};
