// An opened FFmpeg input with a deadline: the container is closed on every
// path, and a read that runs past the deadline (a stalled or pathological
// file) is interrupted instead of hanging the caller. Shared by the media
// probe and the loudness reader of this folder.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>

struct AVFormatContext;

class FFmpegInput {
public:
    enum class Depth {
        streams,  // every stream's parameters, reading as much of the file as that takes
        header,   // a bounded look at the start; the streams are analysed only when
                  // the container states no playing time
    };
    // Opens `path` and reads its stream information; `isOpen()` tells whether
    // that worked. `limit` bounds the whole life of the input; a set
    // `cancelled` interrupts a read as the deadline does (the clip exporter's stop).
    FFmpegInput(const QString& path, std::chrono::milliseconds limit, Depth depth = Depth::streams,
                const std::atomic<bool>* cancelled = nullptr);
    ~FFmpegInput();
    FFmpegInput(const FFmpegInput&) = delete;
    FFmpegInput& operator=(const FFmpegInput&) = delete;

    bool isOpen() const { return m_context != nullptr; }
    AVFormatContext* context() const { return m_context; }
    bool timedOut() const;
    bool interrupted() const { return timedOut() || (m_cancelled && m_cancelled->load(std::memory_order_relaxed)); }

private:
    static int interrupt(void* opaque);

    AVFormatContext* m_context = nullptr;
    std::chrono::steady_clock::time_point m_deadline;
    const std::atomic<bool>* m_cancelled = nullptr;
};
