// MarkerFile on Linux: one descriptor per marker (O_CLOEXEC), pwrite and
// ftruncate for changes, and a SIGTERM handler that only calls
// async-signal-safe functions (ftruncate, sigaction, raise) on descriptors
// published in a fixed table.
#include "Platform/MarkerFile.h"

#include "Platform/SystemError.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int slotCount = 32;
std::atomic<int> g_slots[slotCount];
// Raised by the handler before it looks at the table: a marker being closed
// waits while it is up, so the handler never empties a reused descriptor.
std::atomic<int> g_emptying{0};

void emptyMarkersAndEnd(int signal) {
    g_emptying.fetch_add(1);
    for (auto& slot : g_slots) {
        const int fd = slot.load();
        if (fd >= 0) (void)ftruncate(fd, 0);
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
}

void installHandlerOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (auto& slot : g_slots) slot.store(-1);
        struct sigaction current {};
        if (sigaction(SIGTERM, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
        struct sigaction handler {};
        handler.sa_handler = emptyMarkersAndEnd;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &handler, nullptr);
    });
}

int publish(int fd) {
    for (int i = 0; i < slotCount; ++i) {
        int expected = -1;
        if (g_slots[i].compare_exchange_strong(expected, fd)) return i;
    }
    return -1;  // more markers than slots: this one is left as it is on SIGTERM
}

} // namespace

MarkerFile::MarkerFile(const QString& path) {
    installHandlerOnce();
    const QByteArray name = QFile::encodeName(path);
    m_fd = open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) throw SystemError(errno, QStringLiteral("open ") + path);
    struct stat status {};
    if (fstat(m_fd, &status) == 0 && status.st_uid == geteuid() && (status.st_mode & 077) != 0) fchmod(m_fd, 0600);
    QByteArray contents;
    char buffer[4096];
    for (off_t offset = 0;;) {
        const ssize_t n = pread(m_fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        contents.append(buffer, n);
        offset += n;
        if (contents.size() > 1 << 20) break;  // a marker holds one path
    }
    if (!contents.isEmpty()) m_leftBehind = contents;
    m_length = qint64(contents.size());
    m_slot = publish(m_fd);
}

MarkerFile::~MarkerFile() {
    if (m_slot >= 0) {
        g_slots[m_slot].store(-1);
        // A handler already running may still hold our descriptor: it ends
        // the process, so waiting here is waiting for the end.
        while (g_emptying.load() > 0) pause();
    }
    close(m_fd);
}

void MarkerFile::set(const QByteArray& text) {
    if (!text.isEmpty() && m_length == text.size() && m_written == text) return;
    // Emptied first: a process that dies between the two calls leaves an
    // empty marker, never a mix of two names.
    clear();
    if (m_length != 0) return;
    const char* data = text.constData();
    qsizetype left = text.size();
    off_t offset = 0;
    while (left > 0) {
        const ssize_t n = pwrite(m_fd, data, size_t(left), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) m_length += n;
        if (n <= 0) return;
        data += n;
        offset += n;
        left -= n;
    }
    m_written = text;
}

void MarkerFile::clear() {
    if (m_length == 0) return;
    m_written.clear();
    if (ftruncate(m_fd, 0) == 0) m_length = 0;
}
