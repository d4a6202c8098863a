#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// One device-independent bitmap: its 40-byte information header (with the
// colour table, when it has one) and its pixel bytes, written as a bitmap
// file. The headers are read and written byte by byte as little-endian
// values, whatever the machine's own order, and every read is checked
// against the bytes that are really there.
class cDIB
{
public:
    static constexpr qint32 kSizeInfoHeader = 40;
    static constexpr qint32 kSizeFileHeader = 14;
    static constexpr quint16 kFileTypeBM = 19778;

    // Takes a packed bitmap: a 40-byte information header directly followed
    // by the pixel data, no colour table. The header replaces the object's
    // at once; only 16-, 24- and 32-bit pixels with a SizeImage above 0 and
    // all their bytes in `packed` are then taken (pixels, information block
    // and file header). False when refused.
    bool CreateFromPackedDIBPointer(const QByteArray& packed);
    // The same from memory that holds nBytes bytes.
    bool CreateFromPackedDIBPointer(const char* pDIB, qint64 nBytes);

    // Writes the bitmap file (file header, information block, pixels) under
    // that name, replacing a file of that name; a file left half-written by
    // a failure is removed. False on any failure.
    bool WriteToFile(const QString& sFileName) const;

    // Reads a bitmap file. A missing, unreadable or malformed file is
    // refused: its message goes to onMessage, and the object stays as it was.
    bool CreateFromFile(const QString& sFileName);

    // Where CreateFromFile's messages go: the text and whether it is an error
    // (else information). Without one they go to the log.
    std::function<void(const QString& sText, bool bError)> onMessage;

    quint32 SizeInfoHeader() const { return m_sizeInfoHeader; }
    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }
    quint16 Planes() const { return m_planes; }
    quint16 BitCount() const { return m_bitCount; }
    quint32 Compression() const { return m_compression; }
    quint32 SizeImage() const { return m_sizeImage; }
    qint32 XPPM() const { return m_xppm; }
    qint32 YPPM() const { return m_yppm; }
    quint32 ClrUsed() const { return m_clrUsed; }
    quint32 ClrImportant() const { return m_clrImportant; }
    quint16 FileType() const { return m_fileType; }
    quint32 SizeFileHeader() const { return m_sizeFileHeader; }
    quint32 BitOffset() const { return m_bitOffset; }

    const char* PointerToBits() const { return bits.constData(); }
    const char* PointerToBitmapInfo() const { return bitmapInfo.constData(); }
    qint32 SizeBitmapInfo() const { return qint32(bitmapInfo.size()); }

    // The 40-byte information header of a bitmap with those values, all
    // others 0 (the header a frame is asked for).
    static QByteArray InfoHeader(qint32 nWidth, qint32 nHeight, quint16 nBitCount, quint32 nSizeImage);

private:
    void readInfoHeader(const char* p);
    QByteArray fileHeader() const;
    void message(const QString& sText, bool bError) const;

    QByteArray bits;
    QByteArray bitmapInfo;

    quint32 m_sizeInfoHeader = 0;
    qint32 m_width = 0;
    qint32 m_height = 0;
    quint16 m_planes = 0;
    quint16 m_bitCount = 0;
    quint32 m_compression = 0;
    quint32 m_sizeImage = 0;
    qint32 m_xppm = 0;
    qint32 m_yppm = 0;
    quint32 m_clrUsed = 0;
    quint32 m_clrImportant = 0;

    quint16 m_fileType = 0;
    quint32 m_sizeFileHeader = 0;
    quint32 m_bitOffset = 0;
};
