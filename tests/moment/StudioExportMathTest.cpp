// The moment studio's pure export helpers: signatures, the share
// match, batch feedback, the inspector's derived values, footer texts and the
// proposed names of frames and GIFs. Tables of cases; no media touched.
#include "media/MomentStudioExportMath.h"

#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

using namespace MomentStudioMath;

namespace {

// Builds the clip with a plain 0 to 1 range and then assigns the wanted times, so NaN, infinite
// and negative starts, or a start of 1e300 with an end of 20, reach the helpers exactly as the
// tables give them.
TimelineClip timelineClip(const QUuid& id, double start, double end, const QString& name = "a.mp4") {
    TimelineClip c(id, QUrl::fromLocalFile("/m/" + name), name, 0, 1);
    c.startTime = start;  // written directly, as the page does
    c.endTime = end;
    return c;
}

// Fixed ids rather than random ones, because the signature test spells them out. They are lower
// case with braces here and must come out upper case without braces.
const QUuid idA("{0b5e8c1a-3f6d-4a2b-9c7e-1d2f3a4b5c6d}");
const QUuid idB("{a1b2c3d4-e5f6-4711-8899-aabbccddeeff}");

} // namespace

TEST(StudioExportMath, ReelSignatureRoundsHundredthsAwayFromZero) {
    // Each clip becomes id:start-end in hundredths of a second, joined by a bar in list order.
    // 12.5 gives 1250, and 7.777 gives 777.7, which rounds to 778.
    EXPECT_EQ(reelSignature({timelineClip(idA, 0, 12.5), timelineClip(idB, 3.333, 7.777)}),
              "0B5E8C1A-3F6D-4A2B-9C7E-1D2F3A4B5C6D:0-1250|A1B2C3D4-E5F6-4711-8899-AABBCCDDEEFF:333-778");
    struct Case {
        double seconds;
        const char* text;
    };
    // 0.025 is exactly 2.5 hundredths once multiplied, so it shows halves moving away from zero on
    // both sides: 3 and -3. 1.005 is stored slightly below its decimal value, giving just under
    // 100.5 and so 100. 1e300 is finite, yet is expected to read as "inf" like a true infinity.
    const Case cases[] = {{1.005, "100"}, {0.025, "3"}, {-0.025, "-3"}, {2.004, "200"}, {0, "0"},
                          {NAN, "nan"}, {INFINITY, "inf"}, {-INFINITY, "-inf"}, {1e300, "inf"}};
    for (const Case& c : cases)
        EXPECT_EQ(reelSignature({timelineClip(idA, c.seconds, 20)}), QString("0B5E8C1A-3F6D-4A2B-9C7E-1D2F3A4B5C6D:") + c.text + "-2000")
            << c.seconds;
    // No clips give an empty string, with no stray separator.
    EXPECT_EQ(reelSignature({}), "");
}

