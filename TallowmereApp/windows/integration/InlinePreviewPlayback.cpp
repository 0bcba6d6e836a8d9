// InlinePreviewPlayback: see InlinePreviewPlayback.h.
#include "integration/InlinePreviewPlayback.h"

#include "playback/PlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "playback/MediaModule.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <cmath>

// Plays the preview's sound or movie on a backend that is created when playback starts and
// released when it stops. Before playing, it silences other players through a direct call and two
// notifications, and it obeys the same notifications from others. Each post carries this object's
// token under the key below, so that it can ignore its own. `m_player` says whether anything is
// loaded and `m_isPlaying` whether it is running; a paused or finished sound keeps its player. A
// timer copies the player's position into `m_time`.
const QString InlinePreviewPlayback::senderKey = QStringLiteral("sender");

InlinePreviewPlayback::Services InlinePreviewPlayback::Services::standard()
{
    Services services;
    services.makePlayer = [] { return MediaModule::makeBackend(); };
    services.stopInlinePlayer = [] { PreviewPlayback::shared().stop(); };
    services.muteVideos = [] { return GeneralPreferences::muteVideoPreviewsByDefault(); };
    services.fileExists = [](const QString& path) { return QFileInfo(path).isFile(); };
    return services;
}

InlinePreviewPlayback::InlinePreviewPlayback(Services services, QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_center(m_services.center ? *m_services.center : NotificationCenter::defaultCenter()),
      m_token(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_timer(new QTimer(this))
{
    m_timer->setInterval(timeIntervalMs);
    // Keeps ticking while paused, which costs no signals because `setTime` ignores an unchanged
    // value.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_player) setTime(m_player->position());
    });
    // Observers run on the poster's thread; players post on the GUI thread,
    // but a stop asked from elsewhere is carried over to it.
    QPointer<InlinePreviewPlayback> self(this);
    auto observer = [self, token = m_token](const QString&, const NotificationCenter::Payload& payload) {
        // Without the token test, resuming a paused sound would make `silenceOthers` discard this
        // object's own player. The token is captured by value, so comparing it does not touch the
        // object.
        if (payload.value(senderKey).toString() == token || !self) return;
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self) self->stopMediaPlayback();
            },
            Qt::AutoConnection);
    };
    m_pauseObserver = m_center.addObserver(CoreNotifications::pauseFloatingPlayer, observer);
    m_stopObserver = m_center.addObserver(CoreNotifications::stopAllMediaPlayback, observer);
}

InlinePreviewPlayback::~InlinePreviewPlayback()
{
    // The observers go first, so that no notification starts a stop while the player is being
    // unloaded.
    m_pauseObserver.reset();
    m_stopObserver.reset();
    if (m_player) m_player->unload();
}

// Stops the old file before the path changes and starts nothing itself. The duration is left
// alone; it arrives through `setDuration`.
void InlinePreviewPlayback::setPath(const QString& path)
{
    stopMediaPlayback();
    m_path = path;
}

// `toggleAudioPlayback` uses this length to recognise the end of a sound; 0 stands for unknown.
void InlinePreviewPlayback::setDuration(double seconds)
{
    const double value = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    if (value == m_duration) return;
    m_duration = value;
    Q_EMIT changed();
}


void InlinePreviewPlayback::silenceOthers()
{
    if (m_services.stopInlinePlayer) m_services.stopInlinePlayer();
    const NotificationCenter::Payload payload{{senderKey, m_token}};
    m_center.post(CoreNotifications::pauseFloatingPlayer, payload);
    m_center.post(CoreNotifications::stopAllMediaPlayback, payload);
}

void InlinePreviewPlayback::startVideoPlayback()
{
    // Starting again while a movie runs drops the old player and begins with a new one.
    stopMediaPlayback();
    silenceOthers();
    if (!m_services.fileExists(m_path)) return;
    std::unique_ptr<PlaybackBackend> player = m_services.makePlayer();
    player->load(m_path, m_services.muteVideos && m_services.muteVideos());
    // Connected before `play()`, so the end of even a very short file is noticed.
    attachObservers(*player);
    m_player = std::move(player);
    setPlaying(true);
    m_player->play();
    Q_EMIT changed();
}

// Pauses a running sound, resumes a paused or finished one on the same player, and creates a
// player only when none is loaded.
void InlinePreviewPlayback::toggleAudioPlayback()
{
    if (m_player) {
        if (m_isPlaying) {
            m_player->pause();
            setPlaying(false);
            return;
        }
        silenceOthers();
        if (!m_player) return;  // a stop asked on another thread got here first
        // Played to its end: again from the start.
        if (m_duration > 0 && m_time >= m_duration - 0.1) {
            // With a length of 30 seconds, any time from 29.9 on counts as the end. An unknown
            // length of 0 never rewinds here.
            m_player->seek(0, {});
            setTime(0);
        }
        setPlaying(true);
        m_player->play();
        return;
    }
    silenceOthers();
    if (!m_services.fileExists(m_path)) return;
    std::unique_ptr<PlaybackBackend> player = m_services.makePlayer();
    // The mute preference is for movies; sounds always play aloud.
    player->load(m_path, false);
    attachObservers(*player);
    m_player = std::move(player);
    setPlaying(true);
    m_player->play();
    Q_EMIT changed();
}

void InlinePreviewPlayback::attachObservers(PlaybackBackend& player)
{
    m_timer->start();
    // Reaching the end only clears the playing state. The player stays loaded, so the next toggle
    // can rewind it instead of loading again.
    connect(&player, &PlaybackBackend::reachedEnd, this, [this] { setPlaying(false); });
}

void InlinePreviewPlayback::stopMediaPlayback()
{
    const bool had = m_player != nullptr;
    m_timer->stop();
    if (m_player) {
        // Disconnected first, so that nothing the player emits during `pause()` or `unload()`
        // calls back into this object.
        m_player->disconnect(this);
        m_player->pause();
        m_player->unload();
        m_player.reset();
    }
    // Worked out before the fields are cleared. They are then set directly, because `setPlaying`
    // and `setTime` would each emit; this way a stop sends one signal, or none when already
    // stopped.
    const bool changedState = had || m_isPlaying || m_time != 0;
    m_isPlaying = false;
    m_time = 0;
    if (changedState) Q_EMIT changed();
}

void InlinePreviewPlayback::seek(double seconds)
{
    if (!m_player) return;
    // Negative and non-finite targets become 0: both -3 and NaN seek to the start. There is no
    // upper bound here.
    const double value = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    // Shows the new time at once instead of at the next timer tick.
    setTime(value);
    m_player->seek(value, {});
}

void InlinePreviewPlayback::setPlaying(bool playing)
{
    // An unchanged state emits nothing, so callers may repeat themselves.
    if (playing == m_isPlaying) return;
    m_isPlaying = playing;
    Q_EMIT changed();
}

void InlinePreviewPlayback::setTime(double seconds)
{
    const double value = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    if (value == m_time) return;
    m_time = value;
    Q_EMIT changed();
}
