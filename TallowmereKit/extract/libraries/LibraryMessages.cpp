// The field libraries' message handlers; see LibraryMessages.h.
#include "extract/libraries/LibraryMessages.h"

#include "extract/LibraryLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QVariant>
#include <exiv2/exiv2.hpp>
#include <poppler-qt6.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tstring.h>

#include <cstdarg>
#include <mutex>
#include <string>

namespace {

// FFmpeg hands a line over in pieces (a context prefix, then the text), the
// last of which ends it with a line break; each thread collects its own.
void ffmpegMessage(void* context, int level, const char* format, va_list arguments) {
    if (level > av_log_get_level() || !LibraryLog::isOpen()) return;
    thread_local int printPrefix = 1;
    thread_local std::string pending;
    char piece[1024];
    av_log_format_line2(context, level, format, arguments, piece, sizeof piece, &printPrefix);
    pending += piece;
    if (pending.empty() || pending.back() != '\n') return;
    LibraryLog::line(QStringLiteral("ffmpeg"), QString::fromUtf8(pending));
    pending.clear();
}

void popplerMessage(const QString& message, const QVariant&) { LibraryLog::line(QStringLiteral("poppler"), message); }

void exiv2Message(int, const char* message) { LibraryLog::line(QStringLiteral("exiv2"), QString::fromUtf8(message)); }

class TagLibMessages : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String& message) override {
        LibraryLog::line(QStringLiteral("taglib"), QString::fromStdWString(message.toWString()));
    }
};

} // namespace

namespace LibraryMessages {

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Warnings and errors: what a damaged file makes them say.
        av_log_set_level(AV_LOG_WARNING);
        av_log_set_callback(&ffmpegMessage);
        Poppler::setDebugErrorFunction(&popplerMessage, QVariant());
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
        Exiv2::LogMsg::setHandler(&exiv2Message);
        static TagLibMessages tagLib;
        TagLib::setDebugListener(&tagLib);
    });
}

} // namespace LibraryMessages
