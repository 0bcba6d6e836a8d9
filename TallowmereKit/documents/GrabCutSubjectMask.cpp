#include "documents/GrabCutSubjectMask.h"
#include "extract/libraries/LibraryBuffers.h"

#include "documents/CutoutError.h"

#include <cmath>
#include <cstring>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int workingSide = 320;
constexpr int iterations = 5;
// Share of the picture the subject must cover, at least and at most.
constexpr double smallestSubject = 0.01;
constexpr double largestSubject = 0.90;
// Distance of the subject's mean colour from the background's (8-bit Lab).
constexpr double leastContrast = 18.0;

// Lab colours are counted in cubes of this side (8-bit Lab units).
constexpr int colourCube = 8;
constexpr int cubesPerAxis = 256 / colourCube;

int cubeOf(const cv::Vec3b& colour) {
    return (colour[0] / colourCube * cubesPerAxis + colour[1] / colourCube) * cubesPerAxis + colour[2] / colourCube;
}

// The first labels: the border outside `inner` is background; inside, a
// pixel whose colour (give or take a cube) also occurs on the border starts
// as probable background, any other as probable subject. Seeding by colour
// keeps a sky or wall that shades across the picture from being taken for
// the subject just because its middle is a little lighter than its edges.
cv::Mat seedLabels(const cv::Mat& lab, const cv::Rect& inner) {
    std::vector<unsigned char> borderColour(std::size_t(cubesPerAxis) * cubesPerAxis * cubesPerAxis, 0);
    for (int y = 0; y < lab.rows; ++y)
        for (int x = 0; x < lab.cols; ++x) {
            if (inner.contains(cv::Point(x, y))) continue;
            const cv::Vec3b colour = lab.at<cv::Vec3b>(y, x);
            const int l = colour[0] / colourCube, a = colour[1] / colourCube, b = colour[2] / colourCube;
            for (int dl = -1; dl <= 1; ++dl)
                for (int da = -1; da <= 1; ++da)
                    for (int db = -1; db <= 1; ++db) {
                        const int nl = l + dl, na = a + da, nb = b + db;
                        if (nl < 0 || na < 0 || nb < 0 || nl >= cubesPerAxis || na >= cubesPerAxis || nb >= cubesPerAxis) continue;
                        borderColour[std::size_t((nl * cubesPerAxis + na) * cubesPerAxis + nb)] = 1;
                    }
        }
    cv::Mat labels(lab.size(), CV_8UC1, cv::Scalar(cv::GC_BGD));
    for (int y = inner.y; y < inner.y + inner.height; ++y)
        for (int x = inner.x; x < inner.x + inner.width; ++x)
            labels.at<unsigned char>(y, x) =
                borderColour[std::size_t(cubeOf(lab.at<cv::Vec3b>(y, x)))] ? cv::GC_PR_BGD : cv::GC_PR_FGD;
    return labels;
}

} // namespace

std::optional<QImage> GrabCutSubjectMask::subjectOf(const QImage& picture) {
    try {
        const QImage rgb = LibraryBuffers::copy(picture, QImage::Format_RGB888);
        if (rgb.isNull()) return std::nullopt;
        const cv::Mat full(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                           size_t(rgb.bytesPerLine()));
        const double scale = std::min(1.0, double(workingSide) / std::max(rgb.width(), rgb.height()));
        cv::Mat small;
        if (scale < 1.0)
            cv::resize(full, small, cv::Size(), scale, scale, cv::INTER_AREA);
        else
            small = full.clone();
        cv::cvtColor(small, small, cv::COLOR_RGB2BGR);
        if (small.cols < 8 || small.rows < 8) return std::nullopt;

        const int marginX = std::max(2, small.cols / 20);
        const int marginY = std::max(2, small.rows / 20);
        const cv::Rect inner(marginX, marginY, small.cols - 2 * marginX, small.rows - 2 * marginY);
        cv::Mat lab;
        cv::cvtColor(small, lab, cv::COLOR_BGR2Lab);
        cv::Mat labels = seedLabels(lab, inner);
        if (cv::countNonZero(labels == cv::GC_PR_FGD) == 0) return std::nullopt;
        cv::Mat backgroundModel, foregroundModel;
        cv::grabCut(small, labels, inner, backgroundModel, foregroundModel, iterations, cv::GC_INIT_WITH_MASK);

        cv::Mat subject = (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
        cv::morphologyEx(subject, subject, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {3, 3}));
        const double share = double(cv::countNonZero(subject)) / double(subject.total());
        if (share < smallestSubject || share > largestSubject) return std::nullopt;

        cv::Mat background;
        cv::bitwise_not(subject, background);
        const cv::Scalar subjectMean = cv::mean(lab, subject);
        const cv::Scalar backgroundMean = cv::mean(lab, background);
        double distance = 0;
        for (int channel = 0; channel < 3; ++channel)
            distance += (subjectMean[channel] - backgroundMean[channel]) * (subjectMean[channel] - backgroundMean[channel]);
        if (std::sqrt(distance) < leastContrast) return std::nullopt;

        cv::Mat upscaled;
        cv::resize(subject, upscaled, full.size(), 0, 0, cv::INTER_LINEAR);
        QImage result(upscaled.cols, upscaled.rows, QImage::Format_Grayscale8);
        for (int y = 0; y < upscaled.rows; ++y)
            std::memcpy(result.scanLine(y), upscaled.ptr(y), size_t(upscaled.cols));
        return result;
    } catch (const cv::Exception& e) {
        throw CutoutError::processingFailed(QString::fromStdString(e.what()));
    }
}
