// The video surface every player of the application shows its video
// through: the loaded file's frames drawn to fit on black (taken from the
// engine's VideoFrameFeed, so several surfaces show one player at once), with the surface's own transport controls (play or pause, elapsed
// time, a track to click or drag, mute and, when given, the action menu's
// button) shown while
// the pointer is over it or the video is paused. A double click runs
// `onDoubleClick` instead of anything else; with `allowsWindowDrag`, a drag
// on the video moves the window and a press that does not move it reaches
// the controls. With `allowsMagnification`, Ctrl with the wheel or a pinch
// zooms the picture (up to 4×) about the pointer. The picture can be blurred
// (privacy). The first click into an inactive window reaches the surface
// (the window system delivers it and nothing here holds it back). The
// surface shows the file the engine holds when it is given; giving the same
// engine with the same file again changes nothing. Picture in
// picture, frame analysis and the system's now-playing information have no
// counterpart here; their settings are kept for the callers. GUI thread.
#pragma once

#include "playback/VideoFrameFeed.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class PlaybackBackend;
class QMenu;

class PlayerView : public QWidget {
    Q_OBJECT
public:
    enum class ControlsStyle { none, inline_, floating };
    struct Settings {
        ControlsStyle controlsStyle = ControlsStyle::inline_;
        bool allowsPictureInPicturePlayback = false;
        bool allowsWindowDrag = false;
        bool showsFullScreenToggleButton = false;
        bool showsTimecodes = false;
        bool updatesNowPlayingInfoCenter = false;
        bool allowsVideoFrameAnalysis = false;
        bool allowsMagnification = false;
        QPointer<QMenu> actionPopUpButtonMenu;
        std::function<void()> onDoubleClick;
    };

    explicit PlayerView(QWidget* parent = nullptr);
    ~PlayerView() override;

    // Shows the video of the file `player` holds now (null, no file or no
    // pictures: none); the same engine with the same file again is kept.
    void setPlayer(PlaybackBackend* player);
    // The engine shown, while the file shown is loaded.
    PlaybackBackend* player() const;
    // How many times a player was handed to the surface (tests).
    int playerAssignments() const { return m_assignments; }
    void configure(const Settings& settings);
    const Settings& settings() const { return m_settings; }
    void setBlurRadius(double radius);
    // The last frame shown (null before the first). Frames become pictures
    // off the GUI thread, so this follows the player a moment later.
    const QImage& currentFrame() const { return m_frame; }
    // How a frame becomes the picture drawn (see VideoFrameFeed).
    using FrameConverter = VideoFrameFeed::FrameConverter;
    static void setFrameConverter(FrameConverter converter);
    bool controlsShown() const;

    enum class Control { playPause, track, mute, menu };
    QRectF rectOf(Control control) const;
    // The zoom of the picture, 1 to 4 (1 without `allowsMagnification`).
    double magnification() const { return m_zoom; }
    void setMagnification(double zoom, const QPointF& about);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void click(const QPointF& point);
    QRectF controlsRect() const;

    // The engine while its file shown here is loaded (null after that).
    PlaybackBackend* engine() const;

    QPointer<PlaybackBackend> m_player;
    // The file's pictures, shared with its other surfaces.
    QPointer<VideoFrameFeed> m_feed;
    Settings m_settings;
    QImage m_frame;
    double m_blur = 0;
    bool m_hovering = false;
    int m_assignments = 0;
    std::optional<QPointF> m_pressGlobal;
    QPoint m_windowStart;
    bool m_dragging = false;
    double m_zoom = 1;
    QPointF m_zoomAnchor;  // the point of the fitted picture that stays put, 0 to 1
};
