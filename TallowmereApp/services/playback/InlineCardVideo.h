// The live picture on a painted result card while its video plays in the
// inline player: the grid says which card on screen plays here (or that
// none does: playback stopped or paused, the card scrolled away or filtered
// out, the grid hidden), and while one does the grid is one more watcher of
// the player's VideoFrameFeed, so the card shows the frames the preview pane
// and the other surfaces of the same player show, without a second decoder
// and without taking the player's output from them. A grid holds one of
// these. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <optional>

class PreviewPlayback;
class VideoFrameFeed;

class InlineCardVideo : public QObject {
    Q_OBJECT
public:
    explicit InlineCardVideo(PreviewPlayback& playback, QObject* parent = nullptr);
    ~InlineCardVideo() override;

    // Whether the card of `row` shows the player now: a video that is the
    // inline player's current result while it plays.
    static bool showsPlayer(const ResultRow& row, const PreviewPlayback& playback);

    // The card on screen that shows the player (none: no card does). The
    // feed is looked up again each time, since the engine makes a new one
    // for every file it loads.
    void show(const std::optional<ResultRow>& row);
    // The picture for `row`'s card: the player's last frame while the card
    // shows the player, else null (the card keeps its still).
    QImage frameFor(const ResultRow& row) const;
    bool isWatching() const { return !m_feed.isNull(); }
    // The id of the row whose card shows the player (empty when none).
    const QString& shownID() const { return m_rowID; }

Q_SIGNALS:
    // The card's picture changed: a new frame, or the player came or went.
    void changed();

private:
    void watch(VideoFrameFeed* feed);

    PreviewPlayback& m_playback;
    QPointer<VideoFrameFeed> m_feed;
    QString m_rowID;
};
