// FFmpeg decoding for loudness outlines: seek, decode the best sound stream,
// resample to 8000 Hz mono 16-bit and reduce each block of 1024 samples to
// one RMS value. Samples outside the asked range are dropped by timestamp.
#include "extract/libraries/AudioLoudnessReader.h"

#include "extract/libraries/FFmpegInput.h"
#include "extract/libraries/MediaStreamProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

namespace {

// A whole decode (up to 300 s of sound, or 96 probe windows) never needs
// this long; a file that stalls FFmpeg past it gives a failed read.
constexpr std::chrono::seconds decodeLimit{120};

// FFmpeg's free functions take the pointer's address and null it; in these deleters that is the
// parameter, a local copy.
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

// What stays open between reads. The codec is set last by the constructor, so a non-null codec
// means that stream is valid too. The members after input are destroyed before it.
struct AudioLoudnessReader::State {
    FFmpegInput input;
    int stream = -1;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec;
    std::unique_ptr<SwrContext, ResamplerDeleter> resampler;
    // The input format the resampler was made for.
    AVChannelLayout resamplerLayout{};
    int resamplerFormat = -1;
    int resamplerRate = 0;

    explicit State(const QString& path) : input(path, decodeLimit) {}
    // A channel layout can own memory of its own, which no smart pointer here releases.
    ~State() { av_channel_layout_uninit(&resamplerLayout); }

    // Makes the resampler fit this frame, reusing it while sample format, rate and channel layout
    // stay the same. The format may change within a stream, from 44100 to 48000 Hz for instance,
    // so each frame that is converted is checked. After a failure the resampler is null and the
    // next such frame tries again.
    bool prepareResampler(AVFrame* frame) {
        if (resampler && resamplerFormat == frame->format && resamplerRate == frame->sample_rate &&
            av_channel_layout_compare(&resamplerLayout, &frame->ch_layout) == 0)
            return true;
        resampler.reset();
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        SwrContext* context = nullptr;
        if (swr_alloc_set_opts2(&context, &mono, AV_SAMPLE_FMT_S16, AudioLoudnessReader::sampleRate, &frame->ch_layout,
                                AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
            swr_init(context) < 0) {
            swr_free(&context);
            return false;
        }
        resampler.reset(context);
        av_channel_layout_uninit(&resamplerLayout);
        // Copied rather than referenced, since the frame's own layout is released when the frame
        // is unreferenced.
        av_channel_layout_copy(&resamplerLayout, &frame->ch_layout);
        resamplerFormat = frame->format;
        resamplerRate = frame->sample_rate;
        return true;
    }
};

// Each early return leaves the codec null, which hasAudio reports as false and read answers with a
// failed range.
AudioLoudnessReader::AudioLoudnessReader(const QString& path) : m_state(std::make_unique<State>(path)) {
    if (!m_state->input.isOpen()) return;
    AVFormatContext* context = m_state->input.context();
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), context->streams[stream]->codecpar) < 0) return;
    codec->thread_count = 1;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return;
    // Only the chosen stream's packets are needed.
    for (unsigned i = 0; i < context->nb_streams; ++i)
        context->streams[i]->discard = int(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    m_state->stream = stream;
    m_state->codec = std::move(codec);
}

AudioLoudnessReader::~AudioLoudnessReader() = default;

bool AudioLoudnessReader::isOpen() const { return m_state->input.isOpen(); }

bool AudioLoudnessReader::hasAudio() const { return m_state->codec != nullptr; }

std::optional<double> AudioLoudnessReader::duration() const {
    if (!isOpen()) return std::nullopt;
    return MediaStreamProbe::duration(m_state->input.context());
}

