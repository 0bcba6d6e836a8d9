// The duplicate cleaner's model: the derived queue, selection repair, the
// summary texts, and trash, clean-all, undo and dismiss over fake files and
// over real ones in a scratch Trash (the same file reached by two paths is
// never trashed).
#include "support/TestSupport.h"

#include "workflows/duplicates/DuplicateCacheFile.h"
#include "workflows/duplicates/DuplicateCleanerModel.h"
#include "workflows/duplicates/DuplicateCleanerStates.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>

namespace {

DuplicateItem item(std::int64_t id, const QString& path, std::int64_t size = 20000, double modified = 0) {
    return {id, path, size, modified, std::nullopt, std::nullopt};
}

// A look-alike group here has its keeper chosen (the first file), so that
// its other copies are marked for the Trash as an exact group's are; an
// unchosen one marks none (DuplicateScanStoreTest).
DuplicateGroup group(const QString& id, std::vector<DuplicateItem> files,
                     DuplicateGroup::MatchKind kind = DuplicateGroup::MatchKind::exact) {
    std::optional<std::int64_t> chosen;
    if (kind == DuplicateGroup::MatchKind::perceptual && !files.empty()) chosen = files.front().id;
    return {id, kind, 1.0, std::move(files), chosen};
}

// Files that exist in memory: a path's facts, its bytes' token, and the Trash.
class FakeFiles : public DuplicateFileOps {
public:
    struct File {
        std::int64_t size;
        double modified;
        int content;
        std::uint64_t inode;
    };
    std::mutex lock;
    std::map<QString, File> files;
    std::map<QString, File> trashed;
    std::set<QString> refuseTrash;
    std::set<QString> refuseRestore;
    std::uint64_t nextInode = 1;

    void add(const QString& path, std::int64_t size, int content, double modified = 0) {
        std::lock_guard guard(lock);
        files[path] = {size, modified, content, nextInode++};
    }
    std::optional<Facts> facts(const QString& path) override {
        std::lock_guard guard(lock);
        const auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return Facts{found->second.size, found->second.modified, {1, found->second.inode}, true};
    }
    bool identical(const QString& a, const QString& b, std::int64_t) override {
        std::lock_guard guard(lock);
        return files.count(a) && files.count(b) && files[a].content == files[b].content;
    }
    std::optional<QString> trash(const QString& path) override {
        std::lock_guard guard(lock);
        if (refuseTrash.count(path) || !files.count(path)) return std::nullopt;
        const QString where = "/Trash/files/" + QString::number(trashed.size()) + QFileInfo(path).fileName();
        trashed[where] = files[path];
        files.erase(path);
        return where;
    }
    bool exists(const QString& path) override {
        std::lock_guard guard(lock);
        return files.count(path) > 0;
    }
    bool makeFolder(const QString&) override { return true; }
    bool restore(const QString& trashedPath, const QString& destination) override {
        std::lock_guard guard(lock);
        if (refuseRestore.count(trashedPath) || !trashed.count(trashedPath) || files.count(destination)) return false;
        files[destination] = trashed[trashedPath];
        trashed.erase(trashedPath);
        return true;
    }
    std::set<QString> clonable;
    CloneResult clone(const QString&, const QString& duplicate) override {
        std::lock_guard guard(lock);
        if (!clonable.count(duplicate))
            return {0, QString("Files reside on different file systems (devices 1 vs 2); a clone needs both files on "
                               "the same file system."), true};
        return {files[duplicate].size, std::nullopt};
    }
};

struct Rig {
    TempFolder folder;
    std::shared_ptr<FakeFiles> files = std::make_shared<FakeFiles>();
    std::unique_ptr<DuplicateScanStore> store;
    std::unique_ptr<DuplicateCleanerModel> model;
    std::vector<DuplicateCleanerModel::Toast> toasts;
    std::set<QString> cloaked;
    DuplicateCleanerModel::Environment environment;

