// Engine: searcher slots and search calls. One read-only searcher per index
// file and per queue, so a slow meaning search (search queue) never holds up a
// word search (keyword queue). The engine's own writes (missing files, moves
// and removals after the application's file operations) go through
// IndexWriter's read-write connection on the search queue.
#include "engine/Engine.h"

#include "Platform/FileSystem.h"
#include "Platform/MemoryRelief.h"
#include "engine/IndexWriter.h"
#include "extract/ColorPalette.h"
#include "index/FolderSelection.h"
#include "index/Rules.h"
#include "Platform/PathText.h"
#include "search/QueryFilters.h"
#include "search/Searcher.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {

bool fileExists(const QString& path) { return QFileInfo::exists(path); }

// Gives nullptr both when the index file isn't there and when opening it throws. The ensure
// functions store that result in their slot, so an empty slot means "try again at the next call":
// an index created later is picked up without a restart.
std::unique_ptr<Searcher> openReadOnly(const QString& directory, const QString& file) {
    if (!QFileInfo::exists(directory + QLatin1Char('/') + file)) return nullptr;
    try {
        auto store = std::make_shared<IndexStore>(directory, file, Database::Access::readOnly);
        return std::make_unique<Searcher>(store, false);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

// Fills the search queue's slot and, when code folders are chosen, the code slot as well. A second
// call returns at once. False means the main index couldn't be created or opened; a code index
// that can't be opened is only logged and doesn't change the result.
bool Engine::openSearcher() {
    if (m_searcher) return true;
    QElapsedTimer timer;
    timer.start();
    try {
        // A first launch has no index yet: it is created (folder and schema)
        // so that the helper can start; searching then reads it read-only.
        if (!QFileInfo::exists(m_indexDirectory + QLatin1Char('/') + IndexStore::mainFile))
            IndexStore(m_indexDirectory, IndexStore::mainFile, Database::Access::readWrite);
        auto store = std::make_shared<IndexStore>(m_indexDirectory, IndexStore::mainFile, Database::Access::readOnly);
        m_searcher = std::make_unique<Searcher>(store, false);
        // The counts only feed the status. Their own try block keeps a failed count from reaching
        // the outer handler, which would report an open searcher as a failure.
        try {
            apply(store->counts());
        } catch (const std::exception&) {
        }
    } catch (const std::exception& error) {
        log(QStringLiteral("can't open the index at %1: %2").arg(m_indexDirectory, QString::fromUtf8(error.what())));
        return false;
    }
    log(QStringLiteral("engine: searcher ready in %1 ms").arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 0));
    bool code = false;
    {
        // The lock covers just the look at the list. Opening an index reads from disk, and doing
        // that under m_lock would make other queues wait for it.
        std::lock_guard guard(m_lock);
        code = !m_codeRoots.isEmpty();
    }
    if (code) openCodeSearcher();
    MemoryRelief::releaseFreeMemory();
    return true;
}

// Returns nothing, so callers look at m_codeSearcher afterwards: it stays null when opening
// throws. As with the main index, failing counts leave the searcher in place.
void Engine::openCodeSearcher() {
    try {
        auto store = std::make_shared<IndexStore>(m_indexDirectory, IndexStore::codeFile, Database::Access::readOnly);
        m_codeSearcher = std::make_unique<Searcher>(store, false);
        try {
            applyCode(store->counts());
        } catch (const std::exception&) {
        }
    } catch (const std::exception& error) {
        log(QStringLiteral("can't open the code index: ") + QString::fromUtf8(error.what()));
    }
}

// Unlike openSearcher, which creates a missing index, this looks for the file first and so never
// creates one. The engine keeps ownership of the returned pointer; null means there is nothing to
// search yet. The slot has no lock, so call it on the search queue, as the jobs here do.
Searcher* Engine::ensureSearcherIfPresent() {
    if (!m_searcher && QFileInfo::exists(m_indexDirectory + QLatin1Char('/') + IndexStore::mainFile)) openSearcher();
    return m_searcher.get();
}

// The keyword queue's own slot, separate from m_searcher although both read the same index file. A
// change to that file therefore has to be followed by a reload in both slots, each on its own
// queue.
Searcher* Engine::ensureKeywordSearcherIfPresent() {
    if (!m_keywordSearcher) m_keywordSearcher = openReadOnly(m_indexDirectory, IndexStore::mainFile);
    return m_keywordSearcher.get();
}

// The code folders are looked at only while the slot is empty; an open searcher is returned
// whatever the list says now. A caller that depends on the present folders checks its own copy, as
// searchCodeJob does.
Searcher* Engine::ensureKeywordCodeSearcherIfPresent() {
    if (!m_keywordCodeSearcher) {
        {
            std::lock_guard guard(m_lock);
            if (m_codeRoots.isEmpty()) return nullptr;
        }
        m_keywordCodeSearcher = openReadOnly(m_indexDirectory, IndexStore::codeFile);
    }
    return m_keywordCodeSearcher.get();
}

// A third connection to the main index for the maintenance queue, so that counting for folder
// summaries shares no searcher with either kind of search.
Searcher* Engine::ensureMaintenanceSearcherIfPresent() {
    if (!m_maintenanceSearcher) m_maintenanceSearcher = openReadOnly(m_indexDirectory, IndexStore::mainFile);
    return m_maintenanceSearcher.get();
}

// Here the folders are checked at every call, so the store is withheld as soon as the list is
// empty, even if it is open. A bare IndexStore is enough because the summaries need counts and no
// search. When opening throws, the slot stays null and the next call tries again.
IndexStore* Engine::ensureMaintenanceCodeStoreIfPresent() {
    {
        std::lock_guard guard(m_lock);
        if (m_codeRoots.isEmpty()) return nullptr;
    }
    if (!m_maintenanceCodeStore && QFileInfo::exists(m_indexDirectory + QLatin1Char('/') + IndexStore::codeFile)) {
        try {
            m_maintenanceCodeStore =
                std::make_shared<IndexStore>(m_indexDirectory, IndexStore::codeFile, Database::Access::readOnly);
        } catch (const std::exception&) {
        }
    }
    return m_maintenanceCodeStore.get();
}

// Any queue: at most one reload per 2 s unless forced.
void Engine::refreshSearcher(bool force) {
    const double moment = now();
    // A call that comes too early is dropped, not put off. With the last refresh at 100.0, a call
    // at 101.5 does nothing and one at 102.1 reloads. Forced calls move the mark too, so an
    // unforced one right after them is dropped. A change that must be seen at once needs force.
    if (!force && moment - m_lastSearcherRefresh.load() <= 2) return;
    m_lastSearcherRefresh = moment;
    dispatch(Queue::search, [this] {
        // A refresh never opens a searcher: one opened later reads the current index anyway.
        if (!m_searcher) return;
        try {
            if (m_searcher->vectorsLoaded()) {
                QElapsedTimer timer;
                timer.start();
                m_searcher->reload();
                log(QStringLiteral("engine: searcher reloaded, %1 vectors in %2 ms")
                        .arg(m_searcher->vectorCount())
                        .arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 0));
            } else {
                // While the vectors aren't loaded, only the file data is read again. A full reload
                // here would load all vectors just because a file changed.
                m_searcher->reloadFileMetadata();
            }
        } catch (const std::exception&) {
        }
    });
    // The keyword searcher reads its maps aside: the word searches queued
    // behind this go on with the maps they have instead of waiting.
    dispatch(Queue::keyword, [this] {
        try {
            if (m_keywordSearcher) m_keywordSearcher->reloadFileMetadataAside();
        } catch (const std::exception&) {
        }
    });
}

