/*
 * Checks the sentence encoder mixed with word hashing from three sides: how well it ranks a small
 * labelled set of documents and queries, how a vector is built from its two blocks, and whether
 * the worker backend returns the same vectors. One embedder and one embedded development set are
 * built on first use and shared by the tests, since both are costly. The development set embeds
 * through the shared embedder without testing it for null, so a test must pass the model check
 * before it touches the set. Score limits sit below the measured values, while comparisons between
 * code paths are exact.
 */
#include "index/ScanPool.h"
#include "worker/BuiltinTextEmbedder.h"
#include "worker/BuiltinWorkerBackend.h"
#include "worker/NeuralTextEmbedder.h"
#include "worker/TextModelFiles.h"
#include "index/Model.h"
#include "Platform/Error.h"

#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

// Loads the model on the first call and hands out the same instance afterwards. When the weights
// file is absent the result is null, and that null is kept for the rest of the process, so a model
// fetched meanwhile is not noticed. The pointer stays owned by the static.
const NeuralTextEmbedder* embedder() {
    static const std::unique_ptr<NeuralTextEmbedder> instance = []() -> std::unique_ptr<NeuralTextEmbedder> {
        const QString folder = TextModelFiles::buildTreeFolder();
        if (!QFile::exists(folder + QStringLiteral("/model.safetensors"))) return nullptr;
        return std::make_unique<NeuralTextEmbedder>(folder);
    }();
    return instance.get();
}

// A macro rather than a function because GTEST_SKIP returns from the function it stands in: inside
// a helper it would leave only the helper, and the test would go on to dereference null.
#define REQUIRE_MODEL()                                                                                  \
    if (!embedder()) GTEST_SKIP() << "no sentence encoder in the build tree: run scripts/fetch-models.sh"

// For unit vectors this is the cosine similarity, and of a vector with itself the squared length.
// Extra entries of the longer vector are ignored, so an empty one gives 0 and sizes need their own
// check.
double dot(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) sum += double(a[i]) * b[i];
    return sum;
}

// The first three vectors run in parallel: index d is the same document in each. A query's
// relevant is such an index, or ids.size() when its document id is unknown. The texts are kept
// without their titles, though the vectors include them.
struct DevSet {
    std::vector<std::string> ids;
    std::vector<QString> texts;
    std::vector<std::vector<float>> documents;
    struct Query {
        QString text;
        size_t relevant;
        std::string kind;
        std::vector<float> vector;
    };
    std::vector<Query> queries;
};

// tests/worker/data/text-dev-set.json, embedded once.
const DevSet& devSet() {
    static const DevSet set = [] {
        QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/text-dev-set.json"));
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("development set missing");
        const QByteArray bytes = file.readAll();
        const auto json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
        DevSet set;
        for (const auto& document : json["documents"]) {
            set.ids.push_back(document["id"].get<std::string>());
            set.texts.push_back(QString::fromStdString(document["text"].get<std::string>()));
            // Reads the text back from set.texts, so it has to follow the push above.
            set.documents.push_back(embedder()->embed(
                Prompts::document(QString::fromStdString(document["title"].get<std::string>()), set.texts.back())));
        }
        for (const auto& query : json["queries"]) {
            const QString text = QString::fromStdString(query["text"].get<std::string>());
            // Needs the ids complete, hence documents before queries. An id that isn't found
            // yields the end position, which the ranking test rejects before indexing with it.
            const auto relevant = std::find(set.ids.begin(), set.ids.end(), query["relevant"].get<std::string>());
            set.queries.push_back({text, size_t(relevant - set.ids.begin()), query["kind"].get<std::string>(),
                                   embedder()->embed(Prompts::query(text))});
        }
        return set;
    }();
    return set;
}

} // namespace

