// The scene classifier: its forward pass against the reference library's
// logits for the very pixels it saw (tests/worker/data/vit-base-golden.json,
// written by tools/golden/vit_golden.py), the same bits from the packed file
// and on any number of threads, class names turned into search words, a text
// query meeting the picture of its class through PictureEmbedder, and a
// damaged model refused with its reason.
#include "worker/SceneClassifier.h"

#include "Platform/Error.h"
#include "index/Model.h"
#include "support/TestSupport.h"
#include "worker/BuiltinTextEmbedder.h"
#include "worker/NeuralTextEmbedder.h"
#include "worker/PictureEmbedder.h"
#include "worker/TextModelFiles.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

const QString data = QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/");

// The pack file of the whole program, in a folder of its own: the first
// classifier made writes it, the next ones read it.
const QString& packFile() {
    static const TempFolder* const folder = new TempFolder;
    static const QString file = folder->file(QStringLiteral("vision-transformer.bin"));
    return file;
}

// The classifier of the build tree, read from the model's files once for the
// whole program; null (and the tests skipped) when the build found none.
const SceneClassifier* classifier() {
    static const std::unique_ptr<SceneClassifier> instance = []() -> std::unique_ptr<SceneClassifier> {
        const QString folder = SceneClassifier::buildTreeFolder();
        if (!QFile::exists(folder + QStringLiteral("/model.safetensors"))) return nullptr;
        return std::make_unique<SceneClassifier>(folder, packFile());
    }();
    return instance.get();
}

#define REQUIRE_MODEL()                                                                                  \
    if (!classifier()) GTEST_SKIP() << "no scene classifier in the build tree: run scripts/fetch-models.sh"

struct Golden {
    QString picture;
    std::vector<float> logits;
    std::vector<int> top5;
};

std::vector<Golden> golden() {
    QFile file(data + QStringLiteral("vit-base-golden.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    const auto json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
    std::vector<Golden> cases;
    for (const auto& entry : json.at("pictures")) {
        Golden g{QString::fromStdString(entry.at("picture").get<std::string>()), entry.at("logits").get<std::vector<float>>(), {}};
        for (const auto& top : entry.at("top5")) g.top5.push_back(top.at("class").get<int>());
        cases.push_back(std::move(g));
    }
    return cases;
}

// The network's input as the reference saw it: the PNG's pixels, already 224×224.
std::vector<uint8_t> pixelsOf(const QString& picture) {
    const QImage image = QImage(data + picture).convertToFormat(QImage::Format_RGB888);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < image.height(); ++y) pixels.insert(pixels.end(), image.constScanLine(y), image.constScanLine(y) + image.width() * 3);
    return pixels;
}

std::vector<double> softmax(const std::vector<float>& logits) {
    double top = -1e30, sum = 0;
    for (const float v : logits) top = std::max(top, double(v));
    std::vector<double> p;
    for (const float v : logits) sum += p.emplace_back(std::exp(double(v) - top));
    for (double& v : p) v /= sum;
    return p;
}

} // namespace

// Logits within 1e-4 of the reference library's (float32 sums in another
// order over twelve layers), the same five classes first in the same order,
// and probabilities within 1e-5 (measured: 1.3e-5 at worst over the logits).
TEST(SceneClassifier, TheForwardPassAgreesWithTheReferenceLibrary) {
    REQUIRE_MODEL();
    const auto cases = golden();
    ASSERT_EQ(cases.size(), 6u);
    for (const Golden& g : cases) {
        SCOPED_TRACE(g.picture.toStdString());
        const std::vector<float> logits = classifier()->network().logits(pixelsOf(g.picture));
        ASSERT_EQ(logits.size(), g.logits.size());
        double worst = 0;
        for (size_t i = 0; i < logits.size(); ++i) worst = std::max(worst, std::abs(double(logits[i]) - double(g.logits[i])));
        EXPECT_LT(worst, 1e-4);
        const auto p = softmax(logits), expected = softmax(g.logits);
        std::vector<int> order(p.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        std::partial_sort(order.begin(), order.begin() + 5, order.end(), [&](int a, int b) { return p[size_t(a)] > p[size_t(b)]; });
        EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), g.top5);
        for (const int id : g.top5) EXPECT_NEAR(p[size_t(id)], expected[size_t(id)], 1e-5);
    }
}

