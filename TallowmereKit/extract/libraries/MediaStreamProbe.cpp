// Header facts through libavformat: the format context's playing time or its
// streams', codec parameters, and the display matrix's rotation.
#include "extract/libraries/MediaStreamProbe.h"

#include "extract/libraries/FFmpegInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <algorithm>
#include <cmath>

namespace {

using MediaStreamProbe::code;

// Zero is how FFmpeg says "unknown", so it and negative values become an absent value instead of a
// rate of 0.
std::optional<std::int64_t> positive(std::int64_t value) {
    return value > 0 ? std::optional<std::int64_t>(value) : std::nullopt;
}

// With two or more streams the container's rate covers them together and cannot be split, so a
// stream that states no rate of its own stays absent. Cover art counts as a stream here.
std::optional<std::int64_t> estimatedBitRate(const AVFormatContext* context, const AVStream* stream) {
    if (stream->codecpar->bit_rate > 0) return stream->codecpar->bit_rate;
    // Containers such as FLAC and WAV state no per-stream rate; with a single
    // stream the container's rate is that stream's.
    if (context->nb_streams == 1) return positive(context->bit_rate);
    return std::nullopt;
}

std::optional<std::uint32_t> subtypeOf(const AVStream* stream) {
    const AVCodecParameters* parameters = stream->codecpar;
    const std::uint32_t value = MediaStreamProbe::fourCC(parameters->codec_id, parameters->codec_tag, parameters->profile);
    return value ? std::optional<std::uint32_t>(value) : std::nullopt;
}

} // namespace

namespace MediaStreamProbe {

// Tries three sources in turn: a fixed code for well-known codec ids, whatever tag the container
// used; then the container's own tag; then letters from FFmpeg's codec name. A case that breaks
// out of the switch moves on to the tag.
std::uint32_t fourCC(int codecID, std::uint32_t codecTag, int profile) {
    switch (static_cast<AVCodecID>(codecID)) {
    case AV_CODEC_ID_MP3: return code('.', 'm', 'p', '3');
    case AV_CODEC_ID_AAC: return code('a', 'a', 'c', ' ');
    case AV_CODEC_ID_ALAC: return code('a', 'l', 'a', 'c');
    case AV_CODEC_ID_FLAC: return code('f', 'l', 'a', 'c');
    case AV_CODEC_ID_H264: return code('a', 'v', 'c', '1');
    // The tag has its first character in the lowest byte, so "hev1" arrives as 0x31766568, which
    // is code('1', 'v', 'e', 'h'). Other tags, 0 included, give "hvc1".
    case AV_CODEC_ID_HEVC: return codecTag == code('1', 'v', 'e', 'h') ? code('h', 'e', 'v', '1') : code('h', 'v', 'c', '1');
    case AV_CODEC_ID_MPEG4: return code('m', 'p', '4', 'v');
    case AV_CODEC_ID_OPUS: return code('o', 'p', 'u', 's');
    case AV_CODEC_ID_AC3: return code('a', 'c', '-', '3');
    case AV_CODEC_ID_EAC3: return code('e', 'c', '-', '3');
    case AV_CODEC_ID_VORBIS: return code('v', 'r', 'b', 's');
    case AV_CODEC_ID_AV1: return code('a', 'v', '0', '1');
    case AV_CODEC_ID_VP8: return code('v', 'p', '0', '8');
    case AV_CODEC_ID_VP9: return code('v', 'p', '0', '9');
    case AV_CODEC_ID_PRORES:
        // One codec id covers the whole ProRes family, so the profile picks the code. A profile
        // outside 0 to 5 falls back to the container's tag.
        switch (profile) {
        case 0: return code('a', 'p', 'c', 'o');
        case 1: return code('a', 'p', 'c', 's');
        case 2: return code('a', 'p', 'c', 'n');
        case 3: return code('a', 'p', 'c', 'h');
        case 4: return code('a', 'p', '4', 'h');
        case 5: return code('a', 'p', '4', 'x');
        default: break;
        }
        break;
    default:
        // FFmpeg numbers its PCM variants from the first audio id up to the first ADPCM id, so
        // this half-open range gives raw audio one code whatever its sample format.
        if (codecID >= AV_CODEC_ID_FIRST_AUDIO && codecID < AV_CODEC_ID_ADPCM_IMA_QT) return code('l', 'p', 'c', 'm');
        break;
    }
    // Reverses the bytes: "mp4a" is stored as 0x6134706D and returned as 0x6D703461.
    if (codecTag != 0) {
        // FFmpeg keeps container tags little-endian (first character lowest).
        return code(char(codecTag & 0xFF), char((codecTag >> 8) & 0xFF), char((codecTag >> 16) & 0xFF),
                    char((codecTag >> 24) & 0xFF));
    }
    // No tag in the container: the first four letters of FFmpeg's codec name.
    const char* name = avcodec_get_name(static_cast<AVCodecID>(codecID));
    // Blanks pad a name shorter than four letters: "dts" becomes "dts ".
    char letters[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; i < 4 && name && name[i]; ++i) letters[i] = name[i];
    return code(letters[0], letters[1], letters[2], letters[3]);
}

std::optional<double> duration(const AVFormatContext* context) {
    // Hides the integer helper of the same name; this one also turns NaN and infinity into an
    // absent value.
    auto positive = [](double seconds) {
        return std::isfinite(seconds) && seconds > 0 ? std::optional<double>(seconds) : std::nullopt;
    };
    // The container counts in units of 1/AV_TIME_BASE second, that is microseconds: 90500000 gives
    // 90.5.
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        return positive(double(context->duration) / AV_TIME_BASE);
    // Some containers only know their streams' durations.
    double longest = 0;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        // Each stream counts in its own time base, so ticks must become seconds before they are
        // compared: 441000 ticks of 1/44100 are 10 seconds.
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            longest = std::max(longest, double(stream->duration) * av_q2d(stream->time_base));
    }
    // Still 0 when no stream states a length, which makes the result absent.
    return positive(longest);
}

