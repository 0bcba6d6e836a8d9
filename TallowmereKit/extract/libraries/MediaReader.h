// Decodes one audio or video file with FFmpeg: which kinds of tracks it has,
// and video frames at given times, turned upright by the stream's display
// matrix and scaled to fit a square (its duration and turns come from the
// media probe). Used by the video key frames and the segment previews. One
// instance per file, used on one thread at a time.
#pragma once

#include <QImage>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

class MediaReader {
public:
    explicit MediaReader(const QString& path);
    // Each open, seek and frame read gives up after `operationLimit` (the
    // thumbnail renderers use a short one; the default is 30 s).
    MediaReader(const QString& path, std::chrono::milliseconds operationLimit);
    ~MediaReader();
    MediaReader(const MediaReader&) = delete;
    MediaReader& operator=(const MediaReader&) = delete;

    bool isOpen() const;
    // Why the file could not be opened or a frame not read.
    const QString& error() const;

    // Playing time in seconds as the container states it; nothing when unknown.
    std::optional<double> duration() const;
    bool hasAudio() const;
    // A real video track (cover art in audio files does not count).
    bool hasVideo() const;
    // Clockwise quarter turns that make the picture upright (0 to 3).
    int quarterTurns() const;

    struct Frame {
        QImage image;
        double time = 0;  // seconds from the start of the media
    };
    // The key frame at or before `seconds`: one seek, one decoded frame. Cheap,
    // and the answer to "any nearby frame".
    std::optional<Frame> keyFrame(double seconds, int maxPixel);
    // The frame showing at `seconds`: a seek to the key frame before it, then
    // decoding forward to the exact frame.
    std::optional<Frame> exactFrame(double seconds, int maxPixel);
    // A frame starting within `tolerance` seconds of `seconds`: a seek to
    // the key frame before it, then decoding forward only until a frame
    // starts inside that window.
    std::optional<Frame> frameWithin(double seconds, double tolerance, int maxPixel);

    // Number of seeks made so far (for the benchmarks).
    int seeks() const;
    // Number of video frames decoded so far (for the benchmarks).
    int framesDecoded() const;

private:
    struct State;
    std::unique_ptr<State> m;
};