    explicit Rig(std::vector<DuplicateGroup> groups, std::shared_ptr<DuplicateFileOps> ops = nullptr) {
        DuplicateCacheFile::Payload payload;
        payload.lastScanDate = 1'800'000'000;
        payload.groups = std::move(groups);
        QFile cache(folder.file("duplicate_cache.json"));
        EXPECT_TRUE(cache.open(QIODevice::WriteOnly));
        cache.write(DuplicateCacheFile::encode(payload));
        cache.close();
        DuplicateScanStore::Options options;
        options.directory = folder.path();
        // The store looks for files where the cleaner keeps them.
        if (!ops) options.exists = [files = files](const QString& path) { return files->exists(path); };
        store = std::make_unique<DuplicateScanStore>(options);
        environment.files = ops ? ops : std::static_pointer_cast<DuplicateFileOps>(files);
        environment.toast = [this](const DuplicateCleanerModel::Toast& toast) { toasts.push_back(toast); };
        environment.isCloaked = [this](const QString& path) {
            for (const QString& folderPath : cloaked)
                if (path.startsWith(folderPath + "/")) return true;
            return false;
        };
        environment.roots = [] { return QStringList{"/home/u/A", "/home/u/B", "/home/u/C", "/home/u/D"}; };
        model = std::make_unique<DuplicateCleanerModel>(*store, environment);
    }
    void waitForOperation() {
        QSignalSpy finished(model.get(), &DuplicateCleanerModel::operationFinished);
        if (!model->isOperating()) return;
        ASSERT_TRUE(finished.wait(20000));
    }
    QString lastToast() const { return toasts.empty() ? QString() : toasts.back().message; }
};

std::vector<QString> ids(const std::vector<DuplicateGroup>& groups) {
    std::vector<QString> out;
    for (const DuplicateGroup& g : groups) out.push_back(g.id);
    return out;
}

} // namespace

TEST(DuplicateCleanerModel, DerivedQueueFiltersSortsAndCounts) {
    Rig rig({
        group("tiny", {item(1, "/x/a.txt", 9999), item(2, "/x/b.txt", 9999)}),
        group("edge", {item(3, "/x/c.txt", 10000, 5), item(4, "/x/d.txt", 10000, 9)}),
        group("photos", {item(5, "/home/u/Photos/one.jpg", 30000, 1), item(6, "/home/u/Other/two.jpg", 30000, 2),
                         item(7, "/home/u/Other/three.jpg", 30000, 3)}),
        group("alike", {item(8, "/p/a.png", 50000), item(9, "/p/b.png", 40000)}, DuplicateGroup::MatchKind::perceptual),
        group("video", {item(10, "/v/Zeta.mp4", 40000, 20), item(11, "/v/zeta copy.mp4", 40000, 30)}),
    });
    DuplicateCleanerModel& model = *rig.model;
    const auto& snapshot = model.derived();
    EXPECT_EQ(ids(snapshot.filteredGroups), (std::vector<QString>{"edge", "photos", "alike", "video"}));
    EXPECT_EQ(snapshot.smallFilesCount, 1) << "9,999 is tiny, 10,000 is not";
    EXPECT_EQ(snapshot.exactGroupsCount, 4);
    EXPECT_EQ(snapshot.perceptualGroupsCount, 1);
    EXPECT_EQ(snapshot.visibleExactFilesToCleanCount, 4) << "the hidden tiny group's copy is not counted";

    struct Case {
        const char* name;
        std::function<void(DuplicateCleanerModel&)> set;
        std::vector<QString> expected;
        int activeFilters;
    };
    const std::vector<Case> cases = {
        {"search of spaces is none", [](auto& m) { m.setSearchQuery("   "); }, {"edge", "photos", "alike", "video"}, 0},
        {"search matches a folder, any case", [](auto& m) { m.setSearchQuery("PHOTOS"); }, {"photos"}, 1},
        {"exact only", [](auto& m) { m.setFilter(DuplicateFilter::exact); }, {"edge", "photos", "video"}, 0},
        {"videos", [](auto& m) { m.setMediaFilter(DuplicateMediaFilter::videos); }, {"video"}, 1},
        {"most copies", [](auto& m) { m.setSortOrder(DuplicateSortOrder::mostCopies); },
         {"photos", "alike", "video", "edge"}, 1},
        {"newest", [](auto& m) { m.setSortOrder(DuplicateSortOrder::newest); }, {"video", "edge", "photos", "alike"}, 1},
        {"name", [](auto& m) { m.setSortOrder(DuplicateSortOrder::name); }, {"alike", "edge", "photos", "video"}, 1},
        {"small files shown", [](auto& m) { m.setShowSmallFiles(true); }, {"tiny", "edge", "photos", "alike", "video"}, 1},
    };
    for (const Case& c : cases) {
        model.setFilter(DuplicateFilter::all);
        model.resetFilters();
        c.set(model);
        EXPECT_EQ(ids(model.derived().filteredGroups), c.expected) << c.name;
        EXPECT_EQ(model.activeFilterCount(), c.activeFilters) << c.name;
    }
    // A tiny group hidden by the search is not counted.
    model.resetFilters();
    model.setSearchQuery("zeta");
    EXPECT_EQ(model.derived().smallFilesCount, 0);
    model.resetFilters();

    // Summary and folder scope.
    EXPECT_EQ(model.duplicatesSummary().value_or(""), "4 groups · 150 KB can be freed");
    EXPECT_EQ(model.folderScopeText(), "A, B and 2 more");

    // Cloaking: a two-file group with one cloaked file leaves; a three-file
    // group keeps two.
    rig.cloaked = {"/home/u/Photos", "/v"};
    model.setSearchQuery("x");
    model.setSearchQuery("");
    EXPECT_EQ(ids(model.derived().filteredGroups), (std::vector<QString>{"edge", "photos", "alike"}));
    EXPECT_EQ(model.derived().filteredGroups[1].files.size(), 2u);
}

