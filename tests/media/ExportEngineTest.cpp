// Real exports of small generated videos and sounds through the exporter and
// its encoding session, checked with ffprobe and the media readers.
#include "MediaTestFixtures.h"

#include "documents/TimelineClip.h"
#include "extract/libraries/MediaReader.h"
#include "extract/libraries/MediaStreamProbe.h"
#include "media/ClipExportSession.h"
#include "media/ExportFraming.h"
#include "media/LoudnessLevel.h"
#include "media/VideoExporter.h"
#include "Platform/ClaimedFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>
#include <cmath>
#include <gtest/gtest.h>

using namespace ExportFixtures;

namespace {

// Fixture for the tests that run real exports. GoogleTest builds a new object for each test, so
// file names such as mono.wav or s.mp4 can recur in different tests. Scratch files get a folder of
// their own, apart from sources and results, so a test can ask whether an export left anything
// behind.
class ExportEngine : public ::testing::Test {
protected:
    TempFolder folder;
    QString scratch;
    void SetUp() override {
        scratch = folder.file("scratch");
        QDir().mkpath(scratch);
    }
    // Runs one segment export to its end and gives the final status.
    ExportStatus exportSegment(VideoExporter::Segment segment, QStringList* toasts = nullptr) {
        // A new exporter for each call, so a table of cases starts from an idle status every time
        // and nothing carries over from the case before.
        VideoExporter exporter;
        exporter.setScratchFolder(scratch);
        // Connected before the export starts, so a toast sent while the run is still being set up
        // is caught too. Messages are appended, never replaced: a test that passes the same list
        // twice has to clear it in between.
        if (toasts)
            QObject::connect(&exporter, &VideoExporter::toastRequested,
                             [toasts](const QString& message, const QString&) { toasts->append(message); });
        RunWatcher watcher(exporter);
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this method has to give a status. A refused start therefore shows as a failure here, and
        // the caller still goes on to look at the status.
        EXPECT_TRUE(exporter.exportSegment(segment));
        EXPECT_TRUE(watcher.wait());
        return exporter.status();
    }
    // Hidden entries are listed as well, so a leftover whose name begins with a dot also counts as
    // something left behind.
    QStringList scratchEntries() const { return QDir(scratch).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden); }
};

// Fills in the five values that an export here needs and leaves framing, caption and levelling at
// their defaults. Tests of those three set them on the returned segment.
VideoExporter::Segment segmentOf(const QString& source, double start, double end, const QString& to, ExportQuality quality) {
    VideoExporter::Segment segment;
    segment.source = source;
    segment.start = start;
    segment.end = end;
    segment.destination = to;
    segment.quality = quality;
    return segment;
}

// Decibels relative to a full scale of 1.0. A sine's RMS is its amplitude divided by √2, so
// amplitude 0.0709 gives 0.0501 and thus about −26. An RMS of 0 would give minus infinity, so
// silence is tested through the gain instead.
double dBFS(double rms) { return 20 * std::log10(rms); }

} // namespace

TEST_F(ExportEngine, QualitiesWriteTheirCodecsAndContainers) {
    const QString source = video(folder.file("source.mp4"), 4);
    ASSERT_FALSE(source.isEmpty());
    struct Case {
        ExportQuality quality;
        const char* target;
        const char* final;
        const char* videoCodec;  // "" for none
        const char* audioCodec;
        const char* formatName;
    };
    // The requested and the final name differ in two rows: ProRes turns .mp4 into .mov, and a name
    // with no suffix gets .m4a. ffprobe reports one shared list of format names for this whole
    // container family, so only the output path tells a .mov from an .mp4.
    const Case cases[] = {
        {ExportQuality::highQuality, "hq.mp4", "hq.mp4", "h264", "aac", "mov,mp4,m4a,3gp,3g2,mj2"},
        {ExportQuality::passthrough, "copy.mp4", "copy.mp4", "h264", "aac", "mov,mp4,m4a,3gp,3g2,mj2"},
        {ExportQuality::proRes, "master.mp4", "master.mov", "prores", "pcm_s16le", "mov,mp4,m4a,3gp,3g2,mj2"},
        {ExportQuality::hevc, "small.mp4", "small.mp4", "hevc", "aac", "mov,mp4,m4a,3gp,3g2,mj2"},
        {ExportQuality::audioOnly, "sound", "sound.m4a", "", "aac", "mov,mp4,m4a,3gp,3g2,mj2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const ExportStatus status = exportSegment(segmentOf(source, 1, 3, folder.file(c.target), c.quality));
        ASSERT_EQ(status.kind, ExportStatus::Kind::success) << status.describe().toStdString();
        EXPECT_EQ(status.outputPath, folder.file(c.final));
        const Probe probe = ffprobe(status.outputPath);
        EXPECT_EQ(probe.format.value("format_name").toString(), c.formatName);
        EXPECT_NEAR(probe.duration(), 2.0, 0.1);
        const auto picture = probe.stream("video");
        if (*c.videoCodec) {
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->value("codec_name").toString(), c.videoCodec);
            EXPECT_EQ(picture->value("width").toInt(), 320);
            EXPECT_EQ(picture->value("height").toInt(), 240);
            // HEVC in MP4 can be tagged hvc1 or hev1, and Apple's players expect hvc1. The codec
            // name is "hevc" for both, so the tag needs its own check.
            if (c.quality == ExportQuality::hevc) {
                EXPECT_EQ(picture->value("codec_tag_string").toString(), "hvc1");
            }
        } else {
            EXPECT_FALSE(picture);
        }
        ASSERT_TRUE(probe.stream("audio"));
        EXPECT_EQ(probe.stream("audio")->value("codec_name").toString(), c.audioCodec);
        // The index comes before the media data, so the file plays while it streams.
        const QStringList boxes = topBoxes(status.outputPath);
        // Both boxes must be present before their order is compared. indexOf gives −1 for a
        // missing entry, so a file without moov would otherwise pass the less-than test below.
        ASSERT_TRUE(boxes.contains("moov") && boxes.contains("mdat")) << boxes.join(',').toStdString();
        EXPECT_LT(boxes.indexOf("moov"), boxes.indexOf("mdat")) << boxes.join(',').toStdString();
    }
    // Checked after the loop, so a scratch file left by any of the five qualities is reported,
    // with its name.
    EXPECT_TRUE(scratchEntries().isEmpty()) << scratchEntries().join(',').toStdString();
}

