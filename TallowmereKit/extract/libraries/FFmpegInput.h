// An opened FFmpeg input with a deadline: the container is closed on every
// path, and a read that runs past the deadline (a stalled or pathological
// file) is interrupted instead of hanging the caller. Shared by the media
// probe and the loudness reader of this folder.
#pragma once

#include <QString>
#include <chrono>

struct AVFormatContext;

class FFmpegInput {
public:
    // Opens `path` and reads its stream information; `isOpen()` tells whether
    // that worked. `limit` bounds the whole life of the input.
    FFmpegInput(const QString& path, std::chrono::milliseconds limit);
    ~FFmpegInput();
    FFmpegInput(const FFmpegInput&) = delete;
    FFmpegInput& operator=(const FFmpegInput&) = delete;

    bool isOpen() const { return m_context != nullptr; }
    AVFormatContext* context() const { return m_context; }
    bool timedOut() const;

private:
    static int interrupt(void* opaque);

    AVFormatContext* m_context = nullptr;
    std::chrono::steady_clock::time_point m_deadline;
};