// Same steps as refreshSearcher for the two code slots, with a time mark of its own, so a refresh
// of the main index doesn't use up the one for code.
void Engine::refreshCodeSearcher(bool force) {
    const double moment = now();
    if (!force && moment - m_lastCodeRefresh.load() <= 2) return;
    m_lastCodeRefresh = moment;
    dispatch(Queue::search, [this] {
        try {
            if (m_codeSearcher) {
                if (m_codeSearcher->vectorsLoaded()) m_codeSearcher->reload();
                else m_codeSearcher->reloadFileMetadata();
            }
        } catch (const std::exception&) {
        }
    });
    dispatch(Queue::keyword, [this] {
        try {
            if (m_keywordCodeSearcher) m_keywordCodeSearcher->reloadFileMetadataAside();
        } catch (const std::exception&) {
        }
    });
}

// Picks the queue, runs the matching job there and hands its result to the reply. The ticket is
// checked before queuing and again when the job's turn comes, because a newer query may have
// replaced this one while it waited. In both cases a stale request gets no reply at all, so
// callers mustn't wait for one.
void Engine::searchResult(const QString& query, const std::optional<QueryVector>& vector, bool prefixLast,
                          const std::optional<QSet<FileKind>>& kinds, const std::optional<QueryFilters>& filters,
                          int limit, bool code, bool exact, ResultTicket ticket,
                          std::function<void(SearchResult)> reply) {
    if (ticket.isStale()) return;
    // Only a search that really uses the vector goes to the search queue. An exact search ignores
    // its vector and so counts as a word search. The same flag tells the job which slot to take:
    // it must match the queue the job runs on.
    const bool keyword = !vector || exact;
    dispatch(keyword ? Queue::keyword : Queue::search,
             [this, query, vector, prefixLast, kinds, filters, limit, code, exact, keyword, ticket, reply] {
                 if (ticket.isStale()) return;  // answered by nobody: the caller moved on
                 SearchResult result = code ? searchCodeJob(query, vector, prefixLast, filters, limit, exact, keyword, ticket)
                                            : searchJob(query, vector, prefixLast, kinds, filters, limit, exact, keyword, ticket);
                 answer(ticket, reply, std::move(result));
             });
}

