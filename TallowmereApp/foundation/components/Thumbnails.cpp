// The thumbnail service: memory cache, revision keys and the road of a load.
#include "components/Thumbnails.h"

#include "appcore/BackgroundJobs.h"
#include "components/GuiThreadInbox.h"

#include "Platform/AppPaths.h"
#include "Platform/CPUPriority.h"
#include "prefs/PrivacyShieldStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <unistd.h>

// Serves small pictures from memory, then from disk, then by a render. A load hops between the GUI
// thread, which owns the maps, the counters and the waiters, and the file pool or the render
// worker; the steps that continue it on the GUI thread check for cancellation first. The recorded
// revision of a path is part of its memory key, so a changed file misses its old pictures. Every
// load raises the in-flight count, and its finish lowers it and releases the idle waiters at zero.
void ThumbnailLoad::cancel() {
    // The flag covers the stages before a render exists: they read it when they get back to the
    // GUI thread. Once a render is attached, this load's share of it is given back too.
    m_cancelled = true;
    if (m_render)
        m_render->cancel();
}

static void shutDownSharedThumbnails() { Thumbnails::shared().shutdown(); }

Thumbnails& Thumbnails::shared() {
    static Thumbnails* instance = [] {
        auto* thumbnails = new Thumbnails(ThumbnailDiskCache::shared(), ThumbnailWorker::shared(),
                                          &Thumbnails::isPrivatePath, QCoreApplication::instance());
        // As the application quits: first thing in the application
        // object's destructor, before it deletes the inbox and this service,
        // and before the renderer (made first) is waited for.
        BackgroundJobs::shared().atQuit(QStringLiteral("thumbnail file work"),
                                        [](BackgroundJobs::Clock::time_point) { shutDownSharedThumbnails(); });
        return thumbnails;
    }();
    return *instance;
}

Thumbnails::Thumbnails(ThumbnailDiskCache& disk, ThumbnailWorker& worker, PrivacyCheck keepOffDisk, QObject* parent)
    : QObject(parent), m_disk(disk), m_worker(worker), m_keepOffDisk(std::move(keepOffDisk)) {
    m_fileWork.setMaxThreadCount(2);
}

Thumbnails::~Thumbnails() { shutdown(); }

// The order matters. The flag comes first, so no later step can queue file work behind the
// clearing; then the worker stops its callbacks, which post to the inbox; only then is the pool
// emptied and its running work waited for.
void Thumbnails::shutdown() {
    m_shutDown = true;
    m_worker.shutdown();
    m_fileWork.clear();
    m_fileWork.waitForDone();
}

bool Thumbnails::isPrivatePath(const QString& path) {
    const QString vault = AppPaths::privateCollection();
    // The slash keeps siblings out: with a collection at /a/Box, /a/Box/x.png matches and
    // /a/Box2/x.png does not.
    if (path == vault || path.startsWith(vault + u'/'))
        return true;
    return PrivacyShieldStore::shared().isPathCloaked(path);
}

// The path stands last because `forget` finds a file's entries by the ending " path", whatever
// their revision and bucket.
QString Thumbnails::cacheKey(const QString& revision, int bucket, const QString& path) {
    return revision + u' ' + QString::number(bucket) + u' ' + path;
}

QString Thumbnails::memoryKey(const QString& path, int bucket) const {
    return cacheKey(m_revisions.value(path), bucket, path);
}

QImage Thumbnails::cached(const QString& path, double side, double scale) const {
    const int wanted = ThumbnailBucket::bucket(side * scale);
    // Relies on the ascending order: the first hit from the wanted bucket upwards is the smallest
    // picture that is large enough. Without a recorded revision the key has an empty revision
    // part.
    for (int bucket : ThumbnailBucket::allBucketsAscending) {
        if (bucket < wanted)
            continue;
        auto found = m_cache.constFind(memoryKey(path, bucket));
        if (found != m_cache.constEnd()) {
            // The ratio is set on a copy, so the entry itself can serve requests at other screen
            // scales.
            QImage image = found->image;
            image.setDevicePixelRatio(scale);
            return image;
        }
    }
    return {};
}

