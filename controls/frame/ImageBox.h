#pragma once

#include <QLabel>
#include <QPixmap>

// An image control: a picture without text or background of its own, drawn
// at its size when Stretch is on. The title bar's tool buttons are images
// named after their tool ("Save_NA"); an image that was given no picture
// shows the suite's icon of its name (ToolIcons).
class ImageBox : public QLabel
{
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    bool Stretch() const { return hasScaledContents(); }
    void setStretch(bool value) { setScaledContents(value); }

    // The picture shown: the one given, else the icon of the image's name
    // at the image's size (null when the set has none).
    QPixmap shownPicture() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicture();

    QPixmap m_picture;
};
