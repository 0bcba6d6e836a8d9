// The playing time of any audio or video file, for the indexing pipeline's
// time estimator. Blocks its calling thread while the file is opened; meant
// for worker threads, not the main thread.
#pragma once

#include <QString>
#include <optional>

namespace MediaInfo {

// Seconds as the file states them; nothing when the file can't be read or
// states no length.
std::optional<double> duration(const QString& path);

}  // namespace MediaInfo
