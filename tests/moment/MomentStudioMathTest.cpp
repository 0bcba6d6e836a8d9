// The moment studio's pure helpers: timecodes, the trim checks and their
// notices, which files count as media, the staging toasts and the framing
// geometry of the player stage.
#include "media/MomentStudioMath.h"

#include "support/TestSupport.h"

#include <QUrl>
#include <gtest/gtest.h>
#include <cmath>

using namespace MomentStudioMath;

// Checks the studio's free functions with tables of inputs and expected results, with no state
// object or player involved. Text goes through the parser and formatters, then through the trim
// checks that build on the same time format, and the later tests cover media files, toast texts,
// rectangles and the summed runtime. The media test writes real files into a temporary folder,
// because a file's kind can depend on its contents.
TEST(MomentStudioTimecodes, ParseTable)
{
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    // Only the leading field may reach 60: "90:00" is 90 * 60 = 5400, while "0:65" and "1:60:00"
    // are refused. The leading field may also carry a fraction, so "1.5:30" is 90 + 30 = 120.
    // Outer white space is dropped, inner is not.
    const Case cases[] = {
        {"0:65", std::nullopt},   {"1:60:00", std::nullopt}, {"-1", std::nullopt},   {"", std::nullopt},
        {"1:2:3:4", std::nullopt}, {":30", std::nullopt},    {"1: 05", std::nullopt}, {"1,5", std::nullopt},
        {"1:", std::nullopt},     {"abc", std::nullopt},     {"nan", std::nullopt},   {"inf", std::nullopt},
        {" 1:05 ", 65},           {"1.5:30", 120},           {"1:05", 65},            {"1:05.5", 65.5},
        {"65.5", 65.5},           {"90:00", 5400},           {"1:00:00", 3600},       {"\t12\n", 12},
        {"0", 0},                 {"0:59.9", 59.9},
    };
    for (const Case& c : cases) {
        const auto parsed = parseTimecode(QString::fromUtf8(c.text));
        // Stops the test on a mismatch, so the dereference of both optionals below has a value on
        // each side.
        ASSERT_EQ(parsed.has_value(), c.seconds.has_value()) << c.text;
        if (parsed) EXPECT_NEAR(*parsed, *c.seconds, 1e-9) << c.text;
    }
}

TEST(MomentStudioTimecodes, ParseIgnoresTheUsersLocale)
{
    // A decimal comma locale must not make "1.5" unreadable nor "1,5" readable.
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string behind the returned pointer.
    const std::string saved = previous ? previous : "C";
    // Returns null where this locale is not installed; the two checks are then skipped and the
    // test still passes.
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(parseTimecode("1.5"), 1.5);
        EXPECT_EQ(parseTimecode("1,5"), std::nullopt);
    }
    // The locale belongs to the whole process, so leaving the German one set would reach the tests
    // that run after this one.
    setlocale(LC_NUMERIC, saved.c_str());
}

TEST(MomentStudioTimecodes, FormatTables)
{
    // Rounding comes before the split into minutes: 59.96 becomes 60.0 and must carry to "1:00.0",
    // not "0:60.0". There is no hours field, so 3725.3 shows as 62 minutes and 5.3 seconds.
    const std::pair<double, const char*> timecodes[] = {
        {0, "0:00.0"},      {-3, "0:00.0"},   {NAN, "0:00.0"}, {3725.3, "62:05.3"}, {59.96, "1:00.0"},
        {5, "0:05.0"},      {12.04, "0:12.0"}, {0.05, "0:00.1"}, {65.5, "1:05.5"},
    };
    for (const auto& [seconds, text] : timecodes) EXPECT_EQ(formatTimecode(seconds), QString(text)) << seconds;
    // Whole seconds here, and hours once they are reached: 3599.6 rounds to 3600 and gives
    // "1:00:00", 3599.4 stays at "59:59".
    const std::pair<double, const char*> durations[] = {
        {3599.6, "1:00:00"}, {59.4, "0:59"}, {3599.4, "59:59"}, {7384, "2:03:04"}, {5, "0:05"}, {-1, "0:00"}, {120, "2:00"},
    };
    for (const auto& [seconds, text] : durations) EXPECT_EQ(formatDuration(seconds), QString(text)) << seconds;
}

