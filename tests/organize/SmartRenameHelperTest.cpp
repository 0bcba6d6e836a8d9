// Safe renames: name checks, kept extensions, clash numbering, and letter-case
// changes that never destroy another file.
#include "Platform/NotificationCenter.h"
#include "index/SafeSpecManager.h"
#include "organize/OrganizerError.h"
#include "organize/SmartRenameHelper.h"
#include "prefs/CoreNotifications.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Drives performRename and disambiguate against real files in a temporary folder, then checks the
// returned path, the bytes on disk and the notifications sent. The fixture's constructor gives the
// SafeSpecManager its own scratch directory and subscribes to didMoveOrRenameFile before a test
// body runs, so posted gathers the path list of each announced rename in order of arrival. Tests
// go through rename(), which hands over the shared manager and centre, and look at the outcome
// with read(). An empty posted list therefore shows that nothing was announced.
class SmartRenameTest : public ::testing::Test {
protected:
    SmartRenameTest() {
        safeSpec.setCustomScratchDirectory(scratch.path());
        token = center.addObserver(CoreNotifications::didMoveOrRenameFile,
                                   [this](const QString&, const NotificationCenter::Payload& payload) {
                                       posted.append(payload.value(CoreNotifications::objectKey).toStringList());
                                   });
    }
    QString rename(const QString& source, const QString& name) {
        return SmartRenameHelper::performRename(source, name, safeSpec, center);
    }
    // A file that cannot be opened reads as a marker text, so a missing file is not mistaken for
    // an empty one.
    QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    TempFolder folder, scratch;
    // Order matters: safeSpec is handed center while it is being built, so center must stay above
    // it. Destruction runs backwards, so token goes before the centre it came from.
    NotificationCenter center;
    SafeSpecManager safeSpec{SafeSpecManager::systemClock, center};
    ObserverToken token;
    QList<QStringList> posted;
};

// The source's extension is added unless the typed name already ends in it, ignoring letter case:
// "Other Notes.PNG" stays as typed, while "notes.txt" becomes "notes.txt.png". README has no
// extension to keep, so its new name is only trimmed.
TEST_F(SmartRenameTest, KeepsTheExtensionAsTheRulesSay) {
    const struct {
        const char* source;
        const char* typed;
        const char* result;
    } cases[] = {
        {"Screenshot 1.png", "Meeting Notes", "Meeting Notes.png"},
        {"Screenshot 2.png", "Other Notes.PNG", "Other Notes.PNG"},
        {"Screenshot 3.png", "notes.txt", "notes.txt.png"},
        {"README", "  Read me first ", "Read me first"},
    };
    for (const auto& c : cases) {
        // Each file holds its own old name as content, so reading the new path proves that the
        // right file arrived there.
        const QString source = folder.write(c.source, c.source);
        EXPECT_EQ(rename(source, c.typed), folder.file(c.result)) << c.source;
        EXPECT_EQ(read(folder.file(c.result)), QByteArray(c.source));
        EXPECT_TRUE(safeSpec.isSuppressed(folder.file(c.result)));
    }
    // One post for each of the four renames, each listing the old path first and the new path
    // second.
    EXPECT_EQ(posted.size(), 4);
    EXPECT_EQ(posted[0], (QStringList{folder.file("Screenshot 1.png"), folder.file("Meeting Notes.png")}));
}

TEST_F(SmartRenameTest, RefusesBadNamesBeforeAnythingChanges) {
    const QString source = folder.write("a.png", "a");
    // The blank name counts as bad because nothing is left of it after trimming.
    for (const char* typed : {"   ", "a/b", "a:b", "a\\b", ".", ".."}) {
        try {
            rename(source, QString::fromUtf8(typed));
            // A non-fatal failure, so the remaining names are still tried.
            ADD_FAILURE() << typed;
        } catch (const OrganizerError& error) {
            EXPECT_EQ(error.domain(), OrganizerError::renameDomain);
            EXPECT_EQ(error.code(), 400) << typed;
            EXPECT_EQ(error.message(), QStringLiteral("Invalid filename: contains illegal path or separator characters."));
        }
    }
    // 300 characters exceed the 255-byte limit that common file systems set for one name. Only the
    // error type is checked here.
    EXPECT_THROW(rename(source, QString(300, QLatin1Char('x'))), OrganizerError);
    try {
        rename(folder.file("gone.png"), "x");
        FAIL();
    } catch (const OrganizerError& error) {
        // A vanished source has its own code, apart from the 400 for bad names, and its message
        // shows just the last part of the folder's path.
        EXPECT_EQ(error.code(), 4);
        EXPECT_EQ(error.message(), QStringLiteral("“gone.png” no longer exists in “") + QDir(folder.path()).dirName()
                                       + QStringLiteral("”. It may have been moved, renamed, or deleted."));
    }
    EXPECT_EQ(read(source), "a");
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(SmartRenameTest, ClashNumberingAndOwnName) {
    folder.write("Meeting Notes.png", "1");
    folder.write("Meeting Notes (1).png", "2");
    folder.write("notes", "n");
    const QString source = folder.write("shot.png", "3");
    EXPECT_EQ(SmartRenameHelper::disambiguate(folder.file("free.png")), folder.file("free.png"));
    EXPECT_EQ(SmartRenameHelper::disambiguate(folder.file("notes")), folder.file("notes (1)"));
    // Number 1 is taken, so the count goes on to 2. The number goes before the extension, or at
    // the end when there is none.
    EXPECT_EQ(SmartRenameHelper::disambiguate(folder.file("Meeting Notes.png")), folder.file("Meeting Notes (2).png"));
    // " shot " trims to "shot" and regains ".png", which is the file's present name. That is no
    // clash with itself: the path comes back unnumbered and nothing is posted.
    EXPECT_EQ(rename(source, " shot "), source);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(rename(source, "Meeting Notes"), folder.file("Meeting Notes (2).png"));
    EXPECT_EQ(read(folder.file("Meeting Notes.png")), "1");
    EXPECT_EQ(read(folder.file("Meeting Notes (1).png")), "2");
}

TEST_F(SmartRenameTest, LetterCaseChangeNeverDestroysAnotherFile) {
    const QString source = folder.write("Photo.png", "mine");
    // Free target: renamed without numbering.
    EXPECT_EQ(rename(source, "PHOTO"), folder.file("PHOTO.png"));
    // On a case-sensitive volume "photo.png" may be another file: a clash.
    folder.write("photo.png", "someone else's");
    EXPECT_EQ(rename(folder.file("PHOTO.png"), "photo"), folder.file("photo (1).png"));
    EXPECT_EQ(read(folder.file("photo.png")), "someone else's");
    EXPECT_EQ(read(folder.file("photo (1).png")), "mine");

    // Two hard links are one file under two names: renaming one onto the
    // other would do nothing, so the other name counts as taken.
    const QString linked = folder.write("Scan.png", "linked");
    // The rest of the test depends on both names existing, hence the assertion.
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(folder.file("scan.png")).constData()), 0);
    EXPECT_EQ(rename(linked, "scan"), folder.file("scan (1).png"));
    EXPECT_FALSE(QFile::exists(linked));
    EXPECT_EQ(read(folder.file("scan.png")), "linked");
}

} // namespace
