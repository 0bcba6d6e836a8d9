// The moment studio's clip-file, frame and GIF actions: clipboard MIME types
// and the shield's markers, the "(transient)" suffix only when markers were
// written, toasts with their styles (failures as errors, confirmations only
// announced, file names never deciding), proposed names, the 12 fps / 480 px
// GIF, cancellation, a busy exporter, and results dropped once the page is
// gone. Small videos made by ffmpeg in the test's own folder.
#include "components/FakeScheduler.h"
#include "media/MediaTestFixtures.h"
#include "collections/FilePicker.h"
#include "media/MomentStudioMediaActions.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// Scripts the save panel alone; the two other panels answer as if cancelled.
class FakePicker : public FilePicker {
public:
    // Left empty, it means that the user cancelled the save panel.
    std::optional<QString> answer;
    QList<FilePickerRequest> saves;
    std::optional<QString> chooseFile(const FilePickerRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const FilePickerRequest&) override { return std::nullopt; }
    std::optional<QString> chooseSaveLocation(const FilePickerRequest& request) override {
        // Recorded before the answer is given, so a cancelled panel counts too. The tests use the
        // length of this list to tell whether a panel opened at all.
        saves << request;
        return answer;
    }
};

struct Rig {
    TempFolder folder;
    // Owned by the toasts through the unique_ptr below and not to be deleted here; it must be
    // declared before them.
    FakeScheduler* clock = new FakeScheduler;
    ToastManager toasts{std::unique_ptr<ToastScheduler>(clock)};
    QStringList announced;
    MimePasteboard pasteboard;
    UserDefaults defaults{"Tallowmere", folder.path()};
    NotificationCenter center;
    // Built from the two members above it, so their order cannot be changed.
    PrivacyShieldStore shield{defaults, center};
    FakePicker picker;
    VideoExporter exporter;
    std::unique_ptr<MomentStudioMediaActions> actions;
    Rig() {
        actions = std::make_unique<MomentStudioMediaActions>(
            exporter, MomentStudioMediaActions::Services{&pasteboard, &shield, &toasts, &picker});
        // Collects announced messages. Confirmations are found here and leave no current toast,
        // while failures are read through toast().
        QObject::connect(&toasts, &ToastManager::announced, [this](const QString& m) { announced << m; });
    }
    // Writes a real file into the rig's folder: 3 s of 320x180 video, or 2 s of a 440 Hz tone
    // without a picture. The clip's range is 0 to 3 in both cases.
    TimelineClip clip(const QString& name, bool picture = true) {
        const QString path = folder.file(name);
        if (picture) ExportFixtures::video(path, 3.0, "320x180", 25);
        else ExportFixtures::sound(path, "0.1*sin(2*PI*440*t)", 2.0);
        return TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(path), name, 0, 3);
    }
    bool settle() {
        // Waits for both kinds of work: the actions' own pending jobs and the exporter that makes
        // the GIFs. Waiting for one alone could return too early.
        return ExportFixtures::waitUntil([this] { return actions->pending() == 0 && !exporter.isBusy(); });
    }
    // Gives an empty string without a toast, so a missing toast fails a text check instead of
    // dereferencing null.
    QString toast() const { return toasts.currentToast() ? toasts.currentToast()->message : QString(); }
    bool marked() const { return pasteboard.types().contains(SafeClipboard::transientType); }
};

} // namespace

TEST(StudioMediaActions, ClipFileCopyWritesFileReferencesAndMarkersOnlyWhenAsked) {
    struct Case {
        bool shieldOn, transientOption;
        bool markers;
        const char* message;
    };
    // The markers need both the shield and its option; one alone leaves them out. The message
    // follows the markers, so "(transient)" appears in the last row alone.
    const Case cases[] = {
        {false, false, false, "Copied 'error log.mp4' to clipboard"},
        {false, true, false, "Copied 'error log.mp4' to clipboard"},
        {true, false, false, "Copied 'error log.mp4' to clipboard"},  // no markers, so no "(transient)"
        {true, true, true, "Copied 'error log.mp4' (transient)"},
    };
    for (const Case& c : cases) {
        // A fresh rig for each row, so no clipboard content or message carries over from the row
        // before.
        Rig rig;
        rig.shield.setTransientClipboard(c.transientOption);
        rig.shield.setIsActive(c.shieldOn);
        // This file does not exist; copying a clip writes a reference to it and never opens it.
        const TimelineClip clip(QUuid::createUuid(), QUrl::fromLocalFile("/m/error log.mp4"), "error log.mp4", 0, 1);
        rig.actions->copyClipFileToClipboard(clip);
        const QMimeData& data = rig.pasteboard.mimeData();
        EXPECT_EQ(data.urls(), QList<QUrl>{QUrl::fromLocalFile("/m/error log.mp4")});
        EXPECT_TRUE(data.hasFormat("text/uri-list"));
        // The file managers' format is the verb, a line break and the URL, where the space in the
        // name becomes %20. There is no line break at the end.
        EXPECT_EQ(data.data("x-special/gnome-copied-files"), QByteArray("copy\nfile:///m/error%20log.mp4"));
        EXPECT_EQ(rig.marked(), c.markers) << c.shieldOn << c.transientOption;
        EXPECT_EQ(rig.pasteboard.types().contains(SafeClipboard::concealedType), c.markers);
        EXPECT_EQ(rig.announced.value(0), c.message);
        EXPECT_FALSE(rig.toasts.currentToast()) << "a file name with \"error\" stays a confirmation";
    }
    Rig rig;
    // Without a clip the copy does nothing at all: the clipboard stays empty and no message is
    // given.
    rig.actions->copyClipFileToClipboard(std::nullopt);
    EXPECT_TRUE(rig.pasteboard.types().isEmpty());
    EXPECT_TRUE(rig.announced.isEmpty());
}

