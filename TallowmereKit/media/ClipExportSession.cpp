// The encoding session: the output file (muxer, encoders, +faststart), the
// per-piece decode loop that turns source frames into the output's constant
// rate and source sound into 48 kHz stereo, and the stream copy of the
// lossless path. Every FFmpeg object is owned by a small holder, so every
// way out frees it; the scratch file is removed by the caller of both paths.
// The scratch clip is claimed (ClaimedFile) for the run, so the leftover of a
// killed export can be told from a running one's and swept.
#include "media/ClipExportSession.h"

#include "Platform/ClaimedFile.h"
#include "Platform/PathText.h"
#include "Platform/SystemError.h"
#include "documents/ExportPublication.h"
#include "extract/libraries/FFmpegInput.h"
#include "extract/libraries/LibraryBuffers.h"
#include "extract/libraries/MediaStreamProbe.h"
#include "index/SafeSpecManager.h"
#include "media/ExportFraming.h"
#include "media/ExportTracks.h"
#include "media/LoudnessLevel.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <QPainter>
#include <QTransform>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

// Times in seconds become sample counts by this factor throughout: 2.5 s is 120000 samples. The
// encoder's rate and time base, the resampler's output and the piece ends all use it, so they stay
// in step.
constexpr int audioRate = 48000;
// A whole export of a long file may take hours; the bound only stops a
// stalled file from holding the worker for ever.
constexpr std::chrono::hours inputLimit{12};

// FFmpeg's free functions in these holders take the address of a pointer and null it. Here that
// nulls just the parameter's copy, which is enough because unique_ptr has already let go of it.
struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrFree {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct SwsFree {
    void operator()(SwsContext* c) const { sws_freeContext(c); }
};
struct FifoFree {
    void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;

// av_strerror writes a generic text even for a code it doesn't know, so the result can go straight
// into an outcome's message.
QString describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

ExportOutcome failed(const QString& message) { return {ExportOutcome::Kind::failed, {}, message}; }
ExportOutcome incompatible(const QString& message) { return {ExportOutcome::Kind::incompatible, {}, message}; }
ExportOutcome cancelledOutcome() { return {ExportOutcome::Kind::cancelled, {}, {}}; }

// "ipod" is FFmpeg's name for its M4A muxer. The return after the switch covers a value outside
// the enum.
const char* muxerName(ExportContainer container) {
    switch (container) {
    case ExportContainer::m4a: return "ipod";
    case ExportContainer::mov: return "mov";
    case ExportContainer::mp4: return "mp4";
    }
    return "mp4";
}

// FFmpeg calls this during blocking reads and writes, and a non-zero answer makes the running call
// fail. `opaque` must point to a std::atomic<bool> that outlives the context. Cancelled I/O
// therefore comes back as an ordinary error code, which is why callers look at the flag before
// they report an error.
int interruptWhenCancelled(void* opaque) { return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0; }

// The muxer and its file.
struct OutputFile {
    AVFormatContext* context = nullptr;
    // avformat_free_context doesn't close the file, so that comes first. No trailer is written
    // here: a way out before av_write_trailer leaves an unfinished scratch file, which the caller
    // discards.
    ~OutputFile() {
        if (!context) return;
        if (context->pb) avio_closep(&context->pb);
        avformat_free_context(context);
    }
    // Returns an empty string on success, otherwise the message for the user.
    QString open(const QString& path, ExportContainer container, std::atomic<bool>* cancelled) {
        // The muxer keeps the name: the index is moved to the front by reading the file again.
        const QByteArray name = QFile::encodeName(path);
        if (avformat_alloc_output_context2(&context, nullptr, muxerName(container), name.constData()) < 0 || !context)
            return QStringLiteral("Failed to initialize video export session.");
        // Set before the file is opened, because avio_open2 gets this same callback and a cancel
        // must be able to stop the opening too.
        context->interrupt_callback.callback = &interruptWhenCancelled;
        context->interrupt_callback.opaque = cancelled;
        const int opened = avio_open2(&context->pb, name.constData(), AVIO_FLAG_WRITE, &context->interrupt_callback, nullptr);
        if (opened < 0) return describe(opened);
        return {};
    }
    // Call it after every stream has been added and before the first packet. The muxer may replace
    // each stream's time base here, so packet times have to be rescaled with the value read
    // afterwards.
    int writeHeader() {
        AVDictionary* options = nullptr;
        av_dict_set(&options, "movflags", "+faststart", 0);
        const int result = avformat_write_header(context, &options);
        // avformat_write_header leaves the options it didn't use in the dictionary, so it is freed
        // whether or not the call succeeded.
        av_dict_free(&options);
        return result;
    }
};

// Cover art is also stored as a video stream, marked as an attached picture. Without the second
// test a song with a cover would be exported as a film.
bool isPicture(const AVStream* stream) {
    return stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
}

// Returns -1 when there is no stream of the type. If FFmpeg's choice for video turns out to be
// cover art, the first real picture stream is taken instead.
int bestStream(AVFormatContext* context, AVMediaType type) {
    const int index = av_find_best_stream(context, type, -1, -1, nullptr, 0);
    if (index < 0) return -1;
    if (type == AVMEDIA_TYPE_VIDEO && !isPicture(context->streams[index])) {
        for (unsigned i = 0; i < context->nb_streams; ++i)
            if (isPicture(context->streams[i])) return int(i);
        return -1;
    }
    return index;
}

// An empty result means that the stream can't be decoded. The callers carry on without it: a
// picture becomes black and a sound track is left out of the mix.
Codec openDecoder(const AVStream* stream) {
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) return {};
    Codec codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0) return {};
    codec->thread_count = 2;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return {};
    return codec;
}

// The facts the output's streams are made from.
struct Plan {
    // `render` and `rate` count only when `picture` is true; encode then fills them from the first
    // piece that has a picture.
    bool picture = false;
    bool sound = false;
    QSize render;
    int rate = 30;
};

