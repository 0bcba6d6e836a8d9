// The rename sheet: its rules as tables (the split of a name, the final
// name, changes, the validation messages in their order), and the sheet on
// real files: the split on screen, live validation with the disk checks
// (a clash with a sibling that differs only in letter case, a vanished
// item), a refused rename that keeps the sheet open with its message, the
// order of what a rename tells, Cancel telling nothing, and the folder line
// under the privacy shield. When TALLOWMERE_SHOTS names a folder, the sheet
// is photographed there (rename-<state>-<light|dark>.png).
#include "studio/rename/RenameItemSheet.h"

#include "Platform/NotificationCenter.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "components/SmoothActionButton.h"
#include "components/StudioSheetScaffold.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/StudioNotifications.h"
#include "panel/PanelTestSupport.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

using Rules = RenameSheetRules;

// A key pressed and let go on `widget`, as the keyboard sends it.
void pressKey(QWidget* widget, int key, const QString& text = {})
{
    // sendEvent delivers at once and returns after the widget has handled the event, so both
    // events can live on the stack. A text field inserts the event's text, which is why callers
    // may pass 0 as the key for plain characters.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
}

// A file that cannot be opened gives "<missing>", so a check can tell it from a file that is there
// but empty.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(RenameSheetRules, TheSplitAndTheFinalName)
{
    // Each row goes through three steps: path and folder give the split, the typed text with that
    // split's extension and keep gives the final name, and the final name against the path gives
    // changes.
    struct Case {
        const char* name;
        QString path;
        bool folder;
        RenameNameSplit split;
        QString typed;
        bool keep;
        QString finalName;
        bool changes;
    };
    // The kept extension is added only when the typed text does not already end in it, whatever
    // the letter case: "holiday.jpg" with "JPG" stays as typed and does not become
    // "holiday.jpg.JPG". White space around the name is dropped first, so "  notes \n" gives
    // "notes.txt", which is no change. A blank name stays empty and gets no ".txt". A lone "."
    // does count as a change here; refusing it is left to validationError.
    const std::vector<Case> cases = {
        {"double extension", "/d/archive.tar.gz", false, {"archive.tar", "gz"}, "backup.tar", true, "backup.tar.gz", true},
        {"typed extension in another case", "/d/photo.JPG", false, {"photo", "JPG"}, "holiday.jpg", true,
         "holiday.jpg", true},
        {"extension dropped", "/d/notes.txt", false, {"notes", "txt"}, "notes", false, "notes", true},
        {"folder keeps its dot", "/d/Projects.old", true, {"Projects.old", ""}, "Projects.new", true, "Projects.new",
         true},
        {"no extension", "/d/README", false, {"README", ""}, "READ ME", true, "READ ME", true},
        {"hidden name", "/d/.bashrc", false, {".bashrc", ""}, ".zshrc", true, ".zshrc", true},
        {"spaces around the same name", "/d/notes.txt", false, {"notes", "txt"}, "  notes \n", true, "notes.txt",
         false},
        {"only letter case", "/d/Report.txt", false, {"Report", "txt"}, "report", true, "report.txt", true},
        {"blank", "/d/notes.txt", false, {"notes", "txt"}, "   ", true, "", false},
        {"one dot, extension off", "/d/a.txt", false, {"a", "txt"}, ".", false, ".", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rules::split(c.path, c.folder), c.split);
        // The extension comes from the expected split, not from the one just computed, so a wrong
        // split does not also show up as a wrong final name.
        const QString final = Rules::finalName(c.typed, c.split.fileExtension, c.folder, c.keep);
        EXPECT_EQ(final, c.finalName);
        EXPECT_EQ(Rules::hasChanges(final, c.path), c.changes);
    }
}