TEST(StudioExportMath, BatchFeedbackTable) {
    const QList<ExportFailure> one{{"b.mp4", "Source media file not found."}};
    const QList<ExportFailure> two{{"a.mp4", "first reason"}, {"b.mp4", "second reason"}};
    struct Case {
        int exported;
        QList<ExportFailure> failures;
        bool cancelled;
        std::optional<StudioToastFeedback> expected;
    };
    const QString tri = "exclamationmark.triangle", cross = "xmark.circle", check = "checkmark.circle.fill";
    // The rows fix which outcome wins. With nothing exported, cancellation hides the failures;
    // once a clip has succeeded, the failures are reported even if the run was also cancelled. The
    // total is exported plus failed, so 2 and 1 read as "2 of 3". Only the first failure's reason
    // is quoted, and its file name is left out when several clips failed and none succeeded.
    const Case cases[] = {
        {0, {}, false, std::nullopt},
        {0, one, false, StudioToastFeedback{"Export failed (b.mp4): Source media file not found.", tri, ToastStyle::error}},
        {0, two, false, StudioToastFeedback{"All 2 exports failed: first reason", tri, ToastStyle::error}},
        {0, two, true, StudioToastFeedback{"Export cancelled", cross, ToastStyle::info}},
        {2, one, false, StudioToastFeedback{"Exported 2 of 3 clips; 1 failed (b.mp4: Source media file not found.)", tri, ToastStyle::warning}},
        {1, two, true, StudioToastFeedback{"Exported 1 of 3 clips; 2 failed (a.mp4: first reason)", tri, ToastStyle::warning}},
        {1, {}, true, StudioToastFeedback{"Export cancelled after 1 clip", cross, ToastStyle::warning}},
        {2, {}, true, StudioToastFeedback{"Export cancelled after 2 clips", cross, ToastStyle::warning}},
        {1, {}, false, StudioToastFeedback{"Exported 1 clip", check, ToastStyle::success}},
        {3, {}, false, StudioToastFeedback{"Exported 3 clips", check, ToastStyle::success}},
    };
    for (const Case& c : cases) {
        const auto got = batchExportFeedback(c.exported, c.failures, c.cancelled);
        // Presence is compared first because the first row expects no feedback at all. The guard
        // below then keeps an empty optional from being dereferenced when the two sides disagree.
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.exported << " " << c.failures.size();
        if (got && c.expected) {
            EXPECT_EQ(got->message, c.expected->message);
            EXPECT_EQ(got->icon, c.expected->icon);
            EXPECT_EQ(got->style, c.expected->style) << got->message.toStdString();
        }
    }
}

TEST(StudioExportMath, DerivedInspectorValuesAndTitles) {
    StudioExportSettings s;
    // Default settings burn in no caption, which the re-encode table further down relies on.
    EXPECT_EQ(effectiveCaptionForExport(s), std::nullopt);
    s.burnInCaptions = true;
    s.captionText = " \n\t ";
    EXPECT_EQ(effectiveCaptionForExport(s), std::nullopt);
    s.quality = ExportQuality::passthrough;
    EXPECT_FALSE(requiresReencodeFromLossless(s));  // blank caption counts as none
    // Outer whitespace is trimmed from the caption used for export, while spaces between words
    // stay.
    s.captionText = "  Summit day \n";
    EXPECT_EQ(effectiveCaptionForExport(s), QString("Summit day"));
    EXPECT_TRUE(requiresReencodeFromLossless(s));
    // Audio only suppresses the caption without touching captionText, so switching the quality
    // back below is enough to restore it.
    s.quality = ExportQuality::audioOnly;
    EXPECT_EQ(effectiveCaptionForExport(s), std::nullopt);
    EXPECT_FALSE(requiresReencodeFromLossless(s));
    s.quality = ExportQuality::highQuality;  // back: the caption returns unchanged
    EXPECT_EQ(effectiveCaptionForExport(s), QString("Summit day"));

    struct Reencode {
        ExportQuality quality;
        AspectCropMode crop;
        bool normalize;
        bool reel;
        bool expected;
    };
    // Under passthrough, a crop, normalised audio or a reel is each enough on its own to need a
    // re-encode. Under the other qualities listed the answer stays false, even with all three set.
    const Reencode table[] = {
        {ExportQuality::passthrough, AspectCropMode::original, false, false, false},
        {ExportQuality::passthrough, AspectCropMode::vertical9x16, false, false, true},
        {ExportQuality::passthrough, AspectCropMode::original, true, false, true},
        {ExportQuality::passthrough, AspectCropMode::original, false, true, true},
        {ExportQuality::highQuality, AspectCropMode::square1x1, true, true, false},
        {ExportQuality::proRes, AspectCropMode::original, false, true, false},
    };
    for (const Reencode& r : table) {
        // Fresh settings for each row, so that the caption set on s above cannot turn a false row
        // true.
        StudioExportSettings t;
        t.quality = r.quality;
        t.aspectCrop = r.crop;
        t.normalizeAudio = r.normalize;
        t.stitchedReel = r.reel;
        EXPECT_EQ(requiresReencodeFromLossless(t), r.expected) << int(r.quality) << int(r.crop) << r.normalize << r.reel;
    }

    // A single clip has no scope label in either mode. From two clips on, reel mode decides the
    // wording before the count does.
    EXPECT_EQ(batchScopeLabel(1, false), std::nullopt);
    EXPECT_EQ(batchScopeLabel(1, true), std::nullopt);
    EXPECT_EQ(batchScopeLabel(2, false), QString("All 2 clips"));
    EXPECT_EQ(batchScopeLabel(3, true), QString("Highlight reel"));
    EXPECT_EQ(exportButtonTitle(1, false), "Export Clip");
    // Zero clips share the singular title, so the button never reads "Export 0 Clips".
    EXPECT_EQ(exportButtonTitle(0, false), "Export Clip");
    EXPECT_EQ(exportButtonTitle(1, true), "Export Reel");
    EXPECT_EQ(exportButtonTitle(2, false), "Export 2 Clips");
    EXPECT_EQ(exportButtonTitle(3, true), "Export Reel");
    EXPECT_EQ(cropNote(AspectCropMode::original), std::nullopt);
    EXPECT_EQ(cropNote(AspectCropMode::vertical9x16), QString("9:16 Vertical center crop applied on export"));
    EXPECT_EQ(cropNote(AspectCropMode::square1x1), QString("1:1 Square center crop applied on export"));
}

