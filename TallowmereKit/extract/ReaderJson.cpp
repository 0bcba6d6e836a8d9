/*
 * Builds JSON objects field by field from the readers' result types. Plain fields are assigned
 * directly and are present even when empty or zero, while optional ones go through put, which
 * leaves out the key when there is no value. A consumer can thus tell an unknown value from one
 * that is false, 0 or empty. The key strings are what consumers look up, so renaming one breaks
 * them even though the code still compiles.
 */
#include "extract/ReaderJson.h"

namespace {

// nlohmann::json expects UTF-8 and throws when it dumps anything else; toStdString gives UTF-8.
std::string utf8(const QString& text) { return text.toStdString(); }

// The type picks its branch at compile time, so only types that nlohmann::json can store by itself
// reach the last one. A QString or QStringList has to be converted first.
template <typename T>
void put(nlohmann::json& object, const char* key, const std::optional<T>& value) {
    if (!value) return;
    if constexpr (std::is_same_v<T, QString>) object[key] = utf8(*value);
    else if constexpr (std::is_same_v<T, QStringList>) {
        // Made an array explicitly: a list that is present but empty comes out as [], where a
        // default json value would be null.
        nlohmann::json list = nlohmann::json::array();
        for (const QString& item : *value) list.push_back(utf8(item));
        object[key] = list;
    } else object[key] = *value;
}

} // namespace

namespace ReaderJson {

// Many measures appear both raw and ready for display, as fileSize and formattedSize do. A new
// field of the snapshot shows up here only once a line is added for it.
nlohmann::json toJson(const FileMetadataSnapshot& s) {
    nlohmann::json o = nlohmann::json::object();
    o["url"] = utf8(s.url);
    o["fileName"] = utf8(s.fileName);
    o["fileExtension"] = utf8(s.fileExtension);
    // Goes out as the text from toText, so the numeric order of the enumeration doesn't reach
    // consumers.
    o["kind"] = utf8(toText(s.kind));
    o["fileSize"] = s.fileSize;
    o["formattedSize"] = utf8(s.formattedSize);
    o["exactBytesString"] = utf8(s.exactBytesString);
    put(o, "creationDate", s.creationDate);
    put(o, "modificationDate", s.modificationDate);
    put(o, "contentCreationDate", s.contentCreationDate);
    put(o, "whereFroms", s.whereFroms);
    put(o, "provenanceDomains", s.provenanceDomains);
    put(o, "downloadApp", s.downloadApp);
    put(o, "posixPermissions", s.posixPermissions);
    put(o, "pixelWidth", s.pixelWidth);
    put(o, "pixelHeight", s.pixelHeight);
    put(o, "aspectRatioString", s.aspectRatioString);
    put(o, "megapixelsString", s.megapixelsString);
    put(o, "colorModel", s.colorModel);
    put(o, "colorProfileName", s.colorProfileName);
    put(o, "hasAlpha", s.hasAlpha);
    put(o, "dpi", s.dpi);
    put(o, "cameraMake", s.cameraMake);
    put(o, "cameraModel", s.cameraModel);
    put(o, "lensModel", s.lensModel);
    put(o, "focalLength", s.focalLength);
    put(o, "fNumber", s.fNumber);
    put(o, "iso", s.iso);
    put(o, "exposureTime", s.exposureTime);
    put(o, "dateTaken", s.dateTaken);
    put(o, "durationSeconds", s.durationSeconds);
    put(o, "formattedDuration", s.formattedDuration);
    put(o, "videoCodec", s.videoCodec);
    put(o, "frameRate", s.frameRate);
    put(o, "videoBitrate", s.videoBitrate);
    put(o, "audioCodec", s.audioCodec);
    put(o, "audioChannels", s.audioChannels);
    put(o, "audioSampleRate", s.audioSampleRate);
    put(o, "audioBitrate", s.audioBitrate);
    put(o, "pageCount", s.pageCount);
    put(o, "pdfTitle", s.pdfTitle);
    put(o, "pdfAuthor", s.pdfAuthor);
    put(o, "pdfCreator", s.pdfCreator);
    put(o, "isEncrypted", s.isEncrypted);
    put(o, "lineCount", s.lineCount);
    put(o, "characterCount", s.characterCount);
    put(o, "encoding", s.encoding);
    // This and colorSpace are worked out by the snapshot's methods on each call, not stored in it.
    // The summary is always written; the colour space can be absent.
    o["specsSummary"] = utf8(s.specsSummary());
    put(o, "colorSpace", s.colorSpace());
    return o;
}

nlohmann::json toJson(const CodeExtractor::File& file) {
    nlohmann::json o = nlohmann::json::object();
    o["title"] = utf8(file.title);
    put(o, "repo", file.repo);
    o["lines"] = file.lines;
    put(o, "cells", file.cells);
    // A file without pieces gets [], not null.
    nlohmann::json pieces = nlohmann::json::array();
    // Each braced list of pairs becomes an object, because nlohmann::json reads a list made up of
    // two-element entries that start with a string as keys and values. The summary is computed
    // here from the piece's text.
    for (const CodeExtractor::Piece& piece : file.pieces)
        pieces.push_back({{"first", piece.first},
                          {"last", piece.last},
                          {"summary", utf8(CodeExtractor::summary(piece.text))},
                          {"text", utf8(piece.text)}});
    o["pieces"] = pieces;
    return o;
}

nlohmann::json toJson(const AudioMetadata& metadata) {
    nlohmann::json o = nlohmann::json::object();
    put(o, "title", metadata.title);
    put(o, "artist", metadata.artist);
    put(o, "album", metadata.album);
    put(o, "genre", metadata.genre);
    put(o, "duration", metadata.duration);
    // Written even when empty, unlike the tags above.
    o["searchableText"] = utf8(metadata.searchableText);
    return o;
}

nlohmann::json toJson(const ColorPalette& palette) {
    nlohmann::json buckets = nlohmann::json::array();
    for (const ColorBucket& bucket : palette.buckets)
        buckets.push_back({{"name", utf8(bucket.id())}, {"ratio", bucket.ratio}, {"hex", utf8(bucket.hex)}});
    // Pairs again, so this is an object with two keys. The dominant colour goes out as its raw
    // text value, and the buckets keep the palette's order.
    return {{"dominant", utf8(DominantColorNames::rawValue(palette.dominant))}, {"buckets", buckets}};
}

} // namespace ReaderJson
