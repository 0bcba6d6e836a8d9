#include "cleanup/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

std::optional<FileIdentity> FileIdentity::of(const QString& path)
{
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // dev_t is unsigned on Linux, so the device number widens as it is.
    return FileIdentity{std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)};
}
