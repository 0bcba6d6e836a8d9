// The pictures of one loaded file for every surface that shows them. A Qt
// player has a single video output, so the surfaces do not take it in turn
// (the last one would leave the others frozen): the feed stands for that
// output, made by the engine (PlaybackBackend::videoFeed; the Qt engine's,
// QtVideoFrameFeed in the media module, turns each frame into a picture off
// the GUI thread, one conversion per frame however many surfaces watch).
// Surfaces join and leave (a watcher that is deleted leaves by itself); the
// engine's output is taken while one watches and let go after the last has
// left, and the picture goes with it. The feed ends with its file. Used by
// PlayerView and by the painted result grids for the card that plays inline.
// GUI thread.
#pragma once

#include <QImage>
#include <QObject>
#include <QSet>
#include <functional>

class QVideoFrame;

class VideoFrameFeed : public QObject {
    Q_OBJECT
public:
    // How a frame becomes the picture, on the conversion thread; null (the
    // default): the frame's own conversion. Tests slow it down.
    using FrameConverter = std::function<QImage(const QVideoFrame&)>;
    static void setFrameConverter(FrameConverter converter);
    static FrameConverter frameConverter();

    void join(QObject* watcher);
    void leave(QObject* watcher);
    int watcherCount() const { return int(m_watchers.size()); }
    // Whether the engine's output is the feed's (some surface watches).
    bool isAttached() const { return !m_watchers.isEmpty(); }
    // The last picture (null before the first, and after the last watcher left).
    const QImage& frame() const { return m_frame; }

Q_SIGNALS:
    // A new picture (or none) is there.
    void frameChanged();

protected:
    explicit VideoFrameFeed(QObject* parent) : QObject(parent) {}
    // A watcher joined: the engine's frames come here from now on (again,
    // should something else have taken its output).
    virtual void attach() = 0;
    // The last watcher left: the engine's output is let go, and no picture
    // made before may be shown any more.
    virtual void detach() = 0;
    // A new picture while some surface watches.
    void show(QImage picture);

private:
    QSet<QObject*> m_watchers;
    QImage m_frame;
};
