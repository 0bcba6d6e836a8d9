// The timeline values and both writers: normalisation, frame arithmetic, the
// byte layouts against golden files, and xmllint's verdict on the FCPXML.
#include "documents/EDLExporter.h"
#include "documents/FCPXMLExporter.h"
#include "documents/TimelineSequence.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

// Each call draws a new random id, and ids take part in clip equality, so two calls with the same
// arguments give unequal clips. A test that needs equal clips has to copy one. A name left out
// stays absent, which is a different state from a name that is present but null.
TimelineClip clip(const QString& path, double start, double end, std::optional<QString> name = std::nullopt) {
    const QUrl url = QUrl::fromLocalFile(path);
    return TimelineClip(QUuid::createUuid(), url, url.fileName(), start, end, std::move(name));
}

// A file that can't be opened is a non-fatal failure: the test goes on, compares against the empty
// array that readAll then returns, and fails there as well. The first failure names the file. The
// data folder comes from a macro that must expand to a string literal, since it is joined to the
// path at compile time.
QByteArray golden(const QString& name) {
    QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/documents/golden/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The sequence the golden files were written from: two files, one of them
// used twice, an audio-only file, a name with every character that needs
// escaping, a comment with a line break.
TimelineSequence goldenSequence() {
    // At 25 fps the clip lengths are 50, 12.5, 56.25 and 10 frames, so the golden files also pin
    // how parts of a frame are rounded. Changing a time, a name or the order here means both trip
    // files must be written anew.
    QList<TimelineClip> clips;
    clips << clip("/Movies/Tom & Jerry's <cut>.mov", 1.0, 3.0, QStringLiteral("Opening \"shot\""));
    clips << clip("/Movies/b roll.mp4", 0, 0.5);
    clips << clip("/Movies/Tom & Jerry's <cut>.mov", 4.25, 6.5, QStringLiteral("Line one\r\nline two"));
    // The name here is present but null, while the b roll clip has no name at all. The sequence
    // carries both cases to the writers.
    clips << clip("/Sounds/theme.WAV", 0, 0.4, QString());
    return TimelineSequence(QStringLiteral("Trip & <Friends>"), 25, 3840, 2160, clips);
}

}  // namespace

