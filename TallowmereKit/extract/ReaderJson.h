// JSON forms of the second-half readers' results, for furrow's extract verb
// and any other process that wants them: every field under its own name,
// absent fields left out, enumerations as their text values.
#pragma once

#include "extract/AudioMetadata.h"
#include "extract/CodeExtractor.h"
#include "extract/ColorPalette.h"
#include "extract/FileMetadataSnapshot.h"

#include <nlohmann/json.hpp>

namespace ReaderJson {
nlohmann::json toJson(const FileMetadataSnapshot& snapshot);  // includes "specsSummary" and "colorSpace"
nlohmann::json toJson(const CodeExtractor::File& file);        // pieces carry their "summary"
nlohmann::json toJson(const AudioMetadata& metadata);
nlohmann::json toJson(const ColorPalette& palette);
} // namespace ReaderJson
