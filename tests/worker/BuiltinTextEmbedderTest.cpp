#include "worker/BuiltinTextEmbedder.h"
#include "worker/BuiltinWorkerBackend.h"
#include "worker/DetectorModelFiles.h"
#include "worker/EmbeddingMath.h"
#include "index/Model.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>

namespace {

uint64_t checksum(const std::vector<float>& vector) {
    return EmbeddingMath::hash(reinterpret_cast<const char*>(vector.data()), qsizetype(vector.size() * sizeof(float)));
}

const BuiltinTextEmbedder& textEmbedder() {
    static const BuiltinTextEmbedder instance;
    return instance;
}

} // namespace

TEST(BuiltinTextEmbedder, SectionsTakeThePromptWrappersOff) {
    using Section = BuiltinTextEmbedder::Section;
    struct Case { QString wrapped; std::vector<Section> expected; };
    const Case cases[] = {
        {Prompts::query(QStringLiteral("red boots")), {{QStringLiteral("red boots"), 65536}}},
        {Prompts::codeQuery(QStringLiteral("parse json")), {{QStringLiteral("parse json"), 65536}}},
        {Prompts::document(std::nullopt, QStringLiteral("body | text: more")), {{QStringLiteral("body | text: more"), 65536}}},
        {Prompts::document(QStringLiteral("Notes"), QStringLiteral("body")),
         {{QStringLiteral("Notes"), 32768}, {QStringLiteral("body"), 65536}}},
        {Prompts::document(QStringLiteral("Notes"), QStringLiteral(" chapter 2 "), QStringLiteral("body")),
         {{QStringLiteral("Notes"), 32768}, {QStringLiteral("chapter 2"), 22938}, {QStringLiteral("body"), 65536}}},
        {Prompts::document(std::nullopt, QStringLiteral("ctx"), QStringLiteral("body")),
         {{QStringLiteral("ctx"), 22938}, {QStringLiteral("body"), 65536}}},
        // Not wrapped, or only half: taken whole.
        {QStringLiteral("plain words"), {{QStringLiteral("plain words"), 65536}}},
        {QStringLiteral("title: no text marker"), {{QStringLiteral("title: no text marker"), 65536}}},
        {QStringLiteral("task: something | else"), {{QStringLiteral("task: something | else"), 65536}}},
    };
    for (const Case& c : cases) EXPECT_EQ(BuiltinTextEmbedder::sections(c.wrapped), c.expected) << c.wrapped.toStdString();
}

TEST(BuiltinTextEmbedder, FoldsWidthCaseAndAccents) {
    struct Case { const char* text; const char* folded; };
    const Case cases[] = {
        {"Café CRÈME", "cafe creme"},
        {"ＡＢＣ１２３", "abc123"},        // full-width forms
        {"Straße", "strasse"},           // full case folding
        {"ﬁle", "file"},                 // ligature
        {"ΆΘΗΝΑ", "αθηνα"},              // Greek accents go too
        {"Привет Ёж", "привет еж"},
        {"हिन्दी", "हिन्दी"},               // marks of other scripts stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(textEmbedder().fold(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;
}

// Plain ASCII takes a shorter way than ICU's normalisers: every ASCII
// character, alone and among others, folds as ICU folds it.
TEST(BuiltinTextEmbedder, AsciiFoldsAsUnicodeNormalisationDoes) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* casefold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));
    auto reference = [&](const QString& text) {
        const icu::UnicodeString source(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
        const icu::UnicodeString folded = casefold->normalize(source, status);
        return QString(reinterpret_cast<const QChar*>(folded.getBuffer()), folded.length());
    };
    QString all;
    for (char16_t unit = 0; unit < 0x80; ++unit) {
        const QString one{QChar(unit)};
        EXPECT_EQ(textEmbedder().fold(one), reference(one)) << int(unit);
        all += one;
    }
    EXPECT_EQ(textEmbedder().fold(all), reference(all));
    EXPECT_EQ(textEmbedder().fold(QStringLiteral("Mixed CASE, digits 0-9 and [brackets] @~")),
              QStringLiteral("mixed case, digits 0-9 and [brackets] @~"));
}

