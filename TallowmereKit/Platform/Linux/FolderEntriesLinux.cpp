// FolderEntries on Linux: open, fdopendir and readdir.
#include "Platform/FolderEntries.h"

#include "Platform/SystemError.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Compares byte by byte, so names such as ".a" and "..a" are not mistaken for the two special
// entries.
bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Returns null with the errno in `error`, which is otherwise left unchanged. The caller must
// closedir the result, and that closes the descriptor as well.
DIR* openListing(const QString& folder, int* error)
{
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    DIR* listing = fdopendir(fd);
    if (!listing) {
        *error = errno;
        close(fd);
    }
    return listing;
}

} // namespace

namespace FolderEntries {

QStringList names(const QString& folder, int maximum, std::stop_token stop, bool* cutShort)
{
    if (cutShort) *cutShort = false;
    int error = 0;
    DIR* listing = openListing(folder, &error);
    if (!listing) throw SystemError(error, QString());
    QStringList result;
    int seen = 0;
    while (dirent* entry = readdir(listing)) {
        if (isDotOrDotDot(entry->d_name)) continue;
        // The stop token is looked at on every 256th entry only, so a shorter listing finishes
        // even after a stop request.
        if ((++seen & 255) == 0 && stop.stop_requested()) {
            if (cutShort) *cutShort = true;
            break;
        }
        // Checked before appending, so a folder with exactly `maximum` entries is not marked as
        // cut short; one more entry is needed for that.
        if (result.size() >= maximum) {
            if (cutShort) *cutShort = true;
            break;
        }
        result.append(QFile::decodeName(entry->d_name));
    }
    closedir(listing);
    return result;
}

std::optional<qint64> count(const QString& folder, qint64 cap)
{
    int error = 0;
    DIR* listing = openListing(folder, &error);
    if (!listing) return std::nullopt;
    qint64 total = 0;
    // Stops reading at the cap, so a result equal to `cap` means at least that many entries.
    while (total < cap) {
        dirent* entry = readdir(listing);
        if (!entry) break;
        if (!isDotOrDotDot(entry->d_name)) ++total;
    }
    closedir(listing);
    return total;
}

} // namespace FolderEntries
