// FolderWatcher: see FolderWatcher.h.
#include "engine/FolderWatcher.h"

#include <QDebug>

namespace {

// Passes batches of folder events to an owner's handlers on a queue of the owner's choice. The
// stream's thread posts each batch; once on the queue, received() drops hidden paths and calls the
// handlers. A shared atomic pointer links queued batches to the watcher and is cleared on
// destruction, so the watcher must be destroyed on that same queue.
bool hasHiddenPiece(const QString& path) {
    for (const QStringView piece : QStringView(path).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (piece.startsWith(QLatin1Char('.'))) return true;
    return false;
}

} // namespace

// Returns null for an empty list and when the event stream throws on creation, which is logged;
// callers must check.
std::unique_ptr<FolderWatcher> FolderWatcher::create(const QStringList& paths, double latency, Post post,
                                                     std::function<void(const QStringList&)> handler,
                                                     std::function<void()> onRescanRequired) {
    if (paths.isEmpty()) return nullptr;
    std::unique_ptr<FolderWatcher> watcher(new FolderWatcher());
    watcher->m_handler = std::move(handler);
    watcher->m_onRescanRequired = std::move(onRescanRequired);
    FolderWatcher* raw = watcher.get();
    try {
        // The stream's thread hands each batch to `post`; the batch runs there
        // only while the watcher lives (the owner releases it on that queue).
        auto alive = std::make_shared<std::atomic<FolderWatcher*>>(raw);
        watcher->m_events = std::make_unique<FolderEvents>(
            paths, latency, [post, alive](const std::vector<FolderEvents::Event>& events) {
                post([alive, events] {
                    if (FolderWatcher* target = alive->load()) target->received(events);
                });
            });
        watcher->m_alive = alive;
    } catch (const std::exception& error) {
        qWarning().noquote() << "watch:" << error.what();
        return nullptr;
    }
    return watcher;
}

// The stream ends first so that it posts no more batches; then the pointer is cleared, and batches
// already queued do nothing.
FolderWatcher::~FolderWatcher() {
    m_events.reset();
    if (m_alive) m_alive->store(nullptr);
}

int FolderWatcher::watchCount() const { return m_events ? m_events->watchCount() : 0; }

void FolderWatcher::received(const std::vector<FolderEvents::Event>& events) {
    bool rescan = false;
    QStringList kept;
    for (const FolderEvents::Event& event : events) {
        rescan = rescan || event.rescan;
        // An event that asks for a rescan is kept even when its path is hidden.
        if (hasHiddenPiece(event.path) && !event.rescan) continue;
        kept.append(event.path);
    }
    // Both handlers can run for one batch, the rescan first.
    if (rescan && m_onRescanRequired) m_onRescanRequired();
    if (!kept.isEmpty() && m_handler) m_handler(kept);
}
