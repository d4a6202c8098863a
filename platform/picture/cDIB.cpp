/*
 * Loads a bitmap from memory or from a file and writes it back as a bitmap file. Each loader fills
 * three things that belong together: the header fields, the raw information block and the pixel
 * bytes. WriteToFile builds the 14-byte file header from the fields and writes the other two as
 * they were stored. CreateFromFile finishes its checks before it changes the object, while
 * CreateFromPackedDIBPointer takes over the header fields first and checks them afterwards.
 */
#include "cDIB.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// This and the two readers below check no bounds: the caller makes sure the bytes exist. The
// address need not be aligned.
quint16 u16At(const char* p, int at)
{
    return qFromLittleEndian<quint16>(p + at);
}

quint32 u32At(const char* p, int at)
{
    return qFromLittleEndian<quint32>(p + at);
}

qint32 i32At(const char* p, int at)
{
    return qFromLittleEndian<qint32>(p + at);
}

// Overwrites bytes in place and does not grow the array, so out must already reach at + sizeof(T).
template <typename T>
void put(QByteArray& out, int at, T value)
{
    qToLittleEndian<T>(value, out.data() + at);
}

// The bytes of pixel data an uncompressed bitmap of that size holds: rows of
// whole 32-bit words, bottom-up or top-down alike.
qint64 uncompressedSize(qint32 width, qint32 height, quint16 bitCount)
{
    // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) /
    // 32 = 3 words, 12 bytes. Five such rows take 60 bytes.
    const qint64 stride = ((qint64(qAbs(width)) * bitCount + 31) / 32) * 4;
    return stride * qAbs(qint64(height));
}

} // namespace

QByteArray cDIB::InfoHeader(qint32 nWidth, qint32 nHeight, quint16 nBitCount, quint32 nSizeImage)
{
    QByteArray h(kSizeInfoHeader, '\0');
    put<quint32>(h, 0, kSizeInfoHeader);
    put<qint32>(h, 4, nWidth);
    put<qint32>(h, 8, nHeight);
    put<quint16>(h, 12, 1);
    put<quint16>(h, 14, nBitCount);
    put<quint32>(h, 20, nSizeImage);
    return h;
}

// Needs 40 readable bytes at p. It sets the fields only; bits and bitmapInfo are the caller's to
// replace.
void cDIB::readInfoHeader(const char* p)
{
    m_sizeInfoHeader = u32At(p, 0);
    m_width = i32At(p, 4);
    m_height = i32At(p, 8);
    m_planes = u16At(p, 12);
    m_bitCount = u16At(p, 14);
    m_compression = u32At(p, 16);
    m_sizeImage = u32At(p, 20);
    m_xppm = i32At(p, 24);
    m_yppm = i32At(p, 28);
    m_clrUsed = u32At(p, 32);
    m_clrImportant = u32At(p, 36);
}

bool cDIB::CreateFromPackedDIBPointer(const QByteArray& packed)
{
    return CreateFromPackedDIBPointer(packed.constData(), packed.size());
}

bool cDIB::CreateFromPackedDIBPointer(const char* pDIB, qint64 nBytes)
{
    if (!pDIB || nBytes < kSizeInfoHeader)
        return false;
    // After a refusal below, the header getters describe the refused bitmap while the pixels and
    // the information block are still the earlier ones.
    readInfoHeader(pDIB);
    // Fewer than 16 bits per pixel would need a colour table, which this form does not carry. The
    // last test keeps the file size, pixels plus 54, within a signed 32-bit number.
    if (m_bitCount <= 15 || m_sizeImage == 0 || qint64(m_sizeImage) > nBytes - kSizeInfoHeader
        || m_sizeImage > quint32(0x7fffffff - kSizeInfoHeader - kSizeFileHeader))
        return false;
    bits = QByteArray(pDIB + kSizeInfoHeader, qsizetype(m_sizeImage));
    bitmapInfo = QByteArray(pDIB, kSizeInfoHeader);
    m_fileType = kFileTypeBM;
    m_bitOffset = kSizeFileHeader + kSizeInfoHeader;
    // Despite its name the field holds the size of the whole file: 60 pixel bytes give 54 + 60 =
    // 114.
    m_sizeFileHeader = m_bitOffset + m_sizeImage;
    return true;
}

