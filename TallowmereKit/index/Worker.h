// The client of the embedding worker: a child process (furrow in its "worker"
// mode) that turns texts and pictures into vectors. The client starts it,
// waits for its ready line, sends one JSON request per line on its standard
// input and reads one JSON reply per line from its standard output, every
// wait bounded by a time-out that restarts with each piece of output.
//
// The start is timed from the worker's first output, not from the launch: a
// lowered process on a busy machine may run for only a sliver of each second,
// so a worker that is still running and has not said anything yet is not
// late until the whole start allowance (`launch`) has passed. While it loads
// the worker says so on lines of their own ({"starting": true}, about every
// second); each restarts the wait for the next line (`ready`).
//
// Callers: the engine's query encoder (one worker, one query at a time, on its
// encoder queue) and the indexing pipeline (an `Embedder` from a factory, on
// the pipeline's thread). An instance is used by one thread at a time; every
// call blocks that thread, except that texts may be submitted from one thread
// while another collects the answers to those submitted before (the indexing
// pipeline's flights). A `WorkerError` means the worker is gone or out of
// step: callers drop the instance and start a new one.
//
// The host process must ignore SIGPIPE (the client also blocks it around its
// own writes, so a dead worker always shows up as a failed write).
#pragma once

#include "Platform/Error.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class ChildProcess;

// Scheduling class of the worker process.
enum class QualityOfService { standard, userInteractive, userInitiated, utility, background };

struct WorkerConfig {
    QString executable;
    QStringList arguments;
    QMap<QString, QString> environment;  // added to (and overriding) the parent's
    std::optional<QString> log;          // receives the worker's standard error
    QualityOfService qos = QualityOfService::standard;

    WorkerConfig() = default;
    WorkerConfig(QString executable, QStringList arguments)
        : executable(std::move(executable)), arguments(std::move(arguments)) {}

    // The indexing helper in worker mode: arguments exactly "worker".
    static WorkerConfig helper(const QString& executable);
    // The development worker named by FURROW_WORKER_DIR, or none without it
    // (always none in release builds).
    // Throws WorkerError (notFound) when that folder's environment is missing.
    static std::optional<WorkerConfig> fromEnvironment();
    // The development worker run from a source folder with its own Python
    // environment in ".venv".
    static WorkerConfig developmentWorker(const QString& folder);

    bool operator==(const WorkerConfig&) const = default;
};

struct WorkerInfo {
    QString model;
    QString revision;
    QString runtime;
    QString dtype;
    int dim = 768;
    bool textOnly = false;
    std::optional<double> loadSeconds;

    // model@rev7 runtime dtype: two vectors are comparable only when equal.
    QString vectorSource() const;
    // Keys are the field names; an absent loadSeconds is left out.
    QByteArray toJson() const;
    // The "info" object of a worker's ready line, read as the client reads
    // it; throws WorkerError (failed) when it does not fit.
    static WorkerInfo fromJson(const QByteArray& json);

    bool operator==(const WorkerInfo&) const = default;
};

struct Embedding {
    std::optional<std::vector<float>> vector;
    std::optional<QString> error;
    // An audio input's words, as the worker heard them (its "texts").
    std::optional<QString> text;
    bool operator==(const Embedding&) const = default;
};

class WorkerError : public TallowmereError {
public:
    enum class Case { notFound, failed, died };
    // `atStart`: the worker failed before its ready line (it never took an
    // input, so no input is to blame).
    WorkerError(Case kind, const QString& detail, bool atStart = false);
    Case kind() const { return m_kind; }
    // The message without its prefix.
    const QString& detail() const { return m_detail; }
    bool atStart() const { return m_atStart; }
    // No input is to blame: the worker was not found or never started.
    bool blamesNoInput() const { return m_kind == Case::notFound || m_atStart; }

private:
    Case m_kind;
    QString m_detail;
    bool m_atStart = false;
};

// What the indexing pipeline needs of an embedding source.
class Embedder {
public:
    virtual ~Embedder() = default;
    virtual const WorkerInfo& info() const = 0;
    // One vector per text; an empty vector for a text that failed.
    virtual std::vector<std::vector<float>> embedTexts(const QStringList& texts) = 0;
    virtual std::vector<Embedding> embedImages(const QStringList& paths, int budget) = 0;
    virtual std::vector<Embedding> embedAudio(const QStringList& paths) = 0;
    // Never throws.
    virtual void close() = 0;

