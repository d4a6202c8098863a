#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The frames of a clip's first video stream, each as a packed 24-bit bitmap
// (a 40-byte information header followed by the bottom-up rows, each padded
// to whole 32-bit words), read through FFmpeg's libraries. Frames are
// numbered as the clip's stream numbers them: from Start() on, Length() of
// them. Reading the frames in order decodes each once; asking for another
// frame seeks to the key frame before it.
class FrameSource
{
public:
    // nThreads: the decoder's threads; 0 lets the decoder choose.
    explicit FrameSource(int nThreads = 0);
    ~FrameSource();
    FrameSource(const FrameSource&) = delete;
    FrameSource& operator=(const FrameSource&) = delete;

    // Opens the clip and its first video stream and reads their information.
    // False when the file, its video stream or its information cannot be read.
    bool Open(const QString& sPath);
    // Makes the decoder that turns the stream into 24-bit frames. False when
    // no decoder can (the stream's coding is unknown or broken).
    bool OpenDecompressor();
    // Gives back the decoder, the stream and the file.
    void Close();

    // The stream's first frame number and its length in frames; -1 when the
    // clip does not say.
    qint64 Start() const { return m_start; }
    qint64 Length() const { return m_length; }
    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }
    // Bytes of pixel data of one frame: whole 32-bit words a row.
    qint64 SizeImage() const;

    // Frame n as a packed bitmap; empty when the clip holds no such frame or
    // it cannot be decoded.
    QByteArray Frame(qint64 n);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    qint64 m_start = -1;
    qint64 m_length = -1;
    qint32 m_width = 0;
    qint32 m_height = 0;
};
