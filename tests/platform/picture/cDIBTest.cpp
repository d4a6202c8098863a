// The bitmap class: the bytes of the file it writes, the packed bitmaps and
// files it refuses, and a write that fails.
#include "cDIB.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A packed bitmap: the information header and `pixels` bytes of pixel data
// (a running byte pattern), SizeImage as given.
QByteArray packed(qint32 width, qint32 height, quint16 bitCount, quint32 sizeImage, qint64 pixels)
{
    // The claimed size and the number of bytes that follow are separate arguments, so a header can
    // promise more than there is. The pattern runs 0, 7, 14 and so on; at i = 36 it wraps to 252 %
    // 251 = 1.
    QByteArray out = cDIB::InfoHeader(width, height, bitCount, sizeImage);
    for (qint64 i = 0; i < pixels; ++i)
        out.append(char(i * 7 % 251));
    return out;
}

QByteArray content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A fatal assertion needs a function that returns void, and it leaves only this helper: the
    // calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

quint32 u32(const QByteArray& b, int at)
{
    // Reads four bytes without a bounds check, so the array must hold at least at + 4 bytes.
    return qFromLittleEndian<quint32>(b.constData() + at);
}

class DibTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(DibTest, AFrameIsWrittenAsHeadersThenPixelsInLittleEndian)
{
    // A row takes 320 * 3 = 960 bytes, already a multiple of four, so there is no padding and 240
    // rows make 230400.
    const QByteArray frame = packed(320, 240, 24, 230400, 230400);
    cDIB dib;
    ASSERT_TRUE(dib.CreateFromPackedDIBPointer(frame));
    EXPECT_EQ(dib.Width(), 320);
    EXPECT_EQ(dib.Height(), 240);
    EXPECT_EQ(dib.BitCount(), 24);
    // 19778 is 0x4D42: stored lowest byte first it gives 42 4D, the letters BM.
    EXPECT_EQ(dib.FileType(), 19778);
    // 14 bytes of file header, 40 of information header and 230400 of pixels.
    EXPECT_EQ(dib.SizeFileHeader(), 230454u);
    EXPECT_EQ(dib.BitOffset(), 54u);
    EXPECT_EQ(dib.SizeBitmapInfo(), 40);

    ASSERT_TRUE(dib.WriteToFile(path(QStringLiteral("0.bmp"))));
    const QByteArray file = content(path(QStringLiteral("0.bmp")));
    ASSERT_EQ(file.size(), 230454);
    EXPECT_EQ(file.left(2), QByteArray("BM"));
    // 230454 = 0x00038436, lowest byte first.
    EXPECT_EQ(file.mid(2, 4), QByteArray::fromHex("36840300"));
    // The four reserved bytes at offset 6 are zero; the offset of the pixels follows at 10.
    EXPECT_EQ(u32(file, 6), 0u);
    EXPECT_EQ(u32(file, 10), 54u);
    // Past the 14 bytes of the file header the file is the packed bitmap, byte for byte.
    EXPECT_EQ(file.mid(14), frame);

    // Any reader of bitmaps sees the same picture size.
    const QImage image(path(QStringLiteral("0.bmp")), "BMP");
    EXPECT_EQ(image.size(), QSize(320, 240));
}

TEST_F(DibTest, RefusedPackedBitmapsTakeOnlyTheirHeader)
{
    cDIB dib;
    // The accepted bitmap whose leftovers are checked below: two rows of 4 * 3 = 12 bytes, 24 in
    // all.
    ASSERT_TRUE(dib.CreateFromPackedDIBPointer(packed(4, 2, 24, 24, 24)));
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"8 bits a pixel", packed(9, 9, 8, 81, 81)},
        {"15 bits a pixel", packed(9, 9, 15, 162, 162)},
        {"no pixel data", packed(9, 9, 24, 0, 0)},
        {"fewer pixel bytes than it says", packed(9, 9, 24, 243, 100)},
    };
    // The same object goes through all four refusals, so the values that stay must outlast each of
    // them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(dib.CreateFromPackedDIBPointer(c.bytes));
        EXPECT_EQ(dib.Width(), 9);
        // The image size stands at offset 20 of the information header. It is taken from the
        // refused bitmap, as the width is.
        EXPECT_EQ(dib.SizeImage(), quint32(u32(c.bytes, 20)));
        // Still the file size of the accepted bitmap, 14 + 40 + 24 = 78.
        EXPECT_EQ(dib.SizeFileHeader(), 54u + 24u);
        EXPECT_EQ(dib.SizeBitmapInfo(), 40);
        // The first eight bytes hold the header's own size and the width. They still say 4,
        // although Width() already answers 9.
        EXPECT_EQ(QByteArray(dib.PointerToBitmapInfo(), 8), packed(4, 2, 24, 24, 0).left(8));
    }
    // One byte short of the 40-byte information header.
    EXPECT_FALSE(dib.CreateFromPackedDIBPointer(QByteArray(39, '\0')));
}

TEST_F(DibTest, WritingOverALongerFileLeavesExactlyTheBitmap)
{
    // Longer than the new bitmap, so old bytes would remain at the end if the file were not cut.
    writeFile(path(QStringLiteral("7.bmp")), QByteArray(100000, 'x'));
    cDIB dib;
    ASSERT_TRUE(dib.CreateFromPackedDIBPointer(packed(10, 10, 32, 400, 400)));
    ASSERT_TRUE(dib.WriteToFile(path(QStringLiteral("7.bmp"))));
    // 54 bytes of headers and 10 * 10 * 4 = 400 of pixels.
    EXPECT_EQ(content(path(QStringLiteral("7.bmp"))).size(), 454);
}

