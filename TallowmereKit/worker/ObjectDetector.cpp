/*
 * Finds objects in a picture by running a detection transformer and turning its raw output into
 * classes, scores and boxes. detect is the whole path: scaledForInput sizes the picture, run
 * normalises the pixels and calls the model, and detect then reads one candidate per query and
 * sorts those it keeps. Class numbers come in two kinds, the model's ids and positions in the
 * table below; the constructor checks that table against the model's labels, and callers see
 * positions. shared holds one detector for the whole process.
 */
#include "ObjectDetector.h"

#include "DetectorModelFiles.h"

#include "Platform/Error.h"

#include <QDebug>
#include <algorithm>
#include <array>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The 80 classes the model was trained on, by its ids, named as its
// config.json names them (ids of the label map that COCO never uses, such
// as 12 "street sign", are left out). The names are checked against the
// model's when it is read.
struct ClassName {
    int id;
    const char* name;
};
// A class's position here is its classId: "stop sign" has model id 13 but classId 11. The ids have
// to ascend, as the constructor takes the last entry for the highest; inserting a class shifts the
// classId of those after it.
constexpr std::array<ClassName, ObjectDetector::classCount> classes = {{
    {1, "person"}, {2, "bicycle"}, {3, "car"}, {4, "motorcycle"}, {5, "airplane"}, {6, "bus"}, {7, "train"}, {8, "truck"},
    {9, "boat"}, {10, "traffic light"}, {11, "fire hydrant"}, {13, "stop sign"}, {14, "parking meter"}, {15, "bench"},
    {16, "bird"}, {17, "cat"}, {18, "dog"}, {19, "horse"}, {20, "sheep"}, {21, "cow"}, {22, "elephant"}, {23, "bear"},
    {24, "zebra"}, {25, "giraffe"}, {27, "backpack"}, {28, "umbrella"}, {31, "handbag"}, {32, "tie"}, {33, "suitcase"},
    {34, "frisbee"}, {35, "skis"}, {36, "snowboard"}, {37, "sports ball"}, {38, "kite"}, {39, "baseball bat"},
    {40, "baseball glove"}, {41, "skateboard"}, {42, "surfboard"}, {43, "tennis racket"}, {44, "bottle"}, {46, "wine glass"},
    {47, "cup"}, {48, "fork"}, {49, "knife"}, {50, "spoon"}, {51, "bowl"}, {52, "banana"}, {53, "apple"}, {54, "sandwich"},
    {55, "orange"}, {56, "broccoli"}, {57, "carrot"}, {58, "hot dog"}, {59, "pizza"}, {60, "donut"}, {61, "cake"},
    {62, "chair"}, {63, "couch"}, {64, "potted plant"}, {65, "bed"}, {67, "dining table"}, {70, "toilet"}, {72, "tv"},
    {73, "laptop"}, {74, "mouse"}, {75, "remote"}, {76, "keyboard"}, {77, "cell phone"}, {78, "microwave"}, {79, "oven"},
    {80, "toaster"}, {81, "sink"}, {82, "refrigerator"}, {84, "book"}, {85, "clock"}, {86, "vase"}, {87, "scissors"},
    {88, "teddy bear"}, {89, "hair drier"}, {90, "toothbrush"},
}};

// A pass allocates and frees buffers of several megabytes. By default the C
// library hands blocks that large back to the system on every free, so each
// pass pays for faulting fresh pages in again: kept in the process's heap
// instead, for pictures detected one after another.
void keepLargeBlocks() {
#if defined(__GLIBC__)
    // The static's initialiser runs once, however many detectors are built and on whichever
    // threads. The settings hold for the whole process: requests below 32 MiB normally come from
    // the heap, and up to 128 MiB free at its top is kept.
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
        return true;
    }();
    (void)done;
#endif
}

} // namespace

ObjectDetector::ObjectDetector(const QString& folder, const QString& packFile) : m_model(folder, packFile) {
    const auto& labels = m_model.labels();
    for (const ClassName& known : classes) {
        const auto found = labels.find(known.id);
        if (found == labels.end() || found->second != QLatin1String(known.name))
            throw TallowmereError(QStringLiteral("the detector's class %1 is not \"%2\"").arg(known.id).arg(QLatin1String(known.name)));
    }
    // Only an id above the table's last is refused. An unlisted one in between passes, and detect
    // drops its detections because it has no classId.
    if (m_model.labels().rbegin()->first != classes.back().id)
        throw TallowmereError(QStringLiteral("the detector has classes this code doesn't know"));
    keepLargeBlocks();
}

QString ObjectDetector::className(int classId) {
    // The range check comes before the cast to size_t, which would turn a negative classId into a
    // huge index.
    if (classId < 0 || classId >= classCount) return {};
    return QString::fromLatin1(classes[size_t(classId)].name).replace(QLatin1Char(' '), QLatin1Char('_'));
}

int ObjectDetector::modelId(int classId) { return classId < 0 || classId >= classCount ? -1 : classes[size_t(classId)].id; }

