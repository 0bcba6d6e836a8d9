#include "Platform/Error.h"
#include "index/ScanPool.h"
#include "worker/PackedMatrix.h"
#include "worker/SentenceEncoder.h"
#include "worker/TextModelFiles.h"
#include "worker/WordPieceTokenizer.h"
#include "worker/layers/Gelu.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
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
// (and the tests skipped) when the build found no model files.
const SentenceEncoder* encoder() {
    static const std::unique_ptr<SentenceEncoder> instance = []() -> std::unique_ptr<SentenceEncoder> {
        const QString folder = TextModelFiles::buildTreeFolder();
        if (!QFile::exists(folder + QStringLiteral("/model.safetensors"))) return nullptr;
        return std::make_unique<SentenceEncoder>(folder);
    }();
    return instance.get();
}

#define REQUIRE_MODEL()                                                                                  \
    if (!encoder()) GTEST_SKIP() << "no sentence encoder in the build tree: run scripts/fetch-models.sh"

struct GoldenCase {
    QString text;
    std::vector<int32_t> tokens; // [CLS] ... [SEP]
    std::vector<float> vector;
};

// Written by tools/golden with the model's reference library.
const std::vector<GoldenCase>& goldenCases() {
    static const std::vector<GoldenCase> cases = [] {
        QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/minilm-l6-golden.json"));
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("golden file missing");
        const QByteArray bytes = file.readAll();
        const auto json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
        std::vector<GoldenCase> result;
        for (const auto& item : json["texts"]) {
            GoldenCase c;
            c.text = QString::fromStdString(item["text"].get<std::string>());
            c.tokens = item["ids"].get<std::vector<int32_t>>();
            c.vector = item["vector"].get<std::vector<float>>();
            result.push_back(std::move(c));
        }
        return result;
    }();
    return cases;
}

// The window the encoder makes of a text's pieces, as the reference does.
std::vector<int32_t> window(const std::vector<int32_t>& pieces) {
    std::vector<int32_t> ids{encoder()->tokenizer().classId()};
    ids.insert(ids.end(), pieces.begin(), pieces.begin() + ptrdiff_t(std::min<size_t>(pieces.size(), SentenceEncoder::windowPieces)));
    ids.push_back(encoder()->tokenizer().separatorId());
    return ids;
}

std::vector<int32_t> randomPieces(std::mt19937& random, int length) {
    std::uniform_int_distribution<int32_t> id(1000, 29000);
    std::vector<int32_t> ids(static_cast<size_t>(length));
    for (int32_t& value : ids) value = id(random);
    return ids;
}

// The model's files copied into a folder of their own.
void copyModel(const QString& into) {
    const QString from = TextModelFiles::buildTreeFolder();
    for (const QString& name : SentenceEncoder::modelFiles()) {
        QDir().mkpath(QFileInfo(into + QLatin1Char('/') + name).absolutePath());
        ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + name, into + QLatin1Char('/') + name)) << name.toStdString();
    }
}

} // namespace

TEST(SentenceEncoder, TokensEqualTheReference) {
    REQUIRE_MODEL();
    ASSERT_GE(goldenCases().size(), 12u);
    for (const GoldenCase& c : goldenCases()) EXPECT_EQ(window(encoder()->tokenizer().encode(c.text)), c.tokens) << c.text.toStdString();
}

