// Extended attributes through the Linux xattr calls.
#include "Platform/FileAttributes.h"

#include <cerrno>
#include <sys/xattr.h>

namespace FileAttributes {

// An absent attribute, an empty value and one above maxBytes all give nullopt.
std::optional<QByteArray> read(const QString& path, const char* name, qsizetype maxBytes) {
    const QByteArray file = path.toUtf8();
    // The value can change between the size query and the read; one retry
    // covers a writer that grew it in between.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const ssize_t size = ::getxattr(file.constData(), name, nullptr, 0);
        if (size < 1 || size > maxBytes) return std::nullopt;
        QByteArray buffer(size, Qt::Uninitialized);
        const ssize_t got = ::getxattr(file.constData(), name, buffer.data(), buffer.size());
        if (got == size) return buffer;
        // ERANGE means the value outgrew the buffer. A value that shrank gives a short count
        // instead and ends in nullopt without a retry.
        if (got < 0 && errno == ERANGE) continue;
        return std::nullopt;
    }
    return std::nullopt;
}

QStringList list(const QString& path) {
    const QByteArray file = path.toUtf8();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const ssize_t size = ::listxattr(file.constData(), nullptr, 0);
        if (size < 1) return {};
        QByteArray buffer(size, '\0');
        const ssize_t got = ::listxattr(file.constData(), buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 1) return {};
        QStringList names;
        // Each name ends in a zero byte, so "user.a\0user.b\0" splits into three parts, the last
        // one empty.
        for (const QByteArray& name : buffer.left(got).split('\0'))
            if (!name.isEmpty()) names.append(QString::fromUtf8(name));
        return names;
    }
    return {};
}

// A failed call returns -1 and so gives false, whereas list returns an empty list both for a
// failure and for no names.
bool hasNone(const QString& path) { return ::listxattr(path.toUtf8().constData(), nullptr, 0) == 0; }

// Flags of 0 let setxattr create or replace. The result is 0 or errno.
int write(const QString& path, const char* name, const QByteArray& value) {
    const QByteArray file = path.toUtf8();
    if (::setxattr(file.constData(), name, value.constData(), value.size(), 0) == 0) return 0;
    return errno;
}

int remove(const QString& path, const char* name) {
    const QByteArray file = path.toUtf8();
    if (::removexattr(file.constData(), name) == 0) return 0;
    return errno;
}

// Only the size is asked for; an attribute with an empty value does not count.
bool isScreenCapture(const QString& path) {
    return ::getxattr(path.toUtf8().constData(), screenCaptureAttribute, nullptr, 0) >= 1;
}

// Finds out by really writing a small attribute and removing it again, so the file must be
// writable and its change time moves.
bool acceptsUserAttributes(const QString& path) {
    static const char probe[] = "user.com.tallowmere.probe";
    if (write(path, probe, QByteArrayLiteral("1")) != 0) return false;
    remove(path, probe);
    return true;
}

} // namespace FileAttributes
