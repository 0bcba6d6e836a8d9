/*
 * Opens a path once, checks the open descriptor for being a regular file, and serves later reads
 * from that same descriptor, so replacing the name afterwards does not change what is read. A
 * failed open leaves its reason in m_error, and the reading methods test m_fd before using it.
 * Reads pass an explicit offset to pread, so they share no file position and can be repeated in
 * any order. The comparison of two files builds two such objects and reads them side by side in
 * blocks.
 */
#include "Platform/ReadableFile.h"

#include "Platform/FileNames.h"
#include "Platform/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReadableFile::ReadableFile(const QString& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    // It changes nothing for the reads of a regular file.
    const int fd = ::open(FileNames::encode(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        m_error = SystemError::describe(errno);
        return;
    }
    struct stat status {};
    // Asking the descriptor rather than the path means the answer belongs to the very file that
    // was opened.
    if (::fstat(fd, &status) != 0) {
        m_error = SystemError::describe(errno);
        ::close(fd);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        m_notRegular = true;
        m_error = QStringLiteral("not a regular file");
        ::close(fd);
        return;
    }
    // Set only after every check has passed; the failing branches above close the descriptor
    // themselves, and from here on the destructor does.
    m_fd = fd;
    m_size = qint64(status.st_size);
    m_device = quint64(status.st_dev);
    // Lets a library that accepts only file names reach this open file. The name holds only within
    // this process and while m_fd stays open.
    m_libraryPath = "/proc/self/fd/" + QByteArray::number(fd);
}

void ReadableFile::adviseSequential() const {
    // A length of 0 means up to the end of the file. This is only a hint, so its result is
    // ignored.
    if (m_fd >= 0) (void)::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

void ReadableFile::prefetch(qint64 offset, qint64 length) const {
    if (m_fd >= 0 && offset >= 0 && length > 0) (void)::posix_fadvise(m_fd, off_t(offset), off_t(length), POSIX_FADV_WILLNEED);
}

ReadableFile::~ReadableFile() {
    if (m_fd >= 0) ::close(m_fd);
}

// Returns the whole content, or nothing when the file isn't open, exceeds the limit or fails to
// read. An empty file gives an empty array, not nothing.
std::optional<QByteArray> ReadableFile::readAll(qint64 limit) {
    if (m_fd < 0) return std::nullopt;
    if (m_size > limit) {
        m_tooLarge = true;
        m_error = QStringLiteral("too large");
        return std::nullopt;
    }
    // The size may have changed since the open: read until the end, never past the limit.
    QByteArray bytes;
    bytes.resize(qsizetype(std::max<qint64>(m_size, 0)));
    qint64 got = 0;
    while (true) {
        // A full buffer doesn't prove the end. A 10-byte file fills its 10 bytes, grows to 65,546
        // if the limit allows, and ends when the next read returns 0.
        if (got == bytes.size()) {
            // At exactly the limit, one more byte decides: if there is one the file is too large,
            // otherwise it just fits.
            if (got >= limit) {
                char probe;
                const ssize_t more = ::pread(m_fd, &probe, 1, got);
                if (more > 0) {
                    m_tooLarge = true;
        m_error = QStringLiteral("too large");
                    return std::nullopt;
                }
                break;
            }
            bytes.resize(qsizetype(std::min<qint64>(limit, std::max<qint64>(got * 2, got + 65536))));
        }
        const ssize_t n = ::pread(m_fd, bytes.data() + got, size_t(bytes.size() - got), got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            m_error = SystemError::describe(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        got += n;
    }
    // Cuts off the part of the buffer that was grown but never filled.
    bytes.truncate(qsizetype(got));
    return bytes;
}

// Compares two files whole, or only their first bytes when a prefix is given. With a prefix the
// sizes may differ; a negative prefix or a file that can't be opened gives false.
bool ReadableFile::sameContents(const QString& a, const QString& b, std::optional<qint64> prefix) {
    const ReadableFile first(a), second(b);
    if (!first.isOpen() || !second.isOpen() || (prefix ? *prefix < 0 : first.size() != second.size()))
        return false;
    const qint64 length = prefix ? *prefix : first.size();
    constexpr qint64 chunk = 1 << 20;
    QByteArray left(chunk, Qt::Uninitialized), right(chunk, Qt::Uninitialized);
    // pread may return less than asked, so this repeats until the block is full, the file ends or
    // an error gives -1.
    const auto fill = [](int fd, QByteArray& buffer, qint64 offset, qint64 want) -> qint64 {
        qint64 got = 0;
        while (got < want) {
            const ssize_t n = ::pread(fd, buffer.data() + got, size_t(want - got), off_t(offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return -1;
            if (n == 0) break;
            got += n;
        }
        return got;
    };
    for (qint64 offset = 0; offset < length; offset += chunk) {
        const qint64 want = std::min(chunk, length - offset);
        // A short or failed block is unequal, so a prefix longer than either file gives false.
        if (fill(first.m_fd, left, offset, want) != want || fill(second.m_fd, right, offset, want) != want
            || std::memcmp(left.constData(), right.constData(), size_t(want)) != 0)
            return false;
    }
    if (prefix) return true;
    // Whole files: neither grew since the open.
    char probe;
    return ::pread(first.m_fd, &probe, 1, off_t(length)) == 0 && ::pread(second.m_fd, &probe, 1, off_t(length)) == 0;
}