TEST_F(ExportEngine, FramingCaptionAndRotationAreRenderedUpright) {
    const QString white = video(folder.file("white.mp4"), 2, "640x360", 25, false, "color=c=white");
    ASSERT_FALSE(white.isEmpty());
    // A lossless copy is requested on purpose. Cropping and drawing a caption need new pictures,
    // so the exporter has to re-encode and say so in exactly one toast.
    VideoExporter::Segment segment = segmentOf(white, 0, 1.5, folder.file("framed.mp4"), ExportQuality::passthrough);
    segment.framing = AspectCropMode::vertical9x16;
    // The spaces and the line break around the text are deliberate: the expected box further down
    // is worked out from the trimmed "Hello there", so the exporter has to trim as well.
    segment.caption = QStringLiteral("  Hello there\n");
    QStringList toasts;
    const ExportStatus status = exportSegment(segment, &toasts);
    ASSERT_EQ(status.kind, ExportStatus::Kind::success) << status.describe().toStdString();
    EXPECT_EQ(toasts, QStringList{VideoExporter::reencodeToast});
    const auto picture = ffprobe(status.outputPath).stream("video");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->value("codec_name").toString(), "h264");
    // A 9:16 cut from a height of 360 is 360 × 9 / 16 = 202.5 wide. The result is 202, an even
    // number, as H.264 with halved colour planes needs.
    EXPECT_EQ(picture->value("width").toInt(), 202);
    EXPECT_EQ(picture->value("height").toInt(), 360);
    // The caption's dark box sits near the bottom; the picture around it stays white.
    MediaReader reader(status.outputPath);
    const auto frame = reader.exactFrame(0.5, 1000);
    ASSERT_TRUE(frame);
    const ExportFraming::CaptionLayout layout = ExportFraming::captionLayout("Hello there", {202, 360});
    // Three pixels in from the left edge at half the box's height, which meets the box's
    // background rather than a letter. The second sample, at (100, 40), is near the top middle of
    // the 202 × 360 picture, far from the caption.
    const QPoint boxCorner = (layout.box.topLeft() + QPointF(3, layout.box.height() / 2)).toPoint();
    EXPECT_LT(qGray(frame->image.pixel(boxCorner)), 120);
    EXPECT_GT(qGray(frame->image.pixel(100, 40)), 200);

    // A quarter-turned source comes out upright with its sides swapped and no turn left.
    const QString turned = folder.file("turned.mp4");
    // The streams are copied and only the rotation is added, so the stored picture stays 320 × 240
    // and the turn exists purely as metadata.
    ASSERT_TRUE(ffmpeg({"-i", video(folder.file("plain.mp4"), 1.5), "-c", "copy", "-metadata:s:v:0", "rotate=90", turned}));
    // Proves that ffmpeg really wrote the turn. Without it the size checks below would fail for a
    // reason that has nothing to do with the exporter.
    ASSERT_NE(MediaStreamProbe::probe(turned)->video->quarterTurns, 0);
    const ExportStatus upright = exportSegment(segmentOf(turned, 0, 1, folder.file("upright.mp4"), ExportQuality::highQuality));
    ASSERT_EQ(upright.kind, ExportStatus::Kind::success) << upright.describe().toStdString();
    const auto facts = MediaStreamProbe::probe(upright.outputPath);
    ASSERT_TRUE(facts && facts->video);
    // The 320 × 240 picture turned by a quarter is 240 × 320. The turn must also read 0
    // afterwards: pixels turned upright with the old rotation still attached would be turned a
    // second time by a player.
    EXPECT_EQ(*facts->video->width, 240);
    EXPECT_EQ(*facts->video->height, 320);
    EXPECT_EQ(facts->video->quarterTurns, 0);
}

