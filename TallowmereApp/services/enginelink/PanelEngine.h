// What the search panel asks of the index engine, as a small interface so the
// panel's controller can be driven by a scripted engine in tests. The live
// implementation, EnginePanelAdapter, forwards to Engine. Every reply arrives
// on the main thread; a request whose ticket went stale may get no reply.
#pragma once

#include "components/ResultRow.h"
#include "engine/Engine.h"
#include "enginelink/SimilarSearchRequest.h"

#include <QByteArray>
#include <functional>
#include <optional>
#include <vector>

class PanelEngine {
public:
    using Vector = Engine::QueryVector;
    using VectorReply = std::function<void(std::optional<Vector>)>;

    virtual ~PanelEngine() = default;

    // A search of the main or the code index; `vector` absent searches by
    // words. Never asks for kinds: the filters carry them.
    virtual void search(const QString& text, const std::optional<Vector>& vector, bool prefixLast,
                        const QueryFilters& filters, int limit, bool code, bool exact, ResultTicket ticket,
                        std::function<void(Engine::SearchResult)> reply) = 0;
    // Starts the query encoder on a text ahead of the search that needs it.
    virtual void embedAhead(const QString& text, bool code) = 0;
    virtual void embedQuery(const QString& text, bool code, bool auxiliary, ResultTicket ticket,
                            VectorReply reply) = 0;
    virtual void embedImage(const QString& path, ResultTicket ticket, VectorReply reply) = 0;
    virtual void embedImageData(const QByteArray& png, ResultTicket ticket, VectorReply reply) = 0;
    // The vector the index already holds for a file, if any.
    virtual void storedVector(const QString& path, bool isCode, VectorReply reply) = 0;
    // Indexed files, newest modification first; `since` bounds the
    // modification time from below (seconds since 1970).
    virtual void recentFiles(std::optional<double> since, int limit, std::function<void(std::vector<SearchHit>)> reply) = 0;
    // Files like one result: the engine takes the vector the index holds for
    // the result's segment or file (embedding the file when asked and it has
    // none) and searches by it under the filters.
    virtual void findSimilar(const SimilarSearchRequest& request, const QueryFilters& filters, ResultTicket ticket,
                             std::function<void(std::vector<SearchHit>)> reply) = 0;
    // Opens the searchers and the query encoder ahead of the first query.
    virtual void prewarm() = 0;

    // ---- browsing feeds ----
    // One page of indexed files, newest modification first, under the
    // browsing window's filters (kinds, modified since, size bounds in
    // bytes): `limit` files from `offset`.
    virtual void recentFilesPage(const std::optional<QSet<FileKind>>& kinds, std::optional<double> since,
                                 std::optional<std::int64_t> minSize, std::optional<std::int64_t> maxSize, int limit,
                                 int offset, std::function<void(std::vector<SearchHit>)> reply)
    {
        Q_UNUSED(kinds);
        Q_UNUSED(since);
        Q_UNUSED(minSize);
        Q_UNUSED(maxSize);
        Q_UNUSED(limit);
        Q_UNUSED(offset);
        reply({});
    }
    // True once the index is open for searching; before that an empty page
    // says nothing about the index.
    virtual bool isSearcherReady() const { return true; }
    // ---- end browsing feeds ----

    // ---- browsing picture ----
    // ---- end browsing picture ----

    // ---- browsing actions ----
    // The indexed text of one segment (a result's passage); none when the
    // index holds no text for it.
    virtual void segmentPassage(qint64 segmentID, bool code, std::function<void(std::optional<QString>)> reply)
    {
        Q_UNUSED(segmentID);
        Q_UNUSED(code);
        reply(std::nullopt);
    }
    // Opens a result's file in the desktop's application for it. Records
    // nothing: the caller keeps the list of opened files.
    virtual void openResult(const ResultRow& row) { Q_UNUSED(row); }
    // ---- end browsing actions ----

    // ---- browsing navigation ----
    // ---- end browsing navigation ----

    // ---- browsing run ----
    // The folders of the code index; empty when code search is off.
    virtual QStringList codeRoots() const { return {}; }
    // Folders and extensions a scan of a folder outside the index skips.
    virtual Engine::BrowsingExclusions browsingExclusions() const { return {}; }
    // The vector the index holds for a result's segment, or for its file when
    // the segment has none.
    virtual void vectorForSegment(qint64 segmentID, const QString& path, bool isCode, VectorReply reply)
    {
        Q_UNUSED(segmentID);
        storedVector(path, isCode, std::move(reply));
    }
    // ---- end browsing run ----
};
