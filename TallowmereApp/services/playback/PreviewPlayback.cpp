// PreviewPlayback: see PreviewPlayback.h.
#include "playback/PreviewPlayback.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "playback/PlaybackBackend.h"
#include "playback/DeferredPlaybackBackend.h"
#include "playback/MediaModule.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PreferenceStorage.h"
#include "appcore/AppLog.h"

#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace {
const QString failureIcon = QStringLiteral("exclamationmark.triangle");
PreviewPlayback* sharedInstance = nullptr;
} // namespace

PreviewPlayback& PreviewPlayback::shared()
{
    static PreviewPlayback* instance = sharedInstance = new PreviewPlayback(std::make_unique<DeferredPlaybackBackend>(&MediaModule::makeBackend));
    return *instance;
}

PreviewPlayback* PreviewPlayback::sharedIfMade()
{
    return sharedInstance;
}

PreviewPlayback::PreviewPlayback(std::unique_ptr<PlaybackBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)), m_muted(GeneralPreferences::muteVideoPreviewsByDefault())
{
    connectBackend();
    QPointer<PreviewPlayback> self(this);
    m_prefObserver = PreferenceStorage::center().addObserver(
        CoreNotifications::previewPreferencesChanged, [self](const QString&, const NotificationCenter::Payload&) {
            auto apply = [self] {
                if (self && self->m_currentRow && self->m_currentRow->kind == FileKind::video)
                    self->setMuted(GeneralPreferences::muteVideoPreviewsByDefault());
            };
            if (self && QThread::currentThread() == self->thread())
                apply();
            else if (self)
                QMetaObject::invokeMethod(self, apply, Qt::QueuedConnection);
        });
}

PreviewPlayback::~PreviewPlayback()
{
    m_prefObserver.reset();
    if (m_backend) m_backend->unload();
}

void PreviewPlayback::setBackend(std::unique_ptr<PlaybackBackend> backend)
{
    stop();
    m_backend = std::move(backend);
    connectBackend();
}

void PreviewPlayback::connectBackend()
{
    if (!m_backend) return;
    PlaybackBackend* engine = m_backend.get();
    connect(engine, &PlaybackBackend::tick, this, [this](double seconds) {
        if (!m_hasPlayer) return;
        if (const auto error = m_backend->error()) {
            setPlaybackError(*error);
            setIsPlaying(false);
            return;
        }
        if (m_isPlaying || std::abs(seconds - m_time) > 0.05) setTime(seconds);
    });
    connect(engine, &PlaybackBackend::runningChanged, this, [this](bool running) {
        if (!m_hasPlayer || running == m_isPlaying) return;
        setIsPlaying(running);
        if (running) NotificationCenter::defaultCenter().post(CoreNotifications::pauseFloatingPlayer);
    });
    connect(engine, &PlaybackBackend::mutedChanged, this, [this](bool value) {
        if (m_hasPlayer && value != m_muted) {
            m_muted = value;
            Q_EMIT mutedChanged(value);
        }
    });
    connect(engine, &PlaybackBackend::durationFound, this, [this](double seconds) {
        if (m_hasPlayer && m_wantsDuration && std::isfinite(seconds) && seconds > 0) setDuration(seconds);
    });
    // A seek made on the engine itself lands at once, however small.
    connect(engine, &PlaybackBackend::jumped, this, [this](double seconds) {
        if (m_hasPlayer && std::isfinite(seconds)) setTime(seconds);
    });
    connect(engine, &PlaybackBackend::reachedEnd, this, [this] {
        if (m_hasPlayer) setIsPlaying(false);
    });
    connect(engine, &PlaybackBackend::failed, this, [this](const QString& message) {
        if (m_hasPlayer) fail(message.isEmpty() ? StringTable::localized(QStringLiteral("Playback failed")) : message, true);
    });
}

void PreviewPlayback::postExclusive()
{
    NotificationCenter::defaultCenter().post(CoreNotifications::pauseFloatingPlayer);
    NotificationCenter::defaultCenter().post(CoreNotifications::stopAllMediaPlayback);
}

void PreviewPlayback::play(const ResultRow& row, PlaybackOwner owner)
{
    stop();
    setOwner(owner);
    postExclusive();
    setCurrentRow(row);
    setPlaybackError(std::nullopt);
    m_failureShown = false;

    if (!QFileInfo(row.url).isFile()) {
        setPlaybackError(StringTable::localized(QStringLiteral("File not found")));
        setIsPlaying(false);
        setPlayingKey(row.previewKey());
        m_failureShown = true;
        ToastManager::shared().show(StringTable::localized(QStringLiteral("Cannot play recording: File not found")), failureIcon);
        AppLog::shared().write(QStringLiteral("preview: cannot play ") + row.name + QStringLiteral(": file not found"));
        return;
    }

    setMuted(row.kind == FileKind::audio ? false : GeneralPreferences::muteVideoPreviewsByDefault());
    const quint64 generation = ++m_generation;
    m_backend->load(row.url, m_muted);
    m_hasPlayer = true;
    double start = row.moment().value_or(0);
    if (m_startOverride) {
        start = std::max(0.0, *m_startOverride);
        if (const auto length = row.duration(); length && *length > 0) start = std::min(start, *length);
    }

    const std::optional<double> known = row.duration();
    m_wantsDuration = !(known && *known > 0);
    if (!m_wantsDuration) setDuration(*known);

    // The start waits for the seek and then hops to the next turn of the
    // event loop; a pause or another play in between wins.
    QPointer<PreviewPlayback> self(this);
    auto begin = [self, generation] {
        QTimer::singleShot(0, self, [self, generation] {
            if (!self || self->m_generation != generation || !self->m_hasPlayer) return;
            if (const auto error = self->m_backend->error()) {
                self->fail(*error, true);
                return;
            }
            if (self->m_isPlaying) self->m_backend->play();
        });
    };
    if (start > 0)
        m_backend->seek(start, begin);
    else
        begin();

    setPlayingKey(row.previewKey());
    setTime(start);
    setIsPlaying(true);
    AppLog::shared().write(QStringLiteral("preview: playing ") + row.name + QStringLiteral(" from ") +
                           ResultRow::clock(start));
}

