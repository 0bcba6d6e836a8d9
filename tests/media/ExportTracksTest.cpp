// The sound tracks an export uses and mixes: the enabled ones (the default
// disposition FFmpeg reads from a track's enabled flag), else all of them;
// their mix in a re-encoded clip, their copies in a lossless one, and a
// levelling gain of each track's own.
#include "MediaTestFixtures.h"

#include "extract/libraries/FFmpegInput.h"
#include "media/ExportTracks.h"
#include "media/LoudnessLevel.h"
#include "support/TestSupport.h"

#include <QDir>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

using namespace ExportFixtures;

namespace {

// A 3-s picture with two sound tracks of the same 440 Hz phase, amplitudes
// `a` and `b`, whose enabled marks follow `dispositions` (ffmpeg's values).
QString twoTracks(const QString& path, double a, double b, const QString& first, const QString& second) {
    const auto tone = [](double amplitude) {
        return QStringLiteral("aevalsrc=%1*sin(2*PI*440*t)|%1*sin(2*PI*440*t):s=48000:d=3").arg(amplitude);
    };
    QStringList arguments{"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=3", "-f", "lavfi", "-i", tone(a),
                          "-f", "lavfi", "-i", tone(b), "-map", "0", "-map", "1", "-map", "2", "-c:v", "libx264",
                          "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    arguments << (path.endsWith(".ts") ? QStringList{"-c:a", "mp2"} : QStringList{"-c:a", "aac"});
    arguments << "-disposition:a:0" << first << "-disposition:a:1" << second << path;
    return ffmpeg(arguments) ? path : QString();
}

std::vector<int> used(const QString& path) {
    FFmpegInput input(path, std::chrono::seconds(20));
    return ExportTracks::usedSoundStreams(input.context());
}

ExportStatus run(VideoExporter::Segment segment, const QString& scratch) {
    VideoExporter exporter;
    exporter.setScratchFolder(scratch);
    RunWatcher watcher(exporter);
    EXPECT_TRUE(exporter.exportSegment(segment));
    EXPECT_TRUE(watcher.wait());
    return exporter.status();
}

} // namespace

TEST(ExportTracks, EnabledTracksAreMixedElseAll) {
    const TempFolder folder;
    const QString scratch = folder.file("scratch");
    QDir().mkpath(scratch);
    const QString one = twoTracks(folder.file("one.mp4"), 0.1, 0.1, "default", "0");
    const QString both = twoTracks(folder.file("both.mp4"), 0.1, 0.1, "default", "default");
    const QString unmarked = twoTracks(folder.file("unmarked.ts"), 0.1, 0.1, "0", "0");
    ASSERT_FALSE(one.isEmpty() || both.isEmpty() || unmarked.isEmpty());
    const struct {
        QString path;
        std::vector<int> streams;
    } rules[] = {{one, {1}}, {both, {1, 2}}, {unmarked, {1, 2}}};
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.path.toStdString());
        EXPECT_EQ(used(rule.path), rule.streams);
        EXPECT_EQ(ExportTracks::usedSoundTrackCount(rule.path), int(rule.streams.size()));
    }
    EXPECT_EQ(ExportTracks::usedSoundTrackCount(folder.file("none.mp4")), 0);

    // Re-encoded: one sound track, the used ones summed (in phase: twice the level).
    const auto exported = [&](const QString& source, const QString& name, ExportQuality quality) {
        VideoExporter::Segment segment;
        segment.source = source;
        segment.start = 0.5;
        segment.end = 2.5;
        segment.destination = folder.file(name);
        segment.quality = quality;
        const ExportStatus status = run(segment, scratch);
        EXPECT_EQ(status.kind, ExportStatus::Kind::success) << status.describe().toStdString();
        return status.outputPath;
    };
    const QString single = exported(one, "single.mp4", ExportQuality::highQuality);
    const QString mixed = exported(both, "mixed.mp4", ExportQuality::highQuality);
    const QString all = exported(unmarked, "all.mp4", ExportQuality::highQuality);
    const double level = *LoudnessLevel::measureRms(single, 0.3, 1.4);
    EXPECT_NEAR(level, 0.1 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(*LoudnessLevel::measureRms(mixed, 0.3, 1.4) / level, 2.0, 0.1);
    EXPECT_NEAR(*LoudnessLevel::measureRms(all, 0.3, 1.4) / level, 2.0, 0.1);
    int sounds = 0;
    for (const QJsonObject& stream : ffprobe(mixed).streams) sounds += stream.value("codec_type").toString() == "audio";
    EXPECT_EQ(sounds, 1);

    // Lossless: every used track is copied as its own stream.
    const QString copied = exported(both, "copied.mp4", ExportQuality::passthrough);
    sounds = 0;
    for (const QJsonObject& stream : ffprobe(copied).streams) sounds += stream.value("codec_type").toString() == "audio";
    EXPECT_EQ(sounds, 2);
    EXPECT_EQ(used(copied).size(), 2u);
}

TEST(ExportTracks, EachTrackIsLevelledOnItsOwn) {
    const TempFolder folder;
    const QString scratch = folder.file("scratch");
    QDir().mkpath(scratch);
    // −26 dBFS and −8 dBFS RMS: one gain for both could not bring both to −14.
    const QString source = twoTracks(folder.file("uneven.mp4"), 0.0709, 0.5637, "default", "default");
    ASSERT_FALSE(source.isEmpty());
    EXPECT_NEAR(*LoudnessLevel::measureRms(source, 0, 3, nullptr, 0), 0.0709 / std::sqrt(2.0), 0.003);
    EXPECT_NEAR(*LoudnessLevel::measureRms(source, 0, 3, nullptr, 1), 0.5637 / std::sqrt(2.0), 0.01);
    EXPECT_EQ(LoudnessLevel::measureRms(source, 0, 3, nullptr, 2), std::nullopt);
    VideoExporter::Segment segment;
    segment.source = source;
    segment.start = 0;
    segment.end = 3;
    segment.destination = folder.file("levelled.mp4");
    segment.quality = ExportQuality::highQuality;
    segment.normalizeAudio = true;
    const ExportStatus status = run(segment, scratch);
    ASSERT_EQ(status.kind, ExportStatus::Kind::success) << status.describe().toStdString();
    // Both at the target, in phase: the mix reads twice the target.
    EXPECT_NEAR(*LoudnessLevel::measureRms(status.outputPath, 0.5, 2) / LoudnessLevel::targetRms, 2.0, 0.12);
}
