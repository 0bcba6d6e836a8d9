// The shallow folder listing on a folder made on disk: the order of folders,
// applications and files, entry counts that include hidden entries, the
// kind, date, size and tag filters, the application folders (the first wins
// per name), a folder that cannot be listed, and a stop request.
#include "searchstate/FolderEnumerator.h"
#include "searchstate/StudioNavigationRules.h"

#include "tags/FinderTag.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

class FolderListingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.path();
        makeFolder(QStringLiteral("beta"));
        makeFolder(QStringLiteral("Alpha"));
        makeFile(QStringLiteral("Alpha/one.txt"), 1, 1000);
        makeFolder(QStringLiteral("onlyHidden"));
        makeFile(QStringLiteral("onlyHidden/.secret"), 1, 1000);
        makeFile(QStringLiteral("onlyHidden/.other"), 1, 1000);
        makeFile(QStringLiteral(".hiddenFile.txt"), 10, 5000);
        makeFile(QStringLiteral("old.pdf"), 2'000'000, 1000);
        makeFile(QStringLiteral("new.png"), 100, 3000);
        makeFile(QStringLiteral("middle.mp3"), 60'000'000, 2000);
        makeFile(QStringLiteral("Editor.desktop"), 300, 1500);
        setTime(QStringLiteral("beta"), 4000);
        setTime(QStringLiteral("Alpha"), 500);
        setTime(QStringLiteral("onlyHidden"), 4000);
    }

    void makeFolder(const QString& name) { ASSERT_TRUE(QDir(root).mkpath(name)); }
    void makeFile(const QString& name, qint64 size, double modified)
    {
        QFile file(root + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        file.close();
        setTime(name, modified);
    }
    void setTime(const QString& name, double modified)
    {
        QFile file(root + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) || file.open(QIODevice::ReadOnly) || QFileInfo(file).isDir());
        const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(modified));
        if (QFileInfo(file).isDir()) {
            const QByteArray path = QFile::encodeName(file.fileName());
            struct timespec times[2] = {{qint64(modified), 0}, {qint64(modified), 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
        } else {
            ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
        }
    }
    QStringList names(const std::vector<SearchHit>& hits) const
    {
        QStringList result;
        for (const SearchHit& hit : hits) result.append(hit.path.mid(root.size() + 1));
        return result;
    }

    TempFolder dir;
    QString root;
};

} // namespace

TEST_F(FolderListingTest, FoldersThenApplicationsThenFilesNewestFirst)
{
    const auto listing = FolderEnumerator::list(root, {});
    EXPECT_EQ(names(listing.hits), (QStringList{"Alpha", "beta", "onlyHidden", "Editor.desktop", "new.png",
                                                "middle.mp3", "old.pdf"}));
    EXPECT_FALSE(listing.wasLimited);

    const SearchHit& alpha = listing.hits[0];
    EXPECT_EQ(alpha.info.value("isFolder"), "true");
    EXPECT_EQ(alpha.info.value("items"), "1");
    EXPECT_EQ(alpha.score, 1.0);
    EXPECT_EQ(alpha.size, 0);
    // Hidden entries are not listed, but they count in a subfolder's items.
    EXPECT_EQ(listing.hits[2].info.value("items"), "2");
    EXPECT_EQ(listing.hits[1].info.value("items"), "0");

    const SearchHit& app = listing.hits[3];
    EXPECT_EQ(app.info.value("isApp"), "true");
    EXPECT_FALSE(app.info.contains("version"));
    EXPECT_EQ(app.size, 300);

    const SearchHit& png = listing.hits[4];
    EXPECT_EQ(png.kind, FileKind::image);
    EXPECT_EQ(png.score, 0.5);
    EXPECT_EQ(png.modified, 3000);
    EXPECT_EQ(png.size, 100);
    EXPECT_TRUE(png.info.isEmpty());
    EXPECT_EQ(listing.hits[5].kind, FileKind::audio);
    EXPECT_EQ(listing.hits[6].kind, FileKind::pdf);
}

