// FolderHealth: one detached thread per check (checks are rare: a handful of
// chosen folders, on start-up, on activation and on volume changes); the
// answer comes back through a queued call guarded by a liveness flag. The
// checks are not among the jobs a quit waits for: they only call stat() and
// list a folder, which no library teardown at exit disturbs, and a check
// stuck on a dead network mount must not hold the quit.
#include "appcore/FolderHealth.h"

#include "appcore/GuiThread.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <sys/stat.h>
#include <thread>

FolderHealth::Answer FolderHealth::check(const QString& path) {
    Answer answer;
    struct stat status {};
    answer.isDirectory = ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
    answer.problem = FolderDiagnostic::diagnose(path);
    return answer;
}

FolderHealth& FolderHealth::shared() {
    static FolderHealth* health = new FolderHealth;
    return *health;
}

FolderHealth::FolderHealth(QObject* parent, Check check)
    : QObject(parent), m_check(check ? std::move(check) : Check(&FolderHealth::check)),
      m_alive(std::make_shared<std::atomic<bool>>(true)) {}

FolderHealth::~FolderHealth() {
    *m_alive = false;
}

std::optional<FolderHealth::Answer> FolderHealth::answer(const QString& path) {
    if (auto found = m_answers.find(path); found != m_answers.end()) return *found;
    refresh({path});
    return std::nullopt;
}

void FolderHealth::refresh(const QStringList& paths) {
    for (const QString& path : paths) {
        if (m_running.contains(path)) continue;
        m_running.insert(path);
        QPointer<FolderHealth> self(this);
        std::thread([self, path, alive = m_alive, check = m_check] {
            const Answer answer = check(path);
            if (!*alive) return;
            GuiThread::post([self, path, answer] {
                if (!self) return;
                self->m_running.remove(path);
                self->store(path, answer);
            });
        }).detach();
    }
}

FolderHealth::Answer FolderHealth::checkNow(const QString& path) {
    const Answer result = m_check(path);
    store(path, result);
    return result;
}

void FolderHealth::setAnswerForTesting(const QString& path, const Answer& answer) {
    store(path, answer);
}

void FolderHealth::store(const QString& path, const Answer& answer) {
    auto found = m_answers.find(path);
    const bool same = found != m_answers.end() && *found == answer;
    if (!same) {
        m_answers.insert(path, answer);
        Q_EMIT changed();
    }
    Q_EMIT answered(path);
}
