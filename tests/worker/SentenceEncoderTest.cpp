#include "Platform/Error.h"
#include "worker/PackedMatrix.h"
#include "worker/SentenceEncoder.h"
#include "worker/TextModelFiles.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

namespace {

// The encoder of the build tree, loaded once for the whole program; null
// (and the tests skipped) when the build found no model package.
const SentenceEncoder* encoder() {
    static const std::unique_ptr<SentenceEncoder> instance = []() -> std::unique_ptr<SentenceEncoder> {
        const QString folder = TextModelFiles::buildTreeFolder();
        if (!QFile::exists(folder + QStringLiteral("/model.json"))) return nullptr;
        return std::make_unique<SentenceEncoder>(folder);
    }();
    return instance.get();
}

#define REQUIRE_MODEL()                                                                                  \
    if (!encoder()) GTEST_SKIP() << "no sentence encoder in the build tree: run scripts/fetch-text-model.sh"

struct GoldenCase {
    QString text;
    std::vector<int32_t> tokens;
    std::optional<std::vector<float>> vector;
};

// Written by tools/golden with the reference implementation.
const std::vector<GoldenCase>& golden() {
    static const std::vector<GoldenCase> cases = [] {
        QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/use-lite-golden.json"));
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("golden file missing");
        const QByteArray bytes = file.readAll();
        const auto json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
        std::vector<GoldenCase> result;
        for (const auto& item : json["cases"]) {
            GoldenCase c;
            c.text = QString::fromStdString(item["text"].get<std::string>());
            c.tokens = item["tokens"].get<std::vector<int32_t>>();
            if (item["vector"].is_array()) c.vector = item["vector"].get<std::vector<float>>();
            result.push_back(std::move(c));
        }
        return result;
    }();
    return cases;
}

} // namespace

TEST(SentenceEncoder, TokensEqualTheReference) {
    REQUIRE_MODEL();
    ASSERT_GE(golden().size(), 12u);
    for (const GoldenCase& c : golden()) EXPECT_EQ(encoder()->tokenizer().encode(c.text), c.tokens) << c.text.toStdString();
}

TEST(SentenceEncoder, VectorsEqualTheReference) {
    REQUIRE_MODEL();
    for (const GoldenCase& c : golden()) {
        const auto vector = encoder()->encode(encoder()->tokenizer().encode(c.text));
        // The reference can't embed a text without tokens; neither do we.
        ASSERT_EQ(vector.has_value(), c.vector.has_value()) << c.text.toStdString();
        if (!vector) continue;
        ASSERT_EQ(vector->size(), c.vector->size());
        double worst = 0.0;
        for (size_t i = 0; i < vector->size(); ++i) worst = std::max(worst, std::fabs(double((*vector)[i]) - double((*c.vector)[i])));
        EXPECT_LT(worst, 1e-5) << c.text.left(60).toStdString();
    }
}

TEST(SentenceEncoder, MatricesReadInPlaceGiveTheSameBits) {
    REQUIRE_MODEL();
    const SentenceEncoder inPlace(TextModelFiles::buildTreeFolder(), SentenceEncoder::Matrices::inPlace);
    EXPECT_EQ(inPlace.checksum(), encoder()->checksum());
    std::vector<int32_t> longest(200);
    for (size_t i = 0; i < longest.size(); ++i) longest[i] = int32_t(6 + (i * 37) % 7000);
    std::vector<std::vector<int32_t>> inputs{longest};
    for (const GoldenCase& c : golden()) inputs.push_back(encoder()->tokenizer().encode(c.text));
    for (const auto& ids : inputs) EXPECT_EQ(inPlace.encode(ids), encoder()->encode(ids)) << ids.size() << " tokens";
}

