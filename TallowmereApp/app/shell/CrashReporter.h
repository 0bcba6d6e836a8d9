// Notices at launch that the previous run did not end in order, finds that
// run's crash report (written by CrashHandler), turns it into a short summary
// with personal paths removed, and offers to report it (a pre-filled issue
// page in the browser, when the build names one) or copy it. Nothing leaves
// the machine unless the user asks. State lives in three defaults keys.
// The search and the parsing run off the main thread; the prompt on it.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class UserDefaults;
class QWidget;

namespace CrashReporter {

struct CrashReportSummary {
    QString filePath;
    double fileModificationDate = 0;  // seconds since 1970
    QString appVersion;
    QString osVersion;
    QString timestamp;
    QString exceptionSummary;
    QString redactedReport;
    bool operator==(const CrashReportSummary&) const = default;

    // The new-issue page with title and body; none when the build names no
    // issue page.
    std::optional<QUrl> issueURL(const QString& issuePage) const;
};

inline const QString sessionActiveKey = QStringLiteral("TallowmereCrashReporter.sessionActive");
inline const QString lastLaunchDateKey = QStringLiteral("TallowmereCrashReporter.lastLaunchDate");
inline const QString lastSeenCrashDateKey = QStringLiteral("TallowmereCrashReporter.lastSeenCrashDate");

// Marks this run active; after an unclean end, schedules the search 1.5 s
// later off the main thread and calls `present` on the main thread with a
// found summary (after recording its date as seen). `now` is for tests.
void recordLaunchAndCheckForCrash(UserDefaults& defaults, const QString& reportsDirectory,
                                  std::function<void(const CrashReportSummary&)> present, double delaySeconds = 1.5);
// The clean-exit half: the delegate calls it on an orderly end.
void recordCleanExit(UserDefaults& defaults);

std::optional<CrashReportSummary> latestUnreportedCrash(const QString& folder, double since,
                                                        const QStringList& processNames);
std::optional<CrashReportSummary> parseIPS(const QString& path, std::optional<double> modificationDate,
                                           const QString& userName, const QString& homePath);
// The home folder, "/home/<name>", "/media/<name>", "/run/media/<name>" and
// "/run/user/<id>" (and the macOS form "/Users/<name>") become placeholders.
QString redact(const QString& text, const QString& userName, const QString& homePath);

// The modal prompt; `issuePage` empty means no report button target.
void presentCrashPrompt(const CrashReportSummary& summary, const QString& issuePage, QWidget* parent = nullptr);
// The prompt's dialog without running it (the debug hooks photograph it).
QWidget* makeCrashPrompt(const CrashReportSummary& summary, const QString& issuePage, QWidget* parent = nullptr);

} // namespace CrashReporter
