#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

// A frame of a screen that opens up while the user works in it: it grows by
// ExtensibleWidth and ExtensibleHeight percent while the focus is on one of
// its own controls and takes its resting size again when the focus leaves.
// Two small labels in its top-left corner let the user open it and hold it
// open ("Lbl1_" and the frame's name), or close it ("Lbl2_" ...).
class CFrame : public QObject
{
    Q_OBJECT
public:
    explicit CFrame(QObject* parent = nullptr);

    void Setup(QWidget* vbFrame);

    // Percent; a value above 1000 counts as 0. Both 0 or less: no label.
    qint32 ExtensibleWidth() const { return m_extensibleWidth; }
    void setExtensibleWidth(qint32 value);
    qint32 ExtensibleHeight() const { return m_extensibleHeight; }
    void setExtensibleHeight(qint32 value);

    bool isExpanded() const { return m_expanded; }
    bool isPinned() const { return m_pinned; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* makeLabel(const QString& prefix);
    void open();
    void close();
    void showLabels();
    void followFocus();
    void keepRestingSize();

    QPointer<QWidget> m_frame;
    QPointer<QWidget> m_form;
    QString m_name;
    QPointer<QLabel> m_openLabel;
    QPointer<QLabel> m_closeLabel;
    qint32 m_extensibleWidth = 0;
    qint32 m_extensibleHeight = 0;
    int m_restingWidth = 0;
    int m_restingHeight = 0;
    bool m_expanded = false;
    bool m_pinned = false;
};
