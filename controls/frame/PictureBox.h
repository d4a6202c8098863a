#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture box: a control that shows a picture and that the program draws
// in. What is drawn goes into the box's own image (drawing that persists,
// as with automatic redraw on), which every paint shows over the picture.
// It can hold other controls, like a frame. The control library's drawn
// buttons, progress bars and drawing fields are picture boxes.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    // The persistent drawing surface, as large as the box; grows with it.
    QImage& image();
    // Clears what was drawn.
    void Cls();
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& color);
    // The box takes the size of its picture.
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool value);
    // 0 no border, 1 the sunken edge of a panel.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    // The drawing area inside the border.
    QRect innerRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void growImage();
    void followBackColorOpacity();

    QPixmap m_picture;
    QImage m_image;
    QColor m_backColor;
    bool m_autoSize = false;
    int m_borderStyle = 0;
};