// The texts that bring back hidden tiny groups carry the number of tiny
// groups (not of their files): with three files in each, one group gives 1
// and two give 2, on the only-tiny screen's button and in the More menu,
// whose toggle is named for the tiny files it shows.
TEST(DuplicateCleanerModel, TinyGroupTextsCarryTheCountOfTinyGroups) {
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "Show 1 Tiny Group", "Show 1 Tiny File (< 10 KB)"},
        {2, "Show 2 Tiny Groups", "Show 2 Tiny Files (< 10 KB)"},
    };
    for (const auto& [count, button, menu] : cases) {
        std::vector<DuplicateGroup> groups;
        for (int g = 0; g < count; ++g) {
            std::vector<DuplicateItem> files;
            for (int f = 0; f < 3; ++f)
                files.push_back(item(g * 3 + f + 1, QString("/x/icon-%1-%2.png").arg(g).arg(f), 3000));
            groups.push_back(group(QString("tiny%1").arg(g), files));
        }
        Rig rig(groups);
        ASSERT_EQ(rig.model->derived().smallFilesCount, count);
        ASSERT_EQ(rig.model->phase(), DuplicateCleanerModel::Phase::onlyTiny);
        const auto screen = DuplicateCleanerStates::screen(*rig.model, {});
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->content.actionTitle.value_or(QString()), button);
        EXPECT_EQ(DuplicateCleanerStates::tinyGroupsMenuTitle(*rig.model), menu);
        rig.model->setShowSmallFiles(true);
        EXPECT_EQ(DuplicateCleanerStates::tinyGroupsMenuTitle(*rig.model), "Hide Tiny Files (< 10 KB)");
    }
}

// The name order: letter case aside and digits by value, whatever the
// locale's collator does by default; a new keeper's name takes its place at
// once, and the totals match the lists they stand for.
TEST(DuplicateCleanerModel, NameOrderIsNumericIgnoresCaseAndFollowsTheKeeper) {
    Rig rig({
        group("ten", {item(1, "/a/IMG_10.jpg", 30000, 1), item(2, "/b/zz.jpg", 30000, 2)}),
        group("nine", {item(3, "/a/img_9.jpg", 30000, 1), item(4, "/b/img_9.jpg", 30000, 2)}),
        group("hundred", {item(5, "/a/Img_100.jpg", 30000, 1), item(6, "/b/Img_100.jpg", 30000, 2)}),
        group("apple", {item(7, "/a/apple.jpg", 30000, 1), item(8, "/b/apple.jpg", 30000, 2),
                        item(9, "/c/apple.jpg", 20000, 3)}),
    });
    DuplicateCleanerModel& model = *rig.model;
    model.setSortOrder(DuplicateSortOrder::name);
    EXPECT_EQ(ids(model.derived().filteredGroups), (std::vector<QString>{"apple", "nine", "ten", "hundred"}));
    // The newer copy "zz.jpg" becomes the keeper of "ten": it sorts last now.
    rig.store->setCustomKeeper("ten", 2);
    EXPECT_EQ(ids(model.derived().filteredGroups), (std::vector<QString>{"apple", "nine", "hundred", "ten"}));
    // Two keepers in "apple": one copy of 20,000 bytes to trash.
    const DuplicateGroup apple = model.derived().filteredGroups[0];
    rig.store->toggleKeeper(8, apple);
    const DuplicateScanStore::TrashTotals totals = rig.store->trashTotals(model.derived().filteredGroups[0]);
    EXPECT_EQ(totals.count, 1);
    EXPECT_EQ(totals.bytes, 20000);
    EXPECT_EQ(rig.store->filesToTrash(model.derived().filteredGroups[0]).size(), 1u);
    EXPECT_EQ(rig.store->reclaimable(model.derived().filteredGroups[0]), 20000);
    EXPECT_EQ(model.derived().filteredReclaimableBytes, 20000 + 30000 * 3);
}

