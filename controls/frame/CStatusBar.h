#pragma once

#include "EventSlot.h"
#include "PictureBox.h"

#include <QLabel>

#include <QObject>
#include <QPointer>
#include <QVariant>

class QWidget;

// The status bar along the bottom of a screen: three panels (activity
// notices, the progress display, user and date) built from picture boxes
// and labels on the form itself, laid out in twips from the form's size on
// every resize. A click on a panel becomes the pending event
// "StatusBar|SBarPanelClick|n" that the frame raises.
class CStatusBar : public QObject, public EventSlot
{
    Q_OBJECT
public:
    explicit CStatusBar(QObject* parent = nullptr);

    void Setup(QWidget* oFormCurrent, qint16 nMarginLeft, qint16 nMarginRight, qint16 nMarginBottom);
    void setPanelWidth(const QVariant& nPanel, qint32 nWidth);
    QString PanelText_Get(const QVariant& nPanel_1or3);
    // The text is on the screen before the call returns, for work that keeps
    // the user-interface thread busy after it; bPaintNow False leaves it to
    // the event loop, for a notice of work that is over.
    void PanelText_Set(const QVariant& nPanel_1or3, const QVariant& vtText, bool bBold = false, qint32 Color = 0,
                       qint16 Align = 0, bool bPaintNow = true);
    void PanelClear(float nPanel);
    void ProgressValue(const QVariant& nProgress, const QVariant& sTextProgressForPanel1 = QVariant());
    qint16 StatusBarHeight() const { return m_height; }
    void setStatusBarHeight(qint16 value) { m_height = value; }
    bool IsInProgress() const { return m_progress > 0; }
    void setPanelTextAlign(const QVariant& nPanel_1or3, qint16 Align);
    void PanelsTooltips(const QString& sTTPanel1, const QString& sTTPanel2 = QString(),
                        const QString& sTTPanel3 = QString());
    void PanelsBackColors(qint32 nColorPanel1, qint32 nColorPanel2, qint32 nColorPanel3);
    void Refresh();
    void Evt_Set(const QString& sEventName, const QVariantList& vParam = {});

    // The bar's height in twips as the layout uses it.
    int barHeightTwips() const { return m_height > 0 ? m_height : 330; }
    PictureBox* bar() const { return m_bar; }
    PictureBox* panel(int n) const;
    QLabel* label(int n) const;
    PictureBox* progress() const { return m_progressBox; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void reserveRoomInLayout();
    QLabel* panelLabel(const QVariant& nPanel) const;
    void drawProgress(float percent);

    QPointer<QWidget> m_form;
    qint16 m_marginLeft = 0;
    qint16 m_marginSides = 0;
    qint16 m_marginBottom = 0;
    qint16 m_height = 0;
    float m_progress = 0;
    QPointer<PictureBox> m_bar;
    QPointer<PictureBox> m_panels[3];
    QPointer<QLabel> m_labels[3];
    // Whether each panel's label has been on the screen: before its first
    // paint, that paint shows a new text anyway.
    bool m_labelPainted[3] = {false, false, false};
    QPointer<PictureBox> m_progressBox;
    int m_reservedRoom = 0;
};
