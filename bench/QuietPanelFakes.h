// An engine that never answers and a clock that stands still, for benchmarks
// that measure the window model's and the window's own work alone.
#pragma once

#include "searchstate/PanelClock.h"
#include "enginelink/PanelEngine.h"

// Both classes meet their interfaces with constants and empty bodies, so the code under test pays
// for its calls and nothing comes back. Callbacks are destroyed unrun: work put off through the
// clock never happens and no search completes, so a benchmark must not wait for either.
class StillClock final : public PanelClock {
public:
    double monotonic() const override { return 0; }
    double wallTime() const override { return 1'800'000'000; }
    // The delay is ignored too, so even a delay of 0 runs nothing.
    void after(double, std::shared_ptr<PanelTask>, std::function<void()>) override {}
};

class SilentEngine final : public PanelEngine {
public:
    // No reply is sent, not even an empty one.
    void search(const QString&, const std::optional<Vector>&, bool, const QueryFilters&, int, bool, bool, ResultTicket,
                std::function<void(Engine::SearchResult)>) override {}
    void embedAhead(const QString&, bool) override {}
    void embedQuery(const QString&, bool, bool, ResultTicket, VectorReply) override {}
    void embedImage(const QString&, ResultTicket, VectorReply) override {}
    void embedImageData(const QByteArray&, ResultTicket, VectorReply) override {}
    void storedVector(const QString&, bool, VectorReply) override {}
    void recentFiles(std::optional<double>, int, std::function<void(std::vector<SearchHit>)>) override {}
    void findSimilar(const SimilarSearchRequest&, const QueryFilters&, ResultTicket,
                     std::function<void(std::vector<SearchHit>)>) override {}
    void prewarm() override {}
};
