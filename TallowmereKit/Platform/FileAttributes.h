// Extended attributes of one file, read and written by name. The tag and
// provenance code reads tags and where-from addresses through it; any thread.
// Symbolic links are followed, as the desktop's file managers do.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace FileAttributes {

// The attribute's bytes; none when it is missing, empty, larger than
// `maxBytes`, or cannot be read (the file is gone, the file system refuses).
std::optional<QByteArray> read(const QString& path, const char* name, qsizetype maxBytes = 65536);

// Sets the attribute, replacing any old value. Returns 0 or the system error number.
int write(const QString& path, const char* name, const QByteArray& value);

// Removes the attribute. Returns 0 or the system error number (ENODATA when absent).
int remove(const QString& path, const char* name);

// The attribute that marks a screen capture, and the one test of it that the
// folder rules and the provenance inspector share: present with a value of at
// least one byte, whatever the value says.
inline constexpr const char* screenCaptureAttribute = "user.com.apple.metadata:kMDItemIsScreenCapture";
bool isScreenCapture(const QString& path);

// The names of the file's attributes in the order the file system lists
// them; empty when there are none or they cannot be listed.
QStringList list(const QString& path);

// True when the file has no attribute at all (one call, for a reader that
// would otherwise ask for several by name); false when it has some or the
// question cannot be answered.
bool hasNone(const QString& path);

// Whether the file system holding `path` accepts user attributes (probed by
// writing and removing a scratch attribute on `path`).
bool acceptsUserAttributes(const QString& path);

} // namespace FileAttributes