// Sends one frame (or the end, for null) through an encoder and writes its packets.
int encodeAndWrite(AVCodecContext* encoder, AVStream* stream, AVFormatContext* output, const AVFrame* frame,
                   AVPacket* packet) {
    // The loop below takes out every finished packet after each send, so the encoder has room for
    // the next frame. EAGAIN there means it wants more input, and EOF that it is drained; both are
    // a normal end.
    int result = avcodec_send_frame(encoder, frame);
    if (result < 0 && result != AVERROR_EOF) return result;
    for (;;) {
        result = avcodec_receive_packet(encoder, packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return 0;
        if (result < 0) return result;
        // The encoder counts in its own units and the muxer may have chosen finer ones. With 1/30
        // and 1/15360, frame 3 becomes time 1536.
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        result = av_interleaved_write_frame(output, packet);
        av_packet_unref(packet);
        if (result < 0) return result;
    }
}

// The picture side of the output: one upright, framed, captioned picture per
// output frame, at a constant rate.
class PictureWriter {
public:
    // Borrowed pointers: m_codec owns the encoder and the muxer's context owns the stream. The
    // writer must therefore not be used once the OutputFile is gone.
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    // Counts on over all pieces and is also the time stamp of the next frame, in units of 1/rate.
    std::int64_t nextIndex = 0;

    PictureWriter(Codec codec, AVStream* out, QSize render, int rate, QImage overlay)
        : m_codec(std::move(codec)), m_render(render), m_rate(rate), m_overlay(std::move(overlay)) {
        encoder = m_codec.get();
        stream = out;
        m_frame.reset(av_frame_alloc());
        m_frame->format = encoder->pix_fmt;
        m_frame->width = render.width();
        m_frame->height = render.height();
        LibraryBuffers::allocateFrame(m_frame.get());
        m_packet.reset(av_packet_alloc());
        m_black = QImage(render, QImage::Format_RGB32);
        m_black.fill(Qt::black);
        // The caption is drawn on the black picture once, here, because black frames go to write
        // without passing through compose.
        if (!m_overlay.isNull()) {
            QPainter painter(&m_black);
            painter.drawImage(0, 0, m_overlay);
        }
    }

    // Worked out from the index each time rather than summed, so no rounding error builds up over
    // a long export. At rate 30, index 45 is 1.5 s.
    double timeOf(std::int64_t index) const { return double(index) / m_rate; }

    // The upright, filled and captioned picture of a decoded frame.
    QImage compose(const AVFrame* source, int quarterTurns) {
        // Scales first, then turns, then crops the middle. A 1920x1080 frame with one quarter turn
        // is displayed as 1080x1920; for a 1080x1080 output at scale 1 it is turned upright and
        // 420 rows are cut off at the top and at the bottom. Where no picture can be made, the
        // black one is returned and the export goes on.
        const QSize stored(source->width, source->height);
        const QSize displayed = ExportFraming::displayedSize(stored, quarterTurns);
        const ExportFraming::Placement placement = ExportFraming::aspectFill(displayed, m_render);
        // The 1e-6 keeps floating-point noise from adding a row: 1080.0000001 stays 1080 instead
        // of becoming 1081. The maximum with the output size makes sure that the crop below never
        // reaches outside the image.
        QSize upright(std::max(m_render.width(), int(std::ceil(displayed.width() * placement.scale - 1e-6))),
                      std::max(m_render.height(), int(std::ceil(displayed.height() * placement.scale - 1e-6))));
        // The scaling happens before the turn, so for an odd number of quarter turns width and
        // height are swapped here: an upright 1080x1920 is scaled as 1920x1080.
        const QSize scaled = quarterTurns % 2 ? upright.transposed() : upright;
        QImage image = LibraryBuffers::picture(scaled, QImage::Format_RGB32);
        if (image.isNull()) return m_black;
        // sws_getCachedContext either gives back the old context or frees it and makes a new one.
        // The holder must release its pointer first, or the old context would be freed twice.
        m_toPicture.reset(sws_getCachedContext(m_toPicture.release(), source->width, source->height,
                                               AVPixelFormat(source->format), scaled.width(), scaled.height(),
                                               AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!m_toPicture) return m_black;
        std::uint8_t* planes[1] = {image.bits()};
        const int strides[1] = {int(image.bytesPerLine())};
        sws_scale(m_toPicture.get(), source->data, source->linesize, 0, source->height, planes, strides);
        if (quarterTurns != 0) image = image.transformed(QTransform().rotate(90.0 * quarterTurns));
        // Takes the centre of what sticks out in one direction or the other; an image that already
        // has the output's size is left alone.
        if (image.size() != m_render) {
            const int x = std::clamp(int((image.width() - m_render.width()) / 2), 0, image.width() - m_render.width());
            const int y = std::clamp(int((image.height() - m_render.height()) / 2), 0, image.height() - m_render.height());
            image = image.copy(x, y, m_render.width(), m_render.height());
        }
        if (!m_overlay.isNull()) {
            QPainter painter(&image);
            painter.drawImage(0, 0, m_overlay);
        }
        return image;
    }

    const QImage& black() const { return m_black; }

    // Whether a decoded frame goes to the encoder as it is: upright, the
    // frame's own size, nothing drawn over it.
    bool passesStraight(const AVFrame* source, int quarterTurns) const {
        // In these cases compose would change nothing in the picture, so the detour through an RGB
        // image and back can be spared.
        return quarterTurns == 0 && m_overlay.isNull() && QSize(source->width, source->height) == m_render;
    }

    // One output frame straight from a decoded one (one conversion, no picture in between).
    int writeSource(const AVFrame* source, AVFormatContext* output) {
        m_straight.reset(sws_getCachedContext(m_straight.release(), source->width, source->height,
                                              AVPixelFormat(source->format), m_render.width(), m_render.height(),
                                              encoder->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!m_straight) return AVERROR(EINVAL);
        // The encoder may still hold a reference to the buffer of an earlier frame. This gives the
        // frame a buffer of its own in that case; writing into the shared one would change a
        // picture that is still waiting to be encoded.
        const int writable = av_frame_make_writable(m_frame.get());
        if (writable < 0) return writable;
        sws_scale(m_straight.get(), source->data, source->linesize, 0, source->height, m_frame->data, m_frame->linesize);
        m_frame->pts = nextIndex++;
        return encodeAndWrite(encoder, stream, output, m_frame.get(), m_packet.get());
    }

    // Expects a picture that already has its caption, from compose or black. The index advances
    // with each frame handed over, so one picture written five times fills five output frames.
    int write(const QImage& picture, AVFormatContext* output) {
        m_toEncoder.reset(sws_getCachedContext(m_toEncoder.release(), picture.width(), picture.height(), AV_PIX_FMT_BGRA,
                                               m_render.width(), m_render.height(), encoder->pix_fmt, SWS_BICUBIC,
                                               nullptr, nullptr, nullptr));
        if (!m_toEncoder) return AVERROR(EINVAL);
        const int writable = av_frame_make_writable(m_frame.get());
        if (writable < 0) return writable;
        // libswscale reads its source in whole blocks too.
        const QImage source = LibraryBuffers::copy(picture, QImage::Format_RGB32);
        if (source.isNull()) return AVERROR(ENOMEM);
        const std::uint8_t* planes[1] = {source.constBits()};
        const int strides[1] = {int(source.bytesPerLine())};
        sws_scale(m_toEncoder.get(), planes, strides, 0, source.height(), m_frame->data, m_frame->linesize);
        m_frame->pts = nextIndex++;
        return encodeAndWrite(encoder, stream, output, m_frame.get(), m_packet.get());
    }

    // A missing frame tells the encoder that the end is reached and brings out the packets it held
    // back. It takes no frames after that, so this comes after the last piece.
    int finish(AVFormatContext* output) { return encodeAndWrite(encoder, stream, output, nullptr, m_packet.get()); }

private:
    Codec m_codec;
    QSize m_render;
    int m_rate;
    QImage m_overlay;
    QImage m_black;
    Frame m_frame;
    Packet m_packet;
    // Each kind of conversion keeps its own context, so switching between them doesn't force a
    // costly rebuild; only a change of source size or format does.
    std::unique_ptr<SwsContext, SwsFree> m_toPicture;
    std::unique_ptr<SwsContext, SwsFree> m_toEncoder;
    std::unique_ptr<SwsContext, SwsFree> m_straight;
};

// The sound side: 48 kHz stereo float samples queued in order, levelled per
// piece, cut into the encoder's frames.
class SoundWriter {
public:
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    std::int64_t queued = 0;  // samples handed over so far (the output's sound length)

    SoundWriter(Codec codec, AVStream* out) : m_codec(std::move(codec)) {
        encoder = m_codec.get();
        stream = out;
        // PCM encoders report 0, which means any size will do; the sound is then cut into blocks
        // of 1024 samples.
        m_frameSize = encoder->frame_size > 0 ? encoder->frame_size : 1024;
        // Room for four frames to begin with; the queue grows by itself when a larger block is
        // written.
        m_fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, m_frameSize * 4));
        m_frame.reset(av_frame_alloc());
        m_packet.reset(av_packet_alloc());
    }

    // Queues planar float stereo samples; writes every whole frame.
    int push(float* left, float* right, int count, AVFormatContext* output) {
        if (count <= 0) return 0;
        // The queue copies the samples, so the caller may reuse its buffers as soon as this
        // returns.
        void* planes[2] = {left, right};
        if (av_audio_fifo_write(m_fifo.get(), planes, count) < count) return AVERROR(ENOMEM);
        queued += count;
        return drain(output, false);
    }

    int pushSilence(std::int64_t count, AVFormatContext* output) {
        // The same zeros serve both channels, and they are handed over in blocks to keep memory
        // small however long the gap is: 10000 samples go out as 4096, 4096 and 1808.
        std::vector<float> zeros(4096, 0.0f);
        while (count > 0) {
            const int now = int(std::min<std::int64_t>(count, std::int64_t(zeros.size())));
            if (const int result = push(zeros.data(), zeros.data(), now, output); result < 0) return result;
            count -= now;
        }
        return 0;
    }

    int finish(AVFormatContext* output) {
        // The short remainder has to be encoded before the encoder is told that the end is
        // reached, since it refuses frames afterwards.
        if (const int result = drain(output, true); result < 0) return result;
        return encodeAndWrite(encoder, stream, output, nullptr, m_packet.get());
    }

private:
    // Without `all`, fewer than m_frameSize samples stay queued for the next push, so the seam
    // between two pieces doesn't produce a short frame in mid-stream. With a frame size of 1024
    // and 2500 samples queued, two frames go out and 452 samples wait.
    int drain(AVFormatContext* output, bool all) {
        while (av_audio_fifo_size(m_fifo.get()) >= m_frameSize ||
               (all && av_audio_fifo_size(m_fifo.get()) > 0)) {
            int count = std::min(m_frameSize, av_audio_fifo_size(m_fifo.get()));
            // A short last frame is padded when the encoder wants whole ones.
            const bool pad = count < m_frameSize && !(encoder->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) &&
                             !(encoder->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
            const int size = pad ? m_frameSize : count;
            // Clears every field along with the buffer, so format, layout and rate are set anew
            // for each frame. The encoder may keep the earlier buffer through its own reference.
            av_frame_unref(m_frame.get());
            m_frame->nb_samples = size;
            m_frame->format = encoder->sample_fmt;
            av_channel_layout_copy(&m_frame->ch_layout, &encoder->ch_layout);
            m_frame->sample_rate = audioRate;
            if (const int result = LibraryBuffers::allocateFrame(m_frame.get()); result < 0) return result;
            // Filled with zeros at the full size, so padding comes out as silence: 452 samples
            // padded to 1024 end in 572 zeros.
            std::vector<float> left(std::size_t(size), 0.0f), right(std::size_t(size), 0.0f);
            void* planes[2] = {left.data(), right.data()};
            if (av_audio_fifo_read(m_fifo.get(), planes, count) < count) return AVERROR(EIO);
            if (encoder->sample_fmt == AV_SAMPLE_FMT_FLTP) {
                std::copy(left.begin(), left.end(), reinterpret_cast<float*>(m_frame->data[0]));
                std::copy(right.begin(), right.end(), reinterpret_cast<float*>(m_frame->data[1]));
            } else {  // 16-bit interleaved
                auto* out = reinterpret_cast<std::int16_t*>(m_frame->data[0]);
                const auto toShort = [](float x) {
                    // Mixed tracks can add up to more than full scale. Without the clamp 1.5 would
                    // not fit into 16 bits; with it the result is 32767.
                    return std::int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
                };
                for (int i = 0; i < size; ++i) {
                    out[2 * i] = toShort(left[std::size_t(i)]);
                    out[2 * i + 1] = toShort(right[std::size_t(i)]);
                }
            }
            // Counted in samples, which matches the encoder's time base of 1/48000. Padding counts
            // too, because it is part of what was encoded.
            m_frame->pts = m_encoded;
            m_encoded += size;
            if (const int result = encodeAndWrite(encoder, stream, output, m_frame.get(), m_packet.get()); result < 0)
                return result;
        }
        return 0;
    }

    Codec m_codec;
    int m_frameSize = 1024;
    std::int64_t m_encoded = 0;
    std::unique_ptr<AVAudioFifo, FifoFree> m_fifo;
    Frame m_frame;
    Packet m_packet;
};

// One used sound track of a piece while it is decoded.
struct SoundTrack {
    // The stream's number in the input file, compared with each packet's stream index.
    int index = -1;
    Codec decoder;
    std::unique_ptr<SwrContext, SwrFree> resampler;
    float gain = 1;
    // Starts at the output's sound length when the piece begins and grows by the samples added to
    // the mix. The mix can be sent out up to the lowest position among the tracks that are still
    // running.
    std::int64_t position = 0;  // the output sample its next sample goes to
    double expected = 0;        // the time its next frame starts when it has no time stamp
    // Set when the track has filled its share, passed the piece's end or can't be resampled. From
    // then on flushSound no longer waits for it.
    bool done = false;
};

// The sum of the tracks' samples from output sample `base` on.
struct SoundMix {
    // `left` and `right` have the same length, and element i belongs to output sample base + i.
    explicit SoundMix(std::int64_t first) : base(first) {}
    std::int64_t base;
    std::vector<float> left, right;
    std::int64_t end() const { return base + std::int64_t(left.size()); }
    // `at` must not lie before `base`. That holds because flushSound never drops past the position
    // of a track that can still add. With base 48000, 1024 samples at 48100 start at element 100
    // and the buffers grow to 1124; samples already there are added to, not replaced.
    void add(std::int64_t at, const float* l, const float* r, int count) {
        const std::size_t from = std::size_t(at - base);
        if (left.size() < from + std::size_t(count)) {
            left.resize(from + std::size_t(count), 0.0f);
            right.resize(from + std::size_t(count), 0.0f);
        }
        for (int i = 0; i < count; ++i) {
            left[from + std::size_t(i)] += l[i];
            right[from + std::size_t(i)] += r[i];
        }
    }
    // `count` may not exceed the buffered length; flushSound keeps to that by stopping at end().
    void drop(int count) {
        left.erase(left.begin(), left.begin() + count);
        right.erase(right.begin(), right.begin() + count);
        base += count;
    }
};

// Returns an empty holder when this FFmpeg build lacks the encoder or the settings are refused.
// All settings have to be in place before avcodec_open2.
Codec videoEncoder(ExportQuality quality, QSize render, int rate, bool globalHeader) {
    const char* name = quality == ExportQuality::hevc ? "libx265" : quality == ExportQuality::proRes ? "prores_ks" : "libx264";
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) return {};
    Codec context(avcodec_alloc_context3(codec));
    if (!context) return {};
    context->width = render.width();
    context->height = render.height();
    // One unit is one frame, so PictureWriter can use its frame index as the time stamp.
    context->time_base = AVRational{1, rate};
    context->framerate = AVRational{rate, 1};
    context->sample_aspect_ratio = AVRational{1, 1};
    context->thread_count = 0;
    if (quality == ExportQuality::proRes) {
        context->pix_fmt = AV_PIX_FMT_YUV422P10LE;
        context->profile = 2;
        av_opt_set(context->priv_data, "profile", "standard", 0);
    } else {
        // This format stores colour at half the width and height, so both dimensions of the output
        // picture must be even.
        context->pix_fmt = AV_PIX_FMT_YUV420P;
        if (quality == ExportQuality::hevc) {
            // The muxer would otherwise choose hev1 for this codec, which some players won't open.
            context->codec_tag = MKTAG('h', 'v', 'c', '1');
            av_opt_set(context->priv_data, "x265-params", "log-level=error", 0);
            av_opt_set(context->priv_data, "preset", "fast", 0);
        } else {
            // Constant quality instead of a fixed bit rate: the file's size follows from the
            // content.
            av_opt_set(context->priv_data, "crf", "18", 0);
            av_opt_set(context->priv_data, "preset", "fast", 0);
        }
    }
    // MP4 and MOV keep the codec's setup data in the header instead of repeating it in the stream.
    // The encoder produces it in that form only if the flag is set before opening.
    if (globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return {};
    return context;
}

Codec soundEncoder(ExportQuality quality, bool globalHeader) {
    // ProRes exports carry uncompressed 16-bit sound, the other qualities AAC at 192 kbit/s.
    const bool pcm = quality == ExportQuality::proRes;
    const AVCodec* codec = avcodec_find_encoder_by_name(pcm ? "pcm_s16le" : "aac");
    if (!codec) return {};
    Codec context(avcodec_alloc_context3(codec));
    if (!context) return {};
    context->sample_rate = audioRate;
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&context->ch_layout, &stereo);
    // These two sample formats are the ones SoundWriter::drain can fill. A third would need a
    // branch of its own there.
    context->sample_fmt = pcm ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
    context->time_base = AVRational{1, audioRate};
    if (!pcm) context->bit_rate = 192000;
    if (globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return {};
    return context;
}

struct PieceFacts {
    bool picture = false;
    bool sound = false;
    QSize stored;
    int quarterTurns = 0;
    std::optional<double> rate;
};

// A file that can't be probed yields neither picture nor sound, without an error here. If other
// pieces have something to export, encode reports such a file when it fails to open it.
PieceFacts factsOf(const QString& path) {
    PieceFacts facts;
    const std::optional<MediaStreamFacts> probed = MediaStreamProbe::probe(path);
    if (!probed) return facts;
    if (probed->video && probed->video->width && probed->video->height && *probed->video->width > 0) {
        facts.picture = true;
        facts.stored = QSize(*probed->video->width, *probed->video->height);
        facts.quarterTurns = probed->video->quarterTurns;
        facts.rate = probed->video->frameRate;
    }
    facts.sound = probed->audio.has_value();
    return facts;
}

} // namespace

ClipExportSession::ClipExportSession(ClipExportRequest request) : m_request(std::move(request)) {}

ClipExportSession::~ClipExportSession() = default;

ExportContainer ClipExportSession::containerFor(const ClipExportRequest& request) {
    return ExportNames::preferredContainer(request.quality, request.target);
}

// Writes the clip to a scratch file and publishes it under its final name only after the writing
// has succeeded. An export that fails or is cancelled while writing therefore leaves whatever
// stands at the target as it was.
ExportOutcome ClipExportSession::run() {
    if (m_cancelled) return cancelledOutcome();
    if (m_request.pieces.empty()) return failed(QStringLiteral("Sequence has zero duration."));
    const ExportContainer container = containerFor(m_request);
    QString folder = m_request.scratchFolder;
    if (folder.isEmpty()) folder = SafeSpecManager::shared().scratchDirectory();
    // The 36 characters of the id plus the extension are the shape that isScratchClipName
    // recognises. Change both together, or leftovers won't be swept.
    m_scratchPath = folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.') +
                    ExportNames::extensionOf(container);
    // Private while it is written; every way out removes it.
    std::unique_ptr<ClaimedFile> claim;
    try {
        claim = ClaimedFile::create(m_scratchPath);
    } catch (const SystemError& error) {
        return failed(SystemError::describe(error.code()));
    }

    ExportOutcome written = m_request.quality == ExportQuality::passthrough ? copyStreams(m_scratchPath, container)
                                                                           : encode(m_scratchPath, container);
    if (written.kind != ExportOutcome::Kind::success) return written;
    // The last look at the cancel flag; a cancel that comes during publishing no longer changes
    // the outcome.
    if (m_cancelled) return cancelledOutcome();
    const QString final = ExportNames::finalPath(m_request.target, container);
    try {
        claim->makeShareable();
        // Replacing is allowed only for exactly the path that was requested. If finalPath yields
        // another name, the clip is published without the permission to replace.
        if (m_request.replaceTarget && final == m_request.target)
            ExportPublication::publishReplacing(m_scratchPath, final);
        else
            ExportPublication::publish(m_scratchPath, final);
    } catch (const SystemError& error) {
        return failed(SystemError::describe(error.code()));
    } catch (const TallowmereError& error) {
        return failed(error.message());
    }
    // Progress stops at 0.999 while the clip is written, so 1 means that the file is at its final
    // place.
    m_progress = 1;
    return {ExportOutcome::Kind::success, final, {}};
}

bool ClipExportSession::isScratchClipName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // An id without braces has 32 hex digits and 4 hyphens, so the last dot must be at position
    // 36. "holiday.mp4" has it at 7 and is refused, and a name without a dot gives -1.
    if (dot != 36) return false;
    const QString extension = name.mid(dot + 1);
    return !QUuid::fromString(name.left(dot)).isNull()
        && (extension == ExportNames::extensionOf(ExportContainer::mp4)
            || extension == ExportNames::extensionOf(ExportContainer::mov)
            || extension == ExportNames::extensionOf(ExportContainer::m4a));
}

