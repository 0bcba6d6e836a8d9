// FloatingPlayerModel: see FloatingPlayerModel.h.
#include "playback/FloatingPlayerModel.h"

#include "appcore/GuiThread.h"
#include "playback/FloatingReferenceController.h"
#include "playback/PlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <cmath>

FloatingPlayerModel::FloatingPlayerModel(FloatingReferenceController& controller, QObject* parent)
    : QObject(parent), m_controller(controller)
{
}

FloatingPlayerModel::~FloatingPlayerModel() { teardown(); }

const QList<double>& FloatingPlayerModel::speeds()
{
    static const QList<double> steps{1, 1.25, 1.5, 2};
    return steps;
}

double FloatingPlayerModel::nextSpeed(double current)
{
    const QList<double>& steps = speeds();
    const qsizetype at = steps.indexOf(current);
    if (at < 0 || at + 1 >= steps.size()) return 1;
    return steps.at(at + 1);
}

void FloatingPlayerModel::setup(const ResultRow& row)
{
    teardown();
    const quint64 generation = ++m_generation;
    m_row = row;

    PreviewPlayback& inlinePlayer = m_controller.inlinePlayer();
    double start = 0;
    bool muted = false;
    if (inlinePlayer.isCurrent(row)) {
        start = inlinePlayer.time();
        muted = inlinePlayer.muted();
        inlinePlayer.pause();
    } else {
        start = row.moment().value_or(0);
        muted = row.kind == FileKind::audio ? false : GeneralPreferences::muteVideoPreviewsByDefault();
    }

    m_player = m_controller.makeBackend();
    PlaybackBackend* engine = m_player.get();
    engine->load(row.url, muted);
    if (start > 0) engine->seek(start, {});
    if (const auto known = row.duration(); known && *known > 0) setDuration(*known);
    startShapeTask(row);
    setTime(start);
    setIsMuted(muted);

    connect(engine, &PlaybackBackend::tick, this, [this](double seconds) {
        if (!m_isPlaying && std::abs(seconds - m_time) <= 0.05) return;
        if (std::isfinite(seconds)) setTime(seconds);
    });
    connect(engine, &PlaybackBackend::runningChanged, this, [this](bool running) {
        if (running == m_isPlaying) return;
        setIsPlaying(running);
        if (running) m_controller.inlinePlayer().pause();
    });
    connect(engine, &PlaybackBackend::mutedChanged, this, [this](bool value) { setIsMuted(value); });
    connect(engine, &PlaybackBackend::durationFound, this, [this](double seconds) {
        if (m_duration <= 0 && std::isfinite(seconds) && seconds > 0) setDuration(seconds);
    });
    connect(engine, &PlaybackBackend::reachedEnd, this, [this] { setIsPlaying(false); });
    connect(engine, &PlaybackBackend::failed, this, [this](const QString&) { setIsPlaying(false); });

    QPointer<FloatingPlayerModel> self(this);
    m_pauseObserver = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::pauseFloatingPlayer, [self, generation](const QString&, const NotificationCenter::Payload&) {
            auto apply = [self, generation] {
                if (!self || self->m_generation != generation || !self->m_player) return;
                self->m_player->pause();
                self->setIsPlaying(false);
            };
            if (self && QThread::currentThread() == self->thread())
                apply();
            else if (self)
                QMetaObject::invokeMethod(self, apply, Qt::QueuedConnection);
        });

    Q_EMIT playerChanged();
    m_controller.inlinePlayer().pause();
    NotificationCenter::defaultCenter().post(CoreNotifications::stopAllMediaPlayback);
    // Marked first, so the engine's own report of starting changes nothing.
    setIsPlaying(true);
    engine->playAtRate(m_rate);
}

void FloatingPlayerModel::startShapeTask(const ResultRow& row)
{
    QPointer<FloatingPlayerModel> self(this);
    QPointer<FloatingReferenceController> controller(&m_controller);
    const quint64 generation = m_generation;
    const bool wantsLength = m_duration <= 0;
    const bool video = row.kind == FileKind::video;
    if (!wantsLength && !video) return;
    auto probe = m_controller.prober();
    QThreadPool::globalInstance()->start([self, controller, generation, row, wantsLength, video, probe] {
        const std::optional<MediaStreamFacts> facts = probe(row.url);
        GuiThread::post(
            [self, controller, generation, row, wantsLength, video, facts] {
                if (!self || self->m_generation != generation || !self->m_player || !facts) return;
                if (wantsLength && self->m_duration <= 0 && facts->durationSeconds) self->setDuration(*facts->durationSeconds);
                if (!video || !facts->video || !controller) return;
                const double width = facts->video->width.value_or(0);
                const double height = facts->video->height.value_or(0);
                if (!(width > 0) || !(height > 0)) return;
                const bool turned = facts->video->quarterTurns % 2 == 1;
                controller->adjustAspectRatio(std::abs(turned ? height / width : width / height), row);
            });
    });
}

void FloatingPlayerModel::teardown()
{
    ++m_generation;
    m_pauseObserver.reset();
    if (m_player) {
        std::unique_ptr<PlaybackBackend> engine = std::move(m_player);
        engine->disconnect(this);
        engine->pause();
        engine->unload();
        Q_EMIT playerChanged();
    }
    setIsPlaying(false);
}

void FloatingPlayerModel::togglePlayPause()
{
    if (!m_player) return;
    if (m_isPlaying) {
        m_player->pause();
        setIsPlaying(false);
        return;
    }
    m_controller.inlinePlayer().pause();
    NotificationCenter::defaultCenter().post(CoreNotifications::stopAllMediaPlayback);
    setIsPlaying(true);
    m_player->playAtRate(m_rate);
}

void FloatingPlayerModel::seek(double seconds)
{
    if (!m_player || !std::isfinite(seconds)) return;
    const double upper = m_duration > 0 ? m_duration : std::max(seconds, 0.0);
    const double target = std::clamp(seconds, 0.0, upper);
    setTime(target);
    m_player->seek(target, {});
}

void FloatingPlayerModel::cycleSpeed()
{
    setRate(nextSpeed(m_rate));
    if (m_isPlaying && m_player) m_player->playAtRate(m_rate);
}

void FloatingPlayerModel::toggleMute()
{
    setIsMuted(!m_isMuted);
    if (m_player) m_player->setMuted(m_isMuted);
}

void FloatingPlayerModel::pauseForShield()
{
    if (m_player) m_player->pause();
    setIsPlaying(false);
}

void FloatingPlayerModel::setIsPlaying(bool value)
{
    if (value == m_isPlaying) return;
    m_isPlaying = value;
    Q_EMIT isPlayingChanged(value);
}

void FloatingPlayerModel::setTime(double value)
{
    if (value == m_time) return;
    m_time = value;
    Q_EMIT timeChanged(value);
}

void FloatingPlayerModel::setDuration(double value)
{
    if (value == m_duration) return;
    m_duration = value;
    Q_EMIT durationChanged(value);
}

void FloatingPlayerModel::setIsMuted(bool value)
{
    if (value == m_isMuted) return;
    m_isMuted = value;
    Q_EMIT isMutedChanged(value);
}

void FloatingPlayerModel::setRate(double value)
{
    if (value == m_rate) return;
    m_rate = value;
    Q_EMIT playbackRateChanged(value);
}
