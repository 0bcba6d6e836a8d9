// ExportTracks: see ExportTracks.h.
#include "media/ExportTracks.h"

#include "extract/libraries/FFmpegInput.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <chrono>

namespace ExportTracks {

// Fills both lists in one pass, since only the end shows whether any track was marked. Sound
// streams 1, 2 and 3 give {2} if only 2 is marked and {1, 2, 3} if none is.
std::vector<int> usedSoundStreams(const AVFormatContext* context) {
    std::vector<int> all;
    std::vector<int> enabled;
    if (!context) return all;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        all.push_back(int(i));
        if (stream->disposition & AV_DISPOSITION_DEFAULT) enabled.push_back(int(i));
    }
    return enabled.empty() ? all : enabled;
}

int usedSoundTrackCount(const QString& path) {
    FFmpegInput input(path, std::chrono::seconds(20), FFmpegInput::Depth::streams);
    // Counts the same list that measureRms indexes, so its valid track numbers run from 0 to this
    // count minus 1.
    return input.isOpen() ? int(usedSoundStreams(input.context()).size()) : 0;
}

} // namespace ExportTracks
