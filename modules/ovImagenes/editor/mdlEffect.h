#pragma once

#include <QImage>
#include <QtGlobal>

// The geometric effects of the editor: mirrors, resize, rotation and colour
// inversion of a picture (the canvas or the floating selection), computed
// through a work picture that holds the image before the change.
class mdlEffect
{
public:
    enum eEffect : qint32 {
        eff_MirrorLeftRight = 0,
        eff_MirrorTopBottom = 1,
        eff_Resize = 2,
        eff_Rotate = 3,
        eff_Invert = 4,
    };

    // Set by the editor before the call.
    float sngResizeFactorX = 1.0f;
    float sngResizeFactorY = 1.0f;
    float sngRotateAngle = 0.0f;
    bool bReverseRotation = false;
    // The colour a cleared picture shows (the editor's canvas is white).
    QRgb nBackColor = qRgb(255, 255, 255);

    void ApplyEffect(qint32 nEffect, QImage& picture, QImage& workPicture);

    // The source's image rotated into the target by inverse mapping over the
    // four quadrants round the centres; the angle in degrees comes back in
    // radians. A quarter turn exchanges the target's width and height.
    void ImageRotate(const QImage& source, QImage& target, float& angle, bool bReverse);

    // The size a resize by the factors gives (at least nothing negative).
    static QSize ResizedSize(const QSize& size, float factorX, float factorY);

private:
    QImage cleared(const QSize& size) const;
};
