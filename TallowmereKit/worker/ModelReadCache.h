// What a process makes of a model's text files (the sentence encoder's
// vocabulary as a trie, its weight table), remembered between processes so
// the next one reads a compact copy instead of parsing the JSON again. Kept
// in $XDG_CACHE_HOME/Tallowmere/<name>.bin under the identity of the model's
// files (ModelChecksums::identify: taken before the files were read, so a
// copy made from files that changed meanwhile is never found for them), with
// a SHA-256 of the contents: a damaged, truncated or foreign cache file is
// not found, and the caller parses the files as before. Failing to read or
// write the cache only costs the parsing. Any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

namespace ModelReadCache {

// $XDG_CACHE_HOME/Tallowmere/<name>.bin.
QString fileFor(const QString& name);

// The bytes remembered for exactly these files, if any.
std::optional<QByteArray> find(const std::string& identity, const QString& cacheFile);
// Replaces what the file remembers (one model's copy per file); failures are ignored.
void remember(const std::string& identity, const QByteArray& bytes, const QString& cacheFile);

} // namespace ModelReadCache