TEST(SentenceEncoder, VectorsEqualTheReference) {
    REQUIRE_MODEL();
    for (const GoldenCase& c : goldenCases()) {
        const auto pieces = encoder()->tokenizer().encode(c.text);
        const auto vector = encoder()->encode(pieces);
        // A text without pieces has no meaning to give; the reference embeds
        // its bare [CLS] [SEP].
        ASSERT_EQ(vector.has_value(), !pieces.empty()) << c.text.toStdString();
        if (!vector) continue;
        ASSERT_EQ(vector->size(), c.vector.size());
        double dot = 0.0, squares = 0.0;
        for (size_t i = 0; i < vector->size(); ++i) {
            dot += double((*vector)[i]) * double(c.vector[i]);
            squares += double(c.vector[i]) * double(c.vector[i]);
        }
        EXPECT_GE(dot / std::sqrt(squares), 0.9999) << c.text.left(60).toStdString();
    }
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
    // last panel of 12), products large enough to be split, and depths of
    // more than one of the AVX2 kernel's slabs (the sums stored between
    // them and taken up again; a last panel cut short, and one of 8 or
    // fewer columns, kept apart; chunks of rows enough to fetch panels ahead).
    for (const auto& [m, k, n] : {std::tuple{1, 32, 16}, std::tuple{7, 256, 48}, std::tuple{13, 100, 32}, std::tuple{9, 64, 80},
                                  std::tuple{130, 256, 96}, std::tuple{300, 64, 48}, std::tuple{10, 27, 24}, std::tuple{17, 64, 40},
                                  std::tuple{5, 9, 7}, std::tuple{300, 72, 40}, std::tuple{11, 20, 28}, std::tuple{200, 128, 4},
                                  std::tuple{15, 48, 32}, std::tuple{26, 40, 64}, std::tuple{200, 800, 40}, std::tuple{50, 1000, 20},
                                  std::tuple{9, 385, 32}}) {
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
    for (const int length : {126, 200, 1, 64, 125, 126, 90, 3}) inputs.push_back(randomPieces(random, length));
    // Enough full windows to need more than one pass.
    const auto tokens = [&] {
        size_t total = 0;
        for (const auto& ids : inputs) total += ids.empty() ? 0 : std::min<size_t>(ids.size(), SentenceEncoder::windowPieces) + 2;
        return total;
    };
    while (tokens() < size_t(SentenceEncoder::passRows + 2 * SentenceEncoder::maxTokens)) inputs.push_back(randomPieces(random, 126));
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
        EXPECT_EQ(together[i], alone) << "input " << i << ", " << inputs[i].size() << " pieces";
        EXPECT_EQ(passesApart[i], alone) << "input " << i;
        EXPECT_EQ(serial[i], alone) << "input " << i;
    }
    EXPECT_TRUE(encoder()->encodeMany({}, pool).empty());
}

// The whole forward pass (the products, the attention, the norms and GELU)
// with each build the machine has, weakest first: the same bits as the
// plain code, for windows of one block of 16 keys or part of one, of 64
// and 16, of 128, and query rows in one to three blocks of 48.
TEST(SentenceEncoder, EveryKernelGivesTheSameVectors) {
    REQUIRE_MODEL();
    using Kernels = PackedMatrix::Kernels;
    std::vector<std::vector<int32_t>> inputs{encoder()->tokenizer().encode(goldenCases().front().text)};
    std::mt19937 random(5);
    for (const int length : {1, 3, 15, 64, 80, 96, 126}) inputs.push_back(randomPieces(random, length));
    const std::vector<std::span<const int32_t>> spans(inputs.begin(), inputs.end());
    const Kernels best = PackedMatrix::kernels();
    PackedMatrix::setKernelLimitForTesting(Kernels::plain);
    const auto plain = encoder()->encodeMany(spans);
    for (int level = int(Kernels::plain) + 1; level <= int(best); ++level) {
        PackedMatrix::setKernelLimitForTesting(Kernels(level));
        const auto wide = encoder()->encodeMany(spans);
        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ(wide[i], plain[i]) << PackedMatrix::name(Kernels(level)) << ", input " << i << ", " << inputs[i].size() << " pieces";
    }
    PackedMatrix::setKernelLimitForTesting(Kernels::avx512);
}

TEST(SentenceEncoder, ClipsToItsFirstWindow) {
    REQUIRE_MODEL();
    std::mt19937 random(9);
    const std::vector<int32_t> ids = randomPieces(random, 200);
    const auto full = encoder()->encode(ids);
    const auto first = encoder()->encode(std::span(ids).first(SentenceEncoder::windowPieces));
    ASSERT_TRUE(full && first);
    EXPECT_EQ(*full, *first);
    // Ids outside the vocabulary are read as the unknown piece, not out of bounds.
    const int unknown = encoder()->tokenizer().unknownId();
    EXPECT_EQ(encoder()->encode(std::vector<int32_t>{-5, 999999}), encoder()->encode(std::vector<int32_t>{unknown, unknown}));
    EXPECT_FALSE(encoder()->encode(std::vector<int32_t>{}).has_value());
}

