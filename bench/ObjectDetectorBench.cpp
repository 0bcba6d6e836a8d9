// The object detector on one core (and on all): pictures per second for detection alone
// (a 512×512 input, the model's full pass and decoding), for the visual tags
// of a decoded photo (scaling, detection, person detection) and for the
// worker's picture vector of a photo file (decoding, detection, the words'
// text vector and the looks), with the process's peak memory. Needs the
// detector in the build tree (TALLOWMERE_DETECTOR_MODEL_DIR) and, for the
// words, the sentence encoder (else hashing stands in); the sample photo
// comes from python3-skimage. Detection is also measured against OpenBLAS
// sgemm's best one-core rate in the same run (SgemmFloor): GFLOPs, the
// floor itself and of_floor on one core, with the processor time per
// picture (also in rounds, each paired with a floor measured just before
// it), and pictures per second with every core detecting pictures of its
// own, as the worker's pool does; the packed multiply alone
// at the shapes of the costliest 1×1 convolutions likewise. The floor is
// taken twice: at the sentence encoder's large products (of_floor) and at
// the detector's own products, one picture's convolutions as sgemm calls
// (of_shapes_floor), the rate the library itself reaches on this work; the
// depthwise filters, which are no products, count in the detector's rate
// at that floor all the same.
#include "SgemmFloor.h"

#include "extract/VisionClassifier.h"
#include "index/ScanPool.h"
#include "worker/BuiltinTextEmbedder.h"
#include "worker/NeuralTextEmbedder.h"
#include "worker/ObjectDetector.h"
#include "worker/PackedMatrix.h"
#include "worker/PictureEmbedder.h"
#include "worker/TextModelFiles.h"

#include <QFile>
#include <QImage>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <vector>
#include <sys/resource.h>

namespace {

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes on Linux
}

const ObjectDetector* detector() {
    static const std::unique_ptr<ObjectDetector> instance = []() -> std::unique_ptr<ObjectDetector> {
        const QString folder = ObjectDetector::buildTreeFolder();
        if (!QFile::exists(folder + QStringLiteral("/centernet.json"))) return nullptr;
        return std::make_unique<ObjectDetector>(folder);
    }();
    return instance.get();
}

const QString samplePhoto = QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/coffee.png");

