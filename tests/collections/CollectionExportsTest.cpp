// The exports of a collection: clip ranges and names, the clip batch's
// banner, cancel and summaries with a hand-driven exporter, the timeline
// files with a fake picker, and one real clip through ffmpeg.
#include "collections/BatchExportBanner.h"
#include "collections/CollectionsUITestSupport.h"
#include "panel/PanelTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs CollectionExports on fake services and checks the clips it starts, the messages it shows
// and the state it reports. ExportFixture passes on the store, shield, vault, toasts and picker of
// its base and adds a ManualExports, whose clips finish when a test calls finish. A batch test
// queues an answer in the picker, starts the export, calls settle so that the next clip starts,
// finishes it and settles again. The timeline tests write real files into the test folder and wait
// for the message instead.
struct ExportFixture : DrawerFixture {
    ManualExports manual;
    QStringList suppressed;
    QSet<QString> existing;
    // Declared last, so it is destroyed before manual, suppressed and existing, which its
    // callbacks use.
    std::unique_ptr<CollectionExports> exports;
    ExportFixture() {
        CollectionExportServices s;
        s.store = store.get();
        s.shield = shield.get();
        s.vault = vault.get();
        s.toasts = &toasts;
        s.picker = &picker;
        s.makeExporter = manual.factory();
        s.suppress = [this](const QString& path) { suppressed << path; };
        // Answers from the set and not from the disk, so folders like /exports/Movies need not
        // exist, and an empty set means that no name is taken.
        s.exists = [this](const QString& path) { return existing.contains(path); };
        exports = std::make_unique<CollectionExports>(s);
    }
    // The videos are v0.mov, v1.mov and so on, with moments at 10, 11, 12 seconds and no end. Only
    // paths are made up, no files, which is enough for a hand-driven exporter.
    QUuid collectionOf(int videos, const QString& name = QStringLiteral("Trip")) {
        const QUuid id = store->createCollection(name).id;
        std::vector<CollectionItem> items;
        for (int i = 0; i < videos; ++i)
            items.push_back(item(files.path(QStringLiteral("v%1.mov").arg(i)), "video", 10 + i));
        put(id, items);
        return id;
    }
    // Several passes, because an event handled in one pass can post another for the next. It does
    // not wait for work that finishes later; the timeline tests use waitFor for that.
    void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
};

} // namespace

