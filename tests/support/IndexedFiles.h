// What a reader finds read into one index: for checks that a file kept its
// row (its id and the moment it was read) across a move or a restart.
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <utility>

// The id and the moment of its reading of every file read into the index
// file `file` (the main or the code index) under `indexDirectory`, by path.
using IndexedRead = std::pair<std::int64_t, double>;
std::map<QString, IndexedRead> indexedFiles(const QString& indexDirectory, const QString& file);
