// The object detector against the reference implementation's outputs
// (tools/golden/detr_golden.py), its stability across runs, threads and its
// packed weights, what it finds on sample photos, and broken model files.
#include "worker/ObjectDetector.h"
#include "extract/VisionClassifier.h"
#include "Platform/Error.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <nlohmann/json.hpp>

namespace {

bool haveModel() { return QFile::exists(ObjectDetector::buildTreeFolder() + QStringLiteral("/model.safetensors")); }

// Packed weights in a folder of the test's own.
QString packFile() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("object-detector.bin"));
}

const ObjectDetector* detector() {
    static const std::unique_ptr<ObjectDetector> instance = []() -> std::unique_ptr<ObjectDetector> {
        if (!haveModel()) return nullptr;
        return std::make_unique<ObjectDetector>(ObjectDetector::buildTreeFolder(), packFile());
    }();
    return instance.get();
}

#define REQUIRE_DETECTOR()                                                                                                      \
    if (!detector()) GTEST_SKIP() << "no object detector in the build tree: run scripts/fetch-models.sh"

const QString samples = QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/");

// The pattern of the golden tool, drawn the same way.
QImage pattern(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uchar* at = picture.scanLine(y) + x * 3;
            for (int c = 0; c < 3; ++c) at[c] = uchar((x * (c + 1) * 7 + y * (3 - c) * 5 + ((x * y) % 97)) % 256);
        }
    return picture;
}

// A golden case's picture, pixel for pixel; none when the photo is missing.
std::optional<QImage> goldenPicture(const nlohmann::json& item) {
    const int width = item["width"], height = item["height"];
    const std::string source = item["source"];
    if (source == "pattern") return pattern(width, height);
    const QImage photo(samples + QString::fromStdString(source));
    if (photo.isNull()) return std::nullopt;
    return photo.convertToFormat(QImage::Format_RGB888).copy(item["left"].get<int>(), item["top"].get<int>(), width, height);
}

nlohmann::json golden() {
    QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/detr-golden.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return nlohmann::json::parse(file.readAll().toStdString());
}

// A pool of `threads` threads for one call, as the worker's ScanPool runs parts.
ParallelRun threadsOf(unsigned threads) {
    return ParallelRun(threads, [](unsigned parts, const ParallelRun::Job& job) {
        std::vector<std::thread> pool;
        for (unsigned part = 1; part < parts; ++part) pool.emplace_back(job, part);
        job(0);
        for (std::thread& thread : pool) thread.join();
    });
}

bool sameBits(const DetectionTransformer::Output& a, const DetectionTransformer::Output& b) {
    return a.logits.size() == b.logits.size() && a.boxes.size() == b.boxes.size()
        && std::memcmp(a.logits.data(), b.logits.data(), a.logits.size() * sizeof(float)) == 0
        && std::memcmp(a.boxes.data(), b.boxes.data(), a.boxes.size() * sizeof(float)) == 0;
}

} // namespace

// Every query's logits and box against the reference run on the same
// pixels. Both are float32 throughout; the sums here go in another order
// (fused, in increasing depth) and the batch norms are folded into the
// filters, so values drift by a few units in the last places per layer
// over some sixty layers: the logits (magnitudes up to about 15) stay
// within 0.02 and the boxes (fractions) within 0.002, while the
// detections themselves (class and score) must be the reference's.
TEST(ObjectDetector, MatchesTheReferenceOnGoldenPictures) {
    REQUIRE_DETECTOR();
    const nlohmann::json reference = golden();
    ASSERT_TRUE(reference.contains("cases"));
    for (const auto& item : reference["cases"]) {
        SCOPED_TRACE(item["name"].get<std::string>());
        const auto picture = goldenPicture(item);
        if (!picture) {
            std::fprintf(stderr, "no sample photo %s: install python3-skimage\n", item["source"].get<std::string>().c_str());
            continue;
        }
        ASSERT_EQ(ObjectDetector::scaledForInput(*picture).size(), picture->size()) << "the golden pictures are at the input size";
        const auto output = detector()->run(*picture);
        ASSERT_EQ(output.queries, 100);
        ASSERT_EQ(output.logitsPerQuery, 92);
        double logits = 0, boxes = 0;
        for (size_t q = 0; q < 100; ++q) {
            for (size_t c = 0; c < 92; ++c)
                logits = std::max(logits, std::abs(double(output.logits[q * 92 + c]) - item["logits"][q][c].get<double>()));
            for (size_t c = 0; c < 4; ++c) boxes = std::max(boxes, std::abs(double(output.boxes[q * 4 + c]) - item["boxes"][q][c].get<double>()));
        }
        std::fprintf(stderr, "%s: largest difference from the reference: logits %.3g, boxes %.3g\n",
                     item["name"].get<std::string>().c_str(), logits, boxes);
        EXPECT_LT(logits, 0.02);
        EXPECT_LT(boxes, 0.002);
        const auto found = detector()->detect(*picture, reference["minimum_score"].get<float>());
        ASSERT_EQ(found.size(), item["detections"].size());
        for (size_t i = 0; i < found.size(); ++i) {
            const auto& expected = item["detections"][i];
            EXPECT_EQ(ObjectDetector::modelId(found[i].classId), expected["id"].get<int>()) << i;
            EXPECT_NEAR(found[i].score, expected["score"].get<double>(), 1e-3) << i;
        }
    }
}

