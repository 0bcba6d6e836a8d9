// `tallowmere-floating-shots OUTDIR`: photographs the floating reference
// panel, light and dark: a pinned document with its excerpt, a pinned
// picture, a PDF page, code lines, a paused video with its top bar, the
// same video and picture cloaked by the privacy shield, a playing sound in
// its capsule and a panel minimised to its pill. Writes
// floating-<state>-<light|dark>.png. The sound runs over a still engine
// that plays nothing, so the pictures need no sound device; the video is
// the real player over the clip named by FLOATING_SHOTS_VIDEO (made by
// scripts/screens.d/floating.sh), or the still engine without one.
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "components/PlatformFlags.h"
#include "playback/FloatingAudioCapsuleView.h"
#include "playback/FloatingPlayerModel.h"
#include "playback/FloatingReferenceController.h"
#include "playback/FloatingReferencePanel.h"
#include "playback/FloatingReferenceView.h"
#include "playback/FloatingVideoPlayerView.h"
#include "playback/PlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "playback/MediaModule.h"
#include "prefs/PrivacyShieldStore.h"
#include "previewrender/Previews.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>

namespace {

// Reports what the picture asks for and plays nothing.
class StillBackend : public PlaybackBackend {
public:
    // Neither the path nor the flag is looked at. Loading just raises `loaded`, so isLoaded() is
    // true from here until unload(), even for a one-byte file.
    void load(const QString&, bool) override { loaded = true; }
    void unload() override { loaded = false; }
    bool isLoaded() const override { return loaded; }
    void play() override {}
    void pause() override {}
    void seek(double, std::function<void()> done) override
    {
        // The seek completes before it returns, without a trip through the event loop. An empty
        // callback is skipped because calling an empty std::function throws.
        if (done) done();
    }
    void setMuted(bool) override {}
    // The position never moves, so a wait for playback to reach some second would run to its time
    // limit over this backend. That is why main() waits for the clock only when the real player is
    // in use.
    double position() const override { return 0; }
    std::optional<QString> error() const override { return std::nullopt; }
    bool loaded = false;
};

// Keeps the event loop turning for the given time; a plain sleep would hold back the timers,
// repaints and queued calls the widgets depend on. Each pass is asked to stop after 20 ms, so the
// overrun stays small unless a single handler runs long.
void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A harbour at dusk, drawn: sky, sea, a pier and a lamp.
void writePicture(const QString& path)
{
    // A new QImage holds undefined pixels, so the two fills have to cover it: the sky takes rows 0
    // to 520 and the sea the other 280, together the full 800.
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient is given in picture pixels over the same rows as its fill, so the last colour
    // lands exactly on the horizon at 520.
    QLinearGradient sky(0, 0, 0, 520);
    sky.setColorAt(0, QColor(38, 54, 110));
    sky.setColorAt(1, QColor(236, 146, 96));
    painter.fillRect(0, 0, 1200, 520, sky);
    QLinearGradient sea(0, 520, 0, 800);
    sea.setColorAt(0, QColor(40, 70, 110));
    sea.setColorAt(1, QColor(14, 28, 52));
    painter.fillRect(0, 520, 1200, 280, sea);
    painter.setBrush(QColor(252, 214, 140));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(860, 470), 70, 70);
    painter.setBrush(QColor(30, 24, 26));
    painter.drawRect(120, 560, 620, 26);
    // Seven piles, at x = 140, 230 and so on to 680. They start at 586, the lower edge of the deck
    // (560 + 26), and the last ends at 694, short of the deck's end at 740.
    for (int x = 140; x < 740; x += 90) painter.drawRect(x, 586, 14, 150);
    painter.drawRect(300, 380, 10, 180);
    painter.setBrush(QColor(255, 236, 170));
    painter.drawEllipse(QPointF(305, 372), 16, 16);
    // The painter would otherwise still be active on the image while it is saved, as its scope
    // ends only after the save.
    painter.end();
    image.save(path);
}

