// MappedFile on Linux: open(2), fstat(2) and one mmap(2). See MappedFile.h.
#include "Platform/MappedFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Maps a whole regular file read-only and hands back an owner that unmaps it on destruction. A
// failure returns null and puts the reason in error if the caller passed one. Pages can be loaded
// at once by the populate flag or later, range by range, with the populate method.
std::unique_ptr<MappedFile> MappedFile::open(const QString& path, bool populate, QString* error) {
    const auto fail = [&](const QString& why) -> std::unique_ptr<MappedFile> {
        if (error) *error = why;
        return nullptr;
    };
    // O_NONBLOCK keeps the open from waiting for a writer on a FIFO, which the type check then
    // rejects.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(code)));
    }
    // mmap refuses a length of zero, so an empty file gets its own message.
    if (!S_ISREG(status.st_mode) || status.st_size <= 0) {
        ::close(fd);
        return fail(S_ISREG(status.st_mode) ? QStringLiteral("empty") : QStringLiteral("not a regular file"));
    }
    const std::size_t size = std::size_t(status.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | (populate ? MAP_POPULATE : 0), fd, 0);
    // Saved before close, which may overwrite errno.
    const int code = errno;
    ::close(fd);  // the mapping keeps the file
    if (mapped == MAP_FAILED) return fail(QString::fromLocal8Bit(std::strerror(code)));
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const char*>(mapped), size));
}

void MappedFile::populate(std::size_t offset, std::size_t length) const {
#ifndef MADV_POPULATE_READ
    constexpr int MADV_POPULATE_READ = 22;  // Linux 5.14
#endif
    if (offset >= m_size) return;
    // Subtracting avoids overflow in offset + length; the check above keeps the difference
    // positive.
    length = std::min(length, m_size - offset);
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t first = offset / page * page;
    // With 4096-byte pages and a 10000-byte file, offset 9000 and length 5000 become length 1000,
    // first 8192 and end 12288.
    const std::size_t end = (offset + length + page - 1) / page * page;
    // Older kernels refuse the advice (EINVAL): the pages then fault in.
    if (end > first) (void)::madvise(const_cast<char*>(m_data) + first, std::min(end, (m_size + page - 1) / page * page) - first, MADV_POPULATE_READ);
}

MappedFile::~MappedFile() { ::munmap(const_cast<char*>(m_data), m_size); }
