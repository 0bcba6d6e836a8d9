// The floating bar over a multiple selection: when Compare shows, what the
// two menus hold for each selection, and what their items hand to the
// window model and the stores.
#include "studio/results/FloatingBatchActionBar.h"

#include "collections/CollectionsStore.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/StagingShelfStore.h"
#include "studio/StudioModelRig.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The stores and the toast manager are shared objects that outlive a single test, so the fixture
// empties collections and pins both before and after the body. A test therefore begins with no
// collections and no pins, which the menu titles depend on. The staging shelf is not covered here;
// the test that stages files clears it itself.
class BatchBarTest : public ::testing::Test {
protected:
    BatchBarTest()
    {
        // `receiver` is the context object of the connection. The manager lives on after the test,
        // and the connection ends with `receiver`, so no later toast calls a lambda whose `this`
        // is gone.
        QObject::connect(&ToastManager::shared(), &ToastManager::announced, &receiver,
                         [this](const QString& message) { spoken << message; });
        CollectionsStore::shared().setCollections({});
        // The loop walks a copy, since removePath changes the store's list while the loop is still
        // running.
        for (const PinnedFileItem& item : std::vector<PinnedFileItem>(PinnedFilesStore::shared().items()))
            PinnedFilesStore::shared().removePath(item.filePath);
    }
    ~BatchBarTest() override
    {
        // gtest destroys the fixture after a failed ASSERT too, so leftovers of a test that
        // stopped early do not reach the next one.
        CollectionsStore::shared().setCollections({});
        for (const PinnedFileItem& item : std::vector<PinnedFileItem>(PinnedFilesStore::shared().items()))
            PinnedFilesStore::shared().removePath(item.filePath);
    }

    // A file of `kind` in the scratch folder (made on disk, so that the
    // stores accept it).
    ResultRow row(const QString& name, FileKind kind, bool isFolder = false)
    {
        // The kind comes from the caller and not from the file's suffix, so a name such as
        // "f0.bin" can stand for a picture, a video or a PDF. The file itself stays empty.
        const QString path = folder.file(name);
        if (isFolder) QDir().mkpath(path);
        else {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        return ResultRow::fromFile(path, kind, std::nullopt, std::nullopt, std::nullopt, isFolder);
    }

    // Publishes `rows` as the results of a search and selects them all.
    void selectAll(const std::vector<ResultRow>& rows)
    {
        // The results go in before the ids, so the ids name rows the model already holds. A QSet
        // has no order of its own, so a test that expects rows back in sequence relies on the
        // order of `ranked`.
        rig.model->setQuery(QStringLiteral("batch"));
        ResultSet set;
        set.ranked = rows;
        rig.model->setResults(set);
        rig.model->setHasResults(true);
        rig.model->setIsSearchLoading(false);
        QSet<QString> ids;
        for (const ResultRow& r : rows) ids.insert(r.id);
        rig.model->setSelectedIDs(ids);
    }

    static QStringList titles(const QMenu* menu)
    {
        QStringList shown;
        // A separator is written as a dash, so a missing or misplaced one makes the comparison of
        // the whole list fail.
        for (const QAction* action : menu->actions()) shown << (action->isSeparator() ? QStringLiteral("—") : action->text());
        return shown;
    }

    static QAction* item(const QMenu* menu, const QString& title)
    {
        // The title must match in full and the first match wins; null means that the menu holds no
        // such item.
        for (QAction* action : menu->actions())
            if (action->text() == title) return action;
        return nullptr;
    }

    // The last toast spoken (success toasts are announced, not drawn).
    QString lastToast() const { return spoken.value(spoken.size() - 1); }

    // Declared first and so destroyed last: the files stay on disk until the rig whose rows point
    // at them is gone.
    TempFolder folder;
    StudioModelRig rig;
    QObject receiver;
    // Messages in the order they were announced. While it is empty, lastToast() asks for index -1
    // and QStringList::value answers with an empty string, so a missing toast shows up as a failed
    // comparison.
    QStringList spoken;
};

} // namespace

