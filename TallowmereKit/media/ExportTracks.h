// Which sound tracks of a media file an export uses: its enabled ones, in
// stream order, or every one when none is marked enabled. FFmpeg has no
// enabled flag of its own. Its QuickTime/MP4 reader turns a track's enabled
// bit (track header flag 1) into the default disposition, and its writer does
// the reverse, so for MP4, MOV and M4A files the default disposition is the
// enabled flag. Matroska's default flag and the other containers' marks come
// through the same disposition; a file that marks no sound track (most
// other containers) has all of its sound used. Cover pictures and streams
// that are not sound never count. The used tracks are decoded and mixed,
// each with its own levelling gain. Any thread.
#pragma once

#include <QString>
#include <vector>

struct AVFormatContext;

namespace ExportTracks {

// The stream indices of the used sound tracks, in stream order.
std::vector<int> usedSoundStreams(const AVFormatContext* context);

// How many sound tracks an export of the file uses (0 when it cannot be read).
int usedSoundTrackCount(const QString& path);

} // namespace ExportTracks
