#include "ObjectDetector.h"

#include "DetectorModelFiles.h"

#include "Platform/Error.h"

#include <QDebug>
#include <QStringList>
#include <algorithm>
#include <array>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

const std::string inputName = "tower_0/images";
const std::string detectionsName = "tower_0/detections";

// The model's classes in its output order.
constexpr std::array<const char*, ObjectDetector::classCount> classNames = {
    "person", "bicycle", "car", "motorcycle", "airplane", "bus", "train", "truck", "boat", "traffic_light",
    "fire_hydrant", "stop_sign", "parking_meter", "bench", "bird", "cat", "dog", "horse", "sheep", "cow",
    "elephant", "bear", "zebra", "giraffe", "backpack", "umbrella", "handbag", "tie", "suitcase", "frisbee",
    "skis", "snowboard", "sports_ball", "kite", "baseball_bat", "baseball_glove", "skateboard", "surfboard", "tennis_racket", "bottle",
    "wine_glass", "cup", "fork", "knife", "spoon", "bowl", "banana", "apple", "sandwich", "orange",
    "broccoli", "carrot", "hot_dog", "pizza", "donut", "cake", "chair", "couch", "potted_plant", "bed",
    "dining_table", "toilet", "television", "laptop", "computer_mouse", "remote_control", "keyboard", "cell_phone", "microwave", "oven",
    "toaster", "sink", "refrigerator", "book", "clock", "vase", "scissors", "teddy_bear", "hair_drier", "toothbrush"};

} // namespace

namespace {

// A pass allocates and frees tensors of several megabytes. By default the C
// library hands blocks that large back to the system on every free, so each
// pass pays for faulting fresh pages in again: more than the arithmetic when
// embedding pictures one after another. Kept in the process's heap instead.
void keepLargeBlocks() {
#if defined(__GLIBC__)
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
        return true;
    }();
    (void)done;
#endif
}

} // namespace

ObjectDetector::ObjectDetector(const QString& folder) : m_graph(folder + QStringLiteral("/centernet.json")) { keepLargeBlocks(); }

QString ObjectDetector::className(int classId) {
    if (classId < 0 || classId >= classCount) return {};
    return QString::fromLatin1(classNames[size_t(classId)]);
}

std::vector<GraphModel::Tensor> ObjectDetector::run(GraphModel::Tensor input) const {
    if (input.isInt || input.shape != std::vector<int64_t>{1, inputSide, inputSide, 3} || input.floats.size() != size_t(inputSide * inputSide * 3))
        throw TallowmereError(QStringLiteral("the detector's input is not one 512×512 colour picture"));
    return m_graph.run(inputName, std::move(input), {detectionsName, "tower_0/keypoints", "tower_0/wh"});
}

std::vector<ObjectDetector::Detection> ObjectDetector::detect(const QImage& picture, float minimumScore) const {
    if (picture.isNull()) return {};
    const QImage scaled = picture.convertToFormat(QImage::Format_RGB888)
                              .scaled(inputSide, inputSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    GraphModel::Tensor input;
    input.shape = {1, inputSide, inputSide, 3};
    input.floats.resize(size_t(inputSide * inputSide * 3));
    for (int y = 0; y < inputSide; ++y) {
        const uchar* line = scaled.constScanLine(y);
        float* row = input.floats.data() + size_t(y) * inputSide * 3;
        for (int i = 0; i < inputSide * 3; ++i) row[i] = float(line[i]);
    }
    const GraphModel::Tensor detections = m_graph.run(inputName, std::move(input), {detectionsName}).at(0);
    if (detections.isInt || detections.shape.size() != 3 || detections.shape[2] != 6)
        throw TallowmereError(QStringLiteral("the detector's output has an unexpected shape"));
    std::vector<Detection> found;
    for (int64_t i = 0; i < detections.shape[1]; ++i) {
        const float* d = detections.floats.data() + i * 6;
        const int classId = int(d[5]);
        if (!(d[4] >= minimumScore) || classId < 0 || classId >= classCount) continue;
        const float side = float(inputSide);
        const float left = std::clamp(d[0] / side, 0.0f, 1.0f), top = std::clamp(d[1] / side, 0.0f, 1.0f);
        const float right = std::clamp(d[2] / side, 0.0f, 1.0f), bottom = std::clamp(d[3] / side, 0.0f, 1.0f);
        found.push_back({classId, d[4], QRectF(QPointF(left, top), QPointF(std::max(left, right), std::max(top, bottom)))});
    }
    std::stable_sort(found.begin(), found.end(), [](const Detection& a, const Detection& b) { return a.score > b.score; });
    return found;
}

const ObjectDetector* ObjectDetector::shared() {
    static const ObjectDetector* const detector = []() -> const ObjectDetector* {
        const auto folder = locate();
        if (!folder) {
            qInfo().noquote() << "no object detector installed: pictures get no visual tags";
            return nullptr;
        }
        try {
            return new ObjectDetector(*folder);
        } catch (const TallowmereError& error) {
            qWarning().noquote() << "the object detector in" << *folder << "can't be read:" << error.message() << "- pictures get no visual tags";
            return nullptr;
        }
    }();
    return detector;
}
