// The browsing window's operations that change files, on real files in a
// scratch folder and the scratch Trash: trash with undo, a partial trash,
// new folder with the selection, duplicate, and the toasts, list edits and
// selection each leaves behind.
#include "StudioActionFixture.h"

#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"
#include "search/SearchHit.h"

#include <QDir>
#include <QFileInfo>

using SearchModelTrash = StudioActionFixture;

namespace {

ResultGroup group(ResultGroupKind kind, std::vector<ResultRow> rows)
{
    ResultGroup made;
    made.kind = kind;
    made.total = int(rows.size()) + 5;  // more than shown, as a search reports
    made.rows = std::move(rows);
    return made;
}

std::optional<QString> firstID(const std::vector<ResultRow>& rows)
{
    return rows.empty() ? std::nullopt : std::optional<QString>(rows.front().id);
}

} // namespace

TEST_F(SearchModelTrash, TrashTakesEachFileOnceAndUndoBringsThemBack)
{
    const QString a = file(QStringLiteral("a.pdf")), b = file(QStringLiteral("b.png")), c = file(QStringLiteral("c.txt"));
    const QString keep = file(QStringLiteral("keep.txt"));
    // a.pdf shows twice (two tag groups); b.png's group is left empty.
    ResultSet results;
    results.ranked = {rowFor(a), rowFor(a, FileKind::pdf, QStringLiteral("a@work")), rowFor(b, FileKind::image),
                      rowFor(keep)};
    results.weaker = {rowFor(c)};
    results.groups = {group(ResultGroupKind::documents, {rowFor(a, FileKind::pdf, QStringLiteral("a@work")), rowFor(keep)}),
                      group(ResultGroupKind::images, {rowFor(b, FileKind::image)})};
    model->setResults(results);
    model->setHasResults(true);
    model->setRecentHits({hitAt(a), hitAt(keep)});
    model->setSelectedIDs({a, QStringLiteral("a@work"), b, c});
    const auto counts = model->counts();

    model->trashSelected();
    EXPECT_EQ(nextToast(), QStringLiteral("Moved 3 items to Trash · Undo (Ctrl+Z)"));
    for (const QString& path : {a, b, c}) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    const ResultSet& left = model->results();
    ASSERT_EQ(left.ranked.size(), 1u);
    EXPECT_EQ(left.ranked[0].url, keep);
    EXPECT_TRUE(left.weaker.empty());
    ASSERT_EQ(left.groups.size(), 1u);
    EXPECT_EQ(left.groups[0].total, 1);
    ASSERT_EQ(model->recentHits().size(), 1u);
    EXPECT_EQ(model->recentHits()[0].path, keep);
    EXPECT_EQ(model->counts(), counts);
    // The focus goes to the first row on screen, alone in the selection.
    EXPECT_EQ(model->selection(), firstID(model->currentRows()));
    EXPECT_EQ(model->selectedIDs().size(), model->selection() ? 1 : 0);

    // A new a.pdf took the old place meanwhile: the old one comes back beside it.
    file(QStringLiteral("a.pdf"), "new");
    model->undoLastAction();
    EXPECT_EQ(nextToast(), QStringLiteral("Restored 3 files from Trash"));
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("a (Restored).pdf"))));
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_TRUE(QFileInfo::exists(c));

    // Said at once: the views' history is empty.
    model->undoLastAction();
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.back(), QStringLiteral("Nothing to undo"));
    EXPECT_EQ(icons.back(), QStringLiteral("arrow.uturn.backward"));
}