// Asks the index for more hits than needed, drops those that the settings or the disk rule out,
// and asks for a larger batch while too few are left. No index and a failed query come back as a
// SearchFailure; a stale ticket or a limit of zero gives an empty list.
Engine::SearchResult Engine::searchJob(const QString& query, const std::optional<QueryVector>& vector, bool prefixLast,
                                       const std::optional<QSet<FileKind>>& kinds,
                                       const std::optional<QueryFilters>& filters, int limit, bool exact,
                                       bool onKeywordQueue, const ResultTicket& ticket) {
    Searcher* searcher = onKeywordQueue ? ensureKeywordSearcherIfPresent() : ensureSearcherIfPresent();
    if (!searcher) return SearchFailure::indexUnavailable;
    std::optional<std::vector<float>> queryVector;
    if (vector && !exact) queryVector = vector->values;
    // Vectors of different encoders can't be compared, so a query vector from another source than
    // the index is dropped and the search goes on with the words alone. If the query text is blank
    // too, this turns the request into a listing of recent files further down.
    if (vector && searcher->vectorSource() && *searcher->vectorSource() != vector->source) {
        queryVector.reset();
        if (!m_warnedAboutSource) {
            m_warnedAboutSource = true;
            log(QStringLiteral("meaning search is off: the index was built with %1, the encoder is %2")
                    .arg(*searcher->vectorSource(), vector->source));
        }
    }
    QStringList roots, excluded;
    QSet<QString> excludedTypes;
    {
        // Copies are taken so that the whole search works with one state of the settings, even if
        // they change meanwhile, and so that the lock isn't held during index and disk work.
        std::lock_guard guard(m_lock);
        roots = m_roots;
        excluded = m_excluded;
        for (const QString& type : m_excludedTypes) excludedTypes.insert(type.toLower());
    }
    const QStringList rootForms = FolderSelection::spellings(roots),
                      excludedForms = FolderSelection::spellings(excluded);
    // Twice the limit, and at least 60, leaves room for hits dropped below: a limit of 20 asks for
    // 60, a limit of 50 for 100.
    int fetch = std::max(2 * limit, 60);
    const QString trimmed = query.trimmed();
    QSet<QString> seen;
    std::vector<SearchHit> results;
    QStringList missing;
    std::optional<QSet<FileKind>> kindsUsed = kinds;
    const bool colour = filters && filters->color;
    // A colour with no text and no kinds chosen can only match pictures, as the colour check below
    // refuses other kinds. Narrowing the query keeps documents from filling the batches.
    if (!kindsUsed && colour && !filters->kinds && trimmed.isEmpty())
        kindsUsed = QSet<FileKind>{FileKind::image, FileKind::screenshot};
    if (limit <= 0) return results;
    // With neither words nor a vector there is nothing to rank by, so the newest files are listed
    // instead.
    const bool browse = !queryVector && trimmed.isEmpty();
    for (;;) {
        if (ticket.isStale()) return std::vector<SearchHit>();
        std::vector<SearchHit> batch;
        if (browse) {
            try {
                // The number of paths already seen serves as the offset, so each round goes on
                // where the last one ended: 60 rows from 0, then 120 from 60, then 240 from 180.
                // An exception leaves the batch empty, which ends the loop with the hits found so
                // far.
                batch = searcher->recentFiles(kindsUsed, filters ? filters->pathPrefix : std::nullopt,
                                              filters ? filters->minModified : std::nullopt,
                                              filters ? filters->minSize : std::nullopt,
                                              filters ? filters->maxSize : std::nullopt, fetch, int(seen.size()));
            } catch (const std::exception&) {
            }
        } else {
            try {
                // There is no offset here: a wider fetch brings the earlier hits again, and the
                // seen set skips them.
                batch = searcher->search(query, queryVector, kindsUsed, filters, fetch, 2.0, std::nullopt, prefixLast,
                                         exact);
            } catch (const std::exception& error) {
                log(QStringLiteral("search failed: ") + QString::fromUtf8(error.what()));
                return SearchFailure::queryFailed;
            }
        }
        for (const SearchHit& hit : batch) {
            if (ticket.isStale()) return std::vector<SearchHit>();
            if (seen.contains(hit.path)) continue;
            // Marked before the checks, so a path that was refused isn't tested again in a wider
            // round and a missing file is listed once.
            seen.insert(hit.path);
            if (!FolderSelection::isSearched(hit.path, rootForms, excludedForms)) continue;
            if (excludedTypes.contains(PathText::extensionOf(hit.path).toLower())) continue;
            if (!fileExists(hit.path)) {
                missing << hit.path;
                continue;
            }
            // The colour check is last because it works from the picture itself, which costs far
            // more than the path tests. It runs only for files that passed all of those.
            if (colour) {
                if (hit.kind != FileKind::screenshot && hit.kind != FileKind::image) continue;
                const std::optional<ColorPalette> palette = ColorPaletteExtractor::extract(hit.path);
                if (!palette || !palette->matches(*filters->color, Searcher::colorMinRatio)) continue;
            }
            results.push_back(hit);
            if (int(results.size()) >= limit) break;
        }
        // Stops when the limit is reached, when the index gave fewer rows than asked for and so
        // has no more, or after a round of 600 or more. With a limit of 20 the rounds ask for 60,
        // 120, 240, 480 and 600.
        if (int(results.size()) >= limit || int(batch.size()) < fetch || fetch >= 600) break;
        fetch = std::min(fetch * 2, 600);
    }
    // Missing files were only collected during the search. The removal is a job of its own on the
    // search queue, since writing must not happen on the keyword queue.
    if (!missing.isEmpty()) pruneMissingFiles(missing, false);
    return results;
}