TEST_F(ExportEngine, LevellingBringsAQuietToneToMinus14) {
    // A sine of amplitude 0.0709 is −26 dBFS RMS.
    const QString quiet = sound(folder.file("quiet.wav"), "0.0709*sin(2*PI*440*t)|0.0709*sin(2*PI*440*t)", 4);
    ASSERT_FALSE(quiet.isEmpty());
    EXPECT_NEAR(dBFS(*LoudnessLevel::measureRms(quiet, 0, 4)), -26.0, 0.2);
    VideoExporter::Segment segment = segmentOf(quiet, 0, 4, folder.file("level.m4a"), ExportQuality::passthrough);
    // From −26 to −14 is 12 dB, a factor of about 3.98. The amplitude rises from 0.0709 to about
    // 0.282, well below 1, so the tone reaches the target without clipping. Changing the level
    // rules out a plain copy, hence the re-encode toast.
    segment.normalizeAudio = true;
    QStringList toasts;
    const ExportStatus status = exportSegment(segment, &toasts);
    ASSERT_EQ(status.kind, ExportStatus::Kind::success) << status.describe().toStdString();
    EXPECT_EQ(toasts, QStringList{VideoExporter::reencodeToast});
    // Measured from half a second in, so the encoder's start does not weigh on the result. The
    // tolerance is 0.5 dB against 0.2 for the WAV source, because AAC does not keep samples
    // exactly.
    EXPECT_NEAR(dBFS(*LoudnessLevel::measureRms(status.outputPath, 0.5, 3)), -14.0, 0.5);

    // Stereo reads as its mono mean, not 3 dB low; silence has nothing to level.
    const QString stereo = sound(folder.file("stereo.wav"), "0.5*sin(2*PI*440*t)|0.5*sin(2*PI*440*t)", 2);
    const QString mono = sound(folder.file("mono.wav"), "0.5*sin(2*PI*440*t)", 2);
    EXPECT_NEAR(*LoudnessLevel::measureRms(stereo, 0, 2), *LoudnessLevel::measureRms(mono, 0, 2), 1e-3);
    // Ties the measure to an absolute value: a sine of amplitude 0.5 has an RMS of 0.5 / √2, about
    // 0.354. The line above only shows that stereo and mono agree with each other.
    EXPECT_NEAR(*LoudnessLevel::measureRms(mono, 0, 2), 0.5 / std::sqrt(2.0), 2e-3);
    const QString silent = sound(folder.file("silent.wav"), "0", 2);
    // Silence would need an infinite gain. The measurement is handed over as an optional without
    // being unwrapped, and the answer is "no gain" rather than a number.
    EXPECT_EQ(LoudnessLevel::gainForRms(LoudnessLevel::measureRms(silent, 0, 2)), std::nullopt);
    // Only the first 90 s are read: a louder end does not count.
    const QString longer = sound(folder.file("long.wav"), "if(lt(t\\,90)\\,0.1\\,0.8)*sin(2*PI*440*t)", 100, 8000);
    // The expected value is 0.1 / √2, about 0.071. If the loud last 10 s counted, the mean square
    // would be (90 × 0.005 + 10 × 0.32) / 100 = 0.0365 and the RMS about 0.19, far outside the
    // tolerance.
    EXPECT_NEAR(*LoudnessLevel::measureRms(longer, 0, 100), 0.1 / std::sqrt(2.0), 2e-3);

    // A level already within 0.03 of the target keeps the lossless path: no toast.
    const QString right = sound(folder.file("right.wav"), "0.2822*sin(2*PI*440*t)", 2);
    segment = segmentOf(right, 0, 2, folder.file("right.wav"), ExportQuality::passthrough);
    segment.normalizeAudio = true;
    // The list still holds the re-encode toast of the first export, which would make the emptiness
    // check below fail.
    toasts.clear();
    const ExportStatus kept = exportSegment(segment, &toasts);
    ASSERT_EQ(kept.kind, ExportStatus::Kind::success) << kept.describe().toStdString();
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('|').toStdString();
}

