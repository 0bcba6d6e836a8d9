// Resource values through statx.
#include "organize/OrganizerResourceValues.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

std::optional<OrganizerResourceValues> OrganizerResourceValues::read(const QString& path) {
    struct statx status {};
    if (path.isEmpty()
        || ::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return std::nullopt;
    OrganizerResourceValues values;
    values.isDirectory = S_ISDIR(status.stx_mode);
    values.fileSize = qint64(status.stx_size);
    // A double holds present-day seconds to a fraction of a microsecond, so stamps a few
    // nanoseconds apart can come out equal.
    auto seconds = [](const struct statx_timestamp& stamp) { return double(stamp.tv_sec) + double(stamp.tv_nsec) / 1e9; };
    // The mask tells which fields were really filled in; without this test an unrecorded birth
    // time would read as 0, a date in 1970.
    if (status.stx_mask & STATX_BTIME)
        values.creationDate = seconds(status.stx_btime);
    if (status.stx_mask & STATX_MTIME)
        values.contentModificationDate = seconds(status.stx_mtime);
    return values;
}