TEST(RenameSheetRules, TheFirstReasonANameCannotBeUsed)
{
    const QString item = QStringLiteral("/d/notes.txt");
    // The arguments come in another order than the fields of RenameProbe, where the target path is
    // first.
    auto probe = [](bool exists, bool taken, const QString& target) { return RenameProbe{target, exists, taken}; };
    // An empty disk means that no answer has arrived yet, and an empty error means that the name
    // can be used as far as is known.
    struct Case {
        const char* name;
        bool folder;
        QString typed;
        std::optional<RenameProbe> disk;
        std::optional<QString> error;
    };
    // The rows fix which reason wins. A vanished item is reported even though the typed name is
    // empty too. The rules on the text alone need no answer from the disk. An answer counts
    // against a name only if it was given for that name: "plans" makes /d/plans.txt, so a taken
    // /d/other.txt says nothing about it and no error is shown.
    const std::vector<Case> cases = {
        {"fine", false, "plans", probe(true, false, "/d/plans.txt"), std::nullopt},
        {"disk not asked yet", false, "plans", std::nullopt, std::nullopt},
        {"vanished beats everything", false, "", probe(false, false, "/d/"), "“notes.txt” no longer exists in this folder"},
        {"empty", false, "  ", probe(true, false, "/d/"), "Name cannot be empty"},
        {"slash", false, "a/b", std::nullopt, "Name cannot contain slashes or colons"},
        {"colon", false, "a:b", std::nullopt, "Name cannot contain slashes or colons"},
        {"NUL", false, QStringLiteral("a") + QChar(0), std::nullopt, "Name cannot contain slashes or colons"},
        {"two dots, folder", true, "..", std::nullopt, "Name cannot be “.” or “..”"},
        {"taken, file", false, "plans", probe(true, true, "/d/plans.txt"), "A file with this name already exists in this folder"},
        {"taken, folder", true, "plans", probe(true, true, "/d/plans"), "A folder with this name already exists here"},
        {"an answer for another name", false, "plans", probe(true, true, "/d/other.txt"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extension is kept in every row, so a file typed as "plans" is checked as
        // "plans.txt". A folder has none, which lets ".." reach the check unchanged.
        const QString final = Rules::finalName(c.typed, c.folder ? QString() : QStringLiteral("txt"), c.folder, true);
        EXPECT_EQ(Rules::validationError(item, c.folder, c.typed, final, c.disk), c.error);
    }
}

TEST(RenameSheetRules, TheDiskAnswersLikeTheRenameItself)
{
    TempFolder temp;
    const QString report = temp.write(QStringLiteral("Report.txt"), "r");
    // The two names must stay two separate files, so this test needs a file system that tells
    // letter case apart.
    temp.write(QStringLiteral("report.txt"), "other");
    EXPECT_TRUE(Rules::probe(report, QStringLiteral("report.txt")).targetTaken);  // another file, not the item
    // No file is called REPORT.txt, so changing only the letter case of the item's own name is
    // allowed even with a sibling spelled in yet another way.
    EXPECT_FALSE(Rules::probe(report, QStringLiteral("REPORT.txt")).targetTaken);
    EXPECT_FALSE(Rules::probe(report, QStringLiteral("Report.txt")).targetTaken);  // its own name
    // The link points to nothing. A plain existence check follows links and would call the name
    // free, yet the link itself occupies it.
    ASSERT_TRUE(QFile::link(temp.file(QStringLiteral("nowhere")), temp.file(QStringLiteral("dangling"))));
    EXPECT_TRUE(Rules::probe(report, QStringLiteral("dangling")).targetTaken);
    EXPECT_FALSE(Rules::probe(temp.file(QStringLiteral("gone.txt")), QStringLiteral("x.txt")).itemExists);
}

// The kind is doc for each row, folders included; isFolder alone makes the sheet treat the item as
// a folder.
ResultRow rowFor(const QString& path, bool folder = false)
{
    ResultRow row = ResultRow::fromFile(path, FileKind::doc);
    row.isFolder = folder;
    return row;
}

// A sheet over real files with its own file service and toasts; every
// notification the sheet may post is written into `told`, in order.
class RenameSheetFixture : public ::testing::Test {
protected:
    RenameSheetFixture()
    {
        isolateUserFolders();
        // Moved paths are handed to a function that does nothing, so a rename in these tests has
        // no follow-up work on other paths.
        files.setPathFollower([](const FileOperationManager::MovedPaths&) {});
        // Toasts, notifications, the callback and the dismissal all write into the one list, so a
        // test can compare their order and not just whether they came.
        QObject::connect(&toasts, &ToastManager::announced, [this](const QString& message) { told << "toast: " + message; });
        NotificationCenter& center = NotificationCenter::defaultCenter();
        for (const QString& name : {StudioNotifications::fileWasRenamed, StudioNotifications::recentTimelineWindowChanged}) {
            tokens.push_back(center.addObserver(name, [this](const QString& posted, const NotificationCenter::Payload& payload) {
                // Only file names are written, which keeps the temporary folder's changing path
                // out of the expected lines: a rename reads "draft.md -> final.md" after the
                // notification's name. A payload without the map of URLs gives an empty map, and
                // then the line is the name alone.
                QString line = posted;
                const QVariantMap urls = payload.value(CoreNotifications::objectKey).toMap();
                if (!urls.isEmpty())
                    line += QStringLiteral(" ") + QFileInfo(urls.value(StudioNotifications::oldURLKey).toString()).fileName() +
                            QStringLiteral(" -> ") + QFileInfo(urls.value(StudioNotifications::newURLKey).toString()).fileName();
                told << line;
            }));
        }
    }
    ~RenameSheetFixture() override
    {
        // The sheet goes first, while the services it points to still exist. Then the thread pool
        // is given up to twenty seconds to finish and the queued events are delivered, so that
        // late results arrive before told and the services are destroyed.
        sheet.reset();
        QThreadPool::globalInstance()->waitForDone(20000);
        QCoreApplication::processEvents();
    }

    // Opening a sheet destroys the one before it, so a reference returned by an earlier call must
    // not be used afterwards.
    RenameItemSheet& open(const ResultRow& row)
    {
        sheet = std::make_unique<RenameItemSheet>(row, [this](const QString& path) { told << "callback " + QFileInfo(path).fileName(); },
                                                  RenameItemSheetServices{&files, &toasts});
        // QDialog sends finished for an accepted and for a rejected dialog alike, so "dismissed"
        // tells that the sheet closed but not why.
        QObject::connect(sheet.get(), &QDialog::finished, [this](int) { told << QStringLiteral("dismissed"); });
        sheet->show();
        settle();
        return *sheet;
    }
    // Waits until the disk's answer for the name now typed is in.
    void settle()
    {
        // The disk check runs apart from typing. Without this wait a test could read an error line
        // or a button state that does not yet take the disk into account.
        EXPECT_TRUE(waitFor([this] { return sheet->isProbeCurrent(); }));
    }
    void type(const QString& text)
    {
        // With the whole text selected, the first character replaces it and the others follow one
        // key at a time, so the sheet sees each step between. An empty text has no character to
        // send, so Backspace deletes the selection instead.
        sheet->nameField()->selectAll();
        if (text.isEmpty()) pressKey(sheet->nameField(), Qt::Key_Backspace);
        for (const QChar c : text) pressKey(sheet->nameField(), 0, QString(c));
        settle();
    }
    bool canRename() const { return sheet->renameButton()->isEnabled(); }

    // The sheet is declared last and so would be destroyed first, because it holds pointers to
    // files and toasts. The temporary folder is declared first and outlasts them all.
    TempFolder temp;
    FileOperationManager files;
    ToastManager toasts;
    std::vector<ObserverToken> tokens;
    QStringList told;
    std::unique_ptr<RenameItemSheet> sheet;
};

using RenameSheet = RenameSheetFixture;

TEST_F(RenameSheet, AFileOpensSplitAndAFolderWhole)
{
    // Only the last extension is split off: "archive.tar.gz" shows "archive.tar" in the field and
    // ".gz" in the badge and the switch.
    RenameItemSheet& archive = open(rowFor(temp.write(QStringLiteral("archive.tar.gz"), "z")));
    EXPECT_EQ(archive.title(), QStringLiteral("Rename File"));
    EXPECT_EQ(archive.icon(), QStringLiteral("pencil.line"));
    EXPECT_EQ(archive.nameField()->text(), QStringLiteral("archive.tar"));
    EXPECT_TRUE(archive.extensionBadge()->isVisible());
    EXPECT_TRUE(archive.keepExtensionSwitch()->isVisible());
    EXPECT_EQ(archive.keepExtensionSwitch()->text(), QStringLiteral("Keep extension (.gz)"));
    EXPECT_EQ(archive.subtitle(), temp.path());
    EXPECT_EQ(archive.width(), RenameItemSheet::sheetWidth);
    EXPECT_FALSE(canRename());  // no change yet
    // The field gets the keyboard some time after the sheet is shown, so this waits for it instead
    // of checking once.
    EXPECT_TRUE(waitFor([&] { return archive.focusWidget() == archive.nameField(); }));
    type(QStringLiteral("backup.tar"));
    EXPECT_EQ(archive.currentFinalName(), QStringLiteral("backup.tar.gz"));
    EXPECT_TRUE(canRename());
    // The switch off drops the badge and the extension.
    archive.keepExtensionSwitch()->click();
    settle();
    EXPECT_FALSE(archive.extensionBadge()->isVisible());
    EXPECT_EQ(archive.currentFinalName(), QStringLiteral("backup.tar"));

    QDir().mkpath(temp.file(QStringLiteral("Projects.old")));
    // This replaces the file's sheet, and archive must not be used from here on. The dot in
    // "Projects.old" belongs to the folder's name, so there is no extension to show or to keep.
    RenameItemSheet& folder = open(rowFor(temp.file(QStringLiteral("Projects.old")), true));
    EXPECT_EQ(folder.title(), QStringLiteral("Rename Folder"));
    EXPECT_EQ(folder.icon(), QStringLiteral("folder.fill"));
    EXPECT_EQ(folder.nameField()->text(), QStringLiteral("Projects.old"));
    EXPECT_FALSE(folder.extensionBadge()->isVisible());
    EXPECT_FALSE(folder.keepExtensionSwitch()->isVisible());
}

// The name opens selected, so the first key typed replaces it, as in the
// desktop's file managers: the name without its extension for a file, the
// whole name for a folder or a name without an extension.
TEST_F(RenameSheet, TheFirstKeyTypedReplacesTheName)
{
    // selected is the part of the name expected to be marked on opening, and finalName is what a
    // single typed "x" must then lead to.
    struct Case {
        QString name;
        bool folder;
        QString selected;
        QString finalName;
    };
    QDir().mkpath(temp.file(QStringLiteral("Projects.old")));
    temp.write(QStringLiteral("report.final.pdf"), "p");
    temp.write(QStringLiteral("README"), "r");
    const std::vector<Case> cases{
        {QStringLiteral("report.final.pdf"), false, QStringLiteral("report.final"), QStringLiteral("x.pdf")},
        {QStringLiteral("README"), false, QStringLiteral("README"), QStringLiteral("x")},
        {QStringLiteral("Projects.old"), true, QStringLiteral("Projects.old"), QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // This local reference hides the fixture's member of the same name; settle() still works
        // on the member, which owns the same sheet.
        RenameItemSheet& sheet = open(rowFor(temp.file(c.name), c.folder));
        // Selected once the field has taken the keyboard.
        EXPECT_TRUE(waitFor([&] { return sheet.nameField()->selectedText() == c.selected; }))
            << sheet.nameField()->selectedText().toStdString();
        // The key is sent directly because type() selects the whole text itself and would hide a
        // missing selection. If only "report.final" is selected, "x" leaves "x" in the field and
        // ".pdf" is added to the final name.
        pressKey(sheet.nameField(), 0, QStringLiteral("x"));
        settle();
        EXPECT_EQ(sheet.nameField()->text(), QStringLiteral("x"));
        EXPECT_EQ(sheet.currentFinalName(), c.finalName);
    }
}

TEST_F(RenameSheet, TheErrorLineAndTheButtonFollowEveryKeystroke)
{
    // The item and its sibling differ only in letter case, and "plans" is a plain file that the
    // folder's sheet runs into further down.
    const QString report = temp.write(QStringLiteral("Report.txt"), "mine");
    const QString other = temp.write(QStringLiteral("report.txt"), "theirs");
    temp.write(QStringLiteral("plans"), "a file");
    RenameItemSheet& s = open(rowFor(report));
    struct Case {
        const char* typed;
        std::optional<QString> line;
        bool enabled;
    };
    // A disabled button does not always come with a message. An empty field and " Report ", which
    // trims to the present name, both block the rename silently, while three spaces count as an
    // attempt at a name and are told so. "REPORT" makes REPORT.txt, which nothing occupies, so it
    // is allowed.
    const std::vector<Case> cases = {
        {"", std::nullopt, false},
        {"   ", QStringLiteral("Name cannot be empty"), false},
        {" Report ", std::nullopt, false},
        {"a/b", QStringLiteral("Name cannot contain slashes or colons"), false},
        {"a:b", QStringLiteral("Name cannot contain slashes or colons"), false},
        // Another file that differs only in letter case is taken.
        {"report", QStringLiteral("A file with this name already exists in this folder"), false},
        {"REPORT", std::nullopt, true},
        {"Summary", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(s.displayedError(), c.line);
        // The line takes part in the sheet only while there is something to say, so its visibility
        // has to follow the message.
        EXPECT_EQ(s.errorLine()->isVisible(), c.line.has_value());
        EXPECT_EQ(canRename(), c.enabled);
    }
    // Return on a refused name does nothing.
    type(QStringLiteral("report"));
    pressKey(s.nameField(), Qt::Key_Return);
    // A rename started by mistake would report later. The pool is emptied and the events delivered
    // first, so that an empty list really means nothing was started.
    QThreadPool::globalInstance()->waitForDone(5000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(contents(other), "theirs");

    // A folder is told about a clash in its own words, whatever is there.
    QDir().mkpath(temp.file(QStringLiteral("Drafts")));
    RenameItemSheet& folder = open(rowFor(temp.file(QStringLiteral("Drafts")), true));
    // What lies in the way is a file, yet the message speaks of a folder: the wording follows the
    // item being renamed, not the one that holds the name.
    type(QStringLiteral("plans"));
    EXPECT_EQ(folder.displayedError(), QStringLiteral("A folder with this name already exists here"));
    type(QStringLiteral(".."));
    EXPECT_EQ(folder.displayedError(), QStringLiteral("Name cannot be “.” or “..”"));
}

TEST_F(RenameSheet, AVanishedItemShowsWithoutAnotherKeystroke)
{
    const QString path = temp.write(QStringLiteral("fleeting.txt"), "x");
    RenameItemSheet& s = open(rowFor(path));
    // The name is valid and the button enabled before the file goes, so the later change can only
    // come from the file's removal.
    type(QStringLiteral("kept"));
    EXPECT_TRUE(canRename());
    QFile::remove(path);
    // No key is sent after the removal, so the sheet has to ask the disk again by itself. The wait
    // allows up to thirty seconds for that.
    EXPECT_TRUE(waitFor([&] { return s.displayedError().has_value(); }, 30000));
    EXPECT_EQ(s.displayedError(), QStringLiteral("“fleeting.txt” no longer exists in this folder"));
    EXPECT_FALSE(canRename());
}

TEST_F(RenameSheet, ASuccessfulRenameTellsInOrderThenCloses)
{
    const QString path = temp.write(QStringLiteral("draft.md"), "words");
    RenameItemSheet& s = open(rowFor(path));
    type(QStringLiteral("final"));
    std::vector<bool> finished;
    QObject::connect(&s, &RenameItemSheet::renameFinished, [&](bool renamed) { finished.push_back(renamed); });
    // Return in the name field must start the rename just as the button does.
    pressKey(s.nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !finished.empty(); }));
    EXPECT_EQ(finished.front(), true);
    // The order is part of the contract: the toast, the notification with both names, the
    // timeline's notification, the callback with the new path, and the closing last. All five must
    // be in the list once renameFinished has been seen.
    EXPECT_EQ(told, (QStringList{QStringLiteral("toast: Renamed to “final.md”"),
                                 StudioNotifications::fileWasRenamed + QStringLiteral(" draft.md -> final.md"),
                                 StudioNotifications::recentTimelineWindowChanged, QStringLiteral("callback final.md"),
                                 QStringLiteral("dismissed")}));
    EXPECT_FALSE(s.isVisible());
    // The content is read under the new name and the old path must be gone, which tells a move
    // from a copy or from a new empty file.
    EXPECT_EQ(contents(temp.file(QStringLiteral("final.md"))), "words");
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(RenameSheet, ARefusedRenameKeepsTheSheetAndItsMessageUntilTheNextEdit)
{
    const QString path = temp.write(QStringLiteral("one.txt"), "1");
    RenameItemSheet& s = open(rowFor(path));
    type(QStringLiteral("two"));
    ASSERT_TRUE(canRename());
    // The name is taken after the sheet last looked: the rename refuses it.
    const QString two = temp.write(QStringLiteral("two.txt"), "2");
    std::vector<bool> finished;
    QObject::connect(&s, &RenameItemSheet::renameFinished, [&](bool renamed) { finished.push_back(renamed); });
    // The sheet's last answer still says that "two.txt" is free, so the request is accepted and
    // returns true. The refusal comes afterwards, through renameFinished with false.
    ASSERT_TRUE(s.submitRename());
    ASSERT_TRUE(waitFor([&] { return !finished.empty(); }));
    EXPECT_FALSE(finished.front());
    // The wording differs from the sheet's own "A file with this name already exists in this
    // folder". That shows the message was passed on from the refused rename and not made by live
    // validation.
    EXPECT_EQ(s.errorMessage(), QStringLiteral("A file with name \"two.txt\" already exists"));
    EXPECT_EQ(s.displayedError(), s.errorMessage());
    EXPECT_TRUE(s.isVisible());
    // A refusal makes no toast, no notification and no callback, and the missing "dismissed" shows
    // that the sheet never closed.
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(contents(path), "1");
    EXPECT_EQ(contents(two), "2");
    // The refusal belonged to the earlier name. An edit must clear it, or a free name such as
    // "three.txt" would stay under an old error.
    type(QStringLiteral("three"));
    EXPECT_FALSE(s.errorMessage());
    EXPECT_FALSE(s.displayedError());
}

TEST_F(RenameSheet, CancelEscapeAndCloseChangeNothing)
{
    const QString path = temp.write(QStringLiteral("keep.txt"), "k");
    // The three ways are the Cancel button, the Escape key and reject(). Each round opens a new
    // sheet on the same file with a valid change typed, so there is something that could wrongly
    // be carried out.
    for (int way = 0; way < 3; ++way) {
        RenameItemSheet& s = open(rowFor(path));
        type(QStringLiteral("changed"));
        if (way == 0) s.cancelButton()->click();
        else if (way == 1) pressKey(&s, Qt::Key_Escape);
        else s.reject();
        EXPECT_FALSE(s.isVisible());
    }
    QThreadPool::globalInstance()->waitForDone(5000);
    QCoreApplication::processEvents();
    // Each way adds exactly one "dismissed". A toast, a notification or a callback from any round
    // would make the list differ.
    EXPECT_EQ(told, (QStringList{QStringLiteral("dismissed"), QStringLiteral("dismissed"), QStringLiteral("dismissed")}));
    EXPECT_EQ(contents(path), "k");
}

TEST_F(RenameSheet, TheFolderLineIsMaskedUnderTheShield)
{
    // The shield is shared by the whole process, so it is switched off again before the last
    // check.
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    const QString path = temp.write(QStringLiteral("Clients/Acme/invoice.pdf"), "%PDF");
    RenameItemSheet& s = open(rowFor(path));
    EXPECT_EQ(s.subtitle(), temp.file(QStringLiteral("Clients/Acme")));
    shield.setMaskPaths(true);
    shield.setIsActive(true);
    // The open sheet follows the shield at once, without being opened again or typed into. Only
    // the last folder's name remains; the one above it, "Clients", must not show through.
    EXPECT_EQ(s.subtitle(), QStringLiteral("~/…/Acme"));
    EXPECT_FALSE(s.subtitle().contains(QStringLiteral("Clients")));
    shield.setIsActive(false);
    EXPECT_EQ(s.subtitle(), temp.file(QStringLiteral("Clients/Acme")));
}

// The sheet as the user sees it, light and dark: a file with its extension
// badge and a new name typed, and the same with a name that is taken.
TEST_F(RenameSheet, Photographs)
{
    // Without the variable this is an empty array: photograph() then returns early and no picture
    // is written, but the checks on the error line still run.
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    const QString path = temp.write(QStringLiteral("Quarterly Report.pdf"), "%PDF");
    temp.write(QStringLiteral("Annual Report.pdf"), "%PDF");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        // The appearance is set before the sheet is opened, so each round builds its sheet in the
        // look it is photographed in.
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        RenameItemSheet& s = open(rowFor(path));
        auto photograph = [&](const char* state) {
            if (outDir.isEmpty()) return;
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            // The state and the look make the file name, which gives four pictures, from
            // rename-light.png to rename-error-dark.png.
            s.grab().save(QString::fromLocal8Bit(outDir) + QStringLiteral("/%1-%2.png").arg(state, look));
        };
        type(QStringLiteral("Quarterly Report Q3"));
        EXPECT_FALSE(s.displayedError());
        photograph("rename");
        // The kept extension turns this into "Annual Report.pdf", the file written at the start,
        // so the second picture shows the clash message.
        type(QStringLiteral("Annual Report"));
        EXPECT_EQ(s.displayedError(), QStringLiteral("A file with this name already exists in this folder"));
        photograph("rename-error");
    }
    // The appearance belongs to the whole process and would outlast this test, so the light look
    // is set again at the end.
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}

} // namespace
