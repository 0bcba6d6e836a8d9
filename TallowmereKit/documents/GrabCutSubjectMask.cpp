#include "documents/GrabCutSubjectMask.h"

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

} // namespace

std::optional<QImage> GrabCutSubjectMask::mask(const QImage& picture) {
    try {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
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
        cv::Mat labels(small.size(), CV_8UC1, cv::Scalar(cv::GC_BGD));
        cv::Mat backgroundModel, foregroundModel;
        cv::grabCut(small, labels, inner, backgroundModel, foregroundModel, iterations, cv::GC_INIT_WITH_RECT);

        cv::Mat subject = (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
        cv::morphologyEx(subject, subject, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {3, 3}));
        const double share = double(cv::countNonZero(subject)) / double(subject.total());
        if (share < smallestSubject || share > largestSubject) return std::nullopt;

        cv::Mat lab;
        cv::cvtColor(small, lab, cv::COLOR_BGR2Lab);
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
