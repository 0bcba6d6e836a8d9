// The application-wide toast presenter: every screen reports the result of a
// user action through `show`. It settles a style when none is given, decides
// whether the message deserves a visible toast or only a spoken
// announcement, shows at most one toast at a time, announces every message
// to accessibility (through its ToastAnnouncer, which the Linux bridge
// delivers with the text) and hides the toast after 3.5 s (7 s for errors).
//
// GUI thread only. The dismissal timer runs on a scheduler, the live one over
// QTimer; tests install one with a fake clock.
#pragma once

#include "components/StudioAnimation.h"
#include "components/ToastAnnouncer.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

enum class ToastStyle { success, warning, error, info };

struct ToastItem {
    QUuid id;
    QString icon;
    QString message;
    ToastStyle style = ToastStyle::success;
    std::optional<QString> actionTitle;
    std::function<void()> action;
    // A message the user must read whole (what to do after a failure): it
    // wraps to every line it needs instead of ending in "…".
    bool whole = false;
    // Toasts are the same toast exactly when their ids match.
    bool operator==(const ToastItem& other) const { return id == other.id; }
};

// Runs work after a delay; a cancelled entry never runs.
class ToastScheduler {
public:
    virtual ~ToastScheduler() = default;
    virtual int schedule(double seconds, std::function<void()> work) = 0;
    virtual void cancel(int handle) = 0;
};

class ToastManager : public QObject {
    Q_OBJECT
public:
    static ToastManager& shared();
    // Null scheduler: the live one over QTimer.
    explicit ToastManager(std::unique_ptr<ToastScheduler> scheduler = nullptr, QObject* parent = nullptr);
    ~ToastManager() override;

    void show(const QString& message, const QString& icon, std::optional<ToastStyle> style = std::nullopt,
              std::optional<QString> actionTitle = std::nullopt, std::function<void()> action = {});
    // A message told whole (ToastItem::whole), for the 7 s an error stays.
    void showWhole(const QString& message, const QString& icon);
    // A message that quotes outside text (a file name): its style and whether
    // it is drawn follow `ruleText`, the message with that text left out, so
    // a file called "error_log.txt" never turns a confirmation into an error.
    void showQuoting(const QString& message, const QString& ruleText, const QString& icon);
    // Hides the current toast when `id` is its id or when no id is given.
    void dismiss(std::optional<QUuid> id = std::nullopt);

    const std::optional<ToastItem>& currentToast() const { return m_current; }
    // The motion of the latest change (read when it happened).
    const MotionSpec& lastAnimation() const { return m_animation; }
    // The accessible object every message is spoken through.
    ToastAnnouncer& announcer() { return *m_announcer; }

    static ToastStyle settledStyle(const QString& message, const QString& icon);
    static bool isWorthShowing(const QString& message, const QString& icon, std::optional<ToastStyle> style,
                               ToastStyle resolvedStyle, bool hasAction);
    // 7 s for errors, 3.5 s for the rest.
    static double lifetime(ToastStyle style) { return style == ToastStyle::error ? 7.0 : 3.5; }

Q_SIGNALS:
    void currentToastChanged();
    // Every message, shown or not, for screen readers.
    void announced(const QString& message);

private:
    void present(const QString& message, const QString& icon, std::optional<ToastStyle> style,
                 std::optional<QString> actionTitle, std::function<void()> action, bool whole);
    void setCurrent(std::optional<ToastItem> toast);
    void announce(const QString& message);

    std::unique_ptr<ToastScheduler> m_scheduler;
    std::optional<ToastItem> m_current;
    std::optional<int> m_dismissTask;
    MotionSpec m_animation;
    ToastAnnouncer* m_announcer;
};