QImage ObjectDetector::scaledForInput(const QImage& picture) {
    const QImage colour = picture.convertToFormat(QImage::Format_RGB888);
    const double shorter = std::min(colour.width(), colour.height()), longer = std::max(colour.width(), colour.height());
    // The smaller factor meets both limits. 4000×3000 gives min(0.128, 0.16) and becomes 512×384;
    // 6000×1000 gives min(0.384, 0.107) and becomes 640×107. Small pictures are enlarged by the
    // same rule.
    const double scale = std::min(inputSide / shorter, longestSide / longer);
    // A panorama's short side is kept from vanishing under the backbone's
    // strides (its aspect then slightly off).
    const int width = std::max(32, int(std::lround(colour.width() * scale)));
    const int height = std::max(32, int(std::lround(colour.height() * scale)));
    if (width == colour.width() && height == colour.height()) return colour;
    return colour.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

DetectionTransformer::Output ObjectDetector::run(const QImage& scaled, const ParallelRun& parallel) const {
    const QImage colour = scaled.convertToFormat(QImage::Format_RGB888);
    const int width = colour.width(), height = colour.height();
    std::vector<float> pixels(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        // Rows are fetched one by one because QImage pads each to a multiple of 4 bytes: 107
        // pixels take 321 bytes but start 324 apart, while the model's array has no gaps.
        const uchar* line = colour.constScanLine(y);
        float* row = pixels.data() + size_t(y) * size_t(width) * 3;
        for (int i = 0; i < width * 3; ++i) row[i] = m_model.normalise(i % 3, float(line[i]));
    }
    return m_model.run(pixels.data(), height, width, parallel);
}

std::vector<ObjectDetector::Detection> ObjectDetector::detect(const QImage& picture, float minimumScore) const {
    if (picture.isNull()) return {};
    const DetectionTransformer::Output output = run(scaledForInput(picture));
    // Model ids to ours.
    std::vector<int> ours(size_t(output.logitsPerQuery), -1);
    // Inverts modelId into a table indexed by logit. The last logit, "no object", and ids without
    // a class stay at -1, and the bound keeps the writes inside the table.
    for (int classId = 0; classId < classCount; ++classId)
        if (modelId(classId) < output.logitsPerQuery - 1) ours[size_t(modelId(classId))] = classId;
    std::vector<Detection> found;
    std::vector<float> weights(size_t(output.logitsPerQuery));
    for (int query = 0; query < output.queries; ++query) {
        // The softmax over the classes and "no object" (the last); the
        // strongest class but "no object".
        const float* logits = output.logits.data() + size_t(query) * size_t(output.logitsPerQuery);
        const float top = *std::max_element(logits, logits + output.logitsPerQuery);
        float sum = 0.0f;
        // Subtracting the largest logit leaves the ratios as they are and keeps every exponential
        // at or below 1, so none overflows. Logits 2 and 0 with 1 for "no object" give 1, 0.135
        // and 0.368, so the first class scores 1 / 1.503 = 0.67.
        for (int i = 0; i < output.logitsPerQuery; ++i) sum += weights[size_t(i)] = std::exp(logits[i] - top);
        const int best = int(std::max_element(weights.begin(), weights.end() - 1) - weights.begin());
        const float score = weights[size_t(best)] / sum;
        // Written as a negation so that a score that is not a number is dropped too; it would also
        // upset the sort below.
        if (!(score >= minimumScore) || ours[size_t(best)] < 0) continue;
        const float* box = output.boxes.data() + size_t(query) * 4;
        // A box comes as centre and size. Centre 0.1 with width 0.4 spans -0.1 to 0.3 and is cut
        // to 0 to 0.3. As these are fractions, they fit the unscaled picture as well.
        const float left = std::clamp(box[0] - box[2] / 2, 0.0f, 1.0f), upper = std::clamp(box[1] - box[3] / 2, 0.0f, 1.0f);
        const float right = std::clamp(box[0] + box[2] / 2, 0.0f, 1.0f), bottom = std::clamp(box[1] + box[3] / 2, 0.0f, 1.0f);
        // The maxima keep width and height from going negative if the model gives a negative size.
        found.push_back({ours[size_t(best)], score, QRectF(QPointF(left, upper), QPointF(std::max(left, right), std::max(upper, bottom)))});
    }
    // Stable, so equal scores stay in query order and the result is the same from run to run for
    // the same output.
    std::stable_sort(found.begin(), found.end(), [](const Detection& a, const Detection& b) { return a.score > b.score; });
    return found;
}

const ObjectDetector* ObjectDetector::shared() {
    // Callers arriving during the first call wait for it to finish. A null result is kept as well,
    // so a model installed later is only seen by a new process.
    static const ObjectDetector* const detector = []() -> const ObjectDetector* {
        const auto folder = locate();
        if (!folder) {
            qInfo().noquote() << "no object detector installed: pictures get no visual tags";
            return nullptr;
        }
        try {
            // Never deleted, so the pointer stays valid until the process ends, even for threads
            // still detecting during exit.
            return new ObjectDetector(*folder);
        } catch (const TallowmereError& error) {
            qWarning().noquote() << "the object detector in" << *folder << "can't be read:" << error.message() << "- pictures get no visual tags";
            return nullptr;
        }
    }();
    return detector;
}
