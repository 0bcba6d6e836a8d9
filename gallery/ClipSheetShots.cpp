// `tallowmere-clip-sheet-shots OUTDIR`: photographs the Cut Clip sheet (a
// video, a sound, loading, a preview that cannot load, playing, paused with
// sound muted and looping off, saving, saved, failed) and the trim timeline (1x, zoomed
// 6x while a handle is dragged, a sound) in light and dark, writing
// clip-sheet-<state>-<light|dark>.png and timeline-<state>-<light|dark>.png.
// The media are made by ffmpeg in a scratch folder.
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "media/ExportClipSheet.h"
#include "media/TrimTimelineView.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTextStream>
#include <functional>

namespace {

// Builds the sheet and the timeline in one state after another, and saves a picture of each
// through Qt's own widget rendering. The main function points the settings and cache folders at a
// scratch folder, then snapshot makes the media once and goes through all states for each
// appearance. Loading, playback and export advance only while events are processed, so the helpers
// wait by running the event loop instead of sleeping. Each state has its own block, so its widget
// is destroyed before the next one is built.
void settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Polls the condition between rounds of events and asks it once more at the end, so the result is
// the state at return, even after a timeout.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

bool ffmpeg(const QStringList& arguments) {
    QProcess process;
    // The arguments go over as a list without a shell, so paths with spaces, such as the
    // podcast's, need no quoting.
    process.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + arguments);
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

QImage grab(QWidget& widget, int wait = 150) {
    // Must be set before show: the widget is then laid out and painted as a visible one, but no
    // window appears.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    // With a wait of 0 the loop in settle does not run at all, so the widget is grabbed before any
    // further event reaches it.
    settle(wait);
    return widget.grab().toImage();
}

int snapshot(const QString& out, const QString& scratch) {
    const QString movies = scratch + QStringLiteral("/Videos");
    QDir().mkpath(movies);
    const QString interview = scratch + QStringLiteral("/Interview.mp4");
    const QString podcast = scratch + QStringLiteral("/Podcast Episode 12.m4a");
    const QString longer = scratch + QStringLiteral("/Lecture.mp4");
    // The commas inside mod and gt are escaped because ffmpeg would otherwise read them as
    // separators between filters. The gt factor is 0 or 1 and silences the first second of every
    // four: at t = 0.5 it is 0, at t = 2 it is 1.
    ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25:duration=20", "-f", "lavfi", "-i",
            "aevalsrc=0.3*sin(2*PI*220*t)*gt(mod(t\\,4)\\,1):s=48000:d=20", "-c:v", "libx264", "-preset", "ultrafast",
            "-c:a", "aac", "-shortest", interview});
    // The same gating with other numbers: 1.2 s of silence, then 3.8 s of tone, over 60 s.
    ffmpeg({"-f", "lavfi", "-i", "aevalsrc=0.4*sin(2*PI*180*t)*gt(mod(t\\,5)\\,1.2):s=48000:d=60", "-c:a", "aac", podcast});
    ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=40", "-c:v", "libx264", "-preset",
            "ultrafast", longer});
    int written = 0;
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // The appearance is set in all three places before this pass builds its first widget.
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);  // the sheet takes the application's palette
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Counts only files that were really written. Twelve pictures per appearance make 24 for a
        // complete run.
        const auto save = [&](const QString& name, const QImage& image) {
            if (image.save(out + u'/' + name + u'-' + suffix + QStringLiteral(".png"))) ++written;
        };
        const auto loaded = [](ExportClipSheet& sheet) {
            waitUntil([&] { return sheet.isLoaded(); });
        };
        {
            ExportClipSheet sheet(interview, QStringLiteral("Interview.mp4"), 4.2, 9.8, nullptr, movies);
            loaded(sheet);
            save(QStringLiteral("clip-sheet-video"), grab(sheet, 300));
        }
        {
            // Loading: before the preview's facts are in.
            ExportClipSheet sheet(interview, QStringLiteral("Interview.mp4"), 4.2, 9.8, nullptr, movies);
            // A wait of 0 keeps the load from progressing between show and grab.
            save(QStringLiteral("clip-sheet-loading"), grab(sheet, 0));
            // Lets the load finish before the sheet is destroyed at the end of the block.
            loaded(sheet);
        }
        {
            // No file of this name is ever made, so the preview has nothing to open.
            ExportClipSheet sheet(scratch + QStringLiteral("/Gone.mp4"), QStringLiteral("Gone.mp4"), 4.2, 9.8, nullptr, movies);
            loaded(sheet);
            save(QStringLiteral("clip-sheet-preview-failed"), grab(sheet, 150));
        }
        {
            // Playing, the pointer elsewhere: the round button is gone and the playhead moves.
            ExportClipSheet sheet(interview, QStringLiteral("Interview.mp4"), 4.2, 9.8, nullptr, movies);
            loaded(sheet);
            sheet.show();
            sheet.model().togglePlay();
            // 6.5 s lies inside the chosen range of 4.2 to 9.8 s, so the playhead is caught well
            // away from both ends.
            waitUntil([&] { return sheet.model().previewPlayer().currentTime() > 6.5; }, 30000);
            save(QStringLiteral("clip-sheet-playing"), grab(sheet, 50));
            sheet.model().togglePlay();
        }
        {
            // Paused part-way with the sound muted and looping off.
            ExportClipSheet sheet(interview, QStringLiteral("Interview.mp4"), 4.2, 9.8, nullptr, movies);
            loaded(sheet);
            sheet.show();
            sheet.model().toggleMute();
            sheet.model().toggleLoop();
            // The position is a share of the whole 20 s file, not of the chosen range: 7.3 / 20 =
            // 0.365.
            sheet.model().scrubStrip(7.3 / 20);
            save(QStringLiteral("clip-sheet-paused-muted"), grab(sheet, 600));
        }
        {
            ExportClipSheet sheet(podcast, QStringLiteral("Podcast Episode 12.m4a"), 12, 27.5, nullptr, movies);
            loaded(sheet);
            save(QStringLiteral("clip-sheet-audio"), grab(sheet, 300));
        }
        {
            ExportClipSheet sheet(longer, QStringLiteral("Lecture.mp4"), 0, 40, nullptr, movies);
            loaded(sheet);
            // Exports all 40 s of the largest video, which leaves time to catch the export while
            // it is still running.
            sheet.model().startExport();
            // Both conditions are needed: the export must be under way and its progress must have
            // passed 0.05, so that the picture shows some of it done.
            waitUntil([&] {
                return sheet.model().exporter().status().kind == ExportStatus::Kind::exporting &&
                       sheet.model().exporter().status().progress > 0.05;
            });
            save(QStringLiteral("clip-sheet-exporting"), grab(sheet, 100));
            sheet.model().exporter().cancel();
            // The condition is never true, so this is a plain pause of 300 ms in which events
            // still run and the cancelled export can wind down before the sheet goes.
            waitUntil([] { return false; }, 300);
        }
        {
            // One second of video keeps the wait for the finished export short.
            ExportClipSheet sheet(interview, QStringLiteral("Interview.mp4"), 2, 3, nullptr, movies);
            loaded(sheet);
            sheet.model().startExport();
            waitUntil([&] { return sheet.model().phase() == ClipExportSheetModel::Phase::success; });
            save(QStringLiteral("clip-sheet-success"), grab(sheet, 150));
        }
        {
            const QString gone = scratch + QStringLiteral("/Moved Away.mp4");
            // Works on a copy because the file is deleted below, while the other states and the
            // second appearance still need the interview. That deletion also clears the way for
            // the next pass, as QFile::copy does not overwrite.
            QFile::copy(interview, gone);
            ExportClipSheet sheet(gone, QStringLiteral("Moved Away.mp4"), 1, 4, nullptr, movies);
            loaded(sheet);
            // Removed only after loading, so the sheet has a working preview and it is the export
            // that finds its source gone.
            QFile::remove(gone);
            sheet.model().startExport();
            waitUntil([&] { return sheet.model().phase() == ClipExportSheetModel::Phase::failed; });
            save(QStringLiteral("clip-sheet-failed"), grab(sheet, 150));
        }
        // The timeline on its own.
        const auto timeline = [&](const QString& path, bool audio, double duration) {
            // The view has no parent, so the caller owns it; both callers put it in a unique_ptr.
            auto* view = new TrimTimelineView;
            view->resize(560, TrimTimelineView::canvasHeight + TrimTimelineView::readoutHeight);
            view->setTotalDuration(duration);
            // The marks scale with the length: 20 s gives a range of 4 to 11 s with the playhead
            // at 6 s, 60 s gives 12 to 33 s with the playhead at 18 s.
            view->setRange(duration * 0.2, duration * 0.55);
            view->setCurrentTime(duration * 0.3);
            view->setSnapToSpeech(true);
            view->setSource(path, audio);
            waitUntil([&] { return !view->isLoading(); });
            return view;
        };
        {
            std::unique_ptr<TrimTimelineView> view(timeline(interview, false, 20));
            save(QStringLiteral("timeline-1x"), grab(*view));
            view->zoomTo(6, 150);
            view->setRange(4, 11);
            // Read after the zoom and the new range, since both decide where the end handle lies.
            const TrimTimelineGeometry g = view->geometry();
            // endX counts from the start of the zoomed strip; taking off the scroll offset gives
            // the position within the view, which mouse events use.
            const QPointF down(g.endX() - view->model().scrollOffsetX, 60);
            QMouseEvent press(QEvent::MouseButtonPress, down, view->mapToGlobal(down), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(view.get(), &press);
            const QPointF to = down - QPointF(60, 0);
            // A move names no button as its cause but lists the left one as held, which is how Qt
            // reports a drag.
            QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view.get(), &move);
            // Taken before the release, so the handle is still held in the picture.
            save(QStringLiteral("timeline-6x-drag"), grab(*view));
            QMouseEvent release(QEvent::MouseButtonRelease, to, view->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(view.get(), &release);
        }
        {
            std::unique_ptr<TrimTimelineView> view(timeline(podcast, true, 60));
            save(QStringLiteral("timeline-audio"), grab(*view));
        }
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    // A value from the caller's environment wins here, whereas the low-power setting below is
    // always overwritten.
    if (qEnvironmentVariableIsEmpty("TALLOWMERE_REDUCE_MOTION")) qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    TempFolder home{QStringLiteral("tallowmere-shots")};
    // The three folders are redirected before QApplication exists, so that Qt's standard paths
    // lead into the scratch folder from the start.
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    // Counted after QApplication has removed the options meant for Qt, such as -platform, so
    // OUTDIR is the first argument left.
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-clip-sheet-shots OUTDIR\n";
        return 2;
    }
    const QString out = app.arguments().at(1);
    QDir().mkpath(out);
    const int written = snapshot(out, home.path());
    QTextStream(stdout) << written << " pictures written to " << out << "\n";
    // One saved picture is enough for exit code 0; the printed count tells whether the set is
    // complete. Code 1 means none was saved, 2 a missing OUTDIR.
    return written > 0 ? 0 : 1;
}
