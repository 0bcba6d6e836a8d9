// The SHA-256 checksums of the built-in models' files, remembered between
// processes. A checksum names a model in the worker's revision, so every
// process that embeds anything needs it, yet computing it reads every byte of
// the model (27 MB for the sentence encoder, 4 MB for the detector), which
// costs more than the rest of a query's start. It is kept in
// $XDG_CACHE_HOME/Tallowmere/model-checksums.json under the identity of every
// file in the model's folder: name, device, inode, size, and modification and
// status-change times to the nanosecond. Any change to any file there (a new
// copy, an edit, even one that keeps size and modification time, as
// unpacking a package does) changes its status-change time or inode, so a
// remembered checksum is only used for exactly the files it was computed
// from. Failing to read or write the cache only costs the computation. Any
// thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

namespace ModelChecksums {

// $XDG_CACHE_HOME/Tallowmere/model-checksums.json.
QString defaultFile();

// The identity of every file in `folder` (`kind` tells the kinds of checksum
// apart), taken before the files are read: a checksum computed from what is
// read afterwards is then never remembered for files that changed in
// between. None when the folder can't be listed or a file can't be stat'ed.
std::optional<std::string> identify(const QString& kind, const QString& folder);
// The same for exactly these files (each by its absolute path), wherever
// they are; none when one can't be stat'ed.
std::optional<std::string> identifyFiles(const QString& kind, const QStringList& paths);
// The checksum remembered for exactly these files, if any.
std::optional<QByteArray> find(const std::string& identity, const QString& cacheFile = defaultFile());
// Remembers a checksum (the last few are kept); failures are ignored.
void remember(const std::string& identity, const QByteArray& checksum, const QString& cacheFile = defaultFile());

// The three together: the remembered checksum, else the one `compute` gives
// (reading the files itself), remembered. Whatever `compute` throws passes
// through, and nothing is remembered.
QByteArray of(const QString& kind, const QString& folder, const std::function<QByteArray()>& compute,
              const QString& cacheFile = defaultFile());

} // namespace ModelChecksums