// The code index's counterpart of searchJob, with the same widening rounds. It has no listing of
// recent files, no excluded types and no palette check; a blank query goes to the searcher like
// any other.
Engine::SearchResult Engine::searchCodeJob(const QString& query, const std::optional<QueryVector>& vector,
                                           bool prefixLast, const std::optional<QueryFilters>& filters, int limit,
                                           bool exact, bool onKeywordQueue, const ResultTicket& ticket) {
    QStringList roots, excluded;
    {
        std::lock_guard guard(m_lock);
        roots = m_codeRoots;
        excluded = m_codeExcluded;
    }
    Searcher* searcher = nullptr;
    if (onKeywordQueue) {
        searcher = ensureKeywordCodeSearcherIfPresent();
    } else {
        // Opening the main searcher also opens the code searcher when there are code folders. The
        // next line covers the case where the main one was already open before the first code
        // folder was added.
        ensureSearcherIfPresent();
        if (!m_codeSearcher && !roots.isEmpty()) openCodeSearcher();
        searcher = m_codeSearcher.get();
    }
    // The folders are checked as well as the searcher, because a code searcher can still be open
    // after the last code folder was taken out.
    if (roots.isEmpty() || !searcher) return SearchFailure::indexUnavailable;
    std::optional<std::vector<float>> queryVector;
    if (vector && !exact) queryVector = vector->values;
    if (vector && searcher->vectorSource() && *searcher->vectorSource() != vector->source) queryVector.reset();
    if (limit <= 0) return std::vector<SearchHit>();
    const QStringList rootForms = FolderSelection::spellings(roots),
                      excludedForms = FolderSelection::spellings(excluded);
    int fetch = std::max(2 * limit, 60);
    QSet<QString> seen;
    std::vector<SearchHit> results;
    QStringList missing;
    for (;;) {
        if (ticket.isStale()) return std::vector<SearchHit>();
        std::vector<SearchHit> batch;
        try {
            batch = searcher->search(query, queryVector, std::nullopt, filters, fetch, 2.0, std::nullopt, prefixLast,
                                     exact);
        } catch (const std::exception& error) {
            log(QStringLiteral("code search failed: ") + QString::fromUtf8(error.what()));
            return SearchFailure::queryFailed;
        }
        for (const SearchHit& hit : batch) {
            if (seen.contains(hit.path)) continue;
            seen.insert(hit.path);
            if (!FolderSelection::isSearched(hit.path, rootForms, excludedForms)) continue;
            if (!fileExists(hit.path)) {
                missing << hit.path;
                continue;
            }
            results.push_back(hit);
            if (int(results.size()) >= limit) break;
        }
        if (int(results.size()) >= limit || int(batch.size()) < fetch || fetch >= 600) break;
        fetch = std::min(fetch * 2, 600);
    }
    if (!missing.isEmpty()) pruneMissingFiles(missing, true);
    return results;
}

