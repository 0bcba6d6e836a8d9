/*
 * Makes small clips with ffmpeg and runs the key frame extractor, the quick duration read and the
 * stream probe on them. Tests on the fixture get a clip from `path`, which keeps it in a folder
 * shared by the suite, and write frames to a folder of their own. The tests of request times and
 * picture hashes work on plain values and need no ffmpeg.
 */
#include "extract/VideoExtractor.h"

#include "Fixtures.h"
#include "extract/ExtractError.h"
#include "extract/MediaInfo.h"
#include "extract/libraries/MediaStreamProbe.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Shared videos, each made on first use: ctest runs every test in its own
// process, so a test makes only the videos it reads.
class VideoFixtures : public ::testing::Test {
protected:
    static void TearDownTestSuite() {
        delete folder;
        // `path` makes a new folder when this is null, so a suite repeated in the same process
        // starts afresh instead of using a deleted one.
        folder = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no body has to check for ffmpeg
        // itself.
        if (!Fixtures::haveFfmpeg()) GTEST_SKIP() << "ffmpeg missing";
        frames = out.path();
    }

    // The path of the named fixture video, made now if needed; fails the test
    // when ffmpeg can't make it.
    static QString path(const QString& name) {
        if (!folder) folder = new TempFolder;
        const QString file = folder->file(name);
        // The name alone decides the content, so a file already there is reused.
        if (QFileInfo::exists(file)) return file;
        // Ten frames a second puts frames 0.1 s apart, which the time tolerances below allow for.
        // `arg` replaces each %1 in a filter text with this one value.
        const QString g = QStringLiteral("size=96x64:rate=10");
        QList<QStringList> steps;
        // A clip derived from another asks `path` for its source first: the reference picture
        // makes the turned clip, which makes the flat one.
        if (name == QLatin1String("patterns.mp4"))  // four patterns of 2.5 s, a key frame every 0.5 s
            steps = {{"-f", "lavfi", "-i",
                      QStringLiteral("testsrc=d=2.5:%1[a];smptebars=d=2.5:%1[b];rgbtestsrc=d=2.5:%1[c];"
                                     "testsrc2=d=2.5:%1[d];[a][b][c][d]concat=n=4[out0]").arg(g),
                      "-c:v", "mpeg4", "-g", "5", "-q:v", "3", file}};
        else if (name == QLatin1String("still.mp4"))
            steps = {{"-f", "lavfi", "-i", QStringLiteral("smptebars=d=6:%1").arg(g), "-f", "lavfi", "-i", "sine=d=6",
                      "-shortest", "-c:v", "mpeg4", "-g", "10", "-c:a", "aac", file}};
        else if (name == QLatin1String("tone.wav"))
            steps = {{"-f", "lavfi", "-i", "sine=d=2", file}};
        else if (name == QLatin1String("short.mp4"))
            steps = {{"-f", "lavfi", "-i", QStringLiteral("testsrc=d=0.8:%1").arg(g), "-c:v", "mpeg4", file}};
        else if (name == QLatin1String("flat.mp4"))  // red top, blue bottom
            steps = {{"-f", "lavfi", "-i",
                      "color=c=red:s=64x16:r=10:d=2[t];color=c=blue:s=64x16:r=10:d=2[b];[t][b]vstack[out0]", "-c:v",
                      "mpeg4", file}};
        else if (name == QLatin1String("turned.mp4"))  // the same, tagged to be shown turned a quarter
            steps = {{"-i", path(QStringLiteral("flat.mp4")), "-c", "copy", "-metadata:s:v:0", "rotate=90", file}};
        else if (name == QLatin1String("turned-reference.png"))  // what ffmpeg shows for it (it turns by default)
            steps = {{"-i", path(QStringLiteral("turned.mp4")), "-frames:v", "1", file}};
        // A name that no branch knows has no steps, so its path comes back with no file behind it.
        for (const QStringList& step : steps)
            if (!Fixtures::ffmpeg(step)) ADD_FAILURE() << "could not make " << name.toStdString();
        return file;
    }

    // Static, so it outlives a single test; gtest builds a new fixture object, with a new `out`,
    // for each one.
    static inline TempFolder* folder = nullptr;
    TempFolder out;
    QString frames;
};

