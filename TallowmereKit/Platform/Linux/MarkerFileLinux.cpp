// MarkerFile on Linux: one descriptor per marker (O_CLOEXEC) and the file
// mapped shared, so that setting and clearing the marker are stores into
// the page cache, with no call into the kernel for each file read; what is
// stored survives a process that is killed right after. Where the file
// cannot be mapped the same record is written with pwrite. The SIGTERM
// handler only stores into the mapping or calls pwrite, sigaction and raise,
// on markers published in a fixed table.
//
// The file's record: a 24-byte heading (`heading` below), a 32-bit length
// of the name in the machine's order at byte 24 (0: nothing is being read),
// four spare bytes, and the name from byte 32; bytes past the length are
// stale. A file without the heading is the earlier form, the name alone
// (empty: nothing): it is read as before. A program that knows only that
// form finds a name that no file has, charges nobody and empties the file.
#include "Platform/MarkerFile.h"

#include "Platform/SystemError.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char heading[] = "tallowmere reading v1\n\0";
static_assert(sizeof heading == 24);
constexpr qsizetype headingSize = 24;
constexpr qsizetype lengthAt = 24;
constexpr qsizetype nameAt = 32;
constexpr qsizetype firstSize = 4096;

struct Slot {
    std::atomic<int> fd{-1};
    std::atomic<std::uint32_t*> length{nullptr};
};
constexpr int slotCount = 32;
Slot g_slots[slotCount];
// Raised by the handler before it looks at the table: a marker being closed
// waits while it is up, so the handler never empties a reused descriptor or
// a mapping that is gone.
std::atomic<int> g_emptying{0};

void writeAll(int fd, const char* data, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= size_t(n);
        offset += n;
    }
}

void emptyMarkersAndEnd(int signal) {
    g_emptying.fetch_add(1);
    for (Slot& slot : g_slots) {
        const int fd = slot.fd.load();
        if (fd < 0) continue;
        if (std::uint32_t* length = slot.length.load()) {
            std::atomic_ref<std::uint32_t>(*length).store(0, std::memory_order_release);
        } else {
            const std::uint32_t zero = 0;
            (void)pwrite(fd, &zero, sizeof zero, lengthAt);
        }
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
        struct sigaction current {};
        if (sigaction(SIGTERM, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
        struct sigaction handler {};
        handler.sa_handler = emptyMarkersAndEnd;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &handler, nullptr);
    });
}

int publish(int fd, std::uint32_t* length) {
    for (int i = 0; i < slotCount; ++i) {
        int expected = -1;
        if (g_slots[i].fd.compare_exchange_strong(expected, fd)) {
            g_slots[i].length.store(length);
            return i;
        }
    }
    return -1;  // more markers than slots: this one is left as it is on SIGTERM
}

QByteArray contentsOf(int fd) {
    QByteArray contents;
    char buffer[4096];
    for (off_t offset = 0;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        contents.append(buffer, n);
        offset += n;
        if (contents.size() > 1 << 20) break;  // a marker holds one path
    }
    return contents;
}

// The name a marker file's contents give, in either form.
std::optional<QByteArray> nameIn(const QByteArray& contents) {
    if (contents.isEmpty()) return std::nullopt;
    if (!contents.startsWith(QByteArray::fromRawData(heading, headingSize))) return contents;
    if (contents.size() < nameAt) return std::nullopt;
    std::uint32_t length = 0;
    std::memcpy(&length, contents.constData() + lengthAt, sizeof length);
    if (length == 0 || qsizetype(length) > contents.size() - nameAt) return std::nullopt;
    return contents.mid(nameAt, qsizetype(length));
}

} // namespace