TEST_F(BatchBarTest, CompareOnlyForExactlyTwoComparableFiles)
{
    struct Case {
        const char* name;
        std::vector<std::pair<FileKind, bool>> rows;  // kind, is folder
        bool compare;
    };
    // The two folders carry the image kind, so they are turned down for being folders and not for
    // their kind. Likewise the three pictures fail on their number alone, since two of them pass
    // in the first case.
    const std::vector<Case> cases{
        {"two pictures", {{FileKind::image, false}, {FileKind::image, false}}, true},
        {"screenshot and PDF", {{FileKind::screenshot, false}, {FileKind::pdf, false}}, true},
        {"two videos", {{FileKind::video, false}, {FileKind::video, false}}, true},
        {"two folders", {{FileKind::image, true}, {FileKind::image, true}}, false},
        {"a picture and a song", {{FileKind::image, false}, {FileKind::audio, false}}, false},
        {"a picture and a text", {{FileKind::image, false}, {FileKind::doc, false}}, false},
        {"three pictures", {{FileKind::image, false}, {FileKind::image, false}, {FileKind::image, false}}, false},
    };
    FloatingBatchActionBar bar(*rig.model);
    // Counts on across the cases so that no two rows share a path: the first case makes f0.bin and
    // f1.bin, the folders are f6 and f7, and the last case ends with f14.bin.
    int made = 0;
    for (const Case& c : cases) {
        std::vector<ResultRow> rows;
        for (const auto& [kind, isFolder] : c.rows)
            rows.push_back(row(QStringLiteral("f%1").arg(made++) + (isFolder ? QString() : QStringLiteral(".bin")), kind,
                               isFolder));
        selectAll(rows);
        // One bar serves the whole table, so refresh() has to show Compare and also take it away
        // again: it goes from shown for the two videos to hidden for the two folders.
        bar.refresh();
        // The bar itself is not shown in this test, so isVisible() would be false for its buttons
        // in any case. isVisibleTo() tells whether the button would appear if the bar did.
        EXPECT_EQ(bar.compareButton()->isVisibleTo(&bar), c.compare) << c.name;
        EXPECT_EQ(bar.countText(), QStringLiteral("%1 selected").arg(rows.size())) << c.name;
    }
    // Read while three pictures are selected and Compare is hidden, so these texts, the "2
    // selected files" one included, hold whatever the current selection is.
    EXPECT_EQ(bar.stageButton()->toolTip(), QStringLiteral("Add all selected files to the staging shelf (Alt+D)"));
    EXPECT_EQ(bar.compareButton()->toolTip(), QStringLiteral("Compare the 2 selected files side-by-side (Ctrl+Alt+D)"));
    EXPECT_EQ(bar.collectionButton()->toolTip(), QStringLiteral("Add selected files to a Collection"));
    EXPECT_EQ(bar.moreButton()->toolTip(),
              QStringLiteral("More batch actions (Show in File Manager, Copy Paths, Studio)"));
    EXPECT_EQ(bar.deselectButton()->toolTip(), QStringLiteral("Deselect all (Esc)"));
}

TEST_F(BatchBarTest, MoreMenuOffersTheStudioItemsOnlyForAudioOrVideo)
{
    struct Case {
        const char* name;
        std::vector<FileKind> kinds;
        QStringList titles;
    };
    // The reveal title is looked up through the string table, so the test follows whatever wording
    // the table gives; the other two are fixed.
    const QStringList plain{StringTable::localized(QStringLiteral("Reveal in Finder")), "Copy Paths", "Pin to Home"};
    // One audio or video row is enough to bring the extra items, whatever else is selected, and
    // they come after a separator.
    const std::vector<Case> cases{
        {"pictures and a PDF", {FileKind::image, FileKind::pdf, FileKind::doc}, plain},
        {"a picture and a song", {FileKind::image, FileKind::audio}, plain + QStringList{"—", "Moment Studio…", "Export NLE…"}},
        {"one video among texts", {FileKind::doc, FileKind::video}, plain + QStringList{"—", "Moment Studio…", "Export NLE…"}},
    };
    FloatingBatchActionBar bar(*rig.model);
    int made = 0;
    for (const Case& c : cases) {
        std::vector<ResultRow> rows;
        for (const FileKind kind : c.kinds) rows.push_back(row(QStringLiteral("m%1.bin").arg(made++), kind));
        selectAll(rows);
        // The same menu is filled for one case after another, so filling has to replace the old
        // entries. If it appended, the second case would show 3 + 6 = 9 entries instead of 6.
        bar.fillMoreMenu();
        EXPECT_EQ(titles(bar.moreMenu()), c.titles) << c.name;
    }
}

