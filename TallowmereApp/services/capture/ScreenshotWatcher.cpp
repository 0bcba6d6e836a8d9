// See ScreenshotWatcher.h.
#include "capture/ScreenshotWatcher.h"

#include "appcore/GuiThread.h"
#include "capture/OriginsSink.h"
#include "capture/ScreenshotFolder.h"
#include "capture/ScreenshotHandOff.h"
#include "components/OffGuiThread.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PreferenceStorage.h"
#include "Platform/AppPaths.h"
#include "Platform/FileTime.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// Listens to an event stream on the screenshot folder and reacts to each new picture, while a
// timer, rescans and preference changes set off retention sweeps. start() binds the folder first
// and goes on only when a stream could be opened. With the clipboard-only horizon, new files get a
// hand-off each and no sweep runs; with the other horizons it is the reverse. A sweep runs on a
// worker with copies of the settings and signatures, and m_sweep bars a second one until its
// callback has returned. stop() closes the stream and cancels both kinds of work.
constexpr double deduplicationWindow = 60.0;
// In seconds, measured from the file's modification date; it keeps old files that merely caused an
// event from counting as new.
constexpr double freshnessWindow = 5.0;
// In bytes: a file of 500 bytes or fewer is ignored.
constexpr qint64 smallestSize = 501;

// Only the last suffix counts, in any case: "Shot.PNG" passes, "shot.png.part" does not.
bool hasPictureExtension(const QString& path) {
    static const QStringList extensions{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("heic"), QStringLiteral("webp")};
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

struct Attributes {
    double modified = 0;
    qint64 size = 0;
};

// Gives nothing for a missing file, a folder or an unreadable date, so a caller holding a value
// can rely on both fields.
std::optional<Attributes> attributesOf(const QString& path) {
    QFileInfo info(path);
    info.setCaching(false);
    if (!info.exists() || !info.isFile()) return std::nullopt;
    const std::optional<double> modified = FileTime::seconds(info.lastModified());
    if (!modified) return std::nullopt;
    return Attributes{*modified, info.size()};
}

// The settings a sweep was started with, compared as a whole: a change to any of the four counts
// as a change.
struct RetentionSettings {
    bool autoTrash = false;
    ScreenshotRetentionHorizon horizon = ScreenshotRetentionHorizon::oneWeek;
    bool protectReceipts = true;
    bool protectModified = true;
    bool operator==(const RetentionSettings&) const = default;

    static RetentionSettings read() {
        return {GeneralPreferences::screenshotAutoTrashEnabled(), GeneralPreferences::screenshotRetentionHorizon(),
                GeneralPreferences::screenshotProtectReceipts(),
                GeneralPreferences::screenshotProtectRenamedOrTagged()};
    }
};

} // namespace

// Shared between the watcher and the worker's lambda, so the cancel object outlives whichever of
// them lets go first.
struct ScreenshotWatcher::RunningSweep {
    ScreenshotSweepCancel cancel;
};

// The instance is allocated once and not deleted here, so no destructor runs for it among the
// static ones at exit.
ScreenshotWatcher& ScreenshotWatcher::shared() {
    static ScreenshotWatcher* instance = new ScreenshotWatcher(ScreenshotServices::standard());
    return *instance;
}