TEST_F(ExportEngine, ReencodedMonoKeepsItsLevelInEveryChannel) {
    // A mono source spread over the two output channels at full level: each
    // channel reads as the source did, and levelling reaches its target.
    const QString mono = sound(folder.file("mono.wav"), "0.0709*sin(2*PI*440*t)", 4);
    ASSERT_FALSE(mono.isEmpty());
    // The source's level is measured, not written down, so the first case compares the export with
    // exactly what went in, about −26 dBFS.
    const double source = dBFS(*LoudnessLevel::measureRms(mono, 0, 4));
    struct Case {
        const char* target;
        ExportQuality quality;
        bool level;
        double expected;
    };
    // One case without levelling and one with it. Had the mono signal been shared out at equal
    // power, each channel would be lower by a factor of √2, about 3 dB, and both cases would miss
    // the 0.5 dB tolerance.
    const Case cases[] = {
        {"kept.m4a", ExportQuality::audioOnly, false, source},
        {"levelled.m4a", ExportQuality::passthrough, true, -14.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        VideoExporter::Segment segment = segmentOf(mono, 0, 4, folder.file(c.target), c.quality);
        segment.normalizeAudio = c.level;
        const ExportStatus status = exportSegment(segment);
        ASSERT_EQ(status.kind, ExportStatus::Kind::success) << status.describe().toStdString();
        EXPECT_NEAR(dBFS(*LoudnessLevel::measureRms(status.outputPath, 0.5, 3)), c.expected, 0.5);
    }
}

TEST_F(ExportEngine, RefusedLosslessCopyFallsBackOnce) {
    // WMV2 cannot be copied into an MP4 file: one fallback to H.264.
    const QString film = folder.file("film.mkv");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2", "-c:v", "wmv2", film}));
    QStringList toasts;
    // The name is made before the export from the requested quality. It ends in .mp4, and that
    // still fits after the fallback, because H.264 goes into the same container.
    const QString target = ExportNames::defaultDestination(film, 0, 1, folder.path(), ExportQuality::passthrough);
    const ExportStatus status = exportSegment(segmentOf(film, 0, 1, target, ExportQuality::passthrough), &toasts);
    ASSERT_EQ(status.kind, ExportStatus::Kind::success) << status.describe().toStdString();
    EXPECT_EQ(status.outputPath, folder.file("film_clip_0s-1s.mp4"));
    // The whole list is compared, so a second fallback, or a re-encode toast beside this one,
    // fails the test.
    EXPECT_EQ(toasts, QStringList{VideoExporter::fallbackToast});
    EXPECT_EQ(ffprobe(status.outputPath).stream("video")->value("codec_name").toString(), "h264");
    // Covers two attempts: neither the refused copy nor the encode that followed it may leave a
    // scratch file.
    EXPECT_TRUE(scratchEntries().isEmpty());

    // A sound is always exported as audio: an MP3 "lossless" cut becomes AAC in M4A, without a notice.
    const QString mp3 = folder.file("talk.mp3");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=300:duration=3", "-c:a", "libmp3lame", mp3}));
    toasts.clear();
    const ExportStatus sound = exportSegment(
        segmentOf(mp3, 0.5, 2.5, ExportNames::defaultDestination(mp3, 0.5, 2.5, folder.path(), ExportQuality::passthrough),
                  ExportQuality::passthrough),
        &toasts);
    ASSERT_EQ(sound.kind, ExportStatus::Kind::success) << sound.describe().toStdString();
    // The name shows whole seconds, with 0.5 and 2.5 appearing as 0s and 2s, while the sound
    // itself still runs for the exact 2 s between them.
    EXPECT_EQ(sound.outputPath, folder.file("talk_clip_0s-2s.m4a"));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(ffprobe(sound.outputPath).stream("audio")->value("codec_name").toString(), "aac");
    EXPECT_NEAR(ffprobe(sound.outputPath).duration(), 2.0, 0.1);
}

TEST_F(ExportEngine, ReelLaysClipsEndToEnd) {
    const QString a = video(folder.file("a.mp4"), 3);
    const QString b = video(folder.file("b.mp4"), 4, "640x480", 30, false);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    // Lengths of 2, 3 and 1.5 s make 6.5 s in all. The first source comes back as the third clip
    // with another start, so a reel that mixed up its clips by file would get the length wrong.
    const QList<TimelineClip> clips{
        TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(a), "a.mp4", 0, 2),
        TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(b), "b.mp4", 1, 4),
        TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(a), "a.mp4", 1, 2.5),
    };
    VideoExporter exporter;
    exporter.setScratchFolder(scratch);
    RunWatcher watcher(exporter);
    const QString target = VideoExporter::defaultReelDestination("", folder.path(), ExportQuality::passthrough);
    ASSERT_TRUE(exporter.exportReel(clips, target, ExportQuality::passthrough, AspectCropMode::original, std::nullopt, false));
    ASSERT_TRUE(watcher.wait());
    ASSERT_EQ(exporter.status().kind, ExportStatus::Kind::success) << exporter.status().describe().toStdString();
    EXPECT_EQ(exporter.status().outputPath, folder.file("Highlight Reel.mp4"));
    const Probe probe = ffprobe(exporter.status().outputPath);
    EXPECT_NEAR(probe.duration(), 6.5, 0.1);
    EXPECT_EQ(probe.stream("video")->value("codec_name").toString(), "h264");  // a reel is never copied
    // The clips differ in size and frame rate, and the reel needs one of each: here the width is
    // the first clip's 320, not 640, and the rate is the second clip's 30.
    EXPECT_EQ(probe.stream("video")->value("width").toInt(), 320);
    EXPECT_EQ(probe.stream("video")->value("r_frame_rate").toString(), "30/1");
    // The audio track has to run as long as the whole reel. The container's duration alone would
    // not show a track that stops early.
    EXPECT_NEAR(probe.stream("audio")->value("duration").toString().toDouble(), 6.5, 0.1);

    // A taken destination fails before anything is encoded; the file stays.
    RunWatcher again(exporter);
    // Reels do not move to a numbered name when the target exists; the run starts, so the call
    // gives true, and then ends as failed. The unchanged 6.5 s of the file show that the first
    // reel is still there.
    ASSERT_TRUE(exporter.exportReel(clips, target, ExportQuality::hevc, AspectCropMode::original, std::nullopt, false));
    ASSERT_TRUE(again.wait());
    EXPECT_EQ(exporter.status().kind, ExportStatus::Kind::failed);
    EXPECT_NEAR(ffprobe(target).duration(), 6.5, 0.1);

    // A clip that is not media names itself.
    const QString junk = folder.write("junk.mp4", "not a movie");
    RunWatcher third(exporter);
    // The good clip comes first, so the run gets past it and fails on the second. The message has
    // to name junk.mp4, and no half reel may appear at the target.
    ASSERT_TRUE(exporter.exportReel({clips[0], TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(junk), "junk.mp4", 0, 1)},
                                    folder.file("other.mp4"), ExportQuality::highQuality, AspectCropMode::original,
                                    std::nullopt, false));
    ASSERT_TRUE(third.wait());
    EXPECT_EQ(exporter.status(), ExportStatus::failed("Error staging clip junk.mp4: The file could not be opened as media."));
    EXPECT_FALSE(QFileInfo::exists(folder.file("other.mp4")));
    // An empty list is refused by the call itself. No run starts, so there is nothing to wait for,
    // unlike the two failures above, which are reported through the status.
    EXPECT_FALSE(exporter.exportReel({}, target, ExportQuality::hevc, AspectCropMode::original, std::nullopt, false));
}