// A one-page letter about the harbour, for the PDF pin.
void writePdf(const QString& path)
{
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A5));
    // Set before the painter begins, since it fixes the unit of the coordinates below: at 144 per
    // inch a point is two units, so the 700-wide text boxes are 350 points on a page about 420
    // points wide.
    pdf.setResolution(144);
    QPainter painter(&pdf);
    QFont heading(QStringLiteral("DejaVu Sans"), 16, QFont::Bold);
    QFont body(QStringLiteral("DejaVu Sans"), 10);
    painter.setFont(heading);
    painter.drawText(QRectF(60, 60, 700, 60), QStringLiteral("Harbour committee, minutes"));
    painter.setFont(body);
    painter.drawText(QRectF(60, 140, 700, 900), Qt::TextWordWrap,
                     QStringLiteral("The bridge repairs start in spring. The north pier stays open for the ferries; "
                                    "the lamp at its end is replaced before the summer season.\n\n"
                                    "The harbour master asks every lease holder to return the keys of the old sheds "
                                    "to the office by the end of March."));
    // Ending the painter completes the PDF; until then the file on disk is not a whole document.
    painter.end();
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object exists, so that code reading these at start-up finds them
    // already in place.
    qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "1");
    QApplication app(argc, argv);
    // Counted after QApplication has taken out the options it handles itself, such as -platform.
    // Exit status 2 means wrong usage, 1 a folder or picture that failed, 0 a full set.
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-floating-shots OUTDIR\n";
        return 2;
    }
    const QString folder = app.arguments()[1];
    TempFolder media{QStringLiteral("tallowmere-shots")};
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "tallowmere-floating-shots: cannot create " << folder << "\n";
        return 1;
    }
    // Writes a file into the media folder and returns its path. Opening for writing empties a file
    // that is already there, and the QFile closes, and so flushes, when the lambda ends.
    auto file = [&](const QString& name, const QByteArray& contents) {
        const QString path = media.file(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(contents);
        return path;
    };
    // Services holds plain pointers to this player and to the shield below, so both are locals of
    // main() that outlive each controller made from them.
    PreviewPlayback inlinePlayer(std::make_unique<StillBackend>());
    FloatingReferenceController::Services services;
    // A factory rather than one shared backend: each call hands over a new object that the caller
    // owns.
    services.makeBackend = [] { return std::make_unique<StillBackend>(); };
    services.inlinePlayer = &inlinePlayer;
    // Answers with no stream facts for any path, so nothing here tries to read media details out
    // of the one-byte files.
    services.probe = [](const QString&) { return std::optional<MediaStreamFacts>(); };
    services.openFile = [](const QString&) {};
    services.revealFile = [](const QString&) {};
    // The cloaked shots switch this shield on; it keeps its settings in the
    // scratch folder.
    TempFolder settings{QStringLiteral("tallowmere-shots")};
    UserDefaults defaults(QStringLiteral("FloatingShots"), settings.path());
    NotificationCenter center;
    PrivacyShieldStore shield(defaults, center);
    // Stays on for the whole run; whether a shot is cloaked is decided by setIsActive() in the
    // loop.
    shield.setBlurThumbnails(true);
    services.shield = &shield;
    const QString code = QStringLiteral(
        "// Tide table for the harbour lamp.\n"
        "struct Tide {\n"
        "    int hour;\n"
        "    double metres;\n"
        "};\n"
        "\n"
        "double highWater(const std::vector<Tide>& day)\n"
        "{\n"
        "    double best = 0;\n"
        "    for (const Tide& tide : day)\n"
        "        best = std::max(best, tide.metres);\n"
        "    return best;\n"
        "}\n");
    // Replies at once with the whole listing, whatever segment is asked for. The text is captured
    // by value because the shared Previews object keeps the hook beyond this statement.
    Previews::shared().setPassageHook([code](qint64, bool, Previews::PassageReply reply) { reply(code); });

    // Builds a result row for a file of that name in the media folder; the path serves as both url
    // and id. `loc` is the place of the match in the unit of its kind: 83 is a second of the
    // video, 1 a page of the PDF, 7 a line of the code.
    auto row = [&](const QString& name, FileKind kind, std::optional<double> loc, SegmentKind segment) {
        ResultRow r;
        r.url = r.id = media.file(name);
        r.name = name;
        r.folder = QStringLiteral("~/Projects/Harbour");
        r.kind = kind;
        r.segment = segment;
        r.loc = loc;
        return r;
    };
    file(QStringLiteral("Harbour lease notes.odt"), "x");
    writePicture(media.file(QStringLiteral("Harbour at dusk.png")));
    const QString clip = qEnvironmentVariable("FLOATING_SHOTS_VIDEO");
    // QFile::copy returns false when the clip cannot be read, and then the one-byte file is
    // written just as when no clip is named.
    if (clip.isEmpty() || !QFile::copy(clip, media.file(QStringLiteral("Launch rehearsal.mp4"))))
        file(QStringLiteral("Launch rehearsal.mp4"), "x");
    // Size tells a copied clip from the fallback: "x" is one byte, so a failed copy gives 1 > 1,
    // false, and the still engine is used.
    const bool realVideo = !clip.isEmpty() && QFileInfo(media.file(QStringLiteral("Launch rehearsal.mp4"))).size() > 1;
    file(QStringLiteral("Interview with the harbour master.m4a"), "x");
    file(QStringLiteral("tides.cpp"), code.toUtf8());
    writePdf(media.file(QStringLiteral("Committee minutes.pdf")));

    ResultRow document = row(QStringLiteral("Harbour lease notes.odt"), FileKind::doc, std::nullopt, SegmentKind::chunk);
    document.excerpt = QStringLiteral("The lease of the north pier runs until the end of March; the harbour master "
                                      "asks for the keys to be returned to the office.");
    ResultRow picture = row(QStringLiteral("Harbour at dusk.png"), FileKind::image, std::nullopt, SegmentKind::image);
    ResultRow video = row(QStringLiteral("Launch rehearsal.mp4"), FileKind::video, 83, SegmentKind::frame);
    ResultRow sound = row(QStringLiteral("Interview with the harbour master.m4a"), FileKind::audio, 75, SegmentKind::audio);
    sound.info.insert(QStringLiteral("duration"), QStringLiteral("200"));
    ResultRow pdf = row(QStringLiteral("Committee minutes.pdf"), FileKind::pdf, 1, SegmentKind::page);
    ResultRow source = row(QStringLiteral("tides.cpp"), FileKind::code, 7, SegmentKind::lines);
    source.locEnd = 12;
    source.segmentID = 1;

    enum class State { plain, cloaked, pill };
    // The name becomes the middle of the file name, as in floating-pin-pdf-light.png. Entries that
    // leave the state out are plain.
    struct Shot {
        QString name;
        ResultRow row;
        State state = State::plain;
    };
    const Shot shots[] = {{QStringLiteral("pin-document"), document},
                          {QStringLiteral("pin-picture"), picture},
                          {QStringLiteral("pin-pdf"), pdf},
                          {QStringLiteral("pin-code"), source},
                          {QStringLiteral("video-paused"), video},
                          {QStringLiteral("video-cloaked"), video, State::cloaked},
                          {QStringLiteral("pin-picture-cloaked"), picture, State::cloaked},
                          {QStringLiteral("audio-playing"), sound},
                          {QStringLiteral("audio-pill"), sound, State::pill}};
    if (realVideo) {
        // Under a bare X server the first video player of the run shows its
        // first frame and stays there; one pin that nobody photographs first.
        FloatingReferenceController::Services warm = services;
        // Changes a copy, so the still engine stays the default for the shots below.
        warm.makeBackend = [] { return MediaModule::makeBackend(); };
        FloatingReferenceController controller(warm);
        controller.show(video);
        settle(2500);
        // Close, finish the animation, then let queued events run, all while the controller still
        // exists; each shot below ends with the same steps.
        controller.close();
        controller.panel()->finishAnimations();
        settle(50);
    }
    int written = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        // The appearance is switched before any controller of this round is made, so its widgets
        // are built in it.
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const Shot& shot : shots) {
            // Set for every shot, before its panel opens, so a cloak does not carry over: it is on
            // for pin-picture-cloaked and off again for audio-playing.
            shield.setIsActive(shot.state == State::cloaked);
            FloatingReferenceController::Services shotServices = services;
            if (realVideo && shot.row.kind == FileKind::video)
                shotServices.makeBackend = [] { return MediaModule::makeBackend(); };
            // A new controller for each shot, so no position, pill or body is left from the one
            // before.
            FloatingReferenceController controller(shotServices);
            controller.show(shot.row);
            FloatingReferencePanel* panel = controller.panel();
            panel->finishAnimations();
            auto* root = qobject_cast<FloatingReferenceView*>(panel->content());
            // The type of the body decides the preparation; pins match neither cast and go
            // straight to the wait below.
            if (auto* player = qobject_cast<FloatingVideoPlayerView*>(root->body())) {
                // Playing from its match long enough for a frame (the first
                // start of the media framework is slow), then paused with the bar showing.
                if (realVideo) {
                    QElapsedTimer clock;
                    clock.start();
                    // The match is at second 83, so 83.5 means playback has really moved on from
                    // it. The eight-second limit ends the wait for a clip that never gets there.
                    while (player->model().time() < 83.5 && clock.elapsed() < 8000)
                        QApplication::processEvents(QEventLoop::AllEvents, 20);
                    settle(300);
                }
                // This is a toggle, so it pauses only a player that is already running; it has to
                // come after the wait above.
                player->model().togglePlayPause();
            } else if (auto* capsule = qobject_cast<FloatingAudioCapsuleView*>(root->body())) {
                // Six seconds past the match at 75 and within the duration of 200 set on the row,
                // so about 40 percent of the way through.
                capsule->model().seek(81);
                // Puts the capsule in its hover state without moving the real pointer. sendEvent()
                // delivers before it returns, so the event can live on the stack.
                QEnterEvent enter(QPointF(200, 60), QPointF(200, 60), QPointF(200, 60));
                QApplication::sendEvent(capsule, &enter);
            }
            const bool pinned = shot.row.kind != FileKind::audio && shot.row.kind != FileKind::video;
            // Pins get longer because nothing has waited for their contents yet.
            settle(pinned ? 1500 : 300);
            // Comes after the wait, so the panel has taken its full form before it shrinks;
            // finishing the animations then makes the grab show the end state.
            if (shot.state == State::pill) controller.miniaturize();
            panel->finishAnimations();
            // save() returns a bool, so a written picture adds 1 and a failed one 0.
            written += panel->grab().toImage().save(QStringLiteral("%1/floating-%2-%3.png").arg(folder, shot.name, suffix));
            controller.close();
            panel->finishAnimations();
            settle(50);
        }
    }
    QTextStream(stdout) << "tallowmere-floating-shots: " << written << " pictures in " << folder << "\n";
    // Nine shots in two appearances make 18; one failed save is enough for exit status 1.
    const int wanted = 2 * int(std::size(shots));
    return written == wanted ? 0 : 1;
}
