// The clip export sheet's model: the proposed range and name, the corrections
// once the media's length is known, the sliders, the format and destination
// rules, and the phases and footers of a real export.
#include "MediaTestFixtures.h"

#include "media/ClipExportSheetModel.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ExportFixtures;

TEST(ClipExportSheet, RangeAndNameFollowTheMedia) {
    const TempFolder folder;
    ClipExportSheetModel sheet("/m/Interview.MOV", "Interview.MOV", 12.7, 12.9, folder.path());
    EXPECT_DOUBLE_EQ(sheet.startTime(), 12.7);
    EXPECT_DOUBLE_EQ(sheet.endTime(), 13.2);
    EXPECT_EQ(sheet.destination(), folder.file("Interview_clip_12s-12s.mov"));
    EXPECT_DOUBLE_EQ(sheet.effectiveMaxDuration(), 13.2);
    sheet.mediaLoaded(60, false);
    EXPECT_EQ(sheet.destination(), folder.file("Interview_clip_12s-13s.mp4"));  // the chosen format names it now

    ClipExportSheetModel late("/m/a.mp4", "a.mp4", 20, 25, folder.path());
    late.mediaLoaded(12, false);
    EXPECT_DOUBLE_EQ(late.startTime(), 7);
    EXPECT_DOUBLE_EQ(late.endTime(), 12);
    EXPECT_DOUBLE_EQ(late.effectiveMaxDuration(), 12);

    ClipExportSheetModel none("/m/talk.mp3", "talk.mp3", std::nullopt, std::nullopt, folder.path());
    EXPECT_DOUBLE_EQ(none.startTime(), 0);
    EXPECT_DOUBLE_EQ(none.endTime(), 5);
    EXPECT_EQ(none.destination(), folder.file("talk_clip_0s-5s.m4a"));
    none.mediaLoaded(30, true);
    EXPECT_EQ(none.quality(), ExportQuality::audioOnly);
    EXPECT_EQ(none.formatOptions(), QList<ExportQuality>{ExportQuality::audioOnly});
    ClipExportSheetModel negative("/m/a.mp4", "a.mp4", -4, std::nullopt, folder.path());
    EXPECT_DOUBLE_EQ(negative.startTime(), 0);
}

TEST(ClipExportSheet, SlidersFormatsAndDestinations) {
    const TempFolder folder;
    ClipExportSheetModel sheet("/m/a.mp4", "a.mp4", 2, 6, folder.path());
    sheet.mediaLoaded(10, false);
    sheet.setStartFromSlider(5.95);
    EXPECT_DOUBLE_EQ(sheet.endTime(), 6.05);
    sheet.setStartFromSlider(9.95);
    EXPECT_DOUBLE_EQ(sheet.endTime(), 10);  // not past the media
    sheet.setEndFromSlider(1);
    EXPECT_DOUBLE_EQ(sheet.startTime(), 0.9);
    sheet.setEndFromSlider(0.05);
    EXPECT_DOUBLE_EQ(sheet.startTime(), 0);
    sheet.setRange(1, 4);
    EXPECT_EQ(sheet.destination(), folder.file("a_clip_1s-4s.mp4"));
    // A format change alters only the extension.
    const std::pair<ExportQuality, const char*> formats[] = {{ExportQuality::proRes, "a_clip_1s-4s.mov"},
                                                             {ExportQuality::audioOnly, "a_clip_1s-4s.m4a"},
                                                             {ExportQuality::hevc, "a_clip_1s-4s.mp4"},
                                                             {ExportQuality::passthrough, "a_clip_1s-4s.mp4"}};
    for (const auto& [quality, name] : formats) {
        sheet.setQuality(quality);
        EXPECT_EQ(sheet.destination(), folder.file(name));
    }
    // A chosen file stays as chosen, whatever the range or format.
    sheet.chooseDestination(folder.file("mine.mov"));
    sheet.setRange(2, 3);
    sheet.setQuality(ExportQuality::audioOnly);
    EXPECT_EQ(sheet.destination(), folder.file("mine.mov"));
    sheet.chooseDestination(QString());  // the panel was cancelled
    EXPECT_EQ(sheet.destination(), folder.file("mine.mov"));
    EXPECT_EQ(ClipExportSheetModel::progressText(0.429), "Saving clip… 42%");
    EXPECT_EQ(ClipExportSheetModel::progressText(1), "Saving clip… 100%");
    EXPECT_EQ(ClipExportSheetModel::clock(75.9), "1:15");
    EXPECT_EQ(ClipExportSheetModel::clock(3725), "1:02:05");
    EXPECT_EQ(ClipExportSheetModel::nameFilters(ExportQuality::audioOnly), QStringList{"MPEG-4 audio (*.m4a)"});
}