TEST_F(SearchModelTrash, PartialTrashStillTakesTheMovedFilesOffTheList)
{
    const QString a = file(QStringLiteral("a.txt")), b = file(QStringLiteral("b.txt"));
    const QString gone = dir.file(QStringLiteral("gone.txt"));
    show({rowFor(a), rowFor(gone), rowFor(b)}, {a, gone, b});
    model->trashSelected();
    EXPECT_EQ(nextToast(), QStringLiteral("Moved 2 items to Trash; couldn't move 1. Undo (Ctrl+Z) is available."));
    ASSERT_EQ(model->results().ranked.size(), 1u);
    EXPECT_EQ(model->results().ranked[0].url, gone);

    model->undoLastAction();
    EXPECT_EQ(nextToast(), QStringLiteral("Restored 2 files from Trash"));
    EXPECT_TRUE(QFileInfo::exists(a) && QFileInfo::exists(b));

    // Nothing moved: the count reads in the singular where it is one, and no undo is offered.
    show({rowFor(gone)}, {gone});
    model->trashSelected();
    EXPECT_EQ(nextToast(), QStringLiteral("Moved 0 items to Trash; couldn't move 1."));
    EXPECT_EQ(model->results().ranked.size(), 1u);
    EXPECT_FALSE(FileOperationManager::shared().canUndo());
}

