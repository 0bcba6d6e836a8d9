// The small pictures of the moment studio's clip cards: one frame at each
// video clip's trim start, at most 108 px, decoded on a pool of at most four
// threads (shared by the pages), so that fifty dropped clips never start fifty
// decoders.
// It follows the staged clips: a clip that arrives is asked for (not when it
// is sound only, already has a picture, or the machine is critically hot); a
// clip that leaves has its request cancelled, and a picture that arrives
// after that is dropped. GUI thread; the decodes run on the pool.
#pragma once

#include <QHash>
#include <QSet>
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <QUuid>
#include <atomic>
#include <functional>
#include <memory>

class MomentStudioState;
struct TimelineClip;

class MomentStudioThumbnails : public QObject {
    Q_OBJECT
public:
    static constexpr int maxDecoders = 4;
    static constexpr int maxPixels = 108;

    // The frame of `path` at `seconds`, at most `maxPixels` on its long side; null on any failure. Pool thread.
    using Decoder = std::function<QImage(const QString& path, double seconds)>;
    static QImage decodeFrame(const QString& path, double seconds);

    explicit MomentStudioThumbnails(MomentStudioState& state, QObject* parent = nullptr);
    ~MomentStudioThumbnails() override;

    void setDecoder(Decoder decoder) { m_decoder = std::move(decoder); }
    // Critical heat: no new decodes (no retry either; the next change of the stage asks again).
    void setCriticallyHot(std::function<bool()> hot) { m_hot = std::move(hot); }

    // Asks for the pictures the stage still lacks and cancels the ones of clips gone.
    void refresh();
    int inFlight() const { return int(m_requests.size()); }
    static QThreadPool& pool();
    // Waits for the pool (tests).
    bool waitForIdle(int milliseconds);

private:
    void request(const TimelineClip& clip);

    MomentStudioState& m_state;
    Decoder m_decoder;
    std::function<bool()> m_hot;
    QHash<QUuid, std::shared_ptr<std::atomic<bool>>> m_requests;
    // Clips whose frame could not be made: not asked again for the same id.
    QSet<QUuid> m_failed;
};
