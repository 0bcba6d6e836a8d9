// FFmpeg decoding for the speech recogniser: seek, decode the best sound
// stream, resample to 16 kHz mono 32-bit float. Samples outside the asked
// range are dropped by timestamp; at the end of the file the resampler's
// last samples are drained.
#include "extract/libraries/AudioSampleReader.h"

#include "extract/libraries/FFmpegInput.h"
#include "extract/libraries/MediaStreamProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <cmath>

namespace {

// Thirty minutes of sound decode in far less; a file that stalls FFmpeg
// past this gives a failed read.
constexpr std::chrono::seconds decodeLimit{600};

// FFmpeg's free functions take the address of a pointer and null it. The by-value parameter gives
// them a local copy to clear, so unique_ptr's own pointer is not touched. The three deleters below
// work the same way.
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct ResamplerDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

} // namespace

// Members are destroyed in reverse order, so the resampler and the decoder go before the input
// whose stream they served. The three resampler fields describe the frames the current resampler
// was built for and mean nothing while it is null.
struct AudioSampleReader::State {
    FFmpegInput input;
    int stream = -1;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec;
    std::unique_ptr<SwrContext, ResamplerDeleter> resampler;
    AVChannelLayout resamplerLayout{};
    int resamplerFormat = -1;
    int resamplerRate = 0;

    explicit State(const QString& path) : input(path, decodeLimit) {}
    ~State() { av_channel_layout_uninit(&resamplerLayout); }

    // Leaves a resampler that matches `frame` and returns true, or leaves none and returns false.
    // A change of sample format, rate or channel layout in mid-stream forces a rebuild, since a
    // SwrContext is fixed to the input it was set up with.
    bool prepareResampler(AVFrame* frame) {
        if (resampler && resamplerFormat == frame->format && resamplerRate == frame->sample_rate &&
            av_channel_layout_compare(&resamplerLayout, &frame->ch_layout) == 0)
            return true;
        resampler.reset();
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        SwrContext* context = nullptr;
        if (swr_alloc_set_opts2(&context, &mono, AV_SAMPLE_FMT_FLT, AudioSampleReader::sampleRate, &frame->ch_layout,
                                AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
            swr_init(context) < 0) {
            swr_free(&context);
            return false;
        }
        resampler.reset(context);
        av_channel_layout_uninit(&resamplerLayout);
        // A deep copy, because a custom layout can own heap memory and the frame is unreferenced
        // after each use.
        av_channel_layout_copy(&resamplerLayout, &frame->ch_layout);
        resamplerFormat = frame->format;
        resamplerRate = frame->sample_rate;
        return true;
    }
};

// Each early return leaves `codec` null, which is what hasAudio() tests; stream and codec are
// stored together once the decoder has opened. A file without usable sound can still report its
// duration.
AudioSampleReader::AudioSampleReader(const QString& path) : m_state(std::make_unique<State>(path)) {
    if (!m_state->input.isOpen()) return;
    AVFormatContext* context = m_state->input.context();
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), context->streams[stream]->codecpar) < 0) return;
    codec->thread_count = 1;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return;
    // Lets the demuxer drop the packets of other streams early; read() still checks the stream
    // index of those that come through.
    for (unsigned i = 0; i < context->nb_streams; ++i)
        context->streams[i]->discard = int(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    m_state->stream = stream;
    m_state->codec = std::move(codec);
}

AudioSampleReader::~AudioSampleReader() = default;

bool AudioSampleReader::hasAudio() const { return m_state->codec != nullptr; }

std::optional<double> AudioSampleReader::duration() const {
    if (!m_state->input.isOpen()) return std::nullopt;
    return MediaStreamProbe::duration(m_state->input.context());
}

