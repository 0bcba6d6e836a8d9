// RealLocation on Linux: realpath(3) of the deepest existing folder of the
// path, so ".." after a link is taken as the kernel takes it.
#include "Platform/RealLocation.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <climits>
#include <cstdlib>

namespace {

// realpath needs every component to exist, which is why of() climbs until this succeeds.
std::optional<QString> resolved(const QString& folder) {
    char buffer[PATH_MAX];
    if (::realpath(QFile::encodeName(folder).constData(), buffer) == nullptr) return std::nullopt;
    return QFile::decodeName(buffer);
}

QString joined(const QString& folder, const QString& name) {
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

namespace RealLocation {

// Resolves the links in the folders above the last component, but not that component itself, so a
// path to a link stays the link's own place. If /home/a/link leads to /data and "new" does not
// exist, /home/a/link/new/file becomes /data/new/file.
std::optional<QString> of(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    const QString absolute = path.startsWith(QLatin1Char('/')) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return QStringLiteral("/");
    const QString last = parts.takeLast();
    // The folders from the deepest one that exists; the rest is to be made.
    QStringList missing;
    while (true) {
        const QString folder = QLatin1Char('/') + parts.join(QLatin1Char('/'));
        if (const auto real = resolved(folder)) {
            QString result = *real;
            for (const QString& part : missing) {
                // Below a folder that doesn't exist, "." and ".." can't be resolved by the system,
                // so no answer is given.
                if (part == QLatin1String(".") || part == QLatin1String("..")) return std::nullopt;
                result = joined(result, part);
            }
            // A final dot name stands for a folder, not an entry, and has to be resolved as one.
            if (last == QLatin1String(".") || last == QLatin1String("..")) return resolved(joined(result, last));
            return joined(result, last);
        }
        if (parts.isEmpty()) return std::nullopt;
        // Taken from the end and put in front, so the missing folders keep their order.
        missing.prepend(parts.takeLast());
    }
}

// True only for places strictly below the folder, which must exist; the folder itself is not
// inside.
bool isInside(const QString& path, const QString& folder) {
    const auto real = of(path);
    const auto root = resolved(folder);
    if (!real || !root) return false;
    // The closing slash keeps /data2/file from passing as inside /data. The root already ends in
    // one.
    const QString prefix = *root == QLatin1String("/") ? *root : *root + QLatin1Char('/');
    return real->startsWith(prefix) && *real != *root;
}

bool isSameOrInside(const QString& path, const QString& folder) {
    const auto real = of(path);
    const auto root = resolved(folder);
    // Equality is tested here because isInside excludes the folder itself.
    return real && root && (*real == *root || isInside(path, folder));
}

} // namespace RealLocation