// Ranks the documents for each query by dot product and averages 1/rank over the queries, then
// looks at paraphrases and shared-word queries separately.
TEST(NeuralTextEmbedder, ParaphrasesScoreAboveUnrelatedTexts) {
    REQUIRE_MODEL();
    const DevSet& set = devSet();
    double reciprocal = 0;
    int paraphrasesFirst = 0, paraphrases = 0;
    for (const DevSet::Query& query : set.queries) {
        ASSERT_LT(query.relevant, set.documents.size()) << query.text.toStdString();
        const double meant = dot(query.vector, set.documents[query.relevant]);
        std::vector<double> others;
        for (size_t d = 0; d < set.documents.size(); ++d)
            if (d != query.relevant) others.push_back(dot(query.vector, set.documents[d]));
        // Sorted for the median taken below; the rank doesn't depend on the order.
        std::sort(others.begin(), others.end());
        // Ties count against the meant document: with 0.6 for it and 0.7, 0.6 and 0.2 for the
        // others, two are at least as high, so the rank is 3 and adds 1/3.
        const int rank = 1 + int(std::count_if(others.begin(), others.end(), [&](double other) { return other >= meant; }));
        reciprocal += 1.0 / rank;
        if (query.kind == "paraphrase") {
            ++paraphrases;
            paraphrasesFirst += rank == 1;
            // The meant document stands well clear of the typical unrelated one
            // (measured: at least 0.138 above the median).
            EXPECT_GT(meant - others[others.size() / 2], 0.10) << query.text.toStdString();
        }
        // Queries that share the document's rare words find it first.
        if (query.kind == "words") {
            EXPECT_EQ(rank, 1) << query.text.toStdString();
        }
    }
    // Measured: 0.986 and 22 of 23.
    EXPECT_GT(reciprocal / double(set.queries.size()), 0.93);
    // Allows four misses: with 23 paraphrases, at least 19 must come first.
    EXPECT_GE(paraphrasesFirst, paraphrases - 4);
}

TEST(NeuralTextEmbedder, WordOverlapNearDuplicatesScoreHighest) {
    REQUIRE_MODEL();
    const DevSet& set = devSet();
    for (size_t d = 0; d < set.documents.size(); ++d) {
        QString copy = set.texts[d];
        // Replaces the letters wherever they occur in lower case, inside words too: "then" becomes
        // "an" and "other" becomes "oar", while "The" stays.
        copy.replace(QStringLiteral("the"), QStringLiteral("a"));
        const auto vector = embedder()->embed(Prompts::document(QStringLiteral("copy.pdf"), copy));
        // The lowest dot product two unit vectors can have, so the first real score takes its
        // place.
        double bestOther = -1;
        for (size_t o = 0; o < set.documents.size(); ++o)
            if (o != d) bestOther = std::max(bestOther, dot(vector, set.documents[o]));
        const double same = dot(vector, set.documents[d]);
        // Measured: 0.78 at the least (the copy's title differs, and the
        // title reaches the encoder).
        EXPECT_GT(same, 0.75) << set.ids[d];
        EXPECT_GT(same, bestOther + 0.2) << set.ids[d];
        // Above every query meant for it, too.
        for (const DevSet::Query& query : set.queries)
            if (query.relevant == d) {
                EXPECT_GT(same, dot(query.vector, set.documents[d])) << query.text.toStdString();
            }
    }
}

TEST(NeuralTextEmbedder, MixesUnitBlocksIntoAUnitVector) {
    REQUIRE_MODEL();
    // Here neural says whether the text yields an encoder block at all, and lexical whether its
    // hashed block is non-zero.
    struct Case {
        QString text;
        bool neural, lexical;
    };
    const Case cases[] = {
        {Prompts::query(QStringLiteral("apartment lease")), true, true},
        {Prompts::query(QStringLiteral("🎉🎂")), true, false}, // tokens, but no words to hash
        {Prompts::query(QString()), false, false},
        {Prompts::document(QStringLiteral("Notes"), QStringLiteral("Page 2"), QStringLiteral("tomatoes after the frost")), true, true},
    };
    for (const Case& c : cases) {
        const auto parts = embedder()->parts(c.text);
        EXPECT_EQ(parts.neural.has_value(), c.neural) << c.text.toStdString();
        // The hashed block is present even without words, but then all zeros, so its squared
        // length is 0 instead of 1.
        const double lexical = dot(parts.lexical, parts.lexical);
        EXPECT_NEAR(lexical, c.lexical ? 1.0 : 0.0, 1e-5) << c.text.toStdString();
        const auto vector = embedder()->embed(c.text);
        ASSERT_EQ(vector.size(), 768u);
        // A text with only one block still gets full length 1, so the emoji query isn't shortened
        // by the missing lexical share. With neither block the vector keeps its 768 entries, all
        // zero.
        EXPECT_NEAR(dot(vector, vector), c.neural || c.lexical ? 1.0 : 0.0, 1e-5) << c.text.toStdString();
        if (c.neural && c.lexical) {
            // Each block carries its share of the squared length.
            double neuralPart = 0;
            // The encoder's block comes first in the vector. Its squares sum to what the lexical
            // share leaves: a share of 0.25, say, would leave 0.75.
            for (size_t i = 0; i < size_t(embedder()->encoder().outputSize()); ++i) neuralPart += double(vector[i]) * vector[i];
            EXPECT_NEAR(neuralPart, 1.0 - NeuralTextEmbedder::lexicalShare, 1e-5);
        }
    }
    // The context line says where, not what: it never reaches the encoder.
    EXPECT_EQ(NeuralTextEmbedder::encoderText(Prompts::document(QStringLiteral("Notes"), QStringLiteral("Page 2"), QStringLiteral("body"))),
              QStringLiteral("Notes. body"));
    EXPECT_EQ(NeuralTextEmbedder::encoderText(Prompts::query(QStringLiteral("red boots"))), QStringLiteral("red boots"));
    // A file name's words joined by dashes or underscores reach it as words;
    // the text keeps its own.
    EXPECT_EQ(NeuralTextEmbedder::encoderText(Prompts::document(QStringLiteral("fish-tank_log"), std::nullopt,
                                                                QStringLiteral("a well-kept tank"))),
              QStringLiteral("fish tank log. a well-kept tank"));
}