void PreviewPlayback::playFrom(const ResultRow& row, PlaybackOwner owner, double seconds)
{
    m_startOverride = std::isfinite(seconds) ? std::optional<double>(seconds) : std::nullopt;
    play(row, owner);
    m_startOverride.reset();
}

void PreviewPlayback::fail(const QString& message, bool toast)
{
    setPlaybackError(message);
    setIsPlaying(false);
    if (m_backend && m_hasPlayer) m_backend->pause();
    if (!toast || m_failureShown) return;
    m_failureShown = true;
    ToastManager::shared().show(StringTable::formatted(QStringLiteral("Playback failed: %@"), {message}), failureIcon);
    AppLog::shared().write(QStringLiteral("preview: playback failed: ") + message);
}

void PreviewPlayback::stop(std::optional<PlaybackOwner> owner)
{
    if (owner && m_owner && *m_owner != *owner) return;
    setOwner(std::nullopt);
    ++m_generation;
    m_wantsDuration = false;
    if (m_hasPlayer) {
        m_hasPlayer = false;
        m_backend->unload();
    }
    setCurrentRow(std::nullopt);
    setPlayingKey(std::nullopt);
    setIsPlaying(false);
    setDuration(0);
    setTime(0);
}

void PreviewPlayback::pause()
{
    if (m_hasPlayer) m_backend->pause();
    setIsPlaying(false);
}

void PreviewPlayback::resume(std::optional<PlaybackOwner> owner)
{
    if (owner && owner != m_owner) setOwner(owner);
    postExclusive();
    // Marked first: the engine's own report of starting then changes nothing.
    setIsPlaying(true);
    if (m_hasPlayer) m_backend->play();
}

void PreviewPlayback::toggle(const ResultRow& row, PlaybackOwner owner)
{
    if (isCurrent(row) && m_hasPlayer) {
        if (m_isPlaying)
            pause();
        else
            resume(owner);
        return;
    }
    play(row, owner);
}

void PreviewPlayback::togglePlayPause()
{
    if (!m_hasPlayer) return;
    if (m_isPlaying)
        pause();
    else
        resume();
}

void PreviewPlayback::seek(double seconds)
{
    if (!m_hasPlayer) return;
    double target = seconds;
    if (m_duration > 0) target = std::min(target, m_duration);
    target = std::max(target, 0.0);
    if (!std::isfinite(target)) return;
    setTime(target);
    m_backend->seek(target, {});
}

void PreviewPlayback::toggleMute() { setMuted(!m_muted); }

bool PreviewPlayback::isCurrent(const ResultRow& row) const
{
    if (m_playingKey) return *m_playingKey == row.previewKey();
    return m_currentRow && m_currentRow->url == row.url;
}

void PreviewPlayback::setMuted(bool muted)
{
    if (muted == m_muted) return;
    m_muted = muted;
    if (m_hasPlayer) m_backend->setMuted(muted);
    Q_EMIT mutedChanged(muted);
}

void PreviewPlayback::setOwner(std::optional<PlaybackOwner> owner)
{
    if (owner == m_owner) return;
    m_owner = owner;
    Q_EMIT ownerChanged();
}

void PreviewPlayback::setCurrentRow(std::optional<ResultRow> row)
{
    if (row.has_value() == m_currentRow.has_value() && (!row || row->fieldsEqual(*m_currentRow))) return;
    m_currentRow = std::move(row);
    Q_EMIT currentRowChanged();
}

void PreviewPlayback::setPlayingKey(std::optional<QString> key)
{
    if (key == m_playingKey) return;
    m_playingKey = std::move(key);
    Q_EMIT playingKeyChanged();
}

void PreviewPlayback::setIsPlaying(bool playing)
{
    if (playing == m_isPlaying) return;
    m_isPlaying = playing;
    Q_EMIT isPlayingChanged(playing);
}

void PreviewPlayback::setTime(double seconds)
{
    // An engine's clock runs on past the end of a clip that has finished (a
    // last tick, a reported end); the position never reads later than the
    // length.
    if (m_duration > 0) seconds = std::min(seconds, m_duration);
    if (seconds == m_time) return;
    m_time = seconds;
    Q_EMIT timeChanged(seconds);
}

void PreviewPlayback::setDuration(double seconds)
{
    if (seconds == m_duration) return;
    m_duration = seconds;
    Q_EMIT durationChanged(seconds);
}

void PreviewPlayback::setPlaybackError(std::optional<QString> message)
{
    if (message == m_playbackError) return;
    m_playbackError = std::move(message);
    Q_EMIT playbackErrorChanged();
}
