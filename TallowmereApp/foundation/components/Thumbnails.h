// The one front end through which every list, grid, card and drag image gets
// a small picture of a file. `cached` answers at once from memory; `load`
// answers later from memory, the disk cache or a render by the worker.
// Requested sizes (points × scale) are rounded up to a bucket, and a larger
// picture in memory serves a smaller request.
//
// Confined to the GUI thread; every file access (readability, revision,
// disk read and write) runs on a small pool of low-priority background
// threads and comes back by queued call. Pictures of files in cloaked folders or in the
// private collection stay in memory only and are never written to disk.
#pragma once

#include "components/ThumbnailBucket.h"
#include "components/ThumbnailDiskCache.h"
#include "components/ThumbnailWorker.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <list>
#include <memory>

// One `load` in progress; `cancel` makes it finish with a null picture.
class ThumbnailLoad {
public:
    void cancel();
    bool isCancelled() const { return m_cancelled; }

private:
    friend class Thumbnails;
    std::atomic<bool> m_cancelled{false};
    std::shared_ptr<ThumbnailWorker::Request> m_render;
};

class Thumbnails : public QObject {
    Q_OBJECT
public:
    using PrivacyCheck = std::function<bool(const QString& path)>;

    static Thumbnails& shared();
    Thumbnails(ThumbnailDiskCache& disk, ThumbnailWorker& worker, PrivacyCheck keepOffDisk,
               QObject* parent = nullptr);
    ~Thumbnails() override;

    static constexpr int countLimit = 600;
    static constexpr qint64 costLimit = 268'435'456;

    // Memory only: the picture of the file's recorded revision at the
    // bucket of side × scale, else the smallest larger one present.
    QImage cached(const QString& path, double side, double scale) const;
    // `done` runs once on the GUI thread with the picture, or a null image
    // when the file is unreadable, nothing can draw it, or the load was
    // cancelled.
    std::shared_ptr<ThumbnailLoad> load(const QString& path, double side, double scale,
                                        std::function<void(const QImage&)> done);
    // `callback` runs once: when nothing is in flight any more (0.3 s after
    // the call if nothing was), at the latest after `timeout` seconds.
    void whenIdle(double timeout, std::function<void()> callback);

    void flushMemory();
    void fullReset();
    // Forgets every picture of the file at `path` (it went into the private
    // collection): in memory now, on disk in the background. `sameBytesAt`,
    // when given, is where its bytes are now, which gives the revision the
    // disk pictures were made under when this run never showed the file.
    void forget(const QString& path, const QString& sameBytesAt = QString());
    // At quit: the render worker stops delivering, queued file work is
    // dropped and running file work is waited for, so nothing is posted to
    // the GUI thread's inbox after this returns; later loads never call
    // back. The shared service does this when the application object
    // goes away, before its children are deleted. GUI thread; idempotent.
    void shutdown();

    qint64 inFlight() const { return m_inFlight; }
    int memoryCount() const { return int(m_cache.size()); }
    qint64 memoryCost() const { return m_cost; }

    // Revision (empty if none recorded), bucket and path.
    static QString cacheKey(const QString& revision, int bucket, const QString& path);
    // Cloaked folders of the privacy shield and the private collection.
    static bool isPrivatePath(const QString& path);

private:
    struct Entry {
        QImage image;
        qint64 cost = 0;
        std::list<QString>::iterator order;
    };
    QString memoryKey(const QString& path, int bucket) const;
    void store(const QString& key, const QImage& image);
    // Runs `work` on the file pool at low priority.
    void fileWork(std::function<void()> work);
    void finishLoad();
    void notifyIdle();

    ThumbnailDiskCache& m_disk;
    ThumbnailWorker& m_worker;
    PrivacyCheck m_keepOffDisk;
    QThreadPool m_fileWork;
    QHash<QString, Entry> m_cache;
    std::list<QString> m_order;  // front = most recently used
    qint64 m_cost = 0;
    QHash<QString, QString> m_revisions;
    qint64 m_inFlight = 0;
    std::vector<std::function<void()>> m_waiters;
    bool m_shutDown = false;
};