TEST_F(ExportEngine, CancelLeavesNoFileAndResetReturnsToIdle) {
    // Thirty seconds of video give the encoder enough work to be still running when the test steps
    // in.
    const QString source = video(folder.file("long.mp4"), 30, "640x480");
    ASSERT_FALSE(source.isEmpty());
    for (const bool useReset : {false, true}) {
        SCOPED_TRACE(useReset ? "reset" : "cancel");
        VideoExporter exporter;
        exporter.setScratchFolder(scratch);
        RunWatcher watcher(exporter);
        const QString target = folder.file(useReset ? "reset.mp4" : "cancel.mp4");
        ASSERT_TRUE(exporter.exportSegment(segmentOf(source, 0, 30, target, ExportQuality::highQuality)));
        // A second export during a running one is refused with false and must not disturb it. That
        // it wrote nothing is checked after the loop.
        EXPECT_FALSE(exporter.exportSegment(segmentOf(source, 0, 1, folder.file("second.mp4"), ExportQuality::highQuality)));
        // Waiting for progress above zero makes sure that the encoding session exists. Cancelling
        // in the preparing stage is another path, tested under ExporterState.
        ASSERT_TRUE(waitUntil([&] {
            return exporter.status().kind == ExportStatus::Kind::exporting && exporter.status().progress > 0;
        }));
        EXPECT_TRUE(exporter.hasActiveSession());
        EXPECT_TRUE(exporter.hasProgressTimer());
        if (useReset) exporter.reset();
        else exporter.cancel();
        const ExportStatus expected = useReset ? ExportStatus::idle() : ExportStatus::cancelled();
        // The new status holds as soon as the call returns, before the run has wound down. It is
        // compared again once the watcher sees the end, because the late result of the stopped run
        // must not overwrite it.
        EXPECT_EQ(exporter.status(), expected);
        EXPECT_FALSE(exporter.hasActiveSession());
        EXPECT_FALSE(exporter.hasProgressTimer());
        ASSERT_TRUE(watcher.wait());
        EXPECT_EQ(exporter.status(), expected);
        // The scratch file may go a little after the status has changed, so its removal is waited
        // for instead of being checked at once.
        ASSERT_TRUE(waitUntil([&] { return scratchEntries().isEmpty(); }, 60)) << scratchEntries().join(',').toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    EXPECT_FALSE(QFileInfo::exists(folder.file("second.mp4")));
}

TEST_F(ExportEngine, SessionCancelledBeforeItRunsWritesNothing) {
    const QString source = video(folder.file("s.mp4"), 1);
    ClipExportRequest request;
    request.pieces = {{source, 0, 1, 1.0f}};
    request.target = folder.file("never.mp4");
    request.scratchFolder = scratch;
    ClipExportSession session(request);
    // Cancelled before run() is called, so the request has to be remembered and noticed by run(),
    // not just passed to work in progress.
    session.cancel();
    EXPECT_EQ(session.run().kind, ExportOutcome::Kind::cancelled);
    EXPECT_FALSE(QFileInfo::exists(request.target));
    EXPECT_TRUE(scratchEntries().isEmpty());
}

TEST_F(ExportEngine, ScratchOnAnotherFileSystemIsPublishedBesideTheTarget) {
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable()) GTEST_SKIP() << "no /dev/shm";
    const TempFolder shm;  // the temporary folder may be tmpfs too; /dev/shm is one for sure
    // Lies outside the fixture's folder, so the test has to remove it itself at the end. The
    // random name keeps test processes that run side by side apart.
    const QString shmScratch = QStringLiteral("/dev/shm/tallowmere-export-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    ASSERT_TRUE(QDir().mkpath(shmScratch));
    const QString source = video(folder.file("s.mp4"), 1.5);
    ClipExportRequest request;
    request.pieces = {{source, 0, 1, 1.0f}};
    request.target = folder.file("across.mp4");
    // A file cannot be renamed from one file system to another, so a finished clip here cannot
    // simply be moved onto its target as it can when both share one.
    request.scratchFolder = shmScratch;
    request.quality = ExportQuality::passthrough;
    ClipExportSession session(request);
    const ExportOutcome outcome = session.run();
    // EXPECT, not ASSERT: after a failure the test goes on, so the folder in /dev/shm is still
    // removed.
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::success) << outcome.message.toStdString();
    EXPECT_TRUE(QFileInfo(request.target).size() > 0);
    EXPECT_TRUE(QDir(shmScratch).isEmpty());
    QDir(shmScratch).removeRecursively();
}

