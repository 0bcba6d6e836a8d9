/*
 * Turns one stat call into the size and nanosecond time that decide whether a cached entry still
 * matches its file.
 */
#include "extract/StampedCache.h"

#include <sys/stat.h>

std::optional<FileStamp> FileStamp::of(const QString& path) {
    struct stat status {};
    if (::stat(path.toUtf8().constData(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileStamp{static_cast<std::int64_t>(status.st_size),
                     static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}
