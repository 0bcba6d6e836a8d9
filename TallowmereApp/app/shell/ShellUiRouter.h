// The shell's user-facing requests (toasts, confirmation questions, screen
// captures, settings refreshes): each is logged ("shell: toast \"…\" icon")
// and routed to the object the assembly hands (the toast presenter, the
// screenshot capture, the settings model). Without a hook a request only
// leaves its log line, and a question gets `confirmAnswer`.
#pragma once

#include "appcore/ShellLinks.h"

#include <QString>
#include <QStringList>
#include <functional>

class ShellUiRouter : public ShellUI {
public:
    explicit ShellUiRouter(bool log = true) : m_log(log) {}
    ~ShellUiRouter() override = default;

    bool confirmAnswer = false;
    // The application asks the user here; without it the answer is confirmAnswer.
    std::function<bool(const QString&, const QString&)> confirmer;
    // Runs after the log line (the assembly hands the settings model's refresh).
    std::function<void()> onRefreshSettings;
    // Runs after the log line (the assembly hands the toast presenter); the
    // rule text is the message itself unless the message quotes a name.
    std::function<void(const QString& message, const QString& ruleText, const QString& icon)> onToast;
    // Runs after the log line (the assembly hands the real capture).
    std::function<void(const QString& prefix, const QStringList& flags)> onCaptureScreenshot;

    void toast(const QString& message, const QString& icon) override;
    void quotingToast(const QString& message, const QString& ruleText, const QString& icon) override;
    void captureScreenshot(const QString& prefix, const QStringList& flags) override;
    bool confirm(const QString& message, const QString& detail) override;
    void refreshSettings() override;

protected:
    // One line per request; a recording subclass keeps them too.
    virtual void note(const QString& request);

private:
    bool m_log;
};
