// Off-main-thread answers to "is this chosen folder there, and can it be
// read?" for the status line, the folder screens and the recovery hub. Each
// folder is checked on a worker thread; the main thread only reads the last
// result (none before the first check finishes) and is told by changed()
// when an answer differs. A folder whose check has not come back (a dead
// network mount) keeps its last answer and is not checked twice at once, so
// no thread piles up behind it. The check itself can be handed in, so
// tests see the answers of folders their user could not read (tests run as
// root, who reads every folder). Main thread, apart from the checks.
#pragma once

#include "appcore/FolderDiagnostic.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class FolderHealth : public QObject {
    Q_OBJECT
public:
    struct Answer {
        bool isDirectory = false;
        std::optional<FolderDiagnostic> problem;  // none: listable folder
        bool operator==(const Answer&) const = default;
    };

    // What one check finds: stat() and a listing of the folder.
    using Check = std::function<Answer(const QString& path)>;
    static Answer check(const QString& path);

    static FolderHealth& shared();
    // `check` empty: the real one. It runs on the worker threads.
    explicit FolderHealth(QObject* parent = nullptr, Check check = {});
    ~FolderHealth() override;

    // The last answer; asks for a check when there is none yet.
    std::optional<Answer> answer(const QString& path);
    // Starts a check of each path that has none running.
    void refresh(const QStringList& paths);
    // Checks on the calling thread and stores the answer (tests, start-up).
    Answer checkNow(const QString& path);
    bool isChecking(const QString& path) const { return m_running.contains(path); }
    void setAnswerForTesting(const QString& path, const Answer& answer);

Q_SIGNALS:
    void changed();
    // Every stored answer, changed or not: a caller waiting for a check of
    // `path` to finish learns of it here.
    void answered(const QString& path);

private:
    void store(const QString& path, const Answer& answer);

    Check m_check;
    QHash<QString, Answer> m_answers;
    QSet<QString> m_running;
    std::shared_ptr<std::atomic<bool>> m_alive;
};
