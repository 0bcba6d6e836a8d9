// See ScreenshotRetentionSweep.h.
#include "capture/ScreenshotRetentionSweep.h"
#include "Platform/FileTime.h"

#include <QDir>
#include <QFileInfo>
#include <chrono>

// Walks the screenshot folder once, has each unsettled file judged by the retention rules and
// trashes the expired ones. The signature memory pairs a set for lookup with a queue for age, and
// both must always hold the same entries. The sweep works on the memory inside its input, adds the
// files it kept or trashed, and returns the trimmed result. A cancel object shared with the
// starting thread stops it between steps and cuts its pauses short.
void ScreenshotSignatureMemory::insert(const QString& signature) {
    if (m_set.contains(signature)) return;
    m_set.insert(signature);
    m_order.push_back(signature);
}

// Inserting does not trim, so the memory may grow past the limit during a sweep: 4100 entries lose
// their 4 oldest here.
void ScreenshotSignatureMemory::trim() {
    while (int(m_order.size()) > limit) {
        m_set.remove(m_order.front());
        m_order.pop_front();
    }
}

void ScreenshotSignatureMemory::clear() {
    m_order.clear();
    m_set.clear();
}

// Seventeen significant digits are enough to tell any two doubles apart, so a changed date or size
// gives a new signature and the file is judged again. For example, a.png with 1700000000.5 and
// 2048 gives "a.png:1700000000.5:2048".
QString ScreenshotSignatureMemory::signature(const QString& path, std::optional<double> modified,
                                             std::optional<qint64> size) {
    return path + QLatin1Char(':') + QString::number(modified.value_or(0.0), 'g', 17) + QLatin1Char(':')
           + QString::number(size.value_or(0));
}

void ScreenshotSweepCancel::cancel() {
    {
        // The flag is atomic, yet it is set under the lock: otherwise it could change between the
        // waiter's test and its sleep, and the wake-up would be lost.
        std::lock_guard guard(m_lock);
        m_cancelled = true;
    }
    m_wake.notify_all();
}

// The predicate covers spurious wake-ups and a cancel that came before the wait. A zero or
// negative time skips the wait but still reports cancellation.
bool ScreenshotSweepCancel::pause(double seconds) {
    std::unique_lock guard(m_lock);
    if (seconds > 0)
        m_wake.wait_for(guard, std::chrono::duration<double>(seconds), [this] { return m_cancelled.load(); });
    return !m_cancelled.load();
}

namespace ScreenshotRetentionSweep {

bool powerAllows(const PowerConditions& conditions) {
    return !conditions.isLowPowerMode && !conditions.isOnBattery && conditions.thermalState != ThermalState::serious
           && conditions.thermalState != ThermalState::critical;
}

ScreenshotSignatureMemory run(ScreenshotSweepInput input, const ScreenshotServices& services,
                              const ScreenshotSweepHooks& hooks, ScreenshotSweepCancel& cancel) {
    ScreenshotSignatureMemory& memory = input.signatures;
    // Hidden entries are left out; the order is the folder's by name, so two
    // sweeps over the same folder take the files in the same order.
    const QFileInfoList entries =
        QDir(input.folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Leaving the loop still reaches the trim and the return, so what was settled so far is
        // handed back.
        if (cancel.isCancelled() || !powerAllows(services.power())) break;
        const QString path = entry.absoluteFilePath();
        if (!services.isScreenshot(path)) continue;
        QFileInfo fresh(path);
        fresh.setCaching(false);
        if (!fresh.exists() || fresh.isDir() || fresh.isBundle()) continue;
        const std::optional<double> modified = FileTime::seconds(fresh.lastModified());
        const std::optional<qint64> size = fresh.size();
        const QString signature = ScreenshotSignatureMemory::signature(path, modified, size);
        if (memory.contains(signature)) continue;
        const RetentionDecision verdict = services.evaluate(path, input.horizon, input.protectReceipts,
                                                            input.protectModified, services.now());
        // Judging a file may take a while; a verdict that arrives after a cancel is neither acted
        // on nor remembered.
        if (cancel.isCancelled()) break;
        using Kind = RetentionDecision::Kind;
        // Not remembered, because these verdicts can change while the file does not: an active
        // file can expire simply as time passes.
        if (verdict.kind == Kind::active || verdict.kind == Kind::inUse) continue;
        if (verdict.kind != Kind::expired) {
            memory.insert(signature);
            if (!cancel.pause(services.sweepPauseSeconds)) break;
            continue;
        }
        // The next entry's first check ends the loop when power went away.
        if (!powerAllows(services.power())) continue;
        // A hook that is not set counts as unchanged preferences.
        if (hooks.preferencesUnchanged && !hooks.preferencesUnchanged()) continue;
        if (!services.canStillSafelyTrash(path, modified, size, input.protectModified)) continue;
        try {
            // A file that could not be trashed is not remembered, so a later sweep tries it again.
            services.trash(path);
        } catch (const std::exception&) {
            continue;
        }
        if (hooks.trashed) hooks.trashed(path);
        memory.insert(signature);
        if (!cancel.pause(services.sweepPauseSeconds)) break;
    }
    memory.trim();
    return memory;
}

} // namespace ScreenshotRetentionSweep
