// Engine: similar files (search queue), recent files and segment text
// (keyword queue) and per-folder summaries (maintenance queue). Index errors
// are swallowed: these answers are never failures, only empty.
#include "engine/Engine.h"

#include "index/FolderSelection.h"
#include "index/Rules.h"
#include "Platform/PathText.h"
#include "search/QueryFilters.h"
#include "search/Searcher.h"

#include <QFileInfo>
#include <cmath>

namespace {

// A request counts as one for code only if its kinds are exactly this set. Code together with
// another kind is answered from the main index.
const QSet<FileKind> codeSet{FileKind::code};

// Lets two spellings of a folder compare equal: "/a/b/" becomes "/a/b". The root "/" is kept, as
// it would otherwise become empty. One slash is taken off, not a run of them.
QString withoutTrailingSlash(QString path) {
    if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

} // namespace

// Reads the newest rows page by page and keeps those that pass the folder, type and disk checks.
// Early exits go through the answer call too, with an empty list. The offset counts index rows,
// not results shown: rows that were dropped count as well.
void Engine::recentFiles(const std::optional<QSet<FileKind>>& kinds, const std::optional<QString>& pathPrefix,
                         std::optional<double> since, std::optional<std::int64_t> minSize,
                         std::optional<std::int64_t> maxSize, int limit, int offset, ResultTicket ticket,
                         std::function<void(std::vector<SearchHit>)> reply) {
    dispatch(Queue::keyword, [=, this] {
        std::vector<SearchHit> results;
        if (limit < 1 || ticket.isStale()) {
            answer(ticket, reply, results);
            return;
        }
        const bool code = kinds && *kinds == codeSet;
        Searcher* searcher = ensureKeywordSearcherIfPresent();
        if (code) {
            // If the code index can't be used, the main searcher stays in place and the kinds
            // still limit the answer to code files.
            if (Searcher* codeSearcher = ensureKeywordCodeSearcherIfPresent()) searcher = codeSearcher;
        }
        if (!searcher) {
            answer(ticket, reply, results);
            return;
        }
        QStringList roots, excluded;
        QSet<QString> types;
        {
            std::lock_guard guard(m_lock);
            roots = code ? m_codeRoots : m_roots;
            excluded = code ? m_codeExcluded : m_excluded;
            if (!code)
                for (const QString& type : m_excludedTypes) types.insert(type.toLower());
        }
        const QStringList rootForms = FolderSelection::spellings(roots),
                          excludedForms = FolderSelection::spellings(excluded);
        // 24 rows more than the limit make up for a few dropped hits, with 160 as the largest
        // page. A limit of 50 gives pages of 74; 50/74 rounds up to 1 and is raised to 2, and the
        // loop runs once more than that, so at most 222 rows are read.
        const int page = std::min(limit + 24, 160);
        const int rounds = std::clamp(int(std::ceil(double(limit) / page)), 2, 5);
        int rowOffset = std::max(offset, 0);
        for (int round = 0; round < rounds + 1; ++round) {
            std::vector<SearchHit> batch;
            try {
                batch = searcher->recentFiles(kinds, pathPrefix, since, minSize, maxSize, page, rowOffset);
            } catch (const std::exception&) {
            }
            for (const SearchHit& hit : batch) {
                // Without any folders the check is skipped. That lets a request for code be
                // answered from the main index when no code folders are chosen.
                if (!rootForms.isEmpty() && !FolderSelection::isSearched(hit.path, rootForms, excludedForms)) continue;
                if (!types.isEmpty() && types.contains(PathText::extensionOf(hit.path).toLower())) continue;
                if (!QFileInfo::exists(hit.path)) continue;
                results.push_back(hit);
                if (int(results.size()) >= limit) break;
            }
            // A short page means the index has no more rows. A read that threw leaves an empty
            // batch and ends here too, keeping the hits of earlier pages.
            if (int(results.size()) >= limit || int(batch.size()) < page) break;
            // Moves on by the rows read, not by the hits kept; otherwise dropped rows would be
            // read again and kept ones returned twice.
            rowOffset += int(batch.size());
        }
        answer(ticket, reply, std::move(results));
    });
}

// The flag picks the index in which the segment is looked up. The reply gets no text when that
// index isn't available or the read throws. As the caller passes no ticket, a fresh one is used
// for the answer.
void Engine::textOfSegment(std::int64_t segment, bool code, std::function<void(std::optional<QString>)> reply) {
    dispatch(Queue::keyword, [this, segment, code, reply] {
        std::optional<QString> text;
        Searcher* searcher = code ? ensureKeywordCodeSearcherIfPresent() : ensureKeywordSearcherIfPresent();
        try {
            if (searcher) text = searcher->text(segment);
        } catch (const std::exception&) {
        }
        answer(ResultTicket(), reply, std::move(text));
    });
}

// Gives one summary per chosen folder, in the order of the settings. Folders that are missing or
// unreadable are listed too, with their flags set, so the caller can show them.
void Engine::rootSummaries(bool code, std::function<void(std::vector<RootSummary>)> reply) {
    dispatch(Queue::maintenance, [this, code, reply] {
        Searcher* searcher = ensureMaintenanceSearcherIfPresent();
        // For the main index the store is borrowed from the maintenance searcher, which owns it;
        // the code index has a store of its own. Null means no counts, but the folders are still
        // listed.
        IndexStore* store = code ? ensureMaintenanceCodeStoreIfPresent() : (searcher ? &searcher->store() : nullptr);
        QSet<QString> unreadable;
        QStringList folders;
        {
            std::lock_guard guard(m_lock);
            const QStringList& list = code ? m_status.code.unreadableRoots : m_status.unreadableRoots;
            unreadable = QSet<QString>(list.cbegin(), list.cend());
            folders = code ? m_codeRoots : m_roots;
        }
        std::vector<RootSummary> summaries;
        for (const QString& folder : folders) {
            RootSummary summary;
            summary.path = folder;
            summary.missing = !QFileInfo(folder).isDir();
            summary.unreadable = unreadable.contains(folder);
            if (store) {
                try {
                    // Counted outside the lock, as this queries the index. If it throws, the
                    // counts keep their initial value and the next folder is tried.
                    summary.counts = store->rootSummaryCounts(folder);
                } catch (const std::exception&) {
                }
            }
            summaries.push_back(std::move(summary));
        }
        answer(ResultTicket(), reply, std::move(summaries));
    });
}

// Looks for a stored vector without computing one. The index the caller named is asked first and
// the other serves as a fallback; the first vector found wins.
void Engine::vectorForSegment(std::int64_t segment, const QString& path, bool isCode,
                              std::function<void(std::optional<QueryVector>)> reply) {
    dispatch(Queue::search, [this, segment, path, isCode, reply] {
        std::vector<Searcher*> candidates;
        bool codeFolders = false;
        {
            std::lock_guard guard(m_lock);
            codeFolders = !m_codeRoots.isEmpty();
        }
        if (isCode) {
            if (!m_codeSearcher && codeFolders) openCodeSearcher();
            if (m_codeSearcher) candidates.push_back(m_codeSearcher.get());
            if (Searcher* main = ensureSearcherIfPresent()) candidates.push_back(main);
        } else {
            // Opening the main searcher can open the code searcher too, so this has to come before
            // the look at m_codeSearcher in the next line.
            if (Searcher* main = ensureSearcherIfPresent()) candidates.push_back(main);
            if (m_codeSearcher) candidates.push_back(m_codeSearcher.get());
        }
        std::optional<QueryVector> found;
        for (Searcher* candidate : candidates) {
            std::optional<std::vector<float>> values;
            try {
                // Zero or less stands for "no segment" and leads straight to the path. The two
                // look-ups have separate try blocks, so an error with the segment doesn't prevent
                // the one by path.
                if (segment > 0) values = candidate->vectorForSegment(segment);
            } catch (const std::exception&) {
            }
            try {
                if (!values && !path.isEmpty()) values = candidate->vectorForPath(path);
            } catch (const std::exception&) {
            }
            if (values) {
                // The vector goes out with the source named by the index it came from, since
                // vectors of different encoders can't be compared.
                found = QueryVector{*values, candidate->vectorSource().value_or(QString())};
                break;
            }
        }
        answer(ResultTicket(), reply, std::move(found));
    });
}

// Works in two stages: find a vector for the file, then search with it. Each stage is a job of its
// own, so other searches can run in between. If no vector turns up, the search still runs with the
// segment and path, and the reply comes either way.
void Engine::findSimilar(std::int64_t segment, const std::optional<QString>& path,
                         const std::optional<QueryVector>& vector, const std::optional<QSet<FileKind>>& kinds,
                         bool isCode, const std::optional<QueryFilters>& filters, int limit, double zGate,
                         bool allowOnDemandEmbed, ResultTicket ticket, std::function<void(std::vector<SearchHit>)> reply) {
    const bool code = isCode || (kinds && *kinds == codeSet);
    // The search itself, once the vector is known.
    auto search = [=, this](std::optional<QueryVector> used) {
        dispatch(Queue::search, [=, this] {
            std::vector<SearchHit> results;
            QStringList roots, excluded;
            QSet<QString> types;
            {
                std::lock_guard guard(m_lock);
                roots = code ? m_codeRoots : m_roots;
                excluded = code ? m_codeExcluded : m_excluded;
                if (!code)
                    for (const QString& type : m_excludedTypes) types.insert(type.toLower());
            }
            if (limit <= 0 || ticket.isStale()) {
                answer(ticket, reply, results);
                return;
            }
            const QStringList rootForms = FolderSelection::spellings(roots),
                          excludedForms = FolderSelection::spellings(excluded);
            // The widening rounds of searchJob: a limit of 20 asks for 60, 120, 240, 480 and 600
            // hits until enough pass the checks.
            int fetch = std::max(2 * limit, 60);
            QSet<QString> seen;
            QStringList missing;
            for (;;) {
                Searcher* searcher = ensureSearcherIfPresent();
                if (code) {
                    if (!m_codeSearcher && !roots.isEmpty()) openCodeSearcher();
                    // The main searcher found above stays in use if the code searcher couldn't be
                    // opened.
                    if (m_codeSearcher) searcher = m_codeSearcher.get();
                }
                if (!searcher) break;
                std::vector<SearchHit> batch;
                try {
                    batch = searcher->findSimilar(segment, path,
                                                  used ? std::optional<std::vector<float>>(used->values) : std::nullopt,
                                                  kinds, filters, fetch, zGate);
                } catch (const std::exception&) {
                    // Leaves the loop rather than the job: hits from earlier rounds are kept and
                    // the reply is still sent.
                    break;
                }
                const std::optional<QString> prefix
                    = filters && filters->pathPrefix && !filters->pathPrefix->isEmpty()
                    ? std::optional<QString>(withoutTrailingSlash(*filters->pathPrefix))
                    : std::nullopt;
                for (const SearchHit& hit : batch) {
                    if (seen.contains(hit.path)) continue;
                    seen.insert(hit.path);
                    if (!FolderSelection::isSearched(hit.path, rootForms, excludedForms)) continue;
                    if (prefix) {
                        const QString own = withoutTrailingSlash(hit.path);
                        // The added slash makes the comparison end at a folder border: the prefix
                        // "/a/b" takes "/a/b" and "/a/b/c.txt" but not "/a/bc.txt".
                        if (own != *prefix && !own.startsWith(*prefix + QLatin1Char('/'))) continue;
                    }
                    if (types.contains(PathText::extensionOf(hit.path).toLower())) continue;
                    if (!QFileInfo::exists(hit.path)) {
                        missing << hit.path;
                        continue;
                    }
                    results.push_back(hit);
                    if (int(results.size()) >= limit) break;
                }
                if (int(results.size()) >= limit || int(batch.size()) < fetch || fetch >= 600) break;
                fetch = std::min(fetch * 2, 600);
            }
            if (!missing.isEmpty()) pruneMissingFiles(missing, code);
            answer(ticket, reply, std::move(results));
        });
    };
    // A vector given by the caller needs no look-up, and without a path there is no file to look
    // up or embed.
    if (vector || !path) {
        search(vector);
        return;
    }
    // The stored vector of the segment or file first; a picture without one
    // may be embedded on demand. The steps hop over the main thread, so no
    // queue waits for another.
    vectorForSegment(segment, *path, code, [=, this](std::optional<QueryVector> stored) {
        static const QStringList pictures{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                          QStringLiteral("heic"), QStringLiteral("webp"), QStringLiteral("gif"),
                                          QStringLiteral("tiff"), QStringLiteral("bmp"), QStringLiteral("avif")};
        // Embedding runs the encoder and is slow, so it takes the caller's consent and a known
        // picture type. The extension is lowered first, so "IMG.HEIC" counts as well.
        if (!stored && allowOnDemandEmbed && pictures.contains(PathText::extensionOf(*path).toLower())) {
            // The embedding may come back empty; the search is started all the same, as it is what
            // sends the reply.
            embedImage(*path, ticket, [search](std::optional<QueryVector> embedded) { search(embedded); });
            return;
        }
        search(stored);
    });
}
