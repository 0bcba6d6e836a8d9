// Renaming one item through the file operation service, on temporary
// folders: the name checks in their order, an unchanged name, a change of
// letter case, and the clashes that must never replace another item (a
// sibling that differs only in letter case, a hard link of the item under a
// case variant of its name, a dangling link); then the asynchronous form
// that has the stores follow and tells the rest of the application.
#include "files/FileOperationManager.h"

#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"
#include "panel/PanelTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class FileOperationRename : public ::testing::Test {
protected:
    void SetUp() override { isolateUserFolders(); }
    TempFolder temp;
};

TEST_F(FileOperationRename, refusalsComeWithTheirCodesInOrder) {
    const QString report = temp.write(QStringLiteral("docs/Report.txt"), "report");
    temp.write(QStringLiteral("docs/notes.txt"), "notes");
    const QString gone = temp.file(QStringLiteral("docs/gone.txt"));
    struct Case {
        const char* what;
        QString item;
        QString name;
        int code;
        QString description;
    };
    const std::vector<Case> cases = {
        {"blank", report, QStringLiteral(" \n\t "), 1, QStringLiteral("Name cannot be empty")},
        {"blank beats gone", gone, QString(), 1, QStringLiteral("Name cannot be empty")},
        {"slash", report, QStringLiteral("a/b"), 2, QStringLiteral("Name cannot contain slashes or colons")},
        {"colon", report, QStringLiteral("a:b"), 2, QStringLiteral("Name cannot contain slashes or colons")},
        {"NUL", report, QStringLiteral("a") + QChar(0) + QStringLiteral("b"), 2,
         QStringLiteral("Name cannot contain slashes or colons")},
        {"slash beats gone", gone, QStringLiteral("x/y"), 2, QStringLiteral("Name cannot contain slashes or colons")},
        {"dots", report, QStringLiteral(".."), 2, QStringLiteral("Name cannot be “.” or “..”")},
        {"dot", report, QStringLiteral(" . "), 2, QStringLiteral("Name cannot be “.” or “..”")},
        {"gone", gone, QStringLiteral("other.txt"), 4,
         QStringLiteral("“gone.txt” no longer exists in “docs”. It may have been moved, renamed, or deleted.")},
        {"sibling", report, QStringLiteral(" notes.txt "), 3, QStringLiteral("A file with name \"notes.txt\" already exists")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            FileOperationManager::renameItem(c.item, c.name);
            ADD_FAILURE() << "renamed";
        } catch (const FileOperationException& refusal) {
            EXPECT_EQ(refusal.error().code, c.code);
            EXPECT_EQ(refusal.error().description, c.description);
        }
    }
    // Nothing moved.
    EXPECT_EQ(QDir(temp.file(QStringLiteral("docs"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Report.txt"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(contents(report), "report");
}

TEST_F(FileOperationRename, aNameIsTrimmedAndTheSameNameChangesNothing) {
    const QString item = temp.write(QStringLiteral("a b/old.md"), "bytes");
    EXPECT_EQ(FileOperationManager::renameItem(item, QStringLiteral("old.md")), item);
    EXPECT_TRUE(QFileInfo::exists(item));
    const QString renamed = FileOperationManager::renameItem(item, QStringLiteral("  new name.md\n"));
    EXPECT_EQ(renamed, temp.file(QStringLiteral("a b/new name.md")));
    EXPECT_FALSE(QFileInfo::exists(item));
    EXPECT_EQ(contents(renamed), "bytes");
    // A folder renames the same way.
    const QString folder = QFileInfo(renamed).absolutePath();
    const QString moved = FileOperationManager::renameItem(folder, QStringLiteral("c d"));
    EXPECT_EQ(moved, temp.file(QStringLiteral("c d")));
    EXPECT_EQ(contents(moved + QStringLiteral("/new name.md")), "bytes");
}

TEST_F(FileOperationRename, aChangeOfLetterCaseNeverReplacesAnotherItem) {
    // Only a case change: free on this volume, so it renames.
    const QString readme = temp.write(QStringLiteral("readme.md"), "read me");
    const QString upper = FileOperationManager::renameItem(readme, QStringLiteral("README.md"));
    EXPECT_EQ(upper, temp.file(QStringLiteral("README.md")));
    EXPECT_EQ(contents(upper), "read me");
    EXPECT_FALSE(QDir(temp.path()).entryList(QDir::Files).contains(QStringLiteral("readme.md")));

    // Another file whose name differs only in letter case is a clash on a
    // case-sensitive volume: replacing it would lose it.
    const QString report = temp.write(QStringLiteral("Report.txt"), "mine");
    const QString other = temp.write(QStringLiteral("report.txt"), "theirs");
    try {
        FileOperationManager::renameItem(report, QStringLiteral("report.txt"));
        ADD_FAILURE() << "replaced report.txt";
    } catch (const FileOperationException& refusal) {
        EXPECT_EQ(refusal.error().code, 3);
    }
    EXPECT_EQ(contents(report), "mine");
    EXPECT_EQ(contents(other), "theirs");

    // The same file (device and inode) under a case variant, as a
    // case-insensitive volume shows it, is the item itself; here it is a
    // second link that the rename still may not replace: refused, and both
    // names stay.
    const QString photo = temp.write(QStringLiteral("photo.jpg"), "pixels");
    const QString twin = temp.file(QStringLiteral("PHOTO.jpg"));
    ASSERT_EQ(::link(QFile::encodeName(photo).constData(), QFile::encodeName(twin).constData()), 0);
    EXPECT_THROW(FileOperationManager::renameItem(photo, QStringLiteral("PHOTO.jpg")), FileOperationException);
    EXPECT_EQ(contents(photo), "pixels");
    EXPECT_EQ(contents(twin), "pixels");
    EXPECT_EQ(QDir(temp.path()).entryList({QStringLiteral(".tallowmere-move-*")}, QDir::Files | QDir::Hidden),
              QStringList());

    // A link that points nowhere holds its name too.
    ASSERT_TRUE(QFile::link(temp.file(QStringLiteral("nowhere")), temp.file(QStringLiteral("dangling.txt"))));
    EXPECT_THROW(FileOperationManager::renameItem(upper, QStringLiteral("dangling.txt")), FileOperationException);
    EXPECT_EQ(contents(upper), "read me");
}

TEST_F(FileOperationRename, theAsyncRenameHasTheStoresFollowThenTellsEveryone) {
    FileOperationManager files;
    std::vector<std::pair<QString, QString>> followed;
    QStringList order;
    files.setPathFollower([&](const FileOperationManager::MovedPaths& moves) {
        order << QStringLiteral("stores");
        followed.insert(followed.end(), moves.begin(), moves.end());
    });
    QStringList posted;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::didMoveOrRenameFile, [&](const QString&, const NotificationCenter::Payload& payload) {
            order << QStringLiteral("posted");
            posted << payload.value(CoreNotifications::oldPathKey).toString()
                   << payload.value(CoreNotifications::newPathKey).toString();
        });
    const QString item = temp.write(QStringLiteral("clip.mov"), "frames");
    auto rename = [&](const QString& path, const QString& name) {
        std::optional<RenameOutcome> outcome;
        files.renameItemAsync(path, name, [&](RenameOutcome got) { outcome = std::move(got); });
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }));
        return outcome.value_or(RenameOutcome{});
    };

    const RenameOutcome done = rename(item, QStringLiteral("scene.mov"));
    const QString scene = temp.file(QStringLiteral("scene.mov"));
    EXPECT_FALSE(done.error);
    EXPECT_EQ(done.renamed, scene);
    EXPECT_EQ(order, (QStringList{QStringLiteral("stores"), QStringLiteral("posted")}));
    EXPECT_EQ(followed, (FileOperationManager::MovedPaths{{item, scene}}));
    EXPECT_EQ(posted, (QStringList{item, scene}));

    // Unchanged and refused renames tell nobody.
    order.clear();
    EXPECT_EQ(rename(scene, QStringLiteral("scene.mov")).renamed, scene);
    const RenameOutcome refused = rename(scene, QStringLiteral("a:b"));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, 2);
    EXPECT_TRUE(order.isEmpty());
}

} // namespace
