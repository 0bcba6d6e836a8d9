// SignalPipe: pipe2(O_CLOEXEC | O_NONBLOCK) and sigaction with SA_RESTART.
#include "shell/SignalPipe.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Signals travel from the handler through this pipe to drain() on the Qt side. The ends are
// file-wide because a handler receives only a number, no object; -1 means not open.
int pipeEnds[2] = {-1, -1};
const int handled[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int number) {
    // The write may change errno under the interrupted code, so it is put back.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (pipeEnds[1] >= 0) (void)!::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

SignalPipe::SignalPipe(QObject* parent) : QObject(parent) {
    // A second object made while the pipe is open stops here without a notifier, so its destructor
    // leaves the first one's pipe and handlers alone.
    if (pipeEnds[0] >= 0 || pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalPipe::drain);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : handled) sigaction(number, &action, nullptr);
}

SignalPipe::~SignalPipe() {
    if (!m_notifier) return;
    // The default actions return before the ends close, so the handler cannot write to a closed
    // descriptor.
    for (int number : handled) signal(number, SIG_DFL);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void SignalPipe::drain() {
    unsigned char bytes[16];
    ssize_t n;
    // The non-blocking read returns -1 once the pipe is empty, which ends the loop.
    while ((n = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i) Q_EMIT received(bytes[i]);
}
