#include "MappedShards.h"

#include "Platform/Error.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

TallowmereError failure(const QString& path, int error) {
    return TallowmereError(QStringLiteral("can't read the weight shard %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

MappedShards::MappedShards(const QStringList& paths) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<Descriptor> files(size_t(paths.size()));
    m_starts.push_back(0);
    bool aligned = true;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        Descriptor& file = files[size_t(i)];
        file.fd = ::open(QFile::encodeName(paths[i]).constData(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (file.fd < 0 || ::fstat(file.fd, &status) != 0) throw failure(paths[i], errno);
        if (!S_ISREG(status.st_mode)) throw failure(paths[i], EINVAL);
        // Every shard but the last must end on a page for the next to be
        // mapped right after it.
        if (i + 1 < paths.size() && size_t(status.st_size) % page != 0) aligned = false;
        m_starts.push_back(m_starts.back() + size_t(status.st_size));
    }
    m_size = m_starts.back();
    m_reserved = std::max(page, (m_size + page - 1) / page * page);
    // The whole range first (so no other mapping can land inside it), then
    // each shard over its part.
    m_mapped = aligned;
    m_base = ::mmap(nullptr, m_reserved, aligned ? PROT_READ : PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m_base == MAP_FAILED) {
        m_base = nullptr;
        throw std::bad_alloc();
    }
    try {
        for (size_t i = 0; i < files.size(); ++i) {
            const size_t length = m_starts[i + 1] - m_starts[i];
            if (length == 0) continue;
            char* at = static_cast<char*>(m_base) + m_starts[i];
            if (aligned) {
                // Populated at once: the encoder reads every page of its
                // matrices, and one call is cheaper than a fault per page.
                if (::mmap(at, length, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, files[i].fd, 0) == MAP_FAILED)
                    throw failure(paths[qsizetype(i)], errno);
                continue;
            }
            for (size_t done = 0; done < length;) {
                const ssize_t got = ::pread(files[i].fd, at + done, length - done, off_t(done));
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) throw failure(paths[qsizetype(i)], errno);
                if (got == 0) throw TallowmereError(QStringLiteral("the weight shard %1 ended early").arg(paths[qsizetype(i)]));
                done += size_t(got);
            }
        }
        if (!aligned) ::mprotect(m_base, m_reserved, PROT_READ);
    } catch (...) {
        ::munmap(m_base, m_reserved);
        m_base = nullptr;
        throw;
    }
}

MappedShards::~MappedShards() {
    if (m_base) ::munmap(m_base, m_reserved);
}