// The range starts out as failed, so a plain `return range` before decoding begins reports
// failure.
AudioSampleReader::Range AudioSampleReader::read(double start, double length, const std::atomic<bool>* cancelled) {
    const auto isCancelled = [cancelled] { return cancelled && cancelled->load(std::memory_order_relaxed); };
    Range range;
    if (isCancelled()) {
        range.status = Status::cancelled;
        return range;
    }
    if (!hasAudio()) return range;
    State& state = *m_state;
    AVFormatContext* context = state.input.context();
    const AVStream* stream = context->streams[state.stream];
    const double timeBase = av_q2d(stream->time_base);
    const double end = start + length;
    // Asked times count from the start of the sound, so the stream's own start time is added. With
    // a time base of 1/16384, a start of 2.5 s and a start time of 512, the target is 40960 + 512
    // = 41472.
    const std::int64_t target = std::int64_t(std::floor(start / timeBase)) + (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0);
    // The backward flag lands at or before the target, and the surplus is trimmed later by time. A
    // failed seek is tolerated for a start of 0, where decoding goes on from the current position.
    if (av_seek_frame(context, state.stream, target, AVSEEK_FLAG_BACKWARD) < 0 && start > 0) return range;
    // An earlier read may have ended by draining the decoder, which then refuses packets until
    // flushed. Dropping the resampler keeps its delayed samples out of this range and makes
    // takeFrame set `first` anew.
    avcodec_flush_buffers(state.codec.get());
    state.resampler.reset();

    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    if (!packet || !frame) return range;
    const double firstTime = stream->start_time != AV_NOPTS_VALUE ? double(stream->start_time) * timeBase : 0.0;
    // Where the next frame should begin, used for frames that carry no timestamp.
    double expected = start;
    // The resampler's first output sample's time, and the samples out of it
    // since: a sample's time is counted, never summed step by step.
    double first = 0.0;
    std::int64_t out = 0;
    std::vector<float> converted;
    // Appends the samples inside the range and returns false once its end is reached. Half a
    // sample (0.00003125 s) of tolerance absorbs rounding: for a start of 1.0, a sample at 0.99998
    // is kept and one at 0.99996 dropped. The same shift at the end leaves a boundary sample to an
    // adjoining range. Skipped samples still advance `out`, or later times would be wrong.
    const auto keep = [&](int produced) {
        for (int i = 0; i < produced; ++i, ++out) {
            const double time = first + double(out) / sampleRate;
            if (time < start - 0.5 / sampleRate) continue;
            if (time >= end - 0.5 / sampleRate) return false;
            range.samples.push_back(converted[size_t(i)]);
        }
        return true;
    };
    // Returns false when the range is complete; true asks for more, also for a frame that was
    // skipped or gave no output.
    const auto takeFrame = [&]() -> bool {
        double time = expected;
        if (frame->best_effort_timestamp != AV_NOPTS_VALUE) time = double(frame->best_effort_timestamp) * timeBase - firstTime;
        const double frameSeconds = frame->sample_rate > 0 ? double(frame->nb_samples) / frame->sample_rate : 0;
        expected = time + frameSeconds;
        if (time >= end) return false;
        // Frames wholly before the range bypass the resampler, so `first` is the time of the first
        // overlapping frame. If that is 0.990 for a start of 1.0, keep() drops the first 160
        // output samples.
        if (time + frameSeconds <= start) return true;
        const bool fresh = !state.resampler;
        if (!state.prepareResampler(frame.get())) return true;
        if (fresh) {
            first = time;
            out = 0;
        }
        // An upper bound that includes samples still buffered in the resampler, so one convert
        // call has room for everything.
        const int capacity = swr_get_out_samples(state.resampler.get(), frame->nb_samples);
        if (capacity <= 0) return true;
        converted.resize(size_t(capacity));
        std::uint8_t* output = reinterpret_cast<std::uint8_t*>(converted.data());
        const int produced = swr_convert(state.resampler.get(), &output, capacity, const_cast<const std::uint8_t**>(frame->extended_data),
                                         frame->nb_samples);
        return produced <= 0 || keep(produced);
    };

    bool finished = false, atEnd = false;
    while (!finished) {
        // Samples gathered so far are discarded, so a cancelled range is empty.
        if (isCancelled()) return Range{Status::cancelled, {}};
        const int readResult = av_read_frame(context, packet.get());
        if (readResult < 0) {
            if (state.input.timedOut()) return Range{};
            // A null packet puts the decoder into draining, and the loop below then collects the
            // frames it still holds. A negative read result other than a timeout counts as the end
            // of the sound.
            avcodec_send_packet(state.codec.get(), nullptr);
            finished = atEnd = true;
        } else {
            const bool ours = packet->stream_index == state.stream;
            if (ours) avcodec_send_packet(state.codec.get(), packet.get());
            av_packet_unref(packet.get());
            if (!ours) continue;
        }
        // One packet can yield no frame or several, so frames are taken until the decoder wants
        // more input.
        while (avcodec_receive_frame(state.codec.get(), frame.get()) == 0) {
            const bool more = takeFrame();
            av_frame_unref(frame.get());
            if (!more) {
                finished = true;
                // The range filled up, possibly while draining, so the resampler's remainder is
                // not needed.
                atEnd = false;
                break;
            }
        }
    }
    if (atEnd && state.resampler) {
        // The resampler's delay: its last samples come out only when asked.
        converted.resize(4096);
        std::uint8_t* output = reinterpret_cast<std::uint8_t*>(converted.data());
        // Null input flushes the resampler; keep() still trims the result by time.
        const int produced = swr_convert(state.resampler.get(), &output, int(converted.size()), nullptr, 0);
        if (produced > 0) keep(produced);
    }
    // Also reached with no samples, for instance when the range lies past the end of the sound.
    range.status = Status::ok;
    return range;
}
