// The move-to-folder sheet offscreen over scratch folders: its target rows,
// a real move with its toast and undo, a name clash, a vanished file, and
// "Choose Other Folder…"; and the service's moves telling the path-keeping
// stores where files went.
#include "files/MoveToFolderSheet.h"

#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "assembly/PanelSheetRegistry.h"
#include "panel/PanelSheetPresenter.h"
#include "panel/PanelTestSupport.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"
#include "shelf/PinnedFoldersStore.h"
#include "previews/PreviewSheets.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Gives each test its own file service, toasts and pinned folders, plus one file in inbox and an
// empty Projects folder. The sheets get pointers to these members, so no sheet may outlive the
// fixture. Announcements and followed moves are recorded in lists that the tests read after an
// action, since a move finishes some time after the click that started it.
class MoveToFolderSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that nothing created below works with the real user folders.
        isolateUserFolders();
        defaults = std::make_unique<UserDefaults>(QStringLiteral("MoveSheetTest"), temp.file(QStringLiteral("defaults")));
        pinned = std::make_unique<PinnedFoldersStore>(*defaults);
        QObject::connect(&toasts, &ToastManager::announced, [this](const QString& message) { announced << message; });
        // Each call adds one entry holding all pairs of that batch. The size of the list therefore
        // counts the calls, and each entry tells which paths went where.
        files.setPathFollower([this](const FileOperationManager::MovedPaths& moves) { followed.push_back(moves); });
        source = temp.write(QStringLiteral("inbox/Report.pdf"), "report");
        destination = temp.file(QStringLiteral("Projects"));
        // The folder has to exist, as the sheet leaves out pinned folders that are gone.
        QDir().mkpath(destination);
        // Pinned before inbox; the first test relies on this order when it expects Projects at
        // index 0.
        ASSERT_TRUE(pinned->pin(destination));
        ASSERT_TRUE(pinned->pin(temp.file(QStringLiteral("inbox"))));
    }

    // Reads source at the time of the call, so a test that changes source gets a sheet for the new
    // file. Without a chooser the service stays empty, which suits tests that never press "Choose
    // Other Folder…".
    std::unique_ptr<MoveToFolderSheet> sheet(std::function<std::optional<QString>(QWidget*)> choose = {}) {
        MoveToFolderSheet::Services services{&files, &toasts, pinned.get(), std::move(choose)};
        return std::make_unique<MoveToFolderSheet>(ResultRow::fromFile(source, FileKind::pdf), services);
    }

    // Finds a row by its object name, which is the full folder path. Null means the folder is not
    // listed, and a test uses that as its answer.
    static QAbstractButton* target(MoveToFolderSheet& sheet, const QString& folder) {
        for (QAbstractButton* button : sheet.targetButtons())
            if (button->objectName() == folder) return button;
        return nullptr;
    }

    // Every message reaches the announcements; only those worth a toast
    // become the current toast.
    bool toastIs(const QString& message) {
        // Looks through every message recorded so far, so a text announced earlier in the same
        // test matches at once. Waiting for a repeated message needs a cleared list first.
        return waitFor([&] { return announced.contains(message); }, 5000);
    }

    TempFolder temp;
    std::unique_ptr<UserDefaults> defaults;
    // Declared after the defaults it is built on, so it is destroyed before them.
    std::unique_ptr<PinnedFoldersStore> pinned;
    FileOperationManager files;
    ToastManager toasts;
    QStringList announced;
    std::vector<FileOperationManager::MovedPaths> followed;
    QString source;
    QString destination;
};

} // namespace

