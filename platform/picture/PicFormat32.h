#pragma once

#include <QImage>
#include <QString>

// The picture-format converter the pet card and the consultation sketches
// hand their saved pictures to. Their files carry no extension, so every
// picture is read by its content and written with its format named.
class PicFormat32
{
public:
    // The quality the suite's callers pass.
    static constexpr qint32 kSuiteQuality = 65;

    // Converts the picture in `source` (a bitmap, or any picture Qt reads) to
    // a JPEG file at `target`; source and target may be the same file. The
    // JPEG is written to a temporary file beside the target and renamed over
    // it, so a failed conversion leaves the old file whole.
    // Raises 53 for a missing source, 481 for a file that is no picture and
    // 75 for a target that cannot be written.
    static void SaveBmpToJpeg(const QString& source, const QString& target, qint32 quality);

    // Writes `image` as a JPEG file at `target`, the same way. JPEG has no
    // transparency: a transparent picture is laid on white, as it shows.
    static void SaveImageToJpeg(const QImage& image, const QString& target, qint32 quality);

    // The picture in `path` whatever its name says; a null image when the
    // file is missing or holds no picture.
    static QImage ReadByContent(const QString& path);

    // The format the content of `path` shows ("jpeg", "bmp", "png", ...), or
    // an empty text when it is no picture.
    static QString FormatOf(const QString& path);
};
