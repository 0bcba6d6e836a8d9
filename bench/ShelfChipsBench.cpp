// The staging shelf's bar while 50 picture chips load: the worst stall of
// the GUI thread (a 5 ms heartbeat timer; a stall is the longest gap between
// its ticks beyond its period) from the bar's creation until every chip has
// its thumbnail, with the real thumbnail service over 50 PNG files of
// 1600 x 1200 and a text recogniser that takes 30 ms per picture off the GUI
// thread. Also the time until all thumbnails are in, and until all 50
// recognitions have come back through the chips' one queue.
#include "components/Thumbnails.h"
#include "shelf/ChipTextRecognition.h"
#include "shelf/StagedFileChipModel.h"
#include "shelf/StagingShelfModel.h"
#include "shelf/StagingShelfStore.h"
#include "shelf/StagingShelfView.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "WidgetBenchMain.h"

namespace {

constexpr int chipCount = 50;

QStringList makePictures(const QTemporaryDir& dir)
{
    QStringList paths;
    for (int i = 0; i < chipCount; ++i) {
        QImage image(1600, 1200, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 7 % 360, 160, 200));
        QPainter(&image).fillRect(200 + i * 10, 300, 400, 300, Qt::white);
        const QString path = dir.filePath(QStringLiteral("picture-%1.png").arg(i));
        image.save(path);
        paths << path;
    }
    return paths;
}

void BM_FiftyPictureChipsLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    const QStringList paths = makePictures(dir);
    double worstStall = 0, thumbnails = 0, recognitions = 0, creation = 0, modelsOnly = 0;
    for (auto _ : state) {
        Thumbnails::shared().fullReset();
        StagingShelfStore shelf;
        for (const QString& path : paths) shelf.stage(path);
        StagingShelfServices services;
        services.shelf = &shelf;
        services.recognise = [](const QString&) {
            QThread::msleep(30);
            return QStringLiteral("text");
        };
        services.findMailComposer = [] { return false; };

        QElapsedTimer clock;
        clock.start();
        {
            // The models alone (their loads start), for comparison.
            const qint64 start = clock.nsecsElapsed();
            StagingShelfModel models(services, false, {});
            modelsOnly = std::max(modelsOnly, (clock.nsecsElapsed() - start) / 1e6);
        }
        qint64 lastTick = 0;
        qint64 worst = 0;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - lastTick - 5'000'000);
            lastTick = now;
        });
        heartbeat.start(5);
        lastTick = clock.nsecsElapsed();
        Thumbnails::shared().fullReset();
        const qint64 before = clock.nsecsElapsed();
        StagingShelfView view(services, false, {});
        view.resize(view.sizeHint());
        view.show();
        creation = std::max(creation, (clock.nsecsElapsed() - before) / 1e6);
        auto count = [&](auto has) {
            int n = 0;
            for (StagedFileChipModel* chip : view.model().chips()) n += has(chip) ? 1 : 0;
            return n;
        };
        while (count([](StagedFileChipModel* c) { return !c->thumbnail().isNull(); }) < chipCount
               && clock.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        thumbnails = clock.nsecsElapsed() / 1e6;
        while (count([](StagedFileChipModel* c) { return c->ocrText().has_value(); }) < chipCount
               && clock.elapsed() < 120'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        recognitions = clock.nsecsElapsed() / 1e6;
        worstStall = std::max(worstStall, worst / 1e6);
    }
    state.counters["worst_stall_ms"] = worstStall;
    state.counters["bar_creation_ms"] = creation;
    state.counters["models_only_ms"] = modelsOnly;
    state.counters["all_thumbnails_ms"] = thumbnails;
    state.counters["all_text_ms"] = recognitions;
    state.counters["thumbnail_ms_per_chip"] = thumbnails / chipCount;
}
BENCHMARK(BM_FiftyPictureChipsLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