TEST(BuiltinTextEmbedder, WordsOfAsciiAndOtherScriptsTogether) {
    struct Case { const char* text; std::vector<const char*> words; };
    const Case cases[] = {
        {"", {}},
        {" ,.;", {}},
        {"a_b-c.d/e\\f@g~h", {"a", "b", "c", "d", "e", "f", "g", "h"}},
        {"Upper Case9 x", {"Upper", "Case9", "x"}},
        {"naïve", {"naïve"}},                      // a letter beyond ASCII inside an ASCII word
        {"éa", {"éa"}},
        {"aé", {"aé"}},
        {"x東京y", {"x", "東", "京", "y"}},          // ideographs end the word before them
        {"хлеб,bread", {"хлеб", "bread"}},
        {"e\u0301t\u00e9", {"e\u0301t\u00e9"}},      // a combining mark after an ASCII letter stays in the word
        {"end.", {"end"}},
        {"\U0001F642smile", {"smile"}},
        {"\U0001D400b", {"\U0001D400b"}},         // a letter outside the first plane
    };
    for (const Case& c : cases) {
        std::vector<QString> expected;
        for (const char* word : c.words) expected.push_back(QString::fromUtf8(word));
        EXPECT_EQ(BuiltinTextEmbedder::words(QString::fromUtf8(c.text)), expected) << c.text;
    }
}

TEST(BuiltinTextEmbedder, WordsSplitAtPunctuationAndPerIdeograph) {
    const auto words = BuiltinTextEmbedder::words(QString::fromUtf8("hello, world_x 2024-05 東京タワー हिन्दी"));
    const std::vector<QString> expected = {
        QStringLiteral("hello"), QStringLiteral("world"), QStringLiteral("x"), QStringLiteral("2024"), QStringLiteral("05"),
        QString::fromUtf8("東"), QString::fromUtf8("京"), QString::fromUtf8("タ"), QString::fromUtf8("ワ"), QString::fromUtf8("ー"),
        QString::fromUtf8("हिन्दी")};
    EXPECT_EQ(words, expected);
}

TEST(BuiltinTextEmbedder, VectorsAreUnitLengthAndEmptyTextsZero) {
    for (const char* text : {"a", "one two three", "title: none | text: x", "東京", "🙂 emoji and words"}) {
        const auto vector = textEmbedder().embed(QString::fromUtf8(text));
        ASSERT_EQ(vector.size(), 768u);
        EXPECT_NEAR(dotProduct(vector, vector), 1.0, 1e-5) << text;
    }
    for (const char* text : {"", "   ", "!?… --", "task: search result | query: "}) {
        const auto vector = textEmbedder().embed(QString::fromUtf8(text));
        ASSERT_EQ(vector.size(), 768u);
        EXPECT_EQ(dotProduct(vector, vector), 0.0) << text;
    }
}

