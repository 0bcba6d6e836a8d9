#include "Platform/Error.h"
#include "extract/libraries/AudioSampleReader.h"
#include "index/ScanPool.h"
#include "worker/ByteLevelVocabulary.h"
#include "worker/LogMelSpectrogram.h"
#include "worker/SpeechModelFiles.h"
#include "worker/SpeechRecognizer.h"
#include "worker/layers/Convolution1d.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

namespace {

// The recogniser of the build tree, loaded once for the whole program; null
// (and the tests skipped) when the build found no model files.
const SpeechRecognizer* recognizer() {
    static const std::unique_ptr<SpeechRecognizer> instance = []() -> std::unique_ptr<SpeechRecognizer> {
        const QString folder = SpeechModelFiles::buildTreeFolder();
        if (!QFile::exists(folder + QStringLiteral("/model.safetensors"))) return nullptr;
        return std::make_unique<SpeechRecognizer>(folder);
    }();
    return instance.get();
}

#define REQUIRE_MODEL()                                                                                  \
    if (!recognizer()) GTEST_SKIP() << "no speech model in the build tree: run scripts/fetch-models.sh"

const QString clipPath = QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/spoken-clip.wav");

// Written by tools/golden/whisper_golden.py with the model's reference
// library, from the clip above.
const nlohmann::json& golden() {
    static const nlohmann::json json = [] {
        QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/whisper-tiny-golden.json"));
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("golden file missing");
        const QByteArray bytes = file.readAll();
        return nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
    }();
    return json;
}

// The clip's samples, as FFmpeg decodes them (16 kHz 16-bit PCM: no resampling).
const std::vector<float>& clip() {
    static const std::vector<float> samples = [] {
        AudioSampleReader reader(clipPath);
        return reader.read(0, 30).samples;
    }();
    return samples;
}

// The steps of the clip's transcription on one thread, computed once.
struct Steps {
    std::vector<float> features, states;
    std::vector<int> tokens;
};
const Steps& steps() {
    static const Steps computed = [] {
        Steps s;
        s.features = recognizer()->features(clip());
        s.states = recognizer()->encode(s.features);
        s.tokens = recognizer()->decode(s.states);
        return s;
    }();
    return computed;
}

ParallelRun pool() {
    return ParallelRun(ScanPool::shared().size(), [](unsigned parts, const ParallelRun::Job& job) { ScanPool::shared().run(parts, job); });
}

} // namespace

TEST(SpeechRecognizer, TheClipDecodesToTheSamplesTheReferenceRead) {
    EXPECT_EQ(clip().size(), golden()["samples"].get<size_t>());
}

// Every mel band at a few frames (speech, its edges, the silence after it)
// within 5e-5 of the reference's (its FFT against our transform as one
// product: 4.4e-6 at most here); the filters are the reference's
// arithmetic, so the same bands.
TEST(SpeechRecognizer, LogMelFeaturesMatchTheReference) {
    REQUIRE_MODEL();
    const auto& expected = golden()["features"];
    const int bands = recognizer()->melBands();
    ASSERT_EQ(steps().features.size(), size_t(LogMelSpectrogram::frames) * size_t(bands));
    float worst = 0;
    const auto frames = expected["frames"].get<std::vector<int>>();
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto values = expected["values"][i].get<std::vector<float>>();
        ASSERT_EQ(values.size(), size_t(bands));
        for (int b = 0; b < bands; ++b)
            worst = std::max(worst, std::abs(steps().features[size_t(frames[i]) * size_t(bands) + size_t(b)] - values[size_t(b)]));
    }
    EXPECT_LT(worst, 5e-5f) << "largest difference from the reference";
    double sum = 0;
    for (const float value : steps().features) sum += value;
    EXPECT_NEAR(sum / double(steps().features.size()), expected["mean"].get<double>(), 1e-5);
}

// A few rows of the encoder's states (the first, the clip's middle and end,
// the silence) within 5e-4 of the reference's (3.4e-5 at most here: sums in
// other orders over four layers).
TEST(SpeechRecognizer, EncoderStatesMatchTheReference) {
    REQUIRE_MODEL();
    const auto& expected = golden()["encoder"];
    const size_t width = size_t(recognizer()->width());
    ASSERT_EQ(steps().states.size(), size_t(recognizer()->encoderFrames()) * width);
    float worst = 0;
    const auto rows = expected["rows"].get<std::vector<int>>();
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto values = expected["values"][i].get<std::vector<float>>();
        ASSERT_EQ(values.size(), width);
        for (size_t c = 0; c < width; ++c) worst = std::max(worst, std::abs(steps().states[size_t(rows[i]) * width + c] - values[c]));
    }
    EXPECT_LT(worst, 5e-4f) << "largest difference from the reference";
}