TEST_F(ExportEngine, SegmentChecksAndNames) {
    const QString source = video(folder.file("clip.mp4"), 2);
    // One exporter serves all the runs below, so each also shows that it can start again after a
    // success or a failure. Every block has its own watcher, which ends with the block and sees
    // just that run.
    VideoExporter exporter;
    exporter.setScratchFolder(scratch);
    {
        RunWatcher watcher(exporter);
        exporter.exportSegment(segmentOf(folder.file("missing.mp4"), 0, 1, folder.file("deep/er/out.mp4"), ExportQuality::highQuality));
        ASSERT_TRUE(watcher.wait());
        EXPECT_EQ(exporter.status(), ExportStatus::failed("Source media file not found."));
        // The source is checked before the target's folders are made, so a failed export leaves no
        // empty folders behind.
        EXPECT_FALSE(QFileInfo::exists(folder.file("deep")));
    }
    {
        // The source itself as the target: written beside it, never over it.
        RunWatcher watcher(exporter);
        exporter.exportSegment(segmentOf(source, 0, 1, source, ExportQuality::passthrough));
        ASSERT_TRUE(watcher.wait());
        EXPECT_EQ(exporter.status(), ExportStatus::success(folder.file("clip (1).mp4")));
    }
    {
        // A missing folder is made.
        RunWatcher watcher(exporter);
        exporter.exportSegment(segmentOf(source, 0.2, 1, folder.file("new/sub/out.mp4"), ExportQuality::highQuality));
        ASSERT_TRUE(watcher.wait());
        EXPECT_EQ(exporter.status(), ExportStatus::success(folder.file("new/sub/out.mp4")));
    }
    {
        // A video-quality export of a sound becomes an M4A.
        const QString tone = sound(folder.file("tone.wav"), "0.2*sin(2*PI*440*t)", 2);
        RunWatcher watcher(exporter);
        // ProRes alone would ask for .mov. With no picture in the source, the sound rule wins over
        // the quality and over the .mp4 in the requested name.
        exporter.exportSegment(segmentOf(tone, 0, 1, folder.file("tone.mp4"), ExportQuality::proRes));
        ASSERT_TRUE(watcher.wait());
        EXPECT_EQ(exporter.status(), ExportStatus::success(folder.file("tone.m4a")));
    }
    {
        const QString empty = folder.write("empty.mp4", "");
        RunWatcher watcher(exporter);
        exporter.exportSegment(segmentOf(empty, 0, 1, folder.file("e.mp4"), ExportQuality::highQuality));
        ASSERT_TRUE(watcher.wait());
        EXPECT_EQ(exporter.status().kind, ExportStatus::Kind::failed);
    }
}

TEST(ExporterState, CancelAndResetOnIdleAndFinishedRuns) {
    VideoExporter exporter;
    int changes = 0;
    QObject::connect(&exporter, &VideoExporter::statusChanged, [&] { ++changes; });
    EXPECT_EQ(exporter.status(), ExportStatus::idle());
    EXPECT_FALSE(exporter.isBusy() || exporter.hasActiveSession() || exporter.hasProgressTimer() ||
                 exporter.hasActiveAnalysis() || exporter.hasActiveGifTask());
    // With nothing running, cancel still sets the cancelled flag and moves the generation on, but
    // the status stays idle and no signal goes out. The reset after it moves the generation on
    // again, from 1 to 2.
    exporter.cancel();
    EXPECT_EQ(exporter.status(), ExportStatus::idle());
    EXPECT_TRUE(exporter.isCancelled());
    EXPECT_EQ(exporter.exportGeneration(), 1);
    EXPECT_EQ(changes, 0);  // nothing changed, nothing told
    exporter.reset();
    EXPECT_EQ(exporter.exportGeneration(), 2);
    EXPECT_EQ(changes, 0);

    // Cancel while preparing: cancelled at once, and the stopped run changes nothing later.
    const TempFolder folder;
    const QString source = video(folder.file("v.mp4"), 1);
    RunWatcher watcher(exporter);
    VideoExporter::Segment segment;
    segment.source = source;
    segment.end = 1;
    segment.destination = folder.file("out.mp4");
    ASSERT_TRUE(exporter.exportSegment(segment));
    // The status is preparing as soon as the call returns, before the event loop has turned, so
    // the cancel below is sure to hit that stage. Starting a run also clears the cancelled flag
    // left by the first cancel.
    EXPECT_EQ(exporter.status(), ExportStatus::preparing());
    EXPECT_FALSE(exporter.isCancelled());
    exporter.cancel();
    EXPECT_EQ(exporter.status(), ExportStatus::cancelled());
    // A cancelled run still reports its end. Waiting for it gives a late result the chance to
    // change the status or write the file, and the next two lines show that it does neither.
    ASSERT_TRUE(watcher.wait());
    EXPECT_EQ(exporter.status(), ExportStatus::cancelled());
    EXPECT_FALSE(QFileInfo::exists(folder.file("out.mp4")));
    exporter.cancel();
    EXPECT_EQ(exporter.status(), ExportStatus::cancelled());
    exporter.reset();
    EXPECT_EQ(exporter.status(), ExportStatus::idle());
}

