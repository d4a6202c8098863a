#pragma once

#include <QWidget>

class ImagenModel;

// The editor's canvas "picPaint_NN": the model's picture at its own size
// with the previews of the tool in use drawn over it. The window handles
// its mouse and keys.
class ImagenCanvas : public QWidget
{
    Q_OBJECT

public:
    ImagenCanvas(const ImagenModel& model, QWidget* parent = nullptr);

    // Takes the picture's size.
    void followPicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ImagenModel& m_model;
};