TEST(SentenceEncoder, PlainAndVectorMultipliesPackedOrInPlaceAgreeBitForBit) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (const auto& [m, k, n] : {std::tuple{1, 32, 16}, std::tuple{7, 256, 48}, std::tuple{13, 100, 32}}) {
        std::vector<float> a(static_cast<size_t>(m * k)), b(static_cast<size_t>(k * n)), bias(static_cast<size_t>(n));
        for (float& x : a) x = value(random);
        for (float& x : b) x = value(random);
        for (float& x : bias) x = value(random);
        const PackedMatrix matrix(b.data(), k, n);
        std::vector<float> fast(static_cast<size_t>(m * n)), plain(static_cast<size_t>(m * n));
        matrix.multiply(a.data(), size_t(k), m, fast.data(), size_t(n), bias.data());
        // The same matrix read in place, where it lies, on both paths.
        const PackedMatrix inPlace = PackedMatrix::inPlace(b.data(), k, n);
        std::vector<float> fastInPlace(fast.size()), plainInPlace(fast.size());
        inPlace.multiply(a.data(), size_t(k), m, fastInPlace.data(), size_t(n), bias.data());
        PackedMatrix::setVectorisedForTesting(false);
        matrix.multiply(a.data(), size_t(k), m, plain.data(), size_t(n), bias.data());
        inPlace.multiply(a.data(), size_t(k), m, plainInPlace.data(), size_t(n), bias.data());
        PackedMatrix::setVectorisedForTesting(true);
        EXPECT_EQ(std::memcmp(fast.data(), plain.data(), fast.size() * sizeof(float)), 0) << m << "x" << k << "x" << n;
        EXPECT_EQ(std::memcmp(fast.data(), fastInPlace.data(), fast.size() * sizeof(float)), 0) << m << "x" << k << "x" << n;
        EXPECT_EQ(std::memcmp(fast.data(), plainInPlace.data(), fast.size() * sizeof(float)), 0) << m << "x" << k << "x" << n;
        // And both are the product.
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) {
                double sum = 0;
                for (int p = 0; p < k; ++p) sum += double(a[size_t(i * k + p)]) * b[size_t(p * n + j)];
                EXPECT_NEAR(plain[size_t(i * n + j)], sum + bias[size_t(j)], 1e-4);
            }
    }
}

TEST(SentenceEncoder, ClipsToTheFirst128Tokens) {
    REQUIRE_MODEL();
    std::vector<int32_t> ids(200);
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = int32_t(6 + (i * 37) % 7000);
    const auto full = encoder()->encode(ids);
    const auto first = encoder()->encode(std::span(ids).first(128));
    ASSERT_TRUE(full && first);
    EXPECT_EQ(*full, *first);
    // Ids outside the vocabulary are read as the unknown piece, not out of bounds.
    EXPECT_EQ(encoder()->encode(std::vector<int32_t>{-5, 999999}), encoder()->encode(std::vector<int32_t>{0, 0}));
}

TEST(SentenceEncoder, RefusesDamagedModelFiles) {
    REQUIRE_MODEL();
    const TempFolder folder;
    const QString source = TextModelFiles::buildTreeFolder();
    for (const char* name : {"model.json", "vocab.json", "group1-shard1of7", "group1-shard2of7", "group1-shard3of7",
                             "group1-shard4of7", "group1-shard5of7", "group1-shard6of7", "group1-shard7of7"})
        ASSERT_TRUE(QFile::copy(source + QLatin1Char('/') + QLatin1String(name), folder.file(QLatin1String(name))));
    // A shard cut short.
    QFile shard(folder.file(QStringLiteral("group1-shard7of7")));
    ASSERT_TRUE(shard.open(QIODevice::ReadWrite));
    ASSERT_TRUE(shard.resize(shard.size() - 4));
    shard.close();
    EXPECT_THROW(SentenceEncoder{folder.path()}, TallowmereError);
    // A graph that isn't one.
    folder.write(QStringLiteral("model.json"), "{\"modelTopology\": 1}");
    EXPECT_THROW(SentenceEncoder{folder.path()}, TallowmereError);
    // No files at all.
    EXPECT_THROW(SentenceEncoder{folder.file(QStringLiteral("nothing"))}, TallowmereError);
}