// A clip starts two seconds before its moment, but not before 0, and ends at the given end or
// three seconds after the moment. The name shows whole seconds: an end of 12.5 gives 12s.
TEST(CollectionExports, ClipRangesAndNames) {
    struct Case {
        const char* name;
        double moment;
        std::optional<double> end;
        // given holds bare file names already handed out in the run, existing holds full paths in
        // the destination folder. A name must be free in both: with 8s_13s and its (1) taken, the
        // counter moves on to (2).
        QSet<QString> given, existing;
        const char* file;
    };
    const std::vector<Case> cases{
        {"moment 10 to 12.5", 10, 12.5, {}, {}, "Trip_clip_8s_12s.mp4"},
        {"moment 1.2, no end", 1.2, std::nullopt, {}, {}, "Trip_clip_0s_4s.mp4"},
        {"given earlier in the run", 10, std::nullopt, {"Trip_clip_8s_13s.mp4"}, {}, "Trip_clip_8s_13s_(1).mp4"},
        {"both taken in the folder", 10, std::nullopt, {}, {"/out/Trip_clip_8s_13s.mp4", "/out/Trip_clip_8s_13s_(1).mp4"},
         "Trip_clip_8s_13s_(2).mp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [start, end] = CollectionExports::clipBounds(c.moment, c.end);
        const QString name = CollectionExports::clipFileName(
            QStringLiteral("/footage/Trip.mov"), start, end, QStringLiteral("/out"), c.given,
            [&c](const QString& path) { return c.existing.contains(path); });
        EXPECT_EQ(name, QString::fromLatin1(c.file));
    }
    // The names above hide fractions, so the bounds are compared directly: 1.2 - 2 is raised to 0
    // and 1.2 + 3 stays 4.2.
    EXPECT_EQ(CollectionExports::clipBounds(1.2, std::nullopt), std::make_pair(0.0, 4.2));
    EXPECT_EQ(CollectionExports::menuTitle(2), QStringLiteral("Export (2)"));
}

TEST(CollectionExports, BatchRunsOneClipAtATimeWithBannerProgress) {
    ExportFixture f;
    const QUuid id = f.collectionOf(4);
    f.picker.answers = {QStringLiteral("/exports/Movies")};
    f.exports->exportAllVideos(*f.store->collection(id));
    // No event has been processed yet: the batch counts as running, and the menu is off, as soon
    // as the call returns. The first clip starts only in settle.
    EXPECT_TRUE(f.exports->isExportingBatch());
    EXPECT_EQ(f.exports->batchExportStatus(), QStringLiteral("Preparing batch export…"));
    EXPECT_EQ(f.exports->percentText(), QStringLiteral("0%"));
    EXPECT_FALSE(f.exports->menuEnabled());
    f.settle();
    ASSERT_EQ(f.manual.clips.size(), 1u);
    // v0 has its moment at 10 and no end, so the clip runs from 10 - 2 = 8 to 10 + 3 = 13.
    EXPECT_EQ(f.manual.clips[0]->start, 8);
    EXPECT_EQ(f.manual.clips[0]->end, 13);
    EXPECT_EQ(f.manual.clips[0]->destination, QStringLiteral("/exports/Movies/v0_clip_8s_13s.mp4"));
    // One path only: a destination is reported when its clip's turn comes, not for the whole batch
    // in advance.
    EXPECT_EQ(f.suppressed, QStringList{"/exports/Movies/v0_clip_8s_13s.mp4"});
    f.manual.finish(ClipExportResult::Status::success);
    f.settle();
    ASSERT_EQ(f.manual.clips.size(), 2u);
    // The text counts the running clip, the percentage the finished ones: during clip 2 of 4 one
    // is done, which is 25%.
    EXPECT_EQ(f.exports->batchExportStatus(), QStringLiteral("Exporting clip 2 of 4: v1.mov…"));
    EXPECT_EQ(f.exports->percentText(), QStringLiteral("25%"));

    BatchExportBanner banner(*f.exports);
    banner.resize(400, banner.sizeHint().height());
    EXPECT_FALSE(banner.grab().isNull());

    // A failure in the middle does not end the batch. Clips three and four still run, and the
    // summary counts 3 of 4.
    f.manual.finish(ClipExportResult::Status::failed, QStringLiteral("Source media file not found."));
    f.settle();
    f.manual.finish(ClipExportResult::Status::success);
    f.settle();
    f.manual.finish(ClipExportResult::Status::success);
    f.settle();
    EXPECT_FALSE(f.exports->isExportingBatch());
    EXPECT_TRUE(f.exports->menuEnabled());
    EXPECT_EQ(f.told.last(), QStringLiteral("Exported 3 of 4 clips (1 failed)"));
}

TEST(CollectionExports, CancelDuringTheThirdOfFiveStopsTheRun) {
    ExportFixture f;
    const QUuid id = f.collectionOf(5);
    f.picker.answers = {QStringLiteral("/exports/out")};
    f.exports->exportAllVideos(*f.store->collection(id));
    f.settle();
    f.manual.finish(ClipExportResult::Status::success);
    f.settle();
    f.manual.finish(ClipExportResult::Status::success);
    f.settle();
    ASSERT_EQ(f.manual.clips.size(), 3u);
    BatchExportBanner banner(*f.exports);
    banner.cancelButton()->click();
    EXPECT_FALSE(f.exports->isExportingBatch());  // the banner goes at once
    // The cancel message is there before any event is processed; the summary of the stopped run is
    // checked only after settle.
    EXPECT_TRUE(f.told.contains(QStringLiteral("Batch export cancelled")));
    f.settle();
    EXPECT_EQ(f.manual.clips.size(), 3u);  // clips four and five never start
    // The third clip was running at the click and does not count; the two are those finished
    // before it.
    EXPECT_EQ(f.told.last(), QStringLiteral("Batch export stopped (2 of 5 clips exported)"));
    EXPECT_TRUE(f.exports->menuEnabled());
}

TEST(CollectionExports, SummariesAndRefusals) {
    struct Case {
        const char* name;
        int videos;
        // One outcome per video, in the order of the clips. With fewer, the batch would still be
        // running when the summary is read.
        std::vector<ClipExportResult::Status> outcomes;
        const char* summary;
    };
    using S = ClipExportResult::Status;
    const std::vector<Case> cases{
        {"one clip", 1, {S::success}, "Exported 1 clip to Movies"},
        {"all three", 3, {S::success, S::success, S::success}, "Exported 3 clips to Movies"},
        {"all fail", 3, {S::failed, S::failed, S::failed}, "Batch export failed: first reason"},
        {"two of three", 3, {S::success, S::failed, S::success}, "Exported 2 of 3 clips (1 failed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportFixture f;
        const QUuid id = f.collectionOf(c.videos);
        // The trailing slash must not empty the folder name: the summaries still end in "Movies".
        f.picker.answers = {QStringLiteral("/somewhere/Movies/")};
        f.exports->exportAllVideos(*f.store->collection(id));
        bool first = true;
        for (S outcome : c.outcomes) {
            // Settling comes first in the loop, since a clip has to be started before finish can
            // end it.
            f.settle();
            // Different reasons show which one the summary quotes: when all three fail, it is the
            // first.
            f.manual.finish(outcome, first ? QStringLiteral("first reason") : QStringLiteral("later reason"));
            first = false;
        }
        f.settle();
        EXPECT_EQ(f.told.last(), QString::fromLatin1(c.summary));
    }

    // A video in the locked private collection: the lock message, no folder asked.
    ExportFixture f;
    const QUuid id = f.store->createCollection(QStringLiteral("Vault")).id;
    // One vaulted path is enough to refuse the whole export, although a.mov is an ordinary file.
    // The path decides, not the collection's name.
    f.put(id, {f.item(f.vault->vaultDirectory() + QStringLiteral("/v.mov"), "video", 5),
               f.item(f.files.path("a.mov"), "video", 5)});
    f.exports->exportAllVideos(*f.store->collection(id));
    EXPECT_TRUE(f.picker.asked.empty());
    EXPECT_EQ(f.told.last(), QStringLiteral("Unlock Private Collection in Tallow before exporting vaulted items"));
    // A cancelled folder panel: nothing runs and nothing is said.
    const QUuid open = f.collectionOf(1, QStringLiteral("Open"));
    f.told.clear();
    f.picker.answers = {std::nullopt};
    f.exports->exportAllVideos(*f.store->collection(open));
    // asked is not cleared between the parts, so it counts the panels of this whole fixture. It is
    // still 1 after the audio case below, which shows that no panel opened there.
    EXPECT_EQ(f.picker.asked.size(), 1u);
    EXPECT_FALSE(f.exports->isExportingBatch());
    EXPECT_TRUE(f.told.isEmpty());
    // Videos without a moment and audio are not exported.
    const QUuid audio = f.store->createCollection(QStringLiteral("Audio")).id;
    // Each item misses one condition: the audio has a moment but is no video, the video has no
    // moment.
    f.put(audio, {f.item(f.files.path("a.m4a"), "audio", 5), f.item(f.files.path("b.mov"), "video")});
    f.exports->exportAllVideos(*f.store->collection(audio));
    EXPECT_EQ(f.picker.asked.size(), 1u);
    EXPECT_EQ(f.told.last(), QStringLiteral("No video clips with moments found in this collection"));
}

TEST(CollectionExports, TimelinesAreWrittenWhereTheUserChose) {
    ExportFixture f;
    // The slash would act as a path separator in a file name; the suggested name has a dash in its
    // place.
    const QUuid id = f.store->createCollection(QStringLiteral("Cut/A")).id;
    // Unlike the clip batch, a timeline takes audio without a moment. Only the image is left out.
    f.put(id, {f.item(f.files.path("a.mov"), "video", 10, 12), f.item(f.files.path("b.m4a"), "audio"),
               f.item(f.files.path("c.png"), "image")});
    const QString target = f.files.path("out/cut.fcpxml");
    QDir().mkpath(f.files.path("out"));
    f.picker.answers = {target};
    f.exports->exportTimeline(*f.store->collection(id), CollectionExports::Timeline::fcpxml);
    ASSERT_EQ(f.picker.asked.size(), 1u);
    EXPECT_EQ(f.picker.asked[0].suggestedName, QStringLiteral("Cut-A.fcpxml"));
    EXPECT_EQ(f.picker.asked[0].title, QStringLiteral("Export Final Cut Pro XML"));
    // The message comes some time after the call. told is never cleared in this test, so its size
    // tells which export has reported.
    ASSERT_TRUE(waitFor([&] { return f.told.size() == 1; }));
    EXPECT_EQ(f.told[0], QStringLiteral("Exported Final Cut Pro timeline: cut.fcpxml"));
    EXPECT_EQ(f.suppressed, QStringList{target});
    const QByteArray xml = f.files.read("out/cut.fcpxml");
    EXPECT_TRUE(xml.contains("a.mov"));
    EXPECT_TRUE(xml.contains("b.m4a"));
    EXPECT_FALSE(xml.contains("c.png"));

    f.picker.answers = {f.files.path("out/cut.edl")};
    f.exports->exportTimeline(*f.store->collection(id), CollectionExports::Timeline::edl);
    ASSERT_TRUE(waitFor([&] { return f.told.size() == 2; }));
    EXPECT_EQ(f.told[1], QStringLiteral("Exported Premiere EDL timeline: cut.edl"));
    EXPECT_TRUE(f.files.read("out/cut.edl").startsWith("TITLE:"));

    // A failed write says why; a cancelled panel says nothing.
    f.picker.answers = {f.files.path("no/such/folder/x.edl"), std::nullopt};
    // Two answers are queued: this call takes the path in a missing folder, the next one the
    // cancelled panel.
    f.exports->exportTimeline(*f.store->collection(id), CollectionExports::Timeline::edl);
    ASSERT_TRUE(waitFor([&] { return f.told.size() == 3; }));
    EXPECT_TRUE(f.told[2].startsWith(QStringLiteral("Export failed: "))) << f.told[2].toStdString();
    f.exports->exportTimeline(*f.store->collection(id), CollectionExports::Timeline::edl);
    f.settle();
    // A cancelled panel gives no message to wait for, so events are settled and the count must
    // still be 3.
    EXPECT_EQ(f.told.size(), 3);

    // Nothing to put on a timeline.
    const QUuid pictures = f.store->createCollection(QStringLiteral("Stills")).id;
    f.put(pictures, {f.item(f.files.path("c.png"), "image")});
    f.exports->exportTimeline(*f.store->collection(pictures), CollectionExports::Timeline::fcpxml);
    // Read without waiting, since this refusal is reported within the call itself.
    EXPECT_EQ(f.told.last(), QStringLiteral("No video clips with moments found in this collection"));
}
