// `tallowmere-moment-studio-shots OUTDIR`: photographs the moment studio page
// in its states, light and dark: studio-empty, studio-drop (files hovering
// over the empty page), studio-3clips-reel (three clips in Highlight Reel
// mode), studio-916-caption (9:16 framing with a caption preview),
// studio-audio (a sound clip active) and studio-load-error (a damaged file).
// The media are made by ffmpeg in a scratch folder; the pages play them
// through the application's own players.
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "media/MomentStudioState.h"
#include "media/MomentStudioStage.h"
#include "media/MomentStudioView.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <functional>

namespace {

// Keeps handling events for the whole time given instead of sleeping, so timers, paints and player
// signals go on arriving. Each round is held to about 10 ms, which keeps the overrun past the
// deadline small.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Polls `done` between rounds of event handling and stops as soon as it holds. It is asked once
// more after the loop, so a condition met in the very last round still counts and a plain timeout
// gives false. `done` runs on every round, so it must be cheap and free of side effects.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Blocks until ffmpeg ends; true needs an exit code of 0 within two minutes. A missing ffmpeg
// gives false as well, because waitForFinished fails when the process never started.
bool ffmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + arguments);
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

ResultRow row(const QString& path, FileKind kind, std::optional<double> loc = std::nullopt,
              std::optional<double> locEnd = std::nullopt)
{
    return ResultRow::fromFile(path, kind, loc, locEnd);
}

// Waits until the active clip's player has loaded (or failed) and the rail's pictures are in.
void loaded(MomentStudioView& page)
{
    // A load error ends this wait just as readiness does, so a damaged file does not use up the 30
    // seconds.
    waitUntil([&] {
        MomentStudioPlayer* player = page.state().activePlayer();
        return player && (player->isReady() || player->loadError());
    });
    // Sound clips are passed over because they have no picture to wait for. A clip whose thumbnail
    // never arrives is given up after 8 seconds and the page is photographed as it stands.
    waitUntil([&] {
        for (const TimelineClip& clip : page.state().stagedClips())
            if (!clip.fileName.endsWith(".m4a") && !clip.fileName.endsWith(".mp4.broken") &&
                !page.state().clipThumbnails().contains(clip.id))
                return false;
        return true;
    }, 8000);
}

// A paused player shows its first picture only once it has played a moment.
void showPicture(MomentStudioView& page)
{
    MomentStudioPlayer* player = page.state().activePlayer();
    if (!player || !player->isReady() || player->isAudioOnly()) return;
    // Playing moves the position, so it is read first and handed back to timelineSeek at the end.
    const double at = page.state().currentTime();
    page.state().togglePlayPause();
    settle(700);
    // Playback may have stopped by itself within the 700 ms; an unconditional toggle would then
    // start it again and the picture would catch a moving clip.
    if (player->isPlaying()) page.state().togglePlayPause();
    page.state().timelineSeek(at);
}

// The wait comes after showPicture, so the seek back and its repaint are done before the page is
// rendered into the image.
QImage grab(MomentStudioView& page, int wait = 600)
{
    showPicture(page);
    settle(wait);
    return page.grab().toImage();
}

