#include "Platform/Error.h"
#include "Platform/Trash.h"
#include "cleanup/RestoreNames.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(Trash, RoundTripUnderAPrivateDataFolder)
{
    TempFolder folder;
    const QString trash = folder.file("data/Trash");  // made by the first move
    const QString original = folder.write("docs/a report%.txt", "hello");
    const auto item = Trash::moveToTrash(original, trash);
    EXPECT_FALSE(QFileInfo::exists(original));
    EXPECT_EQ(item.trashedPath, trash + "/files/a report%.txt");
    EXPECT_EQ(contents(item.trashedPath), "hello");
    const auto info = contents(item.infoPath);
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath="));
    EXPECT_TRUE(info.contains("Path=" + QFile::encodeName(original).replace(" ", "%20").replace("%.", "%25.")));
    EXPECT_TRUE(info.contains("\nDeletionDate="));
    EXPECT_EQ(Trash::originalPath(item.trashedPath), original);

    // A second file of the same name gets its own name in the trash.
    folder.write("docs/a report%.txt", "second");
    const auto second = Trash::moveToTrash(original, trash);
    EXPECT_NE(second.trashedPath, item.trashedPath);
    EXPECT_EQ(contents(second.trashedPath), "second");

    Trash::restore(item.trashedPath, original);
    EXPECT_EQ(contents(original), "hello");
    EXPECT_FALSE(QFileInfo::exists(item.infoPath));
    EXPECT_FALSE(QFileInfo::exists(item.trashedPath));
}

TEST(Trash, FailuresLeaveNoRecord)
{
    TempFolder folder;
    const QString trash = folder.file("Trash");
    EXPECT_THROW(Trash::moveToTrash(folder.file("missing"), trash), TallowmereError);
    folder.write("dir/x", "x");
    EXPECT_THROW(Trash::moveToTrash(folder.file("dir"), trash), TallowmereError);
    EXPECT_TRUE(QDir(trash + "/info").entryList(QDir::Files).isEmpty());

    // The Trash was emptied: restoring fails and nothing appears.
    const auto item = Trash::moveToTrash(folder.write("y.txt", "y"), trash);
    QFile::remove(item.trashedPath);
    EXPECT_THROW(Trash::restore(item.trashedPath, folder.file("y.txt")), TallowmereError);
    EXPECT_FALSE(QFileInfo::exists(folder.file("y.txt")));
}

TEST(RestoreNames, FreeDestination)
{
    TempFolder folder;
    struct Case {
        QStringList existing;
        QString original;
        QString expected;
    };
    const std::vector<Case> cases{
        {{}, "free.pdf", "free.pdf"},
        {{"report.pdf", "report (Restored 1).pdf"}, "report.pdf", "report (Restored 2).pdf"},
        {{"archive.tar.gz"}, "archive.tar.gz", "archive.tar (Restored 1).gz"},
        {{"README"}, "README", "README (Restored 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.original.toStdString());
        for (const auto& name : c.existing)
            folder.write(name, "x");
        EXPECT_EQ(RestoreNames::freeDestination(folder.file(c.original)), folder.file(c.expected));
    }
}
