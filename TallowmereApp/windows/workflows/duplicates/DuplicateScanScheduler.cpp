// The background duplicate scan scheduler.
#include "workflows/duplicates/DuplicateScanScheduler.h"

#include "appcore/GuiThread.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"

#include "Platform/PowerState.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>

// Decides when a background rescan runs and hands it to the store. configureScheduler() turns the
// cadence into an activity and starts the timer; the timer, the store's loaded signal and a
// zero-delay shot all lead to check(), which calls fire() once isDue() holds. Nothing is checked
// until configureScheduler() has run, and fire() defers until setEngine() has given it a source.
// No due time is kept here: isDue() works it out anew from the store's last scan date.
DuplicateScanScheduler& DuplicateScanScheduler::shared() {
    static DuplicateScanScheduler* scheduler = new DuplicateScanScheduler(DuplicateScanStore::shared());
    return *scheduler;
}

DuplicateScanScheduler::DuplicateScanScheduler(DuplicateScanStore& store) : DuplicateScanScheduler(store, Options{}) {}

DuplicateScanScheduler::DuplicateScanScheduler(DuplicateScanStore& store, Options options, QObject* parent)
    : QObject(parent), m_store(store), m_options(std::move(options)) {
    m_timer.setInterval(checkIntervalMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &DuplicateScanScheduler::check);
    // The launch check needs the last scan date, which the cache file holds.
    connect(&m_store, &DuplicateScanStore::loaded, this, [this] {
        // If the store loads before configureScheduler() has run, there is no activity yet and the
        // shot made there does the check; if it loads after, this is the first check that can see
        // a scan date.
        if (m_activity) check();
    });
    NotificationCenter& center = m_options.notifications ? *m_options.notifications : NotificationCenter::defaultCenter();
    QPointer<DuplicateScanScheduler> self = this;
    // Posted on the writer's thread; the activity is re-created on ours.
    m_observer = center.addObserver(CoreNotifications::duplicateScanCadenceChanged, [self](const QString&, const auto&) {
        GuiThread::post([self] {
            if (self) self->configureScheduler();
        });
    });
}

DuplicateScanScheduler::~DuplicateScanScheduler() {
    m_observer.reset();
    m_timer.stop();
}

// An interval of 86400 s gets a tolerance of 17280 s, so the scan is due 69120 s after the last
// one.
std::optional<DuplicateScanScheduler::Activity> DuplicateScanScheduler::activityFor(DuplicateScanCadence cadence) {
    const double interval = intervalSeconds(cadence);
    if (interval <= 0) return std::nullopt;
    return Activity{interval, interval / 5};
}

double DuplicateScanScheduler::now() const {
    if (m_options.now) return m_options.now();
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

void DuplicateScanScheduler::setEngine(DuplicateScanStore::ItemSource source, std::function<bool()> alive) {
    m_source = std::move(source);
    m_alive = std::move(alive);
}

void DuplicateScanScheduler::clearEngine() {
    m_source = nullptr;
    m_alive = nullptr;
}

void DuplicateScanScheduler::configureScheduler() {
    m_timer.stop();
    m_activity.reset();
    const DuplicateScanCadence cadence =
        m_options.cadence ? m_options.cadence() : GeneralPreferences::duplicateScanCadence();
    m_activity = activityFor(cadence);
    if (!m_activity) return;
    // Tells this call's shot from earlier ones: after two changes in one turn of the event loop
    // both shots run, but only the second finds its number current.
    ++m_generation;
    m_timer.start();
    // The first check comes as soon as the event loop runs.
    QTimer::singleShot(0, this, [this, generation = m_generation] {
        if (generation == m_generation) check();
    });
}

bool DuplicateScanScheduler::isDue(double nowSeconds) const {
    if (!m_activity) return false;
    const std::optional<double> last = m_store.lastScanDate();
    // Before the cache file is read the date is unknown; never scanned, the
    // user starts the first scan.
    if (!m_store.isLoaded() || !last) return false;
    return nowSeconds >= *last + m_activity->interval - m_activity->tolerance;
}

void DuplicateScanScheduler::check() {
    if (m_firing || !isDue(now())) return;
    fire({});
}

void DuplicateScanScheduler::fire(std::function<void(FiringResult)> completion) {
    auto complete = [completion](FiringResult result) {
        if (completion) completion(result);
    };
    PowerState& power = m_options.power ? *m_options.power : PowerState::shared();
    const PowerConditions conditions = power.conditions();
    // A deferred firing starts nothing and records nothing, so the scan is still due at the next
    // hourly check.
    if (conditions.isOnBattery || conditions.thermalState != ThermalState::nominal || conditions.isLowPowerMode ||
        !m_source || !m_alive || !m_alive())
        return complete(FiringResult::deferred);
    if (m_store.isScanning()) return complete(FiringResult::finished);
    // Set before startScan(), so a completion that came within the call is not overwritten; while
    // it holds, check() starts nothing.
    m_firing = true;
    QPointer<DuplicateScanScheduler> self = this;
    m_store.startScan(m_source, true, [self, complete] {
        if (self) self->m_firing = false;
        complete(FiringResult::finished);
    });
}