TEST(MomentStudioTimecodes, ValidationAndNotices)
{
    struct Case {
        bool start;
        const char* text;
        double other;  // the out point for a start, the in point for an end
        double duration;
        bool valid;
        double time;
        std::optional<QString> notice;
    };
    // The usual gap between the points is 0.1 s, so a start of 12 against an end of 10 lands on
    // 9.9. A small correction stays silent: 9.93 also becomes 9.9, and 20.04 becomes 20, both
    // without a notice.
    const Case cases[] = {
        {true, "12", 10, 20, true, 9.9, QStringLiteral("Start clamped before End (0:09.9).")},
        {true, "9.93", 10, 20, true, 9.9, std::nullopt},
        {true, "3", 10, 20, true, 3, std::nullopt},
        {true, "0:65", 10, 20, false, 0, std::nullopt},
        {false, "3", 5, 20, true, 5.1, QStringLiteral("End must be after Start (0:05.1).")},
        {false, "25", 5, 20, true, 20, QStringLiteral("End clamped to clip duration (0:20.0).")},
        {false, "20.04", 5, 20, true, 20, std::nullopt},
        {false, "", 5, 20, false, 0, std::nullopt},
        // A clip shorter than the usual gap keeps its whole length between the points.
        {false, "0", 0, 0.04, true, 0.04, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto result = c.start ? validateStartTimecode(c.text, c.other, c.duration)
                                    : validateEndTimecode(c.text, c.other, c.duration);
        EXPECT_EQ(result.valid, c.valid) << c.text;
        // For refused text only the message is compared; the time and notice columns are fillers
        // in those rows.
        if (!c.valid) {
            EXPECT_EQ(result.message, c.start ? invalidStartMessage : invalidEndMessage);
            continue;
        }
        EXPECT_NEAR(result.time, c.time, 1e-9) << c.text;
        EXPECT_EQ(result.notice, c.notice) << c.text;
    }
    EXPECT_DOUBLE_EQ(minimumTrimGap(10), 0.1);
    // The gap is the smaller of 0.1 and the clip's length, and never below 0.
    EXPECT_DOUBLE_EQ(minimumTrimGap(0.04), 0.04);
    EXPECT_DOUBLE_EQ(minimumTrimGap(-1), 0);
}

TEST(MomentStudioMedia, AcceptanceOfDroppedFiles)
{
    TempFolder folder;
    // The contents are plain text, so acceptance of this one rests on the extension alone.
    const QString movie = folder.write("clip.mp4", "not really a movie");
    const QString notes = folder.write("notes.txt", "hello");
    const QString mkv = folder.write("film.mkv", "x");
    const QString webm = folder.write("film.webm", "x");
    const QString ogg = folder.write("song.ogg", "x");
    const QString wav = folder.file("tone.wav");
    ASSERT_TRUE(writeToneWav(wav, 440, 0.2));
    // Sound without an extension: its contents decide.
    const QString bare = folder.file("recording");
    ASSERT_TRUE(QFile::copy(wav, bare));
    // Media contents behind a known non-media extension: the extension decides.
    const QString disguised = folder.file("tone.txt");
    ASSERT_TRUE(QFile::copy(wav, disguised));
    const QString plainBare = folder.write("README", "just words\n");
    // A folder with a media extension, which must be refused because it is not a file.
    const QString sub = folder.path() + "/videos.mp4";
    ASSERT_TRUE(QDir().mkpath(sub));

    const std::pair<QString, bool> cases[] = {
        {movie, true},      {notes, false}, {mkv, true},        {webm, true},  {ogg, true}, {wav, true},
        {bare, true},       {disguised, false}, {plainBare, false}, {sub, false}, {folder.path() + "/", false},
    };
    for (const auto& [path, accepted] : cases)
        EXPECT_EQ(isSupportedMediaURL(QUrl::fromLocalFile(path)), accepted) << path.toStdString();
    // A web address is refused even though its path ends in .mp4.
    EXPECT_FALSE(isSupportedMediaURL(QUrl("https://example.com/a.mp4")));

    // Both lists must keep the order of the drop, hence the mix of good and bad entries.
    const auto split = partitionDroppedMediaURLs(
        {QUrl::fromLocalFile(sub), QUrl::fromLocalFile(movie), QUrl::fromLocalFile(notes), QUrl::fromLocalFile(wav)});
    EXPECT_EQ(split.accepted, (QList<QUrl>{QUrl::fromLocalFile(movie), QUrl::fromLocalFile(wav)}));
    EXPECT_EQ(split.rejected, (QList<QUrl>{QUrl::fromLocalFile(sub), QUrl::fromLocalFile(notes)}));
    EXPECT_TRUE(supportedPickerNameFilters().front().contains("*.mp4"));
}

TEST(MomentStudioMedia, StagingFeedbackTexts)
{
    const QString warn = "exclamationmark.triangle";
    const QString film = "film.stack";
    struct Case {
        int staged;
        QStringList skipped;
        std::optional<StudioToastFeedback> feedback;
    };
    // A file name appears only when a single file was skipped and nothing was staged; otherwise
    // the text gives counts. One staged file is enough to turn the error into a warning.
    const Case cases[] = {
        {0, {}, std::nullopt},
        {0, {"notes.txt"}, StudioToastFeedback{"Could not stage 'notes.txt': unsupported or unreadable media", warn, ToastStyle::error}},
        {0, {"a", "b"}, StudioToastFeedback{"Could not stage 2 files: unsupported or unreadable media", warn, ToastStyle::error}},
        {1, {"a"}, StudioToastFeedback{"Staged 1 file; skipped 1 unsupported or unreadable", warn, ToastStyle::warning}},
        {3, {"a", "b"}, StudioToastFeedback{"Staged 3 files; skipped 2 unsupported or unreadable", warn, ToastStyle::warning}},
        {1, {}, StudioToastFeedback{"Staged 1 media file", film, ToastStyle::success}},
        {4, {}, StudioToastFeedback{"Staged 4 media files", film, ToastStyle::success}},
    };
    for (const Case& c : cases) EXPECT_EQ(stagingFeedback(c.staged, c.skipped), c.feedback) << c.staged;
}

TEST(MomentStudioGeometry, FittedAndCropRectangles)
{
    // The smaller scale wins: 960 / 1920 = 0.5 against 720 / 1080 = 0.67. That gives 960 by 540,
    // centred with (720 - 540) / 2 = 90 above.
    const QRectF fitted = fittedMediaRect({960, 720}, {1920, 1080});
    EXPECT_EQ(fitted, QRectF(0, 90, 960, 540));
    // Full height is kept, so the width is 540 * 9 / 16 = 303.75 and the left edge (960 - 303.75)
    // / 2 = 328.125.
    const QRectF vertical = cropRect(fitted, AspectCropMode::vertical9x16);
    EXPECT_DOUBLE_EQ(vertical.width(), 303.75);
    EXPECT_DOUBLE_EQ(vertical.height(), 540);
    EXPECT_DOUBLE_EQ(vertical.x(), 328.125);
    EXPECT_DOUBLE_EQ(vertical.y(), 90);
    // In a tall picture the width is the limit: a 540 square, moved down by (960 - 540) / 2 = 210.
    EXPECT_EQ(cropRect(QRectF(0, 0, 540, 960), AspectCropMode::square1x1), QRectF(0, 210, 540, 540));
    // A rectangle without area comes back unchanged.
    EXPECT_EQ(cropRect(QRectF(5, 5, 0, 100), AspectCropMode::square1x1), QRectF(5, 5, 0, 100));
    EXPECT_EQ(cropRect(fitted, AspectCropMode::original), fitted);
    // With no known picture size the whole container is used; a container without width gives an
    // empty rectangle instead.
    EXPECT_EQ(fittedMediaRect({400, 300}, {0, 0}), QRectF(0, 0, 400, 300));
    EXPECT_EQ(fittedMediaRect({0, 300}, {100, 100}), QRectF());
}

TEST(MomentStudioMath, TotalRuntimeSkipsNegativeLengths)
{
    auto clip = [](double start, double end) {
        TimelineClip c(QUuid::createUuid(), QUrl::fromLocalFile("/x.mp4"), "x.mp4", 0, 1);
        // The times are assigned after construction, so a reversed range gets in whatever the
        // constructor does with its arguments.
        c.startTime = start;
        c.endTime = end;
        return c;
    };
    EXPECT_DOUBLE_EQ(totalRuntime({clip(0, 40), clip(10, 75), clip(5, 20)}), 120);
    // The range 5 to 2 counts as 0, not -3, so the sum is 1.
    EXPECT_DOUBLE_EQ(totalRuntime({clip(5, 2), clip(0, 1)}), 1);
    EXPECT_DOUBLE_EQ(totalRuntime({}), 0);
}