    // Texts in a queue: submitTexts() adds a request behind those not yet
    // collected, and collectTexts() gives the oldest one's vectors as
    // embedTexts() would, with its errors. One thread may submit while
    // another collects; collections run on one thread at a time, and no
    // other call is made while submitted texts are uncollected. The default
    // embeds them as they are collected; a worker process is handed them at
    // once, so it starts on them as soon as it finishes the request before,
    // without waiting for its client to read that answer. Submitting never
    // throws a WorkerError; collecting with nothing submitted is a failure.
    virtual void submitTexts(const QStringList& texts);
    virtual std::vector<std::vector<float>> collectTexts();

private:
    std::mutex m_queuedLock;
    std::deque<QStringList> m_queued;
};

// How long the client waits; tests shorten them. The defaults are multiplied by
// FURROW_WORKER_TIME_SCALE when it is set (a number from 0.01 to 100; tests
// use a small one to stand for a machine many times slower), else by 5 in the
// sanitizer build, which runs the worker several times slower.
struct WorkerTimeouts {
    static double defaultScale();
    double ready = 30 * defaultScale();   // each wait for output once the worker has said anything
    double reply = 20 * defaultScale();   // each wait for output while a reply is due
    double closeGrace = 3;                // how long close() lets the worker end after "quit"
    double launch = 300 * defaultScale(); // the whole start, from the launch to the ready line
};

class EmbeddingWorker final : public Embedder {
public:
    // Starts the worker and returns once its ready line has been read. Throws
    // SystemError when the log cannot be opened or the launch fails, and
    // WorkerError (atStart) for every later failure (the worker is then ended).
    EmbeddingWorker(const WorkerConfig& config, bool textOnly, WorkerTimeouts timeouts = {});
    ~EmbeddingWorker() override;
    EmbeddingWorker(const EmbeddingWorker&) = delete;
    EmbeddingWorker& operator=(const EmbeddingWorker&) = delete;

    const WorkerInfo& info() const override { return m_info; }
    std::vector<std::vector<float>> embedTexts(const QStringList& texts) override;
    std::vector<Embedding> embedImages(const QStringList& paths, int budget) override;
    std::vector<Embedding> embedAudio(const QStringList& paths) override;
    std::vector<float> embedImage(const QString& path, int budget);
    void close() override;
    // The request is written on a thread of its own, behind those submitted
    // before: the worker reads it only once it has answered them, and the
    // pipe holds little, so a write on the submitting thread would hold it
    // up for a whole request.
    void submitTexts(const QStringList& texts) override;
    std::vector<std::vector<float>> collectTexts() override;

    // Whether the development worker's model is already in the local model
    // cache (or the identifier names an existing path).
    static bool modelIsCached(const QString& identifier);

    // The longest reply line the client accepts; a longer one ends the worker.
    static constexpr qsizetype maximumLineBytes = 256 * 1024 * 1024;

private:
    struct Reply;
    // A request written (or being written) and not yet answered.
    struct Submitted {
        qint64 id = 0;
        qsizetype inputs = 0;
        std::shared_future<int> written;  // a ChildProcess::WriteResult; invalid when nothing was sent
    };
    std::vector<Embedding> request(const QString& op, const QStringList& inputs, std::optional<int> budget);
    QByteArray requestLine(qint64 id, const QString& op, const QStringList& inputs, std::optional<int> budget) const;
    // Reads the reply to request `id` of `inputs` inputs.
    std::vector<Embedding> answer(qint64 id, qsizetype inputs);
    static std::vector<std::vector<float>> textVectors(std::vector<Embedding> embeddings);
    // Waits for every submitted request's write to end.
    void awaitWrites();
    // How long the next wait for output may take, and what a time-out is
    // then called.
    struct Wait {
        double seconds = 0;
        QString timedOut;
    };
    Reply readReply(double timeoutSeconds);
    Reply readReply(const std::function<Wait()>& nextWait);
    void awaitReady();
    QByteArray readChunk(const Wait& wait);
    [[noreturn]] void terminateAndThrow(WorkerError::Case kind, const QString& detail);
    QString logTail() const;

    WorkerInfo m_info;
    std::unique_ptr<ChildProcess> m_process;
    QByteArray m_buffer;
    // Guards the ids and the submitted requests, which a submitting thread
    // and a collecting one share.
    std::mutex m_submitLock;
    qint64 m_nextID = 1;
    std::deque<Submitted> m_submitted;
    std::shared_future<int> m_lastWrite;
    std::optional<QString> m_log;
    WorkerTimeouts m_timeouts;
    // The client ended the worker (or saw it end): later answers are not read.
    bool m_ended = false;
};
