// DeferredPlaybackBackend: see DeferredPlaybackBackend.h.
#include "playback/DeferredPlaybackBackend.h"

DeferredPlaybackBackend::DeferredPlaybackBackend(Make make, QObject* parent)
    : PlaybackBackend(parent), m_make(std::move(make))
{
}

DeferredPlaybackBackend::~DeferredPlaybackBackend()
{
    if (m_engine) m_engine->disconnect(this);
}

void DeferredPlaybackBackend::load(const QString& path, bool muted)
{
    if (!m_engine) {
        m_engine = m_make();
        PlaybackBackend* engine = m_engine.get();
        connect(engine, &PlaybackBackend::tick, this, &PlaybackBackend::tick);
        connect(engine, &PlaybackBackend::runningChanged, this, [this](bool running) { reportRate(running ? 1.0 : 0.0); });
        connect(engine, &PlaybackBackend::mutedChanged, this, &PlaybackBackend::mutedChanged);
        connect(engine, &PlaybackBackend::durationFound, this, &PlaybackBackend::durationFound);
        connect(engine, &PlaybackBackend::jumped, this, &PlaybackBackend::jumped);
        connect(engine, &PlaybackBackend::reachedEnd, this, &PlaybackBackend::reachedEnd);
        connect(engine, &PlaybackBackend::failed, this, &PlaybackBackend::failed);
    }
    forgetRate();
    m_engine->load(path, muted);
}

void DeferredPlaybackBackend::unload()
{
    forgetRate();
    if (m_engine) m_engine->unload();
}

bool DeferredPlaybackBackend::isLoaded() const { return m_engine && m_engine->isLoaded(); }

void DeferredPlaybackBackend::play()
{
    if (m_engine) m_engine->play();
}

void DeferredPlaybackBackend::pause()
{
    if (m_engine) m_engine->pause();
}

void DeferredPlaybackBackend::seek(double seconds, std::function<void()> done)
{
    if (m_engine) m_engine->seek(seconds, std::move(done));
    else if (done) done();
}

void DeferredPlaybackBackend::setMuted(bool muted)
{
    if (m_engine) m_engine->setMuted(muted);
}

double DeferredPlaybackBackend::position() const { return m_engine ? m_engine->position() : 0; }

std::optional<QString> DeferredPlaybackBackend::error() const
{
    return m_engine ? m_engine->error() : std::nullopt;
}

void DeferredPlaybackBackend::playAtRate(double rate)
{
    if (m_engine) m_engine->playAtRate(rate);
}

VideoFrameFeed* DeferredPlaybackBackend::videoFeed() const { return m_engine ? m_engine->videoFeed() : nullptr; }

bool DeferredPlaybackBackend::isPlaying() const { return m_engine && m_engine->isPlaying(); }

double DeferredPlaybackBackend::duration() const { return m_engine ? m_engine->duration() : 0; }

bool DeferredPlaybackBackend::isMuted() const { return m_engine && m_engine->isMuted(); }