TEST(SentenceEncoder, RefusesDamagedModelFiles) {
    REQUIRE_MODEL();
    struct Case {
        const char* what;
        QString file;
        std::function<void(QFile&)> damage;
    };
    const Case cases[] = {
        {"weights cut short", QStringLiteral("model.safetensors"), [](QFile& f) { ASSERT_TRUE(f.resize(f.size() - 4)); }},
        {"weights' header damaged", QStringLiteral("model.safetensors"), [](QFile& f) { f.seek(20); f.write("\x01\x02{{"); }},
        {"header length past the file", QStringLiteral("model.safetensors"), [](QFile& f) { f.seek(0); f.write("\xff\xff\xff\xff\xff\x00\x00\x00", 8); }},
        {"another architecture", QStringLiteral("config.json"), [](QFile& f) { f.resize(0); f.write(R"({"model_type": "gpt2"})"); }},
        {"a shape the weights don't have", QStringLiteral("config.json"), [](QFile& f) {
             f.seek(0);
             QByteArray text = f.readAll().replace("\"intermediate_size\": 1536", "\"intermediate_size\": 1024");
             f.resize(0);
             f.seek(0);
             f.write(text);
         }},
        {"a vocabulary without its special pieces", QStringLiteral("vocab.txt"), [](QFile& f) { f.resize(0); f.write("a\nb\n"); }},
    };
    const TempFolder scratch;
    for (const Case& c : cases) {
        const TempFolder folder;
        copyModel(folder.path());
        QFile file(folder.file(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << c.what;
        c.damage(file);
        file.close();
        EXPECT_THROW(SentenceEncoder(folder.path(), scratch.file(QStringLiteral("pack.bin"))), TallowmereError) << c.what;
    }
    // No files at all.
    EXPECT_THROW(SentenceEncoder(scratch.file(QStringLiteral("nothing")), scratch.file(QStringLiteral("pack.bin"))), TallowmereError);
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
        const SentenceEncoder fromFiles(folder, pack);
        EXPECT_FALSE(fromFiles.fromPack());
        agrees(fromFiles);
    }
    const QByteArray kept = readPack();
    ASSERT_GT(kept.size(), 80'000'000);
    // Checked whole the first time; known by its identity the next.
    for (const bool openedBefore : {false, true}) {
        const SentenceEncoder mapped(folder, pack);
        EXPECT_TRUE(mapped.fromPack());
        EXPECT_EQ(mapped.packOpenedBefore(), openedBefore);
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
    const qsizetype positions = sectionAt("positions");
    const qsizetype vocabulary = sectionAt("vocabulary");
    ASSERT_GT(positions, 0);
    ASSERT_GT(vocabulary, 0);
    const Case cases[] = {
        {"source checksum", flipped(100)},
        {"section table", flipped(170)},
        {"small section", flipped(kept.size() - 1)},
        {"position embeddings", flipped(positions + 4 * 384 * 3 + 17)},
        {"vocabulary", flipped(vocabulary + 5)},
        {"cut short", kept.left(kept.size() / 3)},
        {"one byte short", kept.left(kept.size() - 1)},
        {"extended", kept + 'x'},
        {"foreign", QByteArray(4096, 'z')},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        scratch.write(QStringLiteral("encoder.bin"), c.bytes);
        const SentenceEncoder rebuilt(folder, pack);
        EXPECT_FALSE(rebuilt.fromPack()) << c.what;
        agrees(rebuilt);
        EXPECT_EQ(readPack(), kept) << c.what;
    }
    // The file made again is a new one: checked whole once more.
    for (const bool before : {false, true}) {
        const SentenceEncoder mapped(folder, pack);
        EXPECT_TRUE(mapped.fromPack());
        EXPECT_EQ(mapped.packOpenedBefore(), before);
        agrees(mapped);
    }

    // The same files elsewhere: hashed once for their new identity, then
    // read from the very same packed file.
    const TempFolder copy;
    copyModel(copy.path());
    const QDateTime written = QFileInfo(pack).lastModified();
    const SentenceEncoder moved(copy.path(), pack);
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

// A small vocabulary that shows each rule: pieces cut longest first, "##"
// after the first, a word that can't be cut or is too long as one unknown
// piece, punctuation set apart, accents stripped, ideographs apart, control
// characters dropped and every kind of space a break.
TEST(WordPieceTokenizer, CutsWordsAsTheReferenceDoes) {
    const QByteArray vocabulary = "[PAD]\n[UNK]\n[CLS]\n[SEP]\nun\n##aff\n##able\naff\nable\n##a\n,\n!\n$\ncafe\nnaive\n"
                                  "東\n京\nの\na\nb\n##b\necole\n";
    const WordPieceTokenizer tokenizer(vocabulary, true);
    EXPECT_EQ(tokenizer.unknownId(), 1);
    EXPECT_EQ(tokenizer.classId(), 2);
    EXPECT_EQ(tokenizer.separatorId(), 3);
    const struct {
        QString text;
        std::vector<int32_t> ids;
    } cases[] = {
        {QStringLiteral("unaffable"), {4, 5, 6}},
        {QStringLiteral("UnAffable!"), {4, 5, 6, 11}},
        {QStringLiteral("affa"), {7, 9}},
        {QStringLiteral("unknownword able"), {1, 8}},
        {QStringLiteral("able,able$"), {8, 10, 8, 12}},
        {QStringLiteral("Café naïve"), {13, 14}},
        {QStringLiteral("e\u0301cole"), {21}},
        {QStringLiteral("東京の"), {15, 16, 17}},
        {QStringLiteral("a\tb\nab") + QChar(u'\0') + QStringLiteral("b\u200bb\u00a0a"), {18, 19, 18, 20, 20, 20, 18}},
        {QString(101, u'a'), {1}},
        {QString(100, u'b'), std::vector<int32_t>(1, 19)},
        {QString(), {}},
        {QStringLiteral("  \r\n "), {}},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> expected = c.ids;
        // 100 b's: the first piece, then 99 "##b".
        if (c.text.size() == 100) expected.insert(expected.end(), 99, 20);
        EXPECT_EQ(tokenizer.encode(c.text), expected) << c.text.left(30).toStdString();
    }
    // A cased vocabulary keeps case and accents.
    const WordPieceTokenizer cased("[UNK]\n[CLS]\n[SEP]\nCafé\n", false);
    EXPECT_EQ(cased.encode(QStringLiteral("Café café")), (std::vector<int32_t>{3, 0}));
}

TEST(WordPieceTokenizer, RefusesAVocabularyWithoutItsSpecialPieces) {
    EXPECT_THROW(WordPieceTokenizer("a\nb\nc\n", true), TallowmereError);
    EXPECT_THROW(WordPieceTokenizer("[UNK]\n[CLS]\n[SEP]\nx\nx\n", true), TallowmereError);
    EXPECT_THROW(WordPieceTokenizer(QByteArray(), true), TallowmereError);
}

// GELU against the exact x·Φ(x) over the range the layers see, and past the
// clamp where erf is ±1; the same bits in every build.
TEST(Gelu, FollowsTheExactFunctionAndGivesTheSameBitsInEveryBuild) {
    double worst = 0.0;
    for (double x = -12.0; x <= 12.0; x += 0.0009765625) {
        const double exact = 0.5 * x * (1.0 + std::erf(x / std::sqrt(2.0)));
        worst = std::max(worst, std::fabs(double(Layers::gelu(float(x))) - exact) / std::max(1.0, std::fabs(exact)));
    }
    EXPECT_LT(worst, 2e-6);
    using Kernels = PackedMatrix::Kernels;
    std::mt19937 random(11);
    std::normal_distribution<float> value(0.0f, 3.0f);
    // Rows of 1536 and of a width that is no multiple of 16, in a wider buffer.
    for (const int width : {1536, 37}) {
        const size_t stride = size_t(width) + 5;
        std::vector<float> input(stride * 7);
        for (float& x : input) x = value(random);
        const Kernels best = PackedMatrix::kernels();
        PackedMatrix::setKernelLimitForTesting(Kernels::plain);
        std::vector<float> plain = input;
        Layers::gelu(plain.data(), 7, width, stride);
        for (size_t r = 0; r < 7; ++r)
            for (size_t c = 0; c < stride; ++c)
                ASSERT_EQ(plain[r * stride + c], c < size_t(width) ? Layers::gelu(input[r * stride + c]) : input[r * stride + c]);
        for (int level = int(Kernels::plain) + 1; level <= int(best); ++level) {
            PackedMatrix::setKernelLimitForTesting(Kernels(level));
            std::vector<float> wide = input;
            Layers::gelu(wide.data(), 7, width, stride);
            EXPECT_EQ(std::memcmp(wide.data(), plain.data(), wide.size() * sizeof(float)), 0) << PackedMatrix::name(Kernels(level));
        }
        PackedMatrix::setKernelLimitForTesting(Kernels::avx512);
    }
}
