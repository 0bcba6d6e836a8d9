// The timeline's drawing follows the layer order back to front; every layer
// reads the same geometry value built for this paint.
#include "media/TrimTimelineView.h"

#include "components/DesignTokens.h"
#include "components/OffGuiThread.h"
#include "documents/FilmstripThumbnailGenerator.h"
#include "extract/AudioWaveformExtractor.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

namespace {

// Multiplies the colour's own alpha rather than replacing it, so a system colour that is already
// half transparent comes out at 0.04 for an opacity of 0.08.
QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

QFont monospaced(double size, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

QFont plain(double size, QFont::Weight weight) {
    QFont font;
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

// The playhead cap: a shield with rounded top corners and a point at the bottom.
QPainterPath shield(const QRectF& r) {
    const double radius = std::min(0.24 * r.width(), 3.0);
    QPainterPath path;
    path.moveTo(r.left() + radius, r.top());
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + radius);
    path.lineTo(r.right(), r.top() + 0.56 * r.height());
    path.lineTo(r.center().x(), r.bottom());
    path.lineTo(r.left(), r.top() + 0.56 * r.height());
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.left(), r.top(), r.left() + radius, r.top());
    path.closeSubpath();
    return path;
}

Qt::CursorShape shapeOf(TimelinePointer::Cursor cursor) {
    switch (cursor) {
    case TimelinePointer::Cursor::arrow: return Qt::ArrowCursor;
    case TimelinePointer::Cursor::openHand: return Qt::OpenHandCursor;
    case TimelinePointer::Cursor::closedHand: return Qt::ClosedHandCursor;
    case TimelinePointer::Cursor::pointingHand: return Qt::PointingHandCursor;
    case TimelinePointer::Cursor::resizeLeftRight: return Qt::SizeHorCursor;
    case TimelinePointer::Cursor::crosshair: return Qt::CrossCursor;
    }
    return Qt::ArrowCursor;
}

// Alt gives fine moves, or Ctrl where the window manager keeps Alt-drags for itself.
bool fine(Qt::KeyboardModifiers modifiers) { return modifiers & (Qt::AltModifier | Qt::ControlModifier); }

} // namespace

TrimTimelineView::TrimTimelineView(QWidget* parent)
    : QWidget(parent), m_pointer([this] {
          // Building the host only stores callbacks that hold `this`; none is called here, so they
          // may name members that are constructed later. They are the pointer's way back into the
          // widget, as syncPointer() is the way in.
          TimelinePointer::Host host;
          host.readStartTime = [this] { return m_start; };
          host.readEndTime = [this] { return m_end; };
          // The writes only store. The signal, the pointer's new geometry and the repaint wait for
          // trimChanged, so a move of both ends can be announced once.
          host.writeStartTime = [this](double v) { m_start = v; };
          host.writeEndTime = [this](double v) { m_end = v; };
          host.activeDragChanged = [this](std::optional<TimelineHitZone> zone) { m_dragZone = zone; };
          host.hoverChanged = [this](auto zone, auto x, auto time) {
              m_hoverZone = zone;
              m_hoverX = x;
              m_hoverTime = time;
              update();
          };
          host.dragTimecodeChanged = [this](std::optional<double> t) { m_dragTimecode = t; };
          host.seek = [this](double t) { Q_EMIT seekRequested(t); };
          host.trimChanged = [this] {
              // The signal goes out first, so a directly connected slot that corrects the range
              // with setRange() has done so before the geometry is built.
              Q_EMIT trimChanged();
              syncPointer();
              update();
          };
          host.scrubStateChanged = [this](bool on) { Q_EMIT scrubStateChanged(on); };
          // A change of scroll or zoom is followed by syncPointer(), because the pointer turns
          // viewport x into content x with its own copy of the offset; a stale copy would shift
          // hits by the scrolled distance.
          host.scrollBy = [this](double d) {
              m_model.scrollBy(d, viewportWidth());
              syncPointer();
              update();
          };
          host.ensureVisibleX = [this](double x) {
              m_model.ensureVisible(x, viewportWidth(), m_model.contentWidth(viewportWidth()));
              syncPointer();
              update();
          };
          host.zoomAroundViewportX = [this](double factor, double anchor) {
              m_model.applyZoom(m_model.zoomScale * factor, anchor, viewportWidth(), geometry());
              syncPointer();
              layoutPill();
              update();
          };
          host.setCursor = [this](TimelinePointer::Cursor cursor) { setCursor(shapeOf(cursor)); };
          return host;
      }()) {
    // Without tracking, Qt reports moves only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    setMinimumHeight(canvasHeight + readoutHeight);
    const auto button = [this](const QString& text, const QString& help) {
        auto* b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setText(text);
        b->setToolTip(help);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(18);
        return b;
    };
    m_zoomOut = button(QStringLiteral("−"), QStringLiteral("Zoom out timeline"));
    m_zoomOut->setAccessibleName(QStringLiteral("Zoom out timeline"));
    m_zoomReset = button(QStringLiteral("1x"), m_model.zoomHelp());
    m_zoomReset->setMinimumWidth(28);
    m_zoomIn = button(QStringLiteral("+"), QStringLiteral("Zoom in timeline for fine cutting"));
    m_zoomIn->setAccessibleName(QStringLiteral("Zoom in timeline"));
    connect(m_zoomOut, &QToolButton::clicked, this, [this] {
        m_model.adjustZoom(0.5, geometry());
        syncPointer();
        layoutPill();
        update();
    });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] {
        m_model.adjustZoom(2, geometry());
        syncPointer();
        layoutPill();
        update();
    });
    connect(m_zoomReset, &QToolButton::clicked, this, [this] {
        m_model.resetZoom();
        syncPointer();
        layoutPill();
        update();
    });
    layoutPill();
}

