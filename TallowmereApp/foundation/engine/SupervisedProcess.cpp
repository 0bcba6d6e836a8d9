// SupervisedProcess: see SupervisedProcess.h.
#include "engine/SupervisedProcess.h"

#include <chrono>
#include <csignal>

namespace {

std::atomic<quint64> nextIdentity{1};

} // namespace

SupervisedProcess::SupervisedProcess(const ChildProcess::Options& options, Callbacks callbacks)
    : m_child(ChildProcess::launch(options)), m_callbacks(std::move(callbacks)), m_identity(nextIdentity++) {
    m_thread = std::thread([this] { watch(); });
}

SupervisedProcess::~SupervisedProcess() {
    // The end of input asks the helper to stop as "stop" does; SIGTERM next
    // (it also ends in order); SIGKILL only for one that ignores both, since a
    // killed helper counts the file it was reading against that file.
    m_child->closeInput();
    const auto endsWithin = [this](int milliseconds) {
        for (int waited = 0; waited < milliseconds && !m_child->hasExited(); waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return m_child->hasExited();
    };
    if (!endsWithin(2000)) {
        m_child->sendSignal(SIGTERM);
        if (!endsWithin(2000)) m_child->sendSignal(SIGKILL);
    }
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id()) m_thread.detach();
        else m_thread.join();
    }
}

bool SupervisedProcess::write(const QByteArray& bytes, QString* error) {
    switch (m_child->write(bytes, 5)) {
    case ChildProcess::WriteResult::written: return true;
    case ChildProcess::WriteResult::timedOut:
        if (error) *error = QStringLiteral("the helper does not read its input");
        return false;
    case ChildProcess::WriteResult::failed:
        if (error) *error = QStringLiteral("the helper's input is closed");
        return false;
    }
    return false;
}

void SupervisedProcess::watch() {
    for (;;) {
        const int ready = m_child->waitReadable(200);
        if (ready < 0 && ready != -EINTR) break;
        if (ready > 0) {
            const std::optional<QByteArray> chunk = m_child->readAvailable();
            if (!chunk) continue;
            if (chunk->isEmpty()) break;  // end of output
            if (m_callbacks.output) m_callbacks.output(m_identity, *chunk);
            continue;
        }
        // A child that ended while something it started still holds the
        // output pipe open: take what is there and stop reading.
        if (ready == 0 && m_child->hasExited()) {
            if (const std::optional<QByteArray> rest = m_child->readAvailable(); rest && !rest->isEmpty()
                && m_callbacks.output)
                m_callbacks.output(m_identity, *rest);
            break;
        }
    }
    const int status = m_child->waitForExit();
    m_ended = true;
    if (m_callbacks.exited) m_callbacks.exited(m_identity, status);
}