TEST(SpeechRecognizer, GreedyTokensAndTextAreTheReferences) {
    REQUIRE_MODEL();
    EXPECT_EQ(recognizer()->prompt(), (std::vector<int>{50258, 50259, 50359, 50363}));
    EXPECT_EQ(steps().tokens, golden()["tokens"].get<std::vector<int>>());
    EXPECT_EQ(recognizer()->vocabulary().decode(steps().tokens).trimmed(),
              QString::fromStdString(golden()["text"].get<std::string>()).trimmed());
}

// The pool splits every product and the heads of the attention: the same bits.
TEST(SpeechRecognizer, ThreadsGiveTheSameBits) {
    REQUIRE_MODEL();
    const ParallelRun threads = pool();
    const std::vector<float> features = recognizer()->features(clip(), threads);
    EXPECT_EQ(features, steps().features);
    const std::vector<float> states = recognizer()->encode(features, threads);
    EXPECT_EQ(states, steps().states);
    EXPECT_EQ(recognizer()->decode(states, threads), steps().tokens);
}

// Silence is no speech; whatever the model makes of it, the decoder stops
// (the end of text, the most tokens, or a loop cut short).
TEST(SpeechRecognizer, SilenceEndsWithoutRunningOn) {
    REQUIRE_MODEL();
    const SpeechRecognizer::Transcript transcript = recognizer()->transcribe(std::vector<float>(16000, 0.0f), pool());
    EXPECT_LT(transcript.tokens.size(), 40u) << transcript.text.toStdString();
}

struct BrokenModelCase {
    const char* name;
    const char* file;
    // What becomes of the file's bytes.
    QByteArray (*damage)(const QByteArray&);
    const char* message; // part of the error
};

class SpeechRecognizerBrokenModel : public ::testing::TestWithParam<BrokenModelCase> {};

// A damaged or missing model file is an error naming what is wrong, never a crash.
TEST_P(SpeechRecognizerBrokenModel, IsAClearError) {
    REQUIRE_MODEL();
    const BrokenModelCase& c = GetParam();
    TempFolder temp;
    for (const QString& name : SpeechRecognizer::modelFiles()) {
        const QString from = SpeechModelFiles::buildTreeFolder() + QLatin1Char('/') + name;
        const QString to = temp.file(name);
        if (name != QLatin1String(c.file)) {
            ASSERT_TRUE(QFile::link(from, to));
            continue;
        }
        QFile source(from);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray damaged = c.damage(source.readAll());
        if (!damaged.isNull()) temp.write(name, damaged);
    }
    try {
        SpeechRecognizer broken(temp.path());
        FAIL() << "a broken model was read";
    } catch (const TallowmereError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String(c.message))) << error.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpeechRecognizerBrokenModel,
    ::testing::Values(
        BrokenModelCase{"TruncatedWeights", "model.safetensors", [](const QByteArray& b) { return b.left(b.size() / 2); }, "model.safetensors"},
        BrokenModelCase{"WeightsHeaderOnly", "model.safetensors", [](const QByteArray& b) { return b.left(64); }, "model.safetensors"},
        BrokenModelCase{"MissingWeights", "model.safetensors", [](const QByteArray&) { return QByteArray(); }, "model.safetensors"},
        BrokenModelCase{"CorruptConfig", "config.json", [](const QByteArray& b) { return b.left(b.size() / 3); }, "config.json"},
        BrokenModelCase{"AnotherModel", "config.json",
                        [](const QByteArray& b) { return QByteArray(b).replace("\"whisper\"", "\"bert\""); }, "not a Whisper model"},
        BrokenModelCase{"MissingVocabulary", "vocab.json", [](const QByteArray&) { return QByteArray(); }, "vocab"}),
    [](const ::testing::TestParamInfo<BrokenModelCase>& info) { return std::string(info.param.name); });

// The byte-level spelling: printable bytes stand for themselves, the others
// (a space, a newline) for characters from U+0100; pieces join into UTF-8
// across piece boundaries; special tokens drop out.
TEST(ByteLevelVocabulary, DecodesPiecesToTextAndDropsSpecialTokens) {
    const QByteArray vocabulary = QStringLiteral(R"({"Hello": 0, "\u0120w": 1, "orld": 2, "\u00c3": 3, "\u00a9": 4, "\u010a": 5})").toUtf8();
    const QByteArray added = R"({"<|endoftext|>": 6, "<|en|>": 7})";
    const ByteLevelVocabulary v(vocabulary, added);
    EXPECT_EQ(v.specialId(QStringLiteral("<|en|>")), 7);
    EXPECT_FALSE(v.specialId(QStringLiteral("<|fr|>")));
    EXPECT_TRUE(v.isSpecial(6));
    EXPECT_FALSE(v.isSpecial(1));
    const std::vector<int> ids{7, 0, 1, 2, 5, 3, 4, 6, 99};
    EXPECT_EQ(v.decode(ids), QStringLiteral("Hello world\n\u00e9"));
    EXPECT_THROW(ByteLevelVocabulary(R"({"\u4e00": 0})", added), TallowmereError);
    EXPECT_THROW(ByteLevelVocabulary("[1, 2]", added), TallowmereError);
}