// Creates the writer for one index at first use and keeps it. The slots have no lock: the callers
// here all run on the search queue, and a new caller must do the same. That also puts the engine's
// writes one after another.
IndexWriter& Engine::writer(bool code) {
    std::unique_ptr<IndexWriter>& slot = code ? m_codeWriter : m_writer;
    if (!slot) slot = std::make_unique<IndexWriter>(m_indexDirectory, code ? IndexStore::codeFile : IndexStore::mainFile);
    return *slot;
}

// A file counts as gone only when its folder is there and a look at the file
// itself says it does not exist (ENOENT); an unreadable folder, an unmounted
// volume or any other error leaves it in the index.
void Engine::pruneMissingFiles(const QStringList& paths, bool isCode) {
    dispatch(Queue::search, [this, paths, isCode] {
        QStringList gone;
        for (const QString& path : paths) {
            const QFileInfo parent(FolderSelection::parent(path));
            // With a volume unmounted, the folder of /Volumes/Disk/a.txt is gone as well, so the
            // file is skipped here and keeps its entry until the volume is back.
            if (!parent.isDir()) continue;
            if (FileSystem::isDefinitelyMissing(path)) gone << path;
        }
        if (gone.isEmpty()) return;
        const IndexWriter::Outcome outcome = writer(isCode).remove(gone);
        if (outcome.error) {
            log(QStringLiteral("index: couldn't drop %1 missing files: %2").arg(gone.size()).arg(*outcome.error));
            return;
        }
        // Logged as a sync's removals are: the folder's next sync then
        // finds nothing to remove.
        if (outcome.changed > 0) log(QStringLiteral("index: dropped %1 missing files").arg(outcome.changed));
        Searcher* searcher = isCode ? m_codeSearcher.get() : m_searcher.get();
        try {
            if (searcher) searcher->reloadFileMetadata();
        } catch (const std::exception&) {
        }
        // Queued from inside the search job, after the removal, so the keyword searcher can't
        // reload before the entries are gone. When the removal fails, the job has returned by now
        // and neither searcher reloads.
        dispatch(Queue::keyword, [this, isCode] {
            try {
                Searcher* keyword = isCode ? m_keywordCodeSearcher.get() : m_keywordSearcher.get();
                if (keyword) keyword->reloadFileMetadata();
            } catch (const std::exception&) {
            }
        });
    });
}

