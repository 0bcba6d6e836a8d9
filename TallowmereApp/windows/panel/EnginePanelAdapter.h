// The search panel's view of the live index engine: forwards each request of
// PanelEngine to Engine, which answers on the main thread.
#pragma once

#include "enginelink/PanelEngine.h"

class EnginePanelAdapter final : public PanelEngine {
public:
    explicit EnginePanelAdapter(Engine& engine) : m_engine(engine) {}

    void search(const QString& text, const std::optional<Vector>& vector, bool prefixLast, const QueryFilters& filters,
                int limit, bool code, bool exact, ResultTicket ticket,
                std::function<void(Engine::SearchResult)> reply) override;
    void embedAhead(const QString& text, bool code) override;
    void embedQuery(const QString& text, bool code, bool auxiliary, ResultTicket ticket, VectorReply reply) override;
    void embedImage(const QString& path, ResultTicket ticket, VectorReply reply) override;
    void embedImageData(const QByteArray& png, ResultTicket ticket, VectorReply reply) override;
    void storedVector(const QString& path, bool isCode, VectorReply reply) override;
    void recentFiles(std::optional<double> since, int limit,
                     std::function<void(std::vector<SearchHit>)> reply) override;
    void findSimilar(const SimilarSearchRequest& request, const QueryFilters& filters, ResultTicket ticket,
                     std::function<void(std::vector<SearchHit>)> reply) override;
    void prewarm() override;

    // ---- browsing feeds ----
    void recentFilesPage(const std::optional<QSet<FileKind>>& kinds, std::optional<double> since,
                         std::optional<std::int64_t> minSize, std::optional<std::int64_t> maxSize, int limit, int offset,
                         std::function<void(std::vector<SearchHit>)> reply) override;
    bool isSearcherReady() const override;
    // ---- end browsing feeds ----

    // ---- browsing picture ----
    // ---- end browsing picture ----

    // ---- browsing actions ----
    void segmentPassage(qint64 segmentID, bool code, std::function<void(std::optional<QString>)> reply) override;
    void openResult(const ResultRow& row) override;
    // ---- end browsing actions ----

    // ---- browsing navigation ----
    // ---- end browsing navigation ----

    // ---- browsing run ----
    QStringList codeRoots() const override;
    Engine::BrowsingExclusions browsingExclusions() const override;
    void vectorForSegment(qint64 segmentID, const QString& path, bool isCode, VectorReply reply) override;
    // ---- end browsing run ----

private:
    Engine& m_engine;
};
