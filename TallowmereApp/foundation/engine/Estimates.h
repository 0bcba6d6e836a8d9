// Folder estimates for the folder chooser: the helper in its estimate mode
// (`furrow estimate --json ...`) prints one JSON line per folder as soon as
// that folder is crawled; each becomes a FolderEstimate handed to the caller
// on the main thread. Folders the helper never answered (it failed or was
// stopped) arrive as failed estimates 0.5 s after it ends. Also the short
// duration text that the estimates and the model download share.
#pragma once

#include "engine/SupervisedProcess.h"
#include "index/Model.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

struct FolderEstimate {
    QString folder;
    double seconds = 0;
    std::map<FileKind, qint64> files;
    qint64 pdfPages = 0;
    double audioSeconds = 0;
    double videoSeconds = 0;
    double laterSeconds = 0;
    qint64 longFiles = 0;
    double bytes = 0;
    bool readable = true;
    bool failed = false;
    std::vector<FolderEstimate> subfolders;

    bool operator==(const FolderEstimate&) const = default;
};

// Under 90 s "N s", under 5400 s "N min", else "%.1f h"; halves round away from zero.
QString roughDuration(double seconds);

// One estimate run: its helper process, ended when the run is dropped.
class EstimateRun {
public:
    ~EstimateRun();
    // Ends the helper (SIGTERM, then SIGKILL when it lingers); the folders it
    // did not answer still arrive as failed estimates.
    void stop();
    pid_t pid() const { return m_process ? m_process->pid() : -1; }
    bool hasEnded() const { return !m_process || m_process->hasEnded(); }

private:
    friend class Estimates;
    std::unique_ptr<SupervisedProcess> m_process;
};

class Estimates {
public:
    // Set once at start-up: the index folder the helper reads its costs from.
    static std::optional<QString>& indexDirectory();
    // The helper executable; the application sets it beside itself.
    static QString& helperExecutable();
    // Receives the log lines ("estimate: ..."); qInfo when unset.
    static std::function<void(const QString&)>& logSink();

    // Starts one run; none when the helper cannot be started (logged).
    static std::unique_ptr<EstimateRun> run(const QStringList& folders, const QStringList& excluded,
                                            const QStringList& types, bool code,
                                            std::function<void(const FolderEstimate&)> update);

    // One decoded line, or none when it has no string "folder".
    static std::optional<FolderEstimate> decode(const nlohmann::json& object);
    static QStringList arguments(const QStringList& folders, const QStringList& excluded, const QStringList& types,
                                 bool code);
};

// Keeps one run at a time: starting a new run ends the one it supersedes, so
// estimates of folders no longer shown do not go on in the background.
class EstimateRunner {
public:
    void start(const QStringList& folders, const QStringList& excluded, const QStringList& types, bool code,
               std::function<void(const FolderEstimate&)> update);
    void stop();
    EstimateRun* current() const { return m_run.get(); }

private:
    std::unique_ptr<EstimateRun> m_run;
};
