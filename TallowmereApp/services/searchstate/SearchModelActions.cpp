// File actions of the browsing window model: open, reveal, copy, stage,
// collections, compare, and the operations that change files on disk
// (trash, undo, new folder with the selection, duplicate).
//
// Every action takes each selected file once, even when a row shows in two
// groups. Checks that touch the disk and process starts run on a worker
// thread; the model is only changed back on the GUI thread.
#include "searchstate/SearchModel.h"

#include "Platform/DesktopOpen.h"
#include "Platform/Error.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "appcore/GuiThread.h"
#include "collections/CollectionsStore.h"
#include "components/ResultPassage.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "files/CodeEditor.h"
#include "files/FileOperationManager.h"
#include "files/UndoableTrash.h"
#include "files/TerminalLauncher.h"
#include "components/FileManagerReveal.h"
#include "components/ProgramLaunch.h"
#include "enginelink/PanelEngine.h"
#include "playback/PreviewPlayback.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "search/RecentSearchesStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "shelf/StagingShelfStore.h"
#include "Platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <QThreadPool>

#include <cstdint>
#include <limits>

namespace {

const QString warningIcon = QStringLiteral("exclamationmark.triangle");
const QString cancelIcon = QStringLiteral("xmark.circle");
const QString undoIcon = QStringLiteral("arrow.uturn.backward");

void toast(const QString& message, const QString& icon)
{
    ToastManager::shared().show(message, icon);
}

// Runs `work` on a worker thread and hands its result to `done` on the GUI
// thread, unless `context` is gone by then.
template <typename Result>
void offGuiThread(QObject* context, std::function<Result()> work, std::function<void(Result)> done)
{
    // The work always runs to its end, even if the context dies meanwhile; only the hand-back is
    // skipped. So `work` must use values captured beforehand and never reach into the context. The
    // guard is tested inside the posted call, right before `done`, because the context can also go
    // while the post is still waiting.
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([guard, work, done] {
        const Result result = work();
        GuiThread::post(
            [guard, done, result] {
                if (guard) done(result);
            });
    });
}

// QFileInfo::exists follows a link to its target, so a link whose target is gone reports false.
// The second test keeps such a link counted as present, since the link itself is still an entry on
// disk.
bool existsOnDisk(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Each path once, first occurrence kept.
QStringList uniquePaths(const std::vector<ResultRow>& rows)
{
    QStringList paths;
    // The set answers "already taken?" while the list keeps the order, so paths a, b, a come out
    // as a, b.
    QSet<QString> seen;
    for (const ResultRow& row : rows)
        if (!seen.contains(row.url)) {
            seen.insert(row.url);
            paths << row.url;
        }
    return paths;
}

// The clipboard copy really carried the transient markers.
bool copyIsTransient()
{
    // Both settings have to hold: an active shield with the transient option off still gets the
    // plain toast wording.
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    return shield.isActive() && shield.transientClipboard();
}

void copyText(const QString& text)
{
    SafeClipboard::copy(text, PrivacyShieldStore::shared().isActive());
}

// The folder a URL names by its form: itself when written with a trailing
// slash, else its parent.
QString folderOfURL(const QString& url)
{
    // Decided from the text alone, without asking the disk: "/a/b/" gives "/a/b", "/a/b.txt" gives
    // "/a", and a folder written without its slash, "/a/b", gives "/a". The size test keeps the
    // root "/" from being cut to an empty string.
    if (url.endsWith(u'/')) return url.size() > 1 ? url.chopped(1) : url;
    const QString parent = QFileInfo(url).path();
    return parent.isEmpty() ? QStringLiteral("/") : parent;
}

} // namespace

// MARK: the rows the actions take

std::vector<ResultRow> SearchModel::actionRowPool() const
{
    // The pool can hold the same file several times, for example once in a group and once in the
    // ranked list. Callers that need one row per file have to filter it themselves, and the first
    // occurrence in this order wins.
    std::vector<ResultRow> pool = currentRows();
    if (!pool.empty()) return pool;
    // Before the row lists are derived: the results, then the feed.
    for (const ResultGroup& group : m_results.groups) pool.insert(pool.end(), group.rows.begin(), group.rows.end());
    pool.insert(pool.end(), m_results.ranked.begin(), m_results.ranked.end());
    pool.insert(pool.end(), m_results.weaker.begin(), m_results.weaker.end());
    pool.insert(pool.end(), m_allRecentRows.begin(), m_allRecentRows.end());
    return pool;
}

// Walks the pool rather than the set of selected IDs, because a QSet has no order: the chosen rows
// come out in the order of the lists. Two selected rows with different IDs but one path count as
// one file, the first.
std::vector<ResultRow> SearchModel::actionSelectedRows() const
{
    std::vector<ResultRow> chosen;
    if (m_selectedIDs.isEmpty()) return chosen;
    QSet<QString> seenPaths;
    for (const ResultRow& row : actionRowPool()) {
        if (!m_selectedIDs.contains(row.id) || seenPaths.contains(row.url)) continue;
        seenPaths.insert(row.url);
        chosen.push_back(row);
    }
    return chosen;
}

std::optional<ResultRow> SearchModel::actionFocusedRow() const
{
    // The preview override outranks the selection. A focused ID that no pool row carries is not an
    // error; the search falls through to the first selected row, and then to nothing.
    if (m_previewOverride) return m_previewOverride;
    if (m_selection)
        for (const ResultRow& row : actionRowPool())
            if (row.id == *m_selection) return row;
    // A multi-selection without a focused row: its first row. Never a row
    // the user did not select.
    const std::vector<ResultRow> selected = actionSelectedRows();
    if (!selected.empty()) return selected.front();
    return std::nullopt;
}

// Falls back in steps: a focused folder is its own answer, a focused file gives its parent, then
// comes the folder being searched, then the home folder. It therefore always has an answer and
// callers need no empty case.
QString SearchModel::actionCurrentFolder() const
{
    if (const auto row = actionFocusedRow()) return row->isFolder ? row->url : QFileInfo(row->url).absolutePath();
    if (const auto folder = effectiveSearchFolder()) return *folder;
    return AppPaths::home();
}

// MARK: open, reveal, folders

void SearchModel::open(const ResultRow& row)
{
    // Both answers need the disk, so they are gathered in one trip to the worker and read together
    // on the GUI thread.
    struct Check {
        bool exists = false;
        bool installedApplication = false;
    };
    // The row arrives by reference and the lists may be replaced while the check runs, so the path
    // and, below, the row itself are captured as copies.
    const QString path = row.url;
    offGuiThread<Check>(
        this,
        [path] { return Check{existsOnDisk(path), DesktopOpen::isInstalledEntry(path)}; },
        [this, row](Check check) {
            // Leaves before anything is recorded, so a missing file enters neither the recently
            // opened list nor the recent searches.
            if (!check.exists) {
                toast(say("Original file is missing or unavailable"), warningIcon);
                return;
            }
            // The one record of this open: the engine's open records nothing.
            RecentlyOpenedStore::shared().recordOpen(row);
            const bool shieldOn = PrivacyShieldStore::shared().isActive();
            // The two views that list opened files are refilled here, after the record above, so
            // that the list is read with this open already in it.
            const auto kind = m_navSection.kind();
            if (kind == StudioNavSection::Kind::recent ||
                (kind == StudioNavSection::Kind::timeline && m_timelineRecentScope == TimelineRecentScope::opened))
                setAllRecentRows(RecentlyOpenedStore::shared().visibleRows(shieldOn));

            // Only an installed desktop entry is started as an application;
            // any other ".desktop" file is opened as a file, never run.
            if (row.isApplication() && check.installedApplication) {
                // A launch hook set on `desktop` replaces the built-in start. Without one the
                // start goes to a worker, as starting a process may block. Either way this branch
                // returns, or the engine below would open the same entry a second time.
                const auto launch = desktop.launchApplication;
                if (launch) launch(row.url);
                else QThreadPool::globalInstance()->start([path = row.url] { DesktopOpen::open(path); });
                return;
            }
            // A folder is shown inside the window and never reaches the engine's open. It also
            // returns before the query is stored, so browsing into a folder adds no recent search.
            if (row.isFolder) {
                browse(StudioNavSection::folder(row.url), true);
                return;
            }
            // With the shield on, the query leaves no trace in the recent searches; a query of
            // blanks only is not stored either.
            if (!shieldOn && !m_query.trimmed().isEmpty()) RecentSearchesStore::shared().add(m_query);
            // Players inside the application are told to stop before the file is handed over,
            // otherwise a running preview could sound over the newly opened one.
            if (row.kind == FileKind::audio || row.kind == FileKind::video) {
                if (desktop.pauseInlinePlayer) desktop.pauseInlinePlayer();
                else PreviewPlayback::shared().pause();
                NotificationCenter::defaultCenter().post(CoreNotifications::pauseFloatingPlayer);
                NotificationCenter::defaultCenter().post(CoreNotifications::stopAllMediaPlayback);
            }
            m_engine.openResult(row);
        });
}

void SearchModel::openCurrentFolderInTerminal()
{
    openTerminalAt(actionCurrentFolder());
}

void SearchModel::openCurrentFolderInEditor()
{
    openEditorAt(actionCurrentFolder());
}

// Takes a URL rather than the selection, so the folder follows from how the URL is written: a
// trailing slash means the folder itself, no slash means its parent.
void SearchModel::openFolderInTerminal(const QString& url)
{
    openTerminalAt(folderOfURL(url));
}

void SearchModel::openFolderInEditor(const QString& url)
{
    openEditorAt(folderOfURL(url));
}

void SearchModel::openTerminalAt(const QString& folder)
{
    // The hook is copied out on the GUI thread so that the worker never reads the model. When set,
    // it is called on the worker thread and must be fit for that. An empty name means nothing was
    // opened and no success toast appears.
    const auto opener = desktop.openInTerminal;
    offGuiThread<QString>(
        this, [opener, folder] { return opener ? opener(folder) : TerminalLauncher::open(folder); },
        [](QString name) {
            if (!name.isEmpty()) toast(says("Opened in %@", {name}), QStringLiteral("terminal.fill"));
        });
}

void SearchModel::openEditorAt(const QString& folder)
{
    // The preferred editor is read here, on the GUI thread, and passed by value; the worker only
    // sees the copy.
    const std::optional<QString> editorID = m_defaults.text(QStringLiteral("codeEditor"));
    const auto opener = desktop.openInEditor;
    offGuiThread<QString>(
        this,
        [opener, editorID, folder] {
            if (opener) return opener(editorID, folder);
            const CodeEditor editor = CodeEditor::chosen(editorID);
            // Nothing started: the failure has told the user already.
            return editor.openFolder(folder) ? editor.name : QString();
        },
        [](QString name) {
            if (!name.isEmpty()) toast(says("Opened in %@", {name}), QStringLiteral("curlybraces"));
        });
}

void SearchModel::revealSelectedInFinder()
{
    const QStringList paths = uniquePaths(actionSelectedRows());
    // This return has to stay ahead of the hold below, since an empty selection starts no worker
    // and nothing would release it.
    if (paths.isEmpty()) return;
    // Handed over from the moment it is asked for: the check on disk comes first.
    ProgramLaunch::hold();
    offGuiThread<QStringList>(
        this,
        [paths] {
            // Files that vanished are left out without a word as long as one remains: of three
            // selected with one missing, two are revealed. The warning appears only when none is
            // left.
            QStringList kept;
            for (const QString& path : paths)
                if (existsOnDisk(path)) kept << path;
            return kept;
        },
        [this](QStringList kept) {
            // Releases the hold on both ways out, the early return for missing files and the
            // normal end, and in the latter only after the reveal has been asked for.
            const auto released = qScopeGuard([] { ProgramLaunch::release(); });
            if (kept.isEmpty()) {
                toast(say("Original file is missing or unavailable"), warningIcon);
                return;
            }
            if (!PrivacyShieldStore::shared().isActive() && !m_query.trimmed().isEmpty())
                RecentSearchesStore::shared().add(m_query);
            if (desktop.reveal) desktop.reveal(kept);
            else FileManagerReveal::show(kept);
        });
}

// MARK: copying

void SearchModel::copySelectedPathFormatted(PathFormatStyle style)
{
    copyFormattedPaths(uniquePaths(actionSelectedRows()), style);
}

void SearchModel::copyPathFormatted(const QString& path, PathFormatStyle style)
{
    copyFormattedPaths({path}, style);
}

// With no paths the clipboard keeps what it had and no toast shows. Otherwise each path takes one
// line with no line break after the last, so three paths are joined by two breaks.
void SearchModel::copyFormattedPaths(const QStringList& paths, PathFormatStyle style)
{
    if (paths.isEmpty()) return;
    QStringList lines;
    for (const QString& path : paths) lines << PathFormatter::format(path, style);
    copyText(lines.join(u'\n'));
    const QString label = PathFormatter::label(style);
    toast(copyIsTransient() ? says("Copied %@ (transient)", {label}) : says("Copied %@", {label}),
          QStringLiteral("link"));
}

// The caller supplies both wordings because only this step knows which one holds: the transient
// one is chosen from the shield's state at the time of the copy.
void SearchModel::copyTextWithToast(const QString& text, const QString& plain, const QString& transient,
                                    const QString& icon)
{
    copyText(text);
    toast(copyIsTransient() ? transient : plain, icon);
}

// The returned reader may outlive the model, so it holds a weak pointer. When the model is gone it
// still calls `answer`, with no passage, so that a lookup waiting on it is not left hanging.
std::function<void(qint64, bool, std::function<void(std::optional<QString>)>)> SearchModel::passageReader()
{
    QPointer<SearchModel> self(this);
    return [self](qint64 id, bool code, std::function<void(std::optional<QString>)> answer) {
        if (self) self->m_engine.segmentPassage(id, code, std::move(answer));
        else answer(std::nullopt);
    };
}

// When no passage is found this falls back to copying the path, so the clipboard changes either
// way. copyMatchedText differs: it then only shows a toast.
void SearchModel::copyCitation(const ResultRow& row)
{
    QPointer<SearchModel> self(this);
    // The passage may arrive after the caller's row is gone, so the callback works on its own
    // copy.
    const ResultRow captured = row;
    const ResultPassage::SegmentReader reader = passageReader();
    ResultPassage::find(captured, reader, [self, captured](std::optional<QString> passage) {
        if (!self) return;
        if (!passage) {
            self->copyTextWithToast(captured.url, say("Copied path"), say("Copied path (transient)"),
                                    QStringLiteral("link"));
            return;
        }
        // Everything copied from here on is built from the prepared text, not from `*passage`,
        // which has not been through the shield's masking.
        const auto prepared = ResultPassage::prepare(*passage, captured, PrivacyShieldStore::shared());
        const QString citation = ResultPassage::citation(prepared.text, captured);
        // The toast names only what really happened: masking, transient markers.
        const QString plain = prepared.masked ? say("Copied masked quote") : say("Copied quote with citation");
        const QString transient =
            prepared.masked ? say("Copied masked quote (transient)") : say("Copied quote with citation (transient)");
        self->copyTextWithToast(citation, plain, transient, QStringLiteral("quote.opening"));
    });
}

// Same path as copyCitation, but the prepared text is copied bare, without a citation around it.
// Without a passage the clipboard is left alone.
void SearchModel::copyMatchedText(const ResultRow& row)
{
    QPointer<SearchModel> self(this);
    const ResultRow captured = row;
    const ResultPassage::SegmentReader reader = passageReader();
    ResultPassage::find(captured, reader, [self, captured](std::optional<QString> passage) {
        if (!self) return;
        const QString icon = QStringLiteral("doc.text");
        if (!passage) {
            toast(say("No text available to copy"), icon);
            return;
        }
        // The masked wording also drops the file name from the toast; the name is shown only when
        // nothing was masked.
        const auto prepared = ResultPassage::prepare(*passage, captured, PrivacyShieldStore::shared());
        const QString plain = prepared.masked ? say("Copied masked text") : says("Copied text from %@", {captured.name});
        const QString transient = prepared.masked ? say("Copied masked text (transient)")
                                                  : says("Copied text from %@ (transient)", {captured.name});
        self->copyTextWithToast(prepared.text, plain, transient, icon);
    });
}

// MARK: collections, shelf, compare

void SearchModel::addSelectedToBin(const QUuid& collectionID)
{
    const std::vector<ResultRow> rows = actionSelectedRows();
    CollectionsStore& store = CollectionsStore::shared();
    // An empty selection skips the store and ends below without a toast. A count of 0 for a real
    // selection is what leads to the "Already in" message.
    const int added = rows.empty() ? 0 : store.add(QList<ResultRow>(rows.begin(), rows.end()), collectionID);
    // Stands in for the name when no collection has the given ID.
    QString name = say("Collection");
    for (const auto& collection : store.collections())
        if (collection.id == collectionID) name = collection.name;
    if (added < 1) {
        if (!rows.empty()) toast(says("Already in %@", {name}), QStringLiteral("bookmark.fill"));
        return;
    }
    const QString icon = QStringLiteral("folder.badge.plus");
    if (added == 1) toast(says("Added 1 file to %@", {name}), icon);
    else toast(says("Added %lld files to %@", {qint64(added), name}), icon);
}

void SearchModel::stageSelected()
{
    const std::vector<ResultRow> rows = actionSelectedRows();
    StagingShelfStore& shelf = StagingShelfStore::shared();
    // Collects only the files this call put on the shelf. With five selected and two of them
    // staged earlier, undo takes off three and the earlier two stay.
    QStringList staged;
    for (const ResultRow& row : rows)
        if (!shelf.isStaged(row)) {
            shelf.stage(row);
            staged << row.url;
        }
    toast(says("Staged %lld files (⌥D)", {qint64(rows.size())}), QStringLiteral("tray.and.arrow.down.fill"));
    // When every file was on the shelf before, no entry is pushed; otherwise the next undo would
    // be spent on a step that changes nothing.
    if (staged.isEmpty()) return;
    // Undo takes off the shelf what this staging put there, nothing else.
    PageUndoHistory::Entry entry;
    entry.action = say("Stage");
    // The undo entry can wait in the history for a long time, so it holds the store weakly and
    // keeps its own list of paths.
    QPointer<StagingShelfStore> store(&shelf);
    entry.undo = [store, staged] {
        if (!store) return;
        for (const QString& url : staged) store->unstage(url);
        toast(says("Unstaged %lld files", {qint64(staged.size())}), undoIcon);
    };
    m_undoHistory->push(std::move(entry));
}

// Each side needs a numeric ID. The segment ID is used where there is one; a row with 0 gets a
// hash of its path. The fixed seed 0 gives equal paths equal IDs, and the mask clears the top bit,
// so a hash with all 64 bits set becomes 9223372036854775807 instead of -1.
void SearchModel::triggerCompare(const ResultRow& rowA, const ResultRow& rowB)
{
    const auto item = [](const ResultRow& row) {
        DuplicateItem made;
        // The masked hash is never negative; an absolute value could overflow.
        made.id = row.segmentID != 0
                      ? row.segmentID
                      : std::int64_t(quint64(qHash(row.url, 0)) & quint64(std::numeric_limits<std::int64_t>::max()));
        made.path = row.url;
        made.size = row.size;
        made.modified = row.modified;
        return made;
    };
    setCompareTarget(ComparePair{item(rowA), item(rowB)});
}

// MARK: changing files

void SearchModel::resetFeedsAfterFileChange()
{
    clearFeedCache();
    resetHomeRelatedAnchor();
}

// Recent hits are always filtered; the search results and their counts change only when
// `editResults` is set. Works purely in memory and starts no new search.
void SearchModel::dropTrashedRows(const QSet<QString>& paths, bool editResults)
{
    std::vector<SearchHit> hits = m_recentHits;
    std::erase_if(hits, [&](const SearchHit& hit) { return paths.contains(hit.path); });
    setRecentHits(hits);
    if (!editResults) return;
    // Edited as a copy and set once at the end, so no half-filtered state is published.
    ResultSet results = m_results;
    // Each file that leaves, once, by its kind: the section counts go down
    // with the rows (an answered search is not asked again to recount).
    QHash<QString, FileKind> dropped;
    // The map is keyed by path, so a file listed both in the ranked list and in a group is noted
    // once and lowers its count by one, say from 12 to 11, not to 10.
    const auto drop = [&](std::vector<ResultRow>& rows) {
        std::erase_if(rows, [&](const ResultRow& row) {
            if (!paths.contains(row.url)) return false;
            dropped.insert(row.url, row.kind);
            return true;
        });
    };
    drop(results.ranked);
    drop(results.weaker);
    for (ResultGroup& group : results.groups) {
        drop(group.rows);
        group.total = int(group.rows.size());
    }
    // Must come after the rows are dropped: a group whose last row was just removed would
    // otherwise stay as an empty section.
    std::erase_if(results.groups, [](const ResultGroup& group) { return group.rows.empty(); });
    setResults(results);
    if (dropped.isEmpty()) return;
    GroupCounts counts = m_counts;
    // Iterating a QHash this way yields its values, the kinds, one per file. std::as_const keeps
    // the loop from detaching the container.
    for (const FileKind kind : std::as_const(dropped)) {
        const auto found = counts.find(ResultGroupKinds::groupOf(kind));
        // Kinds whose group has no count are skipped, and a count already at 0 stays there rather
        // than turning negative.
        if (found != counts.end() && found->second > 0) --found->second;
    }
    setCounts(counts);
}

// Expects `before` from ahead of the removal and has to run after the lists were changed, because
// it compares the two. The row after the last removed one is preferred, then the nearest earlier
// one. With A B C D shown, removing B and C selects D; removing B and D selects C.
void SearchModel::focusAfterRemoved(const std::vector<ResultRow>& before, const QSet<QString>& paths)
{
    const std::vector<ResultRow> now = currentRows();
    // The path test is needed besides the ID test, since trashItem leaves the row in the search
    // results: it is still shown but must not take the focus.
    const auto stillShown = [&](const ResultRow& row) {
        return !paths.contains(row.url) &&
               std::any_of(now.begin(), now.end(), [&](const ResultRow& shown) { return shown.id == row.id; });
    };
    // Stays -1 when no removed path was in the list. The forward search then starts at row 0 and
    // the backward one does not run.
    qsizetype last = -1;
    for (qsizetype i = 0; i < qsizetype(before.size()); ++i)
        if (paths.contains(before[std::size_t(i)].url)) last = i;
    std::optional<QString> next;
    for (qsizetype i = last + 1; !next && i < qsizetype(before.size()); ++i)
        if (stillShown(before[std::size_t(i)])) next = before[std::size_t(i)].id;
    for (qsizetype i = last - 1; !next && i >= 0; --i)
        if (stillShown(before[std::size_t(i)])) next = before[std::size_t(i)].id;
    // With no neighbour left, the first row shown now takes the focus; an empty list clears the
    // selection.
    if (!next && !now.empty()) next = now.front().id;
    setSelection(next);
    setSelectedIDs(next ? QSet<QString>{*next} : QSet<QString>{});
    m_focusOnlyIDs.reset();
}

void SearchModel::refreshAfterFileChange()
{
    resetFeedsAfterFileChange();
    if (hasActiveQuery()) runShownSearch();
    else loadRecent(true, false);
}

// Uses the path as the row ID, so it takes hold on a row whose ID is its path. It may be called
// before the reloaded list holds that row, because nothing here looks the row up.
void SearchModel::focusPath(const QString& path)
{
    setSelection(path);
    setSelectedIDs(QSet<QString>{path});
    m_focusOnlyIDs.reset();
}

void SearchModel::trashSelected()
{
    const QStringList paths = uniquePaths(userSelectedRows());
    if (paths.isEmpty()) return;
    QPointer<SearchModel> self(this);
    // `before` is filled now, at the time of the request, not when the outcome arrives. It has to
    // show the rows as they stood before the removal, or focusAfterRemoved could not tell where
    // the gap is.
    FileOperationManager::shared().trashItemsAsync(paths, [self, before = currentRows()](TrashOutcome outcome) {
        if (!self) return;
        QSet<QString> trashed;
        for (const TrashRecord& record : outcome.records) trashed.insert(record.originalURL);
        // Whatever reached the Trash leaves the lists, also when the batch
        // stopped part-way: a listed file that is already gone helps no one.
        if (!trashed.isEmpty()) {
            // The order matters: rows are dropped first, because focusAfterRemoved reads the
            // current rows to find a neighbour that is still there.
            self->resetFeedsAfterFileChange();
            self->dropTrashedRows(trashed, true);
            self->focusAfterRemoved(before, trashed);
            // A search still under way read the disk before the trash, and
            // its answer would bring the trashed rows back. Asked again (the
            // older answer is dropped), it leaves them out, and the engine
            // drops them from the index as it meets them missing. A search
            // that has answered is left as it is: its trashed rows are gone
            // already, and asking again would redraw every row.
            if (self->hasActiveQuery() && self->awaitsFinalRows()) self->runShownSearch();
        }
        // If two of five files moved before a failure, those two have left the lists above, get
        // one undo entry here, and the toast names the failure. If none moved, only the toast
        // appears.
        if (outcome.cancelled || outcome.failure) {
            // What did move is undone as any trash is (the toast says so).
            if (!trashed.isEmpty()) self->recordTrash(outcome);
            if (!trashed.isEmpty()) self->loadRecent(false, false);
            if (outcome.cancelled) toast(say("Trash cancelled"), cancelIcon);
            else toast(outcome.failure->description(), warningIcon);
            return;
        }
        const qint64 n = qint64(outcome.records.size());
        self->trashToast(n == 1 ? say("Moved to Trash · Undo (⌘Z)") : says("Moved %lld items to Trash · Undo (⌘Z)", {n}),
                         outcome);
    });
}

// Takes the given path whatever is selected. Any failure returns before the lists, the focus or
// the undo history are touched.
void SearchModel::trashItem(const QString& url)
{
    QPointer<SearchModel> self(this);
    FileOperationManager::shared().trashItemsAsync({url}, [self, before = currentRows()](TrashOutcome outcome) {
        if (!self) return;
        if (outcome.cancelled) {
            toast(say("Trash cancelled"), cancelIcon);
            return;
        }
        // No records without a failure still means that nothing was moved; the message then ends
        // without a reason.
        if (outcome.failure || outcome.records.empty()) {
            const QString reason = outcome.failure ? outcome.failure->description() : QString();
            toast(say("Failed to trash: ") + reason, warningIcon);
            return;
        }
        QSet<QString> trashed;
        for (const TrashRecord& record : outcome.records) trashed.insert(record.originalURL);
        self->resetFeedsAfterFileChange();
        // The search results keep the row until the next search.
        self->dropTrashedRows(trashed, false);
        self->focusAfterRemoved(before, trashed);
        self->trashToast(say("Moved to Trash · Undo (⌘Z)"), outcome);
    });
}

// Pushes the undo entry itself, so call it once per outcome and never together with recordTrash,
// which would put the same batch into the history twice.
void SearchModel::trashToast(const QString& message, const TrashOutcome& outcome)
{
    // A toast with its own Undo is drawn, not only spoken: the button is
    // the quickest way back from a stray Delete. It is the views' entry for
    // this batch, the one Ctrl+Z and Edit ▸ Undo take while it is the newest.
    const quint64 id = recordTrash(outcome);
    ToastManager::shared().show(message, QStringLiteral("trash.fill"), std::nullopt, say("Undo"),
                                m_undoHistory->undoAction(id));
}

// The returned ID lets a toast button act on exactly this batch. The label "trash" is what
// reportUndo later uses to choose its wording.
quint64 SearchModel::recordTrash(const TrashOutcome& outcome)
{
    QPointer<SearchModel> self(this);
    return m_undoHistory->push(UndoableTrash::trashEntry(
        FileOperationManager::shared(), outcome, [self](const RestoreOutcome& result) {
            if (self) self->reportUndo(UndoOutcome{QStringLiteral("trash"), result});
        }));
}

void SearchModel::undoLastAction()
{
    if (!m_undoHistory->undoNewest()) toast(say("Nothing to undo"), undoIcon);
}

// Shared end of undoing a trash and undoing a move. Cancelled, failed and empty results each
// return early, so the feeds and the search are reloaded only when at least one file came back.
void SearchModel::reportUndo(const UndoOutcome& outcome)
{
    const RestoreOutcome& result = outcome.result;
    if (result.cancelled) {
        toast(say("Undo cancelled"), cancelIcon);
        return;
    }
    if (result.failure) {
        toast(result.failure->description(), warningIcon);
        return;
    }
    const qint64 n = result.restored.size();
    if (n == 0) {
        toast(say("Nothing to undo"), undoIcon);
        return;
    }
    resetFeedsAfterFileChange();
    loadRecent(false, false);
    // Restored files may belong in the shown results, so a typed query or a similarity search is
    // run again; the recent rows were asked for just above.
    if (!m_query.isEmpty() || m_isSimilaritySearch) runShownSearch();
    // The type only picks the words: "move" speaks of previous locations, and every other value
    // reads as a restore from the Trash.
    if (outcome.type == QLatin1String("move"))
        toast(n == 1 ? say("Restored file to previous location") : says("Restored %lld files to previous locations", {n}),
              undoIcon);
    else
        toast(n == 1 ? say("Restored file from Trash") : says("Restored %lld files from Trash", {n}), undoIcon);
}

void SearchModel::newFolderWithSelected()
{
    // Only a row the user chose: with nothing selected nothing moves.
    const std::optional<ResultRow> row = selectionIsTheUsers() ? actionFocusedRow() : std::nullopt;
    if (!row) return;
    // Kept now for the toast, as the row itself is not passed on to the callback.
    const QString name = row->name;
    QPointer<SearchModel> self(this);
    FileOperationManager::shared().newFolderWithSelectionAsync(
        {row->url}, say("New Folder with Items"), [self, name](NewFolderOutcome outcome) {
            if (!self) return;
            if (outcome.move.cancelled) {
                toast(say("Operation cancelled"), cancelIcon);
                return;
            }
            // Three outcomes count as failure: no folder, an error from the move, or a folder into
            // which nothing moved. None of them reloads the lists or records an undo.
            if (outcome.folder.isEmpty() || outcome.move.error || outcome.move.records.empty()) {
                const QString reason = outcome.move.error ? outcome.move.error->description : QString();
                toast(say("Failed to create folder: ") + reason, warningIcon);
                return;
            }
            self->resetFeedsAfterFileChange();
            self->loadRecent(false, false);
            // The new folder is focused, not the file that moved into it, whose old path no longer
            // leads to it.
            self->focusPath(outcome.folder);
            const QString message = say("Created “") + QFileInfo(outcome.folder).fileName() + say("” with “") + name +
                                    QStringLiteral("”");
            // Undo puts back this move: the views' entry for it.
            const quint64 id = self->m_undoHistory->push(UndoableTrash::moveEntry(
                FileOperationManager::shared(), outcome.move, say("New Folder with Items"),
                [self](const RestoreOutcome& result) {
                    if (self) self->reportUndo(UndoOutcome{QStringLiteral("move"), result});
                }));
            ToastManager::shared().show(message, QStringLiteral("folder.badge.plus"), std::nullopt, say("Undo (⌘Z)"),
                                        self->m_undoHistory->undoAction(id));
        });
}

// Duplicates a single file, the first of the selected rows, even when several are selected.
void SearchModel::duplicateSelected()
{
    const std::vector<ResultRow> rows = userSelectedRows();
    if (rows.empty()) return;
    duplicateItem(rows.front().url);
}

void SearchModel::duplicateItem(const QString& url)
{
    // One of the two is filled: a path for success, a text for failure. An empty `copy` is what
    // the GUI side takes as failure.
    struct Copied {
        QString copy;
        QString error;
    };
    offGuiThread<Copied>(
        this,
        [url] {
            // An exception must not leave a thread pool task, as that would end the process. It is
            // turned into text here and shown on the GUI thread.
            try {
                return Copied{FileOperationManager::duplicateItem(url), {}};
            } catch (const std::exception& error) {
                return Copied{{}, failureText(error)};
            }
        },
        [this, url](Copied copied) {
            if (copied.copy.isEmpty()) {
                toast(say("Duplicate failed: ") + copied.error, warningIcon);
                return;
            }
            resetFeedsAfterFileChange();
            loadRecent(false, false);
            if (!m_query.isEmpty() || m_isSimilaritySearch) runShownSearch();
            // Focus goes to the copy rather than the source; it follows the reload calls so that
            // they do not have the last word on the selection set here.
            focusPath(copied.copy);
            toast(say("Duplicated ") + QFileInfo(url).fileName(), QStringLiteral("plus.square.on.square"));
        });
}