// Renames the entry in both indexes, then lets all four searchers reread their file data, each on
// its own queue. Until that is done a search can still return the old path.
void Engine::moveFileInIndex(const QString& from, const QString& to) {
    dispatch(Queue::search, [this, from, to] {
        int moved = 0;
        bool failed = false;
        // A file may be in the main index, the code index or both, and the caller doesn't say
        // which. An index whose file doesn't exist yet is skipped.
        for (const bool code : {false, true}) {
            const QString file = code ? IndexStore::codeFile : IndexStore::mainFile;
            if (!QFileInfo::exists(m_indexDirectory + QLatin1Char('/') + file)) continue;
            const IndexWriter::Outcome outcome = writer(code).move(from, to);
            moved += outcome.changed;
            // Kept apart from the count: after an error, zero moved entries doesn't prove that the
            // old path wasn't indexed, so the new path isn't read as an arrival.
            failed = failed || outcome.error.has_value();
            if (outcome.error) log(QStringLiteral("index: couldn't move %1 in the index: %2").arg(from, *outcome.error));
        }
        // Nothing of the old path was indexed (a file put back from the Trash,
        // whose entry left with it, or one that came from outside the chosen
        // folders): there is nothing to follow, so it is read now rather than
        // when the mark of our own write runs out.
        if (moved == 0 && !failed) dispatch(Queue::watch, [this, to] { readArrivedFile(to); });
        for (Searcher* searcher : {m_searcher.get(), m_codeSearcher.get()})
            try {
                // The try block is inside the loop, so a failed reload of one searcher doesn't
                // keep the other from reloading.
                if (searcher) searcher->reloadFileMetadata();
            } catch (const std::exception&) {
            }
        dispatch(Queue::keyword, [this] {
            for (Searcher* searcher : {m_keywordSearcher.get(), m_keywordCodeSearcher.get()})
                try {
                    if (searcher) searcher->reloadFileMetadata();
                } catch (const std::exception&) {
                }
        });
    });
}

// Takes the caller's word that the file is gone: the entry is removed without the look at the disk
// that pruneMissingFiles takes. An error in one index is logged, and the other index and the
// reloads still get their turn.
void Engine::deleteFileFromIndex(const QString& path) {
    dispatch(Queue::search, [this, path] {
        for (const bool code : {false, true}) {
            const QString file = code ? IndexStore::codeFile : IndexStore::mainFile;
            if (!QFileInfo::exists(m_indexDirectory + QLatin1Char('/') + file)) continue;
            const IndexWriter::Outcome outcome = writer(code).remove({path});
            if (outcome.error) log(QStringLiteral("index: couldn't remove %1 from the index: %2").arg(path, *outcome.error));
        }
        for (Searcher* searcher : {m_searcher.get(), m_codeSearcher.get()})
            try {
                if (searcher) searcher->reloadFileMetadata();
            } catch (const std::exception&) {
            }
        dispatch(Queue::keyword, [this] {
            for (Searcher* searcher : {m_keywordSearcher.get(), m_keywordCodeSearcher.get()})
                try {
                    if (searcher) searcher->reloadFileMetadata();
                } catch (const std::exception&) {
                }
        });
    });
}

// Gets the two slow parts of a meaning search ready ahead of the first query: the encoder and the
// vectors. They load on separate queues, so neither waits for the other.
void Engine::prewarm() {
    dispatch(Queue::encoder, [this] {
        // Clears the mark of an earlier failure before the encoder is asked for. The idle exit is
        // scheduled only if there is an encoder, so one that was warmed up and never used doesn't
        // stay for good.
        m_encoderFailed = false;
        if (runningEncoder(false)) scheduleIdleExit();
    });
    dispatch(Queue::search, [this] {
        // Does nothing without an open searcher or when the vectors are already in memory, so
        // repeated calls are cheap. Refreshes leave unloaded vectors unloaded; the full reload
        // below is what brings them in.
        if (!m_searcher || m_searcher->vectorsLoaded()) return;
        QElapsedTimer timer;
        timer.start();
        try {
            m_searcher->reload();
            log(QStringLiteral("engine: %1 vectors loaded in %2 ms")
                    .arg(m_searcher->vectorCount())
                    .arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 0));
        } catch (const std::exception& error) {
            log(QStringLiteral("can't load vectors: ") + QString::fromUtf8(error.what()));
        }
    });
}