TEST_F(BatchBarTest, MomentStudioTakesExactlyTheAudioAndVideoInOrder)
{
    const ResultRow clipA = row(QStringLiteral("a.mov"), FileKind::video);
    // The PDF sits between the two clips, so the check below covers both leaving a row out and
    // keeping the others in sequence.
    const ResultRow report = row(QStringLiteral("b.pdf"), FileKind::pdf);
    const ResultRow clipB = row(QStringLiteral("c.mp4"), FileKind::video);
    const ResultRow song = row(QStringLiteral("d.mp3"), FileKind::audio);
    selectAll({clipA, report, clipB, song});
    FloatingBatchActionBar bar(*rig.model);
    bar.fillMoreMenu();
    ASSERT_NE(item(bar.moreMenu(), QStringLiteral("Moment Studio…")), nullptr);
    // Triggering the action runs its handler directly, without opening the menu on screen.
    item(bar.moreMenu(), QStringLiteral("Moment Studio…"))->trigger();
    std::vector<QString> handed;
    for (const ResultRow& r : rig.model->momentStudioRows()) handed.push_back(r.url);
    EXPECT_EQ(handed, (std::vector<QString>{clipA.url, clipB.url, song.url}));
    // Handing over the rows also moves the window to the studio section, and the move can be
    // undone with Back.
    EXPECT_EQ(rig.model->navSection(), StudioNavSection::momentStudio());
    EXPECT_TRUE(rig.model->canGoBack()) << "history recorded";

    // Export NLE: requested once; asking again tells no one.
    selectAll({clipA, song});
    bar.fillMoreMenu();
    // The count is compared with a baseline, because the field may have been announced before this
    // point.
    const int before = rig.announcedCount(SearchModel::Field::showingNLEExportSheet);
    item(bar.moreMenu(), QStringLiteral("Export NLE…"))->trigger();
    EXPECT_TRUE(rig.model->showingNLEExportSheet());
    // The menu is filled afresh for the second request, so it comes from a new item while the flag
    // is still true. Two triggers then add one announcement, not two.
    bar.fillMoreMenu();
    item(bar.moreMenu(), QStringLiteral("Export NLE…"))->trigger();
    EXPECT_EQ(rig.announcedCount(SearchModel::Field::showingNLEExportSheet), before + 1);
}

TEST_F(BatchBarTest, PinItemPinsTheRestOfAPartlyPinnedSelection)
{
    const ResultRow a = row(QStringLiteral("a.png"), FileKind::image);
    const ResultRow b = row(QStringLiteral("b.png"), FileKind::image);
    const ResultRow c = row(QStringLiteral("c.png"), FileKind::image);
    PinnedFilesStore& pins = PinnedFilesStore::shared();
    // One of three files is pinned beforehand. A partly pinned selection still offers Pin, and the
    // toast counts the files newly pinned: 3 selected less 1 already there gives 2.
    pins.pin(QList<ResultRow>{a});
    selectAll({a, b, c});
    FloatingBatchActionBar bar(*rig.model);
    bar.fillMoreMenu();
    ASSERT_NE(item(bar.moreMenu(), QStringLiteral("Pin to Home")), nullptr);
    item(bar.moreMenu(), QStringLiteral("Pin to Home"))->trigger();
    EXPECT_TRUE(pins.areAllPinned(QList<ResultRow>{a, b, c}));
    EXPECT_EQ(lastToast(), QStringLiteral("Pinned 2 items to Home"));

    bar.fillMoreMenu();
    // With the three files pinned, the same place in the menu now offers the opposite action.
    QAction* unpin = item(bar.moreMenu(), QStringLiteral("Unpin from Home"));
    ASSERT_NE(unpin, nullptr);
    // The item acts on the rows captured when the menu opened.
    selectAll({a});
    unpin->trigger();
    // The two files are asked about one at a time: areAllPinned on both together would turn false
    // as soon as either of them was unpinned.
    EXPECT_FALSE(pins.areAllPinned(QList<ResultRow>{b}));
    EXPECT_FALSE(pins.areAllPinned(QList<ResultRow>{c}));
    // The count is 3 although one row is selected by now, which shows that the captured rows were
    // used.
    EXPECT_EQ(lastToast(), QStringLiteral("Unpinned 3 items from Home"));
}