TEST(BuiltinTextEmbedder, NearDuplicatesScoreFarAboveUnrelatedTexts) {
    struct Case { const char* a; const char* b; };
    // Shared words, reordered, other case and accents.
    const Case near[] = {
        {"How do I bake sourdough bread at home?", "Baking sourdough bread at home: how I do it"},
        {"Café opening hours on Sunday", "cafe OPENING HOURS sunday"},
        {"Quarterly revenue report for the European market", "European market: the quarterly report on revenue"},
        {"invoice_2023_final.pdf payment overdue", "Final invoice 2023 — payment is overdue"},
        {"東京の大学で研究する", "東京大学の研究"},
    };
    const char* unrelated[] = {
        "The migration patterns of arctic terns span both poles",
        "Install the printer driver before connecting the cable",
        "Grandma's recipe for plum jam needs little sugar",
        "A guide to tuning a classical guitar by ear",
    };
    double worstNear = 1.0;
    for (const Case& c : near) {
        const double score = dotProduct(textEmbedder().embed(QString::fromUtf8(c.a)), textEmbedder().embed(QString::fromUtf8(c.b)));
        EXPECT_GT(score, 0.45) << c.a << " / " << c.b;
        worstNear = std::min(worstNear, score);
    }
    double bestUnrelated = -1.0;
    for (const Case& c : near)
        for (const char* other : unrelated) {
            const double score = dotProduct(textEmbedder().embed(QString::fromUtf8(c.a)), textEmbedder().embed(QString::fromUtf8(other)));
            EXPECT_LT(std::abs(score), 0.2) << c.a << " / " << other;
            bestUnrelated = std::max(bestUnrelated, score);
        }
    EXPECT_GT(worstNear - bestUnrelated, 0.3);
}

TEST(BuiltinTextEmbedder, QueryAndDocumentOfTheSameTextLandClose) {
    const QString text = QStringLiteral("Renewing a passport by post takes about six weeks");
    const auto query = textEmbedder().embed(Prompts::query(text));
    EXPECT_GT(dotProduct(query, textEmbedder().embed(Prompts::document(std::nullopt, text))), 0.999);
    EXPECT_GT(dotProduct(query, textEmbedder().embed(Prompts::document(QStringLiteral("Travel documents"), text))), 0.8);
    EXPECT_GT(dotProduct(query, textEmbedder().embed(Prompts::document(QStringLiteral("Travel"), QStringLiteral("Passports"), text))), 0.75);
    // The wrapper's own words carry nothing: two unrelated wrapped texts stay apart.
    EXPECT_LT(std::abs(dotProduct(textEmbedder().embed(Prompts::query(QStringLiteral("plum jam"))),
                           textEmbedder().embed(Prompts::query(QStringLiteral("guitar tuning"))))), 0.1);
}

TEST(BuiltinTextEmbedder, TitleCountsLessThanText) {
    const auto titled = textEmbedder().embed(Prompts::document(QStringLiteral("guitar"), QStringLiteral("plum jam")));
    EXPECT_GT(dotProduct(titled, textEmbedder().embed(QStringLiteral("plum jam"))), dotProduct(titled, textEmbedder().embed(QStringLiteral("guitar"))));
}

TEST(BuiltinTextEmbedder, LogWeightIsOnePlusNaturalLogarithm) {
    for (uint64_t count : {1ull, 2ull, 3ull, 10ull, 255ull, 1000ull, 123456789ull, 1ull << 40}) {
        const double expected = 1.0 + std::log(double(count));
        // Truncation in 16.16 fixed point: a few units of the last place.
        EXPECT_NEAR(double(EmbeddingMath::logWeight(count)) / 65536.0, expected, 2.0 / 65536.0 + 3e-6 * expected) << count;
    }
    EXPECT_EQ(EmbeddingMath::logWeight(0), 65536);
}

// The vectors are part of every index built with this worker: they must be the
// same on every run and machine. When a deliberate change moves this checksum,
// the revision must move with it (it hashes every constant), or old indexes
// would mix with new vectors. The revision names the detector and the scene
// classifier too: it is pinned without either (as the test runner sets them)
// and with the pinned detector package, and the process's own is the one of
// the detector it finds.
TEST(BuiltinTextEmbedder, VectorsAreBitIdenticalAndPinnedToTheRevision) {
    const QString text = Prompts::document(QStringLiteral("Title"), QStringLiteral("Über café naïve 東京 words words words"));
    const auto first = textEmbedder().embed(text);
    const BuiltinTextEmbedder other;
    const auto second = other.embed(text);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_EQ(EmbeddingMath::hex(checksum(first)).toStdString(), "6f1b5a1746da8a77");
    EXPECT_EQ(BuiltinWorkerBackend::hashRevision(std::nullopt), QStringLiteral("e4977f9f5a30786a"));
    EXPECT_EQ(BuiltinWorkerBackend::hashRevision(
                  QByteArrayLiteral("d82f7efbe2194b1638ba372759077a9f6d926aadec6a693f4af0af65e99f50a1")),
              QStringLiteral("2688fd961c0ce038"));
    EXPECT_EQ(BuiltinWorkerBackend::hashRevision(),
              BuiltinWorkerBackend::hashRevision(DetectorModelFiles::locatedChecksum()));
}

