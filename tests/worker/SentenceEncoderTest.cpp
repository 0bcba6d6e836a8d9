#include "Platform/Error.h"
#include "index/ScanPool.h"
#include "worker/PackedMatrix.h"
#include "worker/PieceTokenizer.h"
#include "worker/SentenceEncoder.h"
#include "worker/TextModelFiles.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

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
const std::vector<GoldenCase>& goldenCases() {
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
    ASSERT_GE(goldenCases().size(), 12u);
    for (const GoldenCase& c : goldenCases()) EXPECT_EQ(encoder()->tokenizer().encode(c.text), c.tokens) << c.text.toStdString();
}

TEST(SentenceEncoder, VectorsEqualTheReference) {
    REQUIRE_MODEL();
    for (const GoldenCase& c : goldenCases()) {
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
    for (const GoldenCase& c : goldenCases()) inputs.push_back(encoder()->tokenizer().encode(c.text));
    for (const auto& ids : inputs) EXPECT_EQ(inPlace.encode(ids), encoder()->encode(ids)) << ids.size() << " tokens";
}

// Every kernel the machine has (plain, AVX2, AVX-512), packed or read in
// place, on one thread or split over several, with or without the bias,
// the ReLU and a residual: the same bits, and the product itself.
TEST(SentenceEncoder, EveryKernelSplitAndActivationAgreesBitForBit) {
    using Kernels = PackedMatrix::Kernels;
    using Activation = PackedMatrix::Activation;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    // Parts run on threads of their own, last part first.
    const ParallelRun threads(4, [](unsigned parts, const ParallelRun::Job& job) {
        std::vector<std::thread> running;
        for (unsigned part = parts; part-- > 0;) running.emplace_back([&job, part] { job(part); });
        for (std::thread& thread : running) thread.join();
    });
    const Kernels best = PackedMatrix::kernels();
    // Row counts below and above each kernel's block (and a block and one
    // to three rows more, which go as two halves), odd panel counts (a
    // last single panel on AVX-512), widths that are no multiple of 16 (a
    // last panel cut short: a detector's 24 or 40 channels, 4 box sizes, a
    // last panel of 12), and products large enough to be split.
    for (const auto& [m, k, n] : {std::tuple{1, 32, 16}, std::tuple{7, 256, 48}, std::tuple{13, 100, 32}, std::tuple{9, 64, 80},
                                  std::tuple{130, 256, 96}, std::tuple{300, 64, 48}, std::tuple{10, 27, 24}, std::tuple{17, 64, 40},
                                  std::tuple{5, 9, 7}, std::tuple{300, 72, 40}, std::tuple{11, 20, 28}, std::tuple{200, 128, 4},
                                  std::tuple{15, 48, 32}, std::tuple{26, 40, 64}}) {
        std::vector<float> a(static_cast<size_t>(m * k)), b(static_cast<size_t>(k * n)), bias(static_cast<size_t>(n));
        for (float& x : a) x = value(random);
        for (float& x : b) x = value(random);
        for (float& x : bias) x = value(random);
        const PackedMatrix packed(b.data(), k, n);
        // Read in place only in whole panels.
        const bool whole = n % PackedMatrix::panelWidth == 0;
        if (!whole) {
            EXPECT_THROW(PackedMatrix::inPlace(b.data(), k, n), TallowmereError);
        }
        const PackedMatrix inPlace = PackedMatrix::inPlace(b.data(), k, whole ? n : PackedMatrix::panelWidth);
        // A residual added to every output value.
        const size_t stride = size_t(n) + 16;
        std::vector<float> residual(size_t(m) * stride);
        for (float& x : residual) x = value(random);
        for (const bool withBias : {false, true})
            for (const Activation activation : {Activation::none, Activation::relu}) {
                const float* biasOrNone = withBias ? bias.data() : nullptr;
                PackedMatrix::setKernelLimitForTesting(Kernels::plain);
                std::vector<float> reference(static_cast<size_t>(m * n));
                packed.multiply(a.data(), size_t(k), m, reference.data(), size_t(n), biasOrNone, activation);
                for (int i = 0; i < m; ++i)
                    for (int j = 0; j < n; ++j) {
                        double sum = withBias ? bias[size_t(j)] : 0.0;
                        for (int p = 0; p < k; ++p) sum += double(a[size_t(i * k + p)]) * b[size_t(p * n + j)];
                        if (activation == Activation::relu) sum = std::max(sum, 0.0);
                        ASSERT_NEAR(reference[size_t(i * n + j)], sum, 1e-4) << m << "x" << k << "x" << n;
                    }
                for (int level = int(Kernels::plain); level <= int(best); ++level) {
                    PackedMatrix::setKernelLimitForTesting(Kernels(level));
                    for (const PackedMatrix* matrix : {&packed, whole ? &inPlace : &packed})
                        for (const ParallelRun* parallel : {static_cast<const ParallelRun*>(nullptr), &threads})
                            for (const bool withResidual : {false, true}) {
                                // Each output row written into a wider buffer, so a
                                // store past the row's end would show.
                                std::vector<float> wide(size_t(m) * stride, 7.0f);
                                matrix->multiply(a.data(), size_t(k), m, wide.data(), stride, biasOrNone, activation,
                                                 parallel ? *parallel : ParallelRun(), withResidual ? residual.data() : nullptr);
                                for (int i = 0; i < m; ++i) {
                                    std::vector<float> expected(reference.begin() + i * n, reference.begin() + (i + 1) * n);
                                    if (withResidual)
                                        for (int j = 0; j < n; ++j) expected[size_t(j)] = expected[size_t(j)] + residual[size_t(i) * stride + size_t(j)];
                                    ASSERT_EQ(std::memcmp(wide.data() + size_t(i) * stride, expected.data(), size_t(n) * sizeof(float)), 0)
                                        << PackedMatrix::name(Kernels(level)) << " " << m << "x" << k << "x" << n << " row " << i
                                        << (matrix == &inPlace ? " in place" : " packed")
                                        << (parallel ? " split" : "") << (withResidual ? " with a residual" : "");
                                    for (size_t j = size_t(n); j < stride; ++j) ASSERT_EQ(wide[size_t(i) * stride + j], 7.0f);
                                }
                            }
                }
                PackedMatrix::setKernelLimitForTesting(Kernels::avx512);
            }
    }
}

// Many windows of many lengths stacked into one pass (and a batch larger
// than one pass), their multiplies split over the process's pool, or whole
// passes of a few windows on each thread: each vector bit-identical to its
// window encoded alone on one thread.
TEST(SentenceEncoder, BatchedWindowsOnThreadsEqualEachWindowAlone) {
    REQUIRE_MODEL();
    std::vector<std::vector<int32_t>> inputs;
    for (const GoldenCase& c : goldenCases()) inputs.push_back(encoder()->tokenizer().encode(c.text));
    std::mt19937 random(3);
    std::uniform_int_distribution<int32_t> id(5, 8000);
    for (const int length : {128, 200, 1, 64, 127, 128, 90, 3}) {
        std::vector<int32_t> ids(static_cast<size_t>(length));
        for (int32_t& value : ids) value = id(random);
        inputs.push_back(ids);
    }
    // Enough full windows to need more than one pass.
    const auto tokens = [&] {
        size_t total = 0;
        for (const auto& ids : inputs) total += std::min<size_t>(ids.size(), SentenceEncoder::maxTokens);
        return total;
    };
    while (tokens() < size_t(SentenceEncoder::passRows + 2 * SentenceEncoder::maxTokens)) {
        std::vector<int32_t> ids(128);
        for (int32_t& value : ids) value = id(random);
        inputs.push_back(ids);
    }
    std::vector<std::span<const int32_t>> spans(inputs.begin(), inputs.end());
    const ParallelRun pool(ScanPool::shared().size(), [](unsigned parts, const ParallelRun::Job& job) { ScanPool::shared().run(parts, job); });
    // Two threads have passes enough to take them whole (threadPassRows),
    // on threads of their own, last part first.
    const ParallelRun two(2, [](unsigned parts, const ParallelRun::Job& job) {
        std::vector<std::thread> running;
        for (unsigned part = parts; part-- > 0;) running.emplace_back([&job, part] { job(part); });
        for (std::thread& thread : running) thread.join();
    });
    const auto together = encoder()->encodeMany(spans, pool);
    const auto passesApart = encoder()->encodeMany(spans, two);
    const auto serial = encoder()->encodeMany(spans);
    ASSERT_EQ(together.size(), inputs.size());
    ASSERT_EQ(passesApart.size(), inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        const auto alone = encoder()->encode(inputs[i]);
        ASSERT_EQ(together[i].has_value(), alone.has_value()) << i;
        EXPECT_EQ(together[i], alone) << "input " << i << ", " << inputs[i].size() << " tokens";
        EXPECT_EQ(passesApart[i], alone) << "input " << i;
        EXPECT_EQ(serial[i], alone) << "input " << i;
    }
    EXPECT_TRUE(encoder()->encodeMany({}, pool).empty());
}

// The whole forward pass (the products and the attention) with each build
// the machine has, weakest first: the same bits as the plain code, for
// windows of one block of 16 keys or part of one, of 64 and 16, of 128, and
// query rows in one to three blocks of 48, the last one whole or short.
TEST(SentenceEncoder, EveryKernelGivesTheSameVectors) {
    REQUIRE_MODEL();
    using Kernels = PackedMatrix::Kernels;
    std::vector<std::vector<int32_t>> inputs{encoder()->tokenizer().encode(goldenCases().front().text)};
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> id(5, 8000);
    for (const int length : {1, 3, 17, 66, 80, 96, 128}) {
        std::vector<int32_t> ids(static_cast<size_t>(length));
        for (int32_t& value : ids) value = id(random);
        inputs.push_back(ids);
    }
    const std::vector<std::span<const int32_t>> spans(inputs.begin(), inputs.end());
    const Kernels best = PackedMatrix::kernels();
    PackedMatrix::setKernelLimitForTesting(Kernels::plain);
    const auto plain = encoder()->encodeMany(spans);
    for (int level = int(Kernels::plain) + 1; level <= int(best); ++level) {
        PackedMatrix::setKernelLimitForTesting(Kernels(level));
        const auto wide = encoder()->encodeMany(spans);
        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ(wide[i], plain[i]) << PackedMatrix::name(Kernels(level)) << ", input " << i << ", " << inputs[i].size() << " tokens";
    }
    PackedMatrix::setKernelLimitForTesting(Kernels::avx512);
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

// The packed file: written by the first process, mapped by the next ones
// with the same bits; a file that is cut, extended, damaged in its header,
// table or small sections, or not one at all is not used but made again; the
// same model files in another folder (a new identity, hashed again) still
// use it without writing it again.
TEST(SentenceEncoder, PackedFileGivesTheSameBitsAndIsMadeAgainWhenDamaged) {
    REQUIRE_MODEL();
    const TempFolder scratch;
    const QString pack = scratch.file(QStringLiteral("encoder.bin"));
    const QString folder = TextModelFiles::buildTreeFolder();
    // The shared encoder's pieces and vectors of each text, worked out once:
    // every encoder made below must give exactly these.
    struct Expected {
        QString text;
        std::vector<int32_t> ids;
        decltype(encoder()->encode(std::vector<int32_t>{})) vector;
    };
    std::vector<Expected> expected;
    for (const GoldenCase& c : goldenCases()) {
        const auto ids = encoder()->tokenizer().encode(c.text);
        expected.push_back({c.text, ids, encoder()->encode(ids)});
    }
    const auto agrees = [&](const SentenceEncoder& other) {
        EXPECT_EQ(other.checksum(), encoder()->checksum());
        for (const Expected& each : expected) {
            const auto ids = other.tokenizer().encode(each.text);
            EXPECT_EQ(ids, each.ids) << each.text.toStdString();
            EXPECT_EQ(other.encode(ids), each.vector) << each.text.toStdString();
        }
    };
    const auto readPack = [&] {
        QFile file(pack);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        const SentenceEncoder fromFiles(folder, SentenceEncoder::Matrices::inPlace, pack);
        EXPECT_FALSE(fromFiles.fromPack());
        agrees(fromFiles);
    }
    const QByteArray kept = readPack();
    ASSERT_GT(kept.size(), 20'000'000);
    // Checked whole the first time; known by its identity the next.
    bool openedBefore = false;
    for (const auto matrices : {SentenceEncoder::Matrices::inPlace, SentenceEncoder::Matrices::packed}) {
        const SentenceEncoder mapped(folder, matrices, pack);
        EXPECT_TRUE(mapped.fromPack());
        EXPECT_EQ(mapped.packOpenedBefore(), openedBefore);
        openedBefore = true;
        agrees(mapped);
    }

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const auto flipped = [&](qsizetype at) {
        QByteArray bytes = kept;
        bytes[at] = char(bytes[at] ^ 0x5a);
        return bytes;
    };
    // Where a section starts, from the file's table (a header of 152 bytes,
    // then per section a name of 48 bytes, its offset and its size).
    const auto sectionAt = [&](const char* name) -> qsizetype {
        quint32 count = 0;
        std::memcpy(&count, kept.constData() + 12, 4);
        for (quint32 i = 0; i < count; ++i) {
            const char* entry = kept.constData() + 152 + qsizetype(i) * 64;
            quint64 offset = 0;
            std::memcpy(&offset, entry + 48, 8);
            if (std::strncmp(entry, name, 48) == 0) return qsizetype(offset);
        }
        return -1;
    };
    // The timing signal is kept in the file, not computed at the start.
    const qsizetype timing = sectionAt("timing");
    ASSERT_GT(timing, 0);
    const Case cases[] = {
        {"source checksum", flipped(100)},
        {"section table", flipped(170)},
        {"small section", flipped(kept.size() - 1)},
        {"timing signal", flipped(timing + 4 * 256 * 3 + 17)},
        {"cut short", kept.left(kept.size() / 3)},
        {"one byte short", kept.left(kept.size() - 1)},
        {"extended", kept + 'x'},
        {"foreign", QByteArray(4096, 'z')},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        scratch.write(QStringLiteral("encoder.bin"), c.bytes);
        const SentenceEncoder rebuilt(folder, SentenceEncoder::Matrices::packed, pack);
        EXPECT_FALSE(rebuilt.fromPack()) << c.what;
        agrees(rebuilt);
        EXPECT_EQ(readPack(), kept) << c.what;
    }
    // The file made again is a new one: checked whole once more.
    for (const bool before : {false, true}) {
        const SentenceEncoder mapped(folder, SentenceEncoder::Matrices::packed, pack);
        EXPECT_TRUE(mapped.fromPack());
        EXPECT_EQ(mapped.packOpenedBefore(), before);
        agrees(mapped);
    }

    // The same files elsewhere: hashed once for their new identity, then
    // read from the very same packed file.
    const TempFolder copy;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(folder + QLatin1Char('/') + name, copy.file(name)));
    const QDateTime written = QFileInfo(pack).lastModified();
    const SentenceEncoder moved(copy.path(), SentenceEncoder::Matrices::packed, pack);
    EXPECT_TRUE(moved.fromPack());
    agrees(moved);
    EXPECT_EQ(QFileInfo(pack).lastModified(), written);
}

// The packing's digest names the packed model file's form: it is the SHA-256
// of a probe matrix's packing, whichever library computes it, so a file made
// by an earlier build with the same packing is still taken.
TEST(PackedMatrix, LayoutIsTheSha256OfAProbesPacking) {
    constexpr int rows = 517, cols = 8 * PackedMatrix::panelWidth + 5;
    std::vector<float> probe(size_t(rows) * cols);
    for (size_t i = 0; i < probe.size(); ++i) probe[i] = float(i);
    const PackedMatrix matrix(probe.data(), rows, cols);
    const std::span<const float> values = matrix.packed();
    const QByteArray expected =
        QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(values.data()), qsizetype(values.size_bytes())),
                                 QCryptographicHash::Sha256)
            .toHex();
    EXPECT_EQ(PackedMatrix::layout(), expected);
    EXPECT_EQ(PackedMatrix::layout().size(), 64);
}