TEST(NeuralTextEmbedder, WorkerNamesItsModelAndFallsBackToHashing) {
    REQUIRE_MODEL();
    BuiltinWorkerBackend neural(true, TextModelFiles::buildTreeFolder());
    // No folder selects hashing, even though the model is there.
    BuiltinWorkerBackend hashing(true, std::nullopt);
    EXPECT_EQ(neural.modelName(), BuiltinWorkerBackend::neuralModelName());
    EXPECT_EQ(hashing.modelName(), BuiltinWorkerBackend::hashModelName());
    EXPECT_EQ(hashing.revision(), BuiltinWorkerBackend::hashRevision());
    EXPECT_NE(neural.revision(), hashing.revision());
    // Ties the signature to the weights' checksum, so an encoder with another checksum can't pass
    // under the same signature.
    EXPECT_TRUE(embedder()->signature().contains(embedder()->encoder().checksum()));
    const QString text = Prompts::query(QStringLiteral("winter boots"));
    // Without the encoder the vectors are exactly the old ones.
    EXPECT_EQ(std::get<std::vector<float>>(hashing.embedText(text)), BuiltinTextEmbedder().embed(text));
    EXPECT_EQ(std::get<std::vector<float>>(neural.embedText(text)), embedder()->embed(text));
    // Damaged model files stop the worker with the reason, not a wrong model.
    EXPECT_THROW(BuiltinWorkerBackend(true, QStringLiteral("/nonexistent/use-lite-en")), TallowmereError);
}

// The worker's batched path (the texts' windows stacked, the multiplies
// split over the pool) gives every text of the development set, long ones
// (two windows), empty ones and ones without words included, the very bits
// the one-text path gives; so does the backend's batch of the same texts.
TEST(NeuralTextEmbedder, TextsEmbeddedTogetherEqualEachTextAlone) {
    REQUIRE_MODEL();
    std::vector<QString> texts;
    QString longText;
    // Grows by length, not by count: sentences of 47 characters, 48 from number 10 on, stop at 84
    // sentences and 4022 characters.
    for (int i = 0; longText.size() < 4000; ++i) longText += QStringLiteral("Section %1 tells of sailors, lanterns and maps. ").arg(i);
    texts.push_back(Prompts::document(QStringLiteral("Log"), longText));
    texts.push_back(QString());
    texts.push_back(QStringLiteral("!!! ---"));
    for (size_t i = 0; i < devSet().texts.size(); ++i) texts.push_back(Prompts::document(QStringLiteral("none"), devSet().texts[i]));
    for (const auto& query : devSet().queries) texts.push_back(Prompts::query(query.text));
    // Passes the jobs on to the shared scan pool, with as many parts as its size. Both batch calls
    // below use it.
    const ParallelRun pool(ScanPool::shared().size(), [](unsigned parts, const ParallelRun::Job& job) { ScanPool::shared().run(parts, job); });
    const auto together = embedder()->embedMany(texts, pool);
    ASSERT_EQ(together.size(), texts.size());
    // Exact equality without a tolerance, so even a different order of additions in the batched
    // path could show up here.
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(together[i], embedder()->embed(texts[i])) << texts[i].left(60).toStdString();

    // Loads the model from the folder by itself instead of borrowing the shared embedder, so equal
    // results also show that two loads agree.
    BuiltinWorkerBackend backend(true, TextModelFiles::buildTreeFolder());
    ASSERT_TRUE(backend.batchedText());
    const auto results = backend.embedTexts(texts, pool);
    ASSERT_EQ(results.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each text has its own result, which may hold something other than a vector; std::get
        // would then throw, so the test stops here with the index.
        ASSERT_TRUE(std::holds_alternative<std::vector<float>>(results[i])) << i;
        EXPECT_EQ(std::get<std::vector<float>>(results[i]), together[i]) << i;
    }
}
