// Downloads one model file into a models folder, resuming from whatever an
// earlier attempt left in "<name>.partial", and reports progress, waiting for
// the network, and one final outcome through three callbacks. It neither
// verifies the digest nor gives the file its final name: the model download
// of the engine does that with ModelFiles::installVerified().
//
// One fetcher serves one attempt: start() and cancel() come from the caller's
// thread; the transfer runs with libcurl on a thread of the fetcher's own,
// and the callbacks are called there (done() also synchronously from start()
// when the partial file is already complete). Redirects are followed only to
// https addresses, with TLS verification on.
#pragma once

#include "index/ModelFiles.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class FileFetcher {
public:
    struct Outcome {
        enum class Case { downloaded, failed };
        Case kind = Case::failed;
        QString path;     // downloaded: the partial file, now exactly file.bytes long
        QString message;  // failed: for the user
        bool retry = false;

        static Outcome downloaded(const QString& path) { return {Case::downloaded, path, QString(), false}; }
        static Outcome failed(const QString& message, bool retry) { return {Case::failed, QString(), message, retry}; }
        bool operator==(const Outcome&) const = default;
    };

    using Progress = std::function<void(qint64 written)>;
    using Waiting = std::function<void()>;
    using Done = std::function<void(const Outcome&)>;

    struct Options {
        // Address to fetch instead of file.url().
        std::optional<QString> url;
        // Tests only: lets plain http reach 127.0.0.1 / ::1 / localhost
        // (first request and redirects). Production never sets it.
        bool allowPlainHttpForLoopback = false;
        // A connection that moves no byte for this long fails (connect included).
        double requestTimeout = 60;
        // The whole attempt, waiting for the network included.
        double resourceTimeout = 604'800;
        // Pause between tries while the network is unreachable.
        double connectivityRetry = 5;
    };

    FileFetcher(ModelFiles::File file, const QString& folder, Progress progress, Waiting waiting, Done done,
                Options options);
    FileFetcher(ModelFiles::File file, const QString& folder, Progress progress, Waiting waiting, Done done)
        : FileFetcher(std::move(file), folder, std::move(progress), std::move(waiting), std::move(done), Options()) {}
    // Cancels a running attempt and waits for its thread (unless it runs on
    // that thread, from inside done(); nothing of the fetcher is touched after
    // done() returns).
    ~FileFetcher();
    FileFetcher(const FileFetcher&) = delete;
    FileFetcher& operator=(const FileFetcher&) = delete;

    const QString& partial() const { return m_partial; }

    void start();
    // Ends the running attempt without a done() call; nothing before start().
    void cancel();

    // The size of the item at `path`, or 0 when it is missing or unreadable.
    static qint64 size(const QString& path);

private:
    struct Transfer;
    void run(qint64 startWritten);

    ModelFiles::File m_file;
    QString m_partial;
    Progress m_progress;
    Waiting m_waiting;
    Done m_done;
    Options m_options;
    std::thread m_thread;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_lock;
    std::condition_variable m_wake;
};
