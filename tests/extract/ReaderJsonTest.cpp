/*
 * Converts a metadata snapshot, a code file, a palette and audio metadata, all built in memory, to
 * JSON and checks selected fields of each.
 */
#include "extract/ReaderJson.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(ReaderJson, AbsentFieldsAreLeftOutAndTextsAreKept) {
    FileMetadataSnapshot snapshot;
    snapshot.url = "/a/clip.mp4";
    snapshot.fileName = "clip.mp4";
    snapshot.kind = FileKind::video;
    snapshot.formattedSize = "Zero KB";
    snapshot.pixelWidth = 1920;
    snapshot.pixelHeight = 1080;
    snapshot.whereFroms = QStringList{};
    const nlohmann::json json = ReaderJson::toJson(snapshot);
    EXPECT_EQ(json["kind"], "video");
    EXPECT_EQ(json["pixelWidth"], 1920);
    // `contains` asks without indexing: `[]` on a const nlohmann object requires the key to exist.
    EXPECT_FALSE(json.contains("frameRate"));
    EXPECT_TRUE(json["whereFroms"].is_array());  // a present empty list stays
    EXPECT_EQ(json["specsSummary"], "clip.mp4 \u00B7 Zero KB \u00B7 1920\u00D71080");

    CodeExtractor::File file{{{"x = 1\ndef f():", 3, 4}}, "app/a.py", std::nullopt, 4, std::nullopt};
    const nlohmann::json code = ReaderJson::toJson(file);
    // The summary skips the assignment `x = 1` and takes the definition on the second line.
    EXPECT_EQ(code["pieces"][0]["summary"], "def f():");
    EXPECT_FALSE(code.contains("repo"));

    const ColorPalette palette{DominantColorName::amber, {ColorBucket(DominantColorName::amber, 1.0f, QString("#FF8800"))}};
    EXPECT_EQ(ReaderJson::toJson(palette)["dominant"], "Amber / Orange");
    // 2.5 is exact in binary, so plain equality holds.
    EXPECT_EQ(ReaderJson::toJson(AudioMetadata{"T", {}, {}, {}, 2.5, "T x"})["duration"], 2.5);
}
