// What the file context menu's items do and say: duplicates and the desktop
// picture off the GUI thread, trash with its undo, copies of paths, and the
// programs "Open With" and "Open in Terminal" start.
#include "files/FileMenuActions.h"

#include "PanelTestSupport.h"
#include "Platform/Error.h"
#include "Platform/Trash.h"
#include "Platform/UserDefaults.h"
#include "components/FakeScheduler.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "index/SafeSpecManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QThread>
#include "documents/DesktopPictureError.h"

#include <gtest/gtest.h>
#include <mutex>

namespace {

class FileMenuActionsTest : public ::testing::Test {
protected:
    // The actions come last because Services holds plain pointers to the objects made before it.
    void SetUp() override {
        isolateUserFolders();
        defaults = std::make_unique<UserDefaults>(QStringLiteral("MenuActions"), temp.file(QStringLiteral("defaults")));
        shield = std::make_unique<PrivacyShieldStore>(*defaults, center);
        toasts = std::make_unique<ToastManager>(std::make_unique<FakeScheduler>());
        QObject::connect(toasts.get(), &ToastManager::announced, [this](const QString& text) { announced << text; });
        const QString trash = temp.file(QStringLiteral("Trash"));
        files = std::make_unique<FileOperationManager>(
            [trash](const QString& path) { return Trash::moveToTrash(path, trash, true).trashedPath; });
        FileMenuActions::Services services;
        services.files = files.get();
        services.toasts = toasts.get();
        services.shield = shield.get();
        services.pasteboard = &pasteboard;
        // The path's ending picks the outcome: ".bad" throws a general error, ".said" one that
        // already words its own failure, and anything else succeeds. The thread is noted before
        // either throw, so it is known for failures too.
        services.setDesktopPicture = [this](const QString& path) {
            desktopThread = QThread::currentThread();
            if (path.endsWith(QStringLiteral(".bad"))) throw TallowmereError(QStringLiteral("the desktop refused"));
            if (path.endsWith(QStringLiteral(".said"))) throw DesktopPictureError::executionFailed(QStringLiteral("no key"));
        };
        // Records program, folder and arguments as one flat list, so a start of "viewer" with no
        // folder reads as viewer, an empty string, then its arguments. Returning true reports the
        // start as successful.
        services.start = [this](const QString& program, const QStringList& arguments, const QString& folder) {
            started << QStringList{program, folder} + arguments;
            return true;
        };
        // Called from a worker thread, unlike start above, so appending to the shared list needs
        // the lock.
        services.openTerminal = [this](const QString& folder) {
            std::lock_guard hold(startedLock);
            started << QStringList{QStringLiteral("terminal"), folder};
        };
        actions = std::make_unique<FileMenuActions>(services);
        QObject::connect(actions.get(), &FileMenuActions::finished, [this] { ++finished; });
    }

    // The count is the total since SetUp, not since the last call. Passing a number already
    // reached returns at once, so a test must raise it with each action it waits for.
    bool settle(int count) {
        const bool done = waitFor([&] { return finished >= count; });
        return done;
    }