QStringList ClipExportSession::sweepLeftoverScratch(const QString& folder) {
    // Uses the same default folder as run, so an empty argument sweeps the place where exports
    // without a folder of their own put their clips.
    return ClaimedFile::sweepAbandoned(folder.isEmpty() ? SafeSpecManager::shared().scratchDirectory() : folder,
                                       &isScratchClipName);
}

// First settles what goes out from the facts of all pieces, then opens the output with its
// streams, then decodes the pieces one after another into the same two writers. After each piece
// both writers stand at its end, which keeps picture and sound together across the seams.
ExportOutcome ClipExportSession::encode(const QString& scratch, ExportContainer container) {
    // What goes out: a picture when asked for and any piece has one, sound
    // when any piece has some.
    std::vector<PieceFacts> facts;
    Plan plan;
    std::optional<std::size_t> firstPicture;
    for (std::size_t i = 0; i < m_request.pieces.size(); ++i) {
        facts.push_back(factsOf(m_request.pieces[i].path));
        if (facts.back().picture && !firstPicture) firstPicture = i;
        plan.sound = plan.sound || facts.back().sound;
    }
    if (m_cancelled) return cancelledOutcome();
    plan.picture = firstPicture && m_request.quality != ExportQuality::audioOnly && container != ExportContainer::m4a;
    if (!plan.picture && !plan.sound) return incompatible(QStringLiteral("No compatible output format found for this media."));
    if (plan.picture) {
        // The first piece with a picture decides the size and, unless the request names one, the
        // frame rate of the whole output. Later pieces are scaled and cropped to fit it.
        const PieceFacts& first = facts[*firstPicture];
        const QSize displayed = ExportFraming::displayedSize(first.stored, first.quarterTurns);
        plan.render = ExportFraming::targetRenderSize(displayed.width(), displayed.height(), m_request.framing);
        plan.rate = m_request.frameRate.value_or(ExportFraming::frameRate(first.rate));
    }
    double total = 0;
    for (const ClipExportRequest::Piece& piece : m_request.pieces) total += std::max(piece.duration, 0.0);
    // Negative durations count as zero. Written this way round the test also catches a total that
    // isn't a number, since any comparison with that is false.
    if (!(total > 0)) return failed(QStringLiteral("Sequence has zero duration."));

    // Declared before the writers so that it is destroyed after them; they point to streams that
    // belong to its context.
    OutputFile output;
    if (const QString problem = output.open(scratch, container, &m_cancelled); !problem.isEmpty())
        return m_cancelled ? cancelledOutcome() : failed(problem);
    const bool globalHeader = output.context->oformat->flags & AVFMT_GLOBALHEADER;
    std::unique_ptr<PictureWriter> pictures;
    std::unique_ptr<SoundWriter> sound;
    if (plan.picture) {
        Codec codec = videoEncoder(m_request.quality, plan.render, plan.rate, globalHeader);
        if (!codec) return failed(QStringLiteral("Failed to initialize video export session."));
        AVStream* stream = avformat_new_stream(output.context, nullptr);
        // The parameters are copied after the encoder has been opened, because only then do they
        // contain its setup data.
        if (!stream || avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0)
            return failed(QStringLiteral("Failed to initialize video export session."));
        stream->time_base = codec->time_base;
        stream->avg_frame_rate = AVRational{plan.rate, 1};
        QImage overlay;
        if (m_request.caption) overlay = ExportFraming::captionOverlay(*m_request.caption, plan.render);
        pictures = std::make_unique<PictureWriter>(std::move(codec), stream, plan.render, plan.rate, overlay);
    }
    if (plan.sound) {
        Codec codec = soundEncoder(m_request.quality, globalHeader);
        if (!codec) return failed(QStringLiteral("Failed to initialize video export session."));
        AVStream* stream = avformat_new_stream(output.context, nullptr);
        if (!stream || avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0)
            return failed(QStringLiteral("Failed to initialize video export session."));
        stream->time_base = codec->time_base;
        sound = std::make_unique<SoundWriter>(std::move(codec), stream);
    }
    if (const int result = output.writeHeader(); result < 0)
        return m_cancelled ? cancelledOutcome() : failed(describe(result));

    // Both figures are seconds of output over all pieces together.
    const auto report = [&](double written) { m_progress = std::clamp(written / total, 0.0, 0.999); };
    // The output time at which the current piece begins.
    double offset = 0;
    Packet packet(av_packet_alloc());
    Frame decoded(av_frame_alloc());
    std::vector<float> left, right;
    for (std::size_t p = 0; p < m_request.pieces.size(); ++p) {
        const ClipExportRequest::Piece& piece = m_request.pieces[p];
        const double duration = std::max(piece.duration, 0.0);
        const double pieceEnd = offset + duration;
        // Rounded from the piece's end in the whole output, not from its own length, so that
        // rounding can't add up. Seven pieces of 1/7 s end at sample 48000, while seven times 6857
        // would give 47999.
        const std::int64_t soundEnd = std::llround(pieceEnd * audioRate);
        const double start = std::max(0.0, piece.start);
        FFmpegInput input(piece.path, inputLimit, FFmpegInput::Depth::streams, &m_cancelled);
        if (m_cancelled) return cancelledOutcome();
        if (!input.isOpen())
            return failed(QStringLiteral("Error staging clip %1: The file could not be read.")
                              .arg(PathText::lastComponent(piece.path)));
        AVFormatContext* format = input.context();
        const int videoIndex = pictures ? bestStream(format, AVMEDIA_TYPE_VIDEO) : -1;
        // Without a decoder the piece still takes up its full time, shown as black.
        Codec videoDecoder = videoIndex >= 0 ? openDecoder(format->streams[videoIndex]) : Codec();
        // Every used sound track is decoded and mixed, each with its own gain.
        std::vector<SoundTrack> tracks;
        if (sound) {
            const std::vector<int> used = ExportTracks::usedSoundStreams(format);
            for (std::size_t k = 0; k < used.size(); ++k) {
                Codec decoder = openDecoder(format->streams[used[k]]);
                // A skipped track doesn't shift the gains of the others, because k counts the used
                // streams and not the opened ones.
                if (!decoder) continue;
                SoundTrack track;
                track.index = used[k];
                track.decoder = std::move(decoder);
                // A gain for the single track wins; tracks beyond the list get the piece's common
                // gain.
                track.gain = k < piece.trackGains.size() ? piece.trackGains[k] : piece.gain;
                // The end of the previous piece's sound, since every piece is filled with silence
                // up to its soundEnd.
                track.position = sound->queued;
                track.expected = std::max(0.0, piece.start);
                tracks.push_back(std::move(track));
            }
        }
        const int turns = videoIndex >= 0 ? MediaStreamProbe::quarterTurns(format->streams[videoIndex]) : 0;
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            // Streams that nobody decodes are dropped by the demuxer already, and that includes a
            // picture stream without a decoder.
            bool kept = int(i) == videoIndex && videoDecoder;
            for (const SoundTrack& track : tracks) kept = kept || track.index == int(i);
            format->streams[i]->discard = kept ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        }
        // Some files don't start at time zero. The offset is taken off every source time, so that
        // `start` counts from the file's beginning: with a first time of 1.4 s, a frame stamped
        // 3.4 s lies at 2.0 s.
        const double firstTime = format->start_time != AV_NOPTS_VALUE ? double(format->start_time) / AV_TIME_BASE : 0.0;
        // Goes to a point at or before the start, because decoding has to begin at a key frame.
        // What is decoded between there and the start is not shown or heard.
        if (start > 0) av_seek_frame(format, -1, std::int64_t((start + firstTime) * AV_TIME_BASE), AVSEEK_FLAG_BACKWARD);
        SoundMix mix(sound ? sound->queued : 0);
        Frame latest(av_frame_alloc());
        // `latest` holds the newest decoded frame, and latestPicture its composed form once that
        // has been needed. A null picture means that it must be composed again.
        bool haveLatest = false;
        QImage latestPicture;
        // With no decoder there is nothing to wait for. The same goes for soundDone with no
        // tracks; if both hold, nothing is read and the piece becomes black and silent.
        bool pictureDone = !videoDecoder;
        const auto soundDone = [&tracks] {
            return std::all_of(tracks.begin(), tracks.end(), [](const SoundTrack& track) { return track.done; });
        };

        // Emits the output frames that show the held frame, up to source time `until`.
        const auto emitUntil = [&](double until) -> int {
            // Turns the source's frame times into the constant rate. At rate 30 with offset 2 and
            // start 5, output frame 60 shows source time 5.0. When a source frame at 5.04 arrives,
            // frames 60 and 61 (5.033) still get the held picture and 62 (5.067) waits. Slow
            // sources are thus repeated and fast ones thinned out.
            while (pictures->timeOf(pictures->nextIndex) < pieceEnd - 1e-9 &&
                   pictures->timeOf(pictures->nextIndex) - offset + start < until) {
                if (haveLatest && pictures->passesStraight(latest.get(), turns)) {
                    if (const int result = pictures->writeSource(latest.get(), output.context); result < 0) return result;
                } else {
                    // Composed once per source frame and then reused for each output frame that
                    // repeats it.
                    if (latestPicture.isNull())
                        latestPicture = haveLatest ? pictures->compose(latest.get(), turns) : pictures->black();
                    if (const int result = pictures->write(latestPicture, output.context); result < 0) return result;
                }
                report(pictures->timeOf(pictures->nextIndex));
            }
            return 0;
        };
        const auto takeVideo = [&]() -> int {
            const AVStream* stream = format->streams[videoIndex];
            const double time = decoded->best_effort_timestamp != AV_NOPTS_VALUE
                                    ? double(decoded->best_effort_timestamp) * av_q2d(stream->time_base) - firstTime
                                    : start;
            // The held frame is shown up to the time of the new one before it is replaced. A first
            // frame at or before the start emits nothing; one that comes later leaves a gap, which
            // is filled with black.
            if (haveLatest || time > start + 1e-6) {
                if (const int result = emitUntil(time); result < 0) return result;
            }
            // Runs after emitUntil, so the held frame has already been written up to the piece's
            // end.
            if (time >= start + duration) {
                pictureDone = true;
                return 0;
            }
            // av_frame_ref needs an empty target. It then shares the decoder's buffers instead of
            // copying the picture.
            av_frame_unref(latest.get());
            av_frame_ref(latest.get(), decoded.get());
            haveLatest = true;
            // Drops the composed form of the previous frame; otherwise the old picture would go on
            // being written.
            latestPicture = QImage();
            return 0;
        };
        // Mixes what every track has passed into the output, in order.
        const auto flushSound = [&](bool all) -> int {
            std::int64_t until = all ? mix.end() : soundEnd;
            // A sample is final only when no running track can add to it any more, so the slowest
            // one sets the limit. With a base of 88000 and tracks at 96000 and 90000, 2000 samples
            // go out and the rest waits.
            for (const SoundTrack& track : tracks)
                if (!track.done && !all) until = std::min(until, track.position);
            until = std::min({until, soundEnd, mix.end()});
            if (until <= mix.base) return 0;
            const int count = int(until - mix.base);
            if (const int result = sound->push(mix.left.data(), mix.right.data(), count, output.context); result < 0)
                return result;
            mix.drop(count);
            // When there is a picture, the frames report the progress; the sound does so only in
            // an export without one.
            if (!pictures) report(double(sound->queued) / audioRate);
            return 0;
        };
        const auto takeSound = [&](SoundTrack& track) -> int {
            const AVStream* stream = format->streams[track.index];
            const double time = decoded->best_effort_timestamp != AV_NOPTS_VALUE
                                    ? double(decoded->best_effort_timestamp) * av_q2d(stream->time_base) - firstTime
                                    : track.expected;
            // Serves the next frame if that has no time stamp: 1024 samples at 44100 Hz move the
            // time on by about 0.023 s.
            track.expected = time + (decoded->sample_rate > 0 ? double(decoded->nb_samples) / decoded->sample_rate : 0);
            if (time >= start + duration) {
                track.done = true;
                // The flush comes after marking the track as done, because the other tracks'
                // samples may have been waiting for this one.
                return flushSound(false);
            }
            // Built from the first frame that is needed, since that frame tells the actual format,
            // layout and rate.
            if (!track.resampler) {
                AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
                SwrContext* context = nullptr;
                // A single channel goes to both sides at its own level: the
                // resampler's default centre mix would make it 3 dB quieter
                // (and miss a levelling target by as much).
                static const double monoToBoth[2] = {1.0, 1.0};
                // The mono matrix has to be set between allocating and initialising; swr_init
                // would otherwise settle on the default mix.
                if (swr_alloc_set_opts2(&context, &stereo, AV_SAMPLE_FMT_FLTP, audioRate, &decoded->ch_layout,
                                        AVSampleFormat(decoded->format), decoded->sample_rate, 0, nullptr) < 0 ||
                    (decoded->ch_layout.nb_channels == 1 && swr_set_matrix(context, monoToBoth, 1) < 0) ||
                    swr_init(context) < 0) {
                    swr_free(&context);
                    // A track that can't be converted is silent in this piece; the export itself
                    // goes on.
                    track.done = true;
                    return flushSound(false);
                }
                track.resampler.reset(context);
            }
            // An upper bound that includes what the resampler still holds from earlier frames. The
            // number really produced may be smaller, even 0.
            const int capacity = swr_get_out_samples(track.resampler.get(), decoded->nb_samples);
            if (capacity <= 0) return 0;
            left.resize(std::size_t(capacity));
            right.resize(std::size_t(capacity));
            std::uint8_t* planes[2] = {reinterpret_cast<std::uint8_t*>(left.data()),
                                       reinterpret_cast<std::uint8_t*>(right.data())};
            const int produced = swr_convert(track.resampler.get(), planes, capacity,
                                             const_cast<const std::uint8_t**>(decoded->extended_data), decoded->nb_samples);
            if (produced <= 0) return 0;
            // Samples before the start are dropped; the piece's share ends at soundEnd.
            int skip = 0;
            // A frame that straddles the start loses its first part: at 4.99 s with a start of 5.0
            // s, 480 samples are skipped. A frame wholly before the start is skipped altogether.
            if (time < start) skip = std::min(produced, int(std::llround((start - time) * audioRate)));
            int count = produced - skip;
            count = int(std::min<std::int64_t>(count, soundEnd - track.position));
            if (count > 0) {
                LoudnessLevel::apply(left.data() + skip, std::size_t(count), track.gain);
                LoudnessLevel::apply(right.data() + skip, std::size_t(count), track.gain);
                mix.add(track.position, left.data() + skip, right.data() + skip, count);
                track.position += count;
            }
            if (track.position >= soundEnd) track.done = true;
            return flushSound(false);
        };

        bool endOfFile = false;
        // Reads until the picture and every sound track have what they need, so the rest of a long
        // file after the cut is not read.
        while (!(pictureDone && soundDone()) && !endOfFile) {
            if (m_cancelled) return cancelledOutcome();
            const int read = av_read_frame(format, packet.get());
            if (read < 0) {
                if (m_cancelled) return cancelledOutcome();
                // An interruption without a cancel fails the export. Any other reading error
                // counts as the end of the file, and the remaining time is filled below.
                if (input.interrupted()) return failed(describe(read));
                endOfFile = true;
                // An empty packet makes a decoder give out the frames it still holds, which the
                // two loops below then collect.
                if (videoDecoder) avcodec_send_packet(videoDecoder.get(), nullptr);
                for (SoundTrack& track : tracks) avcodec_send_packet(track.decoder.get(), nullptr);
            } else {
                // Packets of a stream that has finished are thrown away undecoded while the others
                // catch up.
                AVCodecContext* decoder =
                    packet->stream_index == videoIndex && !pictureDone ? videoDecoder.get() : nullptr;
                for (SoundTrack& track : tracks)
                    if (packet->stream_index == track.index && !track.done) decoder = track.decoder.get();
                if (decoder) avcodec_send_packet(decoder, packet.get());
                av_packet_unref(packet.get());
                if (!decoder) continue;
            }
            if (videoDecoder) {
                // `decoded` is shared by the picture and all sound tracks, so it is emptied after
                // each use.
                while (!pictureDone && avcodec_receive_frame(videoDecoder.get(), decoded.get()) == 0) {
                    const int result = takeVideo();
                    av_frame_unref(decoded.get());
                    if (result < 0) return m_cancelled ? cancelledOutcome() : failed(describe(result));
                }
            }
            for (SoundTrack& track : tracks) {
                while (!track.done && avcodec_receive_frame(track.decoder.get(), decoded.get()) == 0) {
                    const int result = takeSound(track);
                    av_frame_unref(decoded.get());
                    if (result < 0) return m_cancelled ? cancelledOutcome() : failed(describe(result));
                }
            }
        }
        // What the tracks left in the mix (a track that ended early is silent from there).
        for (SoundTrack& track : tracks) track.done = true;
        if (sound) {
            if (const int result = flushSound(true); result < 0)
                return m_cancelled ? cancelledOutcome() : failed(describe(result));
        }
        // The rest of the piece: the last picture held, silence after the sound.
        if (pictures) {
            // The extra second only makes sure that this limit doesn't bind; the loop stops at
            // pieceEnd. A piece without any decoded frame is filled with black here.
            if (const int result = emitUntil(start + duration + 1); result < 0)
                return m_cancelled ? cancelledOutcome() : failed(describe(result));
        }
        // Also covers a piece without sound, so that the next piece's sound starts together with
        // its picture.
        if (sound && sound->queued < soundEnd) {
            if (const int result = sound->pushSilence(soundEnd - sound->queued, output.context); result < 0)
                return m_cancelled ? cancelledOutcome() : failed(describe(result));
        }
        offset = pieceEnd;
    }
    if (m_cancelled) return cancelledOutcome();
    // Both encoders have to hand over their last packets before the trailer closes the file.
    if (pictures) {
        if (const int result = pictures->finish(output.context); result < 0)
            return m_cancelled ? cancelledOutcome() : failed(describe(result));
    }
    if (sound) {
        if (const int result = sound->finish(output.context); result < 0)
            return m_cancelled ? cancelledOutcome() : failed(describe(result));
    }
    // Writes the index and, because of +faststart, moves it to the front, which means going
    // through the whole file once more. A cancel can interrupt that too.
    if (const int result = av_write_trailer(output.context); result < 0)
        return m_cancelled ? cancelledOutcome() : failed(describe(result));
    if (m_cancelled) return cancelledOutcome();
    return {ExportOutcome::Kind::success, scratch, {}};
}

