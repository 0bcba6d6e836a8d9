// HoverScrubPreview: see HoverScrubPreview.h.
#include "playback/HoverScrubPreview.h"

#include "appcore/GuiThread.h"
#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/WaveformBarView.h"
#include "extract/libraries/MediaReader.h"
#include "playback/PreviewPlayback.h"
#include "playback/VideoScrubCache.h"
#include "prefs/CoreNotifications.h"
#include "previewrender/Previews.h"
#include "Platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace {
// Turns pointer positions over a result's picture into video times, fetches the frame for the half
// second nearest to each and paints the scrub controls on top. A hover first tries the shared
// cache; on a miss it starts one grab on the pool, or leaves its request waiting if a grab is
// running. The answer comes back to the GUI thread, is cached, is shown if it is still current,
// and then lets the waiting request go ahead. The generation tells a superseded bucket from the
// current one and the hover serial tells an ended hover from a live one, so late answers can be
// sorted without cancelling the work.
constexpr double sameBucket = 0.01;
} // namespace

HoverScrubPreview::HoverScrubPreview(QObject* parent)
    : HoverScrubPreview(&HoverScrubPreview::grabWithMediaReader, VideoScrubCache::shared(), nullptr, parent)
{
}

// An empty grabber or a null pool falls back to the media reader or the global pool. The cache is
// held by reference and must outlive this object.
HoverScrubPreview::HoverScrubPreview(Grabber grabber, VideoScrubCache& cache, QThreadPool* pool, QObject* parent)
    : QObject(parent), m_grabber(grabber ? std::move(grabber) : Grabber(&HoverScrubPreview::grabWithMediaReader)),
      m_cache(cache), m_pool(pool ? pool : QThreadPool::globalInstance())
{
}

// A grab still under way finds the preview gone and its answer is dropped.
HoverScrubPreview::~HoverScrubPreview() = default;

// With a moment at 10 s and no end, the end counts as 18 s and the picture spans 8 to 20 s, so the
// middle gives 14 s. With an end at 11 s the 4 s minimum applies and the span is 8 to 16 s.
double HoverScrubPreview::scrubTime(const ResultRow& row, double fraction)
{
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const double start = row.moment().value_or(0);
    const double end = row.locEnd.value_or(start + 8);
    // From 2 s before the moment to 2 s after its end, at least 8 s wide.
    const double t = start - 2 + f * (std::max(end - start, 4.0) + 4);
    // Without a moment the span starts at -2 s, so the first sixth of the picture stays at 0.
    return std::isfinite(t) ? std::max(t, 0.0) : 0.0;
}

// 10.3 s gives 10.5. Adding 0.0 turns a negative zero into a plain zero.
double HoverScrubPreview::bucket(double seconds) { return std::round(2 * seconds) / 2 + 0.0; }

double HoverScrubPreview::fraction(double x, double width)
{
    // The lower limit of 1 on the width keeps a picture without width from dividing by zero.
    const double f = x / std::max(width, 1.0);
    return std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
}

void HoverScrubPreview::hover(const ResultRow& row, double fraction)
{
    const QString rowKey = row.previewKey();
    // This has to run before the fields below are set, because endHover clears them, and it moves
    // the serial on so that a grab for the old row is dropped.
    if (m_hovering && rowKey != m_rowKey) endHover();
    m_hovering = true;
    m_rowKey = rowKey;
    m_modified = row.modified;
    m_fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const double t = scrubTime(row, m_fraction);
    m_time = t;
    const double b = bucket(t);
    // Inside the bucket shown: only the badge and the line move.
    if (m_bucket && std::abs(*m_bucket - b) < sameBucket) {
        Q_EMIT changed();
        return;
    }
    m_bucket = b;
    // From here a grab still running counts as superseded, and a request left waiting for an
    // earlier bucket is discarded.
    ++m_generation;
    m_next.reset();
    const Request request{row.url, VideoScrubCache::key(row.url, b), b, row.modified};
    const QImage held = m_cache.frame(request.key, request.modified);
    if (!held.isNull()) {
        m_image = held;
    } else if (m_running) {
        // One grab per view: the newest bucket waits for the one running.
        m_next = request;
    } else {
        start(request);
    }
    Q_EMIT changed();
}

void HoverScrubPreview::endHover()
{
    // Nothing is held, so a repeated call emits no signal.
    if (!m_hovering && !m_bucket && !m_time && m_image.isNull()) return;
    m_hovering = false;
    // The running grab is not stopped and m_running stays set; a new hover that misses the cache
    // therefore waits in m_next until the old grab reports back.
    ++m_hoverSerial;
    m_next.reset();
    m_bucket.reset();
    m_time.reset();
    m_image = QImage();
    m_rowKey.clear();
    Q_EMIT changed();
}

void HoverScrubPreview::start(const Request& request)
{
    m_running = true;
    ++m_grabs;
    // Both counters are copied now, so that finished can compare the state at the start of the
    // grab with the state when it lands.
    const quint64 generation = m_generation;
    const quint64 serial = m_hoverSerial;
    QPointer<HoverScrubPreview> self(this);
    // The worker gets its own copy of the grabber and the request and never reads this object's
    // members, since the preview can be destroyed while the grab runs.
    const Grabber grabber = m_grabber;
    m_pool->start([self, grabber, request, generation, serial] {
        const QImage frame = grabber(request.path, request.bucket);
        // Back on the GUI thread through the application object, which
        // outlives every view; the preview may be gone by then.
        GuiThread::post(
            [self, request, generation, serial, frame] {
                if (self) self->finished(request, generation, serial, frame);
            });
    });
}

