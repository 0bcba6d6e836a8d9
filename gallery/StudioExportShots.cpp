// `tallowmere-studio-export-shots OUTDIR`: photographs the moment studio page
// with its export side, light and dark: while a highlight reel exports (the
// footer's progress and Cancel, the drawer's export cards with the reel's
// scope) and with the more-actions menu open over the page. The clips are
// made by ffmpeg in a scratch folder; with the footer's export menu open under
// the split button; and with the settings drawer halfway in from the trailing
// edge. Writes studio-exporting-, studio-more-menu-, studio-export-menu- and
// studio-drawer-sliding-<light|dark>.png.
#include "Platform/UserDefaults.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "media/MomentStudioExportSide.h"
#include "media/MomentStudioFooter.h"
#include "media/MomentStudioMoreMenu.h"
#include "media/MomentStudioState.h"
#include "media/MomentStudioView.h"
#include "components/WorkflowInspectorDrawer.h"
#include "media/VideoExporter.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QTextStream>
#include <QToolButton>

namespace {

void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

template <class Condition>
bool waitFor(Condition done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool makeVideo(const QString& path, int seconds, const QString& source) {
    QProcess ffmpeg;
    ffmpeg.setProgram(QStringLiteral("ffmpeg"));
    ffmpeg.setArguments({"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                         QStringLiteral("%1=size=1280x720:rate=30:duration=%2").arg(source).arg(seconds), "-f", "lavfi", "-i",
                         QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-c:v", "libx264", "-preset",
                         "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path});
    ffmpeg.setStandardInputFile(QProcess::nullDevice());
    ffmpeg.start();
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

QList<TimelineClip> clips(const QStringList& paths) {
    QList<TimelineClip> list;
    const double lengths[] = {30, 12, 18};
    for (int i = 0; i < paths.size(); ++i)
        list << TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(paths[i]), QFileInfo(paths[i]).fileName(), 0,
                             lengths[i % 3]);
    return list;
}

// Opens `menu` at `at` (window coordinates) and photographs the window with
// the menu drawn over it (the menu is a window of its own).
QImage withMenu(QMainWindow& window, QMenu* menu, const QPoint& at) {
    menu->popup(window.mapToGlobal(at));
    settle(400);
    QImage picture = window.grab().toImage();
    {
        QPainter painter(&picture);
        painter.drawImage(window.mapFromGlobal(menu->pos()), menu->grab().toImage());
    }
    menu->hide();
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "1");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-studio-export-shots OUTDIR\n";
        return 2;
    }
    const QString out = app.arguments()[1];
    TempFolder scratch{QStringLiteral("tallowmere-shots")};
    if (!QDir().mkpath(out)) {
        QTextStream(stderr) << "tallowmere-studio-export-shots: cannot create " << out << "\n";
        return 1;
    }
    const QString footage = scratch.file(QStringLiteral("Footage"));
    const QString exports = scratch.file(QStringLiteral("Summit exports"));
    QDir().mkpath(footage);
    QDir().mkpath(exports);
    const QStringList paths{footage + QStringLiteral("/Summit approach.mp4"), footage + QStringLiteral("/Ridge walk.mp4"),
                            footage + QStringLiteral("/Camp at dusk.mp4")};
    const QStringList sources{QStringLiteral("testsrc2"), QStringLiteral("smptebars"), QStringLiteral("testsrc")};
    for (int i = 0; i < paths.size(); ++i)
        if (!makeVideo(paths[i], i == 0 ? 30 : 18, sources[i])) {
            QTextStream(stderr) << "tallowmere-studio-export-shots: ffmpeg could not make " << paths[i] << "\n";
            return 1;
        }
    // The Qt palette follows the appearance, as in the application.
    ApplicationAppearance::follow(PlatformFlags::shared());
    UserDefaults defaults(QStringLiteral("StudioExportShots"), scratch.file(QStringLiteral("defaults")));

    int written = 0, wanted = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        const auto save = [&](const QImage& image, const QString& state) {
            ++wanted;
            written += image.save(QStringLiteral("%1/studio-%2-%3.png").arg(out, state, suffix));
        };
        QCursor::setPos(0, 0);

        // While a reel exports.
        {
            QMainWindow window;
            auto* page = new MomentStudioView({}, StudioPageCallbacks{}, false, false, &defaults);
            window.setCentralWidget(page);
            MomentStudioExportSide& side = MomentStudioExportSide::attach(*page);
            page->state().exporter().setScratchFolder(scratch.file(QStringLiteral("scratch")));
            QDir().mkpath(scratch.file(QStringLiteral("scratch")));
            page->state().setExportDestination(exports);
            window.resize(1280, 800);
            window.show();
            page->state().appendStagedClips(clips(paths));
            page->state().setBatchMode(BatchAssemblyMode::stitchedReel);
            page->state().setSequenceName(QStringLiteral("Summit Highlights"));
            page->state().setNormalizeAudio(true);
            settle(1500);
            side.run(MomentStudioMenus::Action::exportDefault);
            waitFor([&] {
                const ExportStatus& s = page->state().exporter().status();
                return s.kind == ExportStatus::Kind::exporting && s.progress >= 0.1;
            }, 60000);
            settle(100);
            save(window.grab().toImage(), QStringLiteral("exporting"));
            page->state().exporter().cancel();
            settle(300);
        }

        // The more-actions menu open over the page, the footer's export menu, the drawer sliding in.
        {
            QMainWindow window;
            auto* page = new MomentStudioView({}, StudioPageCallbacks{}, false, false, &defaults);
            window.setCentralWidget(page);
            MomentStudioExportSide& side = MomentStudioExportSide::attach(*page);
            page->state().setExportDestination(exports);
            window.resize(1280, 800);
            window.show();
            page->state().appendStagedClips(clips(paths));
            // An earlier export brings the footer's Reveal Export.
            page->state().setLastExportedURL(QDir(exports).filePath(QStringLiteral("Summit Highlights.mp4")));
            settle(1500);
            MomentStudioMoreMenu* button = side.moreMenu();
            button->rebuildMenu();
            QMenu* menu = button->pullDown();
            const QPoint below = button->mapTo(&window, QPoint(button->width() - menu->sizeHint().width(), button->height() + 4));
            save(withMenu(window, menu, below), QStringLiteral("more-menu"));
            settle(300);

            // The footer's export menu, opened by the split button's arrow.
            QToolButton* split = side.footer()->exportButton();
            QMenu* exportMenu = split->menu();
            Q_EMIT exportMenu->aboutToShow();  // fills it, as opening it does
            const QSize size = exportMenu->sizeHint();
            const QPoint above = split->mapTo(&window, QPoint(split->width() - size.width(), -size.height() - 4));
            save(withMenu(window, exportMenu, above), QStringLiteral("export-menu"));

            // The settings drawer on its way in from the trailing edge (full motion).
            page->state().setShowInspector(false);
            settle(800);
            PlatformFlags::shared().setReduceMotion(false);
            page->state().setShowInspector(true);
            QWidget* drawer = page->drawer();
            const int full = drawer->sizeHint().width();
            waitFor([&] { return drawer->width() >= full * 2 / 5; }, 5000);
            save(window.grab().toImage(), QStringLiteral("drawer-sliding"));
            PlatformFlags::shared().setReduceMotion(true);
            settle(400);
        }
    }
    QTextStream(stdout) << written << " of " << wanted << " pictures written to " << out << "\n";
    return written == wanted ? 0 : 1;
}
