// The Qt engine's VideoFrameFeed: a QVideoSink that is the player's video
// output while a surface watches, whose frames become pictures off the GUI
// thread, one conversion at a time (frames that come meanwhile replace each
// other). A child of its player, so it ends with the file. Media module only.
#pragma once

#include "playback/VideoFrameFeed.h"

#include <QVideoFrame>

class QMediaPlayer;
class QVideoSink;

class QtVideoFrameFeed : public VideoFrameFeed {
    Q_OBJECT
public:
    // The player's feed, made on first use.
    static QtVideoFrameFeed* of(QMediaPlayer* player);

    // The output the player hands its frames to.
    QVideoSink* sink() const { return m_sink; }

protected:
    void attach() override;
    void detach() override;

private:
    explicit QtVideoFrameFeed(QMediaPlayer* player);
    void convertPending();

    QMediaPlayer* m_player;
    QVideoSink* m_sink;
    QVideoFrame m_pending;  // arrived, not yet converted
    bool m_converting = false;
    quint64 m_generation = 0;  // moves on when the picture is let go
};
