// Style rules, show-or-speak decision and the dismissal timer of toasts.
#include "components/ToastManager.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>

namespace {

// Chooses between drawing a message as a toast and only speaking it, and times how long a drawn
// one stays. The show methods lead to present, which settles the style, asks isWorthShowing, then
// replaces the current toast and schedules its removal. Changes to the current toast go through
// setCurrent, and m_dismissTask holds the handle of the pending removal. The live scheduler gives
// each piece of work its own single-shot timer, kept by handle until it fires or is cancelled.
class TimerScheduler : public ToastScheduler {
public:
    int schedule(double seconds, std::function<void()> work) override {
        const int handle = ++m_next;
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [this, handle, work = std::move(work)] {
            // The entry goes first, so the handle is already spent when the work runs; deleteLater
            // keeps the timer, and this closure with it, alive until the work has returned.
            cancel(handle);
            work();
        });
        m_timers.insert(handle, timer);
        timer->start(int(seconds * 1000.0));
        return handle;
    }
    void cancel(int handle) override {
        if (QTimer* timer = m_timers.take(handle)) {
            timer->stop();
            timer->deleteLater();
        }
    }
    ~TimerScheduler() override {
        for (QTimer* timer : std::as_const(m_timers))
            delete timer;
    }

private:
    int m_next = 0;
    QHash<int, QTimer*> m_timers;
};

} // namespace

ToastManager& ToastManager::shared() {
    static ToastManager* instance = new ToastManager(nullptr, QCoreApplication::instance());
    return *instance;
}

// The manager owns the scheduler, so pending live timers die with it and the dismissal closure
// cannot reach a destroyed manager.
ToastManager::ToastManager(std::unique_ptr<ToastScheduler> scheduler, QObject* parent)
    : QObject(parent), m_scheduler(scheduler ? std::move(scheduler) : std::make_unique<TimerScheduler>()),
      m_announcer(new ToastAnnouncer(this)) {}

ToastManager::~ToastManager() = default;

// Error wins over warning: "Check failed" with a questionmark icon is an error. The info style is
// never inferred, so a caller has to pass it in.
ToastStyle ToastManager::settledStyle(const QString& message, const QString& icon) {
    const QString lower = message.toLower();
    if (icon.contains(QLatin1String("triangle")) || icon.contains(QLatin1String("exclamationmark"))
        || lower.contains(QLatin1String("could not")) || lower.contains(QLatin1String("failed"))
        || lower.contains(QLatin1String("error")))
        return ToastStyle::error;
    if (icon.contains(QLatin1String("shield.slash")) || icon.contains(QLatin1String("questionmark")))
        return ToastStyle::warning;
    return ToastStyle::success;
}

bool ToastManager::isWorthShowing(const QString& message, const QString& icon, std::optional<ToastStyle> style,
                                  ToastStyle resolvedStyle, bool hasAction) {
    if (hasAction || style)
        return true;
    if (resolvedStyle == ToastStyle::warning || resolvedStyle == ToastStyle::error)
        return true;
    if (icon.contains(QLatin1String("lock")) || icon.contains(QLatin1String("xmark"))
        || icon.contains(QLatin1String("info")))
        return true;
    const QString lower = message.toLower();
    // The space in "no " keeps "Notes saved" from matching.
    if (lower.startsWith(QLatin1String("no ")) || lower.startsWith(QLatin1String("nothing")))
        return true;
    for (const QString& word : {QStringLiteral("n't"), QStringLiteral("n’t"), QStringLiteral(" not "),
                                QStringLiteral("unable"), QStringLiteral("requires"), QStringLiteral("limit")})
        if (lower.contains(word))
            return true;
    return false;
}

void ToastManager::show(const QString& message, const QString& icon, std::optional<ToastStyle> style,
                        std::optional<QString> actionTitle, std::function<void()> action) {
    present(message, icon, style, std::move(actionTitle), std::move(action), false);
}

void ToastManager::showWhole(const QString& message, const QString& icon) {
    present(message, icon, std::nullopt, std::nullopt, {}, true);
}

void ToastManager::present(const QString& message, const QString& icon, std::optional<ToastStyle> style,
                           std::optional<QString> actionTitle, std::function<void()> action, bool whole) {
    const ToastStyle resolved = style.value_or(settledStyle(message, icon));
    if (!isWorthShowing(message, icon, style, resolved, actionTitle.has_value())) {
        // Returning here leaves a visible toast and its timer as they are.
        announce(message);
        return;
    }
    // Without this the old timer would hide the new toast: one shown 3 s into a 3.5 s toast would
    // be gone after 0.5 s.
    if (m_dismissTask) {
        m_scheduler->cancel(*m_dismissTask);
        m_dismissTask.reset();
    }
    ToastItem toast{QUuid::createUuid(), icon, message, resolved, std::move(actionTitle), std::move(action), whole};
    setCurrent(std::move(toast));
    announce(message);
    m_dismissTask = m_scheduler->schedule(whole ? lifetime(ToastStyle::error) : lifetime(resolved), [this] {
        m_dismissTask.reset();
        setCurrent(std::nullopt);
    });
}

void ToastManager::showQuoting(const QString& message, const QString& ruleText, const QString& icon) {
    const ToastStyle resolved = settledStyle(ruleText, icon);
    if (!isWorthShowing(ruleText, icon, std::nullopt, resolved, false)) {
        announce(message);
        return;
    }
    // The explicit style settles both questions in present, so quoted words in the message cannot
    // change the result.
    show(message, icon, resolved);
}

void ToastManager::dismiss(std::optional<QUuid> id) {
    // A late request for a toast that has since been replaced must leave the newer one up.
    if (id && (!m_current || m_current->id != *id))
        return;
    if (m_dismissTask) {
        m_scheduler->cancel(*m_dismissTask);
        m_dismissTask.reset();
    }
    setCurrent(std::nullopt);
}

void ToastManager::setCurrent(std::optional<ToastItem> toast) {
    // Set before the signal, so a slot that reads lastAnimation gets the motion of this change.
    m_animation = StudioAnimation::toast();
    // Ids are compared, not texts: the same message shown twice is a change, while clearing when
    // nothing is shown emits nothing.
    const bool changed = toast != m_current;
    m_current = std::move(toast);
    if (changed)
        Q_EMIT currentToastChanged();
}

void ToastManager::announce(const QString& message) {
    Q_EMIT announced(message);
    m_announcer->announce(message);
}
