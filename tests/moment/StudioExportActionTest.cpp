// The moment studio's export action over a real exporter: the plan table
// with fake panels, batch feedback, reel and single-clip toasts, the settings
// snapshot, busy and empty stages ignored, cancellation, and the panel's
// Replace honoured before anything is encoded (never onto a source). Small
// videos made by ffmpeg in the test's own folder.
#include "components/FakeScheduler.h"
#include "media/MediaTestFixtures.h"
#include "media/MomentStudioExportAction.h"
#include "media/MomentStudioState.h"
#include "support/TestSupport.h"
#include "support/RecordingFilePicker.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace MomentStudioMath;

namespace {

struct ExportRig {
    TempFolder folder;
    FakeScheduler* clock = new FakeScheduler;
    ToastManager toasts{std::unique_ptr<ToastScheduler>(clock)};
    QStringList announced;
    MomentStudioState state;
    VideoExporter& exporter = state.exporter();
    RecordingFilePicker picker;
    MomentStudioExportAction action{state, &picker, &toasts};
    ExportRig() {
        exporter.setScratchFolder(folder.file("scratch"));
        QDir().mkpath(folder.file("scratch"));
        QDir().mkpath(folder.file("out"));
        QObject::connect(&toasts, &ToastManager::announced, [this](const QString& m) { announced << m; });
    }
    TimelineClip clip(const QString& name, double seconds = 1.0) {
        const QString path = folder.file(name);
        if (!QFile::exists(path) && !name.startsWith("missing")) ExportFixtures::video(path, seconds, "160x120", 10);
        return TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(path), name, 0, seconds);
    }
    // Stages exactly `clips` in the page state.
    void stage(const QList<TimelineClip>& clips, bool reel = false) {
        state.clearAllStagedClips();
        state.appendStagedClips(clips);
        state.setBatchMode(reel ? BatchAssemblyMode::stitchedReel : BatchAssemblyMode::individual);
        state.setExportDestination(folder.file("out"));
    }
    MomentStudioExportAction::Task perform(bool saveAs, const QList<TimelineClip>& clips, bool reel = false) {
        stage(clips, reel);
        return action.perform(saveAs);
    }
    const QHash<QUuid, ExportedArtifact>& artifacts() const { return state.exportedClipArtifacts(); }
    bool waitDone() {
        bool done = false;
        const auto connection = QObject::connect(&action, &MomentStudioExportAction::taskFinished, [&] { done = true; });
        const bool ok = ExportFixtures::waitUntil([&] { return done; });
        QObject::disconnect(connection);
        return ok;
    }
    QString toast() const { return toasts.currentToast() ? toasts.currentToast()->message : QString(); }
};

} // namespace