TEST_F(FolderListingTest, FiltersKeepFoldersWhereTheyShould)
{
    struct Case {
        const char* what;
        FolderListingFilters filters;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"kind filter keeps folders and applications", {QSet<FileKind>{FileKind::pdf}, {}, {}, {}, {}},
         {"Alpha", "beta", "onlyHidden", "Editor.desktop", "old.pdf"}},
        {"date filter drops older folders too", {{}, 1500.0, {}, {}, {}},
         {"beta", "onlyHidden", "Editor.desktop", "new.png", "middle.mp3"}},
        {"size bounds are inclusive and spare folders", {{}, {}, 1'000'000, 60'000'000, {}},
         {"Alpha", "beta", "onlyHidden", "Editor.desktop", "middle.mp3", "old.pdf"}},
        {"maximum size", {{}, {}, {}, 100, {}}, {"Alpha", "beta", "onlyHidden", "Editor.desktop", "new.png"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(FolderEnumerator::list(root, c.filters).hits), c.expected) << c.what;
}

TEST_F(FolderListingTest, TagFilterReadsTheSharedTagAttribute)
{
    const QByteArray probe = QFile::encodeName(root + QStringLiteral("/new.png"));
    if (setxattr(probe.constData(), FinderTag::userTagsXattrKey, "x", 1, 0) != 0)
        GTEST_SKIP() << "the scratch file system keeps no extended attributes";
    removexattr(probe.constData(), FinderTag::userTagsXattrKey);

    FinderTag::addTag(QStringLiteral("Work"), std::nullopt, root + QStringLiteral("/new.png"));
    FinderTag::addTag(QStringLiteral("work"), std::nullopt, root + QStringLiteral("/beta"));
    FinderTag::addTag(QStringLiteral("Home"), std::nullopt, root + QStringLiteral("/old.pdf"));
    FolderListingFilters filters;
    filters.tag = QStringLiteral("WORK");
    EXPECT_EQ(names(FolderEnumerator::list(root, filters).hits), (QStringList{"beta", "new.png"}));
}

TEST_F(FolderListingTest, ApplicationFoldersFirstWinsAndUnreadableOnesAreSkipped)
{
    TempFolder second;
    QFile duplicate(second.path() + QStringLiteral("/editor.desktop"));
    ASSERT_TRUE(duplicate.open(QIODevice::WriteOnly));
    duplicate.close();
    QFile other(second.path() + QStringLiteral("/viewer.desktop"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    const QStringList roots{root, root + QStringLiteral("/missing"), second.path()};
    const auto listing = FolderEnumerator::list(StudioNavigationRules::applicationsFolder, {}, {}, roots);
    QStringList apps;
    for (const SearchHit& hit : listing.hits)
        if (hit.info.value("isApp") == "true") apps.append(hit.path);
    apps.sort();
    QStringList expected{root + "/Editor.desktop", second.path() + "/viewer.desktop"};
    expected.sort();
    EXPECT_EQ(apps, expected);
}

TEST_F(FolderListingTest, FolderThatCannotBeListedThrowsTheSystemError)
{
    try {
        FolderEnumerator::list(root + QStringLiteral("/old.pdf"), {});
        FAIL() << "a file is not a folder";
    } catch (const FolderListingError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Not a directory"));
    }
    EXPECT_THROW(FolderEnumerator::list(root + QStringLiteral("/gone"), {}), FolderListingError);
}

TEST_F(FolderListingTest, RequestedStopEndsTheListing)
{
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(FolderEnumerator::list(root, {}, stop.get_token()).hits.empty());
}

TEST(FolderListingKinds, ExtensionTable)
{
    const std::vector<std::pair<const char*, FileKind>> cases{
        {"/x/a.JPG", FileKind::image},  {"/x/a.pdf", FileKind::pdf},   {"/x/a.webm", FileKind::video},
        {"/x/a.flac", FileKind::audio}, {"/x/a.tsx", FileKind::code},  {"/x/a.json", FileKind::code},
        {"/x/a.docx", FileKind::doc},   {"/x/README", FileKind::doc},  {"/x/a.heic", FileKind::image},
    };
    for (const auto& [path, kind] : cases) EXPECT_EQ(FolderEnumerator::kindByExtension(path), kind) << path;
}