// The same bits on one thread and on several, run after run, and from the
// packed weights as from the model's files.
TEST(ObjectDetector, SameBitsOnAnyThreadsAndFromItsPackedWeights) {
    REQUIRE_DETECTOR();
    const QImage picture = pattern(448, 384);
    const auto alone = detector()->run(picture);
    EXPECT_TRUE(sameBits(alone, detector()->run(picture)));
    EXPECT_TRUE(sameBits(alone, detector()->run(picture, threadsOf(3))));
    EXPECT_TRUE(sameBits(alone, detector()->run(picture, threadsOf(8))));
    const ObjectDetector again(ObjectDetector::buildTreeFolder(), packFile());
    EXPECT_TRUE(again.model().fromPack());
    EXPECT_EQ(again.checksum(), detector()->checksum());
    EXPECT_TRUE(sameBits(alone, again.run(picture)));
}

TEST(ObjectDetector, FindsTheObjectsOfSamplePhotos) {
    REQUIRE_DETECTOR();
    if (!QFile::exists(samples + QStringLiteral("chelsea.png"))) GTEST_SKIP() << "no sample photos: install python3-skimage";
    const struct {
        const char* file;
        QStringList objects; // every class found must be one of these
        const char* strongest;
    } cases[] = {{"chelsea.png", {"cat"}, "cat"},
                 {"coffee.png", {"cup", "spoon", "dining_table"}, "cup"},
                 {"motorcycle_left.png", {"motorcycle"}, "motorcycle"},
                 {"astronaut.png", {"person"}, "person"},
                 {"rocket.jpg", {}, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QImage picture(samples + QLatin1String(c.file));
        ASSERT_FALSE(picture.isNull());
        const auto found = detector()->detect(picture);
        for (const auto& d : found) {
            EXPECT_TRUE(c.objects.contains(ObjectDetector::className(d.classId)))
                << ObjectDetector::className(d.classId).toStdString() << " " << d.score;
            EXPECT_GE(d.score, ObjectDetector::defaultMinimumScore);
            EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(d.box)) << d.box.x() << " " << d.box.y() << " " << d.box.width();
        }
        if (!c.strongest) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(ObjectDetector::className(found[0].classId), QLatin1String(c.strongest));
    }
    // The astronaut's box: her upper body fills the photo's lower left.
    const auto astronaut = detector()->detect(QImage(samples + QStringLiteral("astronaut.png")));
    ASSERT_FALSE(astronaut.empty());
    EXPECT_GT(astronaut[0].box.width() * astronaut[0].box.height(), 0.3);
}

TEST(ObjectDetector, PlainOddAndNullPicturesHaveNoObjects) {
    REQUIRE_DETECTOR();
    const struct {
        const char* name;
        QImage picture;
    } cases[] = {{"white", [] { QImage p(640, 480, QImage::Format_RGB32); p.fill(Qt::white); return p; }()},
                 {"grey", [] { QImage p(300, 300, QImage::Format_RGB32); p.fill(QColor(128, 128, 128)); return p; }()},
                 {"tiny", [] { QImage p(3, 2, QImage::Format_RGB32); p.fill(Qt::black); return p; }()},
                 {"panorama", [] { QImage p(4000, 60, QImage::Format_RGB32); p.fill(QColor(30, 90, 200)); return p; }()},
                 {"null", QImage()}};
    for (const auto& c : cases) EXPECT_TRUE(detector()->detect(c.picture).empty()) << c.name;
}