TEST_F(MoveToFolderSheetTest, TargetsMarkTheCurrentFolderAndShowHomeAsTilde) {
    auto moving = sheet();
    QAbstractButton* inbox = target(*moving, temp.file(QStringLiteral("inbox")));
    QAbstractButton* projects = target(*moving, destination);
    ASSERT_TRUE(inbox && projects);
    EXPECT_EQ(moving->targetButtons().indexOf(projects), 0);  // pinned folders first, oldest first
    // The file lies in inbox, so moving it there would change nothing: the row stays visible but
    // is marked and disabled.
    EXPECT_TRUE(inbox->property("current").toBool());
    EXPECT_FALSE(inbox->isEnabled());
    EXPECT_EQ(inbox->accessibleName(), QStringLiteral("inbox (Current)"));
    EXPECT_TRUE(projects->isEnabled());
    EXPECT_TRUE(projects->property("pinned").toBool());
    EXPECT_EQ(moving->width(), 380);

    // A pinned folder that vanished is not listed.
    QDir(destination).removeRecursively();
    // Needs a new sheet, to see how the list is built once the folder is gone. The sheet is a
    // temporary that dies with this statement; its result is only compared with null.
    EXPECT_EQ(target(*sheet(), destination), nullptr);

    // The home folder is written "~" only at the start and only as whole folder names.
    const QString home = AppPaths::home();
    // With a home of /home/ann, /home/annx/Work begins with the same letters but is another
    // folder, so it stays as it is. So does a path that holds the home folder further in, such as
    // /backup/home/ann/Work.
    const struct {
        QString folder, shown;
    } paths[] = {
        {home + u"/Documents/Work"_qs, u"~/Documents/Work"_qs},
        {home, u"~"_qs},
        {home + u"x/Work"_qs, home + u"x/Work"_qs},
        {u"/backup"_qs + home + u"/Work"_qs, u"/backup"_qs + home + u"/Work"_qs},
        {u"/srv/data"_qs, u"/srv/data"_qs},
    };
    for (const auto& path : paths)
        EXPECT_EQ(MoveToFolderSheet::displayPath(path.folder), path.shown) << path.folder.toStdString();
    // A trailing slash makes no difference, and only the direct parent counts as current, not a
    // folder higher up.
    EXPECT_TRUE(MoveToFolderSheet::isCurrentTarget(QStringLiteral("/a/b/c.txt"), QStringLiteral("/a/b/")));
    EXPECT_FALSE(MoveToFolderSheet::isCurrentTarget(QStringLiteral("/a/b/c.txt"), QStringLiteral("/a")));
}

TEST_F(MoveToFolderSheetTest, MovesThroughTheServiceAndUndoesFromTheToast) {
    auto moving = sheet();
    target(*moving, destination)->click();
    // Checked before waiting for the toast: the click itself accepts the sheet, whatever becomes
    // of the move.
    EXPECT_EQ(moving->result(), QDialog::Accepted);  // the sheet goes first

    const QString moved = destination + QStringLiteral("/Report.pdf");
    ASSERT_TRUE(toastIs(QStringLiteral("Moved “Report.pdf” to Projects")));
    EXPECT_TRUE(QFileInfo::exists(moved));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(toasts.currentToast()->icon, QStringLiteral("folder"));
    EXPECT_EQ(toasts.currentToast()->actionTitle, QStringLiteral("Undo (Ctrl+Z)"));
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_EQ(followed[0], (FileOperationManager::MovedPaths{{source, moved}}));

    // Kept as a copy because it is called twice, and by the second call the current toast may be
    // another one or gone.
    const std::function<void()> undo = toasts.currentToast()->action;
    undo();
    ASSERT_TRUE(toastIs(QStringLiteral("Restored “Report.pdf”")));
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_FALSE(QFileInfo::exists(moved));
    ASSERT_EQ(followed.size(), 2u);
    // The undo reports the pair the other way round, so stores that followed the file out follow
    // it back.
    EXPECT_EQ(followed[1], (FileOperationManager::MovedPaths{{moved, source}}));

    // The same undo pressed again finds nothing left to put back.
    undo();
    ASSERT_TRUE(toastIs(QStringLiteral("Nothing to undo")));
}

TEST_F(MoveToFolderSheetTest, NameClashArrivesWithANumber) {
    // Takes the name in the target folder before the move starts.
    temp.write(QStringLiteral("Projects/Report.pdf"), "older");
    // The sheet is destroyed at the end of this statement, while the toast is still awaited, so
    // the move must not depend on the sheet staying alive.
    target(*sheet(), destination)->click();
    ASSERT_TRUE(toastIs(QStringLiteral("Moved “Report.pdf” to Projects")));
    // The number goes before the extension, so Report.pdf becomes "Report 2.pdf". The toast still
    // uses the original name, and the older file must keep its bytes.
    EXPECT_TRUE(QFileInfo::exists(destination + QStringLiteral("/Report 2.pdf")));
    QFile older(destination + QStringLiteral("/Report.pdf"));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older"));
}

