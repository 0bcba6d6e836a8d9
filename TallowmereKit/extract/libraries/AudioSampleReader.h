// Decodes the sound of a file (audio or video) as 16 kHz mono samples between
// -1 and 1, with FFmpeg's decoders and resampler: what the speech recogniser
// reads. One instance serves one decode on one thread and keeps the file open
// between ranges, so each window only seeks.
#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class AudioSampleReader {
public:
    static constexpr int sampleRate = 16000;

    enum class Status { ok, failed, cancelled };
    struct Range {
        Status status = Status::failed;
        std::vector<float> samples;
    };

    explicit AudioSampleReader(const QString& path);
    ~AudioSampleReader();
    AudioSampleReader(const AudioSampleReader&) = delete;
    AudioSampleReader& operator=(const AudioSampleReader&) = delete;

    // Whether the file opened and has a decodable sound stream.
    bool hasAudio() const;
    // Duration of the file in seconds, when the container states one.
    std::optional<double> duration() const;

    // The samples of [start, start + length), fewer when the sound ends
    // first. `cancelled` is tested before every packet.
    Range read(double start, double length, const std::atomic<bool>* cancelled = nullptr);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
