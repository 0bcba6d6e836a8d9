// The hover scrub of a video result's picture in the result grids: while
// the pointer moves across the picture, its horizontal position picks a
// time in a window around the matched moment (2 s before its start to 2 s
// after its end, at least 8 s; 0 to 10 s for a result without a moment),
// and the picture shows the frame there, with the time as a badge, a
// progress line along the bottom and a round play button in the middle.
//
// Frames are taken in half-second buckets, at most 320 × 200 pixels, any
// frame within 0.5 s of the bucket, and kept in the shared VideoScrubCache:
// a bucket met again (on this card or any other) shows at once, without
// decoding. Moving inside one bucket only moves the badge and the line.
// One grab per view at a time runs on the global thread pool; the latest
// bucket asked for while it runs is grabbed next and any in between are
// skipped. A grab superseded by a newer bucket is kept in the cache but
// not shown; one that lands after the pointer left is dropped.
//
// A grid holds one of these for the card under the pointer: `hover` with
// another row ends the old hover first. The play button plays the result in
// the inline player (or pauses / resumes it when it is the one loaded) and
// asks the hosts to reveal its preview. GUI thread; the grabber runs on the
// pool.
#pragma once

#include "components/ResultRow.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <functional>
#include <optional>

class PreviewPlayback;
class QPainter;
class QThreadPool;
class VideoScrubCache;

class HoverScrubPreview : public QObject {
    Q_OBJECT
public:
    static constexpr int maxWidth = 320;
    static constexpr int maxHeight = 200;
    static constexpr double tolerance = 0.5;

    // The frame of the file at `path` within `tolerance` of `seconds`, at most
    // maxWidth × maxHeight and upright; null when there is none. Runs on a
    // pool thread.
    using Grabber = std::function<QImage(const QString& path, double seconds)>;

    explicit HoverScrubPreview(QObject* parent = nullptr);
    // With another grabber, cache or pool (tests, benchmarks); null pool:
    // the global one.
    HoverScrubPreview(Grabber grabber, VideoScrubCache& cache, QThreadPool* pool, QObject* parent = nullptr);
    ~HoverScrubPreview() override;

    // The time under the pointer at `fraction` of the picture's width.
    static double scrubTime(const ResultRow& row, double fraction);
    // The half second nearest to `seconds`, halves away from zero.
    static double bucket(double seconds);
    // The pointer's share of a picture `width` wide, limited to 0 … 1.
    static double fraction(double x, double width);

    // The pointer over `row`'s picture at `fraction` of its width.
    void hover(const ResultRow& row, double fraction);
    // The pointer left the picture: the frame, the time and the bucket go,
    // and a grab under way is forgotten.
    void endHover();

    bool isHovering() const { return m_hovering; }
    // The preview key of the row hovered (empty when none).
    const QString& hoveredKey() const { return m_rowKey; }
    double hoverFraction() const { return m_fraction; }
    const std::optional<double>& scrubbedTime() const { return m_time; }
    const std::optional<double>& lastBucket() const { return m_bucket; }
    // The frame of the current bucket, null until one is there.
    const QImage& scrubbedImage() const { return m_image; }
    // Grabs started so far, and whether one runs now.
    int grabsStarted() const { return m_grabs; }
    bool isGrabbing() const { return m_running; }

    // The play button's action.
    static void activate(const ResultRow& row, PreviewPlayback& playback);
    static QRectF playButtonRect(const QRectF& picture);
    // Whether `row` plays in `playback` now (the card then shows no scrub
    // controls).
    static bool playsHere(const ResultRow& row, const PreviewPlayback& playback);

    // The play button, the progress line and the time badge over `picture`
    // while `row` is hovered and does not play here; the place badge
    // otherwise, when `withPlace` and the row has one.
    void paintOverlay(QPainter& painter, const QRectF& picture, const ResultRow& row, bool playingHere,
                      bool withPlace) const;

    // The grabber over the media reader.
    static QImage grabWithMediaReader(const QString& path, double seconds);

Q_SIGNALS:
    // The picture or the overlay changed.
    void changed();

private:
    struct Request {
        QString path;
        QString key;
        double bucket = 0;
        double modified = 0;
    };
    void start(const Request& request);
    void finished(const Request& request, quint64 generation, quint64 hoverSerial, const QImage& frame);

    Grabber m_grabber;
    VideoScrubCache& m_cache;
    QThreadPool* m_pool;

    bool m_hovering = false;
    QString m_rowKey;
    double m_modified = 0;
    double m_fraction = 0.5;
    std::optional<double> m_time;
    std::optional<double> m_bucket;
    QImage m_image;

    // A new bucket moves the generation on; a new hover moves the serial on.
    quint64 m_generation = 0;
    quint64 m_hoverSerial = 0;
    bool m_running = false;
    std::optional<Request> m_next;
    int m_grabs = 0;
};