TEST(DuplicateCleanerModel, SelectionRepairAndOrderedFiles) {
    Rig rig({
        group("a", {item(1, "/a/1", 20000, 1), item(2, "/a/2", 20000, 2)}),
        group("b", {item(3, "/b/Photos/1.jpg", 20000, 1), item(4, "/b/2.jpg", 20000, 2)}),
    });
    DuplicateCleanerModel& model = *rig.model;
    EXPECT_EQ(model.selectedGroup()->id, "a");
    model.selectGroup("b");
    EXPECT_EQ(model.focusedFileID(), 3) << "the keeper";
    model.setSearchQuery("/a");
    EXPECT_EQ(model.selectedGroup()->id, "a") << "a hidden focus falls back";
    model.ensureValidSelection();
    EXPECT_EQ(model.focusedGroupID(), "a");
    EXPECT_EQ(model.focusedFileID(), 1);
    model.setSearchQuery("nothing matches");
    model.ensureValidSelection();
    EXPECT_FALSE(model.focusedGroupID());
    EXPECT_FALSE(model.selectedGroup());
    EXPECT_FALSE(model.duplicatesSummary());
    model.setSearchQuery("");

    // A chosen second keeper lists first; a kept focused file is no candidate.
    const DuplicateGroup a = model.derived().filteredGroups[0];
    rig.store->setCustomKeeper("a", 2);
    const auto ordered = model.orderedFiles(a);
    EXPECT_EQ(ordered[0].id, 2);
    model.focusFile(2);
    EXPECT_EQ(model.comparisonCandidate(ordered, {2})->id, 1);
    EXPECT_FALSE(model.comparisonCandidate(ordered, {1, 2}));
    model.moveSelection(5);
    EXPECT_EQ(model.selectedGroup()->id, "b");
    model.moveSelection(-5);
    EXPECT_EQ(model.selectedGroup()->id, "a");
}

TEST(DuplicateCleanerModel, TrashChecksEveryCopyAndUndoPutsThemBack) {
    Rig rig({group("g", {item(1, "/g/keep.txt", 20000, 1), item(2, "/g/b.txt", 20000, 2),
                         item(3, "/g/c.txt", 20000, 3), item(4, "/g/d.txt", 20000, 4)})});
    rig.files->add("/g/keep.txt", 20000, 7);
    rig.files->add("/g/b.txt", 20000, 7);
    rig.files->add("/g/c.txt", 20000, 8);  // edited since the scan
    rig.files->add("/g/d.txt", 20000, 7);
    DuplicateCleanerModel& model = *rig.model;
    model.trashSelected();
    EXPECT_TRUE(model.isOperating());
    model.trashSelected();  // ignored while one runs
    model.dismissGroup(*model.selectedGroup());  // ignored while one runs
    rig.waitForOperation();
    EXPECT_EQ(rig.lastToast(), "Moved 2 copies to Trash (40 KB)");
    ASSERT_EQ(rig.store->undoStack().size(), 1u);
    EXPECT_EQ(rig.store->undoStack()[0].description, "Moved 2 copies to Trash");
    ASSERT_EQ(rig.store->duplicateGroups().size(), 1u);
    EXPECT_EQ(rig.store->duplicateGroups()[0].files.size(), 2u) << "the edited copy stays";
    EXPECT_TRUE(rig.files->exists("/g/c.txt"));

    // Someone writes a new file where b.txt was: undo never overwrites it.
    rig.files->add("/g/b.txt", 5, 99);
    const auto undo = rig.toasts.back().action;
    undo();
    rig.waitForOperation();
    EXPECT_EQ(rig.lastToast(), "Restored 2 files from Trash");
    EXPECT_TRUE(rig.files->exists("/g/b (Restored).txt"));
    EXPECT_TRUE(rig.files->exists("/g/d.txt"));
    EXPECT_TRUE(rig.store->undoStack().empty());
    ASSERT_EQ(rig.store->duplicateGroups().size(), 1u);
    EXPECT_EQ(rig.store->duplicateGroups()[0].files.size(), 4u);
    // The toast's Undo of an entry that is gone does nothing more.
    undo();
    EXPECT_FALSE(model.isOperating());
}

