// The frame preview of a video card: a frame of the video fitted inside the
// picture area, and, while the pointer moves across the card, the frame at
// the pointer's share of the clip (the area is cut into `frameCount` equal
// slices, each showing the frame at its middle). Frames are decoded on a
// pool thread of its own with a time limit per media operation, one decode
// per video at a time (the latest slice asked for wins), and kept in a frame
// cache of bounded size, so moving back over a card shows its frames at
// once. Until a slice's frame is there the card shows the nearest frame it
// has, else its still (the thumbnail). A file that cannot be decoded is not
// asked again. GUI thread, apart from the decoding.
#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

class VideoScrubView : public QObject {
    Q_OBJECT
public:
    static constexpr int frameCount = 24;
    static constexpr double timeLimitSeconds = 2.0;

    // What one decode answers: the clip's duration (none when unknown) and
    // the frame (null when there is none).
    struct Decoded {
        std::optional<double> duration;
        QImage image;
    };
    // Decodes slice `index` of the video at `path`, of `duration` when it is
    // known already; runs on a pool thread.
    using Decoder = std::function<Decoded(const QString& path, std::optional<double> duration, int index)>;

    // `changed(url)` runs on the GUI thread when a new frame of `url` can
    // be shown. A null decoder uses the media reader.
    explicit VideoScrubView(std::function<void(const QString& url)> changed, Decoder decoder = {},
                            QObject* parent = nullptr);
    ~VideoScrubView() override;

    // The slice under a pointer at `fraction` (0 … 1, limited) of the width.
    static int frameIndex(double fraction, int frames = frameCount);
    // The time, in seconds, of the frame slice `index` shows: the middle of
    // the slice (0 for an unknown or empty duration).
    static double frameTime(int index, std::optional<double> duration, int frames = frameCount);
    // A frame of `frameSize` fitted inside `area`, centred.
    static QRectF fittedRect(const QRectF& area, const QSizeF& frameSize);

    // The pointer over the card of `url` at `fraction` of its picture area's
    // width; none when it left the card. Asks for the slice's frame.
    void setPointer(const QString& url, std::optional<double> fraction);
    // The frame `url` shows now: the pointer's slice, else the nearest slice
    // kept; null when none is kept or the pointer is elsewhere.
    QImage frame(const QString& url) const;
    // Frames decoded so far (tests).
    int decodes() const { return m_decodes; }

    // The card's picture area: `frame` (the scrub frame or the still) fitted
    // inside `area` with rounded corners and the card's selected edge, or the
    // faded file icon while there is no picture.
    static void paint(QPainter& painter, const QRectF& area, const QString& url, const QImage& frame, bool selected);

    // The decoder that reads frames with the media reader.
    static Decoded decodeWithMediaReader(const QString& path, std::optional<double> duration, int index);

private:
    struct Video {
        std::optional<double> duration;
        bool busy = false;
        bool failed = false;
        int wanted = -1;  // the slice to decode next
        QSet<int> empty;  // slices that gave no frame
    };
    static QString key(const QString& url, int index);
    void request(const QString& url, int index);
    void start(const QString& url, int index);
    void finished(const QString& url, int index, const Decoded& decoded);

    std::function<void(const QString&)> m_changed;
    Decoder m_decoder;
    std::unique_ptr<QThreadPool> m_pool;
    QCache<QString, QImage> m_frames;  // cost in KiB
    QHash<QString, Video> m_videos;
    QString m_pointerURL;
    int m_pointerIndex = -1;
    int m_decodes = 0;
};