// A search still under way when the trash ends looked at the disk before it:
// its late answer does not bring the trashed row back, and the search is
// asked again.
TEST_F(SearchModelTrash, ALateAnswerFromBeforeTheTrashKeepsTheRowOut)
{
    const QString receipt = file(QStringLiteral("receipt.txt")), letter = file(QStringLiteral("letter.txt"));
    const auto urls = [&] {
        QStringList out;
        for (const ResultRow& row : model->currentRows()) out << row.url;
        return out;
    };
    model->setQuery(QStringLiteral("tax receipt"));
    const std::vector<int> first = engine.openSearches();
    ASSERT_EQ(first.size(), 2u) << "the word rows and the main search";
    engine.answerSearch(first.front(), hitsAt({receipt, letter}));
    ASSERT_EQ(urls(), (QStringList{receipt, letter}));
    model->setSelectedIDs({receipt});

    model->trashSelected();
    EXPECT_EQ(nextToast(), QStringLiteral("Moved to Trash · Undo (Ctrl+Z)"));
    EXPECT_EQ(urls(), QStringList{letter});
    engine.answerSearch(first.back(), hitsAt({receipt, letter}));
    clock.advance(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(urls(), QStringList{letter});

    // The search asked after the trash, which no longer meets the file, has the last word.
    std::vector<int> again = engine.openSearches();
    ASSERT_FALSE(again.empty());
    EXPECT_GT(again.front(), first.back());
    for (const int index : again) engine.answerSearch(index, hitsAt({letter}));
    clock.advance(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(urls(), QStringList{letter});
    EXPECT_EQ(model->selection(), letter);
}

// A search that has given its final rows is not asked again after a trash:
// the trashed rows leave the list on their own, and the rest stay as they
// were drawn (no new query, no redraw of a long list).
TEST_F(SearchModelTrash, AnAnsweredSearchIsNotAskedAgainAfterATrash)
{
    const QString receipt = file(QStringLiteral("receipt.txt")), letter = file(QStringLiteral("letter.txt"));
    model->setQuery(QStringLiteral("tax receipt"));
    for (const int index : engine.openSearches()) engine.answerSearch(index, hitsAt({receipt, letter}));
    clock.advance(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(engine.openSearches().empty());
    ASSERT_EQ(model->results().ranked.size(), 2u);
    const ResultGroupKind documents = ResultGroupKinds::groupOf(model->results().ranked[0].kind);
    ASSERT_EQ(model->counts().at(documents), 2);
    const std::size_t searchesBefore = engine.indexes(FakeEngine::Kind::search).size();
    const auto generationBefore = model->generation;
    model->setSelectedIDs({receipt});

    model->trashSelected();
    EXPECT_EQ(nextToast(), QStringLiteral("Moved to Trash · Undo (Ctrl+Z)"));
    clock.advance(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(engine.indexes(FakeEngine::Kind::search).size(), searchesBefore);
    EXPECT_EQ(model->generation, generationBefore);
    ASSERT_EQ(model->results().ranked.size(), 1u);
    EXPECT_EQ(model->results().ranked[0].url, letter);
    EXPECT_EQ(model->selection(), letter);
    // The section's count follows the rows, as a search asked again would.
    EXPECT_EQ(model->counts().at(documents), 1);
}

TEST_F(SearchModelTrash, TrashOneItemLeavesTheResultsAndMovesTheFocus)
{
    const QString a = file(QStringLiteral("a.txt")), b = file(QStringLiteral("b.txt"));
    show({rowFor(a), rowFor(b)}, {a});
    model->setSelection(a);
    model->trashItem(a);
    EXPECT_EQ(nextToast(), QStringLiteral("Moved to Trash · Undo (Ctrl+Z)"));
    EXPECT_EQ(model->results().ranked.size(), 2u);
    std::optional<QString> expected;
    for (const ResultRow& row : model->currentRows())
        if (row.url != a) {
            expected = row.id;
            break;
        }
    EXPECT_EQ(model->selection(), expected);

    model->trashItem(dir.file(QStringLiteral("never.txt")));
    EXPECT_TRUE(nextToast().startsWith(QStringLiteral("Failed to trash: ")));
}

TEST_F(SearchModelTrash, NewFolderNeedsAChosenRowAndUndoesThroughItsToast)
{
    const QString a = file(QStringLiteral("box/a.txt")), b = file(QStringLiteral("box/b.txt"));
    // Rows on screen but nothing chosen: nothing moves.
    show({rowFor(a), rowFor(b)}, {});
    model->newFolderWithSelected();
    QCoreApplication::processEvents();
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(a));

    show({rowFor(a), rowFor(b)}, {a, b});
    model->setSelection(b);
    model->newFolderWithSelected();
    EXPECT_EQ(nextToast(), QStringLiteral("Created “New Folder with Items” with “b.txt”"));
    const QString folder = dir.file(QStringLiteral("box/New Folder with Items"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/b.txt")));
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(model->selection(), folder);
    EXPECT_EQ(model->selectedIDs(), QSet<QString>{folder});
    const auto toast = ToastManager::shared().currentToast();
    ASSERT_TRUE(toast && toast->action);
    EXPECT_EQ(toast->actionTitle, QStringLiteral("Undo (Ctrl+Z)"));

    show({rowFor(a)}, {a});
    model->setSelection(a);
    model->newFolderWithSelected();
    EXPECT_EQ(nextToast(), QStringLiteral("Created “New Folder with Items 2” with “a.txt”"));

    // The first toast's undo puts back its own move (b.txt), not the newer one.
    toast->action();
    EXPECT_EQ(nextToast(), QStringLiteral("Restored file to previous location"));
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("box/New Folder with Items 2"))).isDir());
}

TEST_F(SearchModelTrash, DuplicateNamesCopiesAndIsNeverUndone)
{
    const QString report = file(QStringLiteral("report.pdf"), "pdf bytes");
    const QString other = file(QStringLiteral("other.txt"));
    show({rowFor(other)}, {other});
    model->trashSelected();
    EXPECT_EQ(nextToast(), QStringLiteral("Moved to Trash · Undo (Ctrl+Z)"));

    show({rowFor(report)}, {report});
    model->duplicateSelected();
    EXPECT_EQ(nextToast(), QStringLiteral("Duplicated report.pdf"));
    EXPECT_EQ(model->selection(), dir.file(QStringLiteral("report copy.pdf")));
    model->duplicateItem(report);
    EXPECT_EQ(nextToast(), QStringLiteral("Duplicated report.pdf"));
    const QString second = dir.file(QStringLiteral("report copy 2.pdf"));
    EXPECT_EQ(model->selection(), second);
    EXPECT_EQ(model->selectedIDs(), QSet<QString>{second});
    QFile copy(second);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("pdf bytes"));

    // Undo skips the copies and brings back the trashed file.
    model->undoLastAction();
    EXPECT_EQ(nextToast(), QStringLiteral("Restored file from Trash"));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(second));

    model->duplicateItem(dir.file(QStringLiteral("missing.pdf")));
    EXPECT_TRUE(nextToast().startsWith(QStringLiteral("Duplicate failed: ")));
}

