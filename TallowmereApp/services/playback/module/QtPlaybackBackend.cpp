// QtPlaybackBackend: see QtPlaybackBackend.h.
#include "playback/module/QtPlaybackBackend.h"

#include "playback/module/QtVideoFrameFeed.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <cmath>

QtPlaybackBackend::QtPlaybackBackend(QObject* parent)
    : PlaybackBackend(parent), m_ticker(new QTimer(this)), m_loadLimit(new QTimer(this))
{
    m_ticker->setInterval(100);
    connect(m_ticker, &QTimer::timeout, this, [this] {
        if (m_player) Q_EMIT tick(position());
    });
    m_loadLimit->setSingleShot(true);
    connect(m_loadLimit, &QTimer::timeout, this, [this] {
        if (m_player && !isOpen()) fail(QStringLiteral("The file did not open in time"));
    });
}

QtPlaybackBackend::~QtPlaybackBackend() { unload(); }

void QtPlaybackBackend::load(const QString& path, bool muted)
{
    unload();
    m_error.reset();
    forgetRate();
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(m_player);
    m_output->setMuted(muted);
    m_player->setAudioOutput(m_output);
    // Running is the playing state at a rate that counts (see runsAt).
    auto rate = [this] {
        reportRate(m_player->playbackState() == QMediaPlayer::PlayingState ? m_player->playbackRate() : 0.0);
    };
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, rate);
    connect(m_player, &QMediaPlayer::playbackRateChanged, this, rate);
    // While playing the 0.1 s tick carries the position; any other move is a
    // jump (the surface's own track, a seek while paused).
    // Not while the file opens or waits for its start position (the start
    // is the player's to set), nor at the end, where the position stays.
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        if (m_player->playbackState() == QMediaPlayer::PlayingState || !isOpen() || m_pendingSeek ||
            m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
            return;
        Q_EMIT jumped(double(ms) / 1000.0);
    });
    connect(m_output, &QAudioOutput::mutedChanged, this, [this](bool value) { Q_EMIT mutedChanged(value); });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (ms > 0) Q_EMIT durationFound(double(ms) / 1000.0);
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        switch (status) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferedMedia:
        case QMediaPlayer::BufferingMedia:
            opened();
            break;
        case QMediaPlayer::EndOfMedia: Q_EMIT reachedEnd(); break;
        case QMediaPlayer::InvalidMedia:
            fail(m_player->errorString().isEmpty() ? QStringLiteral("The file cannot be played")
                                                   : m_player->errorString());
            break;
        default: break;
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
        if (error == QMediaPlayer::NoError) return;
        fail(text.isEmpty() ? QStringLiteral("Playback failed") : text);
    });
    // Some files (WAV through GStreamer) open before they can seek: a start
    // position given then is lost, so it is given again once they can.
    connect(m_player, &QMediaPlayer::seekableChanged, this, [this](bool seekable) {
        if (seekable && m_startPosition && m_player) m_player->setPosition(*m_startPosition);
        if (seekable) m_startPosition.reset();
    });
    m_startPosition.reset();
    m_sourceSet = false;
    m_playOnSource.reset();
    m_rateOnSource.reset();
    m_ticker->start();
    m_loadLimit->start(m_loadLimitMs);
    // GStreamer can deadlock when a new pipeline starts while an older one is
    // still being torn down, so the file opens from the event loop: after the
    // deletion of any player unloaded before (posted earlier, so run first)
    // and after what the old pipeline left behind has been delivered.
    QMediaPlayer* player = m_player;
    QMetaObject::invokeMethod(
        player, [this, player, source = QUrl::fromLocalFile(path)] { openSource(player, source); },
        Qt::QueuedConnection);
}

void QtPlaybackBackend::openSource(QMediaPlayer* player, const QUrl& source)
{
    if (player != m_player) return;
    m_player->setSource(source);
    m_sourceSet = true;
    // What was asked for while the file waited to open.
    if (m_rateOnSource) m_player->setPlaybackRate(*m_rateOnSource);
    if (m_playOnSource == true && !m_error) m_player->play();
    // A pause before the file opens still asks the engine to decode the
    // first picture, as it does for an open file.
    if (m_playOnSource == false) m_player->pause();
    m_playOnSource.reset();
    m_rateOnSource.reset();
    if (isOpen()) opened();
}