// Texts of every size the feature counting meets, pinned: a few features,
// thousands (a long chunk), one feature counted hundreds of times, several
// sections of one prompt, and texts embedded one after another, whatever the
// embedder kept from the text before.
TEST(BuiltinTextEmbedder, VectorsOfTextsOfEverySizeArePinned) {
    QString manyWords;
    for (int i = 0; i < 3000; ++i) manyWords += QStringLiteral("w%1x ").arg(i * 7919 % 4001);
    struct Case {
        QString text;
        const char* checksum;
    };
    const Case cases[] = {
        {QStringLiteral("a"), "244e399f344ae47a"},
        {QStringLiteral("plum jam"), "7174f7d5c3c81b83"},
        {Prompts::document(QStringLiteral("note-12"), QStringLiteral("harbour"),
                           QStringLiteral("lantern ledger orchard station ").repeated(30)), "31ef634b7deac5c0"},
        {QStringLiteral("river ").repeated(700), "462ffb6c0e4b3095"},
        {manyWords, "ca30fb4cc5ee18b7"},
        {Prompts::query(QStringLiteral("winter boots")), "f7f985d81e2cbd22"},
        {QStringLiteral("Mixed 東京 café and 123 numbers, ") + QStringLiteral("budget meeting ").repeated(200), "968a4fffd9ebcb4c"},
        // Letters of two and three UTF-8 bytes in words long enough for
        // n-grams, marks inside words, ideographs of the BMP and beyond it
        // (a surrogate pair) between Latin words, and a supplementary-plane
        // letter that folds to ASCII.
        {QStringLiteral("Привет мир, Ελληνικά γράμματα; हिन्दी भाषा; 東京タワー 𠀋x𠀋 𝐁𝐨𝐨𝐤 naïve Straße"), "a544022b660198e1"},
        // Words of 40 and 41 characters (the last one with n-grams and the
        // first one without), and a text of only separators.
        {QString(40, u'q') + u' ' + QString(41, u'r') + u' ' + QString(39, u'é') + u'x', "879df587b0103b30"},
        {QStringLiteral(" ,.;-- \n\t "), "7500698f5a0a5016"},
        // Source code: identifiers, operators, digits glued to letters.
        {QStringLiteral("int main(int argc, char** argv) { return argc > 1 ? std::atoi(argv[1]) : 0x1F; } // über\n").repeated(20), "6c2fdd49e5e8118f"},
    };
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(EmbeddingMath::hex(checksum(textEmbedder().embed(c.text))).toStdString(), c.checksum)
                << c.text.left(40).toStdString() << " round " << round;
}

