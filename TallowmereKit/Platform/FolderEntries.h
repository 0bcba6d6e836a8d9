// One level of a folder as the browsing window lists it: the names in it,
// read with readdir and nothing else, and a cheap count of its entries for
// the "items" figure of a subfolder. Neither looks at the entries themselves,
// so a count costs one pass over the folder's names. Any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <stop_token>

namespace FolderEntries {

// The names of the entries of `folder`, hidden ones included, in the order
// the file system gives them, at most `maximum`. Throws SystemError (the
// system's error, without context) when the folder cannot be opened. Stops
// early, with what it has, once `stop` is requested; `cutShort` (when given)
// tells whether it stopped before the end.
QStringList names(const QString& folder, int maximum, std::stop_token stop = {}, bool* cutShort = nullptr);

// How many entries `folder` holds (hidden ones included), counting at most
// `cap`; none when it cannot be listed.
std::optional<qint64> count(const QString& folder, qint64 cap);

} // namespace FolderEntries
