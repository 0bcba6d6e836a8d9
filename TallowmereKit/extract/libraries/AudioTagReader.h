// Reads the common tags of an audio file (title, artist, album, genre) with
// TagLib, in the order the file stores them. Used by AudioMetadataReader on
// its caller's thread.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct AudioTagValues {
    // Every value under each key, untrimmed, in stored order.
    QStringList titles;
    QStringList artists;
    QStringList albums;
    QStringList genres;
};

namespace AudioTagReader {
// Absent when TagLib cannot open the file.
std::optional<AudioTagValues> read(const QString& path);
} // namespace AudioTagReader
