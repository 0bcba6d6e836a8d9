// PlayerView: see PlayerView.h.
#include "playback/PlayerView.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/ResultRow.h"
#include "components/Surfaces.h"
#include "playback/GlassSurface.h"
#include "playback/PlaybackBackend.h"
#include "playback/VideoFrameFeed.h"

#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

// The converter is set on the feed class, so it is not a setting of one surface.
void PlayerView::setFrameConverter(FrameConverter converter) { VideoFrameFeed::setFrameConverter(std::move(converter)); }

PlayerView::PlayerView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("playerView"));
    // Moves must arrive without a pressed button too; mouseMoveEvent repaints on them.
    setMouseTracking(true);
}

PlayerView::~PlayerView()
{
    // The feed may have ended before the surface, which leaves this pointer null.
    if (m_feed) m_feed->leave(this);
}

void PlayerView::setPlayer(PlaybackBackend* player)
{
    // Taken from the file's feed, which every surface of the file shares: a
    // surface that never shows one starts no media engine.
    VideoFrameFeed* feed = player ? player->videoFeed() : nullptr;
    // An engine without a feed is treated as no engine, so the two members are set or cleared
    // together.
    if (!feed) player = nullptr;
    // The feed is compared as well because the same engine with another file has a new one. Null
    // never returns here: an engine that was destroyed has already turned `m_player` null, and the
    // last frame must still be cleared.
    if (player == m_player && feed == m_feed && player) return;
    // Without this, the same engine coming back with a new file would have its signals connected
    // twice.
    if (m_player) m_player->disconnect(this);
    if (m_feed) {
        m_feed->disconnect(this);
        m_feed->leave(this);
    }
    m_player = player;
    m_feed = feed;
    // Takes the picture the feed already has, so a surface that joins a paused video need not wait
    // for the next frame.
    m_frame = m_feed ? m_feed->frame() : QImage();
    if (player) {
        ++m_assignments;
        connect(m_feed, &VideoFrameFeed::frameChanged, this, [this] {
            m_frame = m_feed->frame();
            update();
        });
        // Joined after connecting, so a frame announced from here on reaches the surface.
        m_feed->join(this);
        // The controls keep no copy of the engine's state. A repaint is enough, because paintEvent
        // reads position, length and mute afresh.
        auto repaint = [this] { update(); };
        connect(player, &PlaybackBackend::tick, this, repaint);
        connect(player, &PlaybackBackend::jumped, this, repaint);
        connect(player, &PlaybackBackend::durationFound, this, repaint);
        connect(player, &PlaybackBackend::runningChanged, this, repaint);
        connect(player, &PlaybackBackend::mutedChanged, this, repaint);
    }
    update();
}

PlaybackBackend* PlayerView::player() const { return engine(); }

// The feed ends with its file and its pointer then turns null, so the controls stop acting on an
// engine that may live on with another file. The last frame stays drawn until setPlayer is called.
PlaybackBackend* PlayerView::engine() const { return m_feed ? m_player.data() : nullptr; }

void PlayerView::configure(const Settings& settings)
{
    m_settings = settings;
    if (!m_settings.allowsMagnification) m_zoom = 1;
    update();
}

void PlayerView::setMagnification(double zoom, const QPointF& about)
{
    // A zoom that is not a number would pass through the clamp and stick in `m_zoom`, as later
    // wheel steps multiply it; it becomes 1 instead. A zoom of 5 becomes 4.
    zoom = m_settings.allowsMagnification && std::isfinite(zoom) ? std::clamp(zoom, 1.0, 4.0) : 1.0;
    if (zoom == m_zoom) return;
    // The point under `about` when zooming starts keeps its place while the
    // picture grows and shrinks (a centre that moved with the pointer would
    // make the picture jump).
    if (m_zoom == 1 && width() > 0 && height() > 0)
        m_zoomAnchor = QPointF(std::clamp(about.x() / width(), 0.0, 1.0), std::clamp(about.y() / height(), 0.0, 1.0));
    m_zoom = zoom;
    update();
}

void PlayerView::wheelEvent(QWheelEvent* event)
{
    // Without Ctrl the base class ignores the event, so a parent that scrolls still gets the
    // wheel.
    if (!m_settings.allowsMagnification || !(event->modifiers() & Qt::ControlModifier)) return QWidget::wheelEvent(event);
    // A usual wheel notch reports 120, so it counts as one step of 1.15: three notches from 1 give
    // about 1.52. Finer wheels give fractions of a step, and steps up and down cancel out.
    const double steps = event->angleDelta().y() / 120.0;
    setMagnification(m_zoom * std::pow(1.15, steps), event->position());
    event->accept();
}