void QtPlaybackBackend::unload()
{
    m_ticker->stop();
    m_loadLimit->stop();
    m_pendingSeek.reset();
    forgetRate();
    if (!m_player) return;
    QMediaPlayer* player = m_player;
    m_player = nullptr;
    m_output = nullptr;
    player->disconnect(this);
    if (auto* output = player->audioOutput()) output->disconnect(this);
    player->stop();
    // Deleted from the event loop (a signal of this player may be what asked
    // for the unload), by a queued call rather than deleteLater so that an
    // event loop spun by hand deletes it too, and before the next file opens.
    QMetaObject::invokeMethod(
        this, [retired = QPointer<QMediaPlayer>(player)] { delete retired.data(); }, Qt::QueuedConnection);
}

bool QtPlaybackBackend::isOpen() const
{
    if (!m_player) return false;
    const auto status = m_player->mediaStatus();
    return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
           status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::EndOfMedia;
}

void QtPlaybackBackend::opened()
{
    m_loadLimit->stop();
    if (!m_pendingSeek) return;
    auto [seconds, done] = std::move(*m_pendingSeek);
    m_pendingSeek.reset();
    m_player->setPosition(qint64(std::llround(seconds * 1000.0)));
    if (!m_player->isSeekable()) m_startPosition = qint64(std::llround(seconds * 1000.0));
    if (done) done();
}

void QtPlaybackBackend::fail(const QString& message)
{
    if (!m_player || m_error) return;
    m_error = message;
    m_loadLimit->stop();
    m_player->pause();
    // A start that waited for the file learns of the failure now.
    if (m_pendingSeek) {
        auto done = std::move(m_pendingSeek->second);
        m_pendingSeek.reset();
        if (done) done();
    }
    Q_EMIT failed(message);
}

void QtPlaybackBackend::play()
{
    if (!m_player || m_error) return;
    if (!m_sourceSet) m_playOnSource = true;
    else m_player->play();
}

void QtPlaybackBackend::playAtRate(double rate)
{
    if (!m_player || m_error) return;
    if (!m_sourceSet) {
        m_rateOnSource = rate;
        m_playOnSource = true;
        return;
    }
    m_player->setPlaybackRate(rate);
    m_player->play();
}

void QtPlaybackBackend::pause()
{
    if (!m_player) return;
    if (!m_sourceSet) m_playOnSource = false;
    else m_player->pause();
}

void QtPlaybackBackend::seek(double seconds, std::function<void()> done)
{
    if (!m_player || m_error) {
        if (done) done();
        return;
    }
    if (!isOpen()) {
        // A second seek before the file opens replaces the first; the first
        // one's completion still runs, as a finished-or-not seek does.
        if (m_pendingSeek && m_pendingSeek->second) m_pendingSeek->second();
        m_pendingSeek = std::make_pair(seconds, std::move(done));
        return;
    }
    m_player->setPosition(qint64(std::llround(seconds * 1000.0)));
    if (done) done();
}

void QtPlaybackBackend::setMuted(bool muted)
{
    if (m_output) m_output->setMuted(muted);
}

double QtPlaybackBackend::position() const { return m_player ? double(m_player->position()) / 1000.0 : 0; }

std::optional<QString> QtPlaybackBackend::error() const
{
    if (m_error) return m_error;
    if (m_player && m_player->error() != QMediaPlayer::NoError) return m_player->errorString();
    return std::nullopt;
}

VideoFrameFeed* QtPlaybackBackend::videoFeed() const { return QtVideoFrameFeed::of(m_player); }

bool QtPlaybackBackend::isPlaying() const { return m_player && m_player->playbackState() == QMediaPlayer::PlayingState; }

double QtPlaybackBackend::duration() const { return m_player ? double(m_player->duration()) / 1000.0 : 0; }

bool QtPlaybackBackend::isMuted() const { return m_output && m_output->isMuted(); }
