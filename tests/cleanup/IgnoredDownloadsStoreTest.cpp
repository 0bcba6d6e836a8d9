#include "cleanup/IgnoredDownloadsStore.h"
#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

StaleDownloadItem download(const QString& path, std::int64_t size, std::optional<FileIdentity> identity = {})
{
    StaleDownloadItem item;
    item.url = path;
    item.name = path.section('/', -1);
    item.size = size;
    item.fileIdentity = identity;
    return item;
}

nlohmann::json saved(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return nlohmann::json::parse(file.readAll().toStdString());
}

struct Notifications {
    // Changes made by earlier tests are delivered before this one listens.
    bool drained = (QCoreApplication::processEvents(), true);
    int count = 0;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::ignoredDownloadsChanged, [this](const QString&, const auto&) { ++count; });
    int delivered()
    {
        QCoreApplication::processEvents();
        return count;
    }
};

} // namespace

TEST(IgnoredDownloadsStore, IgnoresByPathOrIdentityAndSavesTheList)
{
    TempFolder folder, downloads;
    const auto kept = downloads.write("kept.dmg", "installer");
    const auto identity = FileIdentity::of(kept);
    ASSERT_TRUE(identity);
    Notifications notifications;
    IgnoredDownloadsStore store(folder.path());

    store.ignore(std::vector<StaleDownloadItem>{});
    store.flushSynchronously();
    EXPECT_FALSE(QFile::exists(store.storageURL()));
    EXPECT_EQ(notifications.count, 0);
    EXPECT_EQ(notifications.delivered(), 0);

    // Two items with one path: the later one stays.
    store.ignore({download(kept, 1), download(downloads.path() + "/./kept.dmg", 9)});
    EXPECT_EQ(notifications.delivered(), 1);
    ASSERT_EQ(store.count(), 1);
    const auto entry = store.allEntries().front();
    EXPECT_EQ(entry.standardizedPath, kept);
    EXPECT_EQ(entry.size, 9);
    EXPECT_EQ(entry.device, identity->device);
    EXPECT_EQ(entry.inode, identity->inode);

    // Renamed within its volume: still ignored by identity; a new file at
    // the old path: ignored by path.
    const auto moved = downloads.file("renamed.dmg");
    ASSERT_TRUE(QFile::rename(kept, moved));
    EXPECT_TRUE(store.isIgnored(moved));
    downloads.write("kept.dmg", "another file");
    EXPECT_TRUE(store.isIgnored(kept));
    EXPECT_FALSE(store.isIgnored(downloads.write("other.dmg", "x")));
    const auto lookup = store.snapshotLookup();
    EXPECT_TRUE(lookup.paths.contains(kept));
    EXPECT_TRUE(lookup.identities.contains(*identity));

    store.flushSynchronously();
    const auto json = saved(store.storageURL());
    ASSERT_TRUE(json.is_array());
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["standardizedPath"], kept.toStdString());
    EXPECT_TRUE(json[0]["ignoredAt"].get<std::string>().ends_with("Z"));
    EXPECT_EQ(store.lastSaveError(), std::nullopt);

    // A fresh store reads it back.
    IgnoredDownloadsStore reread(folder.path());
    EXPECT_EQ(reread.allEntries(), store.allEntries());

    // Removal by the moved item's identity counts as a change.
    store.unignore(download(moved, 9, identity));
    EXPECT_EQ(store.count(), 0);
    store.flushSynchronously();
    EXPECT_EQ(saved(store.storageURL()), nlohmann::json::array());
    EXPECT_EQ(notifications.delivered(), 2);
}

