// Change events below a few folders, for the engine's folder watchers: one
// kernel watch per folder (hidden folders and symbolic links are not entered),
// new folders watched as they appear, and the events of `latency` seconds
// gathered into one batch of distinct paths. When the kernel may have lost
// events (its queue overflowed, the watch limit was reached, a watched root
// was deleted, moved or unmounted) the batch carries a rescan mark: the
// receiver must look at the whole tree again.
//
// One thread per instance reads the events and calls `deliver` there; the
// destructor stops it and waits for a delivery in progress.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class FolderEvents {
public:
    struct Event {
        QString path;
        bool rescan = false;  // events were lost at or below `path`
    };
    using Deliver = std::function<void(const std::vector<Event>& events)>;

    // Throws SystemError when no kernel watch can be had at all.
    FolderEvents(const QStringList& roots, double latency, Deliver deliver);
    ~FolderEvents();
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // Folders watched right now.
    int watchCount() const { return m_watchCount.load(); }
    // True once the system's watch limit stopped us from watching every folder.
    bool limitReached() const { return m_limitReached.load(); }

private:
    struct State;
    void run();

    std::unique_ptr<State> m_state;
    std::function<void(const QString& folder, bool isRoot)> m_watchTree;
    std::atomic<int> m_watchCount{0};
    std::atomic<bool> m_limitReached{false};
    std::thread m_thread;
};