void HoverScrubPreview::finished(const Request& request, quint64 generation, quint64 hoverSerial, const QImage& frame)
{
    // Cleared even for a dropped or failed grab, otherwise no later request could start.
    m_running = false;
    // The pointer left (or moved to another card) meanwhile: nothing of it is kept.
    if (hoverSerial == m_hoverSerial && !frame.isNull()) {
        // A failed grab changes nothing: the last frame or the still stays.
        m_cache.insert(request.key, request.modified, frame);
        // The frame is shown only if no other bucket was asked for since and the pointer's time
        // still falls in this one.
        const bool current = generation == m_generation && m_hovering && m_time &&
                             std::abs(bucket(*m_time) - request.bucket) < sameBucket;
        if (current) {
            m_image = frame;
            Q_EMIT changed();
        }
    }
    // Reached after a dropped grab too, so a new hover's waiting request still gets its turn.
    if (!m_next || !m_hovering) return;
    const Request next = *m_next;
    m_next.reset();
    // The cache may have been filled since the request was queued. If the pointer goes from bucket
    // 5 to 5.5 and back while 5 is being grabbed, 5 waits as well; the first grab is superseded
    // but cached, and its frame is shown here without a second decode.
    const QImage held = m_cache.frame(next.key, next.modified);
    if (held.isNull()) {
        start(next);
        return;
    }
    m_image = held;
    Q_EMIT changed();
}

// The reveal notification goes out in every case, also when the click pauses the player.
void HoverScrubPreview::activate(const ResultRow& row, PreviewPlayback& playback)
{
    if (playback.isCurrent(row) && playback.hasPlayer()) {
        if (playback.isPlaying())
            playback.pause();
        else
            playback.resume(PlaybackOwner::studio);
    } else {
        // From the matched moment; the hovered time is only a preview.
        playback.play(row, PlaybackOwner::studio);
    }
    NotificationCenter::Payload payload;
    payload.insert(CoreNotifications::objectKey, QVariant::fromValue(row));
    NotificationCenter::defaultCenter().post(CoreNotifications::revealMediaPreview, payload);
}

QRectF HoverScrubPreview::playButtonRect(const QRectF& picture)
{
    QRectF button(0, 0, 32, 32);
    button.moveCenter(picture.center());
    return button;
}

bool HoverScrubPreview::playsHere(const ResultRow& row, const PreviewPlayback& playback)
{
    return playback.isCurrent(row) && playback.isPlaying();
}

// The scrub time takes the place of the row's own place badge, so at most one badge is drawn.
void HoverScrubPreview::paintOverlay(QPainter& painter, const QRectF& picture, const ResultRow& row, bool playingHere,
                                     bool withPlace) const
{
    using namespace ComponentPainter;
    const bool scrubbing = m_hovering && m_rowKey == row.previewKey() && !playingHere;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(rounded(picture, 8), Qt::IntersectClip);
    std::optional<QString> label;
    bool highlight = false;
    if (scrubbing) {
        // Progress line along the bottom edge.
        const QRectF track(picture.left(), picture.bottom() - 3, picture.width(), 3);
        painter.fillRect(track, QColor(0, 0, 0, 115));
        // Kept within the track: a fraction of 0.25 on a picture 320 wide fills 80.
        const double filled = std::max(0.0, std::min(picture.width() * m_fraction, picture.width()));
        painter.fillRect(QRectF(track.left(), track.top(), filled, 3), color(Studio::amber()));

        // The play button.
        const QRectF button = playButtonRect(picture);
        QPainterPath disc;
        disc.addEllipse(button);
        shadow(painter, disc, QColor(0, 0, 0, 77), 4, QPointF(0, 1.5));
        painter.fillPath(disc, QColor(0, 0, 0, 102));
        painter.setPen(QPen(QColor(255, 255, 255, 61), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(button.adjusted(0.25, 0.25, -0.25, -0.25));
        // The triangle's centre is moved 1 to the right of the disc's.
        const QPointF c = button.center() + QPointF(1, 0);
        QPainterPath glyph;
        glyph.moveTo(c + QPointF(-4, -5.5));
        glyph.lineTo(c + QPointF(5.5, 0));
        glyph.lineTo(c + QPointF(-4, 5.5));
        glyph.closeSubpath();
        painter.fillPath(glyph, Qt::white);

        if (m_time) {
            label = ResultRow::clock(*m_time);
            highlight = true;
        }
    }
    if (!label && withPlace) label = row.place();
    if (label) {
        // The shared badges draw themselves; they sit 6 in from the bottom-left corner.
        std::unique_ptr<QWidget> badge;
        if (highlight)
            badge = std::make_unique<TimecodeBadge>(*label, true);
        else
            badge = std::make_unique<PlaceBadge>(*label, true);
        // The badge is a temporary widget used only for its drawing. It never appears as a window,
        // has no layout to size it, and so is resized to its hint before rendering.
        badge->setAttribute(Qt::WA_DontShowOnScreen);
        const QSize size = badge->sizeHint();
        badge->resize(size);
        const QPointF at(picture.left() + 6, picture.bottom() - 6 - size.height());
        // DrawChildren alone leaves out the window background, which would otherwise fill the
        // badge's rectangle behind its own shape.
        badge->render(&painter, at.toPoint(), QRegion(), QWidget::DrawChildren);
    }
    painter.restore();
}

QImage HoverScrubPreview::grabWithMediaReader(const QString& path, double seconds)
{
    using namespace std::chrono_literals;
    // Each call opens its own reader, so grabs on different pool threads share none.
    MediaReader reader(path, 2000ms);
    const std::optional<MediaReader::Frame> found = Previews::frame(reader, seconds, maxWidth);
    if (!found) return {};
    QImage image = found->image;
    // The width limit alone does not bound the height: a 320 × 640 portrait frame becomes 100 ×
    // 200 here.
    if (image.width() > maxWidth || image.height() > maxHeight)
        image = image.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
