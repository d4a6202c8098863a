/*
 * Reads a clip's video stream through FFmpeg and turns single frames into packed bitmaps. Open
 * finds the stream and works out the frame numbering, OpenDecompressor then makes the decoder, and
 * Frame needs both to have succeeded. Frame compares the wanted number with where the decoder
 * stands, seeks if need be, pulls frames through decodeNext and sendNextPacket, and converts the
 * match in packed. That standing is kept in Impl as lastNumber, pending and pendingNumber, so the
 * cost of a call depends on the calls before it.
 */
#include "FrameSource.h"

#include "cDIB.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// Frames within this distance ahead are decoded to rather than sought.
constexpr qint64 kDecodeAhead = 48;

} // namespace

struct FrameSource::Impl
{
    int nThreads = 0;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    AVRational timeBase{0, 1};
    AVRational frameDuration{0, 1}; // one frame, in seconds
    qint64 streamStartTs = 0;      // the stream's first time stamp
    qint64 start = 0;

    bool flushing = false;
    bool ended = false;
    bool pending = false;       // `frame` holds a decoded frame not handed out yet
    qint64 pendingNumber = -1;
    qint64 lastNumber = -1;     // the number of the last frame decoded
    bool positioned = false;    // the decoder stands in the stream where lastNumber says

    ~Impl() { close(); }

    // Works on a half-opened clip too, because the freeing functions accept null. The FFmpeg calls
    // that take a pointer's address also set it to null; sws_freeContext does not, so sws is
    // cleared by hand.
    void close()
    {
        sws_freeContext(sws);
        sws = nullptr;
        avcodec_free_context(&codec);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avformat_close_input(&format);
        stream = -1;
        pending = false;
        positioned = false;
    }

    // Turns a time stamp into a frame number, rounding to the nearest. With a time base of 1/1000,
    // 25 frames a second and a stream starting at 0, stamp 79 is 1.975 frames and becomes 2. A
    // frame without a stamp counts as the one after the last decoded.
    qint64 numberOf(const AVFrame* f) const
    {
        const qint64 ts = f->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE)
            return lastNumber + 1;
        return start + av_rescale_q_rnd(ts - streamStartTs, timeBase, frameDuration,
                                        AVRounding(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    }

    // The next decoded frame into `frame`; false at the end of the stream or
    // on a decoding error.
    bool decodeNext()
    {
        while (true) {
            // Frames the decoder already holds are taken before more input is sent; EAGAIN means
            // it needs another packet.
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0) {
                pendingNumber = numberOf(frame);
                lastNumber = pendingNumber;
                pending = true;
                return true;
            }
            if (received == AVERROR_EOF || ended)
                return false;
            if (received != AVERROR(EAGAIN))
                return false;
            if (flushing) {
                ended = true;
                return false;
            }
            if (!sendNextPacket())
                return false;
        }
    }

    bool sendNextPacket()
    {
        while (true) {
            const int read = av_read_frame(format, packet);
            if (read < 0) {
                // End of file and a read error both lead here. The null packet puts the decoder
                // into draining, so that it hands out the frames it was still holding back.
                flushing = true;
                return avcodec_send_packet(codec, nullptr) == 0;
            }
            if (packet->stream_index != stream) {
                av_packet_unref(packet);
                continue;
            }
            const int sent = avcodec_send_packet(codec, packet);
            // The packet is released whether or not the decoder took it; the decoder keeps its own
            // reference to the data it needs.
            av_packet_unref(packet);
            // A broken packet costs its frame, not the rest of the clip.
            if (sent == 0 || sent == AVERROR_INVALIDDATA)
                return true;
            return false;
        }
    }

    // Lands on a key frame at or before n, so Frame still has to decode and drop the frames up to
    // n.
    void seekTo(qint64 n)
    {
        const qint64 ts = streamStartTs + av_rescale_q(n - start, frameDuration, timeBase);
        av_seek_frame(format, stream, ts, AVSEEK_FLAG_BACKWARD);
        // Frames from the old position must not mix with the new ones; flushing also ends
        // draining, so a clip read to its end can be read again.
        avcodec_flush_buffers(codec);
        flushing = false;
        ended = false;
        pending = false;
        lastNumber = n - 1;
        positioned = true;
    }

