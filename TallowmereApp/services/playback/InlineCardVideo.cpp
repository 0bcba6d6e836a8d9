// InlineCardVideo: see InlineCardVideo.h.
#include "playback/InlineCardVideo.h"

#include "playback/PlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "playback/VideoFrameFeed.h"

// Follows the player's frame feed for the one card that is playing and passes its frames on to the
// grid. Each show call works out the feed afresh and joins or leaves it as needed, and frameFor
// answers only for the row recorded there.
InlineCardVideo::InlineCardVideo(PreviewPlayback& playback, QObject* parent) : QObject(parent), m_playback(playback) {}

InlineCardVideo::~InlineCardVideo()
{
    if (m_feed) m_feed->leave(this);
}

bool InlineCardVideo::showsPlayer(const ResultRow& row, const PreviewPlayback& playback)
{
    return row.kind == FileKind::video && playback.isCurrent(row) && playback.isPlaying();
}

void InlineCardVideo::show(const std::optional<ResultRow>& row)
{
    const bool plays = row && showsPlayer(*row, m_playback);
    PlaybackBackend* engine = m_playback.backend();
    // Must come before the id is worked out, since a row counts as shown only when a feed was
    // found.
    watch(plays && engine ? engine->videoFeed() : nullptr);
    const QString id = m_feed ? row->id : QString();
    if (id == m_rowID) return;
    m_rowID = id;
    Q_EMIT changed();
}

void InlineCardVideo::watch(VideoFrameFeed* feed)
{
    if (feed == m_feed) return;
    if (m_feed) {
        m_feed->disconnect(this);
        m_feed->leave(this);
    }
    m_feed = feed;
    if (!feed) return;
    connect(feed, &VideoFrameFeed::frameChanged, this, &InlineCardVideo::changed);
    // The player going (another file loaded, playback stopped) takes the feed.
    connect(feed, &QObject::destroyed, this, [this] {
        // m_feed has already become null by itself, so only the id is left to clear.
        m_rowID.clear();
        Q_EMIT changed();
    });
    feed->join(this);
    Q_EMIT changed();
}

QImage InlineCardVideo::frameFor(const ResultRow& row) const
{
    if (!m_feed || row.id != m_rowID || !showsPlayer(row, m_playback)) return {};
    return m_feed->frame();
}
