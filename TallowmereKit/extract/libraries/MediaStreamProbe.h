// Reads the header facts of a sound or video file (duration, first video and
// first audio stream) with FFmpeg, without decoding more than the container
// needs to describe its streams. Used by the metadata inspector and the audio
// tag reader on their callers' threads; every call opens its own context.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

struct MediaStreamFacts {
    struct Video {
        std::optional<int> width;
        std::optional<int> height;
        std::optional<double> frameRate;         // nominal frames per second
        std::optional<std::int64_t> bitRate;     // bits per second
        std::optional<std::uint32_t> subtype;    // four-character code, most significant byte first
    };
    struct Audio {
        std::optional<std::uint32_t> subtype;
        std::optional<int> channels;
        std::optional<double> sampleRate;
        std::optional<std::int64_t> bitRate;
    };

    // Seconds, when the container states a duration at all.
    std::optional<double> durationSeconds;
    std::optional<Video> video;
    std::optional<Audio> audio;
    // The container's own creation time (its "creation_time" tag, ISO 8601),
    // or the first stream's when the container has none.
    std::optional<QString> creationTime;
};

namespace MediaStreamProbe {
// Absent when the file cannot be opened as a media container.
std::optional<MediaStreamFacts> probe(const QString& path);
// The four-character code for an FFmpeg codec id and container tag.
std::uint32_t fourCC(int codecID, std::uint32_t codecTag, int profile);
constexpr std::uint32_t code(char a, char b, char c, char d) {
    return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
           (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}
} // namespace MediaStreamProbe
