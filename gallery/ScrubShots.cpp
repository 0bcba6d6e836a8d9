// `tallowmere-scrub-shots OUTDIR`: photographs the hover scrub of video
// cards and the now-playing bar of a video, light and dark:
// - scrub-cards: two panel cards of a generated clip, the left one under the
//   pointer at 0.3 of its width (the frame of that moment, the time badge,
//   the progress line and the play button), the right one at rest;
// - scrub-bar: the bar while the clip plays, the pointer over its card.
// Writes playback-scrub-<cards|bar>-<light|dark>.png. The frames come from
// the application's own grabber; the player runs over a still engine.
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/Thumbnails.h"
#include "components/HUDCardCell.h"
#include "components/VideoScrubView.h"
#include "playback/HoverScrubPreview.h"
#include "previews/NowPlayingBar.h"
#include "playback/PlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "PlaybackShotParts.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// Two cards on the panel's surface: the scrubbed one and one at rest.
class Cards : public QWidget {
public:
    // Copies both rows but keeps only a reference to the scrub, so the scrub has to outlive the
    // widget; main declares it first for that reason.
    Cards(const ResultRow& scrubbed, const ResultRow& resting, HoverScrubPreview& scrub, QImage still)
        : m_scrubbed(scrubbed), m_resting(resting), m_scrub(scrub), m_still(std::move(still)) {
        // Two cards with 16 before, between and after them: 2 * 220 + 3 * 16 = 488 wide. The extra
        // 32 of height is 16 above and 16 below.
        setFixedSize(2 * cardSize + 3 * 16, int(HUDCardCell::cardHeight(cardSize, false)) + 32);
    }
    static constexpr double cardSize = 220;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), ComponentPainter::color(Tokens::hudSurface()));
        const double height = HUDCardCell::cardHeight(cardSize, false);
        // The right card starts at 16 + 220 + 16 = 252 and ends at 472, which leaves the last 16
        // of the 488.
        const QRectF left(16, 16, cardSize, height), right(32 + cardSize, 16, cardSize, height);
        HUDCardLook look;
        look.cardless = false;
        look.hovered = true;
        // Until the scrub has a frame, or when its grab gave none, the left card falls back on the
        // still, so it is painted with a picture in either case.
        const QImage frame = m_scrub.scrubbedImage().isNull() ? m_still : m_scrub.scrubbedImage();
        HUDCardCell::paint(painter, left, m_scrubbed, look, cardSize, frame);
        const QRectF area = HUDCardCell::pictureArea(left, cardSize, false);
        // Painted after the card, since it lies on top of the card's picture. The rectangle is
        // worked out from the frame actually drawn and its logical size, so a high pixel ratio
        // does not enlarge it.
        m_scrub.paintOverlay(painter, VideoScrubView::fittedRect(area, frame.deviceIndependentSize()), m_scrubbed, false,
                             false);
        // The same look serves both cards, so the hover has to be taken off between the two paint
        // calls.
        look.hovered = false;
        HUDCardCell::paint(painter, right, m_resting, look, cardSize, m_still);
    }

private:
    ResultRow m_scrubbed, m_resting;
    HoverScrubPreview& m_scrub;
    QImage m_still;
};

