/*
 * Opens a media file with libavformat, decodes its video stream frame by frame and turns a chosen
 * frame into an upright, scaled RGBA picture. The constructor does all the opening; a failure
 * there leaves an unopened reader with an error text. A frame call sets a deadline, seeks back to
 * a key frame, pulls frames through State::nextFrame, converts one with State::picture and lifts
 * the deadline. The contexts, frame and packet in State are reused from call to call, so calls
 * share one read position and must not overlap.
 */
#include "extract/libraries/MediaReader.h"

#include "Platform/ReadableFile.h"
#include "extract/libraries/LibraryBuffers.h"
#include "extract/libraries/LibraryMessages.h"
#include "extract/libraries/MediaStreamProbe.h"

#include <QFile>
#include <QTransform>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <cmath>

namespace {

// By default any single open, seek or frame read that takes longer than this
// is given up: a damaged file must not hold the indexing thread.
constexpr auto defaultOperationLimit = std::chrono::milliseconds(30'000);
// Decoding forward to an exact frame stops after this many frames (a file with
// no key frames would otherwise be decoded from its start).
constexpr int longestDecodeRun = 5000;

QString averror(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// FFmpeg's free functions take the address of a pointer and null it; here that is the deleter's
// own copy.
struct FormatClose { void operator()(AVFormatContext* f) const { avformat_close_input(&f); } };
struct CodecFree { void operator()(AVCodecContext* c) const { avcodec_free_context(&c); } };
struct FrameFree { void operator()(AVFrame* f) const { av_frame_free(&f); } };
struct PacketFree { void operator()(AVPacket* p) const { av_packet_free(&p); } };
struct ScaleFree { void operator()(SwsContext* s) const { sws_freeContext(s); } };

}  // namespace

// libavformat keeps a raw pointer to this object for its interrupt callback, so it lives on the
// heap at a fixed address for as long as the format context does.
struct MediaReader::State {
    std::unique_ptr<AVFormatContext, FormatClose> format;
    std::unique_ptr<AVCodecContext, CodecFree> codec;
    std::unique_ptr<AVFrame, FrameFree> frame{av_frame_alloc()};
    std::unique_ptr<AVPacket, PacketFree> packet{av_packet_alloc()};
    std::unique_ptr<SwsContext, ScaleFree> scaler;
    QString error;
    // Stays -1 unless a decoder was opened for the stream, so hasVideo() also vouches for `codec`.
    int videoStream = -1;
    bool audio = false;
    int turns = 0;
    int seekCount = 0;
    int decodedCount = 0;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::chrono::milliseconds operationLimit = defaultOperationLimit;

    // libavformat polls this while it waits for input; a 1 makes the running call give up with an
    // error. With the deadline at max() it never does.
    static int interrupted(void* opaque) {
        return std::chrono::steady_clock::now() > static_cast<State*>(opaque)->deadline ? 1 : 0;
    }
    void startOperation() { deadline = std::chrono::steady_clock::now() + operationLimit; }

    // Valid only when videoStream is not negative; the public frame methods check hasVideo()
    // first.
    AVStream* stream() const { return format->streams[videoStream]; }

    // Counts from the stream's own start. With a time base of 1/90000 and a start of 9000,
    // timestamp 189000 gives 180000 / 90000 = 2 seconds.
    double seconds(int64_t timestamp) const {
        const AVStream* s = stream();
        if (s->start_time != AV_NOPTS_VALUE) timestamp -= s->start_time;
        return double(timestamp) * av_q2d(s->time_base);
    }

    // Decodes the next frame of the video stream into `frame`; false at the
    // end or on an error.
    bool nextFrame() {
        // Asks the decoder first and feeds it a packet only when it wants more, because one packet
        // may yield no frame or several.
        for (;;) {
            const int received = avcodec_receive_frame(codec.get(), frame.get());
            if (received == 0) {
                ++decodedCount;
                return true;
            }
            if (received != AVERROR(EAGAIN)) return false;
            const int read = av_read_frame(format.get(), packet.get());
            if (read < 0) {
                // Only one drained frame is taken here; later calls get the others from the
                // receive at the top of the loop, until the decoder reports its end.
                avcodec_send_packet(codec.get(), nullptr);  // drain what the decoder holds
                const int last = avcodec_receive_frame(codec.get(), frame.get());
                if (last == 0) ++decodedCount;
                if (last != 0) error = averror(read == AVERROR_EOF ? last : read);
                return last == 0;
            }
            if (packet->stream_index == videoStream) {
                const int sent = avcodec_send_packet(codec.get(), packet.get());
                // A damaged packet is skipped and decoding goes on with the next one; other errors
                // end the read.
                if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                    av_packet_unref(packet.get());
                    error = averror(sent);
                    return false;
                }
            }
            // Packets of other streams are dropped here too; the packet must be empty before the
            // next read fills it.
            av_packet_unref(packet.get());
        }
    }

    double frameTime() const { return frameTime(frame.get()); }
    double frameTime(const AVFrame* frame) const {
        const int64_t ts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
        // A frame without any timestamp counts as time 0.
        if (ts == AV_NOPTS_VALUE) return 0;
        return seconds(ts);
    }

    // The reverse of seconds(): with a time base of 1/90000 and a start of 9000, a target of 2
    // seconds becomes 180000 + 9000 = 189000. The backward flag asks for a key frame at or before
    // that, from which decoding can start.
    bool seek(double target) {
        const AVStream* s = stream();
        int64_t ts = int64_t(std::floor(target / av_q2d(s->time_base)));
        if (s->start_time != AV_NOPTS_VALUE) ts += s->start_time;
        ++seekCount;
        const int result = av_seek_frame(format.get(), videoStream, ts, AVSEEK_FLAG_BACKWARD);
        // Drops frames held from the old position and ends a drained state; without it the next
        // receive could return an old frame or the end of the stream.
        avcodec_flush_buffers(codec.get());
        if (result < 0) {
            // Some files only seek by bytes or not at all: start again from the top.
            if (av_seek_frame(format.get(), videoStream, s->start_time != AV_NOPTS_VALUE ? s->start_time : 0,
                              AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0) {
                error = averror(result);
                return false;
            }
            avcodec_flush_buffers(codec.get());
        }
        return true;
    }

    QImage picture(int maxPixel) { return picture(frame.get(), maxPixel); }
    // Takes the frame as an argument so that exactFrame() can convert one it has set aside. For
    // 720x576 with pixels of 16:15 the display width is 768; a maxPixel of 256 scales by a third,
    // to 256x192. Pictures are never enlarged to reach maxPixel.
    QImage picture(const AVFrame* frame, int maxPixel) {
        const int w = frame->width, h = frame->height;
        if (w <= 0 || h <= 0) return QImage();
        // Honour non-square pixels so the picture has its display proportions.
        double displayW = w;
        const AVRational sar = frame->sample_aspect_ratio.num > 0 ? frame->sample_aspect_ratio : stream()->sample_aspect_ratio;
        if (sar.num > 0 && sar.den > 0) displayW = w * av_q2d(sar);
        double scale = 1;
        const double longer = std::max(displayW, double(h));
        if (maxPixel > 0 && longer > maxPixel) scale = maxPixel / longer;
        // At least one pixel, so a very thin picture does not round down to an empty one.
        const int outW = std::max(1, int(std::lround(displayW * scale)));
        const int outH = std::max(1, int(std::lround(h * scale)));
        // The call reuses the old scaler when sizes and format are unchanged, and otherwise frees
        // it and makes another. Ownership therefore has to be released to it and its answer taken
        // back.
        scaler.reset(sws_getCachedContext(scaler.release(), w, h, AVPixelFormat(frame->format), outW, outH,
                                          AV_PIX_FMT_RGBA, SWS_AREA, nullptr, nullptr, nullptr));
        if (!scaler) return QImage();
        QImage image = LibraryBuffers::picture(QSize(outW, outH), QImage::Format_RGBA8888);
        if (image.isNull()) return QImage();
        uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        if (sws_scale(scaler.get(), frame->data, frame->linesize, 0, h, planes, strides) <= 0) return QImage();
        // Turning comes after scaling, so 256x192 becomes 192x256 on a quarter turn and the longer
        // side still fits.
        if (turns != 0) image = image.transformed(QTransform().rotate(90.0 * turns));
        return image;
    }
};

MediaReader::MediaReader(const QString& path) : MediaReader(path, defaultOperationLimit) {}

MediaReader::MediaReader(const QString& path, std::chrono::milliseconds operationLimit)
    : m(std::make_unique<State>()) {
    m->operationLimit = operationLimit;
    LibraryMessages::install();
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        m->error = QStringLiteral("out of memory");
        return;
    }
    // Set before the open call, so that the deadline covers opening as well.
    raw->interrupt_callback = {&State::interrupted, m.get()};
    m->startOperation();
    // The input is reopened by libavformat through the checked descriptor.
    const ReadableFile file(path);
    if (!file.isOpen()) {
        avformat_free_context(raw);
        m->error = file.error();
        return;
    }
    AVDictionary* options = nullptr;
    // Limits libavformat to local files, so a playlist or a reference inside the file cannot make
    // it open a network address.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avformat_open_input(&raw, file.libraryPath().constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        m->error = averror(opened);
        return;  // avformat_open_input frees the context on failure
    }
    // From here m->format owns the context and `raw` is just a shorter name for it.
    m->format.reset(raw);
    const int found = avformat_find_stream_info(raw, nullptr);
    if (found < 0) {
        m->error = averror(found);
        m->format.reset();
        return;
    }
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        const AVStream* s = raw->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) m->audio = true;
    }
    const AVCodec* decoder = nullptr;
    const int best = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    // A file without a usable video stream still counts as open, so its duration and audio can be
    // asked for.
    if (best >= 0 && decoder && !(raw->streams[best]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        AVStream* s = raw->streams[best];
        std::unique_ptr<AVCodecContext, CodecFree> codec(avcodec_alloc_context3(decoder));
        if (codec && avcodec_parameters_to_context(codec.get(), s->codecpar) >= 0) {
            // One decoding thread: indexing runs several files side by side.
            codec->thread_count = 1;
            // The codec and the stream index are stored together, and only after the decoder has
            // opened.
            if (avcodec_open2(codec.get(), decoder, nullptr) >= 0) {
                m->codec = std::move(codec);
                m->videoStream = best;
            }
        }
        m->turns = MediaStreamProbe::quarterTurns(s);
    }
    // Lifts the deadline; left in place it would pass and make later reads outside a timed call
    // give up.
    m->deadline = std::chrono::steady_clock::time_point::max();
}