TEST(ClipExportSheet, PhasesAndFootersOfARealExport) {
    const TempFolder folder;
    const QString source = video(folder.file("clip.mp4"), 2);
    ClipExportSheetModel sheet(source, "clip.mp4", 0.5, 1.5, folder.path());
    sheet.exporter().setScratchFolder(folder.path());
    sheet.mediaLoaded(2, false);
    EXPECT_EQ(sheet.phase(), ClipExportSheetModel::Phase::editor);
    EXPECT_EQ(sheet.footer(), ClipExportSheetModel::Footer::cancelAndSave);
    EXPECT_TRUE(sheet.canSave());
    bool sawExporting = false;
    QObject::connect(&sheet, &ClipExportSheetModel::changed, [&] {
        if (sheet.phase() == ClipExportSheetModel::Phase::exporting) {
            sawExporting = true;
            EXPECT_EQ(sheet.footer(), ClipExportSheetModel::Footer::cancelOnly);
        }
    });
    {
        RunWatcher watcher(sheet.exporter());
        sheet.startExport();
        ASSERT_TRUE(watcher.wait());
    }
    EXPECT_TRUE(sawExporting);
    ASSERT_EQ(sheet.phase(), ClipExportSheetModel::Phase::success) << sheet.exporter().status().describe().toStdString();
    EXPECT_EQ(sheet.footer(), ClipExportSheetModel::Footer::done);
    EXPECT_TRUE(QFileInfo::exists(folder.file("clip_clip_0s-1s.mp4")));

    // A failure offers Try Again, which comes back with a fresh name.
    ClipExportSheetModel broken(folder.file("gone.mp4"), "gone.mp4", 0, 1, folder.path());
    {
        RunWatcher watcher(broken.exporter());
        broken.startExport();
        ASSERT_TRUE(watcher.wait());
    }
    EXPECT_EQ(broken.phase(), ClipExportSheetModel::Phase::failed);
    EXPECT_EQ(broken.footer(), ClipExportSheetModel::Footer::cancelAndSave);
    broken.tryAgain();
    EXPECT_EQ(broken.phase(), ClipExportSheetModel::Phase::editor);
}

#include "media/ExportClipSheet.h"

#include <QPushButton>
#include <QSlider>

TEST(ExportClipSheetDialog, LoadsTrimsAndSavesFromTheWindow) {
    const TempFolder folder;
    const QString source = video(folder.file("Interview.mp4"), 3);
    ExportClipSheet sheet(source, "Interview.mp4", 0.5, 2.0, nullptr, folder.path());
    sheet.model().exporter().setScratchFolder(folder.path());
    EXPECT_EQ(sheet.size(), QSize(530, 600));
    ASSERT_TRUE(waitUntil([&] { return sheet.isLoaded(); }));
    EXPECT_DOUBLE_EQ(sheet.model().totalDuration(), 3);
    EXPECT_EQ(sheet.model().destination(), folder.file("Interview_clip_0s-2s.mp4"));
    // The sliders reach the model and its name.
    QSlider* start = nullptr;
    for (QSlider* slider : sheet.findChildren<QSlider*>())
        if (slider->accessibleName() == "Start") start = slider;
    ASSERT_NE(start, nullptr);
    start->setValue(start->maximum() / 3);  // 1 s of 3
    EXPECT_NEAR(sheet.model().startTime(), 1, 1e-3);
    sheet.model().setRange(1, 2.5);
    EXPECT_EQ(sheet.model().destination(), folder.file("Interview_clip_1s-2s.mp4"));
    QPushButton* save = nullptr;
    for (QPushButton* button : sheet.findChildren<QPushButton*>())
        if (button->text() == "Save Clip") save = button;
    ASSERT_NE(save, nullptr);
    RunWatcher watcher(sheet.model().exporter());
    save->click();
    ASSERT_TRUE(watcher.wait());
    EXPECT_EQ(sheet.model().phase(), ClipExportSheetModel::Phase::success);
    EXPECT_NEAR(ffprobe(folder.file("Interview_clip_1s-2s.mp4")).duration(), 1.5, 0.1);
}