TEST(StudioExportMath, ShareMatchFollowsTrimSettingsAndFile) {
    QSet<QString> files{"/out/a_clip.mp4", "/out/reel.mp4"};
    int asked = 0;
    // Stands in for the file system. It captures by reference, so removing a path from the set
    // changes later answers, and the counter shows whether a lookup took place.
    const auto exists = [&](const QString& path) {
        ++asked;
        return files.contains(path);
    };
    StudioExportSettings settings;
    ShareMatchInput in;
    in.stagedClips = {timelineClip(idA, 2.0, 5.0), timelineClip(idB, 0, 3)};
    // The same signature serves as the current settings and as the artifact's recorded ones, so
    // the starting input matches and each row below can break one condition at a time.
    in.current = currentSignature(settings);
    in.clipArtifacts.insert(idA, ExportedArtifact{QUrl::fromLocalFile("/out/a_clip.mp4"), idA, 2.0, 5.0, false, std::nullopt, in.current});
    EXPECT_EQ(matchingShareExportURL(in, exists), QString("/out/a_clip.mp4"));

    struct Case {
        const char* what;
        std::function<void(ShareMatchInput&)> change;
        bool matches;
    };
    // Trims are compared with a tolerance, not by rounded hundredths: an end of 5.009 would round
    // to 501 against 500, yet still matches. A difference of 0.009 passes and 0.02 does not. Index
    // 5 lies beyond the two staged clips and must give no match.
    const Case cases[] = {
        {"start 2.004", [](ShareMatchInput& i) { i.stagedClips[0].startTime = 2.004; }, true},
        {"start 2.02", [](ShareMatchInput& i) { i.stagedClips[0].startTime = 2.02; }, false},
        {"end 5.009", [](ShareMatchInput& i) { i.stagedClips[0].endTime = 5.009; }, true},
        {"other clip active", [](ShareMatchInput& i) { i.activeClipIndex = 1; }, false},
        {"no active clip", [](ShareMatchInput& i) { i.activeClipIndex = 5; }, false},
        {"quality", [](ShareMatchInput& i) { i.current.quality = ExportQuality::hevc; }, false},
        {"crop", [](ShareMatchInput& i) { i.current.aspectCrop = AspectCropMode::square1x1; }, false},
        {"normalise", [](ShareMatchInput& i) { i.current.normalizeAudio = true; }, false},
        {"caption", [](ShareMatchInput& i) { i.current.captionText = QString("hi"); }, false},
        {"file gone", [&files](ShareMatchInput&) { files.remove("/out/a_clip.mp4"); }, false},
    };
    for (const Case& c : cases) {
        ShareMatchInput changed = in;
        // The "file gone" row alters the shared set instead of its own input copy, so the set is
        // saved here and put back after the check. Otherwise the removal would carry over into
        // whatever runs next.
        const QSet<QString> keep = files;
        c.change(changed);
        EXPECT_EQ(matchingShareExportURL(changed, exists).has_value(), c.matches) << c.what;
        files = keep;
    }
    // The file system is asked only when everything else matches.
    asked = 0;
    ShareMatchInput off = in;
    off.current.quality = ExportQuality::proRes;
    EXPECT_EQ(matchingShareExportURL(off, exists), std::nullopt);
    EXPECT_EQ(asked, 0);

    // Reel mode: the whole list counts, the active clip does not.
    ShareMatchInput reel = in;
    reel.stitchedReel = true;
    // The first clip's own artifact still matches, but in reel mode it must not be offered in
    // place of a reel.
    EXPECT_EQ(matchingShareExportURL(reel, exists), std::nullopt);
    reel.lastReelArtifact = ExportedArtifact{QUrl::fromLocalFile("/out/reel.mp4"), std::nullopt, std::nullopt, std::nullopt, true,
                                             reelSignature(reel.stagedClips), reel.current};
    // Out of range on purpose: the same kind of index ruled out a match in single-clip mode.
    reel.activeClipIndex = 9;
    EXPECT_EQ(matchingShareExportURL(reel, exists), QString("/out/reel.mp4"));
    ShareMatchInput moved = reel;
    // Moves the second clip's end from 3 to 3.02, so its part of the signature goes from 0-300 to
    // 0-302 and the recorded reel no longer fits.
    moved.stagedClips[1].endTime += 0.02;
    EXPECT_EQ(matchingShareExportURL(moved, exists), std::nullopt);
    ShareMatchInput empty = reel;
    // An empty stage has an empty signature, which differs from the recorded one, so the old reel
    // is not offered.
    empty.stagedClips.clear();
    EXPECT_EQ(matchingShareExportURL(empty, exists), std::nullopt);
}

