// LoggingStandIns: one log line and one recorded call per request.
#include "shell/LoggingStandIns.h"

#include "appcore/AppLog.h"

namespace {

// Turns calls on the four shell interfaces into text lines, each appended to `calls` and, when
// enabled, logged. Panel and window calls also update the public state that the query methods read
// back. Toasts, captures, settings refreshes and questions go on to a hook when one is set. The
// helpers here give list and optional arguments a fixed, quoted form.
QString list(const QStringList& items) {
    QStringList quoted;
    for (const QString& item : items) quoted << QLatin1Char('"') + item + QLatin1Char('"');
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Quoting keeps an empty text, written as "", distinct from an absent one, written as nil.
QString optionalText(const std::optional<QString>& text) {
    return text ? QLatin1Char('"') + *text + QLatin1Char('"') : QStringLiteral("nil");
}

} // namespace

void LoggingStandIns::record(const QString& call) {
    // Kept whether or not logging is on; m_log silences just the log line.
    calls << call;
    if (m_log) AppLog::shared().write(QStringLiteral("stand-in: ") + call);
}

void LoggingStandIns::start() { record(QStringLiteral("engine start")); }
void LoggingStandIns::setPaused(bool paused) { record(QStringLiteral("engine setPaused %1").arg(paused ? "true" : "false")); }
void LoggingStandIns::setFolders(const QStringList& roots, const QStringList& excluded, const QStringList& types) {
    // One arg() call fills all three places in a single pass, so a folder name that contains "%2"
    // stays as it is. Chained calls would replace it.
    record(QStringLiteral("engine setFolders %1 %2 %3").arg(list(roots), list(excluded), list(types)));
}
void LoggingStandIns::setCodeFolders(const QStringList& roots, const QStringList& excluded) {
    record(QStringLiteral("engine setCodeFolders %1 %2").arg(list(roots), list(excluded)));
}
void LoggingStandIns::volumesChanged() { record(QStringLiteral("engine volumesChanged")); }
void LoggingStandIns::setBackfillBlocker(const std::optional<QString>& blocker) {
    record(QStringLiteral("engine setBackfillBlocker ") + optionalText(blocker));
}
void LoggingStandIns::setHeldUntil(const std::optional<double>& date) {
    // Fixed notation without decimals keeps a date readable: 1700000000.4 becomes 1700000000,
    // where the default format would give 1.7e+09.
    record(QStringLiteral("engine setHeldUntil ") + (date ? QString::number(*date, 'f', 0) : QStringLiteral("nil")));
}
void LoggingStandIns::modelArrived() { record(QStringLiteral("engine modelArrived")); }
void LoggingStandIns::rescan() { record(QStringLiteral("engine rescan")); }
void LoggingStandIns::moveFileInIndex(const QString& from, const QString& to) {
    record(QStringLiteral("engine moveFileInIndex %1 %2").arg(from, to));
}
void LoggingStandIns::deleteFileFromIndex(const QString& path) { record(QStringLiteral("engine deleteFileFromIndex ") + path); }
void LoggingStandIns::open(const QString& path, const QString& kind, std::optional<double> location,
                           const std::optional<QString>& excerpt) {
    record(QStringLiteral("engine open %1 %2 %3 %4")
               .arg(path, kind, location ? QString::number(*location) : QStringLiteral("nil"), optionalText(excerpt)));
}
void LoggingStandIns::show(bool preservingQuery) {
    panelVisible = true;
    record(QStringLiteral("panel show preservingQuery %1").arg(preservingQuery ? "true" : "false"));
}
void LoggingStandIns::hide() {
    panelVisible = false;
    record(QStringLiteral("panel hide"));
}
void LoggingStandIns::toggle() {
    // The record doesn't say which side the toggle landed on; panelVisible does. From the initial
    // false, two toggles end at false again.
    panelVisible = !panelVisible;
    record(QStringLiteral("panel toggle"));
}
void LoggingStandIns::setQuery(const QString& query) {
    panelQuery = query;
    record(QStringLiteral("panel query \"%1\"").arg(query));
}
// The window's show, told apart from the panel's show(bool) by its argument types. It leaves
// panelVisible alone.
void LoggingStandIns::show(const std::optional<QString>& query, const std::optional<QString>& kind) {
    windowVisible = true;
    record(QStringLiteral("window show query %1 kind %2").arg(optionalText(query), optionalText(kind)));
}
// Recorded without touching windowVisible, so browsing before any show() still leaves the window
// reported as hidden.
void LoggingStandIns::browse(const QString& section) { record(QStringLiteral("window browse ") + section); }
void LoggingStandIns::inspect(const QString& path, const QString& kind) {
    record(QStringLiteral("window inspect %1 %2").arg(path, kind));
}
void LoggingStandIns::findRelated(const QString& path) { record(QStringLiteral("window findRelated ") + path); }
void LoggingStandIns::toast(const QString& message, const QString& icon) {
    // A plain toast quotes no name, so the message doubles as its rule text. Going through
    // quotingToast() keeps it to one record and one hook call.
    quotingToast(message, message, icon);
}
void LoggingStandIns::quotingToast(const QString& message, const QString& ruleText, const QString& icon) {
    record(QStringLiteral("toast \"%1\" %2").arg(message, icon));
    if (onToast) onToast(message, ruleText, icon);
}
void LoggingStandIns::captureScreenshot(const QString& prefix, const QStringList& flags) {
    record(QStringLiteral("screenshot %1 %2").arg(prefix, flags.join(QLatin1Char(' '))));
    if (onCaptureScreenshot) onCaptureScreenshot(prefix, flags);
}
bool LoggingStandIns::confirm(const QString& message, const QString& detail) {
    // The hook is asked before the record is written because the line includes its answer. Calls
    // recorded while the question is open therefore come ahead of it in `calls`.
    if (confirmer) {
        const bool answer = confirmer(message, detail);
        record(QStringLiteral("confirm \"%1\" -> %2").arg(message, answer ? "yes" : "no"));
        return answer;
    }
    // With no hook the line also carries the detail text, and the preset answer is returned.
    record(QStringLiteral("confirm \"%1\" \"%2\" -> %3").arg(message, detail, confirmAnswer ? "yes" : "no"));
    return confirmAnswer;
}
void LoggingStandIns::refreshSettings()
{
    record(QStringLiteral("settings refresh"));
    // The record is already in place here, so calls the hook makes on this object follow it in
    // `calls`.
    if (onRefreshSettings) onRefreshSettings();
}
