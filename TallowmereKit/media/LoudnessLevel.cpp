// Measurement: decode the first sound stream from the window's start, resample
// to 16 kHz mono float through an explicit mean matrix, sum the squares.
#include "media/LoudnessLevel.h"

#include "media/ExportTracks.h"

#include "extract/libraries/FFmpegInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Samples per second of the measured rendition; take() also uses it to turn a sample's index into
// a time.
constexpr int measureRate = 16000;

// FFmpeg's free functions want the address of the pointer so they can null it. Here they null the
// deleter's own parameter, which is why these small wrappers are needed.
struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrFree {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

// A resampler to 16 kHz mono float whose mono channel is the mean of the input's.
SwrContext* meanResampler(AVFrame* frame) {
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* context = nullptr;
    if (swr_alloc_set_opts2(&context, &mono, AV_SAMPLE_FMT_FLT, measureRate, &frame->ch_layout,
                            AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0)
        return nullptr;
    const int channels = std::max(1, frame->ch_layout.nb_channels);
    // One output row with a weight for each input channel: stereo gets {0.5, 0.5}, six channels
    // get 1/6 each.
    std::vector<double> matrix(std::size_t(channels), 1.0 / channels);
    // The matrix has to be set before swr_init, which otherwise builds its own downmix.
    if (swr_set_matrix(context, matrix.data(), channels) < 0 || swr_init(context) < 0) {
        swr_free(&context);
        return nullptr;
    }
    return context;
}

} // namespace

namespace LoudnessLevel {

std::optional<double> measureRms(const QString& path, double start, double length, const std::atomic<bool>* cancelled,
                                 int track) {
    const auto stopped = [cancelled] { return cancelled && cancelled->load(std::memory_order_relaxed); };
    // A NaN length passes through std::min unchanged and then fails the "> 0" test, so it ends as
    // an empty window.
    const double window = std::min(length, longestWindow);
    if (!(window > 0) || stopped()) return std::nullopt;
    start = std::isfinite(start) ? std::max(0.0, start) : 0.0;
    FFmpegInput input(path, std::chrono::minutes(10), FFmpegInput::Depth::streams, cancelled);
    if (!input.isOpen()) return std::nullopt;
    AVFormatContext* format = input.context();
    const std::vector<int> used = ExportTracks::usedSoundStreams(format);
    // `track` counts within the used sound tracks, not the container's streams: with used streams
    // {1, 3}, track 1 is stream 3.
    if (track < 0 || track >= int(used.size())) return std::nullopt;
    const int index = used[std::size_t(track)];
    const AVCodec* decoder = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    if (!decoder) return std::nullopt;
    std::unique_ptr<AVCodecContext, CodecFree> codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), format->streams[index]->codecpar) < 0 ||
        avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return std::nullopt;
    // Packets of the other streams are dropped by the demuxer, so a video's pictures are not
    // handed over just to be thrown away.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = int(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVStream* stream = format->streams[index];
    const double timeBase = av_q2d(stream->time_base);
    // Times below are relative to the stream's own first timestamp. If that is 1 s, a start of 10
    // s seeks to 11 s in stream time, and take() subtracts the 1 s again.
    const double firstTime = stream->start_time != AV_NOPTS_VALUE ? double(stream->start_time) * timeBase : 0.0;
    if (start > 0) {
        const auto target = std::int64_t(std::floor((start + firstTime) / timeBase));
        // The backward flag aims at or before the target, so decoding may begin early; take()
        // discards what lies before `start`.
        av_seek_frame(format, index, target, AVSEEK_FLAG_BACKWARD);
    }
    const double end = start + window;
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    std::unique_ptr<SwrContext, SwrFree> resampler;
    std::vector<float> samples;
    double energy = 0;
    std::int64_t count = 0;
    bool finished = false;
    // Stands in for the time of a frame without a timestamp: the end of the frame before it, or
    // `start` for the first.
    double expected = start;
    // Adds the current frame's share of the window to `energy` and `count`. False means that
    // measuring is over, either past the end or without a resampler; true asks for the next frame,
    // also when this one was skipped.
    const auto take = [&]() -> bool {
        double time = frame->best_effort_timestamp != AV_NOPTS_VALUE
                          ? double(frame->best_effort_timestamp) * timeBase - firstTime
                          : expected;
        const double seconds = frame->sample_rate > 0 ? double(frame->nb_samples) / frame->sample_rate : 0;
        expected = time + seconds;
        if (time >= end) return false;
        if (time + seconds <= start) return true;
        // Created from the first frame that overlaps the window, because the decoded format, rate
        // and layout are read from the frame itself.
        if (!resampler) resampler.reset(meanResampler(frame.get()));
        if (!resampler) return false;
        // An upper bound that includes samples the resampler still holds, so the buffer fits
        // whatever swr_convert returns.
        const int capacity = swr_get_out_samples(resampler.get(), frame->nb_samples);
        if (capacity <= 0) return true;
        samples.resize(std::size_t(capacity));
        auto* out = reinterpret_cast<std::uint8_t*>(samples.data());
        const int produced = swr_convert(resampler.get(), &out, capacity,
                                         const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
        for (int i = 0; i < produced; ++i) {
            const double at = time + double(i) / measureRate;
            // Trims a frame that straddles the start: with a frame at 9.98 s and a start of 10 s,
            // about the first 320 samples (0.02 * 16000) are left out.
            if (at < start) continue;
            if (at >= end) return false;
            energy += double(samples[std::size_t(i)]) * samples[std::size_t(i)];
            ++count;
        }
        return true;
    };
    while (!finished) {
        if (stopped()) return std::nullopt;
        if (av_read_frame(format, packet.get()) < 0) {
            // A read also fails when the input is interrupted; that must give no result rather
            // than the level of a part.
            if (input.interrupted()) return std::nullopt;
            // The null packet makes the decoder hand out the frames it still holds; the loop below
            // collects them before `finished` ends the outer one.
            avcodec_send_packet(codec.get(), nullptr);
            finished = true;
        } else {
            const bool ours = packet->stream_index == index;
            if (ours) avcodec_send_packet(codec.get(), packet.get());
            av_packet_unref(packet.get());
            if (!ours) continue;
        }
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            const bool more = take();
            av_frame_unref(frame.get());
            if (!more) {
                finished = true;
                break;
            }
        }
    }
    // A count of 0, as when `start` lies past the end of the sound, would divide by zero below.
    if (stopped() || count == 0) return std::nullopt;
    return std::sqrt(energy / double(count));
}

