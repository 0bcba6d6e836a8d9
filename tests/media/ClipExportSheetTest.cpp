// The clip export sheet's model: the proposed range and name, the corrections
// once the media's length is known, the sliders, the format and destination
// rules, and the phases and footers of a real export.
#include "MediaTestFixtures.h"
#include "PreviewPlayerFakes.h"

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

// The preview inside the sheet: loading corrects the range and moves the
// playhead with it, the transport, the strip and the sliders drive the
// player, and the range's end loops or stops it.
TEST(ClipExportSheet, PreviewTransportStripAndSliders) {
    PreviewRig rig(videoFacts(12));
    {
        ClipExportSheetModel late(rig.path, "clip.mp4", 20, 25, rig.folder.path());
        late.load();
        ASSERT_TRUE(waitUntil([&] { return late.previewPlayer().isReady(); }, 60));
        EXPECT_DOUBLE_EQ(late.startTime(), 7);
        EXPECT_DOUBLE_EQ(late.endTime(), 12);
        EXPECT_DOUBLE_EQ(late.previewPlayer().currentTime(), 7);  // the start wins the last seek
        EXPECT_EQ(late.destination(), rig.folder.file("clip_clip_7s-12s.mp4"));
    }
    ClipExportSheetModel sheet(rig.path, "clip.mp4", 30, 40, rig.folder.path());
    EXPECT_DOUBLE_EQ(sheet.effectiveMaxDuration(), 40);  // before the media is known
    rig.facts = videoFacts(40);
    sheet.load();
    ASSERT_TRUE(waitUntil([&] { return sheet.previewPlayer().isReady(); }, 60));
    ClipPreviewPlayer& player = sheet.previewPlayer();
    FakePlaybackBackend& engine = *rig.last;
    EXPECT_DOUBLE_EQ(player.currentTime(), 30);
    EXPECT_DOUBLE_EQ(sheet.startTime(), 30);  // a moment inside the file keeps its range
    EXPECT_DOUBLE_EQ(sheet.endTime(), 40);

    // A click at a quarter of the strip: paused, the playhead exactly at 10 s, the range kept.
    sheet.togglePlay();
    EXPECT_TRUE(player.isPlaying());
    sheet.scrubStrip(0.25);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(engine.running);
    EXPECT_DOUBLE_EQ(player.currentTime(), 10);
    EXPECT_DOUBLE_EQ(engine.seeks.last(), 10);
    EXPECT_DOUBLE_EQ(sheet.startTime(), 30);
    sheet.scrubStrip(1.7);
    EXPECT_DOUBLE_EQ(player.currentTime(), 40);

    // Play from outside the range starts at its start; the end loops back.
    sheet.togglePlay();
    EXPECT_DOUBLE_EQ(player.currentTime(), 30);
    engine.current = 40;
    player.pollPosition();
    EXPECT_DOUBLE_EQ(player.currentTime(), 30);
    EXPECT_TRUE(player.isPlaying());
    // Loop off: the end stops it there.
    sheet.toggleLoop();
    EXPECT_FALSE(player.isLooping());
    engine.current = 40.02;
    player.pollPosition();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.currentTime(), 40);

    // The ends of the transport, and the sliders, pause and move the playhead.
    sheet.togglePlay();
    sheet.goToStart();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.currentTime(), 30);
    sheet.goToEnd();
    EXPECT_DOUBLE_EQ(player.currentTime(), 40);
    sheet.togglePlay();
    sheet.setStartFromSlider(12.5);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.currentTime(), 12.5);
    sheet.setEndFromSlider(20);
    EXPECT_DOUBLE_EQ(player.currentTime(), 20);
    sheet.toggleMute();
    EXPECT_TRUE(engine.isMuted);

    // Closing lets the preview go.
    sheet.cancelOrClose();
    EXPECT_FALSE(player.hasPlayer());
}

#include "media/ExportClipSheet.h"

#include <QApplication>

#include "media/ExportPlayerView.h"

#include "components/ApplicationStyle.h"
#include "components/DesignTokens.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QStyleFactory>

TEST(ExportClipSheetDialog, LoadsTrimsAndSavesFromTheWindow) {
    const TempFolder folder;
    const QString source = video(folder.file("Interview.mp4"), 3);
    ExportClipSheet sheet(source, "Interview.mp4", 0.5, 2.0, nullptr, folder.path());
    sheet.model().exporter().setScratchFolder(folder.path());
    EXPECT_EQ(sheet.size(), QSize(530, 600));
    ASSERT_TRUE(waitUntil([&] { return sheet.isLoaded(); }));
    EXPECT_DOUBLE_EQ(sheet.model().totalDuration(), 3);
    EXPECT_EQ(sheet.model().destination(), folder.file("Interview_clip_0s-2s.mp4"));
    // The real engine shows the paused picture at the clip's start.
    auto* surface = sheet.findChild<ExportPlayerView*>();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->isVisibleTo(&sheet));
    const bool framed = waitUntil([&] { return !surface->currentFrame().isNull() || sheet.model().previewPlayer().loadError(); }, 60);
    if (const auto error = sheet.model().previewPlayer().loadError())
        GTEST_SKIP() << "the media engine cannot play the fixture here: " << error->toStdString();
    EXPECT_TRUE(framed);
    EXPECT_EQ(surface->currentFrame().size(), QSize(320, 240));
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
    // The saved view draws the filled check mark, and Done is the prominent action.
    QStringList symbols;
    for (QLabel* label : sheet.findChildren<QLabel*>(QStringLiteral("outcomeSymbol")))
        symbols << label->property("symbolName").toString();
    EXPECT_TRUE(symbols.contains("checkmark.circle.fill")) << symbols.join(',').toStdString();
    for (QPushButton* button : sheet.findChildren<QPushButton*>())
        EXPECT_EQ(ApplicationStyle::isProminent(button), button->text() == "Save Clip" || button->text() == "Done")
            << button->text().toStdString();
}