TEST(Timeline, NormalisesClipsAndSequences) {
    // A negative start is raised to 0 and the end stays where it was; the clip isn't shifted by 3
    // seconds.
    EXPECT_EQ(clip("/a.mov", -3, 5).startTime, 0);
    EXPECT_EQ(clip("/a.mov", -3, 5).endTime, 5);
    // An end that isn't after its start is replaced by start + 0.1, whether it is equal (4 to 4)
    // or earlier (4 to 2).
    EXPECT_DOUBLE_EQ(clip("/a.mov", 4, 4).endTime, 4.1);
    EXPECT_DOUBLE_EQ(clip("/a.mov", 4, 2).endTime, 4.1);
    // The 0.1 s is a replacement and not a minimum length: a clip of 0.05 s keeps its end.
    EXPECT_DOUBLE_EQ(clip("/a.mov", 4, 4.05).endTime, 4.05);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Times that are not finite or far beyond any real file are refused.
    EXPECT_EQ(clip("/a.mov", nan, 5).startTime, 0);
    EXPECT_EQ(clip("/a.mov", inf, 5).startTime, 0);
    // This value is finite, so a check for NaN and infinity alone would let it through.
    EXPECT_EQ(clip("/a.mov", 1e300, 5).startTime, 0);
    // An unusable end is handled like one that isn't after the start: 1 + 0.1.
    EXPECT_DOUBLE_EQ(clip("/a.mov", 1, inf).endTime, 1.1);
    EXPECT_DOUBLE_EQ(clip("/a.mov", 1, nan).endTime, 1.1);

    // A name made up of white space gives way to the default, but the next line shows that a
    // usable name keeps its outer spaces: trimming serves the test for emptiness and isn't applied
    // to the stored name.
    EXPECT_EQ(TimelineSequence(QStringLiteral("   \n"), 24, 1, 1, {}).name, QStringLiteral("Tallow Timeline"));
    EXPECT_EQ(TimelineSequence(QStringLiteral("  Trip "), 24, 1, 1, {}).name, QStringLiteral("  Trip "));
    // Zero and negative values each fall back to a default of their own: 24 fps, 1920 and 1080.
    const TimelineSequence zero(QStringLiteral("x"), 0, 0, -5, {});
    EXPECT_EQ(zero.frameRate, 24);
    EXPECT_EQ(zero.width, 1920);
    EXPECT_EQ(zero.height, 1080);
    for (double rate : {nan, inf, -inf, 1e12}) EXPECT_EQ(TimelineSequence(QStringLiteral("x"), rate, 1, 1, {}).frameRate, 24);
    EXPECT_EQ(zero.totalDuration(), 0);
    // The total adds up the clip lengths, 2 + 0.5, and takes no account of where a clip lies in
    // its source file; the latest end time, 10.5, plays no part.
    EXPECT_DOUBLE_EQ(TimelineSequence(QStringLiteral("x"), 24, 1, 1, {clip("/a", 0, 2), clip("/b", 10, 10.5)}).totalDuration(), 2.5);

    // A copy keeps the id, so it starts out equal. After that one field at a time is changed:
    // first the id alone, then an absent name against a null one.
    TimelineClip a = clip("/a.mov", 1, 2), b = a;
    EXPECT_EQ(a, b);
    b.id = QUuid::createUuid();
    EXPECT_NE(a, b);
    b = a;
    b.name = QString();
    EXPECT_NE(a, b);
}

TEST(Timeline, RationalTimesAndAudioOnlyFiles) {
    // The numerator is frames times frame duration, 48 * 100, over the timescale. The fraction
    // isn't reduced, so two seconds don't become "2s".
    EXPECT_EQ(FCPXMLExporter::rationalTimeFrames(48, 2400, 100), QStringLiteral("4800/2400s"));
    EXPECT_EQ(FCPXMLExporter::rationalTime(10, 30000, 1001), QStringLiteral("300300/30000s"));
    EXPECT_EQ(FCPXMLExporter::rationalTime(1.5, 24000, 1001), QStringLiteral("36036/24000s"));
    EXPECT_EQ(FCPXMLExporter::rationalTime(0, 2400, 100), QStringLiteral("0s"));
    // 0.01 s is 0.24 of a frame and rounds to none. Zero is written as "0s", without a
    // denominator.
    EXPECT_EQ(FCPXMLExporter::rationalTime(0.01, 2400, 100), QStringLiteral("0s"));
    EXPECT_EQ(FCPXMLExporter::rationalTime(std::numeric_limits<double>::quiet_NaN(), 2400, 100), QStringLiteral("0s"));
    EXPECT_EQ(FCPXMLExporter::escaped(QStringLiteral("Tom & Jerry's <cut>.mov")),
              QStringLiteral("Tom &amp; Jerry&apos;s &lt;cut&gt;.mov"));
    // The extension is compared without regard to case. A file without an extension counts as not
    // audio-only.
    EXPECT_TRUE(FCPXMLExporter::isAudioOnly(QUrl::fromLocalFile("/x/a.WAV")));
    EXPECT_TRUE(FCPXMLExporter::isAudioOnly(QUrl::fromLocalFile("/x/a.opus")));
    EXPECT_FALSE(FCPXMLExporter::isAudioOnly(QUrl::fromLocalFile("/x/a.mov")));
    EXPECT_FALSE(FCPXMLExporter::isAudioOnly(QUrl::fromLocalFile("/x/a.mkv")));
    EXPECT_FALSE(FCPXMLExporter::isAudioOnly(QUrl::fromLocalFile("/x/noextension")));
}

