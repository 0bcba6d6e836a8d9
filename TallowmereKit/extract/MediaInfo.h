// The playing time of any audio or video file, for the indexing pipeline's
// time estimator and the extract verb: a bounded look at the container header
// through the media probe, with a time-out so that a damaged or very slow file
// cannot stall an estimate (which may meet thousands of media files while the
// user waits). Blocks its calling thread; meant for worker threads, not the
// main thread. No shared state.
#pragma once

#include <QString>
#include <optional>

namespace MediaInfo {

inline constexpr double defaultTimeoutSeconds = 5.0;

// Seconds as the file states them; nothing when the file can't be read in
// time or states no finite length above 0.
std::optional<double> duration(const QString& path, double timeoutSeconds = defaultTimeoutSeconds);

}  // namespace MediaInfo