    TempFolder temp;
    NotificationCenter center;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PrivacyShieldStore> shield;
    std::unique_ptr<ToastManager> toasts;
    std::unique_ptr<FileOperationManager> files;
    std::unique_ptr<FileMenuActions> actions;
    MimePasteboard pasteboard;
    QStringList announced;
    QList<QStringList> started;  // GUI thread, and the terminal's worker under the lock
    std::mutex startedLock;
    // Takes the lock because it is polled while a worker may still be appending.
    qsizetype startedCount() {
        std::lock_guard hold(startedLock);
        return started.size();
    }
    // Stays null until the desktop service is called, so a test can tell "never called" from
    // "called on some thread".
    QThread* desktopThread = nullptr;
    int finished = 0;
};

TEST_F(FileMenuActionsTest, duplicatesAndTheDesktopPictureRunOffTheGUIThread) {
    // The duplicate announces its new path from the thread that writes it.
    std::mutex lock;
    QList<QThread*> writers;
    // Declared after the lock and the list that its callback uses, so it is destroyed before them
    // when the test ends.
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        SafeSpecManager::safeSpecDidSuppressPaths, [&](const QString&, const NotificationCenter::Payload&) {
            std::lock_guard guard(lock);
            writers << QThread::currentThread();
        });
    const QString a = temp.write(QStringLiteral("a.txt"), "a");
    const QString b = temp.write(QStringLiteral("b.txt"), "b");
    // Three paths make one batch: finished comes once for all of them, and the missing file counts
    // as a failure without stopping the other two.
    actions->duplicate({a, b, temp.file(QStringLiteral("gone.txt"))}, a);
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(announced.last(), QStringLiteral("Duplicated 2 items; 1 failed"));
    EXPECT_TRUE(QFileInfo::exists(temp.file(QStringLiteral("a copy.txt"))));
    {
        // The block matters: the next duplicate's observer takes this same lock on its worker
        // thread, and would hang if the guard were still held while settle waits.
        std::lock_guard guard(lock);
        ASSERT_FALSE(writers.isEmpty());
        for (QThread* writer : writers) EXPECT_NE(writer, QThread::currentThread());
    }
    // With a single path the message names the file instead of counting, although "a copy.txt" is
    // already taken by the first round.
    actions->duplicate({a}, a);
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(announced.last(), QStringLiteral("Duplicated “a.txt”"));
    actions->duplicate({temp.file(QStringLiteral("gone.txt"))}, temp.file(QStringLiteral("gone.txt")));
    ASSERT_TRUE(settle(3));
    // Only the beginning is compared, as the rest is the reason for the failure and not fixed by
    // this test.
    EXPECT_TRUE(announced.last().startsWith(QStringLiteral("Failed to duplicate: "))) << announced.last().toStdString();

    actions->setDesktopPicture(temp.write(QStringLiteral("p.png"), "png"));
    ASSERT_TRUE(settle(4));
    EXPECT_NE(desktopThread, nullptr);
    // The thread is safe to compare here because settle has already waited for the action to
    // finish.
    EXPECT_NE(desktopThread, QThread::currentThread());
    EXPECT_EQ(announced.last(), QStringLiteral("Desktop picture updated"));
    actions->setDesktopPicture(temp.write(QStringLiteral("p.bad"), "x"));
    ASSERT_TRUE(settle(5));
    EXPECT_EQ(announced.last(), QStringLiteral("Failed to set desktop picture: the desktop refused"));
    // An error that already says what failed is not prefixed a second time.
    actions->setDesktopPicture(temp.write(QStringLiteral("p.said"), "x"));
    ASSERT_TRUE(settle(6));
    EXPECT_EQ(announced.last(), QStringLiteral("Failed to set desktop picture: no key"));
}

TEST_F(FileMenuActionsTest, aTrashOfTwoWhereOneCannotMoveOffersUndoForTheOther) {
    const QString loose = temp.write(QStringLiteral("loose.txt"), "l");
    const QString held = temp.write(QStringLiteral("locked/held.txt"), "h");
    const QString probe = temp.write(QStringLiteral("locked/probe.txt"), "p");
    LockedFolder folder(temp.file(QStringLiteral("locked")));
    // The spare file shows whether the read-only folder really keeps its entries; otherwise both
    // files would move and there would be no partial failure to check.
    if (!folder.holds(probe, temp.file(QStringLiteral("away"))))
        GTEST_SKIP() << "this file system lets every entry of a read-only folder move";
    actions->trash({loose, held}, loose);
    ASSERT_TRUE(settle(1));
    ASSERT_TRUE(toasts->currentToast());
    EXPECT_EQ(toasts->currentToast()->message,
              QStringLiteral("Moved 1 items to Trash; couldn't move 1. Undo (Ctrl+Z) is available."));
    EXPECT_EQ(toasts->currentToast()->icon, QStringLiteral("trash.fill"));
    toasts->currentToast()->action();
    // The undo sends finished as well, so the total goes from 1 to 2. The message names the file
    // because only one had moved.
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(announced.last(), QStringLiteral("Restored “loose.txt”"));
    EXPECT_TRUE(QFileInfo::exists(loose));
}