// Polls the condition while running the event loop, for at most 10 seconds. A timeout is not
// reported: the caller goes on and photographs what is there.
void settle(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Four more rounds let repaints and queued calls caused by the last events run too. A
    // condition that is true from the start gets just these rounds.
    for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    stillShots();
    QApplication app(argc, argv);
    const QString folder = shotsFolder(QStringLiteral("tallowmere-scrub-shots"));
    TempFolder media{QStringLiteral("tallowmere-shots")};
    if (folder.isEmpty()) return 1;
    const QString clip = media.file(QStringLiteral("Harbour timelapse.mp4"));
    // Blocks until ffmpeg ends. The result is negative when the program cannot start or crashes,
    // so the test against 0 covers a missing ffmpeg as well as a failed encode. With 50 frames per
    // group at 25 frames a second, keyframes are at most 2 seconds apart, which keeps a seek to
    // one moment short.
    if (QProcess::execute(QStringLiteral("ffmpeg"),
                          {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                           "testsrc2=size=1280x720:rate=25:duration=30", "-c:v", "libx264", "-preset", "veryfast", "-g",
                           "50", "-pix_fmt", "yuv420p", clip}) != 0) {
        QTextStream(stderr) << "tallowmere-scrub-shots: ffmpeg cannot write the clip\n";
        return 1;
    }
    ResultRow row;
    // These file fields are read from the clip on disk, so the row can be filled in only after
    // ffmpeg has written it.
    row.url = row.id = clip;
    row.name = QFileInfo(clip).fileName();
    row.folder = QStringLiteral("~/Videos/Harbour project");
    row.kind = FileKind::video;
    row.segment = SegmentKind::frame;
    row.loc = 12;
    row.locEnd = 16;
    row.modified = QFileInfo(clip).lastModified().toSecsSinceEpoch();
    row.size = QFileInfo(clip).size();
    // Copied once the common fields are filled in, then given its own id, so the two rows differ
    // although they share one url. Without locEnd it stands for a single moment at 24, not a range
    // like 12 to 16.
    ResultRow resting = row;
    resting.id = row.id + QStringLiteral("#2");
    resting.loc = 24;
    resting.locEnd.reset();
    // Grabbed once, ahead of the loop: the same still serves both cards in both appearances.
    const QImage still = HoverScrubPreview::grabWithMediaReader(clip, 12);

    int written = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");

        // A new scrub each round, so the dark picture cannot reuse a frame or hover state left
        // from the light one.
        HoverScrubPreview scrub;
        scrub.hover(row, 0.3);  // 12.4 s
        // Both halves are needed: a grab that has not begun yet also counts as not grabbing, and
        // only the image shows that a frame has arrived.
        settle([&] { return !scrub.isGrabbing() && !scrub.scrubbedImage().isNull(); });
        Cards cards(row, resting, scrub, still);
        cards.show();
        settle([] { return true; });
        // A successful save adds 1 and a failed one 0; the exit code rests on this sum.
        written += cards.grab().toImage().save(QStringLiteral("%1/playback-scrub-cards-%2.png").arg(folder, suffix));
        cards.hide();

        // Declared before the surface, so it is destroyed after it: the bar inside was built on
        // this playback.
        PreviewPlayback playback(std::make_unique<StillBackend>());
        // A copy again, so the duration entry does not reach the row the cards use in the next
        // round. It matches the 30 seconds ffmpeg was asked for.
        ResultRow playing = row;
        playing.info.insert(QStringLiteral("duration"), QStringLiteral("30"));
        playback.play(playing, PlaybackOwner::studio);
        QApplication::processEvents();
        // Within the row's 12 to 16, and 13 / 30 or about 43 % along the clip.
        playback.seek(13);
        auto* bar = new NowPlayingBar(playback);
        BarSurface surface(bar);
        surface.show();
        const QPointF over = bar->rectOf(NowPlayingBar::Part::card).center();
        // The pointer is imitated by events sent straight to the bar, so the picture does not
        // depend on where the real one is. The move carries no button, which makes it a hover and
        // not a drag.
        QEnterEvent enter(over, over, bar->mapToGlobal(over));
        QApplication::sendEvent(bar, &enter);
        QMouseEvent move(QEvent::MouseMove, over, bar->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        bool idle = false;
        Thumbnails::shared().whenIdle(5, [&] { idle = true; });
        // The callback sets the flag while settle keeps the event loop turning. Past 10 seconds
        // the bar is photographed with the thumbnails it has.
        settle([&] { return idle; });
        written += surface.grab().toImage().save(QStringLiteral("%1/playback-scrub-bar-%2.png").arg(folder, suffix));
        surface.hide();
    }
    QTextStream(stdout) << "tallowmere-scrub-shots: " << written << " pictures in " << folder << "\n";
    // Two appearances with two pictures each make 4; one failed save is enough for exit code 1.
    return written == 4 ? 0 : 1;
}