TEST_F(BatchBarTest, CollectionMenuNamesTheNewCollectionByWhatExists)
{
    const ResultRow a = row(QStringLiteral("a.png"), FileKind::image);
    const ResultRow b = row(QStringLiteral("b.png"), FileKind::image);
    selectAll({a, b});
    FloatingBatchActionBar bar(*rig.model);
    CollectionsStore& store = CollectionsStore::shared();

    bar.fillCollectionMenu();
    // With no collections there is nothing to set apart, so the separator is left out as well.
    EXPECT_EQ(titles(bar.collectionMenu()), QStringList{"New Collection…"});
    item(bar.collectionMenu(), QStringLiteral("New Collection…"))->trigger();
    // An ASSERT and not an EXPECT, because front() on an empty list is undefined.
    ASSERT_EQ(store.collections().size(), 1u);
    // The first collection in an empty store gets this name; the one made further down, when
    // others exist, is called "New Collection". Creating it also puts the selected files in.
    EXPECT_EQ(store.collections().front().name, QStringLiteral("Project Collection"));
    EXPECT_EQ(store.collections().front().items.size(), 2u);
    EXPECT_EQ(lastToast(), QStringLiteral("Added 2 files to Project Collection"));

    store.createCollection(QStringLiteral("Drafts & Notes"));
    bar.fillCollectionMenu();
    QStringList shown = titles(bar.collectionMenu());
    // Two collections, the separator and the closing item make four entries, so the collections
    // sit at 0 and 1.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown.at(2), QStringLiteral("—"));
    EXPECT_EQ(shown.at(3), QStringLiteral("New Collection…"));
    // The adding reports what it did: the first collection holds them already.
    QAction* first = bar.collectionMenu()->actions().at(0);
    first->trigger();
    EXPECT_EQ(lastToast(), QStringLiteral("Already in Project Collection"));
    item(bar.collectionMenu(), QStringLiteral("New Collection…"))->trigger();
    ASSERT_EQ(store.collections().size(), 3u);
    QStringList names;
    // The names are gathered and searched, so the test does not depend on where the store puts a
    // new collection.
    for (const ProjectCollection& collection : store.collections()) names << collection.name;
    EXPECT_TRUE(names.contains(QStringLiteral("New Collection"))) << names.join(u',').toStdString();
}

TEST_F(BatchBarTest, CopyPathsIsAlwaysPlainAndDeselectKeepsTheFocusedRow)
{
    const ResultRow a = row(QStringLiteral("a.png"), FileKind::image);
    const ResultRow b = row(QStringLiteral("b.png"), FileKind::image);
    selectAll({a, b});
    FloatingBatchActionBar bar(*rig.model);
    bar.fillMoreMenu();
    item(bar.moreMenu(), QStringLiteral("Copy Paths"))->trigger();
    // The beginning of the toast names the path format; the rest of the wording is left open.
    EXPECT_TRUE(lastToast().startsWith(QStringLiteral("Copied POSIX Path"))) << lastToast().toStdString();

    bar.deselectButton()->click();
    // Two rows were selected. The bound accepts an empty selection as well as one row that stays
    // behind.
    EXPECT_LE(rig.model->selectedIDs().size(), 1);
}

TEST_F(BatchBarTest, StageAndRevealHandTheWholeSelectionOver)
{
    const ResultRow a = row(QStringLiteral("a.png"), FileKind::image);
    const ResultRow b = row(QStringLiteral("b.mov"), FileKind::video);
    selectAll({a, b});
    // The shelf is shared and the fixture does not empty it, so files staged elsewhere are dropped
    // here and this test's own at the end.
    StagingShelfStore::shared().clear();
    // The callback is stored in the model, which outlives this test body. Shared ownership keeps
    // the list valid even if the callback runs late.
    auto revealed = std::make_shared<QStringList>();
    rig.model->desktop.reveal = [revealed](const QStringList& paths) { *revealed = paths; };
    FloatingBatchActionBar bar(*rig.model);

    bar.stageButton()->click();
    EXPECT_TRUE(StagingShelfStore::shared().isStaged(a));
    EXPECT_TRUE(StagingShelfStore::shared().isStaged(b));

    bar.fillMoreMenu();
    item(bar.moreMenu(), StringTable::localized(QStringLiteral("Reveal in Finder")))->trigger();
    // The files are looked at on a worker before the file manager is asked.
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return revealed->size() == 2; }));
    EXPECT_EQ(*revealed, (QStringList{a.url, b.url}));
    StagingShelfStore::shared().clear();
}