// Accumulators of every magnitude become the same floats as by the exact
// 128-bit sum of squares and a division in double precision: small sums (the
// usual, taken on a faster path), sums at either side of where that path
// ends, and sums far beyond it.
TEST(EmbeddingMath, UnitVectorIsTheExactSumOfSquaresAtEveryMagnitude) {
    const auto exact = [](const EmbeddingMath::Accumulator& sums) {
        unsigned __int128 squares = 0;
        for (const int64_t value : sums) {
            const unsigned __int128 magnitude = static_cast<unsigned __int128>(value < 0 ? -value : value);
            squares += magnitude * magnitude;
        }
        std::vector<float> vector(EmbeddingMath::dimension, 0.0f);
        if (squares == 0) return vector;
        const double length = std::sqrt(static_cast<double>(squares));
        for (int i = 0; i < EmbeddingMath::dimension; ++i) vector[size_t(i)] = float(double(sums[size_t(i)]) / length);
        return vector;
    };
    struct Case {
        const char* name;
        int64_t largest; // magnitudes drawn up to this
        bool everyValueLargest;
    };
    const int64_t edge = int64_t{1} << 27;
    const Case cases[] = {
        {"zero", 0, false},
        {"one feature's weight", 65536, false},
        {"just below the fast path's end", edge - 1, false},
        {"every value just below it", edge - 1, true},
        {"at its end", edge, false},
        {"every value at its end", edge, true},
        {"every value at twice its end", 2 * edge, true},
        {"beyond 31 bits", (int64_t{1} << 31) + 5, false},
        {"beyond 32 bits", int64_t{1} << 40, false},
        {"far beyond it", int64_t{1} << 58, true},
    };
    std::mt19937_64 random(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 20; ++round) {
            EmbeddingMath::Accumulator sums{};
            std::uniform_int_distribution<int64_t> draw(-c.largest, c.largest);
            for (auto& value : sums) value = c.everyValueLargest ? (random() & 1 ? c.largest : -c.largest) : draw(random);
            // A few zero and extreme entries among the drawn ones.
            if (!c.everyValueLargest && c.largest > 0) {
                sums[size_t(round)] = 0;
                sums[size_t(EmbeddingMath::dimension - 1 - round)] = round % 2 ? c.largest : -c.largest;
            }
            const std::vector<float> made = EmbeddingMath::unitVector(sums), expected = exact(sums);
            ASSERT_EQ(made.size(), expected.size());
            EXPECT_EQ(std::memcmp(made.data(), expected.data(), made.size() * sizeof(float)), 0) << "round " << round;
        }
    }
}

TEST(EmbeddingMath, HashIsFixed) {
    // Pinned values: a changed hash silently changes every vector.
    EXPECT_EQ(EmbeddingMath::hex(EmbeddingMath::hash(QByteArray())).toStdString(), "efd01f60ba992926");
    EXPECT_EQ(EmbeddingMath::hex(EmbeddingMath::hash(QByteArray("word"), 7)).toStdString(), "70182de0f59d7254");
    EXPECT_NE(EmbeddingMath::hash(QByteArray("word"), 7), EmbeddingMath::hash(QByteArray("word"), 8));
}

// Every English sentence shares "the", "of" and "and" with every other; those
// must not pull unrelated sentences together.
TEST(BuiltinTextEmbedder, UnrelatedSentencesStayNearZeroDespiteFunctionWords) {
    const char* sentences[] = {
        "The cat sat on the mat while the dog slept in the garden.",
        "Quarterly earnings rose by twelve percent in the third quarter.",
        "To reset your password, open the settings page and choose security.",
        "The recipe calls for two cups of flour and a pinch of salt.",
        "Our flight to Lisbon was delayed by three hours because of fog.",
        "The museum exhibition features paintings from the early Renaissance.",
        "Please find attached the signed contract for the apartment rental.",
        "He repaired the bicycle chain and adjusted the rear brakes.",
        "The patient should take one tablet twice a day after meals.",
        "The choir rehearses every Thursday evening in the old chapel.",
    };
    double total = 0;
    int pairs = 0;
    for (size_t i = 0; i < std::size(sentences); ++i)
        for (size_t j = i + 1; j < std::size(sentences); ++j) {
            const double score = dotProduct(textEmbedder().embed(QString::fromUtf8(sentences[i])), textEmbedder().embed(QString::fromUtf8(sentences[j])));
            EXPECT_LT(score, 0.2) << sentences[i] << " / " << sentences[j];
            total += score;
            ++pairs;
        }
    EXPECT_LT(total / pairs, 0.08);
}