// The toast's Undo, the page's Ctrl+Z and the bottom bar's Undo are one
// entry of the page's history, which lives with the store: a toast still
// undoes its trash after the page was made anew, and the entry is gone for
// the keys after it.
TEST(DuplicateCleanerModel, TheToastsUndoIsThePagesEntryAndOutlivesThePage) {
    Rig rig({group("g", {item(1, "/g/keep.txt", 20000, 1), item(2, "/g/copy.txt", 20000, 2)})});
    rig.files->add("/g/keep.txt", 20000, 7);
    rig.files->add("/g/copy.txt", 20000, 7);
    const DuplicateGroup chosen = *rig.model->selectedGroup();
    rig.model->trashSingleFile(chosen.files[1], chosen);
    rig.waitForOperation();
    ASSERT_FALSE(rig.files->exists("/g/copy.txt"));
    EXPECT_EQ(rig.store->undoHistory().undoTitle(), "Undo Move to Trash");
    const auto undo = rig.toasts.back().action;
    ASSERT_TRUE(undo);

    // Leaving the page and coming back makes it anew over the same store.
    rig.model = std::make_unique<DuplicateCleanerModel>(*rig.store, rig.environment);
    undo();
    rig.waitForOperation();
    EXPECT_TRUE(rig.files->exists("/g/copy.txt")) << "the toast's Undo left the copy in the Trash";
    EXPECT_EQ(rig.lastToast(), "Restored 1 file from Trash");
    EXPECT_TRUE(rig.store->undoStack().empty());
    EXPECT_FALSE(rig.store->undoHistory().canUndo());
}

TEST(DuplicateCleanerModel, TrashFailuresAndTheirToasts) {
    struct Case {
        const char* name;
        DuplicateGroup::MatchKind kind;
        bool keeperGone;
        bool refuse;
        QString toast;
    };
    const std::vector<Case> cases = {
        {"look-alike keeper deleted", DuplicateGroup::MatchKind::perceptual, true, false,
         "Files changed since scanning. Scan again before moving to Trash."},
        {"every trash call fails", DuplicateGroup::MatchKind::perceptual, false, true,
         "Could not move duplicates to Trash. Check folder permissions."},
    };
    for (const Case& c : cases) {
        Rig rig({group("g", {item(1, "/g/a.jpg", 20000, 1), item(2, "/g/b.jpg", 20000, 2)}, c.kind)});
        if (!c.keeperGone) rig.files->add("/g/a.jpg", 20000, 1, 1);
        rig.files->add("/g/b.jpg", 20000, 2, 2);
        if (c.refuse) rig.files->refuseTrash.insert("/g/b.jpg");
        rig.model->trashSelected();
        rig.waitForOperation();
        EXPECT_EQ(rig.lastToast(), c.toast) << c.name;
        EXPECT_TRUE(rig.store->undoStack().empty()) << c.name;
        EXPECT_TRUE(rig.files->exists("/g/b.jpg")) << c.name;
    }
    // Of two copies the Trash takes one: the toast names the one that went
    // and says the other failed; that one stays in its place and in the group.
    Rig partly({group("g", {item(1, "/g/a.txt", 20000, 1), item(2, "/g/b.txt", 20000, 2), item(3, "/g/c.txt", 20000, 3)})});
    for (const char* path : {"/g/a.txt", "/g/b.txt", "/g/c.txt"}) partly.files->add(path, 20000, 1);
    partly.files->refuseTrash.insert("/g/c.txt");
    partly.model->trashSelected();
    partly.waitForOperation();
    EXPECT_EQ(partly.lastToast(), "Moved \"b.txt\" to Trash (20 KB) · 1 failed");
    EXPECT_TRUE(partly.files->exists("/g/c.txt"));
    EXPECT_FALSE(partly.files->exists("/g/b.txt"));
    ASSERT_EQ(partly.store->duplicateGroups().size(), 1u);
    EXPECT_EQ(partly.store->duplicateGroups()[0].files.size(), 2u);

    // A look-alike copy whose size changed since the scan stays.
    Rig changed({group("g", {item(1, "/g/a.jpg", 20000, 1), item(2, "/g/b.jpg", 20000, 2)},
                       DuplicateGroup::MatchKind::perceptual)});
    changed.files->add("/g/a.jpg", 20000, 1, 1);
    changed.files->add("/g/b.jpg", 25000, 2, 2);
    changed.model->trashSelected();
    changed.waitForOperation();
    EXPECT_TRUE(changed.files->exists("/g/b.jpg"));
}