TrimTimelineView::~TrimTimelineView() = default;

// The braces fill the struct in its declaration order: content width, duration, start, end,
// current time. All are doubles, so a swapped pair would still compile.
TrimTimelineGeometry TrimTimelineView::geometry() const {
    return {m_model.contentWidth(viewportWidth()), m_duration, m_start, m_end, m_current};
}

// Painting and hit-testing both take the offset from here, so what is drawn and what is hit agree
// even if the model's own value lies out of range.
double TrimTimelineView::drawnScroll() const {
    return std::clamp(m_model.scrollOffsetX, 0.0, m_model.scrollRange(viewportWidth()));
}

// A list given by the caller replaces the detected one as a whole; the two are not merged, and
// giving an empty list brings the detected one back.
const std::vector<double>& TrimTimelineView::activeBoundaries() const { return m_given.empty() ? m_detected : m_given; }

// The pointer works on copies, so this has to follow a change to the times, size, zoom, scroll or
// boundaries. Otherwise it hit-tests and snaps against the former state.
void TrimTimelineView::syncPointer() {
    m_pointer.sync(viewportWidth(), drawnScroll(), geometry(), m_snap, activeBoundaries());
}

// Clears the old media at once, then loads frames and levels in the background and installs both
// together in one callback. The in and out points, the duration and the playhead stay as they are;
// their own setters change them.
void TrimTimelineView::setSource(const QString& path, bool isAudioOnly) {
    m_source = path;
    m_audioOnly = isAudioOnly;
    m_model.resetZoom();
    m_frames.clear();
    m_levels.clear();
    m_detected.clear();
    // Raised before the empty-path return as well, so clearing the source also discards a load
    // still under way.
    const quint64 generation = ++m_loadGeneration;
    m_loading = !path.isEmpty();
    syncPointer();
    update();
    if (path.isEmpty()) return;
    struct Loaded {
        std::vector<QImage> frames;
        std::vector<float> levels;
    };
    OffGuiThread::run<Loaded>(
        this,
        [path, isAudioOnly] {
            // Works from captured copies of the path and the flag and does not touch the widget,
            // whose fields belong to the GUI thread.
            Loaded loaded;
            if (!isAudioOnly) loaded.frames = FilmstripThumbnailGenerator::shared().generateStrip(path, 16, 0, std::nullopt);
            loaded.levels = AudioWaveformExtractor::shared().extractWaveform(path, 128);
            return loaded;
        },
        [this, generation, path](Loaded loaded) {
            // The path alone would not do: choosing A, then B, then A again leaves two loads of A,
            // and just the later one carries the current generation.
            if (generation != m_loadGeneration || path != m_source) return;
            m_loading = false;
            m_frames = std::move(loaded.frames);
            m_levels = std::move(loaded.levels);
            // The duration may not be known yet; the out point or 1 s then stands in, and
            // setTotalDuration() computes the boundaries again when it arrives.
            m_detected = TrimTimelineModel::detectPauseBoundaries(m_levels, std::max(m_duration, std::max(m_end, 1.0)));
            // Sent even when no gap was found. A directly connected slot that answers with
            // setSpeechBoundaries() is heard before the sync below.
            Q_EMIT speechBoundariesDetected(m_detected);
            syncPointer();
            update();
            Q_EMIT mediaLoaded();
        });
}

