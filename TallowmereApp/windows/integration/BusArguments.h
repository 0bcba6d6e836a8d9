// The checks every argument of the session-bus service passes before a
// handler sees it. Any process of the user may call the service, so what
// arrives is outside input: a file is accepted only as an absolute path or a
// local "file:" URI (made a standardized absolute path), without NUL
// characters and no longer than PATH_MAX bytes; at most `maxItems` files per
// call; texts of at most `maxText` UTF-16 units. Whether a file exists is
// the handlers' business. Pure; any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace BusArguments {

inline constexpr qsizetype maxItems = 10'000;
inline constexpr qsizetype maxText = 65'536;
inline constexpr qsizetype maxPathBytes = 4096;

// The absolute path an argument names; none when it names no local file
// in an accepted form.
std::optional<QString> localPath(const QString& item);

struct Paths {
    QStringList paths;
    // Empty when every item was accepted; else what was wrong.
    QString error;
};
// Every item as a path, in order; the first bad item fails the whole call.
Paths paths(const QStringList& items);

// Empty for an acceptable text, else what is wrong with it.
QString textError(const QString& text);

} // namespace BusArguments