TEST_F(DibTest, AFailedWriteAnswersFalseAndLeavesNoFile)
{
    cDIB dib;
    // A row of 2 * 3 = 6 bytes is padded to 8, which makes 16 for two rows.
    ASSERT_TRUE(dib.CreateFromPackedDIBPointer(packed(2, 2, 24, 16, 16)));
    EXPECT_FALSE(dib.WriteToFile(path(QStringLiteral("no-such-folder/1.bmp"))));
    // The path is the folder itself, which cannot be opened as a file for writing.
    EXPECT_FALSE(dib.WriteToFile(m_dir.path()));
}

TEST_F(DibTest, AWrittenFileReadsBackWithItsColourTable)
{
    // An 8-bit file with a colour table of two entries before the pixels.
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    QByteArray info = cDIB::InfoHeader(4, 1, 8, 4);
    // Two entries of four bytes, black and white, bring the information part to 40 + 8 = 48 bytes.
    info.append(QByteArray::fromHex("00000000ffffff00"));
    qToLittleEndian<quint32>(quint32(14 + info.size() + 4), file.data() + 2);
    // The pixels start after the colour table, at 14 + 48 = 62; the whole file has 66 bytes.
    qToLittleEndian<quint32>(quint32(14 + info.size()), file.data() + 10);
    writeFile(path(QStringLiteral("pal.bmp")), file + info + QByteArray::fromHex("00010001"));

    cDIB dib;
    // Eight bits a pixel are accepted from a file, though CreateFromPackedDIBPointer refuses them.
    ASSERT_TRUE(dib.CreateFromFile(path(QStringLiteral("pal.bmp"))));
    EXPECT_EQ(dib.BitCount(), 8);
    EXPECT_EQ(dib.BitOffset(), 62u);
    EXPECT_EQ(dib.SizeBitmapInfo(), 48);
    EXPECT_EQ(QByteArray(dib.PointerToBits(), 4), QByteArray::fromHex("00010001"));
    ASSERT_TRUE(dib.WriteToFile(path(QStringLiteral("copy.bmp"))));
    EXPECT_EQ(content(path(QStringLiteral("copy.bmp"))), content(path(QStringLiteral("pal.bmp"))));
}

TEST_F(DibTest, MissingAndMalformedFilesAreRefusedWithTheirMessage)
{
    // The file size and offset fields agree with the 66 bytes present, but the information header
    // claims 16 bytes of pixels where 12 follow. Unchanged, these bytes serve as the case of
    // pixels beyond the end.
    const QByteArray good = [] {
        QByteArray h(14, '\0');
        h[0] = 'B';
        h[1] = 'M';
        qToLittleEndian<quint32>(54 + 12, h.data() + 2);
        qToLittleEndian<quint32>(54, h.data() + 10);
        return h + packed(2, 2, 24, 16, 12);
    }();
    // Works on a copy and replaces only the pixel offset: 20 falls inside the 54 bytes of headers,
    // 5000 past the end of the 66.
    auto withOffset = [&](quint32 offset) {
        QByteArray b = good;
        qToLittleEndian<quint32>(offset, b.data() + 10);
        return b;
    };
    struct Case
    {
        const char* what;
        QByteArray bytes; // empty: no file at all
        const char* message;
        // The flag onMessage is expected to pass along with the text.
        bool error;
    };
    const Case cases[] = {
        {"missing", QByteArray(), "File does not exist:", true},
        {"not BM", QByteArray("PK") + good.mid(2), "File is not a supported bitmap format:", false},
        {"shorter than its headers", good.left(30), "File is not a supported bitmap format:", false},
        {"pixels beyond the end", good, "File is not a supported bitmap format:", false},
        {"offset inside the headers", withOffset(20), "File is not a supported bitmap format:", false},
        {"offset past the end", withOffset(5000), "File is not a supported bitmap format:", false},
    };
    cDIB dib;
    ASSERT_TRUE(dib.CreateFromPackedDIBPointer(packed(3, 1, 24, 12, 12)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's label is also its file name, so labels must be distinct and usable as names.
        const QString file = path(QString::fromLatin1(c.what) + QStringLiteral(".bmp"));
        if (!c.bytes.isEmpty())
            writeFile(file, c.bytes);
        QString said;
        // Starts as the opposite of what is expected, so the check below fails if onMessage is
        // never called.
        bool saidError = !c.error;
        // Set anew for each case, because it refers to variables that end with the iteration.
        dib.onMessage = [&](const QString& text, bool error) {
            said = text;
            saidError = error;
        };
        EXPECT_FALSE(dib.CreateFromFile(file));
        EXPECT_EQ(said, QString::fromLatin1(c.message) + QLatin1Char('\n') + file);
        EXPECT_EQ(saidError, c.error);
        // A refused file leaves the earlier bitmap as it was, unlike a refused packed bitmap,
        // whose header values are taken.
        EXPECT_EQ(dib.Width(), 3);
        EXPECT_EQ(dib.SizeImage(), 12u);
    }
}

} // namespace