MediaReader::~MediaReader() = default;

bool MediaReader::isOpen() const { return bool(m->format); }
const QString& MediaReader::error() const { return m->error; }
bool MediaReader::hasAudio() const { return m->audio; }
bool MediaReader::hasVideo() const { return m->videoStream >= 0; }
int MediaReader::quarterTurns() const { return m->turns; }
int MediaReader::seeks() const { return m->seekCount; }
int MediaReader::framesDecoded() const { return m->decodedCount; }

std::optional<double> MediaReader::duration() const {
    if (!m->format) return std::nullopt;
    return MediaStreamProbe::duration(m->format.get());
}

std::optional<MediaReader::Frame> MediaReader::keyFrame(double seconds, int maxPixel) {
    // NaN or infinity could not be turned into a timestamp in seek().
    if (!hasVideo() || !std::isfinite(seconds)) return std::nullopt;
    m->startOperation();
    std::optional<Frame> result;
    // After the backward seek the first frame out of the decoder is taken as it is, without
    // comparing its time.
    if (m->seek(seconds) && m->nextFrame()) {
        Frame f{m->picture(maxPixel), m->frameTime()};
        if (!f.image.isNull()) result = std::move(f);
    }
    m->deadline = std::chrono::steady_clock::time_point::max();
    return result;
}

