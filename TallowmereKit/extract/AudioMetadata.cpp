/*
 * Builds an audio file's record from two independent reads, the stream probe for the duration and
 * the tag reader for the texts; either may fail without affecting the other. The usable tags, the
 * words of the file name and the fixed audio words are then joined, in that order, into the
 * searchable text.
 */
#include "extract/AudioMetadata.h"

#include "extract/libraries/AudioTagReader.h"
#include "extract/libraries/MediaStreamProbe.h"

#include <QFileInfo>

namespace {

// First value that is not blank, trimmed of white space and line breaks.
std::optional<QString> firstUsable(const QStringList& values) {
    for (const QString& value : values) {
        const QString trimmed = value.trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    return std::nullopt;
}

// The name without its extension, "_", "-" and "." turned into blanks.
QString fileNameWords(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // A dot in first place does not count as the start of an extension. Example:
    // "my_song-01.live.mp3" becomes "my song 01 live", while ".mp3" keeps its letters.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString stem = dot > 0 ? name.left(dot) : name;
    stem.replace(QLatin1Char('_'), QLatin1Char(' '));
    stem.replace(QLatin1Char('-'), QLatin1Char(' '));
    stem.replace(QLatin1Char('.'), QLatin1Char(' '));
    return stem;
}

} // namespace

namespace AudioMetadataReader {

QString audioWords() {
    return QStringLiteral("song songs music audio track tracks soundtrack soundtracks sound tune tunes mp3 "
                          "\u0917\u093E\u0928\u093E \u0917\u093E\u0928\u0947 \u0917\u0940\u0924 "
                          "\u0938\u0902\u0917\u0940\u0924");
}

AudioMetadata read(const QString& path) {
    AudioMetadata metadata;
    if (const auto facts = MediaStreamProbe::probe(path)) metadata.duration = facts->durationSeconds;
    if (const auto tags = AudioTagReader::read(path)) {
        // A tag may carry several values; blank ones are skipped, and a field with no usable value
        // stays absent.
        metadata.title = firstUsable(tags->titles);
        metadata.artist = firstUsable(tags->artists);
        metadata.album = firstUsable(tags->albums);
        metadata.genre = firstUsable(tags->genres);
    }
    QStringList parts;
    for (const auto& field : {metadata.title, metadata.artist, metadata.album, metadata.genre})
        if (field && !field->isEmpty()) parts << *field;
    parts << fileNameWords(path) << audioWords();
    metadata.searchableText = parts.join(QLatin1Char(' '));
    return metadata;
}

} // namespace AudioMetadataReader
