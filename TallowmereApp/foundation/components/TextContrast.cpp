// Contrast of text colours: relative luminance as the readers' guidelines
// define it, and the smallest step of an ink towards black or white that reads.
#include "components/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double luminance(const QColor& colour)
{
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

QColor mixed(const QColor& from, const QColor& to, double share)
{
    auto channel = [share](float a, float b) { return float(a + (b - a) * share); };
    // Kept to the eight bits a style sheet writes, so the colour judged is the one drawn.
    return QColor::fromRgba(QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                                             channel(from.blueF(), to.blueF()), from.alphaF())
                                .rgba());
}

} // namespace

namespace TextContrast {

double ratio(const QColor& a, const QColor& b)
{
    const double one = luminance(a), two = luminance(b);
    return (std::max(one, two) + 0.05) / (std::min(one, two) + 0.05);
}

QColor readable(const QColor& ink, const QColor& background, double minimum)
{
    if (ratio(ink, background) >= minimum) return ink;
    // Black and white read equally well on a background of luminance 0.179.
    const QColor end = luminance(background) > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
    // The ratio grows steadily along the mix: halve the interval between a
    // share that does not read and one that does.
    double low = 0, high = 1;
    for (int step = 0; step < 20; ++step) {
        const double middle = (low + high) / 2;
        (ratio(mixed(ink, end, middle), background) >= minimum ? high : low) = middle;
    }
    return mixed(ink, end, high);
}

} // namespace TextContrast
