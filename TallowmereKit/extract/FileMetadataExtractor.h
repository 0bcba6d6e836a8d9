// Reads everything the application shows about one selected file and returns
// it as a FileMetadataSnapshot. Called by the file information drawer, the
// quick file specs section, the column inspector and the download item
// inspector, always off the main thread (the calls block on disk reads).
// Never fails: what cannot be read stays absent. Keeps no state.
#pragma once

#include "extract/FileMetadataSnapshot.h"

#include <cstdint>

namespace FileMetadataExtractor {

// Builds the snapshot of `path`; `kind` selects the reader and is stored unchanged.
FileMetadataSnapshot extract(const QString& path, FileKind kind);

// SHA-256 of the file's bytes as 64 lower-case hex digits, read 1 MiB at a
// time. Throws TallowmereError when the file cannot be opened or read.
QString computeSHA256(const QString& path);

// Display name of a track's four-character codec code ("H.264 (AVC)", "OPUS").
QString fourCCToCodecName(std::uint32_t code);

// Text statistics of a text file, as the text reader fills them.
struct TextCounts {
    std::optional<int> lineCount;
    std::optional<int> characterCount;
    QString encoding;
};
// Files below 2,000,000 bytes are tried as UTF-8; larger ones, and invalid
// UTF-8, are counted as ISO Latin 1 while streaming. Files above
// `textCountLimit` bytes are not counted at all.
TextCounts countText(const QString& path, std::int64_t fileSize);
inline constexpr std::int64_t utf8ReadLimit = 2'000'000;
inline constexpr std::int64_t textCountLimit = 512LL * 1024 * 1024;

} // namespace FileMetadataExtractor