TEST(Timeline, FcpxmlMatchesGoldenFileAndIsWellFormed) {
    const QString xml = FCPXMLExporter::generateXML(goldenSequence());
    EXPECT_EQ(xml.toUtf8(), golden(QStringLiteral("trip.fcpxml")));

    TempFolder folder;
    const QString path = folder.write(QStringLiteral("trip.fcpxml"), xml.toUtf8());
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // A missing xmllint fails the test instead of skipping it, so the check for well-formed XML
    // can't drop out unnoticed.
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint is missing (libxml2-utils)";
    QProcess check;
    check.start(xmllint, {QStringLiteral("--noout"), path});
    // This is false on a timeout and also when the process never started; the exit code means
    // something only once it has held.
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}

TEST(Timeline, FcpxmlEdgeCases) {
    // No clips: no assets, an empty spine, duration 0s.
    const QString empty = FCPXMLExporter::generateXML(TimelineSequence(QStringLiteral("E"), 24, 1920, 1080, {}));
    EXPECT_EQ(empty.toUtf8(), golden(QStringLiteral("empty.fcpxml")));

    // A clip whose end was set to its start after creation still takes one frame.
    TimelineClip first = clip("/a.mov", 0, 1);
    // The constructor would turn an equal end into start + 0.1, which is two frames at 24 fps.
    // Writing the field afterwards is what brings a clip of zero length to the writer.
    first.endTime = first.startTime;
    const QString one = FCPXMLExporter::generateXML(
        TimelineSequence(QStringLiteral("x"), 24, 1920, 1080, {first, clip("/b.mov", 0, 1)}));
    EXPECT_TRUE(one.contains(QStringLiteral("name=\"a.mov\" offset=\"0s\" start=\"0s\" duration=\"100/2400s\" format=\"r1\"/>")));
    // The second clip starts after the frame that was written for the first, not at the first
    // clip's raw length of zero; otherwise the two would overlap in the spine.
    EXPECT_TRUE(one.contains(QStringLiteral("name=\"b.mov\" offset=\"100/2400s\"")));

    // 48 fps is not in the table: 24 fps throughout.
    const QString odd = FCPXMLExporter::generateXML(TimelineSequence(QStringLiteral("x"), 48, 1920, 1080, {clip("/a.mov", 0, 1)}));
    EXPECT_TRUE(odd.contains(QStringLiteral("name=\"FFVideoFormat1080p24\" frameDuration=\"100/2400s\"")));
    EXPECT_TRUE(odd.contains(QStringLiteral("duration=\"2400/2400s\" format=\"r1\"/>")));

    // Ten files: asset ids sorted as text (r10, r11, r2, ...).
    QList<TimelineClip> clips;
    // The format holds r1, so the ten assets take r2 to r11.
    for (int i = 0; i < 10; ++i) clips << clip(QStringLiteral("/f%1.mov").arg(i), 0, 0.4);
    const QString ten = FCPXMLExporter::generateXML(TimelineSequence(QStringLiteral("x"), 24, 1920, 1080, clips));
    const qsizetype r10 = ten.indexOf(QStringLiteral("<asset id=\"r10\"")), r11 = ten.indexOf(QStringLiteral("<asset id=\"r11\"")),
                    r2 = ten.indexOf(QStringLiteral("<asset id=\"r2\""));
    // A missing id gives -1. Testing r10 against 0 is enough, because the other two must then be
    // larger still.
    EXPECT_TRUE(r10 >= 0 && r10 < r11 && r11 < r2);
    // An asset whose clips end at 0.4 s lasts 1 s.
    EXPECT_TRUE(ten.contains(QStringLiteral("src=\"file:///f0.mov\" start=\"0s\" duration=\"2400/2400s\"")));

    // Times assigned after creation that no integer holds never reach a conversion.
    TimelineClip wild = clip("/a.mov", 0, 1);
    // Fields can be written after construction, so the writers can't rely on the constructor's
    // normalisation. Converting NaN or infinity to an integer is undefined behaviour in C++.
    wild.startTime = std::numeric_limits<double>::quiet_NaN();
    wild.endTime = std::numeric_limits<double>::infinity();
    // The second clip does pass through the constructor, which replaces its huge times; the first
    // clip and the frame rate below reach the writers as they are.
    TimelineSequence broken(QStringLiteral("x"), 24, 1920, 1080, {wild, clip("/b.mov", 1e300, -1e300)});
    broken.frameRate = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(FCPXMLExporter::generateXML(broken).isEmpty());
    EXPECT_FALSE(EDLExporter::generateEDL(broken).isEmpty());
}

