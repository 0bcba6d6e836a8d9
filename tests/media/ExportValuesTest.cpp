// The exporter's value types, file names, framing geometry, loudness gains
// and GIF sample plans: tables of cases, no media decoded.
#include "documents/AnimatedGIF.h"
#include "media/ExportFraming.h"
#include "media/ExportNames.h"
#include "media/ExportTypes.h"
#include "media/LoudnessLevel.h"
#include "media/VideoExporter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <cmath>
#include <gtest/gtest.h>

// Stored identifiers are pinned here as literals, apart from the enumerator names: the raw value
// of highQuality is "Universal H.264 (MP4)", while the string "highQuality" resolves to nothing.
// Changing a raw value would make strings kept under the old one unreadable.
TEST(ExportValues, QualitiesAndFramingsKeepTheirOrderAndIdentifiers) {
    const QList<ExportQuality> order{ExportQuality::passthrough, ExportQuality::highQuality, ExportQuality::proRes,
                                     ExportQuality::hevc, ExportQuality::audioOnly};
    // List equality also compares positions, so reordering the qualities fails here even when the
    // set stays the same.
    EXPECT_EQ(ExportQualities::all(), order);
    EXPECT_EQ(ExportQualities::fromRawValue("Universal H.264 (MP4)"), ExportQuality::highQuality);
    EXPECT_EQ(ExportQualities::fromRawValue("highQuality"), std::nullopt);
    EXPECT_EQ(ExportQualities::title(ExportQuality::passthrough), "Original Quality (Fastest)");
    EXPECT_EQ(ExportQualities::title(ExportQuality::audioOnly), "Audio Only (M4A)");
    // Round trip over the whole list: a quality whose raw value is missing from the lookup, or
    // shared with another one, would come back as nullopt or as the wrong quality.
    for (const ExportQuality quality : order)
        EXPECT_EQ(ExportQualities::fromRawValue(ExportQualities::rawValue(quality)), quality);
    EXPECT_EQ(AspectCropModes::all(),
              (QList<AspectCropMode>{AspectCropMode::original, AspectCropMode::vertical9x16, AspectCropMode::square1x1}));
    EXPECT_EQ(AspectCropModes::fromRawValue("9:16 Vertical"), AspectCropMode::vertical9x16);
    EXPECT_EQ(AspectCropModes::fromRawValue("vertical9x16"), std::nullopt);
}

// Two statuses of the same kind still differ when their progress or message differs, so a
// comparison of old and new status notices a step from 0.25 to 0.5.
TEST(ExportValues, StatusEqualityComparesKindAndPayload) {
    EXPECT_EQ(ExportStatus::exporting(0.5), ExportStatus::exporting(0.5));
    EXPECT_NE(ExportStatus::exporting(0.5), ExportStatus::exporting(0.25));
    EXPECT_NE(ExportStatus::failed("a"), ExportStatus::failed("b"));
    EXPECT_NE(ExportStatus::idle(), ExportStatus::cancelled());
    EXPECT_EQ(ExportStatus::success("/x.mp4"), ExportStatus::success("/x.mp4"));
    EXPECT_TRUE(ExportStatus::preparing().isBusy());
    // Busy follows from the kind, not from the progress: an export at 0 is already busy.
    EXPECT_TRUE(ExportStatus::exporting(0).isBusy());
    EXPECT_FALSE(ExportStatus::success("/x").isBusy());
}

