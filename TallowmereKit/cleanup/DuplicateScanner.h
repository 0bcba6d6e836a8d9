// Finds duplicate files among the index's candidates. The exact scan buckets
// candidates by recorded size and hashes (SHA-256, whole file) only the
// members of buckets with two or more files, on every core. Called from a
// background task of the duplicate scan store; blocks while it reads.
#pragma once

#include "cleanup/DuplicateGroup.h"

#include <atomic>
#include <functional>
#include <vector>

namespace DuplicateScanner {

// Called from the scanning threads, one call at a time, after each hashed file.
using Progress = std::function<void(std::int64_t filesDone, std::int64_t filesToHash, std::int64_t bytesRead)>;

// Groups of byte-identical files, oldest copy first, largest reclaimable
// bytes first. Files that cannot be read are left out; two paths that reach
// the same file (hard links) count as that one file. A run cancelled through
// `cancelled` returns an empty list, never a partial one.
std::vector<DuplicateGroup> findExactDuplicates(const std::vector<DuplicateItem>& candidates,
                                                const std::atomic<bool>* cancelled = nullptr,
                                                const Progress& progress = {});

} // namespace DuplicateScanner