QByteArray cDIB::fileHeader() const
{
    QByteArray h(kSizeFileHeader, '\0');
    put<quint16>(h, 0, m_fileType);
    put<quint32>(h, 2, m_sizeFileHeader);
    put<quint32>(h, 10, m_bitOffset);
    return h;
}

bool cDIB::WriteToFile(const QString& sFileName) const
{
    QFile file(sFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The chain stops at the first short write. The flush pushes buffered bytes out now, so a full
    // disk is noticed before success is reported.
    const bool written = file.write(fileHeader()) == kSizeFileHeader && file.write(bitmapInfo) == bitmapInfo.size()
                         && file.write(bits) == bits.size() && file.flush();
    file.close();
    if (written && file.error() == QFileDevice::NoError)
        return true;
    // Only a file of our own making is taken away, never a device or the like.
    if (QFileInfo(sFileName).isFile())
        file.remove();
    return false;
}

void cDIB::message(const QString& sText, bool bError) const
{
    if (onMessage)
        onMessage(sText, bError);
    else
        qWarning().noquote() << sText;
}

bool cDIB::CreateFromFile(const QString& sFileName)
{
    const QFileInfo info(sFileName);
    if (!info.exists() || !info.isFile()) {
        message(QStringLiteral("File does not exist:\n") + sFileName, true);
        return false;
    }
    QFile file(sFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.error() == QFileDevice::PermissionsError)
            message(QStringLiteral("File is locked - cannot access:\n") + sFileName, true);
        else
            message(file.errorString(), false);
        return false;
    }
    const QByteArray content = file.readAll();
    file.close();
    const auto refuse = [&]() {
        message(QStringLiteral("File is not a supported bitmap format:\n") + sFileName, false);
        return false;
    };
    // The size test comes first because the signature here and the pixel offset at byte 10 are
    // read from these 14 bytes.
    if (content.size() < kSizeFileHeader || u16At(content.constData(), 0) != kFileTypeBM)
        return refuse();
    const char* p = content.constData();
    const quint32 bitOffset = u32At(p, 10);
    // The 54-byte test must precede the read of the header's own size at byte 14. An offset of at
    // least 54 also guarantees a whole information header in bitmapInfo.
    if (content.size() < kSizeFileHeader + kSizeInfoHeader || bitOffset < quint32(kSizeFileHeader + kSizeInfoHeader)
        || bitOffset > quint32(content.size()) || u32At(p, kSizeFileHeader) < quint32(kSizeInfoHeader))
        return refuse();

    const char* header = p + kSizeFileHeader;
    qint64 sizeImage = u32At(header, 20);
    // An uncompressed bitmap may leave its image size 0, so it is worked out from the dimensions.
    if (sizeImage == 0 && u32At(header, 16) == 0)
        sizeImage = uncompressedSize(i32At(header, 4), i32At(header, 8), u16At(header, 14));
    // bitOffset is known to lie within the content, so the difference cannot be negative.
    if (sizeImage > content.size() - qint64(bitOffset))
        return refuse();

    // Nothing fails from here on, which is why a refused file leaves the object as it was.
    readInfoHeader(header);
    // Must follow readInfoHeader, which stored the file's own number, possibly 0. The bytes in
    // bitmapInfo keep that number.
    m_sizeImage = quint32(sizeImage);
    m_fileType = kFileTypeBM;
    m_sizeFileHeader = u32At(p, 2);
    m_bitOffset = bitOffset;
    bits = content.mid(bitOffset, qsizetype(sizeImage));
    // Everything between the file header and the pixels, colour table included, so that
    // WriteToFile puts the pixels back at m_bitOffset. With 256 colours the offset is 1078 and the
    // block 1064 bytes.
    bitmapInfo = content.mid(kSizeFileHeader, qsizetype(bitOffset) - kSizeFileHeader);
    return true;
}
