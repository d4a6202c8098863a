#pragma once

#include "EventSlot.h"
#include "ImageBox.h"

#include <QLabel>

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <array>

class QWidget;

// The title bar a screen draws on itself in place of the window's caption:
// the left, centre and right pictures, the form's icon, the translated
// caption, and six buttons in the right picture (1 close, 2 maximize or
// restore, 3 minimize, 4 help, 5 and 6 without an action of their own). It
// also turns the form's "_NA" images into tool buttons. Every user action
// becomes the pending event "TitleBar|..." that the frame's tick reads.
class CTitleBar : public QObject, public EventSlot
{
    Q_OBJECT
public:
    explicit CTitleBar(QObject* parent = nullptr);
    ~CTitleBar() override;

    void Setup(QWidget* form, const QPixmap& PictureLeft, const QPixmap& PictureCenter, const QPixmap& PictureRight);
    void SetCaption(const QString& sFormCaption, bool bAppend);
    void Evt_Set(const QString& sEventName, const QVariantList& vParam = {});
    void Setup_ToolButton(QWidget* cImageButton, quint8 nOrdenDerIzq);
    void Efecto3DN(qint32 nEfecto, QWidget* cImage);

    // The button of the right picture at that place in twips from the
    // picture's top-left corner; 0 outside the six zones.
    static qint16 buttonAt(double xTwips, double yTwips);
    // The bar's height in twips (the pictures' height).
    int heightTwips() const;
    QLabel* captionLabel() const { return m_caption; }
    ImageBox* picture(int n) const;
    QWidget* toolButton(int n) const;
    qint16 lastButton() const { return m_button; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void reserveRoomInLayout();
    QWidget* movedWindow() const;
    void maximizeOrRestore();
    void buttonReleased();
    bool handleToolButton(QWidget* image, QEvent* event);

    QPointer<QWidget> m_form;
    QPointer<QLabel> m_caption;
    QPointer<ImageBox> m_left;
    QPointer<ImageBox> m_center;
    QPointer<ImageBox> m_right;
    QPointer<ImageBox> m_icon;
    qint16 m_button = 0;
    std::array<QPointer<QWidget>, 15> m_toolButtons;
    int m_reservedRoom = 0;
    // The caption an addition was made to, and the text that addition made.
    QString m_baseCaption;
    QString m_composedCaption;
};