// A file moved outside the application, once the index reports the move:
// the folder on screen is read again and no longer lists it; a move that
// touches another folder leaves the feed alone.
TEST_F(SearchModelTrash, AFolderOnScreenIsReadAgainAfterAnOutsideMove)
{
    const QString stays = file(QStringLiteral("docs/harbour.txt"));
    const QString leaves = file(QStringLiteral("docs/picture.png"));
    const QString elsewhere = file(QStringLiteral("other/notes.txt"));
    const QString docs = QFileInfo(stays).absolutePath();
    model->browse(StudioNavSection::folder(docs));
    const auto listed = [&](const QString& path) {
        const auto& hits = model->recentHits();
        return std::any_of(hits.begin(), hits.end(), [&](const SearchHit& hit) { return hit.path == path; });
    };
    ASSERT_TRUE(waitFor([&] { return listed(stays) && listed(leaves); }));
    const auto report = [](const QString& from, const QString& to) {
        NotificationCenter::defaultCenter().post(
            CoreNotifications::filesMovedOutside,
            {{CoreNotifications::oldPathKey, QStringList{from}}, {CoreNotifications::newPathKey, QStringList{to}}});
    };

    const QString moved = dir.file(QStringLiteral("archive/picture.png"));
    QDir().mkpath(QFileInfo(moved).absolutePath());
    ASSERT_TRUE(QFile::rename(leaves, moved));
    report(leaves, moved);
    EXPECT_TRUE(waitFor([&] { return !listed(leaves); }));
    EXPECT_TRUE(listed(stays));

    // Moved into the shown folder: it is listed.
    const QString arrived = docs + QStringLiteral("/notes.txt");
    ASSERT_TRUE(QFile::rename(elsewhere, arrived));
    report(elsewhere, arrived);
    EXPECT_TRUE(waitFor([&] { return listed(arrived); }));
}

// A folder on screen renamed outside the application that the index reports
// nothing of (it is empty, or its files are not read yet): the watcher's
// changed paths name where it went, and the window follows it by its
// identity; a folder that is gone for good says so, as a removed one does.
TEST_F(SearchModelTrash, AFolderOnScreenFollowsARenameTheWatcherSawOrSaysItIsGone)
{
    const QString note = file(QStringLiteral("docs/Drafts/note.txt"));
    const QString drafts = QFileInfo(note).absolutePath();
    const QString docs = QFileInfo(drafts).absolutePath();
    const QString sketches = docs + QStringLiteral("/Sketches");
    const auto listed = [&](const QString& path) {
        const auto& hits = model->recentHits();
        return std::any_of(hits.begin(), hits.end(), [&](const SearchHit& hit) { return hit.path == path; });
    };
    model->browse(StudioNavSection::folder(drafts));
    ASSERT_TRUE(waitFor([&] { return listed(note); }));
    const auto changed = [](const QStringList& paths) {
        NotificationCenter::defaultCenter().post(CoreNotifications::watchedPathsChanged,
                                                 {{CoreNotifications::objectKey, paths}});
    };

    ASSERT_TRUE(QDir().rename(drafts, sketches));
    changed({docs + QStringLiteral("/other.txt"), drafts, sketches});
    ASSERT_TRUE(waitFor([&] { return listed(sketches + QStringLiteral("/note.txt")); }));
    EXPECT_EQ(model->navSection(), StudioNavSection::folder(sketches));
    EXPECT_FALSE(model->folderReadError());

    // Removed: the listing says the folder is gone.
    ASSERT_TRUE(QDir(sketches).removeRecursively());
    changed({sketches, docs + QStringLiteral("/other.txt")});
    ASSERT_TRUE(waitFor([&] { return model->folderReadError().has_value(); }));
    EXPECT_TRUE(model->folderReadError()->contains(sketches)) << model->folderReadError()->toStdString();
    EXPECT_EQ(model->navSection(), StudioNavSection::folder(sketches));
    ASSERT_TRUE(waitFor([&] { return !model->isRecentFetching() && model->nearestExistingFolder().has_value(); }));

    // Changes elsewhere afterwards leave the page alone: no listing again,
    // which would blank it while it ran.
    changed({docs + QStringLiteral("/later.txt")});
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->isRecentFetching());
    EXPECT_TRUE(model->folderReadError().has_value());
}

