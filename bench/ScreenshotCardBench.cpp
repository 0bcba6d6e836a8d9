// The GUI thread's stall when the floating card shows a new 5120x2880
// screenshot given only by its file (the watcher's case): `show()` itself,
// with the decode and text recognition on the thread pool, against a floor
// of one memcpy of the decoded picture's bytes (what any hand-over costs).
// The target is 16 ms (one frame). Offscreen platform.
#include "capture/ScreenshotFloatingThumbnailController.h"
#include "capture/ScreenshotFloatingThumbnailPanel.h"
#include "capture/ScreenshotFloatingThumbnailState.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

const QString& bigScreenshot() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("Screenshot 5K.png"));
        QImage picture(5120, 2880, QImage::Format_RGB32);
        QPainter painter(&picture);
        for (int band = 0; band < 2880; band += 40) painter.fillRect(0, band, 5120, 40, QColor::fromHsv(band % 360, 90, 230));
        painter.end();
        picture.save(file);
        return file;
    }();
    return path;
}

void BM_CardShowStall(benchmark::State& state) {
    ScreenshotFloatingThumbnailController::Services services;
    services.isEnabled = [] { return true; };
    services.position = [] { return ScreenshotHUDPosition::bottomRightStacked; };
    services.nativeThumbnailEnabled = [] { return false; };
    services.decode = [](const QString& path) { return QImage(path); };
    services.recognizeText = [](const QString&) { return QString(); };
    services.isPermanent = [](const QString&) { return false; };
    services.recognitionAllowed = [] { return true; };
    services.screens = [] { return QList<ScreenshotFloatingThumbnailController::Screen>{{QRect(0, 0, 2560, 1440), QRect(0, 0, 2560, 1440)}}; };
    services.cursor = [] { return QPoint(); };
    services.reduceMotion = [] { return true; };
    services.actions.isStaged = [](const QString&) { return false; };
    services.actions.isPrivacyShieldActive = [] { return false; };
    services.actions.redactsText = [] { return false; };
    services.actions.blursPictures = [] { return false; };
    services.actions.strictCloaking = [] { return false; };
    ScreenshotFloatingThumbnailState cardState;
    ScreenshotFloatingThumbnailController controller(services, cardState);
    const QString path = bigScreenshot();
    for (auto _ : state) {
        controller.show(path);
        state.PauseTiming();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CardShowStall)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PictureCopyFloor(benchmark::State& state) {
    std::vector<char> from(std::size_t(5120) * 2880 * 4, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_PictureCopyFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