TEST(VideoExtractorTimes, RequestsAreBoundedAndSpread) {
    using VideoExtractor::requestTimes;
    // The arguments are the duration, the step and the largest number of requests. The first
    // request is at 0.5 s, not 0, and the rest follow a step apart.
    EXPECT_EQ(requestTimes(10, 3, 1200), (QList<double>{0.5, 3.5, 6.5, 9.5}));
    // A clip this short is asked for its middle, 0.4 s.
    EXPECT_EQ(requestTimes(0.8, 3, 1200), QList<double>{0.4});
    // A step of 3 s would need 2400 requests. The limit of 1200 widens the step to 7200 / 1200 = 6
    // s, so the second request is at 6.5 s and the whole length stays covered.
    const auto twoHours = requestTimes(7200, 3, 1200);
    ASSERT_EQ(twoHours.size(), 1200);
    EXPECT_DOUBLE_EQ(twoHours[0], 0.5);
    EXPECT_DOUBLE_EQ(twoHours[1], 6.5);
    EXPECT_TRUE(requestTimes(0, 3, 1200).isEmpty());
    // Every ordered comparison with NaN is false, so a test such as `duration <= 0` would let it
    // through.
    EXPECT_TRUE(requestTimes(std::nan(""), 3, 1200).isEmpty());
    EXPECT_EQ(requestTimes(10, 0, 0).size(), 1) << "a zero step must not loop forever";
}

TEST(VideoExtractorHashes, FlatAndGradientPictures) {
    QImage flat(40, 30, QImage::Format_RGB32);
    flat.fill(QColor(120, 40, 200));
    // In a flat picture no cell is brighter than the average or than its neighbour, so no bit is
    // set.
    EXPECT_EQ(VideoExtractor::averageHash(flat), 0u);
    EXPECT_EQ(VideoExtractor::differenceHash(flat), 0u);
    QImage falling(90, 80, QImage::Format_Grayscale8);
    // Brightness falls from 255 at x = 0 to 0 at x = 89, so every comparison between neighbours
    // goes the same way and all 64 bits are set. Writing through `scanLine` works because this
    // format has one byte a pixel.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 90; ++x) falling.scanLine(y)[x] = uchar(255 - x * 255 / 89);
    EXPECT_EQ(VideoExtractor::differenceHash(falling), ~std::uint64_t(0));
    // Left half bright: bits set in the first four columns of every row.
    QImage halves(80, 80, QImage::Format_RGB32);
    halves.fill(Qt::black);
    // The temporary painter is destroyed at the end of the statement, so painting has ended before
    // the hash reads the picture.
    QPainter(&halves).fillRect(0, 0, 40, 80, Qt::white);
    // Each row is one byte, 0x0F: its left columns are the low bits.
    EXPECT_EQ(VideoExtractor::averageHash(halves), 0x0F0F0F0F0F0F0F0FULL);
    EXPECT_EQ(VideoExtractor::averageHash(QImage()), 0u);
}

TEST_F(VideoFixtures, KeepsDistinctFramesWithTheirStretches) {
    // Requests at 0.5, 3.5, 6.5 and 9.5 s each fall in a different pattern, which lasts 2.5 s, so
    // none is dropped as a repeat.
    const auto result = VideoExtractor::keyframes(path("patterns.mp4"), 3, 1024, 1200, frames);
    EXPECT_NEAR(result.duration, 10, 0.15);
    EXPECT_FALSE(result.hasAudio);
    ASSERT_EQ(result.frames.size(), 4);
    const double starts[] = {0.5, 3.5, 6.5, 9.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(result.frames[i].start, starts[i], 0.05) << i;
        // The stretches leave no gap: a frame lasts until the next kept one, and the last until
        // the end of the video.
        EXPECT_DOUBLE_EQ(result.frames[i].end, i < 3 ? result.frames[i + 1].start : result.duration) << i;
        EXPECT_EQ(QFileInfo(result.frames[i].path).path(), frames);
        EXPECT_TRUE(result.frames[i].path.endsWith(QStringLiteral(".jpg")));
        // The limit of 1024 shrinks larger frames but doesn't enlarge a small one.
        EXPECT_EQ(QImageReader(result.frames[i].path).size(), QSize(96, 64));
    }
}

TEST_F(VideoFixtures, SameLookingFramesAreDropped) {
    // Several requests in 6 s see the same bars, so one frame stands for the whole video.
    const auto result = VideoExtractor::keyframes(path("still.mp4"), 1, 32, 1200, frames);
    EXPECT_TRUE(result.hasAudio);
    ASSERT_EQ(result.frames.size(), 1);
    EXPECT_DOUBLE_EQ(result.frames[0].end, result.duration);
    EXPECT_LE(QImageReader(result.frames[0].path).size().width(), 32);
    EXPECT_EQ(QDir(frames).entryList(QDir::Files).size(), 1) << "dropped frames are not written";
}

