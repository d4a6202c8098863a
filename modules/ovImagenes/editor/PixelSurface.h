#pragma once

#include <QImage>
#include <QtGlobal>

#include <cmath>

// A picture seen pixel by pixel with the colour number of the drawing
// surface: red in bits 0 to 7, green in 8 to 15, blue in 16 to 23. A point
// outside the picture reads as the invalid colour -1; a write there, or a
// write of the invalid colour, changes nothing.
class PixelSurface
{
public:
    static constexpr qint32 kInvalidColor = -1;

    // The image is turned into 32-bit RGB once, so every pixel is one word.
    explicit PixelSurface(QImage& image) : m_image(image)
    {
        if (m_image.format() != QImage::Format_RGB32)
            m_image = m_image.convertToFormat(QImage::Format_RGB32);
        m_width = m_image.width();
        m_height = m_image.height();
        m_bits = m_image.isNull() ? nullptr : reinterpret_cast<QRgb*>(m_image.bits());
        m_stride = m_image.isNull() ? 0 : m_image.bytesPerLine() / 4;
    }

    int ScaleWidth() const { return m_width; }
    int ScaleHeight() const { return m_height; }

    bool Contains(qint32 x, qint32 y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height;
    }

    qint32 Point(qint32 x, qint32 y) const
    {
        if (!Contains(x, y))
            return kInvalidColor;
        return FromRgb(m_bits[qsizetype(y) * m_stride + x]);
    }

    void PSet(qint32 x, qint32 y, qint32 color)
    {
        if (color == kInvalidColor || !Contains(x, y))
            return;
        m_bits[qsizetype(y) * m_stride + x] = ToRgb(color);
    }

    static qint32 FromRgb(QRgb rgb)
    {
        return qint32(qRed(rgb)) | (qint32(qGreen(rgb)) << 8) | (qint32(qBlue(rgb)) << 16);
    }
    static QRgb ToRgb(qint32 color)
    {
        return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    }
    static QColor ToQColor(qint32 color) { return QColor(ToRgb(color)); }
    static qint32 FromQColor(const QColor& color) { return FromRgb(color.rgb()); }

    // The platform's composition of a colour: a channel above 255 counts as
    // 255 (and one below 0 as 0).
    static qint32 RGB(qint32 red, qint32 green, qint32 blue)
    {
        return qBound(0, red, 255) | (qBound(0, green, 255) << 8) | (qBound(0, blue, 255) << 16);
    }

private:
    QImage& m_image;
    QRgb* m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
};

// Conversions of fractions to whole numbers round half to even (2.5 gives
// 2, 3.5 gives 4), as every computation of the editor does.
inline qint32 RoundEven(double value)
{
    return qint32(std::nearbyint(value));
}
inline qint32 RoundEven(float value)
{
    return qint32(std::nearbyintf(value));
}
