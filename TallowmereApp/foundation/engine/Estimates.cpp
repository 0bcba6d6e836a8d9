// Estimates: see Estimates.h. Output is cut into lines by a LineBuffer (1 MiB
// per line at most); the reading happens on the process's watching thread and
// every estimate is queued to the main thread in arrival order.
#include "engine/Estimates.h"

#include "engine/LineBuffer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSet>
#include <QTimer>
#include <cmath>
#include <csignal>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

using nlohmann::json;

namespace {

// Runs the helper in estimate mode and turns its JSON lines into FolderEstimate values.
// Estimates::run starts the process; its output callback cuts, parses and decodes lines off the
// main thread, notes which folders were answered and queues each estimate to the main thread. When
// the process exits, the requested folders without an answer are reported as failed. EstimateRun
// owns the process, and EstimateRunner keeps the current run.
void log(const QString& line) {
    if (Estimates::logSink()) Estimates::logSink()(line);
    else qInfo().noquote() << line;
}

// Queued calls run in the order they were posted, which keeps the estimates in order. Without an
// application object the work is dropped.
void onMain(std::function<void()> work, int delayMs = 0) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(app, [work = std::move(work), delayMs] {
        // The timer is created inside the queued call because it needs the event loop of the
        // thread that starts it. The delay therefore counts from when the main thread gets to it.
        if (delayMs > 0) QTimer::singleShot(delayMs, QCoreApplication::instance(), work);
        else work();
    }, Qt::QueuedConnection);
}

// Accepts a floating-point number only when it is whole: 3.0 gives 3, while 3.5, a string or null
// gives none.
std::optional<qint64> integer(const json& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_unsigned()) return qint64(value.get<quint64>());
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::floor(d)) return qint64(d);
    }
    return std::nullopt;
}

// A missing key and a value of another type both read as 0, so a partial line still decodes.
double number(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

qint64 integerAt(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() ? integer(*it).value_or(0) : 0;
}

// Shared by the output callback, which adds folders, and the exit work on the main thread, which
// reads them; hence the lock.
struct ReportedFolders {
    std::mutex lock;
    QSet<QString> folders;
};

} // namespace

// The unit is chosen before rounding, so 89.6 gives "90 s" while 90 is 1.5 min and gives "2 min".
// 5399 still gives "90 min", and 5400 gives "1.5 h".
QString roughDuration(double seconds) {
    const auto rounded = [](double value) { return qint64(std::round(value)); };  // halves away from zero
    if (seconds < 90) return QString::number(rounded(seconds)) + QStringLiteral(" s");
    if (seconds < 5400) return QString::number(rounded(seconds / 60)) + QStringLiteral(" min");
    return QString::asprintf("%.1f h", seconds / 3600);
}

EstimateRun::~EstimateRun() { stop(); }

