// Announces that a file's tags were written: "com.tallowmere.fileTagsDidChange"
// with the file's path as the object. Until the core notification centre is
// wired in (`setPoster`), posts go to no one. Posted synchronously on the
// writing thread.
#pragma once

#include <QString>
#include <functional>

namespace TagChangeNotice {
using Poster = std::function<void(const QString& notificationName, const QString& path)>;
// Installs the function that delivers the notification; an empty one unhooks.
void setPoster(Poster poster);
void post(const QString& path);
} // namespace TagChangeNotice
