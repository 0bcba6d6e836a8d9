// `tallowmere-playback-shots OUTDIR`: photographs the now-playing bar, light
// and dark: an audio result playing at its moment with the pointer over the
// bar, a video result paused and muted, and a sound whose length is not yet
// known. Writes now-playing-<state>-<light|dark>.png. The player runs over a
// still engine that plays nothing, so the pictures need no sound device.
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/Thumbnails.h"
#include "previews/NowPlayingBar.h"
#include "playback/PlaybackBackend.h"
#include "playback/PreviewPlayback.h"
// >>> scrub
#include "PlaybackShotParts.h"
#include "Platform/TempFolder.h"
// <<< scrub

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

struct Shot {
    QString name;
    QString file;
    FileKind kind;
    SegmentKind segment;
    std::optional<double> loc;
    QString duration;  // empty: not known yet
    double time;
    bool playing;
    bool muted;
    bool hovered;
};

} // namespace

int main(int argc, char** argv) {
    // >>> scrub
    stillShots();
    QApplication app(argc, argv);
    const QString folder = shotsFolder(QStringLiteral("tallowmere-playback-shots"));
    TempFolder media{QStringLiteral("tallowmere-shots")};
    if (folder.isEmpty()) return 1;
    // <<< scrub
    const Shot shots[] = {
        {QStringLiteral("audio-playing"), QStringLiteral("Interview with the harbour master.m4a"), FileKind::audio,
         SegmentKind::audio, 75, QStringLiteral("200"), 81, true, false, true},
        {QStringLiteral("video-paused-muted"), QStringLiteral("Launch rehearsal.mp4"), FileKind::video, SegmentKind::frame,
         1260, QStringLiteral("3725"), 1262, false, true, false},
        {QStringLiteral("audio-loading"), QStringLiteral("voice memo.wav"), FileKind::audio, SegmentKind::name,
         std::nullopt, QString(), 0, true, false, false},
    };
    int written = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const Shot& shot : shots) {
            PreviewPlayback playback(std::make_unique<StillBackend>());
            ResultRow row;
            row.url = row.id = media.file(shot.file);
            QFile file(row.url);
            file.open(QIODevice::WriteOnly);
            file.close();
            row.name = shot.file;
            row.folder = QStringLiteral("~/Recordings/Harbour project");
            row.kind = shot.kind;
            row.segment = shot.segment;
            row.loc = shot.loc;
            if (!shot.duration.isEmpty()) row.info.insert(QStringLiteral("duration"), shot.duration);
            playback.play(row, PlaybackOwner::panel);
            QApplication::processEvents();
            playback.seek(shot.time);
            if (!shot.playing) playback.pause();
            playback.setMuted(shot.muted);
            auto* bar = new NowPlayingBar(playback);
            BarSurface surface(bar);
            surface.show();
            if (shot.hovered) {
                QEnterEvent enter(QPointF(400, 24), QPointF(400, 24), QPointF(400, 24));
                QApplication::sendEvent(bar, &enter);
            }
            // The video tile asks for its picture; its answer comes before the photograph.
            bool idle = false;
            Thumbnails::shared().whenIdle(5, [&] { idle = true; });
            while (!idle) QApplication::processEvents(QEventLoop::AllEvents, 10);
            for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
            written += surface.grab().toImage().save(
                QStringLiteral("%1/now-playing-%2-%3.png").arg(folder, shot.name, suffix));
            surface.hide();
        }
    }
    QTextStream(stdout) << "tallowmere-playback-shots: " << written << " pictures in " << folder << "\n";
    return written == 6 ? 0 : 1;
}
