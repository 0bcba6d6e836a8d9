// The cover pictures embedded in an audio file (ID3 APIC frames, MP4 "covr",
// FLAC and Ogg pictures: the attached-picture streams FFmpeg exposes), in the
// order the file stores them. Used by the thumbnail renderers on their pool
// thread; one call opens and closes the file, bounded by `limit`.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>

namespace AudioArtworkReader {

// The encoded bytes of each embedded picture (an item may be empty when the
// file stores it so); empty when the file cannot be opened in time.
QList<QByteArray> pictures(const QString& path, std::chrono::milliseconds limit);

} // namespace AudioArtworkReader
