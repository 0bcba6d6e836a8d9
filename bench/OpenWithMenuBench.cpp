// The "Open With" submenu with 200 applications that open the file: how long
// the GUI thread is held while the menu is built. The floor is the same
// lookup done in one blocking call (what a menu reading the desktop's
// associations while it is built would stall). The GUI thread's share is
// the fill itself plus putting the answer into the menu (the items); its
// ratio to the blocking lookup should stay far below 1.
#include "files/OpenWithMenu.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <benchmark/benchmark.h>
#include "WidgetBenchMain.h"

namespace {

QTemporaryDir* desktop = nullptr;

QString write(const QString& relative, const QByteArray& contents)
{
    const QString path = desktop->path() + u'/' + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(contents);
    return path;
}

// `count` desktop entries for plain text in a private data folder, and the
// environment pointing at it.
QString prepare(int count)
{
    static int prepared = -1;
    const QString file = desktop->path() + QStringLiteral("/notes.txt");
    if (prepared == count) return file;
    QDir(desktop->path() + QStringLiteral("/data")).removeRecursively();
    for (int i = 0; i < count; ++i)
        write(QStringLiteral("data/applications/editor-%1.desktop").arg(i),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Editor %1\nExec=editor-%1 %F\n"
                             "MimeType=text/plain;text/markdown;\n")
                  .arg(count - i)
                  .toUtf8());
    write(QStringLiteral("config/mimeapps.list"), "[Default Applications]\ntext/plain=editor-7.desktop;\n");
    write(QStringLiteral("notes.txt"), "plain words\n");
    prepared = count;
    return file;
}

void BM_OpenWithGuiThreadStall(benchmark::State& state)
{
    const QString file = prepare(int(state.range(0)));
    double guiNanoseconds = 0, lookupNanoseconds = 0;
    for (auto _ : state) {
        QMenu menu;
        std::atomic<qint64> lookupEnded{0};
        QElapsedTimer clock;
        OpenWithMenu::Services services;
        services.lookUp = [&](const QString& path) {
            auto found = OpenWithMenu::lookUp(path);
            lookupEnded = clock.nsecsElapsed();
            return found;
        };
        clock.start();
        OpenWithMenu::fill(menu, file, {file}, nullptr, services);
        guiNanoseconds += double(clock.nsecsElapsed());
        // The answer is put into the menu on the GUI thread: that share
        // counts too, measured from the worker's end to the menu's change.
        while (menu.property(OpenWithMenu::lookingUpProperty).toBool()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (lookupEnded == 0) QThread::usleep(50);
        }
        guiNanoseconds += double(clock.nsecsElapsed() - lookupEnded);
        if (menu.actions().size() < int(state.range(0)) + 2) state.SkipWithError("the menu lacks applications");

        // The floor: the same lookup, blocking.
        QElapsedTimer floor;
        floor.start();
        auto blocking = OpenWithMenu::lookUp(file);
        benchmark::DoNotOptimize(blocking);
        lookupNanoseconds += double(floor.nsecsElapsed());
    }
    const double n = double(state.iterations());
    state.counters["gui_us"] = guiNanoseconds / n / 1000;
    state.counters["blocking_lookup_us"] = lookupNanoseconds / n / 1000;
    state.counters["gui_over_blocking"] = guiNanoseconds / lookupNanoseconds;
}
BENCHMARK(BM_OpenWithGuiThreadStall)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [](QTemporaryDir& home) {
        desktop = &home;
        qputenv("XDG_CONFIG_DIRS", (home.path() + QStringLiteral("/no-config")).toUtf8());
    });
}