// The packed file gives the same network, and any split over threads the
// same sums: the same bits.
TEST(SceneClassifier, TheSameBitsFromThePackedFileAndOnAnyNumberOfThreads) {
    REQUIRE_MODEL();
    const VisionTransformer fromPack(SceneClassifier::buildTreeFolder(), packFile());
    ASSERT_TRUE(fromPack.fromPack());
    EXPECT_EQ(fromPack.checksum(), classifier()->checksum());
    EXPECT_EQ(fromPack.classNames(), classifier()->network().classNames());
    const ParallelRun threads(5, [](unsigned parts, const ParallelRun::Job& job) {
        std::vector<std::thread> running;
        for (unsigned part = parts; part-- > 0;) running.emplace_back([&job, part] { job(part); });
        for (std::thread& thread : running) thread.join();
    });
    const auto pixels = pixelsOf(QStringLiteral("vit-input-chelsea.png"));
    const std::vector<float> once = classifier()->network().logits(pixels);
    EXPECT_EQ(fromPack.logits(pixels), once);
    EXPECT_EQ(classifier()->network().logits(pixels, threads), once);
    EXPECT_THROW((void)fromPack.logits(std::span(pixels).first(pixels.size() - 1)), TallowmereError);
}

// A picture's scenes: the photo's class above the floor; a plain field of one
// colour, nothing.
TEST(SceneClassifier, APhotoNamesItsClassAndAPlainFieldNothing) {
    REQUIRE_MODEL();
    const auto cat = classifier()->classify(QImage(data + QStringLiteral("vit-input-chelsea.png")));
    ASSERT_FALSE(cat.empty());
    EXPECT_EQ(classifier()->searchWords(cat.front().classId), QStringList{QStringLiteral("Egyptian cat")});
    EXPECT_GT(cat.front().probability, 0.9f);
    EXPECT_TRUE(classifier()->classify(QImage(data + QStringLiteral("vit-input-plain-teal.png"))).empty());
    EXPECT_TRUE(classifier()->classify(QImage()).empty());
    // A larger picture is scaled to the input first.
    QImage wide(640, 200, QImage::Format_RGB32);
    wide.fill(QColor(200, 40, 40));
    EXPECT_EQ(SceneClassifier::inputPixels(wide).size(), size_t(224 * 224 * 3));
    EXPECT_TRUE(classifier()->classify(wide).empty());
}

// The input is scaled by Qt's smooth scaling, the reference by its
// preprocessor's bilinear filter: the golden pictures are the latter, so a
// photo scaled here must still name the same class about as strongly.
TEST(SceneClassifier, ScalingHereNamesWhatTheReferencesScalingNames) {
    REQUIRE_MODEL();
    const QString samples = QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/");
    if (!QFile::exists(samples + QStringLiteral("chelsea.png"))) GTEST_SKIP() << "no sample photos: install python3-skimage";
    for (const char* name : {"chelsea", "coffee", "horse"}) {
        SCOPED_TRACE(name);
        const auto reference = classifier()->classify(QImage(data + QStringLiteral("vit-input-%1.png").arg(QString::fromUtf8(name))));
        const auto here = classifier()->classify(QImage(samples + QString::fromUtf8(name) + QStringLiteral(".png")));
        ASSERT_FALSE(reference.empty());
        ASSERT_FALSE(here.empty());
        EXPECT_EQ(here.front().classId, reference.front().classId);
        EXPECT_NEAR(here.front().probability, reference.front().probability, 0.05);
    }
}