TEST(StudioExportMath, FooterTextsAndProposedNames) {
    EXPECT_EQ(footerSummary(1, "0:05"), QString("1 clip · 0:05 output"));
    EXPECT_EQ(footerSummary(3, "2:00"), QString("3 clips · 2:00 output"));
    EXPECT_EQ(footerDestinationLine("/home/u/Videos"), QString("Saving to Videos · Originals unchanged"));
    struct Percent {
        double progress;
        const char* text;
    };
    // Percentages are rounded to the nearest whole number: 0.125 is 12.5 and shows 13%, while
    // 0.004 is 0.4 and shows 0%.
    for (const Percent& p : {Percent{0.125, "13%"}, Percent{0.5, "50%"}, Percent{1.0, "100%"}, Percent{0.004, "0%"}})
        EXPECT_EQ(progressPercentText(p.progress), QString(p.text)) << p.progress;

    struct Name {
        QString got;
        const char* expected;
    };
    // Times in names drop their fraction instead of rounding, so 75.9 gives 75s and 0.99 gives 0s.
    // They stay in seconds however long, as 3600s shows, and NaN falls back to 0s. Only the last
    // suffix is removed from the source name, and a name without one is used whole.
    const Name names[] = {
        {gifFileName("/m/holiday.mov", 3.7, 10.2), "holiday_3s-10s.gif"},
        {frameFileName("/m/Interview.mov", 75.9), "Interview_frame_75s.png"},
        {frameFileName("/m/B.mp4", 0.99), "B_frame_0s.png"},
        {frameFileName("/m/B.mp4", 3600), "B_frame_3600s.png"},
        {frameFileName("/m/my.trip.mov", 1), "my.trip_frame_1s.png"},
        {gifFileName("/m/noext", 0, 2), "noext_0s-2s.gif"},
        {frameFileName("/m/B.mp4", NAN), "B_frame_0s.png"},
    };
    for (const Name& n : names) EXPECT_EQ(n.got, QString(n.expected));
    EXPECT_EQ(baseName("/m/my.trip.mov"), "my.trip");
}