TEST(StudioMediaActions, FrameCopyAndSaveGiveTheExactFrameAsPng) {
    Rig rig;
    const TimelineClip clip = rig.clip("Interview.mp4");
    rig.shield.setTransientClipboard(true);
    rig.shield.setIsActive(true);
    rig.actions->copyCurrentFrameToClipboard(clip, 1.5);
    ASSERT_TRUE(rig.settle());
    // Compares the full list in order, so an additional type such as a file URL would fail as
    // well.
    EXPECT_EQ(rig.pasteboard.types(), (QStringList{"image/png", SafeClipboard::transientType, SafeClipboard::concealedType}));
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(rig.pasteboard.mimeData().data("image/png"), "PNG"));
    EXPECT_EQ(picture.size(), QSize(320, 180));  // full size, no framing
    EXPECT_EQ(rig.announced.last(), "Frame copied (transient)");
    EXPECT_FALSE(rig.toasts.currentToast());

    // Save: the proposed name, then an atomic write of the chosen file.
    rig.picker.answer = rig.folder.file("saved.png");
    // The time in the proposed name is cut to whole seconds, not rounded: 1.99 gives "1s".
    rig.actions->saveCurrentFrameToDisk(clip, 1.99, rig.folder.path());
    ASSERT_TRUE(rig.settle());
    ASSERT_EQ(rig.picker.saves.size(), 1);
    EXPECT_EQ(rig.picker.saves[0].suggestedName, "Interview_frame_1s.png");
    EXPECT_EQ(rig.picker.saves[0].directory, rig.folder.path());
    EXPECT_EQ(QImageReader(rig.folder.file("saved.png")).size(), QSize(320, 180));
    EXPECT_EQ(rig.announced.last(), "Saved frame to saved.png");

    // A cancelled panel writes nothing and says nothing.
    rig.picker.answer.reset();
    // Counted before the cancelled save, so that a message of whatever wording would show up as a
    // difference.
    const qsizetype said = rig.announced.size();
    rig.actions->saveCurrentFrameToDisk(clip, 0, rig.folder.path());
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.announced.size(), said);

    // A write that fails: an error toast.
    rig.picker.answer = rig.folder.file("no/such/folder/x.png");
    rig.actions->saveCurrentFrameToDisk(clip, 0, rig.folder.path());
    ASSERT_TRUE(rig.settle());
    // Checks the beginning only, because the reason after it comes from the failed write.
    EXPECT_TRUE(rig.toast().startsWith("Save failed: ")) << rig.toast().toStdString();
    EXPECT_EQ(rig.toasts.currentToast()->style, ToastStyle::error);
}

TEST(StudioMediaActions, FrameGrabOfASoundFileFailsAsAnError) {
    Rig rig;
    const TimelineClip sound = rig.clip("talk.wav", false);
    rig.actions->copyCurrentFrameToClipboard(sound, 0.5);
    ASSERT_TRUE(rig.settle());
    EXPECT_TRUE(rig.toast().startsWith("Frame copy failed: ")) << rig.toast().toStdString();
    EXPECT_EQ(rig.toasts.currentToast()->icon, "exclamationmark.triangle");
    EXPECT_EQ(rig.toasts.currentToast()->style, ToastStyle::error);
    EXPECT_TRUE(rig.pasteboard.types().isEmpty());
    rig.picker.answer = rig.folder.file("never.png");
    rig.actions->saveCurrentFrameToDisk(sound, 0.5, rig.folder.path());
    ASSERT_TRUE(rig.settle());
    EXPECT_TRUE(rig.toast().startsWith("Frame grab error: "));
    // An answer was ready, yet no panel opened: the frame is fetched first, so the user is not
    // asked where to save a frame that cannot be made.
    EXPECT_TRUE(rig.picker.saves.isEmpty());
    EXPECT_FALSE(QFile::exists(rig.folder.file("never.png")));
}

