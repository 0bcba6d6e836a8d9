// Filmstrips of videos made on the spot: frame counts under heat and power
// saving, sizes, a rotated video, the cache and its key, and refusals.
#include "documents/FilmstripThumbnailGenerator.h"
#include "extract/Fixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct Power {
    PowerReadings readings;
    PowerState state{[this] { return readings; }};
};

// A video of `seconds` at 10 frames a second whose frames differ over time
// (a moving test pattern), key frames every second.
QString video(const TempFolder& folder, const QString& name, double seconds, const QString& size = "320x180") {
    const QString path = folder.file(name);
    EXPECT_TRUE(Fixtures::ffmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc=d=%1:s=%2:r=10").arg(seconds).arg(size), "-c:v",
                                  "mpeg4", "-g", "10", "-pix_fmt", "yuv420p", path}));
    return path;
}

}  // namespace

TEST(FilmstripThumbnailGenerator, FrameCountRule) {
    using G = FilmstripThumbnailGenerator;
    EXPECT_EQ(G::effectiveFrameCount(0, ThermalState::nominal, false), 0);
    EXPECT_EQ(G::effectiveFrameCount(12, ThermalState::critical, false), 0);
    EXPECT_EQ(G::effectiveFrameCount(12, ThermalState::serious, false), 6);
    EXPECT_EQ(G::effectiveFrameCount(4, ThermalState::serious, false), 4);
    EXPECT_EQ(G::effectiveFrameCount(12, ThermalState::fair, true), 6);
    EXPECT_EQ(G::effectiveFrameCount(12, ThermalState::fair, false), 12);
    EXPECT_EQ(G::cacheKey("/Movies/a.mov", 1.5, std::nullopt, 12), QStringLiteral("/Movies/a.mov:150:-100:12"));
    EXPECT_EQ(G::cacheKey("/m.mov", 2.999, 3.456, 6), QStringLiteral("/m.mov:299:345:6"));
}

TEST(FilmstripThumbnailGenerator, StripsOfGeneratedVideos) {
    if (!Fixtures::haveFfmpeg()) GTEST_SKIP() << "ffmpeg is missing";
    TempFolder folder;
    Power power;
    FilmstripThumbnailGenerator generator(power.state);
    const QString path = video(folder, "ten.mp4", 10);

    const std::vector<QImage> strip = generator.generateStrip(path, 8, 2.0);
    ASSERT_EQ(strip.size(), 8u);
    for (const QImage& frame : strip) {
        EXPECT_LE(frame.width(), 160);
        EXPECT_LE(frame.height(), 90);
        EXPECT_EQ(frame.width(), 160);
    }
    // The pattern moves: the first and last frames differ.
    EXPECT_NE(strip.front(), strip.back());

    // Served from the cache: the file is gone and nothing is decoded again.
    const int decoded = generator.stripsDecoded();
    QFile::rename(path, path + ".moved");
    EXPECT_EQ(generator.generateStrip(path, 8, 2.0).size(), 8u);
    EXPECT_EQ(generator.stripsDecoded(), decoded);
    generator.clearCache();
    EXPECT_TRUE(generator.generateStrip(path, 8, 2.0).empty());
    QFile::rename(path + ".moved", path);

    // Power saving: at most 6 frames, and not the strip of 12 cached before.
    EXPECT_EQ(generator.generateStrip(path, 12, 0).size(), 12u);
    power.readings.powerProfile = QStringLiteral("power-saver");
    power.state.setSource([&] { return power.readings; });
    EXPECT_EQ(generator.generateStrip(path, 12, 0).size(), 6u);
    power.readings.thermalState = ThermalState::critical;
    power.state.setSource([&] { return power.readings; });
    EXPECT_TRUE(generator.generateStrip(path, 12, 0).empty());
    power.readings = {};
    power.state.setSource([&] { return power.readings; });

    // A span past the end, a duration longer than the rest, no frames asked.
    EXPECT_TRUE(generator.generateStrip(path, 4, 20).empty());
    EXPECT_EQ(generator.generateStrip(path, 4, 8, 100.0).size(), 4u);
    EXPECT_TRUE(generator.generateStrip(path, 0, 0).empty());

    // Times no integer holds are refused before the key is built.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(generator.generateStrip(path, 4, nan).empty());
    EXPECT_TRUE(generator.generateStrip(path, 4, 0, inf).empty());
    EXPECT_TRUE(generator.generateStrip(path, 4, 1e300).empty());

    // Cancelled before it starts: nothing.
    std::atomic<bool> cancelled{true};
    EXPECT_TRUE(generator.generateStrip(path, 4, 1, std::nullopt, &cancelled).empty());

    // Not a video: nothing, and nothing cached.
    const QString junk = folder.write("junk.mp4", "not a video at all");
    EXPECT_TRUE(generator.generateStrip(junk, 4, 0).empty());
}

TEST(FilmstripThumbnailGenerator, RotatedVideoIsUpright) {
    if (!Fixtures::haveFfmpeg()) GTEST_SKIP() << "ffmpeg is missing";
    TempFolder folder;
    Power power;
    FilmstripThumbnailGenerator generator(power.state);
    const QString flat = video(folder, "flat.mp4", 3);
    const QString turned = folder.file("turned.mp4");
    ASSERT_TRUE(Fixtures::ffmpeg({"-i", flat, "-c", "copy", "-metadata:s:v:0", "rotate=90", turned}));
    const std::vector<QImage> strip = generator.generateStrip(turned, 3, 0);
    ASSERT_EQ(strip.size(), 3u);
    for (const QImage& frame : strip) {
        EXPECT_LT(frame.width(), frame.height());  // portrait once turned
        EXPECT_LE(frame.height(), 90);
    }
}
