#include "prefs/PrivacyShieldStore.h"

#include "prefs/CoreNotifications.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <thread>

namespace {

class PrivacyShieldStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    UserDefaults defaults{"Tallowmere", folder.path()};
    NotificationCenter center;
};

SearchHit hit(const QString& path) {
    SearchHit value;
    value.path = path;
    return value;
}

// Counts the emissions of one signal.
template <typename Signal>
std::shared_ptr<int> countSignals(PrivacyShieldStore& store, Signal signal) {
    auto count = std::make_shared<int>(0);
    QObject::connect(&store, signal, [count] { ++*count; });
    return count;
}

QStringList paths(const QList<SearchHit>& hits) {
    QStringList list;
    for (const SearchHit& h : hits) list.append(h.path);
    return list;
}

TEST_F(PrivacyShieldStoreTest, emptyDefaultsAndPersistedSwitches) {
    {
        PrivacyShieldStore store(defaults, center);
        EXPECT_FALSE(store.isActive());
        EXPECT_TRUE(store.blurThumbnails());
        EXPECT_TRUE(store.maskPaths());
        EXPECT_TRUE(store.redactSensitiveText());
        EXPECT_TRUE(store.maskTitles());
        EXPECT_TRUE(store.hideGhostFolders());
        EXPECT_TRUE(store.transientClipboard());
        EXPECT_TRUE(store.hideVisualSearchPreviews());
        EXPECT_TRUE(store.strictThumbnailCloaking());
        EXPECT_TRUE(store.cloakedFolderPaths().isEmpty());
        EXPECT_TRUE(defaults.persistentValues().empty()) << "loading writes nothing";
        store.setMaskTitles(false);
        store.setIsActive(true);
    }
    // Values survive a restart; coerced readings of other stored types.
    defaults.setText("privacyShieldBlurThumbnails", "abc");
    defaults.setInteger("privacyShieldMaskPaths", 0);
    defaults.setValue("privacyShieldCloakedFolders", nlohmann::json{1, 2});
    {
        PrivacyShieldStore store(defaults, center);
        EXPECT_TRUE(store.isActive());
        EXPECT_FALSE(store.maskTitles());
        EXPECT_FALSE(store.blurThumbnails());
        EXPECT_FALSE(store.maskPaths());
        EXPECT_TRUE(store.cloakedFolderPaths().isEmpty());
        store.resetToDefaults();
        EXPECT_TRUE(store.maskTitles());
        EXPECT_TRUE(store.isActive());
    }
    defaults.remove("privacyShieldMaskTitles");
    EXPECT_TRUE(PrivacyShieldStore(defaults, center).maskTitles());
}

TEST_F(PrivacyShieldStoreTest, assigningActivePostsEveryTimeButSignalsOnlyChanges) {
    PrivacyShieldStore store(defaults, center);
    std::vector<QVariant> objects;
    ObserverToken token = center.addObserver(CoreNotifications::privacyShieldDidChange,
                                             [&](const QString&, const NotificationCenter::Payload& payload) {
                                                 objects.push_back(payload.value(CoreNotifications::objectKey));
                                             });
    auto changes = countSignals(store, &PrivacyShieldStore::isActiveChanged);
    store.setIsActive(false);
    EXPECT_EQ(defaults.boolValue("privacyShieldActive"), false);
    store.setIsActive(true);
    store.setIsActive(true);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_FALSE(objects[0].toBool());
    EXPECT_TRUE(objects[2].toBool());
    EXPECT_EQ(objects[2].metaType(), QMetaType::fromType<bool>());
    EXPECT_EQ(*changes, 1);
}

TEST_F(PrivacyShieldStoreTest, cloakedFoldersCoverTheirTrees) {
    PrivacyShieldStore store(defaults, center);
    auto changes = countSignals(store, &PrivacyShieldStore::cloakedFolderPathsChanged);
    store.toggleCloak("/Volumes/Work/Private/");
    EXPECT_TRUE(store.isCloaked("/Volumes/Work/Private"));
    EXPECT_EQ(defaults.stringArray("privacyShieldCloakedFolders"), QStringList{"/Volumes/Work/Private"});
    const std::pair<const char*, bool> cases[] = {
        {"/Volumes/Work/Private", true},
        {"/Volumes/Work/Private/", true},
        {"/Volumes/Work/Private/b.txt", true},
        {"/Volumes/Work/Private/a/b/c.txt", true},
        {"/Volumes/Work/Private2/b.txt", false},
        {"/Volumes/Work/Privat", false},
        {"/Volumes/Work", false},
    };
    for (auto [path, cloaked] : cases) EXPECT_EQ(store.isPathCloaked(path), cloaked) << path;
    store.toggleCloak("/Volumes/Work/Private");
    EXPECT_TRUE(store.cloakedFolderPaths().isEmpty());
    EXPECT_EQ(defaults.stringArray("privacyShieldCloakedFolders"), QStringList());
    store.setCloaked("/x", false);
    EXPECT_EQ(*changes, 2);
}