TEST(ExportValues, DefaultClipNamesFollowTheExtensionTable) {
    const TempFolder folder;
    struct Case {
        const char* source;
        double start, end;
        // nullopt stands for no chosen quality; the extension then depends on the source alone.
        std::optional<ExportQuality> quality;
        const char* name;
    };
    // Seconds are cut towards zero, not rounded or floored: 12.7 and 30.2 give 12s-30s, and -0.5
    // and -1.5 give 0s and -1s, hence the double hyphen. Without a quality, mov and m4v sources
    // keep their extension in lower case, while mkv and a missing extension become mp4.
    // Passthrough keeps wav but turns mp3 into m4a; proRes, hevc and audioOnly set the extension
    // whatever the source.
    const Case cases[] = {
        {"/m/Interview.MOV", 12.7, 30.2, std::nullopt, "Interview_clip_12s-30s.mov"},
        {"/m/talk.mp3", 0, 5, ExportQuality::passthrough, "talk_clip_0s-5s.m4a"},
        {"/m/talk.WAV", 0, 5, ExportQuality::passthrough, "talk_clip_0s-5s.wav"},
        {"/m/talk.mp3", 0, 5, ExportQuality::highQuality, "talk_clip_0s-5s.m4a"},
        {"/m/film.mkv", 1, 2, ExportQuality::passthrough, "film_clip_1s-2s.mp4"},
        {"/m/film.mkv", 1, 2, std::nullopt, "film_clip_1s-2s.mp4"},
        {"/m/film.mkv", 1, 2, ExportQuality::proRes, "film_clip_1s-2s.mov"},
        {"/m/film.mkv", 1, 2, ExportQuality::audioOnly, "film_clip_1s-2s.m4a"},
        {"/m/clip.m4v", 1, 2, std::nullopt, "clip_clip_1s-2s.m4v"},
        {"/m/clip.m4v", 1, 2, ExportQuality::hevc, "clip_clip_1s-2s.mp4"},
        {"/m/a.mp4", -0.5, -1.5, std::nullopt, "a_clip_0s--1s.mp4"},
        {"/m/noext", 0, 1, std::nullopt, "noext_clip_0s-1s.mp4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportNames::defaultDestination(c.source, c.start, c.end, folder.path(), c.quality),
                  folder.file(c.name))
            << c.source;
    // With the plain name and "(1)" both taken, the search has to go on to "(2)". The times 1.2
    // and 4.9 are cut to 1s and 4s, which is what makes them collide with these files.
    folder.write("a_clip_1s-4s.mp4", "x");
    folder.write("a_clip_1s-4s (1).mp4", "x");
    EXPECT_EQ(VideoExporter::defaultDestination("/m/a.mp4", 1.2, 4.9, folder.path(), std::nullopt),
              folder.file("a_clip_1s-4s (2).mp4"));
    // An empty candidate list falls back to the temporary folder.
    EXPECT_EQ(ExportNames::defaultFolder(QStringList{}), QDir::tempPath());
    EXPECT_EQ(ExportNames::defaultFolder(QStringList{"/home/u/Videos"}), "/home/u/Videos");
}

TEST(ExportValues, ReelNamesAndFinalNames) {
    const TempFolder folder;
    EXPECT_EQ(ExportNames::defaultReelDestination("", folder.path(), std::nullopt), folder.file("Highlight Reel.mp4"));
    // A title of spaces counts as empty and gets the stock name, yet a real title is not trimmed:
    // "Trip " keeps its space before the dot. The extension is appended, not swapped, so "my.trip"
    // keeps its own dot.
    EXPECT_EQ(ExportNames::defaultReelDestination("   ", folder.path(), ExportQuality::proRes),
              folder.file("Highlight Reel.mov"));
    EXPECT_EQ(ExportNames::defaultReelDestination("Trip ", folder.path(), ExportQuality::audioOnly), folder.file("Trip .m4a"));
    EXPECT_EQ(ExportNames::defaultReelDestination("my.trip", folder.path(), ExportQuality::hevc), folder.file("my.trip.mp4"));
    // Written only after the checks above, because the first of them expects the unnumbered name
    // to be free.
    folder.write("Highlight Reel.mp4", "x");
    folder.write("Highlight Reel (1).mp4", "x");
    EXPECT_EQ(ExportNames::defaultReelDestination("", folder.path(), std::nullopt), folder.file("Highlight Reel (2).mp4"));

    // The written container decides the final extension.
    struct Case {
        ExportQuality quality;
        const char* target;
        const char* final;
    };
    // An extension that already suits the container is left alone, including its case (clip.MOV).
    // Otherwise it is replaced, as cut.mp4 becomes cut.mov for proRes, or added when there is
    // none. An audio target such as song.wav ends as m4a even under highQuality.
    const Case cases[] = {
        {ExportQuality::highQuality, "clip.mp4", "clip.mp4"},
        {ExportQuality::highQuality, "clip.MOV", "clip.MOV"},
        {ExportQuality::proRes, "cut.mp4", "cut.mov"},
        {ExportQuality::audioOnly, "noext", "noext.m4a"},
        {ExportQuality::highQuality, "song.wav", "song.m4a"},
    };
    for (const Case& c : cases) {
        const QString target = folder.file(c.target);
        EXPECT_EQ(ExportNames::finalPath(target, ExportNames::preferredContainer(c.quality, target)), folder.file(c.final))
            << c.target;
    }
    // The collision is checked on the corrected name: cut.mp4 does not exist, but its mov form
    // does, so a number is added. The table above needs cut.mov to be free and therefore runs
    // first.
    folder.write("cut.mov", "x");
    EXPECT_EQ(ExportNames::finalPath(folder.file("cut.mp4"), ExportContainer::mov), folder.file("cut (1).mov"));
    folder.write("cut (1).mov", "x");
    EXPECT_EQ(ExportNames::finalPath(folder.file("cut.mp4"), ExportContainer::mov), folder.file("cut (2).mov"));
    // Without an extension the number goes at the very end of the name.
    folder.write("free", "x");
    EXPECT_EQ(ExportNames::freeName(folder.file("free")), folder.file("free (1)"));
}

TEST(ExportValues, CorrectedStretches) {
    struct Case {
        double start, end, duration;
        std::optional<std::pair<double, double>> stretch;
    };
    // A stretch is held inside the file and is at least 0.05 s long. A start of 12 in a 10 s file
    // moves back to 9.95 to leave that room, and an empty stretch at 4 grows to 4.05. A file
    // shorter than the minimum is used whole (0 to 0.03), and NaN bounds act as the start of the
    // file.
    const Case cases[] = {
        {12, 15, 10, std::pair{9.95, 10.0}}, {4, 4, 10, std::pair{4.0, 4.05}}, {-3, 2, 10, std::pair{0.0, 2.0}},
        {2, 25, 10, std::pair{2.0, 10.0}},   {0, 5, 0.03, std::pair{0.0, 0.03}}, {NAN, NAN, 10, std::pair{0.0, 0.05}},
    };
    for (const Case& c : cases) {
        const auto stretch = VideoExporter::correctedStretch(c.start, c.end, c.duration);
        // ASSERT rather than EXPECT: the lines below dereference both optionals, so the test has
        // to stop here on a mismatch.
        ASSERT_EQ(stretch.has_value(), c.stretch.has_value());
        EXPECT_NEAR(stretch->start, c.stretch->first, 1e-9);
        EXPECT_NEAR(stretch->end, c.stretch->second, 1e-9);
    }
}

TEST(ExportValues, FramingSizesPlacementAndRates) {
    struct Case {
        double w, h;
        AspectCropMode mode;
        QSize size;
    };
    // Sides are rounded down to even numbers and never fall below 16. For 9:16 at a height of 1080
    // the width is 1080 × 9 / 16 = 607.5, which becomes 606; 1001 × 501 becomes 1000 × 500. A
    // source that is already 9:16 keeps its size.
    const Case cases[] = {
        {1920, 1080, AspectCropMode::original, {1920, 1080}},  {1920, 1080, AspectCropMode::vertical9x16, {606, 1080}},
        {1920, 1080, AspectCropMode::square1x1, {1080, 1080}}, {1080, 1920, AspectCropMode::vertical9x16, {1080, 1920}},
        {1001, 501, AspectCropMode::original, {1000, 500}},    {10, 10, AspectCropMode::original, {16, 16}},
    };
    for (const Case& c : cases) EXPECT_EQ(ExportFraming::targetRenderSize(c.w, c.h, c.mode), c.size) << c.w << "x" << c.h;

    // Filling takes the larger of the two ratios, here 1080/1080 = 1 against 606/1920. The
    // overflow is split evenly, so the picture starts at (606 − 1920) / 2 = −657.
    const ExportFraming::Placement vertical = ExportFraming::aspectFill({1920, 1080}, {606, 1080});
    EXPECT_DOUBLE_EQ(vertical.scale, 1.0);
    EXPECT_DOUBLE_EQ(vertical.picture.x(), -657.0);
    EXPECT_DOUBLE_EQ(vertical.picture.y(), 0.0);
    // A quarter-turned 1920 × 1080 track is shown 1080 × 1920 and fills that frame unscaled.
    const QSize turned = ExportFraming::displayedSize({1920, 1080}, 1);
    EXPECT_EQ(turned, QSize(1080, 1920));
    EXPECT_EQ(ExportFraming::targetRenderSize(turned.width(), turned.height(), AspectCropMode::original), QSize(1080, 1920));
    EXPECT_DOUBLE_EQ(ExportFraming::aspectFill(turned, {1080, 1920}).scale, 1.0);

    // Nominal rates are rounded to a whole number and held between 24 and 60; zero or an unknown
    // rate gives 30.
    const std::pair<std::optional<double>, int> rates[] = {{29.97, 30}, {23.976, 24}, {59.94, 60}, {15.0, 24},
                                                           {120.0, 60}, {0.0, 30},    {std::nullopt, 30}};
    for (const auto& [nominal, rate] : rates) EXPECT_EQ(ExportFraming::frameRate(nominal), rate);
    // A reel follows its fastest clip, under the same limits: 59.94 wins and gives 60, while 12
    // and 15 are both lifted to 24. No clips at all gives 30.
    EXPECT_EQ(ExportFraming::reelFrameRate({23.976, 29.97, 59.94}), 60);
    EXPECT_EQ(ExportFraming::reelFrameRate({12, 15}), 24);
    EXPECT_EQ(ExportFraming::reelFrameRate({120}), 60);
    EXPECT_EQ(ExportFraming::reelFrameRate({}), 30);
}

TEST(ExportValues, CaptionBoxGeometry) {
    const ExportFraming::CaptionLayout wide = ExportFraming::captionLayout("Hello", {1920, 1080});
    EXPECT_EQ(wide.fontSize, 45);
    EXPECT_EQ(wide.padX, 38);
    EXPECT_EQ(wide.padY, 20);
    EXPECT_DOUBLE_EQ(1080 - wide.box.bottom(), 76.0);
    EXPECT_DOUBLE_EQ(wide.cornerRadius, 25.0);
    EXPECT_NEAR(wide.box.center().x(), 960.0, 0.01);
    // Type size follows the shorter side, not the height: at the same 1080 height, narrowing the
    // frame from 1920 to 606 takes it from 45 to 25. Small frames stop at 16.
    EXPECT_EQ(ExportFraming::captionLayout("Hello", {606, 1080}).fontSize, 25);
    EXPECT_EQ(ExportFraming::captionLayout("Hi", {100, 100}).fontSize, 16);
    // A long caption wraps, stays within 0.9 W and at most 0.35 H of text, and is cut with an ellipsis.
    const QString longText = QString("word ").repeated(400);
    // For 640 × 360 the limits are 576 wide for the box and 126 high for the text, far too little
    // for 400 words, so the cut is certain to happen.
    const ExportFraming::CaptionLayout cut = ExportFraming::captionLayout(longText, {640, 360});
    EXPECT_LE(cut.box.width(), 0.9 * 640 + 0.01);
    EXPECT_LE(cut.textRect.height(), std::ceil(0.35 * 360) + 2);
    EXPECT_TRUE(cut.text.endsWith(QChar(0x2026))) << cut.text.right(10).toStdString();
    // Whatever is kept is drawn, in narrow 9:16 frames too: the text is measured
    // in the width it is drawn in, so drawing wraps it into no more lines than
    // were measured, and a cut keeps every line that fits with an ellipsis on the last.
    const QStringList captions = {QStringLiteral("the harbour tour at dusk with gulls over the old pier"),
                                  QStringLiteral("Sunset over the harbour, gulls circling the lighthouse beside boats"),
                                  QStringLiteral("Grandmother's birthday celebration: candles, laughter, unforgettable stories"),
                                  QStringLiteral("beautiful sparkling fireworks brightened wonderful nighttime harbour "
                                                 "afternoon gathering memorable")};
    for (const QString& caption : captions)
    for (const QSize frame : {QSize(202, 360), QSize(606, 1080), QSize(1920, 1080)}) {
        SCOPED_TRACE(QStringLiteral("%1 in %2x%3").arg(caption).arg(frame.width()).arg(frame.height()).toStdString());
        const ExportFraming::CaptionLayout laid = ExportFraming::captionLayout(caption, frame);
        const QFontMetricsF metrics(ExportFraming::captionFont(laid.fontSize));
        // Measures again with word wrap in the laid-out width. The height of 10000 is only
        // headroom, so that the result shows how tall the wrapped text really gets.
        const QRectF drawn = metrics.boundingRect(QRectF(0, 0, laid.textRect.width(), 10000),
                                                  Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, laid.text);
        EXPECT_LE(drawn.height(), laid.textRect.height());
        if (laid.text != caption) {
            // Cut only where the lines fill the room, the kept words whole up to the ellipsis.
            EXPECT_TRUE(laid.text.endsWith(QChar(0x2026))) << laid.text.toStdString();
            // A cut is justified only when the text nearly fills its 0.35 H: less than two line
            // spacings may stay unused, otherwise words were dropped too early.
            EXPECT_GT(drawn.height(), 0.35 * frame.height() - 2 * metrics.lineSpacing());
            // chopped(1) removes the ellipsis and section(0, -3) drops the last two words, since
            // the cut may have shortened the text there. What remains has to match the start of
            // the caption exactly.
            EXPECT_TRUE(caption.startsWith(laid.text.chopped(1).section(' ', 0, -3))) << laid.text.toStdString();
        }
        EXPECT_LE(laid.box.width(), 0.9 * frame.width() + 0.01);
    }
    // A caption of nothing but white space counts as no caption, the same as nullopt.
    EXPECT_EQ(ExportFraming::trimmedCaption(QString(" \n\t ")), std::nullopt);
    EXPECT_EQ(ExportFraming::trimmedCaption(QString("  Hi\n")), QString("Hi"));
    EXPECT_EQ(ExportFraming::trimmedCaption(std::nullopt), std::nullopt);
}

TEST(ExportValues, LoudnessGainsAndLimiter) {
    // The gain is the target divided by the measured RMS, with a target near 0.1995: 0.2 gives
    // 0.9976, too close to 1 to be worth applying, and 0.5 gives 0.399. A level of 0.01 would need
    // about 20 and is capped at 3.98. Near silence yields no gain at all, so noise is not lifted.
    EXPECT_FALSE(LoudnessLevel::needsGain(LoudnessLevel::gainForRms(0.2)));
    EXPECT_NEAR(*LoudnessLevel::gainForRms(0.2), 0.9976, 1e-4);
    EXPECT_FLOAT_EQ(*LoudnessLevel::gainForRms(0.01), 3.98f);
    EXPECT_NEAR(*LoudnessLevel::gainForRms(0.5), 0.399, 1e-3);
    EXPECT_EQ(LoudnessLevel::gainForRms(0.000001), std::nullopt);
    EXPECT_EQ(LoudnessLevel::gainForRms(std::nullopt), std::nullopt);
    EXPECT_FALSE(LoudnessLevel::needsGain(std::nullopt));

    struct Case {
        float sample, gain, result;
    };
    // 0.5 × 3.98 = 1.99 is bent down to about 0.95, with the sign kept for the negative sample.
    // 0.8 × 1.05 = 0.84 stays below the bend at 0.85 and passes unchanged, as does a reduced
    // sample.
    const Case cases[] = {{0.5f, 3.98f, 0.95f}, {-0.5f, 3.98f, -0.95f}, {0.8f, 1.05f, 0.84f}, {1.0f, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        // apply works in place, so it gets a copy and the const table keeps its input for the
        // failure message.
        float sample = c.sample;
        LoudnessLevel::apply(&sample, 1, c.gain);
        EXPECT_NEAR(sample, c.result, 1e-5) << c.sample << " × " << c.gain;
        EXPECT_LE(std::fabs(sample), 0.95f);
    }
    // The curve meets the line at 0.85 and never passes 0.95.
    EXPECT_FLOAT_EQ(LoudnessLevel::limited(0.85f), 0.85f);
    EXPECT_LE(LoudnessLevel::limited(100.0f), 0.95f);
}

TEST(ExportValues, GifSamplePlans) {
    struct Case {
        double start, end, fps;
        int count;
        double first, second, delay;
    };
    // The count is length × rate, with at least 2 and at most 96 frames: 3 s at 12 gives 36, but
    // 20 s gives 96 rather than 240, still 1/12 s apart, so only about the first 8 s are covered.
    // The rate is capped at 30, and 0 acts as 1. When the minimum of 2 applies, the step shrinks
    // to half the length (0.05 s gives 0.025), unless the stretch is nearly empty: then both
    // samples share the start and the delay stays at the rate's own. A negative start becomes 0.
    const Case cases[] = {
        {2, 5, 12, 36, 2, 2 + 1.0 / 12, 1.0 / 12}, {0, 20, 12, 96, 0, 1.0 / 12, 1.0 / 12},
        {3, 3, 12, 2, 3, 3, 1.0 / 12},              {1, 1.0005, 12, 2, 1, 1, 1.0 / 12},
        {0, 0.05, 12, 2, 0, 0.025, 0.025},          {0, 3, 60, 90, 0, 1.0 / 30, 1.0 / 30},
        {0, 0.0005, 0, 2, 0, 0, 1},                 {-4, 1, 1, 2, 0, 0.5, 0.5},
        {0, 3, 0, 3, 0, 1, 1},
    };
    for (const Case& c : cases) {
        const AnimatedGIF::SamplePlan plan = AnimatedGIF::samplePlan(c.start, c.end, c.fps);
        // Must stop the test on a wrong count, because times[0] and times[1] are read next.
        ASSERT_EQ(plan.times.size(), c.count) << c.start << "–" << c.end << " @" << c.fps;
        EXPECT_NEAR(plan.times[0], c.first, 1e-9);
        EXPECT_NEAR(plan.times[1], c.second, 1e-9);
        EXPECT_NEAR(plan.frameDelay, c.delay, 1e-9);
    }
    // The end itself is not sampled: the last of the 36 frames lies at 2 + 35/12, one step before
    // 5.
    EXPECT_NEAR(AnimatedGIF::samplePlan(2, 5, 12).times.back(), 4.9167, 1e-4);
}
