// The four widths a floating video can be set to, with their stored names
// (the menus show them through the string table, in pixels): compact 400,
// standard 540, large 720 and theater 920 pixels.
#pragma once

#include <QList>
#include <QString>
#include <optional>

enum class VideoPlayerSizePreset { compact, standard, large, theater };

namespace VideoPlayerSizePresets {

// Every preset in order, compact first.
QList<VideoPlayerSizePreset> all();
// The stored names: "Compact (400pt)", "Standard (540pt)", "Large (720pt)",
// "Theater (920pt)".
QString toText(VideoPlayerSizePreset preset);
// None for any other text.
std::optional<VideoPlayerSizePreset> fromText(const QString& text);
double width(VideoPlayerSizePreset preset);
// Large and theater go back to standard; compact and standard go to large.
VideoPlayerSizePreset zoomed(VideoPlayerSizePreset preset);

} // namespace VideoPlayerSizePresets