bool PlayerView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture && m_settings.allowsMagnification) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is the change since its last event: 0.1 at a zoom of 2 gives
            // 2.2.
            setMagnification(m_zoom * (1.0 + gesture->value()), gesture->position());
            return true;
        }
    }
    // The base class hands the other events on to the paint, mouse and wheel handlers.
    return QWidget::event(event);
}

void PlayerView::setBlurRadius(double radius)
{
    if (radius == m_blur) return;
    m_blur = radius;
    update();
}

bool PlayerView::controlsShown() const
{
    PlaybackBackend* player = engine();
    if (m_settings.controlsStyle == ControlsStyle::none || !player) return false;
    // click() asks this too, so hidden controls do not react.
    return m_hovering || !player->isPlaying();
}

QRectF PlayerView::controlsRect() const
{
    // On a 640 × 360 surface the inline bar is 624 × 30 at (8, 322), and the floating one is 420 ×
    // 34 at (110, 312).
    if (m_settings.controlsStyle == ControlsStyle::inline_) return {8, height() - 8.0 - 30, width() - 16.0, 30};
    const double w = std::min(width() - 24.0, 420.0);
    return {(width() - w) / 2, height() - 14.0 - 34, w, 34};
}

QRectF PlayerView::rectOf(Control control) const
{
    const QRectF bar = controlsRect();
    const double mid = bar.center().y();
    const QRectF play(bar.left() + 8, mid - 12, 24, 24);
    const bool menu = m_settings.actionPopUpButtonMenu;
    const QRectF menuRect(bar.right() - 8 - 24, mid - 12, 24, 24);
    // Mute takes the menu button's place at the right end when there is no menu, and the track
    // grows to match.
    const QRectF mute((menu ? menuRect.left() - 4 : bar.right() - 8) - 24, mid - 12, 24, 24);
    switch (control) {
    case Control::playPause: return play;
    case Control::mute: return mute;
    case Control::menu: return menu ? menuRect : QRectF();
    case Control::track: {
        // Both ends leave 38 for a time label, the width paintEvent draws them with. On a 640 wide
        // surface with the inline bar and a menu, the track runs from 92 to 522; without the menu
        // it ends at 550.
        const double left = play.right() + 8 + 38 + 6;
        const double right = mute.left() - 6 - 38 - 6;
        return {left, mid - 8, std::max(0.0, right - left), 16};
    }
    }
    return {};
}

void PlayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Qt::black);
    if (!m_frame.isNull()) {
        // A 1920 × 1080 frame on a 640 × 400 surface is fitted to 640 × 360, with 20 of black
        // above and below.
        const QSizeF fitted = QSizeF(m_frame.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        if (m_zoom > 1) {
            // The anchor is stored as a fraction of the surface, so it keeps its relative place
            // after a resize. At a zoom of 2 about the centre (320, 200), a picture at (0, 20)
            // moves to (-320, -160) and doubles in size.
            const QPointF anchor(width() * m_zoomAnchor.x(), height() * m_zoomAnchor.y());
            target = QRectF(anchor + (target.topLeft() - anchor) * m_zoom, target.size() * m_zoom);
        }
        // The radius is meant in surface units but applied to the frame's own pixels, so it is
        // scaled: 8 becomes 24 for a 1920 wide frame drawn 640 wide, and 12 once zoomed to 1280.
        // The blur thus looks equally strong at any zoom.
        const QImage shown =
            m_blur > 0.5 ? VisualEffectBlur::blurred(m_frame, m_blur * m_frame.width() / std::max(1.0, target.width())) : m_frame;
        painter.drawImage(target, shown);
    }
    // Controls are shown only with an engine, which is why `player` is used below without a test.
    if (!controlsShown()) return;
    const QRectF bar = controlsRect();
    const QPainterPath shape = m_settings.controlsStyle == ControlsStyle::floating ? ComponentPainter::rounded(bar, 12)
                                                                                   : ComponentPainter::rounded(bar, 8);
    GlassSurface::paint(painter, this, shape, true);
    PlaybackBackend* player = engine();
    const bool playing = player->isPlaying();
    ComponentPainter::symbol(painter, playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                             rectOf(Control::playPause), 14, Qt::white);
    const double duration = player->duration();
    const double position = player->position();
    const QFont timeFont = AppTypography::system(10.5, QFont::Medium, AppTypography::Design::standard, true);
    const QRectF track = rectOf(Control::track);
    ComponentPainter::text(painter, QRectF(track.left() - 6 - 38, track.top(), 38, track.height()), ResultRow::clock(position),
                           timeFont, QColor(255, 255, 255, 220), Qt::AlignVCenter | Qt::AlignRight);
    ComponentPainter::text(painter, QRectF(track.right() + 6, track.top(), 38, track.height()),
                           duration > 0 ? ResultRow::clock(duration) : QStringLiteral("--:--"), timeFont,
                           QColor(255, 255, 255, 220), Qt::AlignVCenter | Qt::AlignLeft);
    const QRectF line(track.left(), track.center().y() - 2, track.width(), 4);
    painter.fillPath(ComponentPainter::capsule(line), QColor(255, 255, 255, 70));
    // An unknown length is 0 and must not be divided by; the track then stays at its start. The
    // filled part is at least 4 wide, its own height, so its round ends fit.
    const double fraction = duration > 0 ? std::clamp(position / duration, 0.0, 1.0) : 0;
    painter.fillPath(ComponentPainter::capsule(QRectF(line.left(), line.top(), std::max(4.0, line.width() * fraction), 4)),
                     QColor(255, 255, 255, 230));
    const bool muted = player->isMuted();
    ComponentPainter::symbol(painter, muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"),
                             rectOf(Control::mute), 13, Qt::white);
    if (m_settings.actionPopUpButtonMenu)
        ComponentPainter::symbol(painter, QStringLiteral("ellipsis"), rectOf(Control::menu), 13, Qt::white);
}

