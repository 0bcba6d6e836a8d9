// The browsing window model's search start on a scripted engine whose every
// answer takes 50 ms of a hand-moved clock: the main thread's cost of one
// run() (a keystroke), set against the cost of parsing the same text (the
// floor every search start pays), and a burst of ten keystrokes 50 ms apart,
// counted: how many final publications and log lines it leads to (one),
// and how many change signals the same search republished sends (none).
#include "Platform/Calendar.h"
#include "Platform/UserDefaults.h"
#include "searchstate/PanelClock.h"
#include "enginelink/PanelEngine.h"
#include "search/QueryParser.h"
#include "searchstate/SearchModel.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr double latency = 0.05;

class ManualClock final : public PanelClock {
public:
    double monotonic() const override { return now; }
    double wallTime() const override { return 1'800'000'000 + now; }
    void after(double seconds, std::shared_ptr<PanelTask> task, std::function<void()> work) override
    {
        pending.push_back({now + std::max(0.0, seconds), order++, std::move(task), std::move(work)});
    }
    void advance(double seconds)
    {
        const double until = now + seconds;
        for (;;) {
            auto due = std::min_element(pending.begin(), pending.end(), [](const Item& a, const Item& b) {
                return a.at != b.at ? a.at < b.at : a.order < b.order;
            });
            if (due == pending.end() || due->at > until) break;
            Item item = std::move(*due);
            pending.erase(due);
            now = std::max(now, item.at);
            if (!item.task || !item.task->isCancelled()) item.work();
        }
        now = until;
    }
    void drop() { pending.clear(); }

    double now = 0;

private:
    struct Item {
        double at;
        long order;
        std::shared_ptr<PanelTask> task;
        std::function<void()> work;
    };
    std::vector<Item> pending;
    long order = 0;
};

// Answers every request 50 ms later; a stale ticket gets no answer, as with
// the live engine.
class SlowEngine final : public PanelEngine {
public:
    explicit SlowEngine(ManualClock& clock) : m_clock(clock)
    {
        for (int i = 0; i < 40; ++i) {
            SearchHit hit;
            hit.path = QStringLiteral("/docs/file-%1.txt").arg(i);
            hit.kind = FileKind::doc;
            hit.score = 1.0 - i * 0.01;
            hit.z = 3;
            hit.keywordRank = i + 1;
            m_hits.push_back(hit);
        }
    }
    void search(const QString&, const std::optional<Vector>&, bool, const QueryFilters&, int, bool, bool,
                ResultTicket ticket, std::function<void(Engine::SearchResult)> reply) override
    {
        ++requests;
        m_clock.after(latency, nullptr, [this, ticket, reply] {
            if (!ticket.isStale()) reply(m_hits);
        });
    }
    void embedAhead(const QString&, bool) override {}
    void embedQuery(const QString&, bool, bool, ResultTicket ticket, VectorReply reply) override
    {
        ++requests;
        m_clock.after(latency, nullptr, [ticket, reply] {
            if (!ticket.isStale()) reply(Vector{std::vector<float>(384, 0.05f), QStringLiteral("bench")});
        });
    }
    void embedImage(const QString&, ResultTicket, VectorReply) override {}
    void embedImageData(const QByteArray&, ResultTicket, VectorReply) override {}
    void storedVector(const QString&, bool, VectorReply) override {}
    void recentFiles(std::optional<double>, int, std::function<void(std::vector<SearchHit>)>) override {}
    void findSimilar(const SimilarSearchRequest&, const QueryFilters&, ResultTicket,
                     std::function<void(std::vector<SearchHit>)>) override {}
    void prewarm() override {}

    long requests = 0;

private:
    ManualClock& m_clock;
    std::vector<SearchHit> m_hits;
};

const QStringList& keystrokes()
{
    static const QStringList texts{QStringLiteral("t"), QStringLiteral("ta"), QStringLiteral("tax"),
                                   QStringLiteral("tax "), QStringLiteral("tax r"), QStringLiteral("tax re"),
                                   QStringLiteral("tax rec"), QStringLiteral("tax receipt last week"),
                                   QStringLiteral("tax receipt kind:pdf"), QStringLiteral("tax receipt not:draft")};
    return texts;
}

struct Rig {
    Rig() : defaults(QStringLiteral("bench"), folder.path()), engine(clock), model(engine, clock, defaults)
    {
        model.searchLog = [this](const QString&) { ++lines; };
        QObject::connect(&model, &SearchModel::changed, [this](SearchModel::Field field) {
            ++emitted;
            if (field == SearchModel::Field::results) ++resultChanges;
        });
    }
    QTemporaryDir folder;
    UserDefaults defaults;
    ManualClock clock;
    SlowEngine engine;
    SearchModel model;
    long lines = 0;
    long resultChanges = 0;
    long emitted = 0;
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One keystroke: the query changes and run() starts its stages. The engine's
// answers are dropped between keystrokes, so only the start is measured.
void BM_RunMainThreadCost(benchmark::State& state)
{
    Rig rig;
    const Calendar calendar = Calendar::current();
    double runTime = 0;
    double parseTime = 0;
    long runs = 0;
    int i = 0;
    for (auto _ : state) {
        const QString text = keystrokes()[i++ % keystrokes().size()];
        const auto start = std::chrono::steady_clock::now();
        rig.model.setQuery(text);
        const auto ran = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(QueryParser::parse(text.trimmed(), rig.clock.wallTime(), calendar));
        const auto parsed = std::chrono::steady_clock::now();
        runTime += seconds(ran - start);
        parseTime += seconds(parsed - ran);
        ++runs;
        rig.clock.drop();
    }
    state.counters["run_us"] = runTime / double(runs) * 1e6;
    state.counters["parse_floor_us"] = parseTime / double(runs) * 1e6;
    state.counters["run_beyond_parse_us"] = (runTime - parseTime) / double(runs) * 1e6;
    state.counters["run_to_parse_ratio"] = parseTime > 0 ? runTime / parseTime : 0;
}
BENCHMARK(BM_RunMainThreadCost)->Unit(benchmark::kMicrosecond);

// Ten keystrokes 50 ms apart, each answer 50 ms late: one final publication
// and one log line, whatever the previews did meanwhile.
void BM_BurstOfTenRuns(benchmark::State& state)
{
    long finals = 0;
    long lines = 0;
    long resultChanges = 0;
    long requests = 0;
    long republishSignals = 0;
    long bursts = 0;
    for (auto _ : state) {
        Rig rig;
        for (const QString& text : keystrokes()) {
            rig.model.setQuery(text);
            rig.clock.advance(0.05);
        }
        rig.clock.advance(1);
        finals += rig.model.finalGeneration == rig.model.generation ? 1 : 0;
        lines += rig.lines;
        resultChanges += rig.resultChanges;
        requests += rig.engine.requests;
        // The same search again over an unchanged index: nothing the window
        // shows changes, so nobody is told.
        const long before = rig.emitted;
        rig.model.run();
        rig.clock.advance(1);
        republishSignals += rig.emitted - before;
        ++bursts;
    }
    state.counters["final_publications_per_burst"] = double(lines) / double(bursts);
    state.counters["last_run_published"] = double(finals) / double(bursts);
    state.counters["result_changes_per_burst"] = double(resultChanges) / double(bursts);
    state.counters["engine_requests_per_burst"] = double(requests) / double(bursts);
    state.counters["signals_on_identical_republish"] = double(republishSignals) / double(bursts);
}
BENCHMARK(BM_BurstOfTenRuns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", scratch.filePath(QStringLiteral("cache")).toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
