#include "SgemmFloor.h"

#include "Platform/ProcessorCount.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>

namespace {

// The median rows of one bench_SgemmFloor run with OpenBLAS told `coreType`
// (empty: its own detection), `filter` choosing the benchmarks (empty: all).
QJsonArray medianRows(const QString& coreType, const QString& filter) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("OPENBLAS_CORETYPE"));
    if (!coreType.isEmpty()) environment.insert(QStringLiteral("OPENBLAS_CORETYPE"), coreType);
    environment.insert(QStringLiteral("OPENBLAS_NUM_THREADS"), QString::number(ProcessorCount::usable()));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList arguments{QStringLiteral("--benchmark_format=json")};
    if (!filter.isEmpty()) arguments << QStringLiteral("--benchmark_filter=") + filter;
    child.start(QStringLiteral(SGEMM_FLOOR_PATH), arguments);
    if (!child.waitForFinished(600000) || child.exitCode() != 0) return {};
    QJsonArray medians;
    for (const QJsonValue& value : QJsonDocument::fromJson(child.readAllStandardOutput()).object().value(QStringLiteral("benchmarks")).toArray()) {
        // The median of the repetitions: one lucky or unlucky run on a
        // shared machine decides nothing.
        if (value.toObject().value(QStringLiteral("aggregate_name")).toString() == QLatin1String("median")) medians.append(value);
    }
    return medians;
}

SgemmFloor measure() {
    SgemmFloor best;
    const char* const kind = "sgemm floor";
    // An empty name: OpenBLAS's own detection.
    for (const QString& coreType : {QString(), QStringLiteral("Haswell"), QStringLiteral("SkylakeX")}) {
        const QString label = coreType.isEmpty() ? QStringLiteral("detected") : coreType;
        for (const QJsonValue& value : medianRows(coreType, QStringLiteral("EncoderShapes"))) {
            const QJsonObject row = value.toObject();
            const double wall = row.value(QStringLiteral("GFLOPs")).toDouble();
            const double busy = row.value(QStringLiteral("GFLOPs_per_busy_core")).toDouble();
            const double rows = row.value(QStringLiteral("rows")).toDouble();
            const bool oneCore = row.value(QStringLiteral("threads")).toDouble() == 1.0;
            std::fprintf(stderr, "%s: %s, %s, %.0f rows: %.1f GFLOP/s wall, %.1f per busy core\n", kind, qPrintable(label),
                         oneCore ? "one core" : "all cores", rows, wall, busy);
            if (oneCore && busy > best.oneCoreGflops) {
                best.oneCoreGflops = busy;
                best.oneCoreType = label;
            } else if (!oneCore && wall > best.allCoresMeasuredGflops) {
                best.allCoresMeasuredGflops = wall;
                best.allCoresType = label;
            }
            if (!oneCore) best.allCoresPerBusyCore = std::max(best.allCoresPerBusyCore, busy);
        }
    }
    // The all-core floor is what every core the process may use would make
    // at the one-core rate: OpenBLAS's own threaded figure falls short of
    // it (its threads meet the machine's other work and each other), so a
    // ratio against it would flatter whatever is measured.
    best.cores = ProcessorCount::usable();
    best.allCoresGflops = best.oneCoreGflops * best.cores;
    std::fprintf(stderr, "%s: %u cores x %.1f GFLOP/s = %.1f GFLOP/s (threaded OpenBLAS: %.1f)\n", kind, best.cores,
                 best.oneCoreGflops, best.allCoresGflops, best.allCoresMeasuredGflops);
    return best;
}

} // namespace

double SgemmFloor::oneCoreNow(const QString& coreType) {
    double best = 0;
    const QString oneCore = QStringLiteral("EncoderShapes/(128|1024)/0/");
    for (const QJsonValue& value : medianRows(coreType == QLatin1String("detected") ? QString() : coreType, oneCore))
        best = std::max(best, value.toObject().value(QStringLiteral("GFLOPs_per_busy_core")).toDouble());
    return best;
}

const SgemmFloor& SgemmFloor::measured() {
    static const SgemmFloor floor = measure();
    return floor;
}
