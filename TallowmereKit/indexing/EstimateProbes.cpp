// Durations from libavformat's reading of the container header (with an
// interrupt callback as the time-out) and page counts from poppler.
#include "indexing/EstimateProbes.h"

#include "extract/libraries/PdfDocument.h"
#include "Platform/ReadableFile.h"

#include <QFile>
#include <chrono>
#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace {

using Clock = std::chrono::steady_clock;

// libavformat asks this between blocking steps; a non-zero answer aborts them.
int pastDeadline(void* opaque) { return Clock::now() >= *static_cast<Clock::time_point*>(opaque) ? 1 : 0; }

struct FormatContext {
    AVFormatContext* context = nullptr;
    ~FormatContext() {
        if (context) avformat_close_input(&context);
    }
};

std::optional<double> positive(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return std::nullopt;
    return seconds;
}

} // namespace

namespace EstimateProbes {

std::optional<double> duration(const QString& path, double timeoutSeconds) {
    const ReadableFile file(path);
    if (!file.isOpen()) return std::nullopt;
    Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    FormatContext format;
    format.context = avformat_alloc_context();
    if (!format.context) return std::nullopt;
    format.context->interrupt_callback.callback = pastDeadline;
    format.context->interrupt_callback.opaque = &deadline;
    // Bounded probing: a header is all a duration needs.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "probesize", "2000000", 0);
    av_dict_set(&options, "analyzeduration", "2000000", 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avformat_open_input(&format.context, file.libraryPath().constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        format.context = nullptr;  // freed by avformat_open_input on failure
        return std::nullopt;
    }
    if (format.context->duration == AV_NOPTS_VALUE || format.context->duration <= 0) {
        if (avformat_find_stream_info(format.context, nullptr) < 0) return std::nullopt;
    }
    if (pastDeadline(&deadline)) return std::nullopt;
    if (format.context->duration != AV_NOPTS_VALUE && format.context->duration > 0)
        return positive(double(format.context->duration) / AV_TIME_BASE);
    // Some containers only know their streams' durations.
    double longest = 0;
    for (unsigned i = 0; i < format.context->nb_streams; ++i) {
        const AVStream* stream = format.context->streams[i];
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            longest = std::max(longest, double(stream->duration) * av_q2d(stream->time_base));
    }
    return positive(longest);
}

std::optional<int> pageCount(const QString& path) {
    // A locked document has no page count to read; it is estimated like one of unknown length.
    const PdfDocument document(path);
    if (document.status() != PdfDocument::Status::ok) return std::nullopt;
    const int pages = document.pageCount();
    return pages > 0 ? std::optional<int>(pages) : std::nullopt;
}

} // namespace EstimateProbes