TEST(StudioExportAction, PlanTableChoosesPanelAndDestination) {
    TempFolder folder;
    MomentStudioExportInput in;
    in.exportDestination = folder.path();
    const TimelineClip a(QUuid::createUuid(), QUrl::fromLocalFile("/m/a.mov"), "a.mov", 1.5, 4.2);
    const TimelineClip b(QUuid::createUuid(), QUrl::fromLocalFile("/m/b.mov"), "b.mov", 0, 2);
    using Task = MomentStudioExportAction::Task;
    using Panel = MomentStudioExportAction::Panel;
    struct Case {
        bool reel, saveAs;
        QList<TimelineClip> clips;
        Task task;
        Panel panel;
        QString destination;
        QString proposed;
    };
    const Case cases[] = {
        {true, false, {a}, Task::reel, Panel::none, folder.path(), ""},
        {true, false, {a, b}, Task::reel, Panel::none, folder.path(), ""},
        {true, true, {a, b}, Task::reel, Panel::saveFile, "", "Highlight Reel.mp4"},
        {false, false, {a}, Task::batch, Panel::none, folder.path(), ""},
        {false, false, {a, b}, Task::batch, Panel::none, folder.path(), ""},
        {false, true, {a}, Task::singleClip, Panel::saveFile, "", "a_clip_1s-4s.mov"},
        {false, true, {a, b}, Task::batch, Panel::chooseFolder, "", ""},
        {false, true, {}, Task::none, Panel::none, "", ""},
    };
    for (const Case& c : cases) {
        in.stitchedReel = c.reel;
        in.stagedClips = c.clips;
        in.settings.quality = ExportQuality::passthrough;
        const auto plan = MomentStudioExportAction::plan(in, c.saveAs);
        EXPECT_EQ(plan.task, c.task) << c.reel << c.saveAs << c.clips.size();
        EXPECT_EQ(plan.panel, c.panel) << c.reel << c.saveAs << c.clips.size();
        EXPECT_EQ(plan.destination, c.destination) << c.reel << c.saveAs << c.clips.size();
        // The table itself asks the disk nothing; the proposed name comes after it.
        EXPECT_EQ(plan.request.suggestedName, "");
        if (c.panel == Panel::saveFile) {
            const FilePickerRequest proposed = MomentStudioExportAction::proposeSaveLocation(in, plan.request);
            EXPECT_EQ(proposed.suggestedName, c.proposed);
            EXPECT_EQ(proposed.directory, folder.path());
            EXPECT_EQ(proposed.message, "");
        }
        if (c.panel != Panel::none) {
            EXPECT_EQ(plan.request.directory, folder.path());
        }
        if (c.panel == Panel::chooseFolder) {
            EXPECT_EQ(plan.request.prompt, "Export Here");
        }
    }
    // A taken reel name proposes the free one.
    QFile(folder.file("Highlight Reel.mp4")).open(QIODevice::WriteOnly);
    in.stitchedReel = true;
    in.stagedClips = {a};
    EXPECT_EQ(MomentStudioExportAction::proposeSaveLocation(in, MomentStudioExportAction::plan(in, true).request).suggestedName,
              "Highlight Reel (1).mp4");
    // The export folder has gone: the panel starts in the nearest folder
    // above it that is still there, with the free name there, and says why.
    in.exportDestination = folder.file("gone/deeper");
    FilePickerRequest moved = MomentStudioExportAction::proposeSaveLocation(in, MomentStudioExportAction::plan(in, true).request);
    EXPECT_EQ(moved.directory, folder.path());
    EXPECT_EQ(moved.suggestedName, "Highlight Reel (1).mp4");
    EXPECT_EQ(moved.message, QString("The export folder \u201Cdeeper\u201D is no longer there. Choose where to save."));
    // A file where the folder was counts as gone too.
    QFile(folder.file("plain")).open(QIODevice::WriteOnly);
    in.exportDestination = folder.file("plain");
    in.stitchedReel = false;
    moved = MomentStudioExportAction::proposeSaveLocation(in, MomentStudioExportAction::plan(in, true).request);
    EXPECT_EQ(moved.directory, folder.path());
    EXPECT_EQ(moved.suggestedName, "a_clip_1s-4s.mov");
    EXPECT_FALSE(moved.message.isEmpty());
    // One file type per quality.
    EXPECT_EQ(MomentStudioExportAction::saveFilters(ExportQuality::proRes), QStringList{"QuickTime movie (*.mov)"});
    EXPECT_EQ(MomentStudioExportAction::saveFilters(ExportQuality::audioOnly), QStringList{"MPEG-4 audio (*.m4a)"});
    for (const ExportQuality q : {ExportQuality::passthrough, ExportQuality::highQuality, ExportQuality::hevc})
        EXPECT_EQ(MomentStudioExportAction::saveFilters(q), QStringList{"MPEG-4 movie (*.mp4)"});
}

