// Watches folders for the engine (and, with its own latency, the screenshot
// folder watcher): the events of the system's folder-event stream are
// filtered (paths with a hidden piece are dropped unless events were lost)
// and handed over in batches; lost events call the rescan callback first.
// The callbacks run wherever `post` puts them (the engine's watch queue).
// Releasing the watcher stops the stream.
#pragma once

#include "Platform/FolderEvents.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class FolderWatcher {
public:
    using Post = std::function<void(std::function<void()>)>;

    // None when the path list is empty or no stream could be started.
    static std::unique_ptr<FolderWatcher> create(const QStringList& paths, double latency, Post post,
                                                 std::function<void(const QStringList&)> handler,
                                                 std::function<void()> onRescanRequired);
    ~FolderWatcher();

    int watchCount() const;

    // Filters one batch and dispatches it: the rescan callback first (when
    // any event lost others), then the handler with the kept paths.
    void received(const std::vector<FolderEvents::Event>& events);

private:
    FolderWatcher() = default;
    std::function<void(const QStringList&)> m_handler;
    std::function<void()> m_onRescanRequired;
    std::unique_ptr<FolderEvents> m_events;
    std::shared_ptr<std::atomic<FolderWatcher*>> m_alive;
};
