// Forwards the search panel's requests to the index engine.
#include "panel/EnginePanelAdapter.h"

#include "Platform/DesktopOpen.h"
// >>> opener
#include "opening/Opener.h"
// <<< opener

#include <QThreadPool>

void EnginePanelAdapter::search(const QString& text, const std::optional<Vector>& vector, bool prefixLast,
                                const QueryFilters& filters, int limit, bool code, bool exact, ResultTicket ticket,
                                std::function<void(Engine::SearchResult)> reply)
{
    m_engine.searchResult(text, vector, prefixLast, std::nullopt, filters, limit, code, exact, std::move(ticket),
                          std::move(reply));
}

void EnginePanelAdapter::embedAhead(const QString& text, bool code) { m_engine.embedAhead(text, code); }

void EnginePanelAdapter::embedQuery(const QString& text, bool code, bool auxiliary, ResultTicket ticket,
                                    VectorReply reply)
{
    m_engine.embedQuery(text, code, auxiliary, std::move(ticket), std::move(reply));
}

void EnginePanelAdapter::embedImage(const QString& path, ResultTicket ticket, VectorReply reply)
{
    m_engine.embedImage(path, std::move(ticket), std::move(reply));
}

void EnginePanelAdapter::embedImageData(const QByteArray& png, ResultTicket ticket, VectorReply reply)
{
    m_engine.embedImageData(png, std::move(ticket), std::move(reply));
}

void EnginePanelAdapter::storedVector(const QString& path, bool isCode, VectorReply reply)
{
    m_engine.vectorForSegment(0, path, isCode, std::move(reply));
}

void EnginePanelAdapter::recentFiles(std::optional<double> since, int limit,
                                     std::function<void(std::vector<SearchHit>)> reply)
{
    m_engine.recentFiles(std::nullopt, std::nullopt, since, std::nullopt, std::nullopt, limit, 0, ResultTicket(),
                         std::move(reply));
}

void EnginePanelAdapter::findSimilar(const SimilarSearchRequest& request, const QueryFilters& filters,
                                     ResultTicket ticket, std::function<void(std::vector<SearchHit>)> reply)
{
    m_engine.findSimilar(request.segmentID, request.path, std::nullopt, request.kinds, request.isCode, filters,
                         request.limit, request.zGate, request.allowOnDemandEmbed, std::move(ticket),
                         std::move(reply));
}

void EnginePanelAdapter::prewarm() { m_engine.prewarm(); }

// ---- browsing feeds ----
void EnginePanelAdapter::recentFilesPage(const std::optional<QSet<FileKind>>& kinds, std::optional<double> since,
                                         std::optional<std::int64_t> minSize, std::optional<std::int64_t> maxSize,
                                         int limit, int offset, std::function<void(std::vector<SearchHit>)> reply)
{
    m_engine.recentFiles(kinds, std::nullopt, since, minSize, maxSize, limit, offset, ResultTicket(),
                         std::move(reply));
}

// The engine opens its searchers once it has started; until then every page
// comes back empty.
bool EnginePanelAdapter::isSearcherReady() const
{
    return !m_engine.statusNow().activity.is(EngineStatus::Activity::Case::starting);
}
// ---- end browsing feeds ----

// ---- browsing picture ----
// ---- end browsing picture ----

// ---- browsing actions ----
void EnginePanelAdapter::segmentPassage(qint64 segmentID, bool code, std::function<void(std::optional<QString>)> reply)
{
    m_engine.textOfSegment(segmentID, code, std::move(reply));
}

void EnginePanelAdapter::openResult(const ResultRow& row)
{
    // >>> opener
    // The browsing window has recorded the open; the opener picks the
    // application and the place, off the GUI thread.
    Opener::shared().openRecorded(row);
    // <<< opener
}
// ---- end browsing actions ----

// ---- browsing navigation ----
// ---- end browsing navigation ----

// ---- browsing run ----
// ---- end browsing run ----

// ---- browsing run ----
QStringList EnginePanelAdapter::codeRoots() const { return m_engine.codeRoots(); }

Engine::BrowsingExclusions EnginePanelAdapter::browsingExclusions() const { return m_engine.browsingExclusions(); }

void EnginePanelAdapter::vectorForSegment(qint64 segmentID, const QString& path, bool isCode, VectorReply reply)
{
    m_engine.vectorForSegment(segmentID, path, isCode, std::move(reply));
}
// ---- end browsing run ----