TEST_F(PrivacyShieldStoreTest, filesReachedThroughLinksAreStillCloaked) {
    const QString secret = folder.file("real/secret");
    folder.write("real/secret/a/photo.jpg", "x");
    ASSERT_TRUE(QFile::link(secret, folder.file("alias")));
    ASSERT_TRUE(QFile::link(folder.file("real"), folder.file("realLink")));
    PrivacyShieldStore store(defaults, center);
    // Cloaked through a link: the real path is covered too.
    store.setCloaked(folder.file("realLink/secret"), true);
    EXPECT_TRUE(store.isPathCloaked(secret + "/a/photo.jpg"));
    EXPECT_TRUE(store.isPathCloaked(folder.file("alias/a/photo.jpg")));
    EXPECT_TRUE(store.isPathCloaked(folder.file("real/secret/a/not-yet-there.txt")));
    EXPECT_TRUE(store.isPathCloaked(folder.file("real/./secret/a/../a/photo.jpg")));
    EXPECT_FALSE(store.isPathCloaked(folder.file("real/other.txt")));
}

// A search filters every row; the file system is asked once per folder and
// the answers hold until the cloaked folders change.
TEST_F(PrivacyShieldStoreTest, filtersResolveEachFolderOncePerShieldState) {
    folder.write("real/secret/a/photo.jpg", "x");
    folder.write("open/notes.txt", "x");
    ASSERT_TRUE(QFile::link(folder.file("real/secret"), folder.file("alias")));
    PrivacyShieldStore store(defaults, center);
    store.setCloaked(folder.file("real/secret"), true);
    QList<SearchHit> hits;
    for (int i = 0; i < 200; ++i) {
        hits << hit(folder.file(QStringLiteral("open/file%1.txt").arg(i)));
        hits << hit(folder.file(QStringLiteral("alias/a/file%1.txt").arg(i)));
        hits << hit(folder.file(QStringLiteral("real/secret/a/file%1.txt").arg(i)));
    }
    const quint64 before = store.folderResolutions();
    QList<SearchHit> visible = store.visibleSearchHits(hits, true);
    ASSERT_EQ(visible.size(), 200);
    for (const SearchHit& row : visible) EXPECT_TRUE(row.path.startsWith(folder.file("open/"))) << row.path.toStdString();
    EXPECT_LE(store.folderResolutions() - before, 2u);  // "open" and "alias/a"; the rest matched as written
    // The next search asks nothing; a change of the cloaked folders starts afresh.
    const quint64 settled = store.folderResolutions();
    EXPECT_EQ(store.visibleSearchHits(hits, true).size(), 200);
    EXPECT_EQ(store.folderResolutions(), settled);
    store.setCloaked(folder.file("open"), true);
    EXPECT_TRUE(store.visibleSearchHits(hits, true).isEmpty());
    EXPECT_GT(store.folderResolutions(), settled);
    store.setCloaked(folder.file("open"), false);
    store.setCloaked(folder.file("real/secret"), false);
    EXPECT_EQ(store.visibleSearchHits(hits, true).size(), hits.size());
}

// The settings call their observers at once; one that reads the store while
// the folders change must not wait for the store's lock.
TEST_F(PrivacyShieldStoreTest, settingsObserversMayReadTheStore) {
    PrivacyShieldStore store(defaults, center);
    QList<QSet<QString>> seen;
    const int token = defaults.addObserver([&](const QString& key) {
        if (key == store.key) seen << store.cloakedFolderPaths();
    });
    store.setCloaked("/home/u/Private", true);
    store.toggleCloak("/home/u/Other");
    store.setCloakedFolderPaths({});
    defaults.removeObserver(token);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], QSet<QString>{"/home/u/Private"});
    EXPECT_EQ(seen[1], (QSet<QString>{"/home/u/Private", "/home/u/Other"}));
    EXPECT_TRUE(seen[2].isEmpty());
}

TEST_F(PrivacyShieldStoreTest, filtersRespectTheSwitches) {
    PrivacyShieldStore store(defaults, center);
    store.setCloaked("/home/u/Private", true);
    const QList<SearchHit> hits{hit("/home/u/a.txt"), hit("/home/u/Private/b.txt"), hit("/home/u/c.txt")};
    EXPECT_EQ(paths(store.visibleSearchHits(hits, true)), (QStringList{"/home/u/a.txt", "/home/u/c.txt"}));
    EXPECT_EQ(paths(store.visibleSearchHits(hits, false)), paths(hits));
    EXPECT_FALSE(store.isItemVisible("/home/u/Private/b.txt", true));
    EXPECT_TRUE(store.isItemVisible("/home/u/Private/b.txt", false));
    const QList<QString> names{"/home/u/Private/x", "/home/u/y"};
    EXPECT_EQ(store.visiblePaths<QString>(names, true, [](const QString& p) { return p; }), QList<QString>{"/home/u/y"});
    store.setHideGhostFolders(false);
    EXPECT_EQ(paths(store.visibleSearchHits(hits, true)), paths(hits));
    EXPECT_TRUE(store.isItemVisible("/home/u/Private/b.txt", true));
}

TEST_F(PrivacyShieldStoreTest, filtersRunOnOtherThreadsWhileFoldersChange) {
    PrivacyShieldStore store(defaults, center);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load()) {
            (void)store.isActive();
            (void)store.isPathCloaked("/a/b/c");
        }
    });
    for (int i = 0; i < 50; ++i) {
        store.toggleCloak(QStringLiteral("/a/%1").arg(i % 3));
        store.setIsActive(i % 2 == 0);
    }
    stop = true;
    reader.join();
    EXPECT_FALSE(store.isActive());
}

} // namespace