TEST(StudioExportAction, EmptyStageBusyExporterAndDismissedPanelDoNothing) {
    ExportRig rig;
    for (const bool saveAs : {false, true})
        for (const bool reel : {false, true})
            EXPECT_EQ(rig.perform(saveAs, {}, reel), MomentStudioExportAction::Task::none);
    EXPECT_TRUE(rig.picker.saves.isEmpty());
    EXPECT_FALSE(rig.toasts.currentToast());

    const TimelineClip a = rig.clip("a.mp4");
    rig.picker.answer.reset();  // the panel is dismissed
    // The save panel opens once a worker has found its proposed name, and a
    // second export waits until it is closed.
    EXPECT_EQ(rig.perform(true, {a}), MomentStudioExportAction::Task::singleClip);
    EXPECT_TRUE(rig.picker.saves.isEmpty());
    EXPECT_TRUE(rig.action.isChoosing());
    EXPECT_EQ(rig.action.perform(false), MomentStudioExportAction::Task::none);
    ASSERT_TRUE(ExportFixtures::waitUntil([&] { return !rig.action.isChoosing(); }));
    EXPECT_EQ(rig.picker.saves.size(), 1);
    EXPECT_EQ(rig.picker.saves.first().suggestedName, "a_clip_0s-1s.mp4");
    EXPECT_FALSE(rig.exporter.isBusy());
    EXPECT_FALSE(rig.action.isRunning());
    EXPECT_FALSE(rig.toasts.currentToast());
    // The page leaves the screen before the name is back: no panel.
    EXPECT_EQ(rig.action.perform(true), MomentStudioExportAction::Task::singleClip);
    rig.state.pageDisappeared();
    ASSERT_TRUE(ExportFixtures::waitUntil([&] { return !rig.action.isChoosing(); }));
    EXPECT_EQ(rig.picker.saves.size(), 1);
    rig.state.pageReappeared();

    // The export folder vanished before Save As: the panel still opens, in
    // the folder above it, and says why.
    rig.stage({a});
    rig.state.setExportDestination(rig.folder.file("out/removed"));
    EXPECT_EQ(rig.action.perform(true), MomentStudioExportAction::Task::singleClip);
    ASSERT_TRUE(ExportFixtures::waitUntil([&] { return !rig.action.isChoosing(); }));
    ASSERT_EQ(rig.picker.saves.size(), 2);
    EXPECT_EQ(rig.picker.saves.last().directory, rig.folder.file("out"));
    EXPECT_TRUE(rig.picker.saves.last().message.contains("\u201Cremoved\u201D is no longer there"));
    EXPECT_FALSE(rig.action.isRunning());

    // Busy: a GIF run holds the exporter; the action is ignored, no panel.
    rig.exporter.generateGIF(a.fileURL.toLocalFile(), 0, 1, 12, 480, [](const VideoExporter::GifResult&) {});
    ASSERT_TRUE(rig.exporter.isBusy());
    EXPECT_EQ(rig.perform(true, {a}), MomentStudioExportAction::Task::none);
    EXPECT_EQ(rig.perform(false, {a}, true), MomentStudioExportAction::Task::none);
    EXPECT_EQ(rig.picker.saves.size(), 2);
    rig.exporter.cancel();
}

TEST(StudioExportAction, BatchReportsFailuresKeepsSnapshotAndRecordsSuccesses) {
    ExportRig rig;
    const TimelineClip a = rig.clip("a.mp4"), missing = rig.clip("missing.mp4"), c = rig.clip("c.mp4");
    rig.stage({a, missing, c});
    rig.state.setBurnInCaptions(true);
    rig.state.setCaptionText("First");
    ASSERT_EQ(rig.action.perform(false), MomentStudioExportAction::Task::batch);
    // The snapshot holds while the batch runs, whatever the inspector does now.
    rig.state.setCaptionText("Second");
    ASSERT_TRUE(rig.action.runningSnapshot());
    EXPECT_EQ(rig.action.runningSnapshot()->captionText, QString("First"));
    ASSERT_TRUE(rig.waitDone());
    EXPECT_EQ(rig.toast(), "Exported 2 of 3 clips; 1 failed (missing.mp4: Source media file not found.)");
    EXPECT_EQ(rig.toasts.currentToast()->style, ToastStyle::warning);
    ASSERT_TRUE(rig.artifacts().contains(a.id));
    ASSERT_TRUE(rig.artifacts().contains(c.id));
    EXPECT_FALSE(rig.artifacts().contains(missing.id));
    const ExportedArtifact third = rig.artifacts().value(c.id);
    EXPECT_EQ(rig.state.lastExportedURL(), third.url.toLocalFile());
    EXPECT_EQ(third.url.fileName(), "c_clip_0s-1s.mp4");
    EXPECT_EQ(third.settings.captionText, QString("First"));
    EXPECT_FALSE(third.isReel);
    EXPECT_TRUE(QFile::exists(third.url.toLocalFile()));
    EXPECT_FALSE(rig.state.lastReelArtifact());
    EXPECT_FALSE(rig.action.runningSnapshot());

    // Every clip fails: the first reason only.
    const TimelineClip gone1 = rig.clip("missing1.mp4"), gone2 = rig.clip("missing2.mp4");
    ASSERT_EQ(rig.perform(false, {gone1, gone2}), MomentStudioExportAction::Task::batch);
    ASSERT_TRUE(rig.waitDone());
    EXPECT_EQ(rig.toast(), "All 2 exports failed: Source media file not found.");
    EXPECT_EQ(rig.toasts.currentToast()->style, ToastStyle::error);
}

