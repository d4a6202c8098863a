/*
 * Recognises pictures by their content and writes them as JPEG. SaveBmpToJpeg checks and decodes
 * the source, then hands the image to SaveImageToJpeg, which flattens transparency and writes
 * through a QSaveFile, so the target changes only at the final commit. Nothing is kept between
 * calls, and failures of the two Save methods are thrown as Q4Error.
 */
#include "PicFormat32.h"

#include "Q4Error.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace {

constexpr qint32 kErrInvalidPicture = 481;
constexpr qint32 kErrFileAccess = 75;

QString procedure(const char* name)
{
    return QStringLiteral("PicFormat32::") + QLatin1String(name);
}

// JPEG takes qualities 0 to 100; anything else would mean the plugin's own default.
qint32 boundedQuality(qint32 quality)
{
    // -1, which Qt reads as its default, becomes 0, and 150 becomes 100.
    return qBound(0, quality, 100);
}

QImage onWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, so painting has ended
    // before flat is returned.
    QPainter(&flat).drawImage(0, 0, image);
    return flat;
}

} // namespace

void PicFormat32::SaveBmpToJpeg(const QString& source, const QString& target, qint32 quality)
{
    if (!QFileInfo(source).isFile())
        throw Q4Error(errFileNotFound, procedure("SaveBmpToJpeg") + QStringLiteral(" File not found: ") + source);
    const QImage image = ReadByContent(source);
    if (image.isNull())
        throw Q4Error(kErrInvalidPicture, procedure("SaveBmpToJpeg") + QStringLiteral(" Invalid picture: ") + source);
    // The source is fully decoded and its reader gone by now, which is what lets source and target
    // be the same file.
    SaveImageToJpeg(image, target, quality);
}

void PicFormat32::SaveImageToJpeg(const QImage& image, const QString& target, qint32 quality)
{
    if (image.isNull())
        throw Q4Error(kErrInvalidPicture, procedure("SaveImageToJpeg") + QStringLiteral(" Invalid picture"));
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw Q4Error(kErrFileAccess, procedure("SaveImageToJpeg") + QStringLiteral(" Path/File access error: ")
                                          + target + QStringLiteral(" (") + file.errorString() + QLatin1Char(')'));
    QImageWriter writer(&file, QByteArrayLiteral("jpeg"));
    writer.setQuality(boundedQuality(quality));
    if (!writer.write(onWhite(image))) {
        // Drops the temporary file, so the existing target is left alone when encoding fails.
        file.cancelWriting();
        throw Q4Error(kErrFileAccess, procedure("SaveImageToJpeg") + QStringLiteral(" Path/File access error: ")
                                          + target + QStringLiteral(" (") + writer.errorString() + QLatin1Char(')'));
    }
    // The rename happens here, and write errors that were held back surface here too, so success
    // is known only after this call.
    if (!file.commit())
        throw Q4Error(kErrFileAccess, procedure("SaveImageToJpeg") + QStringLiteral(" Path/File access error: ")
                                          + target + QStringLiteral(" (") + file.errorString() + QLatin1Char(')'));
}

QImage PicFormat32::ReadByContent(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QString PicFormat32::FormatOf(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // canRead is a quick test without decoding: a damaged file may have a format here and still
    // give a null image in ReadByContent.
    return reader.canRead() ? QString::fromLatin1(reader.format()) : QString();
}
