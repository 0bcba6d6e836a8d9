// The quick action menu of one picture row (about 25 actions and the tag dots,
// whose file tags are read afresh for each menu): made and shown over a
// panel-sized host until its first frame is painted (open_ms), and one Down
// key taken as the panel takes it (the key map's move, posted as the menu's
// move notification) and the updates it posted painted (step_us; step_key_us
// is its part before any paint). Then the GUI
// thread's worst stall, seen by a 5 ms heartbeat timer, while "Duplicate"
// copies a large file and while "Set Desktop Picture" hands over a large
// JPEG, beside the same heartbeat idle for as long (the machine's own noise).
#include "WidgetBenchMain.h"

#include "QuickActionsFixture.h"

#include "documents/DesktopPictureManager.h"
#include "panel/PanelKeyMap.h"
#include "panel/PanelKeyPress.h"
#include "prefs/CoreNotifications.h"
#include "quickactions/QuickActionList.h"
#include "quickactions/QuickActionMenuView.h"
#include "tags/FinderTag.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// A panel stand-in that turns its keys into the menu's notifications the way
// the search panel does while the menu is open.
class KeyHost : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        PanelKeyState state;
        state.quickActionMenuOpen = true;
        const PanelKeyOutcome outcome = PanelKeyMap::handle(PanelKeyPress::from(*event), state);
        if (outcome.command == PanelCommand::quickActionMenuMove)
            NotificationCenter::defaultCenter().post(QuickActionMenu::moveNotification,
                                                     {{CoreNotifications::objectKey, outcome.argument}});
        event->setAccepted(outcome.consumed);
    }
};

struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// A picture carrying two tags, so the tag dots find something to show.
QString taggedPicture(const QuickRig& rig)
{
    const QString path = rig.temp.file(QStringLiteral("Photos/harbour.jpg"));
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(path, "JPEG");
    try {
        FinderTag::addTag(QStringLiteral("Red"), std::nullopt, path);
        FinderTag::addTag(QStringLiteral("Blue"), std::nullopt, path);
    } catch (const std::exception&) {
        // A file system without extended attributes: the dots read no tags.
    }
    return path;
}

