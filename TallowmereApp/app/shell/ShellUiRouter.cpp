// ShellUiRouter: one log line per request, then the hook that carries it out.
#include "shell/ShellUiRouter.h"

#include "appcore/AppLog.h"

// Turns each shell request into a log line through the virtual note(), then calls the matching
// hook if one is set. With logging switched off the hooks still run, since m_log is tested only
// here.
void ShellUiRouter::note(const QString& request) {
    if (m_log) AppLog::shared().write(QStringLiteral("shell: ") + request);
}

// A plain toast is its own rule text, so it joins the quoting path and is logged once, there.
void ShellUiRouter::toast(const QString& message, const QString& icon) {
    quotingToast(message, message, icon);
}

void ShellUiRouter::quotingToast(const QString& message, const QString& ruleText, const QString& icon) {
    note(QStringLiteral("toast \"%1\" %2").arg(message, icon));
    if (onToast) onToast(message, ruleText, icon);
}

void ShellUiRouter::captureScreenshot(const QString& prefix, const QStringList& flags) {
    note(QStringLiteral("screenshot %1 %2").arg(prefix, flags.join(QLatin1Char(' '))));
    if (onCaptureScreenshot) onCaptureScreenshot(prefix, flags);
}

// The confirmer runs before the note, unlike the other hooks, because the line records its answer.
// Without one, the line also carries the detail.
bool ShellUiRouter::confirm(const QString& message, const QString& detail) {
    if (confirmer) {
        const bool answer = confirmer(message, detail);
        note(QStringLiteral("confirm \"%1\" -> %2").arg(message, answer ? "yes" : "no"));
        return answer;
    }
    note(QStringLiteral("confirm \"%1\" \"%2\" -> %3").arg(message, detail, confirmAnswer ? "yes" : "no"));
    return confirmAnswer;
}

void ShellUiRouter::refreshSettings() {
    note(QStringLiteral("settings refresh"));
    if (onRefreshSettings) onRefreshSettings();
}