// The filters are the reference's (Slaney): each a triangle of area-scaled
// height over its neighbours' centres, none empty, the lowest band starting
// at 0 Hz.
TEST(LogMelSpectrogram, FiltersAreSlaneyTrianglesCoveringTheBand) {
    const int bands = 80;
    const std::vector<double> filters = LogMelSpectrogram::filterBank(bands);
    ASSERT_EQ(filters.size(), size_t(LogMelSpectrogram::frequencies) * bands);
    for (int b = 0; b < bands; ++b) {
        double largest = 0;
        for (int f = 0; f < LogMelSpectrogram::frequencies; ++f) largest = std::max(largest, filters[size_t(f) * bands + size_t(b)]);
        EXPECT_GT(largest, 0.0) << "band " << b;
    }
    EXPECT_EQ(filters[0], 0.0);
    // The reference's values: the first band at 40 Hz, the last at 7960 Hz
    // and 8000 Hz.
    EXPECT_NEAR(filters[1 * bands + 0], 0.024862593984176087, 1e-15);
    EXPECT_NEAR(filters[size_t(LogMelSpectrogram::frequencies - 2) * bands + 79], 0.00044875902758905584, 1e-15);
    EXPECT_EQ(filters[size_t(LogMelSpectrogram::frequencies - 1) * bands + 79], 0.0);
}

// A pure tone lands in the band of its frequency, and silence after it is
// the floor: 8 below the loudest, as (x + 4) / 4.
TEST(LogMelSpectrogram, AToneLightsItsBand) {
    const LogMelSpectrogram spectrogram(80);
    std::vector<float> tone(16000);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * float(std::sin(2.0 * M_PI * 1000.0 * double(i) / 16000.0));
    const std::vector<float> features = spectrogram.compute(tone);
    ASSERT_EQ(features.size(), size_t(LogMelSpectrogram::frames) * 80);
    const float* frame = features.data() + 50 * 80;
    const int loudest = int(std::max_element(frame, frame + 80) - frame);
    const std::vector<double> filters = LogMelSpectrogram::filterBank(80);
    // 1000 Hz is frequency 25 of the transform (40 Hz apart).
    int expected = 0;
    for (int b = 1; b < 80; ++b)
        if (filters[25 * 80 + size_t(b)] > filters[25 * 80 + size_t(expected)]) expected = b;
    EXPECT_EQ(loudest, expected);
    const float top = *std::max_element(features.begin(), features.end());
    EXPECT_FLOAT_EQ(features[2000 * 80 + 10], top - 2.0f);
}

// The convolution as one product over overlapping rows against the
// definition, for both strides and at both padded edges.
TEST(Convolution1d, MatchesTheDefinition) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (const int stride : {1, 2}) {
        const int in = 5, out = 18, kernel = 3, frames = 11;
        std::vector<float> weights(static_cast<size_t>(out * in * kernel)), bias(static_cast<size_t>(out)),
            input(static_cast<size_t>(frames * in));
        for (float& w : weights) w = value(random);
        for (float& b : bias) b = value(random);
        for (float& x : input) x = value(random);
        const Layers::Convolution1d conv(weights, bias, out, in, kernel, stride);
        const int produced = conv.outFrames(frames);
        EXPECT_EQ(produced, stride == 1 ? frames : (frames + 1) / 2);
        std::vector<float> result(size_t(produced * out)), padded;
        conv.apply(input.data(), frames, result.data(), padded);
        for (int t = 0; t < produced; ++t)
            for (int o = 0; o < out; ++o) {
                double sum = bias[size_t(o)];
                for (int tap = 0; tap < kernel; ++tap) {
                    const int source = t * stride + tap - 1;
                    if (source < 0 || source >= frames) continue;
                    for (int c = 0; c < in; ++c)
                        sum += double(weights[size_t((o * in + c) * kernel + tap)]) * double(input[size_t(source * in + c)]);
                }
                EXPECT_NEAR(result[size_t(t * out + o)], sum, 1e-5) << "stride " << stride << " frame " << t << " channel " << o;
            }
    }
    EXPECT_THROW(Layers::Convolution1d(std::vector<float>(10), std::vector<float>(2), 2, 2, 2, 1), TallowmereError);
}