void QuickActionMenuOpenAndStep(benchmark::State& state)
{
    QuickRig rig;
    const ResultRow row = quickRow(taggedPicture(rig), FileKind::image);
    KeyHost host;
    host.resize(780, 520);
    host.show();
    QImage frame(host.size(), QImage::Format_ARGB32_Premultiplied);

    double openTotal = 0;
    for (auto _ : state) {
        FinderTag::invalidateTagCache(row.url);
        QElapsedTimer clock;
        clock.start();
        QuickActionMenuView view(rig.menu(row), &host);
        view.show();
        view.render(&frame);
        openTotal += double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const auto items = rig.menu(row).flatItems();

    // One arrow step: the key through the panel's key map, then the updates
    // it posted painted into the window's backing store (what changed only).
    QuickActionMenuView view(rig.menu(row), &host);
    view.show();
    view.render(&frame);
    PaintCounter paints;
    view.list()->installEventFilter(&paints);
    const int steps = 2000;
    QElapsedTimer clock;
    double stepTotal = 0, keyTotal = 0;
    for (int i = 0; i < steps; ++i) {
        // Back to the top before the list's end, where Down stops moving.
        if (view.menu().selectedActionID() == items.back().id) view.menu().appear();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        clock.start();
        QApplication::sendEvent(&host, &down);
        keyTotal += double(clock.nsecsElapsed()) / 1e3;
        QCoreApplication::sendPostedEvents();
        stepTotal += double(clock.nsecsElapsed()) / 1e3;
    }
    state.counters["items"] = double(items.size());
    state.counters["tag_dots"] = double(FinderTag::allCases().size());
    state.counters["list_paints_per_step"] = double(paints.count) / steps;
    state.counters["open_ms"] = openTotal / double(state.iterations());
    state.counters["step_us"] = stepTotal / steps;
    // Of the step: the key taken and the menu moved, before any paint.
    state.counters["step_key_us"] = keyTotal / steps;
}
BENCHMARK(QuickActionMenuOpenAndStep)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// Gaps between beats of a 5 ms timer while the event loop runs until `done`
// says so (or `limit` ms pass): the worst gap, in milliseconds.
double worstGap(const std::function<void()>& start, const std::function<bool()>& done, int limit, qint64* elapsed)
{
    double worst = 0;
    QElapsedTimer beat;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    QEventLoop loop;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        worst = std::max(worst, double(beat.nsecsElapsed()) / 1e6);
        beat.restart();
        if (done()) loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    beat.start();
    heartbeat.start();
    if (start) start();
    loop.exec();
    if (elapsed) *elapsed = clock.nsecsElapsed();
    return worst;
}

void runItem(const QuickActionMenu& menu, const QString& id)
{
    for (const QuickActionItem& item : menu.flatItems())
        if (item.id == id) return item.action();
}

// Written with real bytes, not a hole, so the copy reads and writes them all.
// 256 MiB keeps the disk's share modest; a bigger file only lengthens the copy.
constexpr qint64 copyBytes = qint64(256) << 20;

bool writeFilled(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    std::mt19937 random(7);
    for (char& byte : block) byte = char(random());
    for (qint64 written = 0; written < bytes; written += block.size())
        if (file.write(block) != block.size()) return false;
    return file.flush();
}

void QuickActionDuplicateHeartbeat(benchmark::State& state)
{
    QuickRig rig;
    const QString path = rig.temp.file(QStringLiteral("footage.bin"));
    if (!writeFilled(path, copyBytes)) {
        state.SkipWithError("cannot write the 256 MiB file");
        return;
    }
    const ResultRow row = quickRow(path, FileKind::doc);
    double worst = 0;
    qint64 elapsed = 0;
    for (auto _ : state) {
        const int before = rig.finished;
        worst = worstGap([&] { runItem(rig.menu(row), QStringLiteral("duplicate")); },
                         [&] { return rig.finished > before; }, 120'000, &elapsed);
        if (rig.finished == before || !rig.lastMessage().startsWith(QStringLiteral("Duplicated"))) {
            state.SkipWithError(("the copy did not report: " + rig.lastMessage()).toStdString().c_str());
            return;
        }
    }
    const double idle = worstGap({}, [] { return false; }, int(elapsed / 1'000'000), nullptr);
    state.counters["copy_ms"] = double(elapsed) / 1e6;
    state.counters["worst_stall_ms"] = worst;
    state.counters["idle_worst_stall_ms"] = idle;
}
BENCHMARK(QuickActionDuplicateHeartbeat)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Set Desktop Picture" on a 6000 x 4000 JPEG. No desktop runs here, so the
// desktop's own commands go to a runner that answers at once; the rest (the
// check of the picture, the commands for it, the toast) is the real path.
void QuickActionDesktopPictureHeartbeat(benchmark::State& state)
{
    QuickRig rig;
    const QString path = rig.temp.file(QStringLiteral("panorama.jpg"));
    // Noise, so the JPEG is as large as a camera's.
    QImage picture(6000, 4000, QImage::Format_RGB32);
    std::mt19937 random(11);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) line[x] = 0xff000000u | (random() & 0xffffffu);
    }
    if (!picture.save(path, "JPEG", 95)) {
        state.SkipWithError("cannot write the JPEG");
        return;
    }
    QuickActionServices services = rig.services();
    services.setDesktopPicture = [](const QString& picturePath) {
        DesktopPictureManager::setDesktopPicture(picturePath, DesktopBackground::Desktop::gnome,
                                                 [](const DesktopBackground::Call&) { return DesktopBackground::Outcome{}; });
    };
    const ResultRow row = quickRow(path, FileKind::image);
    const QuickActionMenu menu(row, false, 400, [] {}, {}, {}, {}, {}, services);
    const auto items = menu.flatItems();
    if (std::none_of(items.begin(), items.end(), [](const QuickActionItem& item) { return item.id == "desktopPic"; })) {
        state.SkipWithError("the menu offers no Set Desktop Picture for a JPEG");
        return;
    }
    double worst = 0;
    qint64 elapsed = 0;
    for (auto _ : state) {
        const int before = rig.finished;
        worst = worstGap([&] { runItem(menu, QStringLiteral("desktopPic")); }, [&] { return rig.finished > before; },
                         30'000, &elapsed);
        if (rig.lastMessage() != QStringLiteral("Desktop picture updated")) {
            state.SkipWithError(("the desktop picture did not report: " + rig.lastMessage()).toStdString().c_str());
            return;
        }
    }
    state.counters["set_ms"] = double(elapsed) / 1e6;
    state.counters["worst_stall_ms"] = worst;
    state.counters["jpeg_MiB"] = double(QFileInfo(path).size()) / double(1 << 20);
}
BENCHMARK(QuickActionDesktopPictureHeartbeat)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
