// Writes a zip archive of files and folders with libarchive: each item goes
// in under the name given for it, a folder with everything inside it (links
// kept as links, never followed). The archive is written under a hidden
// temporary name beside its place and moved there only when complete, so a
// failure leaves no partial archive. Any thread; blocks while it writes.
#pragma once

#include <QList>
#include <QString>
#include <atomic>
#include <utility>

namespace ZipArchiveWriter {

// One item: its path on disk and its name in the archive.
using Item = std::pair<QString, QString>;

// The names items get in one archive: their own names, with " (k)" before
// the extension for k = 1, 2, ... when a name is taken.
QList<Item> namedItems(const QStringList& paths);

// Throws TallowmereError with a readable reason; `archive` must not exist.
void write(const QList<Item>& items, const QString& archive, const std::atomic<bool>* cancelled = nullptr);

} // namespace ZipArchiveWriter