std::optional<double> duration(const QString& path, double timeoutSeconds) {
    // A negative or NaN time-out becomes 0, and fractions of a millisecond are cut off: 1.5 gives
    // 1500 ms, 0.0004 gives 0.
    const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
    const FFmpegInput input(path, limit, FFmpegInput::Depth::header);
    // An input that opened but ran out of time also counts as having no answer.
    if (!input.isOpen() || input.timedOut()) return std::nullopt;
    return duration(input.context());
}

int quarterTurns(const AVStream* stream) {
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // The matrix is nine 32-bit integers, so side data under 36 bytes must not be handed to the
    // rotation call.
    if (!matrix || size < 9 * sizeof(int32_t)) return 0;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    // The rotation is NaN for a matrix that cannot be inverted; rounding that to an integer would
    // give a meaningless number.
    if (!std::isfinite(counterClockwise)) return 0;
    // Changes the sign to count clockwise and rounds to the nearest quarter. 90 degrees
    // counter-clockwise gives -1, and since % keeps the sign in C++, the next line adds 4 to reach
    // 3.
    const long quarters = std::lround(-counterClockwise / 90.0);
    return int(((quarters % 4) + 4) % 4);
}

std::optional<MediaStreamFacts> probe(const QString& path, std::chrono::milliseconds limit) {
    FFmpegInput input(path, limit);
    if (!input.isOpen()) return std::nullopt;
    const AVFormatContext* context = input.context();
    MediaStreamFacts facts;
    facts.durationSeconds = duration(context);
    const AVDictionaryEntry* created = av_dict_get(context->metadata, "creation_time", nullptr, 0);
    // Streams are searched in order, and only when the container has no such tag.
    for (unsigned i = 0; !created && i < context->nb_streams; ++i)
        created = av_dict_get(context->streams[i]->metadata, "creation_time", nullptr, 0);
    if (created && created->value && *created->value) facts.creationTime = QString::fromUtf8(created->value);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        // Embedded cover art is reported as a video stream; without the disposition test, a song
        // with a cover would seem to contain video.
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && !facts.video &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            MediaStreamFacts::Video video;
            // Set as a pair or not at all. The size is the one before rotation: 1920 × 1080 with
            // one quarter turn is shown as 1080 × 1920.
            if (parameters->width > 0 && parameters->height > 0) {
                video.width = parameters->width;
                video.height = parameters->height;
            }
            AVRational rate = stream->avg_frame_rate;
            // An unknown average rate has a zero in it, so the stream's base rate stands in. The
            // sign checks also prevent a division by zero: 30000/1001 gives about 29.97, 0/0 stays
            // absent.
            if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
            if (rate.num > 0 && rate.den > 0) video.frameRate = av_q2d(rate);
            video.bitRate = estimatedBitRate(context, stream);
            video.subtype = subtypeOf(stream);
            video.quarterTurns = quarterTurns(stream);
            facts.video = video;
        } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO && !facts.audio) {
            MediaStreamFacts::Audio audio;
            audio.subtype = subtypeOf(stream);
            if (parameters->ch_layout.nb_channels > 0) audio.channels = parameters->ch_layout.nb_channels;
            if (parameters->sample_rate > 0) audio.sampleRate = double(parameters->sample_rate);
            audio.bitRate = estimatedBitRate(context, stream);
            facts.audio = audio;
        }
    }
    return facts;
}

} // namespace MediaStreamProbe