TEST_F(MoveToFolderSheetTest, VanishedFileIsReportedWithTheReason) {
    auto moving = sheet();
    // Removed after the sheet was built and before the click, so the loss shows up only when the
    // move is tried.
    QFile::remove(source);
    target(*moving, destination)->click();
    ASSERT_TRUE(toastIs(QStringLiteral("Could not move file: Moved 0 items; couldn't move 1. “Report.pdf” is no longer there.")));
    EXPECT_EQ(toasts.currentToast()->style, ToastStyle::error);
    // A move that moved nothing must leave no undo step and must not send the stores after a path
    // that does not exist.
    EXPECT_TRUE(files.moveUndoStack().empty());
    EXPECT_TRUE(followed.empty());
}

TEST_F(MoveToFolderSheetTest, ChooseOtherFolderPinsItAndMovesThere) {
    const QString elsewhere = temp.file(QStringLiteral("Elsewhere"));
    QDir().mkpath(elsewhere);
    int asked = 0;
    // Stands in for the folder dialog. Returning nullopt is a cancel: the chooser was asked once,
    // nothing is pinned and the sheet does not accept.
    auto cancelled = sheet([&](QWidget*) -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    });
    cancelled->chooseOtherButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cancelled->result(), 0);  // still open
    EXPECT_FALSE(pinned->isPinned(elsewhere));

    auto moving = sheet([&](QWidget*) { return std::optional<QString>(elsewhere); });
    moving->chooseOtherButton()->click();
    // Pinned within the click itself, before the move has reported anything.
    EXPECT_TRUE(pinned->isPinned(elsewhere));
    EXPECT_EQ(moving->result(), QDialog::Accepted);
    ASSERT_TRUE(toastIs(QStringLiteral("Moved “Report.pdf” to Elsewhere")));
    EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/Report.pdf")));

    // The item's own folder: pinned, closed, nothing moved and no toast.
    toasts.dismiss();
    const QString here = elsewhere;
    // The file lives here since the move above. sheet() reads this member, so the next sheet is
    // for the moved file and its current folder is the one the chooser returns.
    source = elsewhere + QStringLiteral("/Report.pdf");
    // Unpinned so that the check after the click proves the sheet pinned it again.
    pinned->unpin(here);
    auto same = sheet([&](QWidget*) { return std::optional<QString>(here); });
    same->chooseOtherButton()->click();
    EXPECT_TRUE(pinned->isPinned(here));
    EXPECT_EQ(same->result(), QDialog::Accepted);
    announced.clear();
    // The condition never holds, so this waits out its full time; only then does an empty list
    // show that no late message came.
    waitFor([] { return false; }, 300);
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(source));
}

// Does not use the fixture, so it isolates the user folders itself. The sheets must be registered
// before either the panel's factories or the preview's open() is asked for them.
TEST(MoveAndCollectionSheetRegistration, BothSheetsOpenFromThePanelAndThePreview) {
    isolateUserFolders();
    registerPanelSheets();
    EXPECT_TRUE(PanelSheetPresenter::hasSheetFactory(PanelSheetKind::moveToFolder));
    EXPECT_TRUE(PanelSheetPresenter::hasSheetFactory(PanelSheetKind::saveToBin));

    TempFolder temp;
    QWidget host;
    for (const QString& sheet : {QStringLiteral("moveToFolder"), QStringLiteral("collection")}) {
        SCOPED_TRACE(sheet.toStdString());
        bool closed = false;
        PreviewSheets::Request request;
        request.row = ResultRow::fromFile(temp.write(QStringLiteral("a.txt"), "a"), FileKind::doc);
        request.parent = &host;
        // Captures a variable of this loop pass by reference, so the dialog has to be gone before
        // the pass ends.
        request.closed = [&closed] { closed = true; };
        ASSERT_TRUE(PreviewSheets::open(sheet, request));
        // The dialog is found as a child of the host, so open() must parent it to the widget given
        // in the request.
        QPointer<QDialog> dialog = host.findChild<QDialog*>();
        ASSERT_FALSE(dialog.isNull());
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        dialog->reject();
        // No events run after reject(), so the closed callback has to be called directly from it.
        EXPECT_TRUE(closed);
        delete dialog.data();  // closing deletes it later; the next sheet must not find it
    }
}
