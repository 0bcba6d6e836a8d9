#include "worker/ObjectDetector.h"
#include "extract/VisionClassifier.h"
#include "Platform/Error.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>

namespace {

const ObjectDetector* detector() {
    static const std::unique_ptr<ObjectDetector> instance = []() -> std::unique_ptr<ObjectDetector> {
        const QString folder = ObjectDetector::buildTreeFolder();
        if (!QFile::exists(folder + QStringLiteral("/centernet.json"))) return nullptr;
        return std::make_unique<ObjectDetector>(folder);
    }();
    return instance.get();
}

#define REQUIRE_DETECTOR()                                                                              \
    if (!detector()) GTEST_SKIP() << "no object detector in the build tree: none is shipped; set TALLOWMERE_DETECTOR_MODEL_DIR"

const QString samples = QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/");

// The inputs of the golden outputs in detector-golden.json (written with the
// model's reference graph runner before the detector stopped being shipped), value for
// value: generated ones, and a photo of python3-skimage's of 512×512 pixels
// taken as it is (none when it is missing).
std::optional<GraphModel::Tensor> goldenInput(const std::string& kind) {
    GraphModel::Tensor input;
    input.shape = {1, 512, 512, 3};
    input.floats.resize(512 * 512 * 3);
    if (kind.ends_with(".png")) {
        const QImage photo = QImage(samples + QString::fromStdString(kind)).convertToFormat(QImage::Format_RGB888);
        if (photo.width() != 512 || photo.height() != 512) return std::nullopt;
        for (int y = 0; y < 512; ++y)
            for (int i = 0; i < 512 * 3; ++i) input.floats[size_t(y * 512 * 3 + i)] = float(photo.constScanLine(y)[i]);
        return input;
    }
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            for (int c = 0; c < 3; ++c)
                input.floats[size_t((y * 512 + x) * 3 + c)] =
                    kind == "flat" ? 128.0f : float((x * (c + 1) * 7 + y * (3 - c) * 5 + ((x * y) % 97)) % 256);
    return input;
}

nlohmann::json golden() {
    QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/detector-golden.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return nlohmann::json::parse(file.readAll().toStdString());
}

} // namespace

TEST(ObjectDetector, MatchesTheReferenceRunOnGoldenInputs) {
    REQUIRE_DETECTOR();
    const nlohmann::json reference = golden();
    ASSERT_TRUE(reference.contains("cases"));
    for (const auto& item : reference["cases"]) {
        const std::string kind = item["input"];
        SCOPED_TRACE(kind);
        auto input = goldenInput(kind);
        if (!input) {
            // As the other photo tests: a machine without the sample photos
            // checks the generated inputs only.
            std::fprintf(stderr, "no sample photo %s: install python3-skimage\n", kind.c_str());
            continue;
        }
        const auto outputs = detector()->run(std::move(*input));
        ASSERT_EQ(outputs.size(), 3u);
        const auto& detections = outputs[0];
        ASSERT_EQ(detections.shape, (std::vector<int64_t>{1, 100, 6}));
        // The heat map and the box sizes, sampled.
        double worst = 0;
        for (const auto& pair : item["keypoints"]) {
            const double expected = pair[1].get<double>();
            worst = std::max(worst, std::abs(double(outputs[1].floats.at(pair[0].get<size_t>())) - expected));
        }
        EXPECT_LT(worst, 2e-4) << "heat map";
        worst = 0;
        for (const auto& pair : item["wh"]) {
            const double expected = pair[1].get<double>();
            worst = std::max(worst, std::abs(double(outputs[2].floats.at(pair[0].get<size_t>())) - expected) / (1.0 + std::abs(expected)));
        }
        EXPECT_LT(worst, 2e-3) << "box sizes";
        // The twenty strongest centres: same class, score and box (in pixels
        // of 512); centres of near-equal score may trade places.
        const auto& expected = item["detections"];
        for (size_t i = 0; i < 20; ++i) {
            SCOPED_TRACE(i);
            bool matched = false;
            for (size_t j = i >= 3 ? i - 3 : 0; j < i + 4 && !matched; ++j) {
                const float* d = detections.floats.data() + j * 6;
                matched = std::abs(d[4] - expected[i * 6 + 4].get<double>()) < 2e-4 && d[5] == expected[i * 6 + 5].get<double>();
                for (size_t k = 0; k < 4; ++k) matched = matched && std::abs(d[k] - expected[i * 6 + k].get<double>()) < 0.05;
            }
            EXPECT_TRUE(matched) << "class " << expected[i * 6 + 5] << " score " << expected[i * 6 + 4];
        }
    }
}

