// Figures behind the mix of the worker's text vectors: over the development
// set (tests/worker/data/text-dev-set.json), for each lexical share of the
// vector (the argument, in percent; 0 is the sentence encoder alone, 100 the
// feature hash alone) the mean reciprocal rank of the meant document among all
// documents, the share of queries that find it first by kind of query, and the
// mean margin of its cosine over the best other document's.
#include "worker/NeuralTextEmbedder.h"
#include "worker/TextModelFiles.h"
#include "index/Model.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

// Keeps each text as its unmixed parts, so every lexical share can be tried without running the
// encoder again. Entry i of ids and entry i of documents belong to the same document.
struct DevSet {
    std::vector<QString> ids;
    std::vector<NeuralTextEmbedder::Parts> documents;
    struct Query {
        NeuralTextEmbedder::Parts parts;
        // Index into documents, not the id given in the JSON.
        size_t relevant = 0;
        std::string kind;
    };
    std::vector<Query> queries;
};

// Loads and embeds the set on the first call and keeps the outcome for the whole process. A null
// result, when the model folder or the JSON file can't be had, is kept as well and not retried.
const DevSet* devSet() {
    static const std::unique_ptr<DevSet> set = []() -> std::unique_ptr<DevSet> {
        const auto folder = TextModelFiles::locate();
        QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/text-dev-set.json"));
        if (!folder || !file.open(QIODevice::ReadOnly)) return nullptr;
        const NeuralTextEmbedder embedder(*folder);
        const QByteArray bytes = file.readAll();
        const auto json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
        auto set = std::make_unique<DevSet>();
        for (const auto& document : json["documents"]) {
            set->ids.push_back(QString::fromStdString(document["id"].get<std::string>()));
            set->documents.push_back(embedder.parts(Prompts::document(QString::fromStdString(document["title"].get<std::string>()),
                                                                      QString::fromStdString(document["text"].get<std::string>()))));
        }
        // Queries come after the documents because each one's relevant id is looked up in the
        // finished id list.
        for (const auto& query : json["queries"]) {
            DevSet::Query item;
            item.parts = embedder.parts(Prompts::query(QString::fromStdString(query["text"].get<std::string>())));
            item.relevant = size_t(std::find(set->ids.begin(), set->ids.end(), QString::fromStdString(query["relevant"].get<std::string>()))
                                   - set->ids.begin());
            item.kind = query["kind"].get<std::string>();
            set->queries.push_back(std::move(item));
        }
        return set;
    }();
    return set.get();
}

// Adds up in double to limit rounding error. b must be at least as long as a, and the result is a
// cosine only for vectors of unit length.
double dot(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += double(a[i]) * b[i];
    return sum;
}

void BM_DevSetMix(benchmark::State& state) {
    const DevSet* set = devSet();
    if (!set) return state.SkipWithError("no sentence encoder or no development set");
    const double share = double(state.range(0)) / 100.0;
    double reciprocal = 0, margin = 0;
    std::map<std::string, std::pair<int, int>> firsts; // kind -> (first, total)
    for (auto _ : state) {
        std::vector<std::vector<float>> documents;
        for (const auto& parts : set->documents) documents.push_back(NeuralTextEmbedder::combine(parts, share));
        // Reset on each pass, so the counters describe one pass over the set and not a sum of
        // several.
        reciprocal = margin = 0;
        firsts.clear();
        for (const auto& query : set->queries) {
            const auto vector = NeuralTextEmbedder::combine(query.parts, share);
            const double meant = dot(vector, documents[query.relevant]);
            int rank = 1;
            // The lowest possible cosine, so any other document's score can replace it.
            double bestOther = -1;
            for (size_t d = 0; d < documents.size(); ++d) {
                if (d == query.relevant) continue;
                const double other = dot(vector, documents[d]);
                bestOther = std::max(bestOther, other);
                // A tie counts against the meant document. With 0.62 for it and 0.70, 0.62 and
                // 0.40 for the others, the rank is 3, the reciprocal 1/3 and the margin 0.62 -
                // 0.70 = -0.08.
                if (other >= meant) ++rank;
            }
            reciprocal += 1.0 / rank;
            margin += meant - bestOther;
            // The first query of a kind creates its pair as (0, 0). Each kind in the map thus has
            // a total of at least 1, which keeps the division for the top1 counters valid.
            auto& [first, total] = firsts[query.kind];
            first += rank == 1;
            ++total;
        }
    }
    const double count = double(set->queries.size());
    state.counters["MRR"] = reciprocal / count;
    state.counters["margin"] = margin / count;
    for (const auto& [kind, tally] : firsts) state.counters["top1_" + kind] = double(tally.first) / tally.second;
}

} // namespace

// Shares 0, 10, up to 100, plus 15 and 25. One iteration is enough because the counters are
// scores, not timings.
BENCHMARK(BM_DevSetMix)->DenseRange(0, 100, 10)->Arg(15)->Arg(25)->Iterations(1);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An unknown argument ends the run with status 1 before the set is loaded.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
