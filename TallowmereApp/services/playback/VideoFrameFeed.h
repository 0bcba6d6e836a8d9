// The pictures of one media player for every surface that shows them. A Qt
// player has a single video output, so the surfaces do not take it in turn
// (the last one would leave the others frozen): the feed is that output, a
// QVideoSink whose frames become pictures off the GUI thread, one conversion
// per frame however many surfaces watch. Surfaces join and leave (a watcher
// that is deleted leaves by itself); the output is the player's while one
// watches and is let go after the last has left, and the picture goes with
// it. The feed is a child of its player and ends with it. Used by PlayerView
// and by the painted result grids for the card that plays inline. GUI thread.
#pragma once

#include <QImage>
#include <QObject>
#include <QSet>
#include <QVideoFrame>
#include <functional>

class QMediaPlayer;
class QVideoSink;

class VideoFrameFeed : public QObject {
    Q_OBJECT
public:
    // How a frame becomes the picture, on the conversion thread; null (the
    // default): the frame's own conversion. Tests slow it down.
    using FrameConverter = std::function<QImage(const QVideoFrame&)>;
    static void setFrameConverter(FrameConverter converter);

    // The player's feed, made on first use; null for a null player.
    static VideoFrameFeed* of(QMediaPlayer* player);
    // The player's feed if one was made, else null.
    static VideoFrameFeed* existing(const QMediaPlayer* player);

    void join(QObject* watcher);
    void leave(QObject* watcher);
    int watcherCount() const { return int(m_watchers.size()); }
    // The output the player hands its frames to.
    QVideoSink* sink() const { return m_sink; }
    // The last picture (null before the first, and after the last watcher left).
    const QImage& frame() const { return m_frame; }

Q_SIGNALS:
    // A new picture (or none) is there.
    void frameChanged();

private:
    explicit VideoFrameFeed(QMediaPlayer* player);
    void convertPending();

    QMediaPlayer* m_player;
    QVideoSink* m_sink;
    QSet<QObject*> m_watchers;
    QImage m_frame;
    QVideoFrame m_pending;  // arrived, not yet converted
    bool m_converting = false;
    quint64 m_generation = 0;  // moves on when the picture is let go
};
