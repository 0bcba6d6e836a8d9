// Every dialog that picks a file or a folder, opened the way the application
// opens it, starts in a folder that means something: the one the question is
// about, else the folder of the file it concerns, else the home folder; never
// the process's working folder. The desktop's picker hands each dialog here
// instead of showing it.
#include "collections/FilePicker.h"
#include "studio/window/StudioPageCallbacks.h"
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
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Sets the working folder for the check's length and records each dialog's
// start folder.
struct DialogRecorder {
    explicit DialogRecorder(const QString& working) : previous(QDir::currentPath())
    {
        QDir().mkpath(working);
        QDir::setCurrent(working);
        FilePicker::setShownDialogForTesting([this](QFileDialog& dialog) -> std::optional<QStringList> {
            starts << dialog.directory().absolutePath();
            return std::nullopt;
        });
    }
    ~DialogRecorder()
    {
        FilePicker::setShownDialogForTesting({});
        QDir::setCurrent(previous);
    }
    QString previous;
    QStringList starts;
};

} // namespace

TEST(FilePicker, EveryDialogStartsWhereItsQuestionIsNeverInTheWorkingFolder)
{
    const TempFolder scratch;
    const QString working = scratch.file("working");
    const QString clip = scratch.write("clips/interview.mp4", "not a film");
    const QString clips = QFileInfo(clip).absolutePath();
    const QString movies = scratch.file("Movies");
    QDir().mkpath(movies);
    UserDefaults defaults(QStringLiteral("picker"), scratch.file("prefs"));
    const QString home = AppPaths::home();

    struct Case {
        const char* what;
        std::function<void()> open;
        QString expected;
    };
    const auto pressChange = [](QWidget& sheet) {
        for (QPushButton* button : sheet.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Change…")) {
                button->click();
                return true;
            }
        return false;
    };
    const std::vector<Case> cases{
        {"clip export: the destination's folder", [&] {
             ExportClipSheet sheet(clip, "interview.mp4", 0, 1, nullptr, movies);
             ASSERT_TRUE(pressChange(sheet));
         }, movies},
        {"clip export: its folder not made yet, the clip's own", [&] {
             ExportClipSheet sheet(clip, "interview.mp4", 0, 1, nullptr, scratch.file("Not Made Yet"));
             ASSERT_TRUE(pressChange(sheet));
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
             SmartOrganizerModel::Environment environment;
             environment.defaults = &defaults;
             environment.recentJournals = [] { return QList<OrganizerJournalEntry>{}; };
             environment.commonFolderTable = [] { return QList<std::pair<QString, QString>>{}; };
             environment.now = [] { return 0.0; };
             SmartOrganizerView view(environment, StudioPageCallbacks{}, true, false);
             view.chooseFolder();
         }, home},
        {"contact sheet export", [&] {
             PDFContactSheetExporter::exportWithSavePanel(QStringLiteral("Sheet"), QStringLiteral("q"), {}, nullptr, {});
         }, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogRecorder recorder(working);
        c.open();
        ASSERT_EQ(recorder.starts.size(), 1);
        EXPECT_EQ(recorder.starts.front(), c.expected);
        EXPECT_NE(recorder.starts.front(), QDir(working).absolutePath());
    }
}