MarkerFile::MarkerFile(const QString& path) {
    installHandlerOnce();
    const QByteArray name = QFile::encodeName(path);
    m_fd = open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) throw SystemError(errno, QStringLiteral("open ") + path);
    struct stat status {};
    if (fstat(m_fd, &status) == 0 && status.st_uid == geteuid() && (status.st_mode & 077) != 0) fchmod(m_fd, 0600);
    const QByteArray contents = contentsOf(m_fd);
    m_leftBehind = nameIn(contents);
    const bool record = contents.size() >= firstSize && contents.startsWith(QByteArray::fromRawData(heading, headingSize));
    m_size = record ? qsizetype(contents.size()) : std::max(firstSize, nameAt + qsizetype(m_leftBehind ? m_leftBehind->size() : 0));
    if (!record) {
        // An empty file, or the earlier form: the record, holding the name
        // left behind until the indexer has charged it, is written over it
        // in one call (a process killed meanwhile leaves one or the other);
        // it is longer than the earlier form, so nothing of that is left.
        QByteArray start(m_size, '\0');
        std::memcpy(start.data(), heading, headingSize);
        const std::uint32_t length = m_leftBehind ? std::uint32_t(m_leftBehind->size()) : 0;
        std::memcpy(start.data() + lengthAt, &length, sizeof length);
        if (m_leftBehind) std::memcpy(start.data() + nameAt, m_leftBehind->constData(), size_t(m_leftBehind->size()));
        writeAll(m_fd, start.constData(), size_t(start.size()), 0);
        // Every block of the record on the disk, so a store into the mapping
        // never meets a full disk (which would end the process).
        if (posix_fallocate(m_fd, 0, off_t(m_size)) != 0) m_size = 0;
    }
    if (m_size > 0) map();
    if (m_leftBehind) {
        m_written = *m_leftBehind;
        m_set = true;
    }
    m_slot = publish(m_fd, m_length);
}

MarkerFile::~MarkerFile() {
    if (m_slot >= 0) {
        g_slots[m_slot].length.store(nullptr);
        g_slots[m_slot].fd.store(-1);
        // A handler already running may still hold our descriptor: it ends
        // the process, so waiting here is waiting for the end.
        while (g_emptying.load() > 0) pause();
    }
    if (m_map) munmap(m_map, size_t(m_size));
    close(m_fd);
}

void MarkerFile::map() {
    void* place = mmap(nullptr, size_t(m_size), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (place == MAP_FAILED) return;
    m_map = static_cast<char*>(place);
    m_length = reinterpret_cast<std::uint32_t*>(m_map + lengthAt);
}

void MarkerFile::set(const QByteArray& text) {
    if (m_size == 0) return;
    if (text.isEmpty()) return clear();
    if (m_set && m_written == text) return;
    // Emptied first: a process that dies before the length is stored again
    // leaves an empty marker, never a mix of two names.
    clear();
    const qsizetype needed = nameAt + text.size();
    if (needed > m_size) {
        // A longer name than any before: the file grows, and the mapping
        // with it (the table's pointer is taken away while it is moved).
        const qsizetype size = std::max(needed, 2 * m_size);
        if (posix_fallocate(m_fd, 0, off_t(size)) != 0) return;
        if (m_slot >= 0) g_slots[m_slot].length.store(nullptr);
        if (m_map) munmap(m_map, size_t(m_size));
        m_map = nullptr;
        m_length = nullptr;
        m_size = size;
        map();
        if (m_slot >= 0) g_slots[m_slot].length.store(m_length);
    }
    const std::uint32_t length = std::uint32_t(text.size());
    if (m_map) {
        std::memcpy(m_map + nameAt, text.constData(), size_t(text.size()));
        std::atomic_ref<std::uint32_t>(*m_length).store(length, std::memory_order_release);
    } else {
        // One call: the length and the name land together or not at all.
        QByteArray record(nameAt - lengthAt, '\0');
        std::memcpy(record.data(), &length, sizeof length);
        record += text;
        writeAll(m_fd, record.constData(), size_t(record.size()), lengthAt);
    }
    m_written = text;
    m_set = true;
}

void MarkerFile::clear() {
    if (!m_set || m_size == 0) return;
    if (m_map) {
        std::atomic_ref<std::uint32_t>(*m_length).store(0, std::memory_order_release);
    } else {
        const std::uint32_t zero = 0;
        writeAll(m_fd, reinterpret_cast<const char*>(&zero), sizeof zero, lengthAt);
    }
    m_written.clear();
    m_set = false;
}

std::optional<QByteArray> MarkerFile::named(const QString& path) {
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    const QByteArray contents = contentsOf(fd);
    close(fd);
    return nameIn(contents);
}