void TrimTimelineView::setMedia(std::vector<QImage> frames, std::vector<float> levels) {
    // Makes a load still running out of date, so it cannot replace the media given here. Neither
    // signal of setSource() is sent.
    ++m_loadGeneration;
    m_loading = false;
    m_frames = std::move(frames);
    m_levels = std::move(levels);
    m_detected = TrimTimelineModel::detectPauseBoundaries(m_levels, std::max(m_duration, std::max(m_end, 1.0)));
    syncPointer();
    update();
}

void TrimTimelineView::setTotalDuration(double seconds) {
    if (seconds == m_duration) return;
    m_duration = seconds;
    if (seconds > 0 && m_levels.size() >= 24) {
        // Boundaries are seconds derived from slice numbers, so a new duration moves them: slice
        // 32 of 128 is 2.5 s in a 10 s file and 5 s in a 20 s one. The 24 above is the detector's
        // own minimum.
        m_detected = TrimTimelineModel::detectPauseBoundaries(m_levels, seconds);
        Q_EMIT speechBoundariesDetected(m_detected);
    }
    syncPointer();
    update();
}

// Takes the values unchecked: the geometry clamps them for drawing and hit-testing, while the IN
// and OUT readouts show them as given. No signal is sent, so a slot of trimChanged can call this
// without a loop.
void TrimTimelineView::setRange(double start, double end) {
    m_start = start;
    m_end = end;
    syncPointer();
    update();
}

void TrimTimelineView::setCurrentTime(double seconds) {
    m_current = seconds;
    syncPointer();
    update();
}

void TrimTimelineView::setSnapToSpeech(bool on) {
    m_snap = on;
    syncPointer();
    update();
}

void TrimTimelineView::setSpeechBoundaries(std::vector<double> boundaries) {
    m_given = std::move(boundaries);
    syncPointer();
    update();
}

void TrimTimelineView::zoomTo(double scale, double anchor) {
    m_model.applyZoom(scale, anchor, viewportWidth(), geometry());
    syncPointer();
    layoutPill();
    update();
}

void TrimTimelineView::resizeEvent(QResizeEvent*) {
    m_model.viewportResized(width());
    syncPointer();
    layoutPill();
}

void TrimTimelineView::layoutPill() {
    m_zoomReset->setText(m_model.zoomLabel());
    m_zoomReset->setToolTip(m_model.zoomHelp());
    m_zoomOut->setEnabled(m_model.canZoomOut());
    m_zoomIn->setEnabled(m_model.canZoomIn());
    // The pill sits left of the OUT readout at the right end of the bar.
    const QFontMetrics metrics(monospaced(11, QFont::Medium));
    // Measured on a sample text, not on the current time, so the pill does not move while the out
    // point changes.
    const int outWidth = metrics.horizontalAdvance(QStringLiteral("OUT 00:00.0")) + 8;
    const int y = canvasHeight + (readoutHeight - 18) / 2;
    // The sum in brackets is the pill: buttons of 18, 28 and 18, two gaps of 2 and margins of 4 at
    // each end, 76 in all. The offsets 4, 24 and 54 below follow from the same numbers.
    int x = width() - 2 - outWidth - 8 - (18 + 2 + 28 + 2 + 18 + 8);
    m_zoomOut->setGeometry(x + 4, y, 18, 18);
    m_zoomReset->setGeometry(x + 4 + 20, y, 28, 18);
    m_zoomIn->setGeometry(x + 4 + 50, y, 18, 18);
    // A timeline too narrow for the pill beside the IN readout hides it
    // (the zoom keys still work) rather than drawing it over the times.
    const int inWidth = QFontMetrics(plain(10, QFont::Bold)).horizontalAdvance(QStringLiteral("IN")) + 4
                      + metrics.horizontalAdvance(QStringLiteral("00:00.0")) + 2 + 6;
    const bool room = x + 4 >= inWidth;
    for (QWidget* part : {static_cast<QWidget*>(m_zoomOut), static_cast<QWidget*>(m_zoomReset), static_cast<QWidget*>(m_zoomIn)})
        part->setVisible(room);
}

void TrimTimelineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCanvas(painter);
    paintReadouts(painter);
}

// Draws in content coordinates and shows one viewport's width of the strip. The literal 14, 30 and
// 60 repeat the geometry's inset, track top and track height, so a change there has to be made
// here too, or drawing and hit-testing part ways.
void TrimTimelineView::paintCanvas(QPainter& painter) {
    const Appearance appearance = PlatformFlags::shared().appearance();
    const QColor primary = SystemColors::primary().resolve(appearance);
    const QColor secondary = SystemColors::secondary().resolve(appearance);
    const QColor accent = SystemColors::accent().resolve(appearance);
    const TrimTimelineGeometry g = geometry();
    const double V = viewportWidth();
    const double S = drawnScroll();
    const double C = g.contentWidth;
    const double T = g.trackWidth();
    const double D = g.effectiveDuration();

    painter.save();
    // The clip is set before the shift, in viewport coordinates; set after it, it would scroll
    // away with the strip.
    painter.setClipRect(QRectF(0, 0, V, canvasHeight));
    painter.translate(-S, 0);

    // 1. Ruler.
    const QRectF rulerBox(0, 0, C, 26);
    QPainterPath rulerPath;
    rulerPath.addRoundedRect(rulerBox.adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
    painter.fillPath(rulerPath, withOpacity(primary, 0.035));
    painter.setPen(QPen(withOpacity(primary, 0.08), 0.5));
    painter.drawPath(rulerPath);
    const TrimTimelineGeometry::RulerStep step = g.rulerStep();
    const auto [visibleMin, visibleMax] = g.rulerSpan(S, V);
    const double t0 = g.time(visibleMin);
    const double t1 = g.time(visibleMax);
    // Starts at the step at or before the visible part, so its minor ticks are not lost: with 10 s
    // steps and 23 s at the left, i begins at 2 and the ticks from 20 s on are drawn. Steps far
    // out of sight are skipped.
    const long long first = std::max(0LL, static_cast<long long>(std::floor(std::max(t0, 0.0) / step.major)));
    const long long last = std::max(static_cast<long long>(std::ceil(std::min(t1, D) / step.major)), first);
    painter.setFont(monospaced(9.5, QFont::Medium));
    const QFontMetricsF labelMetrics(painter.font());
    for (long long i = first; i <= last; ++i) {
        const double t = step.major * double(i);
        // The tolerance saves a tick due exactly at the end when the product lands a hair beyond
        // it; u then pulls it back to D.
        if (t <= D + 0.0001) {
            const double u = std::min(D, t);
            const double x = g.x(u);
            painter.setPen(QPen(withOpacity(primary, 0.28), 1));
            painter.drawLine(QPointF(x, 18), QPointF(x, 26));
            painter.setPen(secondary);
            const double labelX = std::min(std::max(x + 3, 14.0), g.trackRightEdge() - 18);
            painter.drawText(QPointF(labelX, 8 + labelMetrics.capHeight() / 2), TrimTimelineGeometry::formatRulerLabel(u, step.major));
        }
        for (int k = 1; k < step.divisions; ++k) {
            const double v = t + step.minor() * k;
            if (v >= D - 0.0001) break;
            painter.setPen(QPen(withOpacity(primary, 0.14), 0.75));
            painter.drawLine(QPointF(g.x(v), 22), QPointF(g.x(v), 26));
        }
    }

    // 2. Track.
    const QRectF track(14, 30, T, 60);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, 7, 7);
    painter.save();
    painter.setClipPath(trackPath, Qt::IntersectClip);
    painter.fillPath(trackPath, withOpacity(primary, m_audioOnly ? 0.05 : 0.08));
    if (!m_audioOnly) {
        // Filmstrip, 0.68 of the height, at 92 %.
        painter.setOpacity(0.92);
        const double cellHeight = 0.68 * 60;
        if (m_frames.empty()) {
            painter.fillRect(QRectF(track.x(), track.y(), T, cellHeight), withOpacity(primary, 0.03));
        } else {
            const double cell = std::max(T / double(m_frames.size()), 1.0);
            for (std::size_t i = 0; i < m_frames.size(); ++i) {
                const QRectF target(track.x() + cell * double(i), track.y(), cell, cellHeight);
                const QImage& frame = m_frames[i];
                // Scaled to cover the cell, then centred and the overhang cut: with 16 frames on a
                // 532-point track, a 16:9 frame is drawn at 72.5 by 40.8 in a cell of 33.25 by
                // 40.8.
                const QSizeF filled = QSizeF(frame.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
                // Clips intersect, so without this save and its restore the second cell would be
                // cut by the first one's clip and show nothing.
                painter.save();
                painter.setClipRect(target, Qt::IntersectClip);
                painter.drawImage(QRectF(target.center().x() - filled.width() / 2, target.center().y() - filled.height() / 2,
                                         filled.width(), filled.height()),
                                  frame);
                painter.restore();
            }
        }
        painter.setOpacity(1);
        QLinearGradient shade(track.topLeft() + QPointF(0, 30), track.bottomLeft());
        shade.setColorAt(0, Qt::transparent);
        shade.setColorAt(1, QColor(0, 0, 0, int(0.56 * 255)));
        painter.fillRect(QRectF(track.x(), track.y() + 30, T, 30), shade);
    }
    // Waveform.
    const std::size_t n = m_levels.size();
    if (m_audioOnly) {
        if (n == 0) {
            QPainterPath line;
            line.addRoundedRect(QRectF(track.x() + 6, track.center().y() - 2, T - 12, 4), 2, 2);
            painter.fillPath(line, withOpacity(accent, 0.25));
        } else {
            // The gaps come off first and the bars share the rest: 128 levels on a 532-point track
            // leave 520 - 190.5 = 329.5, or 2.57 a bar.
            const double bar = std::max((T - 12 - double(std::max<std::size_t>(n, 1) - 1) * 1.5) / double(n), 1.5);
            for (std::size_t i = 0; i < n; ++i) {
                const double h = std::max(60 * 0.72 * double(m_levels[i]), 4.0);
                QPainterPath path;
                path.addRoundedRect(QRectF(track.x() + 6 + double(i) * (bar + 1.5), track.center().y() - h / 2, bar, h), 1, 1);
                painter.fillPath(path, withOpacity(accent, 0.85));
            }
        }
    } else if (n == 0) {
        painter.fillRect(QRectF(track.x(), track.bottom() - 8, T, 8), QColor(255, 255, 255, int(0.18 * 255)));
    } else {
        const double bar = std::max((T - 8 - double(std::max<std::size_t>(n, 1) - 1)) / double(n), 1.0);
        for (std::size_t i = 0; i < n; ++i) {
            const double h = std::max(60 * 0.28 * double(m_levels[i]), 2.0);
            QPainterPath path;
            path.addRoundedRect(QRectF(track.x() + 4 + double(i) * (bar + 1), track.bottom() - 3 - h, bar, h), 1, 1);
            painter.fillPath(path, QColor(255, 255, 255, int(0.82 * 255)));
        }
    }
    // Quiet-gap markers.
    if (m_snap) {
        for (const double t : activeBoundaries()) {
            const double h = m_audioOnly ? 60 * 0.75 : 60 * 0.26;
            // Matches the geometry's x() for a time within the media; a boundary given beyond the
            // end is held at the track's edge.
            const double x = track.x() + T * std::clamp(t / D, 0.0, 1.0);
            const double y = m_audioOnly ? track.center().y() - h / 2 : track.bottom() - h;
            painter.fillRect(QRectF(x, y, 1, h), withOpacity(accent, 0.45));
        }
    }
    // Dimmed margins.
    const double left = g.startX() - 14;
    const double right = g.endX() - 14;
    const QColor dim(0, 0, 0, int((m_audioOnly ? 0.22 : 0.56) * 255));
    painter.fillRect(QRectF(track.x(), track.y(), std::max(std::min(left, T), 0.0), 60), dim);
    const double rightStart = std::max(right, 0.0);
    painter.fillRect(QRectF(track.x() + rightStart, track.y(), std::max(T - rightStart, 0.0), 60), dim);
    // Ends the track's clip before the border is drawn, which would otherwise lose the outer half
    // of its line.
    painter.restore();
    painter.setPen(QPen(withOpacity(primary, 0.12), 0.5));
    painter.drawPath(trackPath);

    // 3. Selection frame and 4–5. handles.
    const double inX = g.startX();
    const double outX = std::max(g.endX(), inX);
    const double selection = std::max(outX - inX, 2.0);
    painter.setPen(QPen(accent, 2));
    painter.setBrush(Qt::NoBrush);
    // The 2-point line is centred on its path, so y 31 to 89 makes the frame cover exactly 30 to
    // 90, the track's height.
    painter.drawRoundedRect(QRectF(inX, 31, selection, 58), 3, 3);
    // The handles stand outside the selection, in the inset when it begins at 0, and so cover no
    // selected frame. Their hit areas reach further: 8 points outwards and up to 4 inwards.
    for (const QRectF& handle : {QRectF(std::max(inX - 14, 0.0), 30, 14, 60), QRectF(std::max(outX, 0.0), 30, 14, 60)}) {
        QPainterPath path;
        path.addRoundedRect(handle, 4, 4);
        painter.fillPath(path, accent);
        painter.setPen(QPen(QColor(255, 255, 255, 220), 1.5));
        painter.drawLine(QPointF(handle.center().x(), 52), QPointF(handle.center().x(), 68));
    }

    // 6. Hover line.
    if (!m_dragZone && m_hoverX &&
        (m_hoverZone == TimelineHitZone::ruler || m_hoverZone == TimelineHitZone::rangeSelect)) {
        const double x = std::min(std::max(*m_hoverX, 14.0), std::max(C - 14, 54.0));
        painter.fillRect(QRectF(x, 0, 1, 88), withOpacity(primary, 0.32));
    }

    // 7. Playhead.
    const bool dragging = m_dragZone == TimelineHitZone::playheadCap || m_dragZone == TimelineHitZone::ruler;
    const bool hovered = m_hoverZone == TimelineHitZone::playheadCap;
    const double cap = hovered || dragging ? 14 : 12;
    // The tip is fixed at y 27: a larger cap moves its top from 15 up to 13 and leaves the point
    // where it was.
    const double top = 27 - cap;
    const QColor playhead = dragging ? accent : QColor(Qt::white);
    const double px = g.x(std::clamp(m_current, 0.0, D));
    // The dark bar is 1 point wider on each side than the light one drawn over it, so the playhead
    // stands out on bright frames. Both begin 6 points below the cap's top and are covered by it
    // there.
    painter.fillRect(QRectF(px - 1.75, top + 6, 3.5, 90 - top - 6), QColor(0, 0, 0, int(0.42 * 255)));
    painter.fillRect(QRectF(px - 0.75, top + 6, 1.5, 90 - top - 6), playhead);
    const QPainterPath capPath = shield(QRectF(px - cap / 2, top, cap, cap));
    painter.fillPath(capPath.translated(0, 1), QColor(0, 0, 0, int(0.28 * 255)));
    painter.fillPath(capPath, playhead);
    painter.setPen(QPen(QColor(0, 0, 0, int(0.4 * 255)), 0.75));
    painter.drawPath(capPath);
    // Drops the shift and the clip, so the scroll pill below is placed in viewport coordinates.
    painter.restore();

    // The scroll pill, when there is anything to scroll.
    const double range = m_model.scrollRange(V);
    if (range > 1) {
        // Takes the share of the width that the viewport takes of the strip: 560 points at 2x give
        // 560 × 560 / 1120 = 280. The travel is V - pill, so the pill touches the right end at the
        // full range. The test above also keeps the range from being a zero divisor.
        const double pill = std::max(V * V / C, 24.0);
        const double x = (V - pill) * (S / range);
        QPainterPath path;
        path.addRoundedRect(QRectF(x, canvasHeight - 4, pill, 3), 1.5, 1.5);
        painter.fillPath(path, withOpacity(primary, 0.25));
    }
}

void TrimTimelineView::paintReadouts(QPainter& painter) {
    const Appearance appearance = PlatformFlags::shared().appearance();
    const QColor primary = SystemColors::primary().resolve(appearance);
    const QColor secondary = SystemColors::secondary().resolve(appearance);
    const QColor tertiary = SystemColors::tertiary().resolve(appearance);
    const QColor accent = SystemColors::accent().resolve(appearance);
    const double y = canvasHeight + readoutHeight / 2.0;
    // Returns the advance so that callers can chain texts by adding it to x. Half the capital
    // height below the middle is the baseline that centres the digits.
    const auto draw = [&](double x, const QString& text, const QFont& font, const QColor& colour) {
        painter.setFont(font);
        painter.setPen(colour);
        const QFontMetricsF metrics(font);
        painter.drawText(QPointF(x, y + metrics.capHeight() / 2), text);
        return metrics.horizontalAdvance(text);
    };
    const QFont label = plain(10, QFont::Bold);
    const QFont time = monospaced(11, QFont::Medium);
    const auto readout = [this](double seconds) {
        return m_readoutFormat ? m_readoutFormat(seconds) : TrimTimelineModel::formatPreciseTime(seconds);
    };
    // IN.
    double x = 2;
    x += draw(x, QStringLiteral("IN"), label, accent) + 4;
    const bool inStrong = m_dragZone == TimelineHitZone::inHandle || m_dragZone == TimelineHitZone::rangeSlide;
    const double inEnd = x + draw(x, readout(m_start), time, inStrong ? primary : secondary);
    // OUT at the right end.
    const bool outStrong = m_dragZone == TimelineHitZone::outHandle || m_dragZone == TimelineHitZone::rangeSlide;
    const QString outTime = readout(m_end);
    const double outWidth = QFontMetricsF(label).horizontalAdvance(QStringLiteral("OUT")) + 4 +
                            QFontMetricsF(time).horizontalAdvance(outTime);
    double ox = width() - 2 - outWidth;
    ox += draw(ox, QStringLiteral("OUT"), label, accent) + 4;
    draw(ox, outTime, time, outStrong ? primary : secondary);
    // The centre: the dragged time, or the current time with the hovered one, then the trim length.
    const QFont strong = monospaced(11, QFont::DemiBold);
    QString current;
    QString hover;
    if (m_dragTimecode) current = readout(*m_dragTimecode);
    else {
        current = readout(m_current);
        if (m_hoverTime && (m_hoverZone == TimelineHitZone::ruler || m_hoverZone == TimelineHitZone::rangeSelect))
            hover = QLatin1Char('(') + readout(*m_hoverTime) + QLatin1Char(')');
    }
    const QString trim = QStringLiteral("Trim ") + readout(std::max(m_end - m_start, 0.1));
    const QFont hoverFont = monospaced(10.5, QFont::Medium);
    const QFont trimFont = plain(11, QFont::Medium);
    // The 12 is 6 points of padding on each side of the dragged time's chip; its text starts at cx
    // + 6 to match.
    const double currentWidth = QFontMetricsF(strong).horizontalAdvance(current) + (m_dragTimecode ? 12 : 0);
    const double hoverWidth = hover.isEmpty() ? 0 : 4 + QFontMetricsF(hoverFont).horizontalAdvance(hover);
    const double dotWidth = QFontMetricsF(plain(11, QFont::DemiBold)).horizontalAdvance(QStringLiteral("·"));
    // Centred in the room between the IN readout and the zoom pill (or the
    // OUT readout while a narrow timeline hides the pill). Short of room, the
    // hovered time goes first, then the trim length (the transport shows it
    // too), then the current time: nothing is drawn over its neighbours.
    const double roomLeft = inEnd + 6;
    const double roomRight = (m_zoomOut->isVisible() ? m_zoomOut->geometry().left() : width() - 2 - outWidth) - 6;
    const double trimWidth = 6 + dotWidth + 6 + QFontMetricsF(trimFont).horizontalAdvance(trim);
    // In a room of 200, a time of 50, a hover of 60 and a trim of 100 make 210, so the hover is
    // dropped; 150 fits and the trim stays.
    const bool showHover = currentWidth + hoverWidth + trimWidth <= roomRight - roomLeft;
    const bool showTrim = currentWidth + trimWidth <= roomRight - roomLeft;
    if (currentWidth > roomRight - roomLeft) return;
    if (!showHover) hover.clear();
    const double total = currentWidth + (showHover ? hoverWidth : 0) + (showTrim ? trimWidth : 0);
    double cx = std::max(roomLeft, roomLeft + (roomRight - roomLeft - total) / 2);
    if (m_dragTimecode) {
        QPainterPath chip;
        chip.addRoundedRect(QRectF(cx, y - 9, currentWidth, 18), 5, 5);
        painter.fillPath(chip, withOpacity(accent, 0.12));
        draw(cx + 6, current, strong, accent);
    } else {
        draw(cx, current, strong, primary);
    }
    cx += currentWidth;
    if (!hover.isEmpty()) cx += 4 + draw(cx + 4, hover, hoverFont, secondary) - 0;
    if (!showTrim) return;
    cx += 6;
    cx += draw(cx, QStringLiteral("·"), plain(11, QFont::DemiBold), tertiary) + 6;
    draw(cx, trim, trimFont, secondary);
}

void TrimTimelineView::mousePressEvent(QMouseEvent* event) {
    // The base class ignores the event, which lets it travel on to the parent, so presses on the
    // readout bar and with other buttons start no drag.
    if (event->button() != Qt::LeftButton || event->position().y() >= canvasHeight) return QWidget::mousePressEvent(event);
    syncPointer();
    m_pointer.press(event->position(), event->modifiers() & Qt::ShiftModifier, fine(event->modifiers()));
    update();
}

void TrimTimelineView::mouseMoveEvent(QMouseEvent* event) {
    // Decided by the drag zone, not by the position: Qt keeps sending moves to the pressed widget,
    // so a drag goes on outside the canvas.
    if (m_pointer.currentDragZone()) {
        m_pointer.drag(event->position(), fine(event->modifiers()));
    } else {
        const bool inside = rect().adjusted(0, 0, 0, -readoutHeight).contains(event->position().toPoint());
        m_pointer.move(event->position(), inside, event->modifiers() & Qt::ShiftModifier);
    }
    update();
}

void TrimTimelineView::mouseReleaseEvent(QMouseEvent* event) {
    // A release belongs to the pointer only if its press started a drag; the partner of a press
    // that was passed on is passed on too.
    if (event->button() != Qt::LeftButton || !m_pointer.currentDragZone()) return QWidget::mouseReleaseEvent(event);
    const bool inside = rect().adjusted(0, 0, 0, -readoutHeight).contains(event->position().toPoint());
    m_pointer.release(event->position(), inside, event->modifiers() & Qt::ShiftModifier);
    syncPointer();
    update();
}

void TrimTimelineView::leaveEvent(QEvent* event) {
    m_pointer.leave();
    update();
    QWidget::leaveEvent(event);
}

void TrimTimelineView::wheelEvent(QWheelEvent* event) {
    // Pixel deltas where the device gives them, else a twelfth of the angle.
    const QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 12.0;
    const bool zoom = event->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    // Qt turns Alt+wheel into a horizontal turn; the zoom wants the turn whatever its direction.
    const double vertical = zoom && std::fabs(delta.y()) < 0.05 ? delta.x() : delta.y();
    // With Alt, one notch of 120 can arrive as a horizontal 10; it has moved to `vertical`, and
    // the horizontal share is zeroed so the turn does not count twice. An event left ignored goes
    // to the parent, where an enclosing view can scroll.
    if (m_pointer.wheel(event->position(), zoom ? 0 : delta.x(), vertical, zoom)) event->accept();
    else event->ignore();
}

bool TrimTimelineView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        // Native gestures have no handler of their own in QWidget, so the pinch is picked out
        // here; other gestures take the usual way.
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            m_pointer.pinch(gesture->position(), gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}