TEST(DuplicateCleanerModel, CleanAllDismissAndKeepers) {
    Rig rig({
        group("one", {item(1, "/o/1", 20000, 1), item(2, "/o/2", 20000, 2)}),
        group("two", {item(3, "/t/1", 30000, 1), item(4, "/t/2", 30000, 2), item(5, "/t/3", 30000, 3)}),
        group("alike", {item(6, "/p/1.jpg", 20000), item(7, "/p/2.jpg", 20000)}, DuplicateGroup::MatchKind::perceptual),
    });
    rig.files->add("/o/1", 20000, 1);
    rig.files->add("/o/2", 20000, 1);
    rig.files->add("/t/1", 30000, 2);
    rig.files->add("/t/2", 30000, 2);
    rig.files->add("/t/3", 30000, 3);  // changed
    rig.model->cleanAllExactDuplicates();
    rig.waitForOperation();
    EXPECT_EQ(rig.lastToast(), "Moved 2 identical copies to Trash (50 KB freed on empty) · 1 skipped (changed)");
    ASSERT_EQ(rig.store->undoStack().size(), 1u);
    EXPECT_EQ(rig.store->undoStack()[0].description, "Cleaned 2 identical duplicate files");
    EXPECT_EQ(rig.store->undoStack()[0].snapshotGroups.size(), 2u);

    // Dismiss, then the toast's Undo brings the group back.
    const DuplicateGroup alike = rig.store->duplicateGroups().back();
    rig.model->dismissGroup(alike);
    EXPECT_EQ(rig.lastToast(), "Kept all copies in \"1.jpg\"");
    EXPECT_EQ(rig.store->ignoredGroupKeys().size(), 1u);
    rig.toasts.back().action();
    EXPECT_EQ(rig.lastToast(), "Brought back skipped duplicate group");
    EXPECT_TRUE(rig.store->ignoredGroupKeys().empty());
    EXPECT_EQ(rig.model->focusedGroupID(), "alike");

    // The last keeper cannot be toggled off.
    rig.model->toggleTileKeeper(alike.files[0], alike);
    EXPECT_EQ(rig.lastToast(), "Keep at least one copy safe in this group");
    rig.model->keepOnlyFile(7, "alike");
    EXPECT_EQ(rig.store->customKeepers().at("alike"), 7);
    EXPECT_EQ(rig.model->focusedFileID(), 7);
}

// The keeper the user chose survives an undo of the action that emptied its
// group: a second clean-up after the undo trashes the same copies as the
// first, never the one kept (a single keeper, two kept together, and a
// dismissed group brought back).
TEST(DuplicateCleanerModel, UndoKeepsTheKeeperChoicesOfTheGroupsItBringsBack) {
    Rig rig({
        group("single", {item(1, "/s/1", 20000, 1), item(2, "/s/2", 20000, 2), item(3, "/s/3", 20000, 3)}),
        group("pair", {item(4, "/p/1", 30000, 1), item(5, "/p/2", 30000, 2), item(6, "/p/3", 30000, 3),
                       item(7, "/p/4", 30000, 4)}),
    });
    for (const char* path : {"/s/1", "/s/2", "/s/3"}) rig.files->add(path, 20000, 1);
    for (const char* path : {"/p/1", "/p/2", "/p/3", "/p/4"}) rig.files->add(path, 30000, 2);
    rig.model->keepOnlyFile(3, "single");
    rig.model->keepOnlyFile(6, "pair");
    for (const DuplicateGroup& shown : rig.store->duplicateGroups())
        if (shown.id == "pair") rig.model->toggleTileKeeper(item(7, "/p/4", 30000, 4), shown);
    ASSERT_EQ(rig.store->multiKeepers().count("pair"), 1u);
    ASSERT_EQ(rig.store->multiKeepers().at("pair"), (std::set<std::int64_t>{6, 7}));
    auto kept = [&] {
        return rig.files->exists("/s/3") && rig.files->exists("/p/3") && rig.files->exists("/p/4");
    };

    rig.model->cleanAllExactDuplicates();
    rig.waitForOperation();
    ASSERT_TRUE(kept());
    EXPECT_TRUE(rig.store->duplicateGroups().empty());
    rig.toasts.back().action();
    rig.waitForOperation();
    ASSERT_EQ(rig.store->duplicateGroups().size(), 2u);
    ASSERT_EQ(rig.store->customKeepers().count("single"), 1u) << "the keeper choice was forgotten";
    EXPECT_EQ(rig.store->customKeepers().at("single"), 3);
    ASSERT_EQ(rig.store->multiKeepers().count("pair"), 1u) << "the keepers kept together were forgotten";
    EXPECT_EQ(rig.store->multiKeepers().at("pair"), (std::set<std::int64_t>{6, 7}));
    rig.model->cleanAllExactDuplicates();
    rig.waitForOperation();
    EXPECT_TRUE(kept()) << "the second clean-up trashed a copy the user kept";
    EXPECT_FALSE(rig.files->exists("/s/1"));
    EXPECT_FALSE(rig.files->exists("/p/2"));

    Rig dismissed({group("d", {item(1, "/d/1", 20000, 1), item(2, "/d/2", 20000, 2)})});
    dismissed.model->keepOnlyFile(2, "d");
    const DuplicateGroup skipped = dismissed.store->duplicateGroups()[0];
    dismissed.model->dismissGroup(skipped);
    dismissed.toasts.back().action();
    ASSERT_EQ(dismissed.store->duplicateGroups().size(), 1u);
    ASSERT_EQ(dismissed.store->customKeepers().count("d"), 1u) << "the keeper choice was forgotten";
    EXPECT_EQ(dismissed.store->customKeepers().at("d"), 2);
}

