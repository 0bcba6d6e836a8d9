// Picture vectors with words: a picture without words is its looks alone and
// still a unit vector; with the detector, a text query meets the sample photos
// of python3-skimage by the name of their object and by meaning alone, above
// unrelated photos (in the vectors and in the searcher's evidence), and a
// scaled, recompressed copy stays the nearest picture to its original.
#include "worker/PictureEmbedder.h"

#include "index/IndexStore.h"
#include "index/Model.h"
#include "indexing/Candidate.h"
#include "search/Searcher.h"
#include "support/TestSupport.h"
#include "worker/BuiltinTextEmbedder.h"
#include "worker/NeuralTextEmbedder.h"
#include "worker/ObjectDetector.h"
#include "worker/TextModelFiles.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <algorithm>
#include <map>
#include <memory>

namespace {

const QString samples = QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/");

void expectUnit(const std::vector<float>& v) {
    ASSERT_EQ(v.size(), 768u);
    for (const float x : v) ASSERT_TRUE(std::isfinite(x));
    EXPECT_NEAR(dotProduct(v, v), 1.0, 1e-5);
}

const BuiltinTextEmbedder& hashing() {
    static const BuiltinTextEmbedder embedder;
    return embedder;
}

// The worker's text vectors: the sentence encoder when the build tree has it.
const NeuralTextEmbedder* neural() {
    static const std::unique_ptr<NeuralTextEmbedder> instance = []() -> std::unique_ptr<NeuralTextEmbedder> {
        const auto folder = TextModelFiles::locate();
        return folder ? std::make_unique<NeuralTextEmbedder>(*folder) : nullptr;
    }();
    return instance.get();
}

std::vector<float> text(const QString& wrapped) { return neural() ? neural()->embed(wrapped) : hashing().embed(wrapped); }

const ObjectDetector* detector() {
    static const std::unique_ptr<ObjectDetector> instance = []() -> std::unique_ptr<ObjectDetector> {
        const QString folder = ObjectDetector::buildTreeFolder();
        if (!QFile::exists(folder + QStringLiteral("/model.safetensors"))) return nullptr;
        return std::make_unique<ObjectDetector>(folder);
    }();
    return instance.get();
}

// The sample photos' vectors, and a copy of the coffee photo at 60 % as a
// JPEG of quality 70, embedded once for every test that needs them.
struct Photos {
    std::map<QString, std::vector<float>> vectors;
    std::map<QString, QStringList> labels;
};

const Photos& photos() {
    static const Photos made = [] {
        Photos p;
        const PictureEmbedder embedder(text, detector());
        QTemporaryDir dir;
        const QImage coffee(samples + QStringLiteral("coffee.png"));
        const QString copy = dir.filePath(QStringLiteral("copy.jpg"));
        coffee.scaled(coffee.size() * 0.6, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(copy, "JPEG", 70);
        for (const QString& name : {QStringLiteral("coffee.png"), QStringLiteral("motorcycle_left.png"), QStringLiteral("chelsea.png"),
                                    QStringLiteral("astronaut.png"), QStringLiteral("brick.png"), QStringLiteral("copy.jpg")}) {
            const QString path = name == QLatin1String("copy.jpg") ? copy : samples + name;
            const auto vector = embedder.embed(path);
            if (const auto* v = std::get_if<std::vector<float>>(&vector)) p.vectors[name] = *v;
            p.labels[name] = embedder.labels(QImage(path));
        }
        return p;
    }();
    return made;
}

std::vector<float> query(const QString& words) { return text(Prompts::query(words)); }

// The photo (not the copy) whose vector is nearest to the query, and the
// margin over the next photo.
std::pair<QString, double> nearest(const std::vector<float>& q) {
    QString best;
    double first = -2, second = -2;
    for (const auto& [name, vector] : photos().vectors) {
        if (name == QLatin1String("copy.jpg")) continue;
        const double c = dotProduct(q, vector);
        if (c > first) {
            second = first;
            first = c;
            best = name;
        } else if (c > second) {
            second = c;
        }
    }
    return {best, first - second};
}

#define REQUIRE_PHOTOS()                                                                                            \
    if (!detector()) GTEST_SKIP() << "no object detector in the build tree: run scripts/fetch-models.sh";   \
    if (!QFile::exists(samples + QStringLiteral("coffee.png"))) GTEST_SKIP() << "no sample photos: install python3-skimage"

} // namespace

TEST(PictureEmbedder, APictureWithoutWordsIsItsLooksAloneAndStillAUnitVector) {
    const PictureEmbedder embedder([](const QString& wrapped) { return hashing().embed(wrapped); }, nullptr);
    const BuiltinImageEmbedder looks;
    QImage flat(320, 240, QImage::Format_RGB32);
    flat.fill(Qt::white);
    QImage drawn(320, 240, QImage::Format_RGB32);
    drawn.fill(QColor(30, 90, 200));
    QPainter(&drawn).fillRect(40, 40, 120, 80, Qt::yellow);
    for (const QImage& picture : {flat, drawn}) {
        const auto vector = embedder.embed(picture);
        expectUnit(vector);
        EXPECT_EQ(vector, looks.embed(picture));
    }
    // Words given with it: both blocks count, by their shares.
    const auto withText = embedder.embed(drawn, QStringLiteral("Quarterly invoice total"));
    expectUnit(withText);
    EXPECT_NEAR(dotProduct(withText, looks.embed(drawn)), std::sqrt(1.0 - PictureEmbedder::wordsShare), 0.12);
    // Blocks that are missing or broken are left out rather than spoiling the vector.
    const std::vector<float> nan(768, std::nanf(""));
    EXPECT_EQ(PictureEmbedder::mix(nan, looks.embed(drawn)), looks.embed(drawn));
    EXPECT_EQ(PictureEmbedder::mix({}, {}), std::vector<float>(768, 0.0f));
    // A file that is no picture gives the reason, not a vector.
    QTemporaryDir dir;
    QFile notPicture(dir.filePath(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("plain text, not a picture");
    notPicture.close();
    EXPECT_TRUE(std::holds_alternative<QString>(embedder.embed(notPicture.fileName())));
}

TEST(PictureEmbedder, ATextQueryMeetsThePhotoOfItsObject) {
    REQUIRE_PHOTOS();
    for (const auto& [name, vector] : photos().vectors) {
        SCOPED_TRACE(name.toStdString());
        expectUnit(vector);
    }
    ASSERT_EQ(photos().vectors.size(), 6u);
    EXPECT_TRUE(photos().labels.at(QStringLiteral("brick.png")).isEmpty());
    const struct {
        const char* query;
        const char* photo;
        bool meaningOnly;
    } cases[] = {{"cup", "coffee.png", false},       {"motorcycle", "motorcycle_left.png", false},
                 {"dog", "chelsea.png", false},      {"motorbike", "motorcycle_left.png", true},
                 {"coffee mug", "coffee.png", true}, {"puppy", "chelsea.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // Hashing knows words, not meanings.
        if (c.meaningOnly && !neural()) continue;
        const auto [best, margin] = nearest(query(QString::fromUtf8(c.query)));
        EXPECT_EQ(best, QString::fromUtf8(c.photo));
        EXPECT_GT(margin, 0.02);
    }
}

TEST(PictureEmbedder, ARecompressedSmallerCopyStaysNearestToItsOriginal) {
    REQUIRE_PHOTOS();
    const auto& vectors = photos().vectors;
    const auto nearestTo = [&](const QString& name) {
        QString best;
        double top = -2;
        for (const auto& [other, vector] : vectors)
            if (other != name && dotProduct(vectors.at(name), vector) > top) {
                top = dotProduct(vectors.at(name), vector);
                best = other;
            }
        return best;
    };
    EXPECT_EQ(nearestTo(QStringLiteral("copy.jpg")), QStringLiteral("coffee.png"));
    EXPECT_EQ(nearestTo(QStringLiteral("coffee.png")), QStringLiteral("copy.jpg"));
    EXPECT_GT(dotProduct(vectors.at(QStringLiteral("copy.jpg")), vectors.at(QStringLiteral("coffee.png"))), 0.9)
        << photos().labels.at(QStringLiteral("copy.jpg")).join(QLatin1Char(',')).toStdString() << " / "
        << photos().labels.at(QStringLiteral("coffee.png")).join(QLatin1Char(',')).toStdString();
}

TEST(PictureEmbedder, TheSearcherRanksThePhotoOfTheObjectFirst) {
    REQUIRE_PHOTOS();
    if (!neural()) GTEST_SKIP() << "no sentence encoder in the build tree";
    TempFolder folder;
    auto store = std::make_shared<IndexStore>(folder.path(), IndexStore::mainFile);
    std::map<std::int64_t, QString> names;
    std::map<QString, QString> byPath;
    for (const auto& [name, vector] : photos().vectors) {
        if (name == QLatin1String("copy.jpg")) continue;
        // Names that say nothing, as a camera gives them.
        const QString path = folder.file(QStringLiteral("IMG_%1.png").arg(names.size() + 1));
        const std::int64_t id = store->insert(Candidate{path, FileKind::image, 100, 1000.0, 0, 0});
        store->addSegment(id, SegmentKind::image, Modality::image, std::nullopt, std::nullopt, std::nullopt, std::nullopt, vector);
        const QString tags = photos().labels.at(name).join(QLatin1Char(' '));
        if (!tags.isEmpty())
            store->addSegment(id, SegmentKind::visualTag, Modality::none, std::nullopt, std::nullopt, std::nullopt, tags, std::nullopt);
        store->finish(id, QStringLiteral("done"), std::nullopt, {});
        names[id] = name;
        byPath[path] = name;
    }
    Searcher searcher(store, true);
    // By the object's name: words and vectors agree.
    for (const auto& [words, photo] : {std::pair{"cup", "coffee.png"}, std::pair{"motorcycle", "motorcycle_left.png"}}) {
        SCOPED_TRACE(words);
        const auto hits = searcher.search(QString::fromUtf8(words), query(QString::fromUtf8(words)), std::nullopt, std::nullopt, 10, 2.0);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(byPath[hits.front().path], QString::fromUtf8(photo));
    }
    // By meaning alone: the photo's evidence stands above every unrelated one.
    for (const auto& [words, photo] : {std::pair{"motorbike", "motorcycle_left.png"}, std::pair{"puppy", "chelsea.png"}}) {
        SCOPED_TRACE(words);
        auto samples = searcher.meaningOnlyEvidence(QString::fromUtf8(words), query(QString::fromUtf8(words)));
        ASSERT_EQ(samples.size(), names.size());
        std::sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.z > b.z; });
        EXPECT_EQ(names.at(samples.front().file), QString::fromUtf8(photo));
        EXPECT_GT(samples.front().z, samples[1].z + 1.0);
    }
}
