// ClipPreviewPlayer: see ClipPreviewPlayer.h.
#include "media/ClipPreviewPlayer.h"

#include "Platform/NotificationCenter.h"
#include "components/OffGuiThread.h"
#include "playback/PlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "playback/MediaModule.h"
#include "prefs/CoreNotifications.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <cmath>

namespace {

// The static is created on first use and returned by reference, so the setter below can replace
// it. While it is empty, MediaModule supplies the engine.
ClipPreviewPlayer::BackendFactory& backendFactory()
{
    static ClipPreviewPlayer::BackendFactory factory;
    return factory;
}

ClipPreviewPlayer::Prober& prober()
{
    static ClipPreviewPlayer::Prober value;
    return value;
}

// What the background probe brings back. A missing file and an unreadable one are kept apart
// because each has its own error text.
struct Loaded {
    bool exists = false;
    std::optional<MediaStreamFacts> facts;
};

} // namespace

void ClipPreviewPlayer::setBackendFactory(BackendFactory factory) { backendFactory() = std::move(factory); }

void ClipPreviewPlayer::setProber(Prober value) { prober() = std::move(value); }

ClipPreviewPlayer::ClipPreviewPlayer(QString sourcePath, QObject* parent)
    : QObject(parent), m_source(std::move(sourcePath)), m_ticker(new QTimer(this))
{
    m_ticker->setInterval(tickMilliseconds);
    m_ticker->setTimerType(Qt::PreciseTimer);
    connect(m_ticker, &QTimer::timeout, this, &ClipPreviewPlayer::pollPosition);
}

// The raised generation makes a probe result that is still on its way count as stale.
ClipPreviewPlayer::~ClipPreviewPlayer()
{
    ++m_setupGeneration;
    dropBackend();
}


// Only the start matters here, since the range's end is applied by play() and checkBoundary().
void ClipPreviewPlayer::setup(double start, double end)
{
    Q_UNUSED(end);
    // Each setup takes a new number, and cleanup() raises it as well. A probe that returns with an
    // older number is dropped, so it can't revive a closed preview.
    const quint64 token = ++m_setupGeneration;
    m_loadError.reset();
    m_isReady = false;
    // Whatever else plays stops for the preview.
    PreviewPlayback::shared().pause();
    NotificationCenter::defaultCenter().post(CoreNotifications::pauseFloatingPlayer);
    NotificationCenter::defaultCenter().post(CoreNotifications::stopAllMediaPlayback);
    Q_EMIT changed();
    if (token != m_setupGeneration) return;  // an observer of the notices cleaned up
    const QString path = m_source;
    const Prober probe = prober();
    // The probe reads the file and may take long, so it runs off the GUI thread with copies of the
    // path and the prober, without touching this object.
    OffGuiThread::run<Loaded>(
        this,
        [path, probe] {
            Loaded loaded;
            loaded.exists = QFileInfo(path).isFile();
            if (loaded.exists) loaded.facts = probe ? probe(path) : MediaStreamProbe::probe(path);
            return loaded;
        },
        [this, token, start](Loaded loaded) {
            if (token != m_setupGeneration) return;
            if (!loaded.exists) return fail(QStringLiteral("Media file not found."));
            factsArrived(token, start, std::move(loaded.facts));
        });
}

// Every check comes before the engine is made, so a refused file leaves no new engine behind.
void ClipPreviewPlayer::factsArrived(quint64 token, double start, std::optional<MediaStreamFacts> facts)
{
    // A container FFmpeg cannot open at all is the load's own failure.
    if (!facts) return fail(QStringLiteral("The file could not be read as media."));
    const std::optional<double> duration = facts->durationSeconds;
    if (!duration || !std::isfinite(*duration) || *duration <= 0)
        return fail(QStringLiteral("Media has zero or invalid duration."));
    m_totalDuration = *duration;
    if (facts->video) {
        const MediaStreamFacts::Video& video = *facts->video;
        double w = video.width.value_or(0);
        double h = video.height.value_or(0);
        // An odd number of quarter turns lays the picture on its side: 1920 x 1080 with one turn
        // is shown as 1080 x 1920.
        if (video.quarterTurns % 2 == 1) std::swap(w, h);
        if (w != 0 && h != 0) m_displaySize = QSizeF(std::abs(w), std::abs(h));
        if (video.frameRate && std::isfinite(*video.frameRate) && *video.frameRate > 0) m_frameRate = *video.frameRate;
        m_isAudioOnly = false;
    } else if (!facts->audio) {
        return fail(QStringLiteral("No playable video or audio tracks found."));
    } else {
        m_isAudioOnly = true;
        m_displaySize = QSizeF(0, 0);
    }
    if (token != m_setupGeneration) return;

    BackendFactory make = backendFactory();
    m_backend = make ? make() : MediaModule::makeBackend();
    // The callbacks below carry this number and do nothing once another engine has taken over or
    // this one was dropped.
    const quint64 engine = ++m_backendGeneration;
    PlaybackBackend* backend = m_backend.get();
    // The engine pauses by itself at the end of the file; while the owner
    // still means to play, the playhead is put on the end so that the range
    // rule loops or stops there.
    connect(backend, &PlaybackBackend::reachedEnd, this, [this, engine] {
        if (engine == m_backendGeneration && m_isPlaying) setCurrentTime(m_totalDuration);
    });
    connect(backend, &PlaybackBackend::failed, this, [this, engine](const QString& message) {
        if (engine != m_backendGeneration) return;
        m_loadError = message;
        Q_EMIT changed();
    });
    backend->load(m_source, m_isMuted);
    // Paused rather than stopped: the engine then decodes and shows the
    // picture at the start before anything plays.
    backend->pause();
    // Set before the seek, because the seek emits currentTimeChanged and its listeners should
    // already find the player ready.
    m_isReady = true;
    seek(start, true);
    m_ticker->start();
    Q_EMIT changed();
    // Comes last, as a listener may seek at once and needs the engine in place.
    Q_EMIT setupFinished();
}

