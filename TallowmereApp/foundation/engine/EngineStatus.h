// The one value that describes the index at a moment: what indexing does, the
// query encoder's state, the counts of the main and the code index, pending
// and unfinished work, why indexing waits, and the chosen folders that are
// missing or unreadable. The engine changes its one copy under its lock and
// posts copies to the main thread; readers derive every text from a copy.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct EngineStatus {
    struct Activity {
        // upgrading: the helper converts the index to a newer schema as it
        // opens it, before anything else (done of total percent).
        enum class Case { indexing, finishing, failed, starting, idle, syncing, upgrading };
        Case kind = Case::starting;
        std::int64_t done = 0;   // indexing, finishing, upgrading
        std::int64_t total = 0;  // indexing, finishing, upgrading
        std::int64_t files = 0;  // finishing: long files
        QString message;         // failed

        static Activity indexing(std::int64_t done, std::int64_t total) { return {Case::indexing, done, total, 0, {}}; }
        static Activity finishing(std::int64_t done, std::int64_t total, std::int64_t files)
        {
            return {Case::finishing, done, total, files, {}};
        }
        static Activity failed(const QString& message) { return {Case::failed, 0, 0, 0, message}; }
        static Activity starting() { return {Case::starting, 0, 0, 0, {}}; }
        static Activity idle() { return {Case::idle, 0, 0, 0, {}}; }
        static Activity syncing() { return {Case::syncing, 0, 0, 0, {}}; }
        static Activity upgrading(std::int64_t percent) { return {Case::upgrading, percent, 100, 0, {}}; }
        bool is(Case c) const { return kind == c; }
        bool operator==(const Activity&) const = default;
    };

    enum class Encoder { stopped, starting, ready, unavailable };

    struct Progress {
        std::int64_t done = 0;
        std::int64_t total = 0;
        bool operator==(const Progress&) const = default;
    };

    struct Code {
        std::int64_t files = 0;
        std::int64_t searchable = 0;
        std::int64_t pending = 0;
        std::int64_t vectors = 0;
        std::optional<Progress> indexing;
        QStringList missingRoots;
        QStringList unreadableRoots;
        bool operator==(const Code&) const = default;
    };

    Activity activity;
    Encoder encoder = Encoder::stopped;
    std::int64_t files = 0;
    std::int64_t searchable = 0;
    std::int64_t pending = 0;
    std::int64_t unfinished = 0;
    // Files indexing is done with that cannot be searched: read and failed,
    // or left out on purpose (never "still indexing").
    std::int64_t failed = 0;
    std::int64_t skipped = 0;
    std::int64_t vectors = 0;
    bool paused = false;
    std::optional<QString> waitingFor;
    std::optional<double> estimatedSecondsRemaining;
    std::optional<double> heldUntil;  // seconds since 1970
    bool waitingForModel = false;
    QStringList missingRoots;
    QStringList unreadableRoots;
    // The main index could not be opened because its file is damaged (the
    // activity says "Can't open the index"); a rebuild can set it aside.
    bool indexDamaged = false;
    Code code;

    bool operator==(const EngineStatus&) const = default;

    // One line for logs and the command-line status hook, e.g.
    // "indexing 3 of 10, about 4 s left · 12 files, 9 searchable".
    QString line() const;
};