TEST(StudioExportAction, ReelAndSingleClipToastsAndReplace) {
    ExportRig rig;
    const TimelineClip a = rig.clip("a.mp4"), b = rig.clip("b.mp4");
    // Reel straight into the folder.
    ASSERT_EQ(rig.perform(false, {a, b}, true), MomentStudioExportAction::Task::reel);
    ASSERT_TRUE(rig.waitDone());
    const QString reel = rig.folder.file("out/Highlight Reel.mp4");
    ASSERT_TRUE(rig.state.lastReelArtifact());
    EXPECT_EQ(rig.state.lastReelArtifact()->url, QUrl::fromLocalFile(reel));
    EXPECT_TRUE(rig.state.lastReelArtifact()->isReel);
    EXPECT_EQ(rig.state.lastReelArtifact()->reelSignature, reelSignature({a, b}));
    EXPECT_TRUE(rig.artifacts().isEmpty());
    EXPECT_EQ(rig.announced.last(), "Exported Highlight Reel.mp4");
    EXPECT_FALSE(rig.toasts.currentToast());  // a confirmation is announced, not shown

    // Save As onto the reel just written: the panel's Replace is honoured, no "(1)".
    const qint64 before = QFileInfo(reel).size();
    QFile(reel).resize(10);  // make the old file recognisable
    rig.picker.answer = reel;
    ASSERT_EQ(rig.perform(true, {a, b, a}, true), MomentStudioExportAction::Task::reel);
    ASSERT_TRUE(rig.waitDone());
    EXPECT_EQ(rig.state.lastExportedURL(), reel);
    EXPECT_GT(QFileInfo(reel).size(), 10);
    EXPECT_FALSE(QFile::exists(rig.folder.file("out/Highlight Reel (1).mp4")));
    EXPECT_NEAR(ExportFixtures::ffprobe(reel).format.value("duration").toString().toDouble(), 3.0, 0.25);
    (void)before;

    // Save As onto one of the reel's own sources: refused, the source stays whole.
    const qint64 sourceSize = QFileInfo(a.fileURL.toLocalFile()).size();
    rig.picker.answer = a.fileURL.toLocalFile();
    ASSERT_EQ(rig.perform(true, {a, b}, true), MomentStudioExportAction::Task::reel);
    ASSERT_TRUE(rig.waitDone());
    EXPECT_EQ(rig.toast(), "Export failed: Cannot overwrite source file. Choose a different destination.");
    EXPECT_EQ(rig.toasts.currentToast()->style, ToastStyle::error);
    EXPECT_EQ(QFileInfo(a.fileURL.toLocalFile()).size(), sourceSize);

    // Single clip with Save As onto an existing file named with "error": replaced,
    // and the name does not turn the confirmation into an error.
    const QString chosen = rig.folder.file("out/error take.mp4");
    QFile(chosen).open(QIODevice::WriteOnly);
    rig.picker.answer = chosen;
    rig.toasts.dismiss();
    ASSERT_EQ(rig.perform(true, {b}), MomentStudioExportAction::Task::singleClip);
    ASSERT_TRUE(rig.waitDone());
    EXPECT_EQ(rig.picker.saves.last().suggestedName, "b_clip_0s-1s.mp4");
    EXPECT_EQ(rig.announced.last(), "Exported error take.mp4");
    EXPECT_FALSE(rig.toasts.currentToast());
    EXPECT_GT(QFileInfo(chosen).size(), 0);
    EXPECT_FALSE(QFile::exists(rig.folder.file("out/error take (1).mp4")));
    ASSERT_TRUE(rig.artifacts().contains(b.id));
    EXPECT_EQ(rig.artifacts().value(b.id).url, QUrl::fromLocalFile(chosen));
}