// Blocks the caller for up to about half a second, 50 checks 10 ms apart, while the helper reacts
// to SIGTERM. Does nothing when the process is absent or has ended, so the destructor can call it
// again after an explicit stop.
void EstimateRun::stop() {
    if (!m_process || m_process->hasEnded()) return;
    m_process->sendSignal(SIGTERM);
    for (int i = 0; i < 50 && !m_process->hasEnded(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!m_process->hasEnded()) m_process->sendSignal(SIGKILL);
}

// Returns a reference to a function-local static, so callers set the value through the same call
// that reads it. While it is unset, arguments() leaves out --index.
std::optional<QString>& Estimates::indexDirectory() {
    static std::optional<QString> folder;
    return folder;
}

QString& Estimates::helperExecutable() {
    static QString path;
    return path;
}

std::function<void(const QString&)>& Estimates::logSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

// Options come first and the folders last. Each excluded folder gets its own --exclude, while the
// types share one comma-separated value: pdf and mov become "--exclude-ext pdf,mov".
QStringList Estimates::arguments(const QStringList& folders, const QStringList& excluded, const QStringList& types,
                                 bool code) {
    QStringList arguments{QStringLiteral("estimate"), QStringLiteral("--json")};
    if (indexDirectory()) arguments << QStringLiteral("--index") << *indexDirectory();
    if (code) arguments << QStringLiteral("--code");
    for (const QString& folder : excluded) arguments << QStringLiteral("--exclude") << folder;
    if (!types.isEmpty()) arguments << QStringLiteral("--exclude-ext") << types.join(QLatin1Char(','));
    return arguments + folders;
}

// Only "folder" is required; other fields keep their defaults or become 0 when absent or of the
// wrong type. Subfolders go through the same function, and one without a string "folder" is left
// out without failing its parent.
std::optional<FolderEstimate> Estimates::decode(const json& object) {
    const auto folder = object.find("folder");
    if (folder == object.end() || !folder->is_string()) return std::nullopt;
    FolderEstimate estimate;
    estimate.folder = QString::fromStdString(folder->get<std::string>());
    if (const auto files = object.find("files"); files != object.end() && files->is_object()) {
        bool allIntegers = true;
        for (const auto& [kind, count] : files->items()) allIntegers = allIntegers && integer(count).has_value();
        // The counts are taken all or nothing: one that is not whole leaves the map empty. A kind
        // that fromText does not know is skipped by itself.
        if (allIntegers)
            for (const auto& [kind, count] : files->items())
                if (const auto known = fromText<FileKind>(QString::fromStdString(kind))) estimate.files[*known] = *integer(count);
    }
    estimate.seconds = number(object, "seconds");
    estimate.pdfPages = integerAt(object, "pdf_pages");
    estimate.audioSeconds = number(object, "audio_seconds");
    estimate.videoSeconds = number(object, "video_seconds");
    estimate.laterSeconds = number(object, "later_seconds");
    estimate.longFiles = integerAt(object, "long_files");
    estimate.bytes = number(object, "bytes");
    if (const auto readable = object.find("readable"); readable != object.end() && readable->is_boolean())
        estimate.readable = readable->get<bool>();
    if (const auto subfolders = object.find("subfolders"); subfolders != object.end() && subfolders->is_array())
        for (const json& element : *subfolders)
            if (element.is_object())
                if (auto sub = decode(element)) estimate.subfolders.push_back(std::move(*sub));
    return estimate;
}

std::unique_ptr<EstimateRun> Estimates::run(const QStringList& folders, const QStringList& excluded,
                                            const QStringList& types, bool code,
                                            std::function<void(const FolderEstimate&)> update) {
    ChildProcess::Options options;
    options.executable = helperExecutable();
    options.arguments = arguments(folders, excluded, types, code);
    // The callbacks hold these by shared pointer, so both stay valid for queued work even after
    // the EstimateRun is gone.
    auto buffer = std::make_shared<LineBuffer>();
    auto reported = std::make_shared<ReportedFolders>();
    SupervisedProcess::Callbacks callbacks;
    callbacks.output = [buffer, reported, update](quint64, const QByteArray& chunk) {
        for (const QByteArray& line : buffer->append(chunk)) {
            // Parsing with exceptions off yields a discarded value for malformed text, which is
            // not an object, so stray output from the helper is skipped.
            const json value = json::parse(line.constData(), line.constData() + line.size(), nullptr, false);
            if (!value.is_object()) continue;
            std::optional<FolderEstimate> estimate = decode(value);
            if (!estimate) continue;
            {
                // The folder is recorded before its estimate is queued, so the exit work cannot
                // report an answered folder as failed.
                std::lock_guard guard(reported->lock);
                reported->folders.insert(estimate->folder);
            }
            onMain([update, estimate = *estimate] { update(estimate); });
        }
    };
    callbacks.exited = [reported, update, folders](quint64, int status) {
        onMain(
            [reported, update, folders, status] {
                QStringList unanswered;
                {
                    std::lock_guard guard(reported->lock);
                    for (const QString& folder : folders)
                        if (!reported->folders.contains(folder)) unanswered << folder;
                }
                if (unanswered.isEmpty()) return;
                log(QStringLiteral("estimate: the helper stopped (%1) before %2 folders").arg(status).arg(unanswered.size()));
                for (const QString& folder : unanswered) {
                    FolderEstimate failed;
                    failed.folder = folder;
                    failed.failed = true;
                    update(failed);
                }
            },
            500);
    };
    auto run = std::unique_ptr<EstimateRun>(new EstimateRun());
    // A helper that cannot start yields null and no failed estimates, so the caller must handle
    // null itself.
    try {
        run->m_process = std::make_unique<SupervisedProcess>(options, std::move(callbacks));
    } catch (const std::exception& error) {
        log(QStringLiteral("estimate: can't run the helper: ") + QString::fromUtf8(error.what()));
        return nullptr;
    }
    // No input is ever sent to the helper in this mode, so its input is closed at once.
    run->m_process->closeInput();
    return run;
}

// Stops the old run before starting the new one, so this call can block as long as
// EstimateRun::stop does. Afterwards current() is null if the helper could not start.
void EstimateRunner::start(const QStringList& folders, const QStringList& excluded, const QStringList& types, bool code,
                           std::function<void(const FolderEstimate&)> update) {
    stop();
    m_run = Estimates::run(folders, excluded, types, code, std::move(update));
}

void EstimateRunner::stop() {
    if (m_run) m_run->stop();
    m_run.reset();
}
