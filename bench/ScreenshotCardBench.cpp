// The GUI thread's stall when the floating card shows a new 5120x2880
// screenshot given only by its file (the watcher's case): `show()` itself,
// with the decode and text recognition on the thread pool, against a floor
// of one memcpy of the decoded picture's bytes (what any hand-over costs).
// The target is 16 ms (one frame). And the whole way of a new screenshot: a
// PNG of 2560x1440 written into the watched folder, the real inotify stream
// (latency 0.3 s), the watcher's batch filter and the card with its decode
// on the pool, until the card holds the picture (target 0.6 s; text
// recognition off), against the floors of the stream's latency plus one
// decode of the same PNG. Offscreen platform; settings in a temporary home.
#include "capture/ScreenshotFloatingThumbnailController.h"
#include "capture/ScreenshotFloatingThumbnailPanel.h"
#include "capture/ScreenshotFloatingThumbnailState.h"
#include "capture/ScreenshotWatcher.h"
#include "prefs/GeneralPreferences.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

ScreenshotFloatingThumbnailController::Services cardServices() {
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
    return services;
}

void BM_CardShowStall(benchmark::State& state) {
    ScreenshotFloatingThumbnailState cardState;
    ScreenshotFloatingThumbnailController controller(cardServices(), cardState);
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

// A 2560x1440 screenshot's PNG bytes, made once.
const QByteArray& screenshotPNG() {
    static const QByteArray bytes = [] {
        QImage picture(2560, 1440, QImage::Format_RGB32);
        QPainter painter(&picture);
        for (int band = 0; band < 1440; band += 24) painter.fillRect(0, band, 2560, 24, QColor::fromHsv(band % 360, 70, 235));
        painter.drawText(100, 100, QStringLiteral("A window with some text"));
        painter.end();
        QByteArray made;
        QBuffer buffer(&made);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return made;
    }();
    return bytes;
}

void BM_WatchToCard(benchmark::State& state) {
    static QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Pictures/Screenshots"));
    QDir().mkpath(folder);
    GeneralPreferences::setScreenshotHUDTrigger(ScreenshotHUDTrigger::allScreenshots);
    GeneralPreferences::setShowScreenshotFloatingHUD(true);
    GeneralPreferences::setScreenshotAutoTrashEnabled(false);
    ScreenshotFloatingThumbnailController::Services card = cardServices();
    card.decode = [](const QString& path) { return QImage(path); };
    ScreenshotFloatingThumbnailState cardState;
    ScreenshotFloatingThumbnailController controller(card, cardState);
    ScreenshotServices services = ScreenshotServices::standard();
    services.screenshotDirectory = [folder] { return folder; };
    services.isSafeDirectory = [](const QString&) { return true; };
    services.isSuppressed = [](const QString&) { return false; };
    services.origins = nullptr;
    services.isPrivacyShieldActive = [] { return false; };
    services.autoStageScreenshots = [] { return false; };
    services.stage = [](const ResultRow&) {};
    services.unstage = [](const QString&) {};
    services.showCard = [&controller](const QString& path) { controller.show(path); };
    services.clipboardUsable = [] { return false; };
    ScreenshotWatcher watcher(services);
    watcher.start();
    if (!watcher.isMonitoring()) {
        state.SkipWithError("the folder stream did not start");
        return;
    }
    const QByteArray& png = screenshotPNG();
    int index = 0;
    double worst = 0;
    for (auto _ : state) {
        const QString path = folder + QStringLiteral("/Screenshot from 2024-05-01 14-03-%1.png").arg(index++ % 60, 2, 10, QLatin1Char('0'));
        QFile::remove(path);
        QElapsedTimer taken;
        taken.start();
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(png);
        file.close();
        QElapsedTimer deadline;
        deadline.start();
        while ((cardState.imageURL() != path || cardState.image().isNull()) && deadline.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        const double seconds = double(taken.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds * 1000);
        // The same path counts once a minute; each run takes a new name.
        state.PauseTiming();
        controller.hide(false, {});
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
    state.counters["stream_latency_ms"] = services.latencySeconds * 1000;
}
BENCHMARK(BM_WatchToCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The floor besides the stream's latency: one decode of the same PNG.
void BM_ScreenshotDecodeFloor(benchmark::State& state) {
    const QByteArray& png = screenshotPNG();
    for (auto _ : state) {
        QImage decoded = QImage::fromData(png, "PNG");
        benchmark::DoNotOptimize(decoded.bits());
    }
}
BENCHMARK(BM_ScreenshotDecodeFloor)->Unit(benchmark::kMillisecond);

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
    // The card's preferences go to a home of the benchmark's own.
    static QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
