// One retention sweep over the top level of the screenshot folder: each
// screenshot not yet settled is judged by the core's retention rules;
// expired ones are trashed after a last look, kept ones are remembered by
// their signature (path, modification date, size) so later sweeps skip them.
// The watcher starts at most one sweep at a time (every 900 s, after a
// rescan, after a retention preference changed); the body runs on a worker
// thread and hands its memory back to the GUI thread when it ends.
#pragma once

#include "capture/ScreenshotServices.h"
#include "prefs/PreferenceValues.h"

#include <QSet>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

// The signatures of settled files, oldest first. Held to `limit` entries by
// dropping the oldest, so a folder with more settled files than the limit
// costs a re-evaluation of only the overflow, not of every file.
class ScreenshotSignatureMemory {
public:
    static constexpr int limit = 4096;

    bool contains(const QString& signature) const { return m_set.contains(signature); }
    void insert(const QString& signature);
    // Drops the oldest entries beyond `limit`.
    void trim();
    void clear();
    int size() const { return int(m_set.size()); }
    const std::deque<QString>& inOrder() const { return m_order; }

    // "<path>:<modification date as seconds since 1970>:<size in bytes>",
    // 0 for what cannot be read.
    static QString signature(const QString& path, std::optional<double> modified, std::optional<qint64> size);

private:
    std::deque<QString> m_order;
    QSet<QString> m_set;
};

// Cancellation of a running sweep, with pauses that end early on cancel.
class ScreenshotSweepCancel {
public:
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    // False when cancelled before or during the pause.
    bool pause(double seconds);

private:
    std::atomic<bool> m_cancelled{false};
    std::mutex m_lock;
    std::condition_variable m_wake;
};

struct ScreenshotSweepInput {
    QString folder;
    ScreenshotRetentionHorizon horizon = ScreenshotRetentionHorizon::oneWeek;
    bool protectReceipts = true;
    bool protectModified = true;
    ScreenshotSignatureMemory signatures;
};

struct ScreenshotSweepHooks {
    // Whether the retention preferences still equal those of the input
    // (read again right before each trash).
    std::function<bool()> preferencesUnchanged;
    // After each successful trash: take the file off the shelf and out of
    // the origins store (the callee posts to the GUI thread).
    std::function<void(const QString& path)> trashed;
};

namespace ScreenshotRetentionSweep {

// Whether background work may go on under these conditions: on mains
// power, no power saving, below serious heat.
bool powerAllows(const PowerConditions& conditions);

// The sweep body; returns the memory to keep (already trimmed). Worker thread.
ScreenshotSignatureMemory run(ScreenshotSweepInput input, const ScreenshotServices& services,
                              const ScreenshotSweepHooks& hooks, ScreenshotSweepCancel& cancel);

} // namespace ScreenshotRetentionSweep