std::optional<MediaReader::Frame> MediaReader::frameWithin(double seconds, double tolerance, int maxPixel) {
    if (!hasVideo() || !std::isfinite(seconds)) return std::nullopt;
    m->startOperation();
    std::optional<Frame> result;
    // Stays true when the seek fails, the frames run out or the run limit is reached. A frame that
    // was found but could not be converted clears it, so the call then returns nothing instead of
    // decoding again.
    bool ended = true;
    if (m->seek(seconds)) {
        // From the key frame before the moment, the first frame that starts
        // inside the window; only that one is converted.
        for (int decoded = 0; decoded < longestDecodeRun && m->nextFrame(); ++decoded) {
            // For 10 seconds, a tolerance of 0.5 and a key frame at 8 with 25 frames a second, the
            // frames up to 9.48 are decoded and dropped, and 9.52 is taken.
            if (m->frameTime() >= seconds - tolerance) {
                ended = false;
                Frame f{m->picture(maxPixel), m->frameTime()};
                if (!f.image.isNull()) result = std::move(f);
                break;
            }
        }
    }
    m->deadline = std::chrono::steady_clock::time_point::max();
    // A moment past the last frame: the last frame there is.
    if (!result && ended) return exactFrame(seconds, maxPixel);
    return result;
}

std::optional<MediaReader::Frame> MediaReader::exactFrame(double seconds, int maxPixel) {
    if (!hasVideo() || !std::isfinite(seconds)) return std::nullopt;
    m->startOperation();
    std::optional<Frame> result;
    // With frames at 0.00, 0.04 and 0.08 and a target of 0.05, the first two are kept in turn,
    // 0.08 ends the walk and 0.04 is returned.
    if (m->seek(seconds)) {
        // Hold on to the last frame that starts at or before the target; the
        // first frame after it ends the walk. Only the chosen one is converted.
        std::unique_ptr<AVFrame, FrameFree> kept(av_frame_alloc());
        bool haveKept = false;
        // Absorbs rounding in the conversion to seconds, so a frame meant to start exactly at the
        // target is not taken for a later one.
        const double tolerance = 1e-6;
        for (int decoded = 0; kept && decoded < longestDecodeRun && m->nextFrame(); ++decoded) {
            if (m->frameTime() > seconds + tolerance) {
                // When even the first frame starts after the target, it is the nearest there is
                // and is used.
                if (!haveKept) {
                    av_frame_move_ref(kept.get(), m->frame.get());
                    haveKept = true;
                }
                break;
            }
            // av_frame_move_ref overwrites its destination without freeing it, so the older frame
            // has to be let go first. The move leaves m->frame empty for the next decode.
            av_frame_unref(kept.get());
            av_frame_move_ref(kept.get(), m->frame.get());
            haveKept = true;
        }
        // Also reached when the stream ended or the run limit stopped the walk; the last kept
        // frame is then the answer.
        if (haveKept) {
            Frame f{m->picture(kept.get(), maxPixel), m->frameTime(kept.get())};
            if (!f.image.isNull()) result = std::move(f);
        }
    }
    m->deadline = std::chrono::steady_clock::time_point::max();
    return result;
}