// Copies packets without decoding them, so the cut can be exact only as far as packets and key
// frames allow. The steps follow encode: input, output with its streams, header, packets, trailer.
ExportOutcome ClipExportSession::copyStreams(const QString& scratch, ExportContainer container) {
    // An output stream has one set of codec parameters, so packets from several files can't simply
    // be joined in it.
    if (m_request.pieces.size() != 1)
        return incompatible(QStringLiteral("Passthrough preset unavailable for this media format."));
    const ClipExportRequest::Piece& piece = m_request.pieces.front();
    FFmpegInput input(piece.path, inputLimit, FFmpegInput::Depth::streams, &m_cancelled);
    if (m_cancelled) return cancelledOutcome();
    if (!input.isOpen()) return failed(QStringLiteral("Export failed."));
    AVFormatContext* format = input.context();
    const int videoIndex = container == ExportContainer::m4a ? -1 : bestStream(format, AVMEDIA_TYPE_VIDEO);
    // The picture and every used sound track, copied as they are.
    std::vector<int> sources;
    // The picture, if there is one, is always at place 0 and the sound tracks follow; the next
    // lines rely on that.
    if (videoIndex >= 0) sources.push_back(videoIndex);
    for (const int index : ExportTracks::usedSoundStreams(format)) sources.push_back(index);
    // The first sound track, or -1 without one. With a picture in stream 0 and sound in stream 2,
    // `sources` is 0, 2 and this is 2. It is used for seeking when there is no picture.
    const int audioIndex = sources.size() > (videoIndex >= 0 ? 1u : 0u) ? sources[videoIndex >= 0 ? 1 : 0] : -1;
    if (sources.empty()) return incompatible(QStringLiteral("No compatible output format found for this media."));

    OutputFile output;
    if (const QString problem = output.open(scratch, container, &m_cancelled); !problem.isEmpty())
        return m_cancelled ? cancelledOutcome() : failed(problem);
    std::vector<int> mapping(sources.size(), -1);  // the output stream of each source
    for (std::size_t k = 0; k < sources.size(); ++k) {
        const AVStream* in = format->streams[sources[k]];
        // The container must be able to hold the stream as it is.
        if (avformat_query_codec(output.context->oformat, in->codecpar->codec_id, FF_COMPLIANCE_NORMAL) != 1)
            return incompatible(QStringLiteral("No compatible output format found for this media."));
        AVStream* out = avformat_new_stream(output.context, nullptr);
        if (!out || avcodec_parameters_copy(out->codecpar, in->codecpar) < 0) return failed(QStringLiteral("Export failed."));
        // The tag belongs to the source's container and may be invalid in this one; with 0 the
        // muxer chooses its own.
        out->codecpar->codec_tag = 0;
        out->time_base = in->time_base;
        out->disposition = in->disposition;  // the enabled marks go along
        std::size_t size = 0;
        // A phone's upright video is often stored lying down, with this matrix telling players to
        // turn it. The pixels are not touched here, so without the matrix the copy would lie on
        // its side.
        if (const std::uint8_t* matrix = av_stream_get_side_data(in, AV_PKT_DATA_DISPLAYMATRIX, &size); matrix && size) {
            if (std::uint8_t* copy = av_stream_new_side_data(out, AV_PKT_DATA_DISPLAYMATRIX, size)) std::copy_n(matrix, size, copy);
        }
        mapping[k] = out->index;
    }
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard =
            std::find(sources.begin(), sources.end(), int(i)) != sources.end() ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    if (const int result = output.writeHeader(); result < 0)
        return m_cancelled ? cancelledOutcome() : failed(describe(result));

    const double start = std::max(0.0, piece.start);
    const double end = start + std::max(piece.duration, 0.0);
    const double firstTime = format->start_time != AV_NOPTS_VALUE ? double(format->start_time) / AV_TIME_BASE : 0.0;
    if (start > 0) {
        // The key frame at or before the start opens the copy.
        const int seekStream = videoIndex >= 0 ? videoIndex : audioIndex;
        const AVStream* stream = format->streams[seekStream];
        // Counted in the stream's own units, as av_seek_frame expects for a given stream: 5 s at
        // 1/15360 is 76800. Rounding down keeps the target from moving past the start.
        av_seek_frame(format, seekStream, std::int64_t(std::floor((start + firstTime) / av_q2d(stream->time_base))),
                      AVSEEK_FLAG_BACKWARD);
    }
    Packet packet(av_packet_alloc());
    // One mark per source, set when the stream passes the end of the cut. Reading stops when all
    // are set or the file ends.
    std::vector<bool> done(sources.size(), false);
    while (std::find(done.begin(), done.end(), false) != done.end()) {
        if (m_cancelled) return cancelledOutcome();
        const int read = av_read_frame(format, packet.get());
        if (read < 0) {
            if (m_cancelled) return cancelledOutcome();
            if (input.interrupted()) return failed(describe(read));
            break;
        }
        const auto found = std::find(sources.begin(), sources.end(), packet->stream_index);
        const int k = found == sources.end() ? -1 : int(found - sources.begin());
        const bool isSound = k >= 0 && sources[std::size_t(k)] != videoIndex;
        // A packet without a time stamp can't be placed on the output's time line and is left out.
        if (k < 0 || done[std::size_t(k)] || packet->pts == AV_NOPTS_VALUE) {
            av_packet_unref(packet.get());
            continue;
        }
        const AVStream* in = format->streams[packet->stream_index];
        const double timeBase = av_q2d(in->time_base);
        const double time = double(packet->pts) * timeBase - firstTime;
        const double decodeTime = packet->dts != AV_NOPTS_VALUE ? double(packet->dts) * timeBase - firstTime : time;
        // The decoding time decides when a stream is finished, because display times may go back
        // and forth. With an end of 10.0, a packet shown at 10.04 but decoded at 9.92 is skipped
        // below, and the next one, shown at 9.96, is still copied.
        if (decodeTime >= end) {
            done[std::size_t(k)] = true;
            av_packet_unref(packet.get());
            continue;
        }
        const double packetEnd = time + double(packet->duration) * timeBase;
        // Sound packets that end before the start are dropped. Picture packets before it are kept,
        // because the frames after the start are decoded from them.
        if (time >= end || (isSound && packetEnd <= start)) {
            av_packet_unref(packet.get());
            continue;
        }
        // Times count from the cut; what precedes it (the frames after the
        // key frame) gets negative times, which the muxer's edit list hides.
        const auto shift = std::int64_t(std::llround((start + firstTime) / timeBase));
        // With a start of 5 s and units of 1/15360 the shift is 76800. A key frame at 4.5 s
        // (69120) gets the time -7680, half a second before the cut.
        packet->pts -= shift;
        if (packet->dts != AV_NOPTS_VALUE) packet->dts -= shift;
        AVStream* out = output.context->streams[mapping[std::size_t(k)]];
        // The output's time base is read here, after the header was written, since the muxer may
        // have changed it.
        av_packet_rescale_ts(packet.get(), in->time_base, out->time_base);
        packet->stream_index = mapping[std::size_t(k)];
        // The byte position refers to the source file and means nothing in the new one.
        packet->pos = -1;
        if (const int result = av_interleaved_write_frame(output.context, packet.get()); result < 0) {
            av_packet_unref(packet.get());
            // Unlike in encode, a refused packet counts as incompatible: the muxer won't take this
            // stream as it is.
            return m_cancelled ? cancelledOutcome() : incompatible(QStringLiteral("Passthrough preset unavailable for this media format."));
        }
        av_packet_unref(packet.get());
        // The test avoids dividing by zero for an empty cut. Packets before the start give a
        // negative share, which the clamp turns into 0.
        if (end > start) m_progress = std::clamp((time - start) / (end - start), 0.0, 0.999);
    }
    if (const int result = av_write_trailer(output.context); result < 0)
        return m_cancelled ? cancelledOutcome() : failed(describe(result));
    if (m_cancelled) return cancelledOutcome();
    return {ExportOutcome::Kind::success, scratch, {}};
}
