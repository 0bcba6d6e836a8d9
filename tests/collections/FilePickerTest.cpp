// Every dialog that picks a file or a folder, opened the way the application
// opens it, starts in a folder that means something: the one the question is
// about, else the folder of the file it concerns, else the home folder; never
// the process's working folder. The desktop's picker hands each dialog here
// instead of showing it.
#include "collections/FilePicker.h"
#include "files/MoveToFolderSheet.h"
#include "files/OpenWithMenu.h"
#include "Platform/DesktopEntry.h"
#include "appcore/StudioPageCallbacks.h"
#include "media/ExportClipSheet.h"
#include "media/MomentStudioView.h"
#include "tools/PDFContactSheetExporter.h"
#include "workflows/organizer/SmartOrganizerView.h"
#include "workflows/vault/SecretVaultScreenModel.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileDialog>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Sets the working folder for the check's length and records each dialog's
// start folder.
struct DialogRecorder {
    // Reads the current folder in the initializer, before the body changes it, so the destructor
    // can go back to it. The hook is shared by all pickers and captures this, so only one recorder
    // should be alive at a time.
    explicit DialogRecorder(const QString& working) : previous(QDir::currentPath())
    {
        // Created first, because setCurrent fails on a folder that does not exist and the process
        // would stay where it was.
        QDir().mkpath(working);
        QDir::setCurrent(working);
        FilePicker::setShownDialogForTesting([this](QFileDialog& dialog) -> std::optional<QStringList> {
            starts << dialog.directory().absolutePath();
            return std::nullopt;
        });
    }
    ~DialogRecorder()
    {
        // The hook refers to this recorder's list, so it must be gone before the recorder is.
        FilePicker::setShownDialogForTesting({});
        QDir::setCurrent(previous);
    }
    QString previous;
    QStringList starts;
};

// Keeps the event loop turning while it polls, so that queued work can make the condition true,
// and gives up after about ten seconds. The condition is asked once more at the end, so it must be
// cheap and give the same answer when repeated.
bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

} // namespace

TEST(FilePicker, EveryDialogStartsWhereItsQuestionIsNeverInTheWorkingFolder)
{
    const TempFolder scratch;
    const QString working = scratch.file("working");
    const QString clip = scratch.write("clips/interview.mp4", "not a film");
    const QString clips = QFileInfo(clip).absolutePath();
    const QString movies = scratch.file("Movies");
    // Has to exist, since this is what sets the first clip export case apart from the second,
    // whose folder is never made.
    QDir().mkpath(movies);
    UserDefaults defaults(QStringLiteral("picker"), scratch.file("prefs"));
    const QString home = AppPaths::home();
    // Stays the expectation unless an existing application folder under /usr/ is found; the first
    // one in the list wins. If the list gives /usr/local/share/applications before
    // /usr/share/applications and the former is missing, the latter is expected.
    QString applications = QStringLiteral("/usr/share/applications");
    for (const QString& folder : DesktopEntry::applicationFolders())
        if (folder.startsWith(QStringLiteral("/usr/")) && QFileInfo(folder).isDir()) {
            applications = folder;
            break;
        }

    // The openers capture the test's locals by reference and run only in the loop below, so those
    // locals must outlive the list.
    struct Case {
        const char* what;
        std::function<void()> open;
        QString expected;
    };
    // Clicks the first button whose text or accessible name equals the title exactly, including
    // the single "…" character. Returns false when there is none, so a renamed button fails its
    // case.
    const auto pressButton = [](QWidget& sheet, const QString& title) {
        for (QAbstractButton* button : sheet.findChildren<QAbstractButton*>())
            if (button->text() == title || button->accessibleName() == title) {
                button->click();
                return true;
            }
        return false;
    };
    const std::vector<Case> cases{
        {"clip export: the destination's folder", [&] {
             ExportClipSheet sheet(clip, "interview.mp4", 0, 1, nullptr, movies);
             // A failed ASSERT leaves only this lambda. The loop's count of recorded dialogs then
             // stops the test.
             ASSERT_TRUE(pressButton(sheet, QStringLiteral("Change…")));
         }, movies},
        {"clip export: its folder not made yet, the clip's own", [&] {
             ExportClipSheet sheet(clip, "interview.mp4", 0, 1, nullptr, scratch.file("Not Made Yet"));
             ASSERT_TRUE(pressButton(sheet, QStringLiteral("Change…")));
         }, clips},
        {"moment studio: add media", [&] {
             MomentStudioView page({}, StudioPageCallbacks{}, false, false, &defaults);
             page.openMediaPicker();
         }, home},
        {"private collection: files to move in", [&] {
             SecretVaultScreenModel model;
             model.chooseFileToVault();
         }, home},
        {"organizer: no folder chosen yet", [&] {
             // Empty journals, an empty folder table and a fixed clock leave the view no earlier
             // folder to start from, whatever the machine holds.
             SmartOrganizerModel::Environment environment;
             environment.defaults = &defaults;
             environment.recentJournals = [] { return QList<OrganizerJournalEntry>{}; };
             environment.commonFolderTable = [] { return QList<std::pair<QString, QString>>{}; };
             environment.now = [] { return 0.0; };
             SmartOrganizerView view(environment, StudioPageCallbacks{}, true, false);
             view.chooseFolder();
         }, home},
        {"Move to Folder ▸ Choose Other Folder…: the file's folder", [&] {
             ResultRow row;
             row.url = row.id = clip;
             row.name = QFileInfo(clip).fileName();
             row.folder = clips;
             MoveToFolderSheet sheet(row);
             ASSERT_TRUE(pressButton(sheet, QStringLiteral("Choose Other Folder…")));
         }, clips},
        {"Open With ▸ Other…: the desktop's applications", [&] {
             QMenu submenu;
             OpenWithMenu::fill(submenu, clip, {clip}, nullptr);
             QAction* other = nullptr;
             // The entry may not be in the menu yet when fill returns, so the actions are searched
             // again on each round until it turns up.
             ASSERT_TRUE(waitUntil([&] {
                 for (QAction* action : submenu.actions())
                     if (action->text() == QStringLiteral("Other…")) other = action;
                 return other != nullptr;
             }));
             other->trigger();
         }, applications},
        {"contact sheet export", [&] {
             PDFContactSheetExporter::exportWithSavePanel(QStringLiteral("Sheet"), QStringLiteral("q"), {}, nullptr, {});
         }, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case starts with an empty list and sets the working folder
        // again, so no case sees what another left behind.
        DialogRecorder recorder(working);
        c.open();
        // Exactly one dialog must have opened. This has to be an ASSERT, because front() on an
        // empty list is undefined.
        ASSERT_EQ(recorder.starts.size(), 1);
        EXPECT_EQ(recorder.starts.front(), c.expected);
        EXPECT_NE(recorder.starts.front(), QDir(working).absolutePath());
    }
}