TEST(PieceTokenizer, CompactTrieReadsBackOnlyWhenWhole) {
    const auto tokenizer = PieceTokenizer::fromJson(
        R"([["<unk>",0],["<s>",0],["</s>",0],["a",0],["b",0],["c",0],["▁hello",-1.5],["▁he",-2],["llo",-3],["o",-4],["▁",-5]])");
    const QByteArray compact = tokenizer.compact();
    const auto back = PieceTokenizer::fromCompact(compact);
    ASSERT_TRUE(back.has_value());
    for (const QString& text : {QStringLiteral("hello"), QStringLiteral("he llo"), QStringLiteral("xyz hello"), QString()})
        EXPECT_EQ(back->encode(text), tokenizer.encode(text)) << text.toStdString();
    EXPECT_FALSE(PieceTokenizer::fromCompact(compact.left(compact.size() - 1)).has_value());
    EXPECT_FALSE(PieceTokenizer::fromCompact(compact + 'x').has_value());
    EXPECT_FALSE(PieceTokenizer::fromCompact(QByteArray("not a trie")).has_value());
    // A child or an id pointing past the nodes or the pieces.
    quint64 nodes = 0, edges = 0;
    std::memcpy(&nodes, compact.constData() + 8, 8);
    std::memcpy(&edges, compact.constData() + 16, 8);
    QByteArray wild = compact;
    const quint32 past = quint32(nodes);
    std::memcpy(wild.data() + 32 + nodes * 12 + edges * 8, &past, 4);
    EXPECT_FALSE(PieceTokenizer::fromCompact(wild).has_value());
    wild = compact;
    const qint32 noPiece = 1 << 20;
    std::memcpy(wild.data() + 32 + nodes * 8 + edges * 8, &noPiece, 4);
    EXPECT_FALSE(PieceTokenizer::fromCompact(wild).has_value());
}

