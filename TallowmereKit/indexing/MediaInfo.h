// Cheap facts about a media or PDF file for the time estimate: a sound or
// video file's duration from its container header (libavformat) and a PDF's
// page count (poppler). Neither decodes content; every media probe is bounded
// by a time-out so that a damaged or very slow file cannot stall an estimate.
// Any thread; no shared state.
#pragma once

#include <QString>
#include <optional>

namespace MediaInfo {

inline constexpr double defaultTimeoutSeconds = 5.0;

// Seconds, or none when the file cannot be read in time or gives no finite
// duration above 0.
std::optional<double> duration(const QString& path, double timeoutSeconds = defaultTimeoutSeconds);
// Pages of a PDF, or none when it cannot be opened (locked documents count).
std::optional<int> pageCount(const QString& path);

} // namespace MediaInfo
