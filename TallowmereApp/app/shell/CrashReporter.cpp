// CrashReporter: launch bookkeeping, the report search and parser, the
// redaction and the prompt.
#include "shell/CrashReporter.h"

#include "Platform/UserDefaults.h"
#include "appcore/BackgroundJobs.h"
#include "appcore/GuiThread.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "Platform/AppPaths.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>
#include <nlohmann/json.hpp>

namespace CrashReporter {

namespace {

using json = nlohmann::json;

// A missing key and a value of another type both give an empty string. Where parseIPS needs a
// different fallback, it tests the type before calling this.
QString text(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return {};
    return QString::fromStdString(found->get<std::string>());
}

// Fractional numbers are refused, even 3.0. An unsigned value too large for qint64 passes the type
// test but comes out negative, which is why parseIPS checks the sign and has a separate branch for
// large image offsets.
std::optional<qint64> integer(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<qint64>();
}

// A list whose every element is an object, else empty.
json objects(const json& object, const char* key) {
    // One wrong element empties the whole list instead of being dropped, because entries are
    // addressed by position: dropping one would shift what "faultingThread" and "imageIndex" point
    // to.
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) return json::array();
    for (const auto& element : *found)
        if (!element.is_object()) return json::array();
    return *found;
}

// Strings appear without their JSON quotes; other values, such as arrays, are written as compact
// JSON.
QString plain(const json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// Seconds since 1970 with a fraction, the same unit as the launch time saved by
// recordLaunchAndCheckForCrash, so the two can be compared directly.
double modifiedAt(const QFileInfo& info) {
    return double(info.lastModified().toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

// Gives nothing when the page address is empty or invalid; makeCrashPrompt uses that result to
// decide whether to show its report button.
std::optional<QUrl> CrashReportSummary::issueURL(const QString& issuePage) const {
    if (issuePage.isEmpty()) return std::nullopt;
    QUrl url(issuePage);
    if (!url.isValid()) return std::nullopt;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("title"),
                       QStringLiteral("Crash: %1 (%2 on %3)").arg(exceptionSummary, appVersion, osVersion));
    // The code fence keeps the report's line breaks and aligned columns intact when the page
    // renders the text as Markdown.
    query.addQueryItem(QStringLiteral("body"),
                       QStringLiteral("Describe what you were doing right before the crash (optional):\n\n\n---\n```\n")
                           + redactedReport + QStringLiteral("\n```"));
    // This replaces a query already present in the page address; it doesn't append to it.
    url.setQuery(query);
    return url;
}

// The exact home path goes first, since it may lie outside the folders the patterns know: with the
// home "/data/ann", "/data/ann/x" becomes "/home/USER/x". A home of "/" is skipped, or every slash
// in the report would be replaced.
QString redact(const QString& input, const QString& userName, const QString& homePath) {
    QString result = input;
    if (!homePath.isEmpty() && homePath != u"/") result.replace(homePath, QStringLiteral("/home/USER"));
    if (!userName.isEmpty() && userName != u"USER") {
        // The literal name also covers user names with spaces, where the patterns below would stop
        // at the first space. A longer name is cut at first but put right later: for the user
        // "ann", "/home/annex" becomes "/home/USERex", then "/home/USER".
        result.replace(QStringLiteral("/Users/") + userName, QStringLiteral("/Users/USER"));
        result.replace(QStringLiteral("/home/") + userName, QStringLiteral("/home/USER"));
    }
    // These catch the folders of other users and mounted media. Text that is already replaced
    // matches again and stays the same, so the steps can overlap. The list is static, so the
    // expressions are built once.
    static const QList<std::pair<QRegularExpression, QString>> patterns{
        {QRegularExpression(QStringLiteral("/Users/[^/\\s]+")), QStringLiteral("/Users/USER")},
        {QRegularExpression(QStringLiteral("/home/[^/\\s]+")), QStringLiteral("/home/USER")},
        {QRegularExpression(QStringLiteral("/run/media/[^/\\s]+")), QStringLiteral("/run/media/USER")},
        {QRegularExpression(QStringLiteral("(?<!/run)/media/[^/\\s]+")), QStringLiteral("/media/USER")},
        {QRegularExpression(QStringLiteral("/run/user/[^/\\s]+")), QStringLiteral("/run/user/USER")},
    };
    for (const auto& [pattern, replacement] : patterns)
        if (pattern.isValid()) result.replace(pattern, replacement);
    return result;
}

// Expects a JSON object on the first line and a second one in all the text after it, as
// CrashHandler writes them. An unreadable file or a broken object gives no summary, while missing
// fields inside valid objects only get fallback texts.
std::optional<CrashReportSummary> parseIPS(const QString& path, std::optional<double> modificationDate,
                                           const QString& userName, const QString& homePath) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    const qsizetype newline = bytes.indexOf('\n');
    if (newline < 0) return std::nullopt;
    const QByteArray headText = bytes.left(newline), bodyText = bytes.mid(newline + 1);
    // The last argument turns parse errors into a discarded value instead of an exception, so a
    // report that was cut short ends at the check below.
    const json head = json::parse(headText.constData(), headText.constData() + headText.size(), nullptr, false);
    const json body = json::parse(bodyText.constData(), bodyText.constData() + bodyText.size(), nullptr, false);
    if (head.is_discarded() || body.is_discarded() || !head.is_object() || !body.is_object()) return std::nullopt;

    CrashReportSummary summary;
    summary.filePath = path;
    summary.appVersion = head.contains("app_version") && head["app_version"].is_string() ? text(head, "app_version")
                                                                                         : QStringLiteral("unknown");
    // The build is added in brackets: version "1.2" with build "45" reads "1.2 (45)".
    if (head.contains("build_version") && head["build_version"].is_string())
        summary.appVersion += QStringLiteral(" (") + text(head, "build_version") + QLatin1Char(')');
    summary.osVersion = head.contains("os_version") && head["os_version"].is_string() ? text(head, "os_version")
                                                                                       : QStringLiteral("Linux");
    summary.timestamp = text(head, "timestamp");
    // Stands when the body has no exception object. A complete one gives, for example,
    // "EXC_BAD_ACCESS (SIGSEGV)".
    summary.exceptionSummary = QStringLiteral("Unknown Exception");
    if (const auto exception = body.find("exception"); exception != body.end() && exception->is_object()) {
        summary.exceptionSummary = exception->contains("type") && (*exception)["type"].is_string()
                                       ? text(*exception, "type")
                                       : QStringLiteral("Unknown Exception");
        if (exception->contains("signal") && (*exception)["signal"].is_string())
            summary.exceptionSummary += QStringLiteral(" (") + text(*exception, "signal") + QLatin1Char(')');
    }
    QString indicator;
    if (const auto termination = body.find("termination"); termination != body.end() && termination->is_object())
        indicator = text(*termination, "indicator");

    // Without a thread number the first thread is taken. The number comes from the file, so it is
    // checked against the list before it is used as an index; if it is out of range, the report
    // still names the thread but lists no frames.
    const qint64 crashed = integer(body, "faultingThread").value_or(0);
    const json threads = objects(body, "threads");
    const json usedImages = objects(body, "usedImages");
    QStringList frameLines;
    if (crashed >= 0 && crashed < qint64(threads.size())) {
        const json frames = objects(threads[size_t(crashed)], "frames");
        // Only the first 30 frames are kept, though CrashHandler can record up to 64. They are the
        // innermost calls, the ones nearest the crash.
        for (size_t i = 0; i < frames.size() && i < 30; ++i) {
            const json& frame = frames[i];
            QString image = QStringLiteral("?");
            // CrashHandler leaves the index out when no image holds the address, and the image
            // then stays "?". An index outside the list ends the same way.
            if (const auto index = integer(frame, "imageIndex"); index && *index >= 0 && *index < qint64(usedImages.size())) {
                const json& used = usedImages[size_t(*index)];
                if (used.contains("name") && used["name"].is_string()) image = text(used, "name");
            }
            QString symbol = QStringLiteral("?");
            // A symbol name is preferred. Frames written by CrashHandler carry only an offset, so
            // they take the next branch, where 4660 is shown as 0x1234.
            if (frame.contains("symbol") && frame["symbol"].is_string()) {
                symbol = text(frame, "symbol");
                if (const auto location = integer(frame, "symbolLocation")) symbol += QStringLiteral(" + %1").arg(*location);
            } else if (const auto offset = integer(frame, "imageOffset"); offset && *offset >= 0) {
                symbol = QStringLiteral("0x%1").arg(quint64(*offset), 0, 16);
            } else if (frame.contains("imageOffset") && frame["imageOffset"].is_number_unsigned()) {
                // Reached for offsets above the qint64 range, which integer() returned as negative
                // numbers.
                symbol = QStringLiteral("0x%1").arg(frame["imageOffset"].get<quint64>(), 0, 16);
            }
            // The frame number is padded to 2 places on the left and the image name to 26 on the
            // right, so the last column lines up in a fixed-width font.
            frameLines << QStringLiteral("%1  %2 %3").arg(int(i), 2).arg(image, -26).arg(symbol);
        }
    }
    QStringList lines;
    lines << QStringLiteral("App: Tallowmere ") + summary.appVersion << QStringLiteral("OS: ") + summary.osVersion;
    if (!summary.timestamp.isEmpty()) lines << QStringLiteral("Date: ") + summary.timestamp;
    lines << QStringLiteral("Exception: ") + summary.exceptionSummary;
    if (!indicator.isEmpty()) lines << QStringLiteral("Termination: ") + indicator;
    if (const auto asi = body.find("asi"); asi != body.end() && asi->is_object() && !asi->empty()) {
        QStringList entries;
        for (const auto& [key, value] : asi->items()) entries << QString::fromStdString(key) + QStringLiteral(": ") + plain(value);
        // Sorted so that the line doesn't depend on the order in which the entries were read.
        entries.sort();
        lines << QStringLiteral("Info: ") + entries.join(QStringLiteral(" | "));
    }
    lines << QString() << QStringLiteral("Thread %1 Crashed:").arg(crashed);
    lines << frameLines;
    // Redaction runs once, over the finished text, so that lines from every part of the report
    // pass through it. A line added later has to go in before this point.
    summary.redactedReport = redact(lines.join(QLatin1Char('\n')), userName, homePath);
    // The caller's date comes first, so that the date later saved as last seen is the very one
    // latestUnreportedCrash compared. The file's own date and then the current time are fallbacks.
    if (modificationDate) summary.fileModificationDate = *modificationDate;
    else if (QFileInfo info(path); info.exists()) summary.fileModificationDate = modifiedAt(info);
    else summary.fileModificationDate = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    return summary;
}

// Picks the newest matching report changed after `since`, and parses that one only. If it can't be
// parsed the result is empty, and older reports aren't tried.
std::optional<CrashReportSummary> latestUnreportedCrash(const QString& folder, double since,
                                                        const QStringList& processNames) {
    QDir dir(folder);
    if (!dir.exists()) return std::nullopt;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::optional<QFileInfo> newest;
    double newestDate = 0;
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')) || entry.suffix().toLower() != u"ips") continue;
        // The hyphen is part of the match: "Tallowmere" accepts "Tallowmere-1700000000-42.ips" but
        // not a name starting with "TallowmereApp-", which needs its own entry.
        if (!std::any_of(processNames.begin(), processNames.end(),
                         [&](const QString& name) { return entry.fileName().startsWith(name + QLatin1Char('-')); }))
            continue;
        if (!entry.isFile() || entry.isSymLink()) continue;
        const double date = modifiedAt(entry);
        // Equality counts as already seen: the saved date is that of the last report found, which
        // must not come up again.
        if (date <= since) continue;
        if (!newest || date > newestDate) {
            newest = entry;
            newestDate = date;
        }
    }
    if (!newest) return std::nullopt;
    return parseIPS(newest->filePath(), newestDate, qEnvironmentVariable("USER"), AppPaths::home());
}

// Has to run on an orderly quit. The next launch takes a flag that is still set as a sign that the
// session before it ended abnormally.
void recordCleanExit(UserDefaults& defaults) {
    defaults.setBool(sessionActiveKey, false);
}

void recordLaunchAndCheckForCrash(UserDefaults& defaults, const QString& reportsDirectory,
                                  std::function<void(const CrashReportSummary&)> present, double delaySeconds) {
    // These three are read before the write below, which sets the flag and replaces the last
    // launch time with the current one.
    const bool wasActive = defaults.boolValue(sessionActiveKey).value_or(false);
    const auto lastLaunch = defaults.doubleValue(lastLaunchDateKey);
    const auto lastSeen = defaults.doubleValue(lastSeenCrashDateKey);
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    // One write: the first window waits for it.
    defaults.setValues({{sessionActiveKey, true}, {lastLaunchDateKey, now}});
    // After a clean exit, or with no earlier launch on record, there is nothing to search for.
    if (!wasActive || !lastLaunch) return;
    // The later of two limits wins. With a last launch at 1000 and no report seen, the search
    // starts after 995; with one seen at 1200, it starts after 1200. The huge negative number
    // merely loses the comparison when no date is saved.
    const double since = std::max(lastSeen.value_or(-1e300), *lastLaunch - 5);
    // The delayed steps below keep this bare pointer, so the defaults object must outlive the
    // timer, the job and the posted call.
    UserDefaults* store = &defaults;
    QTimer::singleShot(int(delaySeconds * 1000), qApp, [store, reportsDirectory, since, present] {
        // Listing and parsing files stays out of the timer's callback. The result goes back
        // through GuiThread, because the callback may open a window.
        BackgroundJobs::shared().start(QStringLiteral("crash report search"), [store, reportsDirectory, since, present] {
            const auto found = latestUnreportedCrash(reportsDirectory, since, {QStringLiteral("Tallowmere"), QStringLiteral("TallowmereApp")});
            if (!found) return;
            GuiThread::post([store, found, present] {
                // Saved before the callback runs, since presentCrashPrompt blocks until its dialog
                // closes. If the app died while the prompt was open, the same report would
                // otherwise come up again.
                store->setDouble(lastSeenCrashDateKey, found->fileModificationDate);
                if (present) present(*found);
            });
        });
    });
}

// Builds the dialog without showing it. The object returned is always a QDialog, which
// presentCrashPrompt depends on, and disposing of it is left to the caller or the parent.
QWidget* makeCrashPrompt(const CrashReportSummary& summary, const QString& issuePage, QWidget* parent) {
    auto tr = [](const char* text) { return QCoreApplication::translate("CrashReporter", text); };
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("crashPrompt"));
    dialog->setWindowTitle(QStringLiteral("Tallow"));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    // The labels and buttons are created without a parent; the dialog takes ownership of them once
    // their layouts are attached to it.
    auto* icon = new QLabel;
    icon->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* message = new QLabel(tr("Tallow quit unexpectedly last time."));
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    texts->addWidget(message);
    auto* informative = new QLabel(tr("You can share this anonymous crash summary (app version, Linux version, and stack trace "
                                      "only \u2014 no files or search queries) to help fix the issue."));
    informative->setWordWrap(true);
    informative->setMaximumWidth(460);
    texts->addWidget(informative);
    top->addLayout(texts, 1);
    column->addLayout(top);
    // Shows the same text that is copied and placed in the issue, so users see what they would
    // share.
    auto* view = new QPlainTextEdit(summary.redactedReport);
    view->setReadOnly(true);
    // 62 is the icon's 48 plus the 14 of spacing beside it, so the view spans the icon and the
    // 460-wide text, 522 in all.
    view->setFixedSize(460 + 62, 180);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(9);
    view->setFont(mono);
    // Each frame stays on one line and the columns remain aligned; long lines scroll sideways.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    column->addWidget(view);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* dismiss = new QPushButton(tr("Dismiss"));
    auto* copyButton = new QPushButton(tr("Copy Report"));
    auto* report = new QPushButton(tr("Report on GitHub"));
    report->setObjectName(QStringLiteral("reportCrash"));
    buttons->addWidget(dismiss);
    buttons->addWidget(copyButton);
    buttons->addWidget(report);
    // Without a report address the button would do nothing: copying is the
    // way to share then.
    const bool reportable = summary.issueURL(issuePage).has_value();
    report->setVisible(reportable);
    (reportable ? report : copyButton)->setDefault(true);
    column->addLayout(buttons);
    // Closes the prompt without copying or opening anything.
    QObject::connect(dismiss, &QPushButton::clicked, dialog, &QDialog::reject);
    // Through the privacy-aware clipboard, like every copy: under the privacy
    // shield clipboard managers are told not to keep it.
    auto copyReport = [summary] {
        // The shield is asked at the moment of the click, so a change made while the prompt is
        // open counts. The summary is held by value and doesn't depend on the caller's object.
        SafeClipboard::copy(summary.redactedReport, PrivacyShieldStore::shared().isActive());
    };
    QObject::connect(copyButton, &QPushButton::clicked, dialog, [dialog, copyReport] {
        copyReport();
        dialog->accept();
    });
    // The report is copied before the page is opened, so the text is at hand even if no browser
    // appears.
    QObject::connect(report, &QPushButton::clicked, dialog, [dialog, summary, issuePage, copyReport] {
        copyReport();
        if (const auto url = summary.issueURL(issuePage)) QDesktopServices::openUrl(*url);
        dialog->accept();
    });
    return dialog;
}

void presentCrashPrompt(const CrashReportSummary& summary, const QString& issuePage, QWidget* parent) {
    // The cast holds only while makeCrashPrompt creates a QDialog; change the two together.
    auto* dialog = static_cast<QDialog*>(makeCrashPrompt(summary, issuePage, parent));
    dialog->raise();
    dialog->activateWindow();
    // Blocks in an event loop of its own until the dialog closes, so other events of the app are
    // still handled meanwhile. The dialog is deleted only after that, once control is back in an
    // event loop.
    dialog->exec();
    dialog->deleteLater();
}

} // namespace CrashReporter
