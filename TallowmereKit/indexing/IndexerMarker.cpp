// The shared reading marker of the indexers: what is read and committed now,
// the read hook, and the marker file each preparation thread keeps up to date.
#include "indexing/IndexerMarker.h"

#include "indexing/Indexer.h"
#include "Platform/MarkerFile.h"

#include <QDateTime>
#include <QFile>

#include <functional>
#include <mutex>

namespace {

// The two places a file can be held up: being read on the preparation queue,
// or being embedded and written by the commit. Both are kept so a watchdog
// always names the file that is stuck, not the one prepared ahead of it.
struct Marker {
    std::mutex lock;
    std::optional<Indexer::Reading> reading;
    std::optional<Indexer::Reading> committing;
    std::function<void(const QString&)> readHook;
};

Marker& marker() {
    static Marker shared;
    return shared;
}

thread_local QString t_indexFile;
// The marker file of the index whose job this thread is reading.
thread_local MarkerFile* t_markerFile = nullptr;

} // namespace

namespace IndexerMarker {

double now() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

void bindThread(const QString& indexFile, MarkerFile* file) {
    t_indexFile = indexFile;
    t_markerFile = file;
}

void setReading(const std::optional<QString>& path) {
    // The marker file is written outside the lock: it belongs to the bound
    // thread alone (one preparation queue per index), and the writer's
    // thread takes the same lock for every file it commits, which must not
    // wait for the file system.
    if (t_markerFile) {
        if (path) t_markerFile->set(QFile::encodeName(*path));
        else t_markerFile->clear();
    }
    Marker& m = marker();
    std::lock_guard guard(m.lock);
    if (path) m.reading = Indexer::Reading{*path, now(), t_indexFile};
    else m.reading.reset();
}

void setCommitting(const std::optional<QString>& path, const QString& index) {
    Marker& m = marker();
    std::lock_guard guard(m.lock);
    if (path) m.committing = Indexer::Reading{*path, now(), index};
    else m.committing.reset();
}

} // namespace IndexerMarker

using IndexerMarker::setReading;

std::optional<Indexer::Reading> Indexer::nowReading() {
    Marker& m = marker();
    std::lock_guard guard(m.lock);
    if (m.reading && m.committing) return m.reading->since <= m.committing->since ? m.reading : m.committing;
    return m.reading ? m.reading : m.committing;
}

void Indexer::startReading(const QString& path) {
    setReading(path);
    std::function<void(const QString&)> hook;
    {
        std::lock_guard guard(marker().lock);
        hook = marker().readHook;
    }
    if (hook) hook(path);
}

void Indexer::setReadHook(std::function<void(const QString&)> hook) {
    Marker& m = marker();
    std::lock_guard guard(m.lock);
    m.readHook = std::move(hook);
}
