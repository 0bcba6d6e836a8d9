/*
 * Opens a local media file and holds its FFmpeg context until destruction, under one deadline set
 * at construction. FFmpeg polls the interrupt callback during blocking work, and a passed deadline
 * or a set cancel flag makes it give up. A failed open leaves the context null, which is how
 * callers learn of it.
 */
#include "extract/libraries/FFmpegInput.h"

#include "Platform/ReadableFile.h"
#include "extract/libraries/LibraryMessages.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <mutex>

FFmpegInput::FFmpegInput(const QString& path, std::chrono::milliseconds limit, Depth depth,
                         const std::atomic<bool>* cancelled)
    : m_deadline(std::chrono::steady_clock::now() + limit), m_cancelled(cancelled) {
    // Corrupt files make FFmpeg chatty; the readers report failures
    // themselves, its lines go to the log.
    LibraryMessages::install();
    const ReadableFile file(path);
    if (!file.isOpen()) return;
    AVFormatContext* context = avformat_alloc_context();
    if (!context) return;
    // Set before opening, because the open itself can stall. FFmpeg keeps `this`, so the object
    // must stay at its address.
    context->interrupt_callback.callback = &FFmpegInput::interrupt;
    context->interrupt_callback.opaque = this;
    // Only local files: never let a crafted playlist reach out to the network.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The limits are 2,000,000 bytes and, counted in microseconds, 2 seconds.
    if (depth == Depth::header) {
        av_dict_set(&options, "probesize", "2000000", 0);
        av_dict_set(&options, "analyzeduration", "2000000", 0);
    }
    if (avformat_open_input(&context, file.libraryPath().constData(), nullptr, &options) < 0) {
        av_dict_free(&options);
        return;  // avformat_open_input frees the context on failure
    }
    av_dict_free(&options);
    const bool statesDuration = context->duration != AV_NOPTS_VALUE && context->duration > 0;
    // Stream analysis is skipped just when a header look already found a positive duration.
    if (!(depth == Depth::header && statesDuration) && avformat_find_stream_info(context, nullptr) < 0) {
        avformat_close_input(&context);
        return;
    }
    m_context = context;
}

FFmpegInput::~FFmpegInput() {
    if (m_context) avformat_close_input(&m_context);
}

bool FFmpegInput::timedOut() const { return std::chrono::steady_clock::now() > m_deadline; }

int FFmpegInput::interrupt(void* opaque) { return static_cast<FFmpegInput*>(opaque)->interrupted() ? 1 : 0; }