TEST_F(VideoFixtures, ShortVideosAudioAndNonMedia) {
    const auto shortOne = VideoExtractor::keyframes(path("short.mp4"), 3, 1024, 1200, frames);
    EXPECT_EQ(shortOne.frames.size(), 1);

    // A file with sound but no picture is a valid result without frames, not an error.
    const auto tone = VideoExtractor::keyframes(path("tone.wav"), 3, 1024, 1200, frames);
    EXPECT_TRUE(tone.frames.isEmpty());
    EXPECT_TRUE(tone.hasAudio);
    EXPECT_NEAR(tone.duration, 2, 0.05);
    // The fallback of -1 turns a missing duration into a failed check instead of an exception.
    EXPECT_NEAR(MediaInfo::duration(path("tone.wav")).value_or(-1), 2, 0.05);

    TempFolder junk;
    const QString text = junk.write(QStringLiteral("clip.mp4"), "not a video");
    // The content decides, not the .mp4 name. The extractor throws where the duration read returns
    // no value.
    EXPECT_THROW(VideoExtractor::keyframes(text, 3, 1024, 1200, frames), ExtractError);
    EXPECT_THROW(VideoExtractor::keyframes(junk.file(QStringLiteral("missing.mp4")), 3, 1024, 1200, frames), ExtractError);
    EXPECT_FALSE(MediaInfo::duration(text).has_value());
    EXPECT_FALSE(MediaInfo::duration(junk.write(QStringLiteral("empty.mp4"), QByteArray())).has_value());
}

TEST_F(VideoFixtures, TurnedVideosComeOutUpright) {
    const auto result = VideoExtractor::keyframes(path("turned.mp4"), 3, 1024, 1200, frames);
    ASSERT_EQ(result.frames.size(), 1);
    const QImage frame(result.frames[0].path);
    const QImage reference(path("turned-reference.png"));
    // Stored at 64 by 32, the picture must come out 32 by 64; a reference left unturned would
    // prove nothing.
    ASSERT_EQ(reference.size(), QSize(32, 64)) << "ffmpeg did not turn the reference";
    ASSERT_EQ(frame.size(), reference.size());
    // Compare a pixel from each half with ffmpeg's own upright picture.
    for (const QPoint p : {QPoint(6, 10), QPoint(26, 10), QPoint(6, 54), QPoint(26, 54)}) {
        // The points lie on both sides of the middle, x = 16, and well away from it, where lossy
        // coding blends the colours. Red and blue tell the halves apart, and 60 leaves room for
        // compression.
        const QColor a = frame.pixelColor(p), b = reference.pixelColor(p);
        EXPECT_NEAR(a.red(), b.red(), 60) << p.x() << "," << p.y();
        EXPECT_NEAR(a.blue(), b.blue(), 60) << p.x() << "," << p.y();
    }
}

TEST_F(VideoFixtures, ProbeReadsDurationsStreamsAndTurns) {
    const auto turned = MediaStreamProbe::probe(path("turned.mp4"));
    ASSERT_TRUE(turned && turned->video);
    // The turn that makes its frames match ffmpeg's upright picture (see above):
    // three clockwise quarter turns.
    EXPECT_EQ(turned->video->quarterTurns, 3);
    const auto flat = MediaStreamProbe::probe(path("flat.mp4"));
    ASSERT_TRUE(flat && flat->video);
    EXPECT_EQ(flat->video->quarterTurns, 0);

    const auto tone = MediaStreamProbe::probe(path("tone.wav"));
    // Asserted first because the optional is dereferenced below.
    ASSERT_TRUE(tone && tone->audio);
    EXPECT_FALSE(tone->video);
    EXPECT_NEAR(tone->durationSeconds.value_or(-1), 2, 0.05);
    // The quick header read and the full probe agree.
    EXPECT_NEAR(MediaInfo::duration(path("tone.wav")).value_or(-1), *tone->durationSeconds, 0.01);
    EXPECT_FALSE(MediaStreamProbe::probe(out.write(QStringLiteral("clip.mp4"), "not a video")));
}

TEST_F(VideoFixtures, WriteFailuresEndTheCall) {
    // Nothing creates this output folder, so the first frame can't be saved; the call must throw,
    // not return a result with frames lost.
    EXPECT_THROW(VideoExtractor::keyframes(path("patterns.mp4"), 3, 64, 1200, out.file(QStringLiteral("missing"))),
                 ExtractError);
}

TEST_F(VideoFixtures, NeverCrashesOrHangsOnDamagedCopies) {
    QFile file(path("patterns.mp4"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int n = 0;
    for (const QByteArray& copy : Fixtures::truncations(file.readAll())) {
        // A new name for each copy keeps every damaged file apart from the one before.
        const QString damaged = out.write(QStringLiteral("cut%1.mp4").arg(n++), copy);
        // A damaged copy may still give frames or may be refused with this error; both are fine,
        // while another exception fails the test.
        try {
            VideoExtractor::keyframes(damaged, 3, 64, 1200, frames);
        } catch (const ExtractError&) {
        }
        // Outside the `try`: these two report damage by an empty result, so a throw from either
        // fails the test.
        MediaInfo::duration(damaged);
        MediaStreamProbe::probe(damaged);
    }
}

}  // namespace
