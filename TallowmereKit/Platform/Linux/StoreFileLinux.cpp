/*
 * Reads a store file into bytes or parsed JSON, and moves a file out of the way under a new name
 * without overwriting another. The JSON read runs the byte read first, hands Missing and Damaged
 * results on unchanged and parses the rest, so a caller can tell an absent file from a broken one.
 * Both size and nesting are bounded. A bad file is reported through the returned value and its
 * reason text, not by an exception.
 */
#include "Platform/StoreFile.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StoreFile {

namespace {

QString systemText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

} // namespace

Bytes readBytes(const QString& path, qint64 limit) {
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so a FIFO put in the store's place cannot hold the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, since later calls may change errno. ENOTDIR means that a parent in the
        // path is not a folder, so the file counts as missing too.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return Missing{};
        if (error == ELOOP) return Damaged{QStringLiteral("is a symbolic link"), true};
        return Damaged{QStringLiteral("cannot be opened: ") + systemText(error)};
    }
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    // Asked of the open descriptor, not the path, so the file checked is the one read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &status) != 0) return Damaged{QStringLiteral("cannot be read: ") + systemText(errno)};
    if (!S_ISREG(status.st_mode)) return Damaged{QStringLiteral("is not a regular file")};
    if (status.st_size > limit) return Damaged{QStringLiteral("is larger than %1 bytes").arg(limit)};
    QByteArray bytes;
    bytes.resize(qsizetype(status.st_size));
    qsizetype done = 0;
    // A 10-byte file fills the buffer at the first read; the buffer then grows to 4106, the next
    // read gives 0, and the truncate below returns it to 10.
    for (;;) {
        if (done == bytes.size()) {
            // The file may have grown since fstat.
            if (bytes.size() >= limit) break;
            bytes.resize(std::min<qsizetype>(limit, bytes.size() + 4096));
        }
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return Damaged{QStringLiteral("cannot be read: ") + systemText(errno)};
        }
        if (got == 0) break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

// With a limit of 2, [[1]] parses and [[[1]]] is refused, because the third bracket opens at depth
// 2.
std::optional<nlohmann::json> parseJson(const QByteArray& bytes, QString* reason) {
    bool tooDeep = false;
    // The parser itself keeps its nesting on the heap; the callback drops
    // every value below the limit, so no deep tree is ever built.
    const nlohmann::json::parser_callback_t limit = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                                nlohmann::json&) {
        // The outermost value starts at depth 0.
        if (depth >= jsonDepthLimit && (event == nlohmann::json::parse_event_t::object_start ||
                                       event == nlohmann::json::parse_event_t::array_start)) {
            tooDeep = true;
            return false;
        }
        return !tooDeep;
    };
    nlohmann::json parsed = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), limit, false);
    // Tested before is_discarded, since a refused value can leave the whole result discarded and
    // would then be reported as invalid JSON.
    if (tooDeep) {
        if (reason) *reason = QStringLiteral("nests deeper than %1 levels").arg(jsonDepthLimit);
        return std::nullopt;
    }
    if (parsed.is_discarded()) {
        if (reason) *reason = QStringLiteral("is not valid JSON");
        return std::nullopt;
    }
    return parsed;
}

Json readJson(const QString& path, qint64 limit) {
    Bytes read = readBytes(path, limit);
    if (std::holds_alternative<Missing>(read)) return Missing{};
    if (auto* damaged = std::get_if<Damaged>(&read)) return std::move(*damaged);
    QString reason;
    std::optional<nlohmann::json> parsed = parseJson(std::get<QByteArray>(read), &reason);
    if (!parsed) return Damaged{reason};
    return std::move(*parsed);
}

// Tries path + suffix first, then adds the UTC time, then the attempt number as well, so names
// differ within one second. Returns the name used, or an empty string on an error other than a
// taken name.
QString setAside(const QString& path, const QString& suffix) {
    const QByteArray from = QFile::encodeName(path);
    QString target = path + suffix;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (attempt > 0)
            target = path + suffix + QLatin1Char('-')
                + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                + (attempt > 1 ? QStringLiteral("-%1").arg(attempt) : QString());
        // Never replaces what an earlier damage left; rename moves a link
        // itself, not what it points at.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(target).constData(),
                        RENAME_NOREPLACE) == 0)
            return target;
        if (errno != EEXIST) return QString();
    }
    return QString();
}

} // namespace StoreFile