// Makes the media once, then photographs six states in each appearance. The result counts the PNG
// files that were saved and says nothing about what they show.
int snapshot(const QString& out, const QString& scratch)
{
    const QString beach = scratch + QStringLiteral("/Beach Day.mp4");
    const QString interview = scratch + QStringLiteral("/Interview with the Harbour Master.mp4");
    const QString skate = scratch + QStringLiteral("/Skate Park.mov");
    const QString podcast = scratch + QStringLiteral("/Podcast Episode 12.m4a");
    const QString broken = scratch + QStringLiteral("/Broken Recording.mp4");
    // Pictures only: the screens have no sound device to play into.
    ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=12", "-c:v", "libx264", "-preset", "ultrafast",
            "-pix_fmt", "yuv420p", beach});
    // Source lengths must cover the ranges used below: 40 seconds here for 12.0 to 27.5, 12
    // seconds of beach for 2.0 to 8.5, and 75 seconds of podcast for 14.0 to 31.5.
    ffmpeg({"-f", "lavfi", "-i", "smptebars=size=1280x720:rate=25:duration=40", "-f", "lavfi", "-i",
            "aevalsrc=0.2*sin(2*PI*330*t):s=48000:d=40", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
            "yuv420p", "-c:a", "aac", "-shortest", interview});
    // The mandelbrot source has no end of its own, so `-t 9` is what makes ffmpeg stop.
    ffmpeg({"-f", "lavfi", "-i", "mandelbrot=size=1280x720:rate=25", "-t", "9", "-c:v", "libx264", "-preset",
            "ultrafast", "-pix_fmt", "yuv420p", skate});
    // The tone is silent for the first 1.2 seconds of every 5, so the sound has gaps: at 14 s the
    // remainder is 4 and it plays, at 15.5 s it is 0.5 and it is silent. The backslashes keep
    // ffmpeg from reading the commas as filter separators.
    ffmpeg({"-f", "lavfi", "-i", "aevalsrc=0.4*sin(2*PI*180*t)*gt(mod(t\\,5)\\,1.2):s=48000:d=75", "-c:a", "aac", podcast});
    {
        QFile file(broken);
        if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(4096, '\x17'));
    }

    int written = 0;
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        const auto save = [&](const QString& name, const QImage& image) {
            if (image.save(out + u'/' + name + u'-' + suffix + QStringLiteral(".png"))) ++written;
        };
        // The page has no parent, so each block below takes it into a unique_ptr and it is gone
        // before the next one is built. The attribute must be set before show() to keep the window
        // off the screen.
        const auto page = [](std::vector<ResultRow> rows) {
            auto* view = new MomentStudioView(std::move(rows), {}, true, false);
            view->resize(1280, 800);
            view->setAttribute(Qt::WA_DontShowOnScreen);
            view->show();
            return view;
        };
        {
            std::unique_ptr<MomentStudioView> view(page({}));
            save(QStringLiteral("studio-empty"), grab(*view));
            // Uses the same page as the empty picture, which therefore has to be taken first.
            view->state().setDropTargeted(true);
            save(QStringLiteral("studio-drop"), grab(*view, 200));
        }
        {
            std::unique_ptr<MomentStudioView> view(page({row(beach, FileKind::video, 2.0, 8.5),
                                                          row(interview, FileKind::video, 12.0, 27.5),
                                                          row(skate, FileKind::video)}));
            view->state().setBatchMode(BatchAssemblyMode::stitchedReel);
            loaded(*view);
            // The seek follows loaded() so that it reaches a player that has finished opening;
            // grab() then reads the position back before its short playback.
            view->state().timelineSeek(4.2);
            save(QStringLiteral("studio-3clips-reel"), grab(*view, 1500));
        }
        {
            std::unique_ptr<MomentStudioView> view(page({row(beach, FileKind::video, 1.0, 6.0)}));
            view->state().setAspectCrop(AspectCropMode::vertical9x16);
            view->state().setBurnInCaptions(true);
            view->state().setCaptionText(QStringLiteral("Golden hour at the north beach"));
            loaded(*view);
            save(QStringLiteral("studio-916-caption"), grab(*view, 1500));
        }
        {
            // No clip is selected in code, so the picture depends on the first row being the
            // active one. The same holds for the damaged file below.
            std::unique_ptr<MomentStudioView> view(page({row(podcast, FileKind::audio, 14.0, 31.5), row(beach, FileKind::video)}));
            loaded(*view);
            save(QStringLiteral("studio-audio"), grab(*view, 1200));
        }
        {
            std::unique_ptr<MomentStudioView> view(page({row(broken, FileKind::video), row(beach, FileKind::video)}));
            loaded(*view);
            save(QStringLiteral("studio-load-error"), grab(*view, 800));
        }
    }
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: tallowmere-moment-studio-shots OUTDIR\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    TempFolder scratch{QStringLiteral("tallowmere-shots")};
    const int written = snapshot(out, scratch.path());
    QTextStream(stdout) << written << " pictures written to " << out << "\n";
    // Six states in two appearances make 12; adding or dropping a picture means changing this
    // number too.
    return written == 12 ? 0 : 1;
}