void Thumbnails::store(const QString& key, const QImage& image) {
    // An entry under the same key is taken out completely first; otherwise its cost would count
    // twice and its key would stand twice in the order list.
    if (auto found = m_cache.find(key); found != m_cache.end()) {
        m_cost -= found->cost;
        m_order.erase(found->order);
        m_cache.erase(found);
    }
    m_order.push_front(key);
    // Cost is the size of the pixels in bytes. A 512 by 512 picture at 4 bytes a pixel costs
    // 1,048,576, so 256 of them reach the cost limit well before the count limit of 600.
    const qint64 cost = qint64(image.bytesPerLine()) * image.height();
    m_cache.insert(key, Entry{image, cost, m_order.begin()});
    m_cost += cost;
    // Least recently stored go first.
    while ((m_cache.size() > countLimit || m_cost > costLimit) && m_order.size() > 1) {
        // The loop ends with one entry left, so a picture that exceeds the cost limit by itself is
        // still kept until the next one is stored.
        const QString oldest = m_order.back();
        m_order.pop_back();
        m_cost -= m_cache.value(oldest).cost;
        m_cache.remove(oldest);
    }
}

std::shared_ptr<ThumbnailLoad> Thumbnails::load(const QString& path, double side, double scale,
                                                std::function<void(const QImage&)> done) {
    auto handle = std::make_shared<ThumbnailLoad>();
    const int bucket = ThumbnailBucket::bucket(side * scale);
    ++m_inFlight;
    QPointer<Thumbnails> self(this);
    // The count drops before `done` runs, so when this is the last load, the idle waiters run
    // ahead of its own callback. `done` is called even if the service is gone.
    auto finish = [self, done](const QImage& image) {
        if (self)
            self->finishLoad();
        if (done)
            done(image);
    };
    // Results come back through the GUI thread's inbox, which never makes
    // the GUI thread wait for a (low-priority) background thread.
    GuiThreadInbox* inbox = &GuiThreadInbox::shared();
    auto onGui = [inbox](std::function<void()> work) { inbox->post(std::move(work)); };
    auto makePicture = [scale](QImage image) {
        image.setDevicePixelRatio(scale);
        return image;
    };
    ThumbnailDiskCache* disk = &m_disk;
    // The background part works on copied values only; `self` is tested and used after the return
    // to the GUI thread, where the service lives.
    fileWork([=] {
        const bool readable = ::access(QFile::encodeName(path).constData(), R_OK) == 0;
        const QString revision = readable ? ThumbnailDiskCache::revision(path) : QString();
        const QString diskKey = readable ? ThumbnailDiskCache::key(revision, bucket) : QString();
        onGui([=] {
            if (!self || !readable || handle->isCancelled())
                return finish({});
            // Must come before the key is made, since `memoryKey` reads the revision recorded
            // here. The key is then fixed for this load, even if another load records a newer
            // revision meanwhile.
            self->m_revisions.insert(path, revision);
            const QString key = self->memoryKey(path, bucket);
            // Another load may have stored the picture while this one waited for the file pool.
            if (QImage hit = self->cached(path, side, scale); !hit.isNull())
                return finish(hit);
            self->fileWork([=] {
                const QImage fromDisk = disk->load(diskKey);
                onGui([=] {
                    if (!self || handle->isCancelled())
                        return finish({});
                    if (!fromDisk.isNull()) {
                        self->store(key, fromDisk);
                        return finish(makePicture(fromDisk));
                    }
                    // The render keeps the load only weakly: the load holds
                    // the render, and a cycle would never be freed.
                    std::weak_ptr<ThumbnailLoad> weakHandle = handle;
                    // The disk key doubles as the task key, so loads of the same revision and
                    // bucket share one render.
                    handle->m_render = self->m_worker.generate(path, bucket, diskKey, [=](const QImage& image) {
                        onGui([=] {
                            // A dropped handle is not a cancellation: the lock then gives null,
                            // and the picture is still stored and delivered.
                            const auto live = weakHandle.lock();
                            if (!self || image.isNull() || (live && live->isCancelled()))
                                return finish({});
                            // Asked after the render, so a file that became private while it was
                            // being drawn is kept off the disk as well.
                            if (!self->m_keepOffDisk || !self->m_keepOffDisk(path)) {
                                self->fileWork([disk, image, diskKey, path, revision] {
                                    // A file moved or changed while it was drawn
                                    // leaves no picture of its old bytes behind.
                                    if (ThumbnailDiskCache::revision(path) != revision)
                                        return;
                                    disk->save(image, diskKey, ThumbnailDiskCache::hasAlpha(image));
                                });
                            }
                            self->store(key, image);
                            finish(makePicture(image));
                        });
                    });
                });
            });
        });
    });
    return handle;
}

