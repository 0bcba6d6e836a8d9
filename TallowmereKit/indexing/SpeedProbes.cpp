// The device speed probes. The embedding probe times the built-in embedder
// on the processor (this platform gives the helper no graphics processor;
// the embedding worker runs on the processor too), the recognition probe
// times text recognition on a rendered sample screen. Each probe runs one
// untimed warm-up and keeps its fastest timed pass. The probes block the
// calling thread (a second or two in an optimised build); they keep no state.
// The sample screen needs a GUI application object for its font; without
// one there is no picture and so no recognition time.
#include "indexing/MeasuredCosts.h"

#include "extract/OCR.h"
#include "worker/BuiltinWorkerBackend.h"

#include <QElapsedTimer>
#include <QFont>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <algorithm>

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

// The embedding probe's work: every sample line embedded as a document, 20
// times a pass, three passes.
constexpr int embeddingsPerPass = 20 * 30;
// What the embedding probe takes where the default costs hold; its time is
// reported on the matrix probe's scale (Speed::baseline.multiplies there).
constexpr double embeddingReferenceSeconds = 0.35;

std::optional<double> builtInMatrixSeconds() {
    try {
        // The feature hash alone: its reference time was measured without the
        // sentence encoder, and a probe must stay short on any machine.
        BuiltinWorkerBackend backend(true, std::nullopt);
        QStringList documents;
        for (int i = 0; i < 30; ++i) documents << MeasuredCosts::Speed::sampleLine(i);
        for (int i = 0; i < 4; ++i) backend.embedText(documents.at(i));  // warm-up
        std::optional<double> best;
        for (int pass = 0; pass < 3; ++pass) {
            QElapsedTimer timer;
            timer.start();
            for (int n = 0; n < embeddingsPerPass; ++n) backend.embedText(documents.at(n % 30));
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            best = best ? std::min(*best, seconds) : seconds;
        }
        if (!best) return std::nullopt;
        return *best / embeddingReferenceSeconds * MeasuredCosts::Speed::baseline.multiplies;
    } catch (const std::exception&) {
        return std::nullopt;  // no embedder, no time
    }
}

// Asked by name: the class's meta-object is a variable of Qt Gui, which furrow
// loads only when it first calls it.
bool canDrawSampleScreen() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && application->inherits("QGuiApplication");
}

// 1440 x 900, white, 30 lines of 12 sample words in black, 15 points.
std::optional<QImage> sampleScreen() {
    if (!canDrawSampleScreen()) return std::nullopt;
    QImage screen(1440, 900, QImage::Format_ARGB32_Premultiplied);
    if (screen.isNull()) return std::nullopt;
    screen.fill(Qt::white);
    QPainter painter(&screen);
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(15);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Baselines 860 - 28 i counted up from the bottom edge: 40 + 28 i from the top.
    for (int i = 0; i < 30; ++i) painter.drawText(QPointF(40, 900 - (860 - 28 * i)), MeasuredCosts::Speed::sampleLine(i));
    painter.end();
    return screen;
}

std::optional<double> builtInOCRSeconds() {
    const std::optional<QImage> screen = sampleScreen();
    if (!screen || OCR::problem()) return std::nullopt;
    OCR::recognizedText(*screen, 120);  // warm-up
    std::optional<double> best;
    for (int run = 0; run < 2; ++run) {
        QElapsedTimer timer;
        timer.start();
        OCR::recognizedText(*screen, 120);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        best = best ? std::min(*best, seconds) : seconds;
    }
    return best;
}

} // namespace

QString MeasuredCosts::Speed::sampleLine(int i) {
    QStringList words;
    for (int j = 0; j < 12; ++j) words.append(sampleWords().at((3 * i + 7 * j) % 20));
    return words.join(QLatin1Char(' '));
}

std::optional<MeasuredCosts::Speed::Seconds> MeasuredCosts::Speed::measuredSeconds(const Probes& probes) {
    // Without a sample screen there will be no recognition time: spare the
    // embedding probe.
    if (!probes.ocrSeconds && !canDrawSampleScreen()) return std::nullopt;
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

MeasuredCosts MeasuredCosts::Speed::withMeasuredSpeed(const QString& folder, const Probes& probes) {
    MeasuredCosts costs = load(folder);
    if (costs.speed) return costs;
    costs.speed = measure(probes);
    if (costs.speed && !folder.isEmpty()) setSpeed(*costs.speed, folder, false);
    return costs;
}
