// The object detector on one core: milliseconds per picture for the whole
// pass on a sample photo at the detector's input size (576×384 for the
// coffee photo of python3-skimage, a pattern without it), with the rate of
// its arithmetic, and the rate of its matrix products alone, the backbone's
// (its convolutions through Layers::Convolution: the patches read in place
// or copied at the edges, then PackedMatrix's kernel) and the transformer's
// (PackedMatrix::multiply at every shape of its pass), each against
// OpenBLAS's one-core sgemm at the very same shapes in the same run (the
// floor; of_floor is the ratio). The counters name both kernels. Needs the
// detector in the build tree (scripts/fetch-models.sh).
#include "worker/ObjectDetector.h"
#include "worker/PackedMatrix.h"
#include "worker/layers/Convolution.h"

#include <QFile>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cblas.h>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

extern "C" void openblas_set_num_threads(int);
extern "C" char* openblas_get_corename();

namespace {

const ObjectDetector* detector() {
    static const std::unique_ptr<ObjectDetector> instance = []() -> std::unique_ptr<ObjectDetector> {
        const QString folder = ObjectDetector::buildTreeFolder();
        if (!QFile::exists(folder + QStringLiteral("/model.safetensors"))) return nullptr;
        return std::make_unique<ObjectDetector>(folder);
    }();
    return instance.get();
}

// The photo as the detector takes it, or with another shorter side (the
// model's own preprocessing takes 800).
QImage photo(int shorterSide = ObjectDetector::inputSide) {
    QImage picture(QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/coffee.png"));
    if (picture.isNull()) {
        picture = QImage(600, 400, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    }
    if (shorterSide == ObjectDetector::inputSide) return ObjectDetector::scaledForInput(picture);
    return picture.convertToFormat(QImage::Format_RGB888)
        .scaled(picture.width() * shorterSide / picture.height(), shorterSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::vector<float> randoms(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> values(count);
    for (float& v : values) v = value(random);
    return values;
}

double seconds(const std::chrono::steady_clock::time_point& since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void nameKernels(benchmark::State& state) {
    state.SetLabel(std::string("ours: PackedMatrix ") + PackedMatrix::name(PackedMatrix::kernels()) + ", floor: OpenBLAS sgemm "
                   + openblas_get_corename() + " on one thread");
}

// OpenBLAS's sgemm on one thread over a list of products, each with
// operands of its own.
class Floor {
public:
    explicit Floor(const std::vector<DetectionTransformer::Product>& products) : m_products(products) {
        openblas_set_num_threads(1);
        unsigned seed = 1000;
        for (const auto& p : m_products) {
            m_a.push_back(randoms(size_t(p.m) * size_t(p.k), seed++));
            m_b.push_back(randoms(size_t(p.k) * size_t(p.n), seed++));
            m_c.emplace_back(size_t(p.m) * size_t(p.n));
        }
    }
    // Seconds of one pass over every product.
    double pass() {
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < m_products.size(); ++i) {
            const auto& p = m_products[i];
            cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, p.m, p.n, p.k, 1.0f, m_a[i].data(), p.k, m_b[i].data(), p.n, 0.0f,
                        m_c[i].data(), p.n);
        }
        benchmark::DoNotOptimize(m_c.back().data());
        return seconds(start);
    }

private:
    std::vector<DetectionTransformer::Product> m_products;
    std::vector<std::vector<float>> m_a, m_b, m_c;
};

// The whole pass on one core, at the detector's input size and at larger
// ones. Each round times one pass, then OpenBLAS over the pass's products
// (backbone and transformer) at their shapes; the best of each is kept (a
// shared machine only ever slows a round down). of_floor: the floor's
// time over the pass's, the share of sgemm's speed the whole pass reaches,
// everything that is no product (pooling, attention's softmax, norms,
// the patches at the edges) counted against it.
void BM_DetectOnePicture(benchmark::State& state) {
    if (!detector()) return state.SkipWithError("no object detector in the build tree");
    const QImage picture = photo(int(state.range(0)));
    const auto& model = detector()->model();
    Floor floor(model.products(picture.height(), picture.width()));
    (void)detector()->run(picture);
    (void)floor.pass();
    double best = 1e30, floorBest = 1e30;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(detector()->run(picture));
        best = std::min(best, seconds(start));
        floorBest = std::min(floorBest, floor.pass());
    }
    const double backbone = model.backboneFlops(picture.height(), picture.width());
    const double transformer = model.transformerFlops(picture.height(), picture.width());
    state.counters["ms_per_picture"] = best * 1e3;
    state.counters["floor_ms"] = floorBest * 1e3;
    state.counters["of_floor"] = floorBest / best;
    state.counters["backbone_GFLOP"] = backbone / 1e9;
    state.counters["transformer_GFLOP"] = transformer / 1e9;
    state.counters["GFLOPs"] = (backbone + transformer) / 1e9 / best;
    state.counters["input_width"] = picture.width();
    state.counters["input_height"] = picture.height();
    nameKernels(state);
}
BENCHMARK(BM_DetectOnePicture)->Arg(ObjectDetector::inputSide)->Arg(512)->Arg(800)->ArgNames({"side"})->Unit(benchmark::kMillisecond)
    ->UseRealTime()->MinTime(5.0);

// The backbone's convolutions at the input size (random filters of the
// same shapes) or the transformer's products, each round then OpenBLAS at
// the same shapes (M output rows, K, N); the best round of each is kept.
void BM_Products(benchmark::State& state) {
    if (!detector()) return state.SkipWithError("no object detector in the build tree");
    const bool backbone = state.range(0) == 0;
    const QImage picture = photo();
    struct Ours {
        DetectionTransformer::Product product;
        std::unique_ptr<Layers::Convolution> convolution; // the backbone's
        PackedMatrix matrix;                               // the transformer's
        std::vector<float> in, out;
    };
    std::vector<Ours> ours;
    double flops = 0;
    unsigned seed = 1;
    for (const auto& product : detector()->model().products(picture.height(), picture.width())) {
        if (product.backbone != backbone) continue;
        const int m = product.m, k = product.k, n = product.n;
        flops += 2.0 * m * double(k) * n;
        Ours one{product, nullptr, {}, {}, std::vector<float>(size_t(m) * size_t(n))};
        if (backbone) {
            const int in = k / (product.kernel * product.kernel);
            const Layers::Convolution::Shape shape{product.kernel, product.stride, product.kernel / 2, in, n};
            one.convolution = std::make_unique<Layers::Convolution>(shape, randoms(size_t(k) * size_t(n), seed++), std::span<const float>(),
                                                                    std::vector<float>());
            one.in = randoms(size_t(product.height) * size_t(product.width) * size_t(in), seed++);
        } else {
            one.matrix = PackedMatrix(randoms(size_t(k) * size_t(n), seed++).data(), k, n);
            one.in = randoms(size_t(m) * size_t(k), seed++);
        }
        ours.push_back(std::move(one));
    }
    const auto passOurs = [&] {
        for (Ours& one : ours) {
            const auto& p = one.product;
            if (one.convolution) one.convolution->apply(one.in.data(), p.height, p.width, one.out.data(), PackedMatrix::Activation::relu);
            else one.matrix.multiply(one.in.data(), size_t(p.k), p.m, one.out.data(), size_t(p.n));
        }
    };
    std::vector<DetectionTransformer::Product> shapes;
    for (const Ours& one : ours) shapes.push_back(one.product);
    Floor floor(shapes);
    // Rounds of ours then the floor, the best of each kept.
    const auto timeOurs = [&] {
        const auto start = std::chrono::steady_clock::now();
        passOurs();
        return seconds(start);
    };
    (void)timeOurs();
    (void)floor.pass();
    double oursSeconds = 1e30, floorSeconds = 1e30;
    for (auto _ : state) {
        oursSeconds = std::min(oursSeconds, timeOurs());
        floorSeconds = std::min(floorSeconds, floor.pass());
    }
    const double oursRate = flops / oursSeconds / 1e9, floorRate = flops / floorSeconds / 1e9;
    state.counters["GFLOP_per_pass"] = flops / 1e9;
    state.counters["GFLOPs"] = oursRate;
    state.counters["floor_GFLOPs"] = floorRate;
    state.counters["of_floor"] = oursRate / floorRate;
    nameKernels(state);
}
BENCHMARK(BM_Products)->Arg(0)->Arg(1)->ArgNames({"transformer"})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
