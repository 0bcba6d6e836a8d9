// The shell's view of the engine's status and of the model download: the
// fields the status texts, the folder screens and the debug hooks read. The
// engine hands its reports over in this form (on the main thread, coalesced);
// plain values compared field by field, so an equal report announces nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct IndexActivity {
    // upgrading: the index is converted to a newer schema (done of total percent).
    enum class Kind { starting, syncing, indexing, finishing, idle, failed, upgrading };
    Kind kind = Kind::starting;
    qint64 done = 0;
    qint64 total = 0;
    qint64 files = 0;   // finishing: long files still being read
    QString message;    // failed

    static IndexActivity idle() { return {Kind::idle}; }
    static IndexActivity indexing(qint64 done, qint64 total) { return {Kind::indexing, done, total}; }
    static IndexActivity finishing(qint64 done, qint64 total, qint64 files) { return {Kind::finishing, done, total, files}; }
    static IndexActivity failed(const QString& message) { return {Kind::failed, 0, 0, 0, message}; }
    bool operator==(const IndexActivity&) const = default;
};

struct CodeIndexStatus {
    qint64 files = 0;
    qint64 searchable = 0;
    qint64 vectors = 0;
    qint64 pending = 0;
    bool indexing = false;
    std::optional<qint64> progressDone;
    std::optional<qint64> progressTotal;
    QStringList missingRoots;
    QStringList unreadableRoots;
    bool operator==(const CodeIndexStatus&) const = default;
};

struct IndexStatus {
    IndexActivity activity;
    qint64 files = 0;
    qint64 searchable = 0;
    qint64 vectors = 0;
    qint64 pending = 0;
    qint64 unfinished = 0;
    qint64 failed = 0;   // could not be read
    qint64 skipped = 0;  // left out on purpose
    bool paused = false;
    std::optional<QString> waitingFor;
    std::optional<double> estimatedSecondsRemaining;
    std::optional<double> heldUntil;  // seconds since 1970
    bool waitingForModel = false;
    QStringList missingRoots;
    QStringList unreadableRoots;
    // The index could not be opened because its file is damaged.
    bool indexDamaged = false;
    CodeIndexStatus code;
    bool operator==(const IndexStatus&) const = default;
};

struct DownloadState {
    enum class Phase { retrying, failed, needed, downloading, verifying, ready };
    Phase phase = Phase::needed;
    qint64 received = 0;
    qint64 total = 0;
    std::optional<double> secondsLeft;
    QString progressText;
    bool operator==(const DownloadState&) const = default;
};