// setupFinished goes out on failure too, so an owner waiting for the setup isn't left hanging.
// m_isReady stays false, as setup() left it.
void ClipPreviewPlayer::fail(const QString& message)
{
    m_loadError = message;
    Q_EMIT changed();
    Q_EMIT setupFinished();
}

// An unchanged value emits nothing. A listener may call back into the player from this signal, as
// the export sheet does with checkBoundary(), so the member is set first.
void ClipPreviewPlayer::setCurrentTime(double seconds)
{
    if (seconds == m_currentTime) return;
    m_currentTime = seconds;
    Q_EMIT currentTimeChanged(seconds);
}

// The ticker keeps running while paused, but the position is then ignored, so the playhead stays
// where the last seek put it.
void ClipPreviewPlayer::pollPosition()
{
    if (!m_backend || !m_isPlaying) return;
    const double position = m_backend->position();
    if (std::isfinite(position)) setCurrentTime(position);
}

void ClipPreviewPlayer::seek(double seconds, bool exact)
{
    // The engine seeks exactly either way, which is within any tolerance.
    Q_UNUSED(exact);
    if (!m_backend) return;
    setCurrentTime(seconds);
    m_backend->seek(seconds, {});
}

// Starts over when the playhead is at the end or clearly before the start. For 10 to 15, 14.96 and
// 9.8 go back to 10, while 9.95 plays on from where it is.
void ClipPreviewPlayer::play(double start, double end)
{
    if (!m_backend) return;
    if (m_currentTime >= end - 0.05 || m_currentTime < start - 0.1) seek(start, true);
    m_backend->play();
    if (!m_isPlaying) {
        m_isPlaying = true;
        Q_EMIT changed();
    }
}

void ClipPreviewPlayer::pause()
{
    if (m_backend) m_backend->pause();
    if (m_isPlaying) {
        m_isPlaying = false;
        Q_EMIT changed();
    }
}

// Pausing comes before the seek: the seek changes the time, which may call this method again, and
// that inner call must find m_isPlaying false. A playhead that overshot to 15.02 is set back to
// 15.
void ClipPreviewPlayer::checkBoundary(double start, double end)
{
    if (!m_isPlaying || m_currentTime < end) return;
    if (m_isLooping) {
        loop(start);
    } else {
        pause();
        seek(end, true);
    }
}

// The engine may have paused itself at the end of the file, so it is told to play again once the
// seek is done. By then the user may have paused, turned looping off or closed the preview, hence
// the checks.
void ClipPreviewPlayer::loop(double seconds)
{
    if (!m_backend) return;
    setCurrentTime(seconds);
    QPointer<ClipPreviewPlayer> self(this);
    const quint64 engine = m_backendGeneration;
    m_backend->seek(seconds, [self, engine] {
        // A later turn of the event loop, as the engine may call back from within seek().
        QTimer::singleShot(0, self, [self, engine] {
            if (self && self->m_backend && engine == self->m_backendGeneration && self->m_isPlaying && self->m_isLooping)
                self->m_backend->play();
        });
    });
}

void ClipPreviewPlayer::toggleMute() { setMuted(!m_isMuted); }

// The choice is kept without an engine too, and the next setup loads its media with it.
void ClipPreviewPlayer::setMuted(bool muted)
{
    m_isMuted = muted;
    if (m_backend) m_backend->setMuted(muted);
    Q_EMIT changed();
}

void ClipPreviewPlayer::setLooping(bool looping)
{
    if (looping == m_isLooping) return;
    m_isLooping = looping;
    Q_EMIT changed();
}

// The engine leaves m_backend before it is unloaded, so anything that runs meanwhile finds none.
// Raising the generation and disconnecting silence its late signals.
void ClipPreviewPlayer::dropBackend()
{
    m_ticker->stop();
    ++m_backendGeneration;
    if (!m_backend) return;
    std::unique_ptr<PlaybackBackend> backend = std::move(m_backend);
    backend->disconnect(this);
    backend->unload();
    // Its player may still be shown by a surface until that surface hears of
    // the change; it goes once control is back in the event loop.
    backend.release()->deleteLater();
}

// An early pause means the reset to 0 below can't set off the loop or stop rule. Mute and looping
// survive for a later setup().
void ClipPreviewPlayer::cleanup()
{
    ++m_setupGeneration;
    pause();
    dropBackend();
    m_isReady = false;
    m_loadError.reset();
    m_totalDuration = 0;
    m_displaySize = QSizeF(0, 0);
    m_isAudioOnly = false;
    setCurrentTime(0);
    Q_EMIT changed();
}