// The trie kept in the packed file is used where it lies: the tokenizer
// keeps the owner of those bytes (the mapped file) for as long as it lives,
// copies, and gives the ids of the vocabulary it was made from; bytes not
// aligned for the trie's values are copied first.
TEST(PieceTokenizer, CompactTrieReadInPlaceKeepsItsOwner) {
    const auto tokenizer = PieceTokenizer::fromJson(
        R"([["<unk>",0],["<s>",0],["</s>",0],["a",0],["b",0],["c",0],["▁hello",-1.5],["▁he",-2],["llo",-3],["o",-4],["▁",-5]])");
    const QByteArray compact = tokenizer.compact();
    const QStringList texts{QStringLiteral("hello"), QStringLiteral("he llo"), QStringLiteral("xyz hello"), QString()};
    for (const qsizetype shift : {qsizetype(0), qsizetype(4)}) {
        std::optional<PieceTokenizer> inPlace;
        std::weak_ptr<std::vector<uint64_t>> watch;
        {
            auto owner = std::make_shared<std::vector<uint64_t>>(size_t(compact.size() + shift + 7) / 8);
            char* at = reinterpret_cast<char*>(owner->data()) + shift;
            std::memcpy(at, compact.constData(), size_t(compact.size()));
            watch = owner;
            inPlace = PieceTokenizer::fromCompact(QByteArrayView(at, compact.size()), owner);
            ASSERT_TRUE(inPlace.has_value()) << shift;
        }
        // Aligned bytes are kept by the tokenizer; others were copied.
        EXPECT_EQ(watch.expired(), shift != 0) << shift;
        const PieceTokenizer copy = *inPlace;
        inPlace.reset();
        EXPECT_EQ(watch.expired(), shift != 0) << shift;
        for (const QString& text : texts) EXPECT_EQ(copy.encode(text), tokenizer.encode(text)) << text.toStdString();
        EXPECT_EQ(copy.compact(), compact);
    }
}

