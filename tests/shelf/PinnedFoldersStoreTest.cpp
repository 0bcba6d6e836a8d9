// The pinned move-target folders: pinning rules, the stored array, what a
// restart drops, and the destinations offered with the default folders.
#include "Platform/UserDefaults.h"
#include "shelf/PinnedFoldersStore.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Exercises the pinned target folders on real scratch directories and a settings file beside them.
// Each test makes a store over the defaults in Folders, changes it, and reads back both the
// store's answers and the stored array. The directory has to be declared before the defaults,
// whose file lies in it.
struct Folders {
    QTemporaryDir dir;
    UserDefaults defaults{QStringLiteral("PinnedFoldersTest"), dir.filePath(QStringLiteral("defaults"))};
    QString make(const QString& name) {
        QDir().mkpath(dir.filePath(name));
        return dir.filePath(name);
    }
    // The marker tells a key that was never written from one that holds an empty array.
    QStringList stored() const { return defaults.stringArray(PinnedFoldersStore::key).value_or(QStringList{"<none>"}); }
};
} // namespace

TEST(PinnedFoldersStore, PinningRules) {
    Folders f;
    PinnedFoldersStore store(f.defaults);
    const QString a = f.make("a"), b = f.make("b");
    QFile file(f.dir.filePath("file.txt"));
    file.open(QIODevice::WriteOnly);
    EXPECT_TRUE(store.pin(a));
    // The same folder as above once the slash is removed, so nothing is added; the next two fail
    // because a file and a missing path are not folders.
    EXPECT_FALSE(store.pin(a + QStringLiteral("/")));
    EXPECT_FALSE(store.pin(f.dir.filePath("file.txt")));
    EXPECT_FALSE(store.pin(f.dir.filePath("missing")));
    // Stored in cleaned form, as plain b.
    EXPECT_TRUE(store.pin(f.dir.filePath("a/../b")));
    EXPECT_TRUE(store.isPinned(b));
    EXPECT_EQ(f.stored(), (QStringList{a, b}));
    store.unpin(f.dir.filePath("c"));  // not pinned: rewrites the same array
    EXPECT_EQ(f.stored(), (QStringList{a, b}));
    store.togglePin(a);
    EXPECT_EQ(f.stored(), QStringList{b});
    store.clearAll();
    EXPECT_EQ(f.stored(), QStringList{});  // an empty array, not a missing key
}

TEST(PinnedFoldersStore, VanishedFoldersLeaveTheTargetsAtOnceAndTheListAtTheNextStart) {
    Folders f;
    const QString a = f.make("a"), b = f.make("b");
    {
        PinnedFoldersStore store(f.defaults);
        store.pin(a);
        store.pin(b);
        QDir(a).removeRecursively();
        // Targets are checked against the disk on each call, while the list of pins keeps the
        // vanished folder.
        EXPECT_FALSE(store.allTargetFolders().contains(a));
        EXPECT_EQ(store.pinnedFolders(), (QStringList{a, b}));
    }
    // The first store is gone by now; this one reads the same defaults and drops a as it loads.
    PinnedFoldersStore again(f.defaults);
    EXPECT_EQ(again.pinnedFolders(), QStringList{b});
}

TEST(PinnedFoldersStore, PinnedDefaultFoldersAreOfferedOnceAmongThePins) {
    Folders f;
    // The user's folders named by a user-dirs file of the test's own.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QString config = f.make("config");
    const QString downloads = f.make("dl"), desktop = f.make("desk"), documents = f.make("docs");
    // QStandardPaths looks for this file in the folder named by XDG_CONFIG_HOME.
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_DOWNLOAD_DIR=\"%1\"\nXDG_DESKTOP_DIR=\"%2\"\nXDG_DOCUMENTS_DIR=\"%3\"\n")
                   .arg(downloads, desktop, documents)
                   .toUtf8());
    dirs.close();
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    EXPECT_EQ(PinnedFoldersStore::defaultQuickTargets(), (QStringList{downloads, desktop, documents}));
    PinnedFoldersStore store(f.defaults);
    const QString mine = f.make("mine");
    store.pin(mine);
    store.pin(downloads);
    // Pins come first in their own order, then the defaults not yet listed, so downloads appears
    // once, at its place as a pin.
    EXPECT_EQ(store.allTargetFolders(), (QStringList{mine, downloads, desktop, documents}));
    QDir(documents).removeRecursively();
    EXPECT_EQ(store.allTargetFolders(), (QStringList{mine, downloads, desktop}));
    // The variable belongs to the whole process and would affect later tests. A null value means
    // it was not set before, so it is removed, not left empty.
    if (savedConfig.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", savedConfig);
}