TEST(Timeline, EdlMatchesGoldenFile) {
    EXPECT_EQ(EDLExporter::generateEDL(goldenSequence()).toUtf8(), golden(QStringLiteral("trip.edl")));
    // The line break in the title becomes one space, not one for each character; left in, it would
    // split the TITLE line in two. Without clips the two header lines are the whole output.
    EXPECT_EQ(EDLExporter::generateEDL(TimelineSequence(QStringLiteral("Cut\r\nTwo"), 25, 1, 1, {})),
              QStringLiteral("TITLE: Cut Two\nFCM: NON-DROP FRAME\n"));
    // Shorter than half a frame: still one frame on both sides.
    const QString tiny = EDLExporter::generateEDL(TimelineSequence(QStringLiteral("T"), 25, 1, 1, {clip("/a.mov", 2, 2.01)}));
    // 0.01 s at 25 fps is a quarter of a frame and would round to none. The source side runs from
    // frame 50 to 51, the record side from 0 to 1.
    EXPECT_TRUE(tiny.contains(QStringLiteral("00:00:02:00 00:00:02:01 00:00:00:00 00:00:00:01\n"))) << tiny.toStdString();
    // At 29.97, 10 s of clip are 300 frames counted in 30s.
    const QString ntsc = EDLExporter::generateEDL(TimelineSequence(QStringLiteral("N"), 29.97, 1, 1, {clip("/a.mov", 0, 10)}));
    EXPECT_TRUE(ntsc.contains(QStringLiteral("00:00:00:00 00:00:10:00 00:00:00:00 00:00:10:00\n"))) << ntsc.toStdString();
}

TEST(Timeline, Timecodes) {
    // Timecodes count in the rate rounded to a whole number: 3601 frames at 29.97 are 120 * 30 +
    // 1, so two minutes and one frame. A negative count gives zero, and hours run on past 24. A
    // rate of 0.4 would round to 0 and is counted as 1, so 7 frames read as 7 seconds.
    struct Case {
        std::int64_t frames;
        double fps;
        const char* expected;
    } cases[] = {
        {3601, 29.97, "00:02:00:01"}, {300, 29.97, "00:00:10:00"}, {-5, 25, "00:00:00:00"},
        {25 * 3600 * 100, 25, "100:00:00:00"}, {7, 0.4, "00:00:07:00"}, {13, 23.976, "00:00:00:13"},
    };
    for (const Case& c : cases) EXPECT_EQ(EDLExporter::formatTimecode(c.frames, c.fps), QLatin1String(c.expected)) << c.expected;
    EXPECT_EQ(EDLExporter::formatTimecodeSeconds(10, 29.97), QStringLiteral("00:00:10:00"));
    // Infinite seconds give the zero timecode, while a rate that is NaN is replaced and the
    // seconds still count.
    EXPECT_EQ(EDLExporter::formatTimecodeSeconds(std::numeric_limits<double>::infinity(), 25), QStringLiteral("00:00:00:00"));
    EXPECT_EQ(EDLExporter::formatTimecodeSeconds(2, std::numeric_limits<double>::quiet_NaN()), QStringLiteral("00:00:02:00"));
}