TEST(StudioMediaActions, GifCopyAndSaveAtTwelveFramesWithin480) {
    Rig rig;
    TimelineClip clip = rig.clip("holiday.mp4");
    rig.actions->copyClipAsGIF(clip, 0.5, 2.5);
    EXPECT_TRUE(rig.exporter.isBusy());  // the footer's progress and Cancel follow the exporter
    ASSERT_TRUE(rig.settle());
    const QByteArray gif = rig.pasteboard.mimeData().data("image/gif");
    ASSERT_FALSE(gif.isEmpty());
    EXPECT_FALSE(rig.marked());
    EXPECT_EQ(rig.announced.last(), "Copied animated GIF");
    QBuffer buffer;
    buffer.setData(gif);
    QMovie movie(&buffer, "gif");
    // From 0.5 to 2.5 is 2 s, and 2 times 12 gives 24 frames.
    EXPECT_EQ(movie.frameCount(), 24);  // 2 s at 12 fps
    movie.jumpToFrame(0);
    EXPECT_EQ(movie.currentImage().size(), QSize(320, 180));  // already within 480

    rig.picker.answer = rig.folder.file("out.gif");
    // The start comes to about 0.7 and the end is 2.9; cut to whole seconds they give "0s-2s" in
    // the proposed name.
    rig.actions->saveClipAsGIF(clip, 3.7 - 3.0, 2.9, rig.folder.path());
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.picker.saves.last().suggestedName, "holiday_0s-2s.gif");
    EXPECT_EQ(rig.announced.last(), "Saved GIF to out.gif");
    EXPECT_TRUE(QFile(rig.folder.file("out.gif")).size() > 100);
}

TEST(StudioMediaActions, GifCancelBusyAndFailure) {
    Rig rig;
    const TimelineClip clip = rig.clip("a.mp4");
    // Cancel during a copy: the info toast, the clipboard untouched.
    rig.pasteboard.declareTypes({Pasteboard::stringType});
    // Puts known text on the clipboard, so the check after the cancelled copy can tell untouched
    // from cleared.
    rig.pasteboard.setData("kept", Pasteboard::stringType);
    rig.actions->copyClipAsGIF(clip, 0, 3);
    // Cancelled without a turn of the event loop after the start, so the result cannot have been
    // handed over yet.
    rig.exporter.cancel();
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.toast(), "GIF creation cancelled");
    // Cancelling is the user's own choice, so the toast is information and not an error.
    EXPECT_EQ(rig.toasts.currentToast()->style, ToastStyle::info);
    EXPECT_EQ(rig.pasteboard.mimeData().text(), "kept");

    // Cancel during a save: no file.
    rig.picker.answer = rig.folder.file("cancelled.gif");
    rig.actions->saveClipAsGIF(clip, 0, 3, rig.folder.path());
    rig.exporter.cancel();
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.toast(), "GIF export cancelled");
    EXPECT_FALSE(QFile::exists(rig.folder.file("cancelled.gif")));

    // While the exporter is busy both do nothing, no panel opens.
    rig.exporter.generateGIF(clip.fileURL.toLocalFile(), 0, 3, 12, 480, [](const VideoExporter::GifResult&) {});
    // The exporter was started directly and not through the actions, so pending() has to stay at 0
    // and this count must not grow if both calls are refused.
    const qsizetype panels = rig.picker.saves.size();
    rig.actions->copyClipAsGIF(clip, 0, 1);
    rig.actions->saveClipAsGIF(clip, 0, 1, rig.folder.path());
    EXPECT_EQ(rig.actions->pending(), 0);
    EXPECT_EQ(rig.picker.saves.size(), panels);
    // Frees the exporter again; the last part of the test would otherwise be refused as well.
    rig.exporter.cancel();
    ASSERT_TRUE(rig.settle());

    // A file with no picture: the failure as an error toast.
    const TimelineClip sound = rig.clip("talk.wav", false);
    rig.actions->copyClipAsGIF(sound, 0, 1);
    ASSERT_TRUE(rig.settle());
    EXPECT_TRUE(rig.toast().startsWith("GIF creation failed: ")) << rig.toast().toStdString();
    EXPECT_EQ(rig.toasts.currentToast()->style, ToastStyle::error);
}

TEST(StudioMediaActions, ResultsAfterThePageHasGoneAreDropped) {
    Rig rig;
    const TimelineClip clip = rig.clip("a.mp4");
    rig.actions->copyCurrentFrameToClipboard(clip, 1.0);
    rig.actions.reset();  // the page leaves before the frame is there
    // settle() cannot be used here, because it reads the actions that were just destroyed. This
    // waits up to 60 s for the pool's work instead.
    QThreadPool::globalInstance()->waitForDone(60000);
    // A worker's result reaches this thread through the event loop, so it would arrive only now.
    // Several turns give follow-up events time to come in before the clipboard is checked.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(rig.pasteboard.types().isEmpty());
    EXPECT_TRUE(rig.announced.isEmpty());
}
