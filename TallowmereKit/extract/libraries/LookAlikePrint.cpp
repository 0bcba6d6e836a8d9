#include "extract/libraries/LookAlikePrint.h"

#include "extract/ImageExtractor.h"
#include "extract/libraries/PerceptualHash.h"

#include <QTransform>

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>

namespace {

// Pictures are decoded at this size at most: enough for 32-pixel copies.
constexpr int decodeSide = 256;
// How much of the colour difference counts against the pattern's: a mean
// channel difference of a tenth weighs as much as a correlation of 0.7.
constexpr float colourWeight = 3.0f;

QImage cut(const QImage& picture, double left, double top, double right, double bottom)
{
    const int w = picture.width(), h = picture.height();
    const QRect box(int(w * left), int(h * top), w - int(w * left) - int(w * right), h - int(h * top) - int(h * bottom));
    return box.width() > 0 && box.height() > 0 ? picture.copy(box) : picture;
}

} // namespace

LookAlikePrint::Copy LookAlikePrint::copyOf(const QImage& picture)
{
    Copy copy{};
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8)
                            .scaled(greySide, greySide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int y = 0; y < greySide; ++y)
        for (int x = 0; x < greySide; ++x)
            sum += copy.grey[std::size_t(y * greySide + x)] = float(grey.constScanLine(y)[x]);
    const float mean = float(sum / copy.grey.size());
    double squares = 0;
    for (float& value : copy.grey) {
        value -= mean;
        squares += double(value) * value;
    }
    // A picture of one shade has no pattern: its copy stays all zeros.
    copy.oneShade = squares <= 0;
    if (squares > 0)
        for (float& value : copy.grey)
            value = float(value / std::sqrt(squares));
    const QImage colour = picture.convertToFormat(QImage::Format_RGB32)
                              .scaled(colourSide, colourSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::size_t next = 0;
    for (int y = 0; y < colourSide; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
        for (int x = 0; x < colourSide; ++x) {
            copy.colour[next++] = float(qRed(line[x])) / 255.0f;
            copy.colour[next++] = float(qGreen(line[x])) / 255.0f;
            copy.colour[next++] = float(qBlue(line[x])) / 255.0f;
        }
    }
    return copy;
}

std::optional<LookAlikePrint> LookAlikePrint::of(const QImage& picture)
{
    const auto hash = PerceptualHash::of(picture);
    if (!hash)
        return std::nullopt;
    LookAlikePrint print;
    print.m_hash = *hash;
    // Turned copies (a picture saved on its side), then cuts of up to 5 % of
    // a side: what a crop or a changed frame leaves of the picture.
    print.m_copies.push_back(copyOf(picture));
    for (const int degrees : {90, 180, 270})
        print.m_copies.push_back(copyOf(picture.transformed(QTransform().rotate(degrees))));
    for (const double share : {0.025, 0.05})
        print.m_copies.push_back(copyOf(cut(picture, share, share, share, share)));
    print.m_copies.push_back(copyOf(cut(picture, 0.05, 0, 0, 0)));
    print.m_copies.push_back(copyOf(cut(picture, 0, 0.05, 0, 0)));
    print.m_copies.push_back(copyOf(cut(picture, 0, 0, 0.05, 0)));
    print.m_copies.push_back(copyOf(cut(picture, 0, 0, 0, 0.05)));
    return print;
}

std::optional<LookAlikePrint> LookAlikePrint::ofFile(const QString& path)
{
    try {
        return of(ImageExtractor::decode(path, decodeSide));
    } catch (const std::exception&) {
        // A picture a reader refuses has no print, like one that cannot be decoded.
        return std::nullopt;
    }
}

float LookAlikePrint::distance(const Copy& first, const Copy& second)
{
    // Two pictures of one shade each share their (lack of) pattern.
    double correlation = first.oneShade && second.oneShade ? 1 : 0;
    for (std::size_t i = 0; i < first.grey.size(); ++i)
        correlation += double(first.grey[i]) * second.grey[i];
    double colour = 0;
    for (std::size_t i = 0; i < first.colour.size(); ++i)
        colour += std::abs(double(first.colour[i]) - second.colour[i]);
    colour /= double(first.colour.size());
    return float(std::clamp(std::max(1.0 - correlation, colourWeight * colour), 0.0, 1.0));
}

LookAlikePrint::Match LookAlikePrint::match(const LookAlikePrint& first, const LookAlikePrint& second)
{
    if (first.m_copies.empty() || second.m_copies.empty())
        return {PerceptualHash::distance(first.m_hash, second.m_hash), 0};
    Match best{1.0f, 0};
    for (std::size_t i = 0; i < first.m_copies.size(); ++i) {
        // `first` turned by 90·i stands as `second`: `second` turns back.
        const float d = distance(first.m_copies[i], second.m_copies.front());
        if (d < best.distance)
            best = {d, i >= 1 && i <= 3 ? int(360 - 90 * i) : 0};
    }
    for (std::size_t i = 0; i < second.m_copies.size(); ++i) {
        const float d = distance(first.m_copies.front(), second.m_copies[i]);
        if (d < best.distance)
            best = {d, i >= 1 && i <= 3 ? int(90 * i) : 0};
    }
    return best;
}

float LookAlikePrint::distance(const LookAlikePrint& first, const LookAlikePrint& second)
{
    return match(first, second).distance;
}

int LookAlikePrint::turnBetween(const LookAlikePrint& first, const LookAlikePrint& second)
{
    return match(first, second).turn;
}