std::optional<float> gainForRms(std::optional<double> rms) {
    if (!rms || !std::isfinite(*rms) || float(*rms) < float(silentRms)) return std::nullopt;
    return std::clamp(float(targetRms / float(*rms)), 0.25f, 3.98f);
}

// 1.02 counts as no change, 1.05 as one; no gain at all gives false.
bool needsGain(std::optional<float> gain) { return gain && std::fabs(*gain - 1.0f) >= 0.03f; }

// Up to 0.85 a sample passes unchanged; above it tanh bends the excess, joining at 0.85 without a
// step. 1.0 becomes 0.85 + 0.1 * tanh(1.5), about 0.94, and the sign is put back at the end.
float limited(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= 0.85f) return x;
    // In single precision the curve reaches 0.95 itself; it never goes past.
    const float bent = std::min(0.85f + 0.1f * std::tanh((magnitude - 0.85f) / 0.1f), 0.95f);
    return x >= 0 ? bent : -bent;
}

// The limiter must see the boosted value: 0.5 at gain 2 becomes 1.0 and then about 0.94. At a gain
// of 1 or less it is left out, so loud samples keep their shape.
void apply(float* samples, std::size_t count, float gain) {
    for (std::size_t i = 0; i < count; ++i) samples[i] *= gain;
    if (gain > 1.0f)
        for (std::size_t i = 0; i < count; ++i) samples[i] = limited(samples[i]);
}

} // namespace LoudnessLevel