// An observer re-reads the store when told of a change. Without an event
// loop (a command-line run) the notification comes at once, and it must come
// after the store's lock is released, or the observer's read would wait for
// that lock forever. Inside the main thread's event loop it comes later, once
// the changing call has returned.
TEST(IgnoredDownloadsStore, ObserversMayReadTheStoreWhenTold)
{
    TempFolder folder, downloads;
    IgnoredDownloadsStore store(folder.path());
    QCoreApplication::processEvents();
    std::vector<int> seen;
    const ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::ignoredDownloadsChanged, [&](const QString&, const auto&) {
            seen.push_back(store.count());
            (void)store.allEntries();
            (void)store.isIgnored(downloads.file("a.zip"));
        });

    const auto first = downloads.write("a.zip", "a");
    store.ignore(first);
    EXPECT_EQ(seen, std::vector<int>{1});  // at once: no event loop runs here
    store.ignore(std::vector<StaleDownloadItem>{download(downloads.write("b.zip", "b"), 1)});
    store.unignore(first);
    store.pruneMissing();
    QFile::remove(downloads.file("b.zip"));
    store.pruneMissing();
    store.ignore(first);
    store.clearAll();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0, 1, 0}));

    seen.clear();
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        store.ignore(first);
        EXPECT_TRUE(seen.empty());  // never inside the call
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
    EXPECT_EQ(seen, std::vector<int>{1});
    store.flushSynchronously();
}

TEST(IgnoredDownloadsStore, UnignoreClearAndPruneChangeOnlyWhatIsThere)
{
    TempFolder folder, downloads;
    Notifications notifications;
    IgnoredDownloadsStore store(folder.path());
    store.unignore(QStringLiteral("/not/there"));
    store.clearAll();
    store.flushSynchronously();
    EXPECT_FALSE(QFile::exists(store.storageURL()));
    EXPECT_EQ(notifications.delivered(), 0);

    const auto present = downloads.write("a.zip", "a");
    store.ignore(present);
    store.ignore(downloads.file("gone.zip"), QStringLiteral("Gone"), 5, FileIdentity{1, 2});
    store.ignore(downloads.file("vanished.pdf"));
    ASSERT_EQ(store.count(), 3);
    EXPECT_EQ(store.allEntries().front().ignoredAt >= store.allEntries().back().ignoredAt, true);
    // Without device and inode an entry matches by path only.
    EXPECT_FALSE(store.isIgnored(downloads.write("elsewhere.pdf", "x")));
    store.unignore(downloads.path() + "/x/../a.zip");
    EXPECT_FALSE(store.isIgnored(present));
    store.pruneMissing();
    EXPECT_EQ(store.count(), 0);
    store.ignore(present);
    store.clearAll();
    store.flushSynchronously();
    EXPECT_EQ(saved(store.storageURL()), nlohmann::json::array());
}

TEST(IgnoredDownloadsStore, DamagedFilesLoadEmptyAndFailedSavesAreReported)
{
    TempFolder folder;
    const auto file = folder.write("ignored_downloads.json",
                                   R"([{"standardizedPath":"/a","name":"a","size":1,"ignoredAt":12345}])");
    IgnoredDownloadsStore damaged(folder.path());
    EXPECT_EQ(damaged.count(), 0);
    damaged.flushSynchronously();
    EXPECT_TRUE(QFile(file).open(QIODevice::ReadOnly));  // untouched until the next change

    folder.write("ignored_downloads.json",
                 R"([{"standardizedPath":"/a","name":"a","size":1,"ignoredAt":"2026-01-02T03:04:05Z"},
                     {"standardizedPath":"/a","name":"later","size":2,"ignoredAt":"2026-01-02T03:04:06Z"}])");
    IgnoredDownloadsStore withoutIdentity(folder.path());
    ASSERT_EQ(withoutIdentity.count(), 1);
    EXPECT_EQ(withoutIdentity.allEntries().front().name, "later");
    EXPECT_EQ(withoutIdentity.allEntries().front().device, std::nullopt);

    // A folder that cannot be made: the save fails and says so.
    const auto blocker = folder.write("blocker", "a file where the folder should be");
    IgnoredDownloadsStore unwritable(blocker + "/store");
    unwritable.ignore(QStringLiteral("/a/b.zip"), QStringLiteral("b.zip"), 1, std::nullopt);
    unwritable.flushSynchronously();
    EXPECT_TRUE(unwritable.lastSaveError());
    EXPECT_EQ(unwritable.count(), 1);  // the list in memory stays right
}