// Seeks to or before start, decodes forward, and keeps only samples whose time lies in [start,
// start + length). Blocks are counted from the first kept sample: one second at 8000 Hz gives 7
// full blocks of 1024 and one of 832, so 8 values. Each call moves the shared file position and
// decoder state, so calls on one reader must not overlap.
AudioLoudnessReader::Range AudioLoudnessReader::read(double start, double length, const std::atomic<bool>* cancelled) {
    const auto isCancelled = [cancelled] { return cancelled && cancelled->load(std::memory_order_relaxed); };
    Range range;
    if (isCancelled()) {
        range.status = Status::cancelled;
        return range;
    }
    if (!hasAudio()) return range;  // failed
    State& state = *m_state;
    AVFormatContext* context = state.input.context();
    const AVStream* stream = context->streams[state.stream];
    const double timeBase = av_q2d(stream->time_base);
    const double end = start + length;

    // The seek wants stream ticks counted from the stream's own origin: with a time base of 1/1000
    // and a start_time of 25, a start of 2 s becomes 2025.
    const std::int64_t target = std::int64_t(std::floor(start / timeBase)) +
                                (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0);
    // A failed seek ends the call only for a start above 0; otherwise reading goes on from the
    // current position.
    if (av_seek_frame(context, state.stream, target, AVSEEK_FLAG_BACKWARD) < 0 && start > 0) return range;
    // The decoder may hold frames from an earlier read, or have been drained at its end; without
    // the flush it would take no new packets after a drain.
    avcodec_flush_buffers(state.codec.get());
    state.resampler.reset();  // drop samples buffered from before the seek

    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    if (!packet || !frame) return range;

    std::vector<std::int16_t> converted;
    double sumOfSquares = 0;
    int blockFill = 0;
    const auto addSample = [&](std::int16_t sample) {
        sumOfSquares += double(sample) * double(sample);
        if (++blockFill == blockSamples) {
            // The root mean square is scaled to 0 to 1: a block of constant 16384 gives 0.5, one
            // of constant -32768 gives 1.
            range.values.push_back(float(std::min(1.0, std::sqrt(sumOfSquares / blockFill) / 32768.0)));
            sumOfSquares = 0;
            blockFill = 0;
        }
    };
    const double firstTime = stream->start_time != AV_NOPTS_VALUE ? double(stream->start_time) * timeBase : 0.0;
    double expected = start;  // time of the next frame when it carries no timestamp
    bool finished = false;

    // Returns false once the end of the range is reached, which stops the whole read. A frame that
    // lies before the range or can't be converted returns true, so decoding goes on.
    const auto takeFrame = [&]() -> bool {
        double time = expected;
        // Subtracting the stream's first time undoes the offset added for the seek, so times
        // compare directly with start and end.
        if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
            time = double(frame->best_effort_timestamp) * timeBase - firstTime;
        const double frameSeconds = frame->sample_rate > 0 ? double(frame->nb_samples) / frame->sample_rate : 0;
        expected = time + frameSeconds;
        if (time >= end) return false;
        if (time + frameSeconds <= start) return true;
        if (!state.prepareResampler(frame.get())) return true;
        // This is an upper bound that includes samples the resampler has buffered; only the number
        // swr_convert returns is valid output.
        const int capacity = swr_get_out_samples(state.resampler.get(), frame->nb_samples);
        if (capacity <= 0) return true;
        converted.resize(std::size_t(capacity));
        std::uint8_t* output = reinterpret_cast<std::uint8_t*>(converted.data());
        const int produced = swr_convert(state.resampler.get(), &output, capacity,
                                         const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
        if (produced <= 0) return true;
        // Counts all converted samples, including those the time check below leaves out.
        m_decodedSamples += produced;
        for (int i = 0; i < produced; ++i) {
            // The seek may land well before start and frames don't end on the range's borders, so
            // the first and last frames are cut sample by sample.
            const double sampleTime = time + double(i) / sampleRate;
            if (sampleTime < start) continue;
            if (sampleTime >= end) return false;
            addSample(converted[std::size_t(i)]);
        }
        return true;
    };

    while (!finished) {
        // Checked once per packet; values gathered so far are dropped, so a cancelled range is
        // empty.
        if (isCancelled()) {
            range.status = Status::cancelled;
            range.values.clear();
            return range;
        }
        const int readResult = av_read_frame(context, packet.get());
        if (readResult < 0) {
            // A time-out discards the partial values, while other read errors are handled as the
            // end of the file.
            if (state.input.timedOut()) return Range{};  // failed
            avcodec_send_packet(state.codec.get(), nullptr);  // drain at the end of the file
            finished = true;
        } else {
            const bool ours = packet->stream_index == state.stream;
            if (ours) avcodec_send_packet(state.codec.get(), packet.get());
            av_packet_unref(packet.get());
            if (!ours) continue;
        }
        // One packet can yield several frames or none. A non-zero result means the decoder needs
        // another packet or is fully drained.
        while (avcodec_receive_frame(state.codec.get(), frame.get()) == 0) {
            const bool more = takeFrame();
            av_frame_unref(frame.get());
            if (!more) {
                finished = true;
                break;
            }
        }
    }
    // The last block is divided by its own fill, so a short tail isn't made quieter. A range that
    // matched no samples ends as ok with no values.
    if (blockFill > 0) range.values.push_back(float(std::min(1.0, std::sqrt(sumOfSquares / blockFill) / 32768.0)));
    range.status = Status::ok;
    return range;
}