TEST_F(FileMenuActionsTest, trashOneAndUndoByName) {
    const QString one = temp.write(QStringLiteral("one.txt"), "1");
    actions->trash({one}, one);
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(toasts->currentToast()->message, QStringLiteral("Moved “one.txt” to Trash"));
    toasts->currentToast()->action();
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(announced.last(), QStringLiteral("Restored “one.txt”"));
}

TEST_F(FileMenuActionsTest, pathsAreMaskedOnlyWhileTheShieldMasksPaths) {
    const QString path = QStringLiteral("/home/ada/Projects/engine/notes.md");
    // Both flags have to be set before anything is hidden. Then the home folder becomes "~", the
    // last folder and the file name stay, and what lies between, here Projects, becomes an
    // ellipsis.
    EXPECT_EQ(FileMenuActions::filePathText(path, false, true), path);
    EXPECT_EQ(FileMenuActions::filePathText(path, true, false), path);
    EXPECT_EQ(FileMenuActions::filePathText(path, true, true), QStringLiteral("~/…/engine/notes.md"));

    // Masking paths is a setting that takes effect only while the shield is active, so both are
    // switched on before the copy.
    shield->setMaskPaths(true);
    shield->setIsActive(true);
    actions->copyFilePath(path);
    EXPECT_EQ(pasteboard.mimeData().text(), QStringLiteral("~/…/engine/notes.md"));
    EXPECT_EQ(announced.last(), QStringLiteral("Copied Path (transient)"));
    shield->setIsActive(false);
    // With the shield off again the note loses its "(transient)", and the copy carries two file
    // URLs.
    actions->copy({path, QStringLiteral("/tmp/b")});
    EXPECT_EQ(pasteboard.mimeData().urls().size(), 2);
    EXPECT_EQ(announced.last(), QStringLiteral("Copied 2 files"));
}

TEST_F(FileMenuActionsTest, openWithStartsArgumentListsWithoutAShell) {
    const MimeApplications::Application viewer{QStringLiteral("viewer.desktop"), QStringLiteral("/a/viewer.desktop"),
                                               QStringLiteral("Viewer"), QStringLiteral("viewer --single %f"), QString()};
    // The first name holds a space, a semicolon and a tilde. It must arrive as one untouched
    // argument, which would not happen if the command line passed through a shell.
    const QStringList files{QStringLiteral("/d/one; rm -rf ~.png"), QStringLiteral("/d/two.png")};
    actions->openWith(viewer, files);
    // The command has %f, which stands for a single file, so two files mean two starts.
    EXPECT_EQ(started, (QList<QStringList>{{"viewer", "", "--single", files[0]}, {"viewer", "", "--single", files[1]}}));
}

TEST_F(FileMenuActionsTest, aTerminalOpensInTheFileFolder) {
    // A file opens the folder it lies in, while a folder opens itself, so both calls must give
    // /d/src.
    actions->openInTerminal(QStringLiteral("/d/src/main.cpp"), false);
    actions->openInTerminal(QStringLiteral("/d/src"), true);
    // Both folders are equal, so it does not matter which worker appends first. Once two entries
    // are there no more are expected, and the list is read without the lock.
    ASSERT_TRUE(waitFor([&] { return startedCount() == 2; }));
    EXPECT_EQ(started[0][0], QStringLiteral("terminal"));
    EXPECT_EQ(started[0][1], QStringLiteral("/d/src"));
    EXPECT_EQ(started[1][1], QStringLiteral("/d/src"));
}

} // namespace
