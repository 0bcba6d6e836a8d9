// The sync of one index with its folders: crawl, compare every file found
// with the records the index holds under the same folders, and in one
// immediate transaction add new files, queue changed ones again, move the
// records of moved or renamed files (keeping what was read for them), refresh
// device numbers and remove the records of files that are gone (those on a
// volume that is not mounted are unavailable, and kept). Reads no file
// contents. `Indexer::sync` calls it on the helper's thread; the write lock is
// held only for the comparison and the writes, never for the crawl.
#pragma once

#include "index/FileRecord.h"
#include "indexing/Crawler.h"

#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

class IndexStore;
class SafeSpecManager;

// The result of one sync; the helper reports it as its "sync" event.
struct SyncSummary {
    int added = 0;
    int changed = 0;
    int moved = 0;
    int removed = 0;
    int unchanged = 0;
    // Records kept because the volume that holds them is not mounted now.
    int unavailable = 0;
    CrawlReport crawl;
    std::vector<std::int64_t> queued;  // ids of changed records, then of added ones in reading order
    // (old path, new path) of every record moved, in crawl order: the
    // application's own lists of paths follow files moved outside it.
    std::vector<std::pair<QString, QString>> moves;

    bool operator==(const SyncSummary&) const = default;
};

namespace IndexerSync {

// Throws Database::Failure; any failure inside the transaction rolls it back.
// `leaving`: records under none of `folders` that the caller drops after the
// sync (the rows of a folder no longer chosen, IndexStore::filesOutside). A
// file found in the folders that is one of them (same device, inode, size
// and time) is moved in like any other moved file, keeping what was read
// for it: a chosen folder moved outside and chosen again at its new place
// is followed, not read again.
SyncSummary sync(IndexStore& store, const QStringList& folders, const IndexOptions& options);
SyncSummary sync(IndexStore& store, const QStringList& folders, const IndexOptions& options,
                 const Crawler::Environment& environment, const std::vector<FileRecord>& leaving = {});
// With the crawl of `folders` made already (Crawler::crawl with the same
// options and environment), for a caller that crawls while it opens the index.
SyncSummary sync(IndexStore& store, const QStringList& folders, CrawlReport crawled,
                 const Crawler::Environment& environment = {}, const std::vector<FileRecord>& leaving = {});

} // namespace IndexerSync
