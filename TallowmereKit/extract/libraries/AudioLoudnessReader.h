// Decodes the sound of a file (audio or video) at 8000 samples per second,
// mixed down to one 16-bit channel, and reports the loudness (RMS / 32768,
// capped at 1) of each block of decoded samples in a time range, with FFmpeg's
// decoders and resampler. Used by AudioWaveformExtractor. One instance serves one decode on one thread and
// keeps the file open between ranges, so probe windows only seek.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AudioLoudnessReader {
public:
    // Decoded samples per loudness value (128 ms at 8000 per second).
    static constexpr int blockSamples = 1024;
    static constexpr int sampleRate = 8000;

    enum class Status { ok, failed, cancelled };
    struct Range {
        Status status = Status::failed;
        std::vector<float> values;
    };

    explicit AudioLoudnessReader(const QString& path);
    ~AudioLoudnessReader();
    AudioLoudnessReader(const AudioLoudnessReader&) = delete;
    AudioLoudnessReader& operator=(const AudioLoudnessReader&) = delete;

    // Whether the file opened and has a decodable sound stream.
    bool isOpen() const;
    // Duration of the file in seconds, when the container states one.
    std::optional<double> duration() const;
    bool hasAudio() const;

    // Loudness values of [start, start + length), in time order. `cancelled`
    // is tested before every decoded packet.
    Range read(double start, double length, const std::atomic<bool>* cancelled);

    // Samples decoded so far by this reader (for the benchmark's counters).
    std::int64_t decodedSamples() const { return m_decodedSamples; }

private:
    struct State;
    std::unique_ptr<State> m_state;
    std::int64_t m_decodedSamples = 0;
};