ScreenshotWatcher::ScreenshotWatcher(ScreenshotServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {
    // Observed for the whole life of the watcher; the post may come from
    // any thread, so the reaction is posted here.
    QPointer<ScreenshotWatcher> self(this);
    m_retentionObserver = PreferenceStorage::center().addObserver(
        CoreNotifications::screenshotRetentionPreferencesChanged, [self](const QString&, const auto&) {
            GuiThread::post(
                [self] {
                    // The watcher may be gone by the time the posted work runs; the QPointer is
                    // null then.
                    if (self) self->retentionPreferencesChanged();
                });
        });
}

// The observer goes first, so that no new reaction to a preference change is posted during the
// teardown.
ScreenshotWatcher::~ScreenshotWatcher() {
    m_retentionObserver.reset();
    stop();
}

QString ScreenshotWatcher::screenshotDirectory() const { return m_services.screenshotDirectory(); }

bool ScreenshotWatcher::isSafeScreenshotDirectory(const QString& folder) {
    return ScreenshotFolder::isSafe(folder, AppPaths::home());
}

bool ScreenshotWatcher::isSweepTimerActive() const { return m_sweepTimer && m_sweepTimer->isActive(); }

// The field is set before the signal, so a slot that asks for the state sees the new one. Repeated
// calls with the same value stay silent.
void ScreenshotWatcher::setMonitoring(bool monitoring) {
    if (m_isMonitoring == monitoring) return;
    m_isMonitoring = monitoring;
    Q_EMIT isMonitoringChanged(monitoring);
}

void ScreenshotWatcher::start() {
    if (m_isMonitoring) return;
    rebindLocation(screenshotDirectory());
    // rebindLocation() decides the state. With no folder or no stream the timer is not created,
    // and a later start() can try again.
    if (!m_isMonitoring) return;
    if (!m_sweepTimer) {
        m_sweepTimer = new QTimer(this);
        // Qt has no tolerance in milliseconds; a coarse timer may fire up to
        // 5 % late, well inside the two minutes allowed.
        m_sweepTimer->setTimerType(Qt::CoarseTimer);
        connect(m_sweepTimer, &QTimer::timeout, this, [this] {
            QMetaObject::invokeMethod(this, &ScreenshotWatcher::performRetentionSweep, Qt::QueuedConnection);
        });
    }
    m_sweepTimer->start(m_services.sweepIntervalMilliseconds);
    performRetentionSweep();
}

// Monitoring is switched off before the tasks are cancelled, and the timer is deleted last;
// start() creates a new one.
void ScreenshotWatcher::stop() {
    m_stream.reset();
    setMonitoring(false);
    // The field is cleared by the sweep itself when its body has ended.
    if (m_sweep) m_sweep->cancel.cancel();
    // cancel() can emit finished() at once, which calls handOffFinished() and changes the map.
    // Looping over a copy keeps the iteration valid.
    const auto tasks = m_captureTasks;
    m_captureTasks.clear();
    for (ScreenshotHandOff* task : tasks) task->cancel();
    m_recentlyStagedPaths.clear();
    if (m_sweepTimer) {
        m_sweepTimer->stop();
        m_sweepTimer->deleteLater();
        m_sweepTimer = nullptr;
    }
}

// An empty name means that the last binding found no folder, so each call tries again.
void ScreenshotWatcher::checkAndRebindLocationIfNeeded() {
    const QString resolved = screenshotDirectory();
    if (m_monitoredDirectory.isEmpty() || m_monitoredDirectory != resolved) rebindLocation(resolved);
}

void ScreenshotWatcher::rebindLocation(const QString& folder) {
    // The old stream is closed before a new one opens, so events from two folders do not mix.
    m_stream.reset();
    if (folder.isEmpty() || !QFileInfo::exists(folder)) {
        m_monitoredDirectory.clear();
        setMonitoring(false);
        return;
    }
    m_monitoredDirectory = folder;
    QPointer<ScreenshotWatcher> self(this);
    m_stream = m_services.openStream(
        folder,
        [self](const QStringList& paths) {
            if (self) self->handleChangedPaths(paths);
        },
        [self] {
            // Posted instead of run here, because rebinding may drop the very stream whose
            // callback is running.
            GuiThread::post(
                [self] {
                    if (!self) return;
                    self->checkAndRebindLocationIfNeeded();
                    self->performRetentionSweep();
                });
        });
    // Without a stream the folder name is kept, but the watcher counts as not monitoring.
    setMonitoring(m_stream != nullptr);
}

// One file can cause several events. A path is recorded only after it has passed every test, so a
// file that is still too small now can be accepted at a later event.
void ScreenshotWatcher::handleChangedPaths(const QStringList& paths) {
    const double now = m_services.now();
    for (const QString& path : paths) {
        if (!hasPictureExtension(path)) continue;
        if (!m_services.isScreenshot(path)) continue;
        // Outdated entries are dropped before the lookup: a path recorded at 100.0 blocks repeats
        // at 159.9 and is removed at 160.0.
        for (auto entry = m_recentlyStagedPaths.begin(); entry != m_recentlyStagedPaths.end();)
            entry = now - entry.value() >= deduplicationWindow ? m_recentlyStagedPaths.erase(entry) : std::next(entry);
        if (m_recentlyStagedPaths.contains(path)) continue;
        if (m_services.isSuppressed(path)) continue;
        // The file must be younger than five seconds: with the clock at 1000.0, a date of 996.0
        // passes and 995.0 does not.
        const std::optional<Attributes> attributes = attributesOf(path);
        // A modification date after `now` passes.
        if (!attributes || attributes->size < smallestSize || !(now - attributes->modified < freshnessWindow))
            continue;
        m_recentlyStagedPaths.insert(path, now);

        if (m_services.origins) m_services.origins->enqueueChangedPaths({path}, m_services.isPrivacyShieldActive());

        if (GeneralPreferences::screenshotAutoTrashEnabled()
            && GeneralPreferences::screenshotRetentionHorizon() == ScreenshotRetentionHorizon::clipboardOnly
            && m_services.clipboardUsable()) {
            // The clipboard counter is read at this moment, so any later copy makes the hand-off
            // give up. The date and size are those just tested.
            auto* task = new ScreenshotHandOff(
                *this, {path, m_services.clipboardChangeCount(), attributes->modified, attributes->size});
            // Connected and entered in the map before the start, so the end of the task cannot be
            // missed.
            connect(task, &ScreenshotHandOff::finished, this,
                    [this, task](const QString& finishedPath) { handOffFinished(finishedPath, task); });
            m_captureTasks.insert(path, task);
            task->start();
        }

        if (m_services.autoStageScreenshots()) m_services.stage(ResultRow::fromFile(path, FileKind::screenshot));

        if (GeneralPreferences::screenshotHUDTrigger() == ScreenshotHUDTrigger::allScreenshots
            && GeneralPreferences::showScreenshotFloatingHUD())
            m_services.showCard(path);
    }
}

// After stop() has emptied the map the lookup gives null, so nothing is removed, but the signal is
// still emitted.
void ScreenshotWatcher::handOffFinished(const QString& path, ScreenshotHandOff* task) {
    // A newer task for the same path keeps its entry, so stop() still reaches it.
    if (m_captureTasks.value(path) == task) m_captureTasks.remove(path);
    Q_EMIT handOffEnded(path);
}

void ScreenshotWatcher::retentionPreferencesChanged() {
    if (m_sweep) m_sweep->cancel.cancel();
    // Remembered files were settled under the old rules and have to be judged again.
    m_evaluatedSignatures.clear();
    performRetentionSweep();
}

// Called from the timer, after rescans and after preference changes; each condition that does not
// hold makes the call return without a sweep. The folder is checked first, because rebinding may
// change whether the watcher is monitoring.
void ScreenshotWatcher::performRetentionSweep() {
    checkAndRebindLocationIfNeeded();
    if (!m_isMonitoring || !GeneralPreferences::screenshotAutoTrashEnabled()) return;
    if (!ScreenshotRetentionSweep::powerAllows(m_services.power())) return;
    if (m_sweep) return;
    const RetentionSettings settings = RetentionSettings::read();
    // With this horizon files are handled one by one by ScreenshotHandOff.
    if (settings.horizon == ScreenshotRetentionHorizon::clipboardOnly) return;
    const QString folder = screenshotDirectory();
    if (!m_services.isSafeDirectory(folder)) return;

    auto sweep = std::make_shared<RunningSweep>();
    // Set before the worker starts, so a call in the meantime returns at the test above.
    m_sweep = sweep;
    ScreenshotSweepInput input{folder, settings.horizon, settings.protectReceipts, settings.protectModified,
                               m_evaluatedSignatures};
    QPointer<ScreenshotWatcher> self(this);
    ScreenshotSweepHooks hooks;
    // The preferences store may be read from any thread; reading it right
    // before the trash keeps the check as close to the move as it can be.
    hooks.preferencesUnchanged = [settings] { return RetentionSettings::read() == settings; };
    // Called on the worker thread, while the shelf and the origins store are to be used on the GUI
    // thread.
    hooks.trashed = [self](const QString& path) {
        GuiThread::post(
            [self, path] {
                if (!self) return;
                self->m_services.unstage(path);
                if (self->m_services.origins) self->m_services.origins->removePaths({path});
            });
    };
    OffGuiThread::run<ScreenshotSignatureMemory>(
        this,
        [input, services = m_services, hooks, sweep] {
            // Works on copies of the input, services and hooks; only the cancel object is shared
            // with the watcher.
            return ScreenshotRetentionSweep::run(input, services, hooks, sweep->cancel);
        },
        [this, sweep](ScreenshotSignatureMemory memory) {
            // The memory of a cancelled sweep is discarded, otherwise it would bring back
            // signatures that retentionPreferencesChanged() has just cleared.
            if (!sweep->cancel.isCancelled()) m_evaluatedSignatures = std::move(memory);
            // Clears the field only if it still refers to this sweep. The signal follows for
            // cancelled sweeps too.
            if (m_sweep == sweep) m_sweep.reset();
            Q_EMIT sweepEnded();
        });
}
