// Reruns the duplicate scan in the background at the cadence the user chose
// ("duplicateScanCadence": off, daily, every three days, weekly), only on
// mains power, at nominal heat and outside power saving. The platform has no
// background-activity scheduler, so a timer checks at launch (once the
// store has read its cache file) and hourly whether the last scan is older
// than the cadence's interval less its tolerance (a fifth of it); the due time
// is the store's last scan date, so it survives a restart. A store that has
// never scanned is never due: the first scan is the user's (the cleaner's
// first-run screen asks for it), and the cadence reruns it. A firing that the conditions or a missing engine
// refuse is deferred to the next check; one that finds a scan running counts
// that scan as its own. Every cadence change (the preference posts
// "duplicateScanCadenceChanged" on each write) re-creates the activity.
// GUI thread.
#pragma once

#include "prefs/PreferenceValues.h"
#include "workflows/duplicates/DuplicateScanStore.h"

#include "Platform/NotificationCenter.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

class DuplicateScanScheduler : public QObject {
    Q_OBJECT
public:
    static constexpr const char* identifier = "com.tallowmere.duplicate.background-scan";
    static constexpr int checkIntervalMilliseconds = 3600 * 1000;

    struct Activity {
        double interval = 0;
        double tolerance = 0;
        bool operator==(const Activity&) const = default;
    };
    enum class FiringResult { finished, deferred };

    struct Options {
        PowerState* power = nullptr;                     // none: the process's
        std::function<double()> now;                     // none: the clock
        std::function<DuplicateScanCadence()> cadence;   // none: the preference
        NotificationCenter* notifications = nullptr;     // none: the default centre
    };

    static DuplicateScanScheduler& shared();
    explicit DuplicateScanScheduler(DuplicateScanStore& store);
    DuplicateScanScheduler(DuplicateScanStore& store, Options options, QObject* parent = nullptr);
    ~DuplicateScanScheduler() override;

    // The activity of a cadence; none for off.
    static std::optional<Activity> activityFor(DuplicateScanCadence cadence);
    const std::optional<Activity>& activity() const { return m_activity; }
    // How many times the activity was (re)created.
    int generation() const { return m_generation; }

    // Where scans read the index; `alive` tells whether the engine is still
    // there (none: no engine yet). Set by the application controller.
    void setEngine(DuplicateScanStore::ItemSource source, std::function<bool()> alive);
    void clearEngine();
    void configureScheduler();

    // Whether the activity is due at `now`.
    bool isDue(double now) const;
    // One check of the timer: fires when due.
    void check();
    // One firing of the activity; `completion` runs exactly once.
    void fire(std::function<void(FiringResult)> completion);

private:
    double now() const;

    DuplicateScanStore& m_store;
    Options m_options;
    std::optional<Activity> m_activity;
    int m_generation = 0;
    DuplicateScanStore::ItemSource m_source;
    std::function<bool()> m_alive;
    QTimer m_timer;
    ObserverToken m_observer;
    bool m_firing = false;
};
