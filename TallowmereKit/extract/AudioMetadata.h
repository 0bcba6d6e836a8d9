// An audio file's tags and duration, turned with its file name and a fixed
// list of audio words into one searchable text, so that a file whose sound is
// not transcribed can still be found. The indexing pipeline calls
// AudioMetadataReader::read once per audio file from its preparation step;
// the call blocks on file reads and keeps no state (any thread).
#pragma once

#include <QString>
#include <optional>

struct AudioMetadata {
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<QString> genre;
    std::optional<double> duration;  // seconds
    QString searchableText;

    bool operator==(const AudioMetadata&) const = default;
};

namespace AudioMetadataReader {
// Never fails: an unreadable or missing file gives a record with the
// file-name words and the audio words only.
AudioMetadata read(const QString& path);
// The words appended to every audio file's searchable text.
QString audioWords();
} // namespace AudioMetadataReader