TEST(ObjectDetector, FindsTheObjectsOfSamplePhotos) {
    REQUIRE_DETECTOR();
    if (!QFile::exists(samples + QStringLiteral("chelsea.png"))) GTEST_SKIP() << "no sample photos: install python3-skimage";
    // The cat is taken for a dog by this model (0.6, as in the reference run);
    // what matters is that the animal is found and nothing unrelated is.
    const struct {
        const char* file;
        QStringList objects; // every class found must be one of these
        const char* strongest;
    } cases[] = {{"chelsea.png", {"dog", "cat"}, "dog"},
                 {"coffee.png", {"cup", "dining_table"}, "cup"},
                 {"motorcycle_left.png", {"motorcycle"}, "motorcycle"},
                 {"astronaut.png", {"person"}, "person"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QImage picture(samples + QLatin1String(c.file));
        ASSERT_FALSE(picture.isNull());
        const auto found = detector()->detect(picture);
        ASSERT_FALSE(found.empty());
        bool strongestFound = false;
        for (const auto& d : found) {
            EXPECT_TRUE(c.objects.contains(ObjectDetector::className(d.classId))) << ObjectDetector::className(d.classId).toStdString() << " " << d.score;
            strongestFound = strongestFound || ObjectDetector::className(d.classId) == QLatin1String(c.strongest);
        }
        EXPECT_TRUE(strongestFound);
        for (const auto& d : found) {
            EXPECT_GE(d.box.left(), 0.0);
            EXPECT_LE(d.box.right(), 1.0);
            EXPECT_GE(d.score, ObjectDetector::defaultMinimumScore);
        }
    }
}

TEST(ObjectDetector, PlainAndNullPicturesHaveNoObjects) {
    REQUIRE_DETECTOR();
    for (const QColor colour : {QColor(Qt::white), QColor(Qt::black), QColor(128, 128, 128), QColor(30, 90, 200)}) {
        QImage flat(640, 480, QImage::Format_RGB32);
        flat.fill(colour);
        EXPECT_TRUE(detector()->detect(flat).empty()) << colour.name().toStdString();
    }
    QImage gradient(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) gradient.setPixel(x, y, qRgb(x * 255 / 299, y * 255 / 299, 128));
    EXPECT_TRUE(detector()->detect(gradient).empty());
    EXPECT_TRUE(detector()->detect(QImage()).empty());
}

TEST(ObjectDetector, RefusesBrokenModelFilesAndBadInput) {
    REQUIRE_DETECTOR();
    QTemporaryDir dir;
    const QString source = ObjectDetector::buildTreeFolder();
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QFile json(source + QStringLiteral("/centernet.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QByteArray topology = json.readAll();
    QFile bin(source + QStringLiteral("/centernet.bin"));
    ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
    const QByteArray weights = bin.readAll();

    // No weight file, a short one, a topology that is not JSON, an unknown operation.
    EXPECT_THROW(ObjectDetector{dir.path()}, TallowmereError);
    write(QStringLiteral("centernet.json"), topology);
    write(QStringLiteral("centernet.bin"), weights.left(weights.size() / 2));
    EXPECT_THROW(ObjectDetector{dir.path()}, TallowmereError);
    write(QStringLiteral("centernet.bin"), weights);
    write(QStringLiteral("centernet.json"), topology.left(1000));
    EXPECT_THROW(ObjectDetector{dir.path()}, TallowmereError);
    QByteArray unknown = topology;
    unknown.replace("\"op\": \"TopKV2\"", "\"op\": \"Unique\"");
    unknown.replace("\"op\":\"TopKV2\"", "\"op\":\"Unique\"");
    write(QStringLiteral("centernet.json"), unknown);
    EXPECT_THROW(ObjectDetector{dir.path()}, TallowmereError);

    GraphModel::Tensor wrong;
    wrong.shape = {1, 256, 256, 3};
    wrong.floats.resize(256 * 256 * 3);
    EXPECT_THROW(detector()->run(wrong), TallowmereError);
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