// A folder that comes back on screen from the feed cache (Back) is followed
// through a rename outside the application as a freshly listed one is, not
// taken for gone under the identity of the folder shown before it.
TEST_F(SearchModelTrash, AFolderShownFromTheCacheFollowsARenameOutside)
{
    const QString note = file(QStringLiteral("docs/Drafts/note.txt"));
    const QString other = file(QStringLiteral("docs/Letters/letter.txt"));
    const QString drafts = QFileInfo(note).absolutePath();
    const QString letters = QFileInfo(other).absolutePath();
    const QString sketches = QFileInfo(drafts).absolutePath() + QStringLiteral("/Sketches");
    const auto listed = [&](const QString& path) {
        const auto& hits = model->recentHits();
        return std::any_of(hits.begin(), hits.end(), [&](const SearchHit& hit) { return hit.path == path; });
    };
    model->browse(StudioNavSection::folder(drafts));
    ASSERT_TRUE(waitFor([&] { return listed(note); }));
    model->browse(StudioNavSection::folder(letters));
    ASSERT_TRUE(waitFor([&] { return listed(other); }));

    model->goBack();
    ASSERT_EQ(model->navSection(), StudioNavSection::folder(drafts));
    ASSERT_TRUE(listed(note) && !model->isRecentFetching()) << "shown from the cache";
    ASSERT_TRUE(QDir().rename(drafts, sketches));
    NotificationCenter::defaultCenter().post(CoreNotifications::watchedPathsChanged,
                                             {{CoreNotifications::objectKey, QStringList{drafts, sketches}}});
    const QString moved = sketches + QStringLiteral("/note.txt");
    ASSERT_TRUE(waitFor([&] { return listed(moved) || model->folderReadError(); }));
    EXPECT_FALSE(model->folderReadError()) << model->folderReadError()->toStdString();
    EXPECT_EQ(model->navSection(), StudioNavSection::folder(sketches));
    EXPECT_TRUE(listed(moved));
}

// A search's results on screen when the index reports a file moved outside
// the application: its row (and the selection) take the new path, so opening
// it finds the file; the other rows are left alone.
TEST_F(SearchModelTrash, SearchResultsOnScreenFollowAnOutsideMove)
{
    const QString leaves = file(QStringLiteral("docs/harbour.txt"));
    const QString stays = file(QStringLiteral("docs/harbour notes.txt"));
    show({rowFor(leaves), rowFor(stays)}, {leaves});
    model->setSelection(leaves);
    const QString moved = dir.file(QStringLiteral("archive/harbour minutes.txt"));
    QDir().mkpath(QFileInfo(moved).absolutePath());
    ASSERT_TRUE(QFile::rename(leaves, moved));

    NotificationCenter::defaultCenter().post(
        CoreNotifications::filesMovedOutside,
        {{CoreNotifications::oldPathKey, QStringList{leaves}}, {CoreNotifications::newPathKey, QStringList{moved}}});
    ASSERT_TRUE(waitFor([&] { return model->results().ranked.front().url != leaves; }));
    const auto& rows = model->results().ranked;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].url, moved);
    EXPECT_EQ(rows[0].name, QStringLiteral("harbour minutes.txt"));
    EXPECT_EQ(rows[1].url, stays);
    EXPECT_EQ(model->selection(), moved);
    EXPECT_EQ(model->selectedIDs(), QSet<QString>{moved});
}
