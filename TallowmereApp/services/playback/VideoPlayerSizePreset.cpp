// VideoPlayerSizePreset: see VideoPlayerSizePreset.h.
#include "playback/VideoPlayerSizePreset.h"

namespace VideoPlayerSizePresets {

QList<VideoPlayerSizePreset> all()
{
    return {VideoPlayerSizePreset::compact, VideoPlayerSizePreset::standard, VideoPlayerSizePreset::large,
            VideoPlayerSizePreset::theater};
}

QString toText(VideoPlayerSizePreset preset)
{
    switch (preset) {
    case VideoPlayerSizePreset::compact: return QStringLiteral("Compact (400pt)");
    case VideoPlayerSizePreset::standard: return QStringLiteral("Standard (540pt)");
    case VideoPlayerSizePreset::large: return QStringLiteral("Large (720pt)");
    case VideoPlayerSizePreset::theater: return QStringLiteral("Theater (920pt)");
    }
    return {};
}

std::optional<VideoPlayerSizePreset> fromText(const QString& text)
{
    for (VideoPlayerSizePreset preset : all())
        if (toText(preset) == text) return preset;
    return std::nullopt;
}

double width(VideoPlayerSizePreset preset)
{
    switch (preset) {
    case VideoPlayerSizePreset::compact: return 400;
    case VideoPlayerSizePreset::standard: return 540;
    case VideoPlayerSizePreset::large: return 720;
    case VideoPlayerSizePreset::theater: return 920;
    }
    return 540;
}

VideoPlayerSizePreset zoomed(VideoPlayerSizePreset preset)
{
    return preset == VideoPlayerSizePreset::large || preset == VideoPlayerSizePreset::theater
               ? VideoPlayerSizePreset::standard
               : VideoPlayerSizePreset::large;
}

} // namespace VideoPlayerSizePresets