void PlayerView::click(const QPointF& point)
{
    PlaybackBackend* player = engine();
    if (!controlsShown() || !player) return;
    if (rectOf(Control::playPause).contains(point)) {
        if (player->isPlaying())
            player->pause();
        else
            player->play();
    } else if (rectOf(Control::track).adjusted(0, -6, 0, 6).contains(point)) {
        // The press area reaches 6 above and below the track, making it 28 high, while the
        // position comes from the track itself: x = 200 on a track from 92 to 522 is 0.251, or
        // about 30 s of a two-minute video.
        const QRectF track = rectOf(Control::track);
        const double f = std::clamp((point.x() - track.left()) / std::max(1.0, track.width()), 0.0, 1.0);
        player->seek(f * player->duration(), {});
    } else if (rectOf(Control::mute).contains(point)) {
        player->setMuted(!player->isMuted());
    } else if (m_settings.actionPopUpButtonMenu && rectOf(Control::menu).contains(point)) {
        m_settings.actionPopUpButtonMenu->popup(mapToGlobal(rectOf(Control::menu).bottomLeft().toPoint()));
    }
    update();
}

void PlayerView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // Global positions are kept because the window may move under the pointer, which would distort
    // local ones. Nothing is clicked yet: the release decides between a click and a drag.
    m_pressGlobal = event->globalPosition();
    m_windowStart = window()->pos();
    m_dragging = false;
}

void PlayerView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressGlobal) {
        update();
        return;
    }
    if (!m_settings.allowsWindowDrag || !isWindow() && !window()) return;
    const QPointF delta = event->globalPosition() - *m_pressGlobal;
    // Moves of less than 3 in total, such as (1, 1), still count as a click. Once a drag has begun
    // this is not tested again, so the window can return to where it started.
    if (!m_dragging && std::abs(delta.x()) + std::abs(delta.y()) < 3) return;
    if (!m_dragging) {
        m_dragging = true;
        if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove()) {
            // The window system moves the window from here on, so later moves must not move it
            // too. `m_dragging` stays set, so a release that still arrives is not taken for a
            // click.
            m_pressGlobal.reset();
            return;
        }
    }
    // Reckoned from the window's place at the press rather than step by step, so rounding does not
    // add up.
    window()->move(m_windowStart + delta.toPoint());
}

void PlayerView::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before the reset below, which would make a finished drag look like a click.
    const bool dragged = m_dragging;
    m_pressGlobal.reset();
    m_dragging = false;
    if (!dragged) click(event->position());
}

void PlayerView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Without a press position, moving the pointer during the second press does not drag the
    // window.
    m_pressGlobal.reset();
    if (m_settings.onDoubleClick) {
        m_settings.onDoubleClick();
        return;
    }
    // Without an action the second press counts as a plain click.
    click(event->position());
}

void PlayerView::enterEvent(QEnterEvent*)
{
    m_hovering = true;
    update();
}

void PlayerView::leaveEvent(QEvent*)
{
    // While the video plays this hides the controls; a paused one keeps them.
    m_hovering = false;
    update();
}