void Thumbnails::fileWork(std::function<void()> work) {
    if (m_shutDown)
        return;
    m_fileWork.start([work = std::move(work)] {
        // The pool does nothing but thumbnail file work (reads, and the
        // encoding of disk-cache pictures, which costs real processor time),
        // so its threads stay at the render pool's low priority for good and
        // never compete with the GUI thread.
        static thread_local const bool lowered = CPUPriority::lowerCallingThread();
        (void)lowered;
        work();
    });
}

void Thumbnails::finishLoad() {
    m_inFlight = std::max<qint64>(0, m_inFlight - 1);
    if (m_inFlight == 0)
        notifyIdle();
}

void Thumbnails::notifyIdle() {
    std::vector<std::function<void()>> waiters;
    // Swapped out before the calls, so a waiter that calls `whenIdle` again adds to a fresh list
    // instead of the one being walked.
    waiters.swap(m_waiters);
    for (auto& waiter : waiters)
        waiter();
}

// The idle signal and the timeout share one callback through `once`; whichever comes first empties
// it, and the other then does nothing.
void Thumbnails::whenIdle(double timeout, std::function<void()> callback) {
    auto once = std::make_shared<std::function<void()>>(std::move(callback));
    auto wrapper = [once] {
        if (*once) {
            auto run = std::move(*once);
            *once = nullptr;
            run();
        }
    };
    if (m_inFlight != 0) {
        m_waiters.push_back(wrapper);
    } else {
        // Loads that begin during these 300 ms are waited for too, because the count is read again
        // when the timer fires.
        QTimer::singleShot(300, this, [this, wrapper] {
            if (m_inFlight != 0)
                m_waiters.push_back(wrapper);
            else
                wrapper();
        });
    }
    QTimer::singleShot(int(timeout * 1000.0), this, wrapper);
}

void Thumbnails::flushMemory() {
    m_cache.clear();
    m_order.clear();
    m_cost = 0;
    // With the revisions gone, `cached` finds nothing for a file until a load records its revision
    // again.
    m_revisions.clear();
}

void Thumbnails::forget(const QString& path, const QString& sameBytesAt) {
    QStringList revisions;
    if (const QString recorded = m_revisions.take(path); !recorded.isEmpty())
        revisions << recorded;
    const QString suffix = u' ' + path;
    for (auto entry = m_cache.begin(); entry != m_cache.end();) {
        if (!entry.key().endsWith(suffix)) {
            ++entry;
            continue;
        }
        m_cost -= entry->cost;
        m_order.erase(entry->order);
        entry = m_cache.erase(entry);
    }
    ThumbnailDiskCache* disk = &m_disk;
    fileWork([disk, path, sameBytesAt, revisions] {
        QStringList all = revisions;
        if (!sameBytesAt.isEmpty())
            all << ThumbnailDiskCache::revision(sameBytesAt, path);
        // A disk key holds one revision and one bucket, so every pair has to be removed
        // separately.
        for (const QString& revision : all)
            for (int bucket : ThumbnailBucket::allBucketsAscending)
                disk->remove(ThumbnailDiskCache::key(revision, bucket));
    });
}

void Thumbnails::fullReset() {
    flushMemory();
    m_disk.clear();
}