// Clean-all offers and trashes only what the queue shows: a group hidden as
// tiny, by the kind filter or by the search is neither counted nor trashed,
// and the count the confirmation is built from is the toast's count.
TEST(DuplicateCleanerModel, CleanAllReachesOnlyTheGroupsTheQueueShows) {
    struct Case {
        const char* name;
        std::function<void(DuplicateCleanerModel&)> set;
        int offered;  // copies to trash the batch action is offered for
        QString toast;
    };
    const std::vector<Case> cases = {
        {"the only group is tiny", [](auto&) {}, 0, ""},
        {"tiny files shown", [](auto& m) { m.setShowSmallFiles(true); }, 1,
         "Moved 1 identical copy to Trash (9 KB freed on empty)"},
        {"look-alikes only", [](auto& m) {
             m.setShowSmallFiles(true);
             m.setFilter(DuplicateFilter::perceptual);
         }, 0, ""},
        {"the search hides it", [](auto& m) {
             m.setShowSmallFiles(true);
             m.setSearchQuery("elsewhere");
         }, 0, ""},
    };
    for (const Case& c : cases) {
        Rig rig({group("tiny", {item(1, "/x/a.txt", 9000, 1), item(2, "/x/b.txt", 9000, 2)}),
                 group("alike", {item(3, "/p/1.jpg", 20000), item(4, "/p/2.jpg", 20000)},
                       DuplicateGroup::MatchKind::perceptual)});
        rig.files->add("/x/a.txt", 9000, 1);
        rig.files->add("/x/b.txt", 9000, 1);
        c.set(*rig.model);
        const auto& snapshot = rig.model->derived();
        EXPECT_EQ(snapshot.visibleExactFilesToCleanCount, c.offered) << c.name;
        EXPECT_EQ(snapshot.visibleExactReclaimable > 0, c.offered > 0) << c.name;
        rig.model->cleanAllExactDuplicates();
        rig.waitForOperation();
        EXPECT_EQ(rig.lastToast(), c.toast) << c.name;
        EXPECT_EQ(int(rig.files->trashed.size()), c.offered) << c.name;
    }
}

TEST(DuplicateCleanerModel, RestoreNamesNeverReplace) {
    struct Case {
        QString original;
        std::set<QString> taken;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"/f/a.jpg", {}, "/f/a.jpg"},
        {"/f/a.jpg", {"/f/a.jpg"}, "/f/a (Restored).jpg"},
        {"/f/a.jpg", {"/f/a.jpg", "/f/a (Restored).jpg"}, "/f/a (Restored 2).jpg"},
        {"/f/README", {"/f/README"}, "/f/README (Restored)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DuplicateCleanerModel::restoreDestination(c.original, [&](const QString& p) { return c.taken.count(p) > 0; }),
                  c.expected);
}

TEST(DuplicateCleanerModel, RealFilesTheSameFileUnderTwoPathsIsNeverTrashed) {
    TempFolder disk;
    const QString keeper = disk.write("real/keeper.txt", QByteArray(20000, 'k'));
    const QString copy = disk.write("real/copy.txt", QByteArray(20000, 'k'));
    ASSERT_TRUE(QFile::link(disk.file("real"), disk.file("alias")));
    const QString sameFile = disk.file("alias/keeper.txt");
    const QString trash = disk.file("Trash");
    Rig rig({group("g", {item(1, keeper, 20000, 1), item(2, sameFile, 20000, 2), item(3, copy, 20000, 3)})},
            DuplicateFileOps::system(trash));
    rig.model->trashSelected();
    rig.waitForOperation();
    EXPECT_TRUE(QFile::exists(keeper)) << "the only data stays";
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(rig.lastToast(), "Moved \"copy.txt\" to Trash (20 KB)");
    EXPECT_EQ(QDir(trash + "/files").entryList(QDir::Files).size(), 1);

    // Undo with the old place free: back in place, no record left behind.
    rig.toasts.back().action();
    rig.waitForOperation();
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(QDir(trash + "/files").entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(trash + "/info").entryList(QDir::Files).isEmpty());
    QFile restored(copy);
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), QByteArray(20000, 'k'));
}