// The real vocabulary read in place from the packed file gives every id of
// the vocabulary read from vocab.json, on a table of words and texts.
TEST(PieceTokenizer, PackedVocabularyGivesTheIdsOfTheJson) {
    REQUIRE_MODEL();
    QFile vocabulary(TextModelFiles::buildTreeFolder() + QStringLiteral("/vocab.json"));
    ASSERT_TRUE(vocabulary.open(QIODevice::ReadOnly));
    const auto fromJson = PieceTokenizer::fromJson(vocabulary.readAll());
    const TempFolder scratch;
    const QString pack = scratch.file(QStringLiteral("encoder.bin"));
    { const SentenceEncoder writes(TextModelFiles::buildTreeFolder(), SentenceEncoder::Matrices::inPlace, pack); }
    const SentenceEncoder mapped(TextModelFiles::buildTreeFolder(), SentenceEncoder::Matrices::inPlace, pack);
    ASSERT_TRUE(mapped.fromPack());
    QStringList texts{QStringLiteral("software license"), QStringLiteral("Übergrößenträger"), QStringLiteral("naïve café ﬁle"),
                      QStringLiteral("日本語のテキスト"), QStringLiteral("tab\there  two  spaces"), QStringLiteral("😀 emoji")};
    for (const GoldenCase& c : goldenCases()) texts.append(c.text);
    for (const QString& text : texts) EXPECT_EQ(mapped.tokenizer().encode(text), fromJson.encode(text)) << text.toStdString();
    EXPECT_EQ(mapped.tokenizer().compact(), fromJson.compact());
}