TEST(StudioExportAction, CancellationEndsReelAndBatch) {
    ExportRig rig;
    const TimelineClip a = rig.clip("a.mp4"), b = rig.clip("b.mp4"), c = rig.clip("c.mp4", 3.0);
    // Cancel as soon as the reel starts encoding.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&rig.exporter, &VideoExporter::statusChanged, [&rig, once](const ExportStatus& s) {
        if (s.kind != ExportStatus::Kind::exporting) return;
        QObject::disconnect(*once);
        QMetaObject::invokeMethod(&rig.exporter, [&rig] { rig.exporter.cancel(); }, Qt::QueuedConnection);
    });
    ASSERT_EQ(rig.perform(false, {a, c}, true), MomentStudioExportAction::Task::reel);
    ASSERT_TRUE(rig.waitDone());
    EXPECT_EQ(rig.toast(), "Export cancelled");
    EXPECT_EQ(rig.toasts.currentToast()->style, ToastStyle::info);
    EXPECT_FALSE(rig.state.lastReelArtifact());

    // A batch cancelled during its third clip after two successes.
    int started = 0;
    auto third = std::make_shared<QMetaObject::Connection>();
    *third = QObject::connect(&rig.exporter, &VideoExporter::statusChanged, [&, third](const ExportStatus& s) {
        if (s.kind == ExportStatus::Kind::preparing && ++started == 3) {
            QObject::disconnect(*third);
            QMetaObject::invokeMethod(&rig.exporter, [&rig] { rig.exporter.cancel(); }, Qt::QueuedConnection);
        }
    });
    ASSERT_EQ(rig.perform(false, {a, b, c}), MomentStudioExportAction::Task::batch);
    ASSERT_TRUE(rig.waitDone());
    EXPECT_EQ(rig.toast(), "Export cancelled after 2 clips");
    EXPECT_EQ(rig.toasts.currentToast()->style, ToastStyle::warning);
    EXPECT_EQ(rig.artifacts().size(), 2);
    EXPECT_FALSE(rig.artifacts().contains(c.id));
    EXPECT_EQ(rig.state.lastExportedURL(), rig.artifacts().value(b.id).url.toLocalFile());
}

TEST(StudioExportAction, FileChecksAnswerFromAWorker) {
    ExportRig rig;
    const TimelineClip a = rig.clip("a.mp4"), b = rig.clip("b.mp4");
    // The task is under way at once; a second one is refused until it ends.
    ASSERT_EQ(rig.perform(false, {a, b}, true), MomentStudioExportAction::Task::reel);
    EXPECT_TRUE(rig.action.isRunning());
    EXPECT_EQ(rig.action.perform(false), MomentStudioExportAction::Task::none);
    ASSERT_TRUE(rig.waitDone());
    EXPECT_EQ(rig.state.lastExportedURL(), rig.folder.file("out/Highlight Reel.mp4"));
    // The default reel name is free: the worker found the first one taken.
    ASSERT_EQ(rig.action.perform(false), MomentStudioExportAction::Task::reel);
    ASSERT_TRUE(rig.waitDone());
    const QString second = rig.folder.file("out/Highlight Reel (1).mp4");
    EXPECT_EQ(rig.state.lastExportedURL(), second);
    EXPECT_TRUE(QFile::exists(rig.folder.file("out/Highlight Reel.mp4")));

    // The share match: unknown counts as absent, the worker's answer is kept,
    // and a file gone is noticed on a later answer.
    int reports = 0;
    QObject::connect(&rig.state, &MomentStudioState::changed, [&](MomentStudioState::Field f) {
        if (f == MomentStudioState::Field::shareExportMatch) ++reports;
    });
    EXPECT_EQ(rig.action.shareMatch(), std::nullopt);
    ASSERT_TRUE(ExportFixtures::waitUntil([&] { return reports == 1; }));
    EXPECT_EQ(rig.action.shareMatch(), second);
    ASSERT_TRUE(QFile::remove(second));
    EXPECT_EQ(rig.action.shareMatch(), second);  // as last known
    ASSERT_TRUE(ExportFixtures::waitUntil([&] { return reports == 2; }));
    EXPECT_EQ(rig.action.shareMatch(), std::nullopt);
    // Settings that no longer match ask nothing.
    rig.state.setNormalizeAudio(!rig.state.normalizeAudio());
    EXPECT_EQ(rig.action.shareMatch(), std::nullopt);
}
