// The one reader of a sound or video file's header facts with FFmpeg: playing
// time, the first video stream (size, frame rate, data rate, codec, the
// quarter turns that make it upright) and the first audio stream, without
// decoding more than the container needs to describe its streams. Every read
// has a time-out, so a damaged or stalled file cannot hold its caller.
// Used by the metadata inspector, the audio tag reader and (through
// `duration`, with a tighter bound) MediaInfo; the media and loudness readers
// ask it for durations and turns of the file they hold open.
// Any thread; every call opens its own context.
#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

struct AVFormatContext;
struct AVStream;

struct MediaStreamFacts {
    struct Video {
        std::optional<int> width;
        std::optional<int> height;
        std::optional<double> frameRate;         // nominal frames per second
        std::optional<std::int64_t> bitRate;     // bits per second
        std::optional<std::uint32_t> subtype;    // four-character code, most significant byte first
        int quarterTurns = 0;                    // clockwise quarter turns that make the picture upright (0 to 3)
    };
    struct Audio {
        std::optional<std::uint32_t> subtype;
        std::optional<int> channels;
        std::optional<double> sampleRate;
        std::optional<std::int64_t> bitRate;
    };

    // Seconds, when the file states a finite playing time above 0.
    std::optional<double> durationSeconds;
    std::optional<Video> video;
    std::optional<Audio> audio;
    // The container's own creation time (its "creation_time" tag, ISO 8601),
    // or the first stream's when the container has none.
    std::optional<QString> creationTime;
};

namespace MediaStreamProbe {

// A header read never needs long; a file that stalls FFmpeg longer is treated as unreadable.
inline constexpr std::chrono::milliseconds defaultLimit{20000};

// Absent when the file cannot be opened as a media container within `limit`.
std::optional<MediaStreamFacts> probe(const QString& path, std::chrono::milliseconds limit = defaultLimit);

// Playing time alone, from a bounded look at the container header (the
// streams are analysed only when the header states no length). None when the
// file cannot be read in time or states no finite length above 0.
std::optional<double> duration(const QString& path, double timeoutSeconds);

// For readers that hold an open context: the container's playing time, else
// its longest stream's; none when neither is a finite length above 0.
std::optional<double> duration(const AVFormatContext* context);
// Clockwise quarter turns (0 to 3) that the stream's display matrix asks for.
int quarterTurns(const AVStream* stream);

// The four-character code for an FFmpeg codec id and container tag.
std::uint32_t fourCC(int codecID, std::uint32_t codecTag, int profile);
constexpr std::uint32_t code(char a, char b, char c, char d) {
    return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
           (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}

} // namespace MediaStreamProbe
