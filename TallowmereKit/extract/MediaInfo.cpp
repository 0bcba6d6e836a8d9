/*
 * Passes path and time-out unchanged to the stream probe and returns its answer.
 */
#include "extract/MediaInfo.h"

#include "extract/libraries/MediaStreamProbe.h"

namespace MediaInfo {

std::optional<double> duration(const QString& path, double timeoutSeconds) {
    return MediaStreamProbe::duration(path, timeoutSeconds);
}

}  // namespace MediaInfo