QImage photo() {
    QImage picture(samplePhoto);
    if (picture.isNull()) {
        picture = QImage(600, 400, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    }
    return picture;
}

void BM_Detect(benchmark::State& state) {
    if (!detector()) return state.SkipWithError("no object detector in the build tree");
    const QImage picture = photo();
    size_t found = 0;
    (void)detector()->detect(picture);
    const int64_t before = detector()->multiplyAdds();
    (void)detector()->detect(picture);
    const double flops = 2.0 * double(detector()->multiplyAdds() - before);
    const BusyClock clock;
    for (auto _ : state) found += detector()->detect(picture).size();
    const double busy = clock.busySeconds(); // before the floor's own run
    benchmark::DoNotOptimize(found);
    state.counters["pictures_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    const double perBusyCore = flops * double(state.iterations()) / busy / 1e9;
    state.counters["GFLOPs_per_busy_core"] = perBusyCore;
    if (SgemmFloor::measured().oneCoreGflops > 0) {
        state.counters["of_floor"] = perBusyCore / SgemmFloor::measured().oneCoreGflops;
        state.counters["floor_GFLOPs"] = SgemmFloor::measured().oneCoreGflops;
    }
    if (SgemmFloor::detectorShapes().oneCoreGflops > 0) {
        state.counters["of_shapes_floor"] = perBusyCore / SgemmFloor::detectorShapes().oneCoreGflops;
        state.counters["shapes_floor_GFLOPs"] = SgemmFloor::detectorShapes().oneCoreGflops;
    }
    state.counters["busy_ms_per_picture"] = busy * 1e3 / double(state.iterations());
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_Detect)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same figure on a shared machine whose speed drifts within minutes:
// each round measures the one-core floors afresh (for the core type that
// gave the best floor) and then detects for a second and a half on the same
// core, and the ratio is taken per round, so the two halves of each ratio
// see the same moment. Prints the median, lowest and highest ratio of the
// rounds (of_shapes_floor: against the detector's own products) and the
// median processor time per picture.
void BM_DetectPairedWithFloor(benchmark::State& state) {
    if (!detector()) return state.SkipWithError("no object detector in the build tree");
    const SgemmFloor& first = SgemmFloor::measured();
    const SgemmFloor& firstShapes = SgemmFloor::detectorShapes();
    if (first.oneCoreGflops <= 0 || firstShapes.oneCoreGflops <= 0) return state.SkipWithError("no sgemm floor");
    const QImage picture = photo();
    (void)detector()->detect(picture);
    const int64_t before = detector()->multiplyAdds();
    (void)detector()->detect(picture);
    const double flops = 2.0 * double(detector()->multiplyAdds() - before);
    std::vector<double> ratios, shapesRatios, milliseconds;
    size_t found = 0;
    for (auto _ : state) {
        const double floor = SgemmFloor::oneCoreNow(first.oneCoreType);
        const double shapesFloor = SgemmFloor::oneCoreNow(firstShapes.oneCoreType, SgemmFloor::Shapes::detector);
        if (floor <= 0 || shapesFloor <= 0) return state.SkipWithError("the sgemm floor failed");
        const BusyClock clock;
        int pictures = 0;
        while (clock.busySeconds() < 1.5) {
            found += detector()->detect(picture).size();
            ++pictures;
        }
        const double busy = clock.busySeconds();
        ratios.push_back(flops * pictures / busy / 1e9 / floor);
        shapesRatios.push_back(flops * pictures / busy / 1e9 / shapesFloor);
        milliseconds.push_back(busy * 1e3 / pictures);
    }
    benchmark::DoNotOptimize(found);
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    };
    state.counters["of_floor_median"] = median(ratios);
    state.counters["of_floor_lowest"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["of_floor_highest"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["of_shapes_floor_median"] = median(shapesRatios);
    state.counters["of_shapes_floor_lowest"] = *std::min_element(shapesRatios.begin(), shapesRatios.end());
    state.counters["of_shapes_floor_highest"] = *std::max_element(shapesRatios.begin(), shapesRatios.end());
    state.counters["busy_ms_per_picture"] = median(milliseconds);
}
BENCHMARK(BM_DetectPairedWithFloor)->Iterations(7)->Unit(benchmark::kSecond)->UseRealTime();

// The packed multiply at the shapes of the detector's costliest 1×1
// convolutions (pixels × input channels × output channels), on one core,
// against the one-core sgemm floor.
void BM_ConvolutionMultiply(benchmark::State& state) {
    const int m = int(state.range(0)), k = int(state.range(1)), n = int(state.range(2));
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> a(size_t(m) * size_t(k)), b(size_t(k) * size_t(n)), c(size_t(m) * size_t(n));
    std::vector<float> bias(static_cast<size_t>(n));
    for (float& x : a) x = value(random);
    for (float& x : b) x = value(random);
    for (float& x : bias) x = value(random);
    const PackedMatrix matrix(b.data(), k, n);
    const BusyClock clock;
    for (auto _ : state) {
        matrix.multiply(a.data(), size_t(k), m, c.data(), size_t(n), bias.data(), PackedMatrix::Activation::relu);
        benchmark::DoNotOptimize(c.data());
    }
    const double perBusyCore = 2.0 * m * k * n * double(state.iterations()) / clock.busySeconds() / 1e9;
    state.counters["GFLOPs_per_busy_core"] = perBusyCore;
    if (SgemmFloor::measured().oneCoreGflops > 0) state.counters["of_floor"] = perBusyCore / SgemmFloor::measured().oneCoreGflops;
}
BENCHMARK(BM_ConvolutionMultiply)
    ->Args({256 * 256, 16, 64})
    ->Args({256 * 256, 16, 16})
    ->Args({128 * 128, 24, 72})
    ->Args({128 * 128, 128, 80})
    ->Args({32 * 32, 88, 528})
    ->Unit(benchmark::kMillisecond);

// The packed multiply as the detector's 1×1 convolutions run it: one picture
// row (pixels × input channels × output channels) at a time, the rows of a
// 64-row strip in turn, into an output that stays in the core's cache.
void BM_RowMultiply(benchmark::State& state) {
    const int m = int(state.range(0)), k = int(state.range(1)), n = int(state.range(2));
    constexpr int strip = 64;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> a(size_t(strip) * size_t(m) * size_t(k)), b(size_t(k) * size_t(n)), c(size_t(m) * size_t(n));
    std::vector<float> bias(static_cast<size_t>(n));
    for (float& x : a) x = value(random);
    for (float& x : b) x = value(random);
    for (float& x : bias) x = value(random);
    const PackedMatrix matrix(b.data(), k, n);
    const BusyClock clock;
    for (auto _ : state) {
        for (int row = 0; row < strip; ++row)
            matrix.multiply(a.data() + size_t(row) * size_t(m) * size_t(k), size_t(k), m, c.data(), size_t(n), bias.data(),
                            PackedMatrix::Activation::relu);
        benchmark::DoNotOptimize(c.data());
    }
    const double perBusyCore = 2.0 * strip * m * k * n * double(state.iterations()) / clock.busySeconds() / 1e9;
    state.counters["GFLOPs_per_busy_core"] = perBusyCore;
    if (SgemmFloor::measured().oneCoreGflops > 0) state.counters["of_floor"] = perBusyCore / SgemmFloor::measured().oneCoreGflops;
}
BENCHMARK(BM_RowMultiply)
    ->Args({256, 16, 64})
    ->Args({256, 16, 16})
    ->Args({128, 24, 72})
    ->Args({128, 18, 64})
    ->Args({128, 72, 18})
    ->Args({128, 72, 24})
    ->Args({128, 128, 4})
    ->Unit(benchmark::kMicrosecond);

// Every core detecting pictures of its own, 8 pictures per core a round.
void BM_DetectAllCores(benchmark::State& state) {
    if (!detector()) return state.SkipWithError("no object detector in the build tree");
    const QImage picture = photo();
    const unsigned cores = ScanPool::shared().size();
    const size_t perRound = size_t(cores) * 8;
    (void)detector()->detect(picture);
    const int64_t before = detector()->multiplyAdds();
    (void)detector()->detect(picture);
    const double flops = 2.0 * double(detector()->multiplyAdds() - before);
    const BusyClock clock;
    for (auto _ : state) {
        std::atomic<size_t> next{0};
        ScanPool::shared().run(cores, [&](unsigned) {
            while (next.fetch_add(1) < perRound) benchmark::DoNotOptimize(detector()->detect(picture).size());
        });
    }
    const double pictures = double(state.iterations()) * double(perRound);
    state.counters["pictures_per_s"] = pictures / clock.wallSeconds();
    state.counters["busy_cores"] = clock.busySeconds() / clock.wallSeconds();
    const double perBusyCore = pictures * flops / clock.busySeconds() / 1e9;
    state.counters["GFLOPs_per_busy_core"] = perBusyCore;
    const SgemmFloor& floor = SgemmFloor::measured();
    if (floor.oneCoreGflops > 0) state.counters["of_floor"] = perBusyCore / floor.oneCoreGflops;
    state.counters["cores"] = double(cores);
    if (floor.allCoresGflops > 0) state.counters["of_all_core_floor"] = pictures * flops / clock.wallSeconds() / 1e9 / floor.allCoresGflops;
    // Per busy core against one core's sgemm of the same products (the
    // library's own threads split each small product and reach a fraction
    // of that: no floor).
    const SgemmFloor& shapes = SgemmFloor::detectorShapes();
    if (shapes.oneCoreGflops > 0) state.counters["of_shapes_floor"] = perBusyCore / shapes.oneCoreGflops;
    // And against sgemm run as the detector runs here: every core its own
    // picture's products at once, sharing the caches and memory likewise.
    if (shapes.eachCorePerBusyCore > 0) state.counters["of_each_core_shapes_floor"] = perBusyCore / shapes.eachCorePerBusyCore;
}
BENCHMARK(BM_DetectAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_VisualTags(benchmark::State& state) {
    if (!detector()) return state.SkipWithError("no object detector in the build tree");
    const QImage picture = photo();
    qsizetype tags = 0;
    for (auto _ : state) tags += VisionClassifier::tags(picture).size();
    benchmark::DoNotOptimize(tags);
    state.counters["pictures_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_VisualTags)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DetectAndEmbed(benchmark::State& state) {
    if (!detector()) return state.SkipWithError("no object detector in the build tree");
    if (!QFile::exists(samplePhoto)) return state.SkipWithError("no sample photo: install python3-skimage");
    static const BuiltinTextEmbedder hashing;
    static const std::unique_ptr<NeuralTextEmbedder> neural = []() -> std::unique_ptr<NeuralTextEmbedder> {
        const auto folder = TextModelFiles::locate();
        return folder ? std::make_unique<NeuralTextEmbedder>(*folder) : nullptr;
    }();
    const PictureEmbedder embedder([](const QString& wrapped) { return neural ? neural->embed(wrapped) : hashing.embed(wrapped); },
                                   detector());
    (void)embedder.embed(samplePhoto); // the class names' mean, made once per worker
    size_t made = 0;
    for (auto _ : state) made += std::get<std::vector<float>>(embedder.embed(samplePhoto)).size();
    benchmark::DoNotOptimize(made);
    state.counters["pictures_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
    state.SetLabel(neural ? "sentence encoder" : "hashing");
}
BENCHMARK(BM_DetectAndEmbed)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
