#include "extract/libraries/PersonDetector.h"
#include "extract/libraries/LibraryBuffers.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <atomic>

namespace {

// Detection runs on a copy this size: faces worth tagging stay well above
// the cascades' 24-pixel window, and the time per picture stays bounded.
constexpr int detectionSide = 640;

struct Cascades {
    cv::CascadeClassifier faces, bodies;
    bool loaded = false;
    Cascades() {
        const std::string folder = std::string(OPENCV_DATA_DIR) + "/haarcascades/";
        loaded = faces.load(folder + "haarcascade_frontalface_default.xml") &&
                 bodies.load(folder + "haarcascade_fullbody.xml");
        static std::atomic<bool> warned{false};
        if (!loaded && !warned.exchange(true))
            qWarning("person detection unavailable: no Haar cascades in %s", folder.c_str());
    }
};

}  // namespace

namespace PersonDetector {

PeopleFound find(const QImage& picture) {
    PeopleFound found;
    if (picture.isNull()) return found;
    thread_local Cascades cascades;
    if (!cascades.loaded) return found;
    QImage grey = picture;
    if (std::max(grey.width(), grey.height()) > detectionSide)
        grey = grey.scaled(detectionSide, detectionSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    grey = LibraryBuffers::copy(grey, QImage::Format_Grayscale8);
    if (grey.isNull()) return found;
    cv::Mat view(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()), size_t(grey.bytesPerLine()));
    cv::Mat equalised;
    cv::equalizeHist(view, equalised);
    const int shortSide = std::min(grey.width(), grey.height());
    try {
        std::vector<cv::Rect> faces, bodies;
        // Strict neighbour counts: a false "person" tag on a document or a
        // landscape is worse than a missed one.
        const int faceMin = std::max(24, shortSide / 20);
        cascades.faces.detectMultiScale(equalised, faces, 1.1, 6, 0, cv::Size(faceMin, faceMin));
        const int bodyMin = std::max(48, shortSide / 6);
        if (shortSide >= 96) cascades.bodies.detectMultiScale(equalised, bodies, 1.1, 6, 0, cv::Size(bodyMin / 2, bodyMin));
        found.faces = int(faces.size());
        found.humans = int(bodies.size());
    } catch (const cv::Exception&) {
    }
    return found;
}

}  // namespace PersonDetector