// The class names are the model's, as its own label map gives them.
TEST(ObjectDetector, NamesItsClassesAsTheModelDoes) {
    EXPECT_EQ(ObjectDetector::className(0), QStringLiteral("person"));
    EXPECT_EQ(ObjectDetector::className(ObjectDetector::classCount - 1), QStringLiteral("toothbrush"));
    EXPECT_EQ(ObjectDetector::className(60), QStringLiteral("dining_table"));
    EXPECT_EQ(ObjectDetector::modelId(60), 67);
    EXPECT_TRUE(ObjectDetector::className(ObjectDetector::classCount).isEmpty());
    EXPECT_TRUE(ObjectDetector::className(-1).isEmpty());
    REQUIRE_DETECTOR();
    for (int id = 0; id < ObjectDetector::classCount; ++id)
        EXPECT_EQ(QString(detector()->model().labels().at(ObjectDetector::modelId(id))).replace(QLatin1Char(' '), QLatin1Char('_')),
                  ObjectDetector::className(id));
}

// Broken files are refused with a reason naming what is wrong, before any
// packed weights are trusted: a copy of the model's folder, then each
// damage in turn.
TEST(ObjectDetector, RefusesBrokenModelFiles) {
    REQUIRE_DETECTOR();
    const QString source = ObjectDetector::buildTreeFolder();
    const auto read = [&](const QString& name) {
        QFile file(source + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray config = read(QStringLiteral("config.json")), preprocessor = read(QStringLiteral("preprocessor_config.json"));
    const QByteArray weights = read(QStringLiteral("model.safetensors"));
    QByteArray otherModel = config;
    otherModel.replace("\"model_type\": \"detr\"", "\"model_type\": \"conditional_detr\"");
    QByteArray otherNames = config;
    otherNames.replace("\"72\": \"tv\"", "\"72\": \"television\"");
    QByteArray damagedHeader = weights;
    damagedHeader.replace(8, 40, QByteArray(40, '#'));
    const struct {
        const char* name;
        QByteArray config, weights;
        const char* reason; // a part of the message
    } cases[] = {{"no weights", config, {}, "model.safetensors"},
                 {"weights cut short", config, weights.left(weights.size() / 2), "model.safetensors"},
                 {"weights cut in the header", config, weights.left(100), "model.safetensors"},
                 {"damaged header", config, damagedHeader, "model.safetensors"},
                 {"config not JSON", config.left(200), weights, "config.json"},
                 {"another architecture", otherModel, weights, "not a detection transformer"},
                 {"other class names", otherNames, weights, "class 72"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write(QStringLiteral("config.json"), c.config);
        write(QStringLiteral("preprocessor_config.json"), preprocessor);
        if (!c.weights.isEmpty()) write(QStringLiteral("model.safetensors"), c.weights);
        try {
            ObjectDetector broken(dir.path(), dir.filePath(QStringLiteral("pack.bin")));
            ADD_FAILURE() << "read without an error";
        } catch (const TallowmereError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.reason))) << error.message().toStdString();
        }
    }
}

TEST(ObjectDetector, VisualTagsNameTheObjectsAPictureShows) {
    REQUIRE_DETECTOR();
    // The suite runs with the detector off; this test is about it.
    qunsetenv("FURROW_DETECTOR_MODEL");
    if (!QFile::exists(samples + QStringLiteral("coffee.png"))) GTEST_SKIP() << "no sample photos: install python3-skimage";
    EXPECT_TRUE(VisionClassifier::tagsOfImageAt(samples + QStringLiteral("coffee.png")).contains(QStringLiteral("cup")));
    EXPECT_TRUE(VisionClassifier::tagsOfImageAt(samples + QStringLiteral("motorcycle_left.png")).contains(QStringLiteral("motorcycle")));
    QImage flat(400, 300, QImage::Format_RGB32);
    flat.fill(Qt::white);
    EXPECT_TRUE(VisionClassifier::tags(flat).isEmpty());
}