TEST(SceneClassifier, ClassNamesBecomeTheWordsAPersonSearches) {
    const struct {
        int id;
        const char* name;
        QStringList words;
    } cases[] = {
        // Synonyms kept, the scientific name dropped, the family added.
        {0, "tench, Tinca tinca", {"tench", "fish"}},
        {2, "great white shark, white shark, man-eater, man-eating shark, Carcharodon carcharias",
         {"great white shark", "white shark", "man-eater", "man-eating shark", "fish"}},
        // A synonym that already says the family.
        {281, "tabby, tabby cat", {"tabby", "tabby cat"}},
        {285, "Egyptian cat", {"Egyptian cat"}},
        // A capitalised English pair is no scientific name.
        {15, "robin, American robin, Turdus migratorius", {"robin", "American robin", "bird"}},
        {339, "sorrel", {"sorrel", "horse"}},
        {151, "Chihuahua", {"Chihuahua", "dog"}},
        // Things, not animals: the synonyms as they are.
        {967, "espresso", {"espresso"}},
        {409, "analog clock", {"analog clock"}},
        {418, "ballpoint, ballpoint pen, ballpen, Biro", {"ballpoint", "ballpoint pen", "ballpen", "Biro"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SceneClassifier::searchWords(c.id, QString::fromUtf8(c.name)), c.words);
    }
}

// Through the picture vectors: a query for the class's everyday word meets
// its photo first; a picture without scenes is its looks alone.
TEST(SceneClassifier, AQueryMeetsThePhotoOfItsSceneThroughThePictureWords) {
    REQUIRE_MODEL();
    const QString textFolder = TextModelFiles::buildTreeFolder();
    if (!QFile::exists(textFolder + QStringLiteral("/model.safetensors"))) GTEST_SKIP() << "no sentence encoder in the build tree";
    const NeuralTextEmbedder text(textFolder);
    const PictureEmbedder embedder([&](const QString& wrapped) { return text.embed(wrapped); }, nullptr, classifier());
    std::map<QString, std::vector<float>> vectors;
    for (const char* name : {"chelsea", "coffee", "horse", "motorcycle_right", "plain-teal"})
        vectors[QString::fromUtf8(name)] = embedder.embed(QImage(data + QStringLiteral("vit-input-%1.png").arg(QString::fromUtf8(name))));
    const BuiltinImageEmbedder looks;
    EXPECT_EQ(vectors.at(QStringLiteral("plain-teal")), looks.embed(QImage(data + QStringLiteral("vit-input-plain-teal.png"))));
    for (const auto& [words, photo] : {std::pair{"cat", "chelsea"}, std::pair{"coffee", "coffee"}, std::pair{"horse", "horse"},
                                       std::pair{"scooter", "motorcycle_right"}}) {
        SCOPED_TRACE(words);
        const auto query = text.embed(Prompts::query(QString::fromUtf8(words)));
        QString best;
        double first = -2, second = -2;
        for (const auto& [name, vector] : vectors) {
            const double c = dotProduct(query, vector);
            if (c > first) {
                second = first;
                first = c;
                best = name;
            } else if (c > second) {
                second = c;
            }
        }
        EXPECT_EQ(best, QString::fromUtf8(photo));
        EXPECT_GT(first - second, 0.05);
    }
}

// A model file cut short or damaged is refused with its reason, never half
// read; the picture code then runs without scenes.
TEST(SceneClassifier, ADamagedModelFileIsRefusedWithItsReason) {
    REQUIRE_MODEL();
    const QString source = SceneClassifier::buildTreeFolder();
    QFile weights(source + QStringLiteral("/model.safetensors"));
    ASSERT_TRUE(weights.open(QIODevice::ReadOnly));
    const QByteArray head = weights.read(1 << 20);
    const struct {
        const char* what;
        QByteArray model;
        const char* config; // empty: the genuine one
        const char* reason;
    } cases[] = {
        {"cut short", head, "", "model.safetensors"},
        {"no safetensors file at all", QByteArray("not weights"), "", "model.safetensors"},
        {"another architecture", head, R"({"model_type": "bert"})", "not a ViT model"},
        {"a config that is no JSON", head, "{\"model_type\": ", "config.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        for (const char* name : {"config.json", "preprocessor_config.json"}) {
            QFile genuine(source + QLatin1Char('/') + QString::fromUtf8(name));
            ASSERT_TRUE(genuine.open(QIODevice::ReadOnly));
            folder.write(QString::fromUtf8(name), QByteArray(c.config).isEmpty() || QByteArray(name) != "config.json" ? genuine.readAll()
                                                                                                                      : QByteArray(c.config));
        }
        folder.write(QStringLiteral("model.safetensors"), c.model);
        try {
            SceneClassifier damaged(folder.path(), folder.file(QStringLiteral("pack.bin")));
            ADD_FAILURE() << "a damaged model was read";
        } catch (const TallowmereError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.reason))) << error.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("pack.bin"))));
    }
}

// Picture vectors made with another scene model, or without one, are made
// again: the revision's signature names the model's checksum.
TEST(SceneClassifier, ThePictureSignatureNamesTheSceneModel) {
    const QByteArray none = PictureEmbedder::signature(std::nullopt, std::nullopt);
    const QByteArray one = PictureEmbedder::signature(std::nullopt, QByteArrayLiteral("aa"));
    EXPECT_NE(none, one);
    EXPECT_NE(one, PictureEmbedder::signature(std::nullopt, QByteArrayLiteral("bb")));
    EXPECT_TRUE(one.contains(SceneClassifier::signature()));
}
