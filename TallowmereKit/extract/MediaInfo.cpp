#include "extract/MediaInfo.h"

#include "extract/libraries/MediaReader.h"

namespace MediaInfo {

std::optional<double> duration(const QString& path) {
    const MediaReader reader(path);
    return reader.duration();
}

}  // namespace MediaInfo
