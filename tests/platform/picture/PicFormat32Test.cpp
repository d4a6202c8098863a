/*
 * Converts pictures to JPEG on disk and checks the result by its leading bytes, by the format
 * found in its content and by its pixels. The sources are drawn in memory and saved into a
 * temporary folder that each test gets anew, often under names that say nothing of the format.
 * Conversions run both onto the source itself and to a separate target. Failing calls are wrapped
 * so that the number of the raised Q4Error can be compared, and the target is compared before and
 * after them.
 */
#include "PicFormat32.h"

#include "Q4Error.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Red fills the top left quarter and blue the bottom right one, the rest stays white. Halves are
// rounded down: for 143 by 137 red covers columns 0 to 70 and rows 0 to 67, so the pixel at (10,
// 10) read later lies well inside it.
QImage sampleImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.fillRect(width / 2, height / 2, width / 2, height / 2, Qt::blue);
    return image;
}

// A file that cannot be opened gives an empty array, which makes a comparison fail rather than
// stop the test.
QByteArray headOf(const QString& path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// Answers 0 when nothing is thrown, so expecting a nonzero number also proves that the call
// failed. Exceptions of other types pass through.
qint32 errorNumberOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Q4Error& e) {
        return e.Number();
    }
    return 0;
}

class PicFormat32Test : public ::testing::Test
{
protected:
    QString file(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(PicFormat32Test, ABitmapWithoutExtensionBecomesAJpegInPlace)
{
    // The pet card's photo: a bitmap under a name without extension, converted onto itself.
    const QString photo = file(QStringLiteral("MAS00042"));
    // The format is named outright because Qt would otherwise choose it from the extension, and
    // this name has none.
    ASSERT_TRUE(sampleImage(143, 137).save(photo, "BMP"));
    ASSERT_EQ(headOf(photo, 2), QByteArray("BM"));

    PicFormat32::SaveBmpToJpeg(photo, photo, PicFormat32::kSuiteQuality);

    // A JPEG begins with the marker FF D8, and the next marker starts with FF again.
    EXPECT_EQ(headOf(photo, 3), QByteArray("\xFF\xD8\xFF"));
    EXPECT_EQ(PicFormat32::FormatOf(photo), QStringLiteral("jpeg"));
    const QImage back = PicFormat32::ReadByContent(photo);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(143, 137));
    // The colours survive the lossy step closely enough to be the same picture.
    const QColor topLeft = back.pixelColor(10, 10);
    // The bounds leave room for JPEG loss around pure red, which is 255, 0, 0.
    EXPECT_GT(topLeft.red(), 200);
    EXPECT_LT(topLeft.blue(), 60);
    // Only the photo is left in the folder: the temporary file was renamed over it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("MAS00042")});
}

TEST_F(PicFormat32Test, QualityDecidesTheSizeAndASeparateTargetLeavesTheSource)
{
    const QString source = file(QStringLiteral("source"));
    QImage noisy(200, 200, QImage::Format_RGB32);
    // Neighbouring pixels differ strongly, so that quality has detail to drop. At x = 3, y = 2 the
    // colour is (111 + 22) % 256 = 133, 6 and 3 ^ 2 = 1.
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
    ASSERT_TRUE(noisy.save(source, "BMP"));

    const QString low = file(QStringLiteral("low"));
    const QString suite = file(QStringLiteral("suite"));
    const QString high = file(QStringLiteral("high"));
    PicFormat32::SaveBmpToJpeg(source, low, 10);
    PicFormat32::SaveBmpToJpeg(source, suite, PicFormat32::kSuiteQuality);
    PicFormat32::SaveBmpToJpeg(source, high, 100);

    // The sizes rise strictly, so kSuiteQuality has to give a file between those of qualities 10
    // and 100.
    EXPECT_LT(QFile(low).size(), QFile(suite).size());
    EXPECT_LT(QFile(suite).size(), QFile(high).size());
    EXPECT_EQ(headOf(source, 2), QByteArray("BM"));
}

TEST_F(PicFormat32Test, OtherPictureFormatsAreReadByContent)
{
    const QString png = file(QStringLiteral("sketch.bmp")); // a PNG under a misleading name
    ASSERT_TRUE(sampleImage(40, 30).save(png, "PNG"));
    EXPECT_EQ(PicFormat32::FormatOf(png), QStringLiteral("png"));

    PicFormat32::SaveBmpToJpeg(png, png, PicFormat32::kSuiteQuality);
    EXPECT_EQ(PicFormat32::FormatOf(png), QStringLiteral("jpeg"));
    EXPECT_EQ(PicFormat32::ReadByContent(png).size(), QSize(40, 30));

    // A transparent picture shows on white, not on the black its empty pixels hold.
    const QString clear = file(QStringLiteral("clear"));
    QImage transparent(16, 16, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    ASSERT_TRUE(transparent.save(clear, "PNG"));
    PicFormat32::SaveBmpToJpeg(clear, clear, PicFormat32::kSuiteQuality);
    // White has lightness 255; the margin allows for the lossy format.
    EXPECT_GT(PicFormat32::ReadByContent(clear).pixelColor(8, 8).lightness(), 240);
}

TEST_F(PicFormat32Test, FailuresRaiseTheirNumbersAndLeaveTheTargetWhole)
{
    const QString target = file(QStringLiteral("MAS00001"));
    ASSERT_TRUE(sampleImage(20, 20).save(target, "JPEG"));
    // Reads up to 1048576 bytes, far more than a 20 by 20 JPEG takes, so this is the whole file
    // and not just its head.
    const QByteArray before = headOf(target, 1 << 20);

    const QString text = file(QStringLiteral("notes"));
    {
        // The inner block destroys the QFile, which writes out and closes the text before the
        // calls below read it.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no picture");
    }
    EXPECT_EQ(errorNumberOf([&] { PicFormat32::SaveBmpToJpeg(file(QStringLiteral("missing")), target, 65); }), 53);
    EXPECT_EQ(errorNumberOf([&] { PicFormat32::SaveBmpToJpeg(text, target, 65); }), 481);
    // Here the target is the source and the folder to write into does not exist. In the other
    // three calls it is the file that would be overwritten.
    EXPECT_EQ(errorNumberOf([&] { PicFormat32::SaveBmpToJpeg(target, file(QStringLiteral("no/such/folder/x")), 65); }), 75);
    EXPECT_EQ(errorNumberOf([&] { PicFormat32::SaveImageToJpeg(QImage(), target, 65); }), 481);

    EXPECT_EQ(headOf(target, 1 << 20), before);
    EXPECT_TRUE(PicFormat32::ReadByContent(text).isNull());
    EXPECT_TRUE(PicFormat32::ReadByContent(file(QStringLiteral("missing"))).isNull());
    EXPECT_EQ(PicFormat32::FormatOf(text), QString());
}

} // namespace