// A prominent push button is filled with the accent colour; a plain one
// keeps the desktop style's grey.
TEST(ExportClipSheetDialog, ProminentButtonsAreFilledWithTheAccent) {
    ApplicationStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QPushButton plain(QStringLiteral("Cancel"));
    QPushButton prominent(QStringLiteral("Save Clip"));
    ApplicationStyle::markProminent(&prominent);
    const QColor accent = SystemColors::accent().current();
    auto edge = [&](QPushButton& button) {
        button.setStyle(&style);
        button.resize(120, 30);
        return button.grab().toImage().pixelColor(8, 15);
    };
    const QColor filled = edge(prominent);
    EXPECT_LT(std::abs(filled.red() - accent.red()) + std::abs(filled.green() - accent.green())
                  + std::abs(filled.blue() - accent.blue()), 24) << filled.name().toStdString();
    const QColor grey = edge(plain);
    EXPECT_GT(std::abs(grey.blue() - accent.blue()) + std::abs(grey.red() - accent.red()), 60) << grey.name().toStdString();
}

// The sheet's own controls over a fake engine: Space and the round button
// follow the play state; Escape while exporting stops the export and keeps
// the sheet; the close control closes it.
TEST(ExportClipSheetDialog, TransportKeysAndClosing) {
    PreviewRig rig(videoFacts(6));
    ExportClipSheet sheet(rig.path, "clip.mp4", 1, 3, nullptr, rig.folder.path());
    EXPECT_FALSE(sheet.playButtonShown());  // loading: nothing to play yet
    ASSERT_TRUE(waitUntil([&] { return sheet.isLoaded(); }, 60));
    ClipPreviewPlayer& player = sheet.model().previewPlayer();
    EXPECT_TRUE(player.isReady());
    EXPECT_TRUE(sheet.playButtonShown());  // paused
    QShortcut* space = sheet.findChild<QShortcut*>();
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->key(), QKeySequence(Qt::Key_Space));
    Q_EMIT space->activated();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(sheet.playButtonShown());  // playing, the pointer elsewhere
    QAbstractButton* play = nullptr;
    for (QAbstractButton* button : sheet.findChildren<QAbstractButton*>())
        if (button->toolTip() == "Play or pause the clip (Space)") play = button;
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->accessibleName(), "Pause");
    play->click();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(play->accessibleName(), "Play");
    EXPECT_TRUE(sheet.playButtonShown());

    // A real export of a missing source fails fast; the failure view keeps Save Clip.
    sheet.show();
    sheet.model().startExport();
    ASSERT_TRUE(waitUntil([&] { return !sheet.model().exporter().isBusy(); }, 60));
    EXPECT_EQ(sheet.model().phase(), ClipExportSheetModel::Phase::failed);
    Q_EMIT space->activated();  // not in the editor: Space does nothing
    EXPECT_FALSE(player.isPlaying());
    sheet.reject();  // Escape in the failure view closes
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_FALSE(player.hasPlayer());
}

// A picture stored turned a quarter (a phone held upright): the preview's
// size reads upright and the real engine's picture is shown upright once.
TEST(ExportClipSheetDialog, TurnedVideoShowsUpright) {
    const TempFolder folder;
    const QString stored = video(folder.file("stored.mp4"), 2, "320x240", 25, false);
    ASSERT_FALSE(stored.isEmpty());
    const QString turned = folder.file("turned.mp4");
    ASSERT_TRUE(ffmpeg({"-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=90", turned}));
    ExportClipSheet sheet(turned, "turned.mp4", 0, 1, nullptr, folder.path());
    ASSERT_TRUE(waitUntil([&] { return sheet.isLoaded(); }));
    EXPECT_EQ(sheet.model().previewPlayer().videoDisplaySize(), QSizeF(240, 320));
    auto* surface = sheet.findChild<ExportPlayerView*>();
    ASSERT_NE(surface, nullptr);
    waitUntil([&] { return !surface->currentFrame().isNull() || sheet.model().previewPlayer().loadError(); }, 60);
    if (const auto error = sheet.model().previewPlayer().loadError())
        GTEST_SKIP() << "the media engine cannot play the fixture here: " << error->toStdString();
    EXPECT_EQ(surface->currentFrame().size(), QSize(240, 320));
}

// A recording without pictures shows its waveform symbol above the round
// play button, not under it.
TEST(ExportClipSheetDialog, TheWaveformStaysClearOfThePlayButton) {
    const TempFolder folder;
    const QString source = folder.file("Interview.wav");
    ASSERT_TRUE(writeToneWav(source, 440, 2));
    ExportClipSheet sheet(source, "Interview.wav", 0, 2, nullptr, folder.path());
    sheet.show();
    QApplication::processEvents();
    QWidget* overlay = nullptr;
    for (QWidget* child : sheet.findChildren<QWidget*>())
        if (child->accessibleName() == QStringLiteral("Clip preview")) overlay = child;
    ASSERT_NE(overlay, nullptr);
    const QRectF waveform = overlay->property("waveformRect").toRectF();
    const QRectF button = overlay->property("playButtonRect").toRectF();
    ASSERT_FALSE(waveform.isEmpty());
    ASSERT_FALSE(button.isEmpty());
    EXPECT_FALSE(waveform.intersects(button));
    EXPECT_TRUE(QRectF(overlay->rect()).contains(waveform));
}