TEST(ExporterGif, SizesFramesErrorsAndCancel) {
    const TempFolder folder;
    const QString wide = video(folder.file("wide.mp4"), 3, "640x360");
    VideoExporter exporter;
    // Turns the callback into a plain return value by running the event loop until it has fired.
    // The callback writes to locals of this function, so the wait must come before the return.
    const auto gif = [&](const QString& path, double start, double end, double fps) {
        VideoExporter::GifResult result;
        bool done = false;
        exporter.generateGIF(path, start, end, fps, 480, [&](const VideoExporter::GifResult& r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return result;
    };
    // Reads the width and height from bytes 6 to 9 of the GIF header, low byte first. The casts
    // matter where char is signed: 480 is stored as E0 01, and E0 taken as −32 would make the
    // whole width negative.
    const auto sizeOf = [](const QByteArray& data) {
        return QSize(quint8(data[6]) | (quint8(data[7]) << 8), quint8(data[8]) | (quint8(data[9]) << 8));
    };
    const auto framesOf = [](const QByteArray& data) { return data.count(QByteArray("\x21\xf9\x04", 3)); };

    const VideoExporter::GifResult result = gif(wide, 0.5, 1.5, 12);
    ASSERT_EQ(result.errorCode, 0) << result.message.toStdString();
    EXPECT_TRUE(result.data.startsWith("GIF89a"));
    // 640 × 360 scaled to the width limit of 480 keeps its shape at 480 × 270. One second at 12
    // frames a second gives the 12 frames.
    EXPECT_EQ(sizeOf(result.data), QSize(480, 270));
    EXPECT_EQ(framesOf(result.data), 12);
    // The length of 15 has to be given because the data holds zero bytes, at which a plain C
    // string would end. The two zeros are the loop count, where 0 means without end.
    EXPECT_TRUE(result.data.contains(QByteArray("NETSCAPE2.0\x03\x01\x00\x00", 15)));  // loops for ever
    // A finished GIF puts the exporter back to idle, not to success: the result goes to the
    // callback alone. A failed one does show in the status, as the sound without pictures does
    // below.
    EXPECT_EQ(exporter.status(), ExportStatus::idle());

    // A stretch past the end yields one frame at most, written twice.
    const VideoExporter::GifResult single = gif(wide, 2.99, 2.99, 12);
    ASSERT_EQ(single.errorCode, 0) << single.message.toStdString();
    EXPECT_EQ(framesOf(single.data), 2);

    const QString tone = sound(folder.file("tone.wav"), "0.2*sin(2*PI*440*t)", 1);
    const VideoExporter::GifResult none = gif(tone, 0, 1, 12);
    EXPECT_EQ(none.errorCode, 500);
    EXPECT_EQ(exporter.status(), ExportStatus::failed("Failed to extract frames for GIF."));

    // Busy: 409 at once, the running one undisturbed; then cancel.
    QList<double> progress;
    QObject::connect(&exporter, &VideoExporter::statusChanged, [&](const ExportStatus& s) {
        if (s.kind == ExportStatus::Kind::exporting) progress.append(s.progress);
    });
    VideoExporter::GifResult first;
    bool firstDone = false;
    // Three seconds at 30 frames a second make up to 90 frames, enough work to be still under way
    // when the second request and the cancel arrive.
    exporter.generateGIF(wide, 0, 3, 30, 480, [&](const VideoExporter::GifResult& r) {
        first = r;
        firstDone = true;
    });
    EXPECT_TRUE(exporter.hasActiveGifTask());
    VideoExporter::GifResult busy;
    exporter.generateGIF(wide, 0, 1, 12, 480, [&](const VideoExporter::GifResult& r) { busy = r; });
    // Read without any waiting: a refused request calls its callback before generateGIF returns.
    EXPECT_EQ(busy.errorCode, 409);
    EXPECT_EQ(busy.message, "An export is already in progress.");
    ASSERT_TRUE(waitUntil([&] { return !progress.isEmpty(); }));
    exporter.cancel();
    EXPECT_EQ(exporter.status(), ExportStatus::cancelled());
    EXPECT_FALSE(exporter.hasActiveGifTask());
    // Counted straight after the cancel. The wait that follows runs the event loop until the
    // cancelled job has called back, so a progress report still under way would arrive in that
    // time and raise the count.
    const qsizetype reports = progress.size();
    ASSERT_TRUE(waitUntil([&] { return firstDone; }));
    EXPECT_TRUE(first.cancelled());
    EXPECT_TRUE(first.data.isEmpty());
    EXPECT_EQ(progress.size(), reports);  // late reports change nothing
    EXPECT_EQ(exporter.status(), ExportStatus::cancelled());
}

TEST(ExportClipVerb, ExportsAClipAndAGifWithoutTheWindow) {
    const TempFolder folder;
    const QString source = video(folder.file("in.mp4"), 3);
    QByteArray out;
    // Runs the program itself and reads its JSON answer. From 0.5 to 2 makes 1.5 s, and the
    // largest square in a 320 × 240 picture is 240 × 240.
    ASSERT_TRUE(run(furrowPath(), {"export-clip", source, "--to", folder.file("out.mp4"), "--start", "0.5", "--end", "2",
                                   "--quality", "highQuality", "--framing", "square1x1"},
                    &out));
    const QJsonObject result = QJsonDocument::fromJson(out).object();
    EXPECT_EQ(result.value("status").toString(), "success");
    EXPECT_EQ(result.value("path").toString(), folder.file("out.mp4"));
    const Probe probe = ffprobe(folder.file("out.mp4"));
    EXPECT_NEAR(probe.duration(), 1.5, 0.1);
    EXPECT_EQ(probe.stream("video")->value("width").toInt(), 240);
    EXPECT_EQ(probe.stream("video")->value("height").toInt(), 240);
    // The same target again: beside it, never over it.
    ASSERT_TRUE(run(furrowPath(), {"export-clip", source, "--to", folder.file("out.mp4"), "--end", "1"}, &out));
    EXPECT_EQ(QJsonDocument::fromJson(out).object().value("path").toString(), folder.file("out (1).mp4"));
    ASSERT_TRUE(run(furrowPath(), {"export-clip", source, "--gif", folder.file("a.gif"), "--start", "0", "--end", "1"}, &out));
    QFile gif(folder.file("a.gif"));
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    EXPECT_TRUE(gif.readAll().startsWith("GIF89a"));
    // A reel through --then.
    ASSERT_TRUE(run(furrowPath(), {"export-clip", source, "--to", folder.file("reel.mp4"), "--start", "0", "--end", "1",
                                   "--then", source + ":1:2.5"},
                    &out));
    EXPECT_NEAR(ffprobe(folder.file("reel.mp4")).duration(), 2.5, 0.1);
}

// The verbs run under a GUI application for their pictures; only one that
// draws text may read the system's font configuration, never one on its way
// out. fontconfig names each configuration file it loads under FC_DEBUG=1024.
TEST(ExportClipVerb, ReadsTheFontConfigurationOnlyToDrawACaption) {
    const TempFolder folder;
    const QString source = video(folder.file("in.mp4"), 1, "320x240", 25, false);
    const auto loadsFonts = [&](const QStringList& extra) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FC_DEBUG"), QStringLiteral("1024"));
        process.setProcessEnvironment(environment);
        // Both output streams are merged, so the fontconfig lines are found whichever stream they
        // are written to.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(furrowPath(), QStringList{"export-clip", source, "--to", folder.file("out.mp4"), "--end", "0.5"} + extra);
        EXPECT_TRUE(process.waitForFinished(180'000));
        const QByteArray output = process.readAll();
        EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
        return output.contains("Loading config file");
    };
    // This case also gives the next one its meaning: it proves that the searched text does appear
    // when the configuration is read. Without it, a changed wording in fontconfig would let the
    // captionless check pass for nothing.
    EXPECT_TRUE(loadsFonts({"--caption", "Harbour at dawn"}));
    EXPECT_FALSE(loadsFonts({}));
}

// A killed export's scratch clip is removed by the next `furrow export-clip`,
// which says so; a clip a running export holds and other files stay.
TEST(ExportClipVerb, SweepsScratchClipsOfKilledExports) {
    const TempFolder folder;
    const QString source = video(folder.file("in.mp4"), 1);
    const QString scratch = folder.file("cache/Tallowmere/Scratch");
    ASSERT_TRUE(QDir().mkpath(scratch));
    // Named as a plain UUID, like the claimed clip below, which is what marks it as a scratch
    // clip. The file called drag-copy.mp4 sits in the same folder with the same suffix and has to
    // survive because of its name.
    const QString leftover = folder.write("cache/Tallowmere/Scratch/" + QUuid::createUuid().toString(QUuid::WithoutBraces)
                                              + ".mp4",
                                          "half a clip");
    const QString unrelated = folder.write("cache/Tallowmere/Scratch/drag-copy.mp4", "x");
    // Stands for a clip that a running export holds. The object has to live until the checks are
    // done, since its claim is what sets this file apart from the leftover.
    const auto running = ClaimedFile::create(scratch + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".mov");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the child process at the test's own cache folder, so it sweeps the files placed there
    // and not the cache of whoever runs the tests.
    environment.insert("XDG_CACHE_HOME", folder.file("cache"));
    process.setProcessEnvironment(environment);
    process.start(furrowPath(), {"export-clip", source, "--to", folder.file("out.mp4"), "--end", "0.5"});
    ASSERT_TRUE(process.waitForFinished(180000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The count has to be exactly 1, so neither the claimed clip nor the unrelated file was swept.
    // The standard error is still unread at this point, because the message in the line above is
    // built only when that check fails.
    EXPECT_TRUE(process.readAllStandardError().contains("removed 1 scratch clip left by interrupted exports"));
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(unrelated));
    EXPECT_TRUE(QFileInfo::exists(running->path()));
    EXPECT_TRUE(QFileInfo::exists(folder.file("out.mp4")));
    // The two files are drag-copy.mp4 and the claimed clip.
    EXPECT_EQ(QDir(scratch).entryList(QDir::Files).size(), 2);  // its own scratch clip went too
}

#include "collections/VideoClipExporter.h"

TEST(VideoClipExporter, TheCollectionsBatchWritesThroughTheExporter) {
    const TempFolder folder;
    const QString source = video(folder.file("talk.mp4"), 2);
    VideoClipExporter exporter(folder.path());
    ClipExportResult result;
    bool done = false;
    // The folder "out" does not exist yet, so this also covers making it. No quality is passed,
    // and the result is expected to be H.264.
    exporter.exportSegment(source, 0.5, 1.5, folder.file("out/clip.mp4"), [&](const ClipExportResult& r) {
        result = r;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_EQ(result.status, ClipExportResult::Status::success) << result.message.toStdString();
    EXPECT_EQ(result.outputPath, folder.file("out/clip.mp4"));
    EXPECT_EQ(ffprobe(result.outputPath).stream("video")->value("codec_name").toString(), "h264");
    // A missing source is refused with a message for the user.
    auto run = [&](const QString& from, const QString& to) {
        done = false;
        VideoClipExporter again(folder.path());
        again.exportSegment(from, 0.5, 1.5, to, [&](const ClipExportResult& r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
    };
    run(folder.file("gone.mp4"), folder.file("x.mp4"));
    EXPECT_EQ(result.status, ClipExportResult::Status::failed);
    EXPECT_EQ(result.message, "Source media file not found.");
    EXPECT_FALSE(QFileInfo::exists(folder.file("x.mp4")));
    // The source is never written over: a clip aimed at it goes beside it.
    const QByteArray original = [&] {
        QFile file(source);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    run(source, source);
    ASSERT_EQ(result.status, ClipExportResult::Status::success) << result.message.toStdString();
    // Only a different path is required here; the exact numbered name is checked in
    // SegmentChecksAndNames.
    EXPECT_NE(result.outputPath, source);
    EXPECT_TRUE(QFileInfo::exists(result.outputPath));
    QFile kept(source);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), original) << "the source stays as it was";
}
