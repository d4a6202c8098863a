#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QMdiArea;
class QWidget;

// Keeps every control of a screen in proportion to the screen's inner area
// as the user resizes it, except where its kind or the suffix of its name
// says otherwise ("_NA" keeps its distance from the right edge, "_NR" only
// moves, "_NN" stays, "_NH" scales its height only ...), and never lets the
// screen become smaller than its design size. On the MDI host window it
// fits every child screen into the MDI area.
//
// Places and sizes are recorded in twips, as 32-bit values: a screen wider
// than 2,184 pixels is more than 32,767 twips wide. Controls that a Qt
// layout places are the layout's: the resizer records and moves only the
// controls a screen places itself, and leaves Qt's inner widgets alone.
class CResizer : public QObject
{
    Q_OBJECT
public:
    explicit CResizer(QObject* parent = nullptr);

    // A screen (then the layout records are made, while it is still hidden)
    // or the MDI host window (a QMainWindow whose central widget is a
    // QMdiArea). sControlsExcepted: names of controls or of containers,
    // comma-separated, that are never moved.
    void Setup(QWidget* form, const QString& sControlsExcepted);

    qint32 designWidth() const { return m_designWidth; }
    qint32 designHeight() const { return m_designHeight; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shares of the form's inner area, and the distance from its right edge.
    struct Record
    {
        float widthShare = 0;
        float heightShare = 0;
        float topShare = 0;
        float leftShare = 0;
        float rightDistance = 0;
    };

    void layoutRoutine(const QString& sControlsExcepted);
    void recordPass(const QString& sControlsExcepted);
    void resizePass();
    bool isExcepted(const QWidget* control) const;
    void moveControl(QWidget* control, const Record& record, qint32 scaleWidth, qint32 scaleHeight);
    bool restoreDesignSize(QWidget* window);
    void formResized();
    void mdiAreaResized();
    void fitIntoMdiArea(QWidget* form);

    QPointer<QWidget> m_form;
    QPointer<QMdiArea> m_mdiArea;
    qint32 m_designWidth = 0;
    qint32 m_designHeight = 0;
    QStringList m_excepted;
    QHash<const QWidget*, Record> m_records;
    bool m_fitting = false;
    bool m_warnedNoHost = false;
};