TEST(DuplicateCleanerModel, CloneConsolidationMergesWhatItCanAndLogsTheRest) {
    Rig rig({group("one", {item(1, "/o/keep", 20000, 1), item(2, "/o/b", 20000, 2), item(3, "/o/c", 20000, 3)}),
             group("two", {item(4, "/t/keep", 30000, 1), item(5, "/t/b", 30000, 2)})});
    for (const char* path : {"/o/keep", "/o/b", "/o/c", "/t/keep", "/t/b"}) rig.files->add(path, 20000, 1);
    rig.files->clonable = {"/o/b", "/o/c"};
    std::vector<QString> log;
    // One group: both copies merge, the group leaves the queue.
    rig.model->consolidateGroupWithClones(rig.store->duplicateGroups()[0]);
    rig.waitForOperation();
    EXPECT_EQ(rig.lastToast(), "Merged 2 copies on disk (saved 40 KB while keeping files)");
    ASSERT_EQ(rig.store->duplicateGroups().size(), 1u);
    // The other group's copy lies elsewhere: the toast says so in words,
    // the cloner's own text goes to the log.
    rig.model->consolidateGroupWithClones(rig.store->duplicateGroups()[0]);
    rig.waitForOperation();
    EXPECT_EQ(rig.lastToast(), "This volume can't share disk space between copies. Nothing was changed.");
    EXPECT_EQ(rig.store->duplicateGroups().size(), 1u);
    // A missing keeper is reported before anything else.
    {
        std::lock_guard guard(rig.files->lock);
        rig.files->files.erase("/t/keep");
    }
    rig.model->consolidateGroupWithClones(rig.store->duplicateGroups()[0]);
    EXPECT_EQ(rig.lastToast(), "Kept file is missing on disk");
    rig.model->consolidateExactWithClones();
    EXPECT_EQ(rig.lastToast(), "No identical files available to clone on this drive");
}

// On a file system without shared blocks (the temporary folder's, unless it
// clones) the real cloner's refusal reads as the volume's, both files kept.
TEST(DuplicateCleanerModel, TheRealClonerSaysTheVolumeCannotShareAndKeepsBothFiles) {
    TempFolder folder;
    const QString keeper = folder.file("keep.bin");
    const QString copy = folder.file("copy.bin");
    for (const QString& path : {keeper, copy}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(20000, 'k'));
    }
    Rig rig({group("real", {item(1, keeper, 20000, 1), item(2, copy, 20000, 2)})}, DuplicateFileOps::system(folder.file("Trash")));
    const DuplicateFileOps::CloneResult probe = DuplicateFileOps::system()->clone(keeper, copy);
    if (!probe.error) GTEST_SKIP() << "this file system clones";
    EXPECT_TRUE(probe.volumeCannotShare) << probe.error->toStdString();
    rig.model->consolidateGroupWithClones(rig.store->duplicateGroups()[0]);
    rig.waitForOperation();
    EXPECT_EQ(rig.lastToast(), "This volume can't share disk space between copies. Nothing was changed.");
    EXPECT_TRUE(QFileInfo::exists(keeper));
    EXPECT_TRUE(QFileInfo::exists(copy));
}

TEST(DuplicateCleanerModel, BulkKeepersChooseOldestNewestOrBestWithOneChange) {
    Rig rig({group("same", {item(1, "/s/1", 20000, 5), item(2, "/s/2", 20000, 5)}),
             group("spread", {item(3, "/p/1", 20000, 9), item(4, "/p/2", 20000, 1), item(5, "/p/3", 20000, 7)})});
    QSignalSpy custom(rig.store.get(), &DuplicateScanStore::customKeepersChanged);
    rig.model->keepInAllGroups(DuplicateCleanerModel::BulkKeeper::oldest);
    EXPECT_EQ(custom.count(), 1) << "one change for every group";
    EXPECT_EQ(rig.store->customKeepers().at("same"), 1) << "equal times: the first file";
    EXPECT_EQ(rig.store->customKeepers().at("spread"), 4);
    rig.model->keepInAllGroups(DuplicateCleanerModel::BulkKeeper::newest);
    EXPECT_EQ(rig.store->customKeepers().at("same"), 1);
    EXPECT_EQ(rig.store->customKeepers().at("spread"), 3);
    rig.model->keepInAllGroups(DuplicateCleanerModel::BulkKeeper::bestRecommended);
    EXPECT_TRUE(rig.store->customKeepers().empty());
}
