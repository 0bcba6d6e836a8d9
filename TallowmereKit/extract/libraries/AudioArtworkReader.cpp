// Embedded cover pictures through the attached-picture streams.
#include "extract/libraries/AudioArtworkReader.h"

#include "extract/libraries/FFmpegInput.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace AudioArtworkReader {

QList<QByteArray> pictures(const QString& path, std::chrono::milliseconds limit) {
    QList<QByteArray> found;
    // Opened at header depth: the loop reads no packets, only the pictures already attached to the
    // streams.
    FFmpegInput input(path, limit, FFmpegInput::Depth::header);
    if (!input.isOpen())
        return found;
    AVFormatContext* context = input.context();
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (!(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        const AVPacket& packet = stream->attached_pic;
        // The bytes are copied because the packet belongs to the context, which goes away with
        // input. A packet without data still adds an empty item.
        found << QByteArray(reinterpret_cast<const char*>(packet.data), packet.data ? packet.size : 0);
    }
    return found;
}

} // namespace AudioArtworkReader
