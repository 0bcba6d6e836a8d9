// The device speed probes. The matrix probe stands for embedding work on a
// graphics processor; this platform offers the helper none, so the built-in
// matrix probe gives no time, and then no recognition probe runs and no speed
// is stored: estimates fall back to the defaults scaled by measured tallies.
// The probes block the calling thread; they keep no state.
#include "indexing/MeasuredCosts.h"

#include <QStringList>

namespace {

const QStringList& sampleWords() {
    static const QStringList words{
        QStringLiteral("invoice"), QStringLiteral("payment"), QStringLiteral("declined"), QStringLiteral("meeting"),
        QStringLiteral("Tuesday"), QStringLiteral("the"),     QStringLiteral("project"),  QStringLiteral("notes"),
        QStringLiteral("about"),   QStringLiteral("budget"),  QStringLiteral("travel"),   QStringLiteral("Kyoto"),
        QStringLiteral("error"),   QStringLiteral("server"),  QStringLiteral("report"),   QStringLiteral("lunch"),
        QStringLiteral("with"),    QStringLiteral("draft"),   QStringLiteral("review"),   QStringLiteral("march")};
    return words;
}

// No graphics processor is available to the helper on this platform.
std::optional<double> builtInMatrixSeconds() { return std::nullopt; }

// Reached only after a matrix time; without one there is nothing to compare.
std::optional<double> builtInOCRSeconds() { return std::nullopt; }

} // namespace

QString MeasuredCosts::Speed::sampleLine(int i) {
    QStringList words;
    for (int j = 0; j < 12; ++j) words.append(sampleWords().at((3 * i + 7 * j) % 20));
    return words.join(QLatin1Char(' '));
}

std::optional<MeasuredCosts::Speed::Seconds> MeasuredCosts::Speed::measuredSeconds(const Probes& probes) {
    const std::optional<double> matrix = probes.matrixSeconds ? probes.matrixSeconds() : builtInMatrixSeconds();
    if (!matrix) return std::nullopt;
    const std::optional<double> ocr = probes.ocrSeconds ? probes.ocrSeconds() : builtInOCRSeconds();
    if (!ocr) return std::nullopt;
    return Seconds{*matrix, *ocr};
}

std::optional<MeasuredCosts::Speed> MeasuredCosts::Speed::measure(const Probes& probes) {
    const std::optional<Seconds> seconds = measuredSeconds(probes);
    if (!seconds) return std::nullopt;
    return compared(*seconds);
}

MeasuredCosts::Speed MeasuredCosts::Speed::compared(const Seconds& seconds) {
    Speed speed;
    speed.embedding = seconds.multiplies / baseline.multiplies;
    speed.ocr = seconds.ocr / baseline.ocr;
    return speed;
}
