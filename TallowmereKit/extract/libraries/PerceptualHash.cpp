#include "extract/libraries/PerceptualHash.h"
#include "extract/libraries/LibraryBuffers.h"

#include "extract/ImageExtractor.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <exception>

namespace {

// The grey copy is this many pixels square; its 64 lowest-frequency cosine
// coefficients (the constant one left out, as it only says how bright the
// picture is) make the print.
constexpr int transformSide = 32;
// Pictures are decoded at this size at most: enough detail for a 32-pixel
// copy, and JPEG decodes at a fraction of its size.
constexpr int decodeSide = 256;

// The 64 coefficients in order of rising frequency (u + v), then u.
const std::array<std::pair<int, int>, 64>& coefficientOrder()
{
    static const auto order = [] {
        std::array<std::pair<int, int>, 64> cells{};
        std::size_t next = 0;
        for (int sum = 1; next < cells.size(); ++sum)
            for (int u = 0; u <= sum && next < cells.size(); ++u)
                cells[next++] = {u, sum - u};
        return cells;
    }();
    return order;
}

} // namespace

namespace PerceptualHash {

std::optional<std::uint64_t> of(const QImage& picture)
{
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return std::nullopt;
    const QImage grey = LibraryBuffers::copy(picture, QImage::Format_Grayscale8);
    if (grey.isNull())
        return std::nullopt;
    const cv::Mat view(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                       static_cast<std::size_t>(grey.bytesPerLine()));
    cv::Mat small;
    cv::resize(view, small, cv::Size(transformSide, transformSide), 0, 0, cv::INTER_AREA);
    cv::Mat values;
    small.convertTo(values, CV_32F);
    cv::Mat frequencies;
    cv::dct(values, frequencies);

    std::array<float, 64> coefficients{};
    const auto& order = coefficientOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
        coefficients[i] = frequencies.at<float>(order[i].second, order[i].first);
    auto sorted = coefficients;
    std::nth_element(sorted.begin(), sorted.begin() + 32, sorted.end());
    const float median = sorted[32];
    std::uint64_t print = 0;
    for (std::size_t i = 0; i < coefficients.size(); ++i)
        if (coefficients[i] >= median)
            print |= std::uint64_t{1} << i;
    return print;
}

std::optional<std::uint64_t> ofFile(const QString& path)
{
    try {
        return of(ImageExtractor::decode(path, decodeSide));
    } catch (const std::exception&) {
        // A picture OpenCV or a reader refuses has no print, like one that
        // cannot be decoded.
        return std::nullopt;
    }
}

float distance(std::uint64_t first, std::uint64_t second)
{
    return static_cast<float>(std::popcount(first ^ second)) / 64.0f;
}

} // namespace PerceptualHash
