/*
 * Applies one geometric effect to a picture in place. ApplyEffect first copies the picture into
 * workPicture, then clears it and rebuilds it from that copy, so workPicture still holds the
 * previous image afterwards. Factors, angle and direction are read from the members, which have to
 * be set beforehand. A rotation through ImageRotate overwrites the angle member with radians, so
 * it must be set again in degrees before the next one.
 */
#include "mdlEffect.h"

#include "PixelSurface.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979;

} // namespace

QImage mdlEffect::cleared(const QSize& size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(nBackColor);
    return image;
}

// Halves go to the even number: at factor 0.5 a width of 5 gives 2 and a width of 7 gives 4. A
// negative factor gives 0.
QSize mdlEffect::ResizedSize(const QSize& size, float factorX, float factorY)
{
    return QSize(qMax(0, RoundEven(float(size.width()) * factorX)), qMax(0, RoundEven(float(size.height()) * factorY)));
}

void mdlEffect::ApplyEffect(qint32 nEffect, QImage& picture, QImage& workPicture)
{
    workPicture = picture.convertToFormat(QImage::Format_RGB32);
    picture = cleared(workPicture.size());
    switch (nEffect) {
    case eff_MirrorLeftRight:
        picture = workPicture.mirrored(true, false);
        break;
    case eff_MirrorTopBottom:
        picture = workPicture.mirrored(false, true);
        break;
    case eff_Resize: {
        const QSize size = ResizedSize(workPicture.size(), sngResizeFactorX, sngResizeFactorY);
        picture = size.isEmpty() ? cleared(size)
                                 : workPicture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                       .convertToFormat(QImage::Format_RGB32);
        break;
    }
    // A half turn is an exact mirror both ways, free of the rounding in ImageRotate. It is the
    // same in either direction, so bReverseRotation plays no part.
    case eff_Rotate:
        if (sngRotateAngle == 180.0f)
            picture = workPicture.mirrored(true, true);
        else
            ImageRotate(workPicture, picture, sngRotateAngle, bReverseRotation);
        break;
    case eff_Invert: {
        // The work image laid over the cleared picture by exclusive-or: on a
        // white background every colour turns into its inverse.
        const qsizetype words = qsizetype(picture.bytesPerLine() / 4) * picture.height();
        QRgb* out = reinterpret_cast<QRgb*>(picture.bits());
        const QRgb* in = reinterpret_cast<const QRgb*>(workPicture.constBits());
        // The top byte is set because RGB32 expects it to be 0xFF. On white, 0x123456 becomes
        // 0xEDCBA9.
        for (qsizetype i = 0; i < words; ++i)
            out[i] = 0xFF000000u | ((in[i] ^ nBackColor) & 0x00FFFFFFu);
        break;
    }
    default:
        picture = workPicture;
        break;
    }
}

// Each target point looks up its source point, found by adding the angle to its own direction from
// the centre. At 90 degrees the point 10 to the right of the centre reads the source 10 below it,
// so the picture turns counterclockwise on screen.
void mdlEffect::ImageRotate(const QImage& sourceImage, QImage& target, float& angle, bool bReverse)
{
    if (bReverse)
        angle = 360.0f - angle;
    QImage sourceCopy = sourceImage.convertToFormat(QImage::Format_RGB32);
    const PixelSurface source(sourceCopy);
    const qint32 sx = RoundEven(source.ScaleWidth() / 2.0);
    const qint32 sy = RoundEven(source.ScaleHeight() / 2.0);
    const qint32 W = target.width();
    const qint32 H = target.height();
    const qint32 dx = RoundEven(W / 2.0);
    const qint32 dy = RoundEven(H / 2.0);
    const double R = qMax(W, H) / 2.0;

    qint32 offX = 0;
    qint32 offY = 0;
    // The canvas is replaced by one with its sides exchanged, while dx and dy still belong to the
    // old size; the offsets move them. For 100 by 60, dy is 30 and offY 20, giving row 50 of the
    // new 100.
    if (angle == 90.0f || angle == 270.0f) {
        offX = RoundEven((H - W) / 2.0 - 2.0);
        offY = RoundEven((W - H) / 2.0);
        target = cleared(QSize(H, W));
    }

    const float a = float(angle * kPi / 180.0);
    angle = a;
    // Created after the target may have been replaced, because the surface keeps a pointer to its
    // pixels.
    PixelSurface out(target);
    const qint32 last = RoundEven(R);
    const float halfPi = float(kPi / 2.0);
    for (qint32 i = 0; i <= last; ++i) {
        for (qint32 d = 0; d <= last; ++d) {
            // Column 0 would divide by zero; its direction is a quarter turn.
            const float theta = i > 0 ? float(std::atan(double(d) / double(i))) : halfPi;
            const qint32 r = RoundEven(std::sqrt(double(d) * d + double(i) * i));
            const double turned = double(theta + a);
            const qint32 ox = RoundEven(r * std::cos(turned));
            const qint32 oy = RoundEven(r * std::sin(turned));
            // One distance and angle serve four points, each a quarter turn from the next. Points
            // outside the source read as the invalid colour, which PSet ignores, so the background
            // stays there.
            const qint32 c1 = source.Point(sx + ox, sy + oy);
            const qint32 c2 = source.Point(sx - ox, sy - oy);
            const qint32 c3 = source.Point(sx + oy, sy - ox);
            const qint32 c4 = source.Point(sx - oy, sy + ox);
            out.PSet(dx + offX + i, dy + offY + d, c1);
            out.PSet(dx + offX - i, dy + offY - d, c2);
            out.PSet(dx + offX + d, dy + offY - i, c3);
            out.PSet(dx + offX - d, dy + offY + i, c4);
        }
    }
}
