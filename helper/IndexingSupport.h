// What furrow's two indexing verbs share: the embedder factory (furrow itself
// in its "worker" mode), the counts an index reports, and the check of the
// chosen folders. Used by `index-service` and `index` on their main thread.
#pragma once

#include "index/Worker.h"
#include "indexing/Indexer.h"

#include <QStringList>
#include <memory>
#include <nlohmann/json.hpp>

class IndexStore;

namespace IndexingSupport {

// Starts furrow's built-in embedding worker; FURROW_WORKER_DIR names a
// development worker instead. `qos`: the worker's priority (the background
// helper's worker runs at utility). `hashTextsHere`: where the worker would
// embed texts by feature hashing alone, they are hashed in this process
// (HashingEmbedder) and the worker starts only for pictures and sound.
Indexer::MakeEmbedder embedderFactory(bool textOnly, QualityOfService qos = QualityOfService::utility,
                                      bool hashTextsHere = false);

// "files", "searchable", "pending", "vectors", "unfinished" with `prefix`
// ("" or "code_") before each key; "unfinished" only without a prefix.
void addCounts(nlohmann::json& event, IndexStore& store, const std::string& prefix);

struct RootCheck {
    QStringList present;
    QStringList missing;
    QStringList unreadable;
};
RootCheck checkRoots(const QStringList& roots);

// The index options with the folders and types the user excluded.
IndexOptions options(bool code, const QStringList& excluded, const QStringList& excludedExtensions);

// The end of a writer's last transaction: every commit so far is made
// durable (the write-ahead log is on disk, whatever happens to the machine
// next) and the store's close leaves the log beside the index file instead
// of copying it in. A close copies and syncs it only when no other process
// has the index open, and the copy of a large log is what the end of a run
// waited for; the index file and its log are one consistent index for every
// reader, and the next writer's checkpoints copy it as they go. Throws
// Database::Failure when the log cannot be written out: the close then
// copies it as before.
// First the log is folded into the index file (Database::foldLog), so that
// every later search opens the file alone; only a log a reader still holds
// is left as described.
void leaveLogForTheNextWriter(IndexStore& store);

std::string utf8(const QString& text);
double now();

// Test hook (FURROW_TEST_HANG_ON=NAME): a reader that never returns on files
// of that name.
void hangOnTestFiles();

} // namespace IndexingSupport