    QByteArray packed(qint32 width, qint32 height)
    {
        // Rounds a row up to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels and a
        // stride of 16.
        const qint32 stride = (width * 3 + 3) & ~3;
        const qint64 sizeImage = qint64(stride) * height;
        QByteArray out = cDIB::InfoHeader(width, height, 24, quint32(sizeImage));
        out.resize(cDIB::kSizeInfoHeader + sizeImage);
        // Reuses the context while sizes and pixel format stay the same, otherwise frees it and
        // makes another, so the result must be stored back in sws.
        sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format), width, height,
                                   AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws)
            return {};
        // Bottom-up rows: the last row of the buffer is the picture's first.
        uint8_t* bottomRow = reinterpret_cast<uint8_t*>(out.data()) + cDIB::kSizeInfoHeader + sizeImage - stride;
        uint8_t* dst[4] = {bottomRow, nullptr, nullptr, nullptr};
        // The negative stride makes the scaler step backwards: with 3 rows of 16 bytes, the
        // picture's rows go to offsets 32, 16 and 0 of the pixel data.
        const int dstStride[4] = {-stride, 0, 0, 0};
        if (sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride) != height)
            return {};
        return out;
    }
};

FrameSource::FrameSource(int nThreads) : d(std::make_unique<Impl>())
{
    // The libraries' own notes (a guessed format, a damaged packet) would
    // go to the terminal; what matters reaches the caller as a result.
    static const bool quiet = [] {
        // This setting holds for the whole process, so it is made once, by the first FrameSource
        // constructed.
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    Q_UNUSED(quiet);
    d->nThreads = nThreads;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
FrameSource::~FrameSource() = default;

bool FrameSource::Open(const QString& sPath)
{
    Close();
    if (avformat_open_input(&d->format, QFile::encodeName(sPath).constData(), nullptr, nullptr) != 0)
        return false;
    if (avformat_find_stream_info(d->format, nullptr) < 0)
        return false;
    for (unsigned i = 0; i < d->format->nb_streams && d->stream < 0; ++i)
        if (d->format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            d->stream = int(i);
    if (d->stream < 0)
        return false;
    const AVStream* s = d->format->streams[d->stream];
    m_width = s->codecpar->width;
    m_height = s->codecpar->height;
    if (m_width <= 0 || m_height <= 0)
        return false;
    d->timeBase = s->time_base;
    // The average rate is preferred, then r_frame_rate; if neither is usable, one tick of the time
    // base counts as one frame.
    AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = av_inv_q(s->time_base);
    d->frameDuration = av_inv_q(rate);
    d->streamStartTs = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
    m_start = av_rescale_q(d->streamStartTs, d->timeBase, d->frameDuration);
    d->start = m_start;
    // The stream's own frame count comes first, then its duration, then the container's, which is
    // in microseconds: 10,000,000 at 25 frames a second gives 250. With -1, Frame checks no upper
    // bound.
    if (s->nb_frames > 0)
        m_length = s->nb_frames;
    else if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
        m_length = av_rescale_q(s->duration, d->timeBase, d->frameDuration);
    else if (d->format->duration != AV_NOPTS_VALUE && d->format->duration > 0)
        m_length = av_rescale_q(d->format->duration, AV_TIME_BASE_Q, d->frameDuration);
    else
        m_length = -1;
    return true;
}

bool FrameSource::OpenDecompressor()
{
    if (d->stream < 0)
        return false;
    const AVStream* s = d->format->streams[d->stream];
    const AVCodec* decoder = avcodec_find_decoder(s->codecpar->codec_id);
    if (!decoder)
        return false;
    d->codec = avcodec_alloc_context3(decoder);
    if (!d->codec || avcodec_parameters_to_context(d->codec, s->codecpar) < 0)
        return false;
    // The thread count has to be set before avcodec_open2, which sets up the threads.
    d->codec->thread_count = d->nThreads;
    if (avcodec_open2(d->codec, decoder, nullptr) < 0)
        return false;
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    if (!d->packet || !d->frame)
        return false;
    // Makes Start() the next expected frame, so reading from the beginning needs no seek.
    d->lastNumber = m_start - 1;
    d->positioned = true;
    return true;
}

void FrameSource::Close()
{
    d->close();
    m_start = m_length = -1;
    m_width = m_height = 0;
}

// Uses the same row rounding as packed; the two must change together.
qint64 FrameSource::SizeImage() const
{
    return qint64((m_width * 3 + 3) & ~3) * m_height;
}

QByteArray FrameSource::Frame(qint64 n)
{
    if (!d->codec || n < m_start || (m_length >= 0 && n >= m_start + m_length))
        return {};
    // A frame decoded but not handed out is still available, so it counts as the next one.
    const qint64 next = d->pending ? d->pendingNumber : d->lastNumber + 1;
    // With next at 10, frame 58 is reached by decoding on, while 59 or 9 causes a seek.
    if (!d->positioned || n < next || n - next > kDecodeAhead)
        d->seekTo(n);
    while (true) {
        if (!d->pending && !d->decodeNext())
            return {};
        if (d->pendingNumber < n) {
            d->pending = false;
            continue;
        }
        // The stream has no frame n. The later frame stays pending: if 5 was asked for and 6 came,
        // this call returns empty and Frame(6) then gets it without decoding again.
        if (d->pendingNumber > n)
            return {};
        d->pending = false;
        return d->packed(m_width, m_height);
    }
}
