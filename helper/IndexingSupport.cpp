// Shared pieces of furrow's indexing verbs; see IndexingSupport.h.
#include "IndexingSupport.h"

#include "index/IndexStore.h"
#include "index/Statement.h"
#include "worker/HashingEmbedder.h"
#include "worker/TextModelFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace IndexingSupport {

// Nothing starts here: the result is a callable, and each call of it reads the environment again
// and makes a new embedder. The lambdas capture by value, so the callable may outlive this call.
Indexer::MakeEmbedder embedderFactory(bool textOnly, QualityOfService qos, bool hashTextsHere) {
    auto startWorker = [textOnly, qos]() -> std::unique_ptr<Embedder> {
        std::optional<WorkerConfig> config = WorkerConfig::fromEnvironment();
        if (!config) config = WorkerConfig::helper(QCoreApplication::applicationFilePath());
        config->qos = qos;
        try {
            return std::make_unique<EmbeddingWorker>(*config, textOnly);
        } catch (const WorkerError&) {
            // Rethrown untouched so that its own case reaches the caller; the handler below gives
            // every other standard exception the case notFound.
            throw;
        } catch (const std::exception& error) {
            // A worker that cannot even be launched is a worker not found.
            throw WorkerError(WorkerError::Case::notFound, QString::fromUtf8(error.what()));
        }
    };
    if (!hashTextsHere) return startWorker;
    return [startWorker]() -> std::unique_ptr<Embedder> {
        // The built-in worker would hash the texts alone: that is done here.
        // A development worker, or the sentence encoder, keeps the worker.
        if (WorkerConfig::fromEnvironment() || TextModelFiles::locate()) return startWorker();
        return std::make_unique<HashingEmbedder>(startWorker);
    };
}

// States other than the four named count only towards "files": 5 done, 2 partial, 1 failed and 4
// in another state give files 12, searchable 7, failed 1. Like "unfinished", "failed" and
// "skipped" are written only without a prefix.
void addCounts(nlohmann::json& event, IndexStore& store, const std::string& prefix) {
    const IndexStore::Counts counts = store.counts();
    std::int64_t files = 0, searchable = 0, failed = 0, skipped = 0;
    for (const auto& [kind, states] : counts.byKindAndState) {
        for (const auto& [state, n] : states) {
            files += n;
            if (state == QLatin1String("done") || state == QLatin1String("partial")) searchable += n;
            if (state == QLatin1String("failed")) failed += n;
            if (state == QLatin1String("skipped")) skipped += n;
        }
    }
    event[prefix + "files"] = files;
    event[prefix + "searchable"] = searchable;
    if (prefix.empty()) {
        event["failed"] = failed;
        event["skipped"] = skipped;
    }
    event[prefix + "pending"] = store.pendingCount();
    event[prefix + "vectors"] = counts.vectors;
    if (prefix.empty()) event["unfinished"] = counts.unfinished;
}

RootCheck checkRoots(const QStringList& roots) {
    RootCheck check;
    for (const QString& root : roots) {
        const QFileInfo info(root);
        // Existence is tested first, since access() fails for a missing folder too and would put
        // it among the unreadable. Each root lands in exactly one list, in the order given.
        if (!info.exists()) check.missing << root;
        else if (::access(QFile::encodeName(root).constData(), R_OK | X_OK) != 0) check.unreadable << root;
        else check.present << root;
    }
    return check;
}

IndexOptions options(bool code, const QStringList& excluded, const QStringList& excludedExtensions) {
    IndexOptions options;
    options.code = code;
    // The folders replace the default list, while the extensions below are added to whatever the
    // set already holds.
    options.excludedFolders = excluded;
    // Each value may list several ("pdf,mp3"), read as the settings' list is.
    for (const QString& extension : excludedExtensions)
        options.excludedExtensions.unite(IndexOptions::extensions(extension));
    return options;
}

void leaveLogForTheNextWriter(IndexStore& store) {
    if (store.db().foldLog()) return;
    // The sync must come before the next call: if it throws, the store has not yet been told to
    // leave its log.
    store.db().syncLog();
    store.db().leaveLogOnClose();
}

std::string utf8(const QString& text) { return text.toStdString(); }

// Wall-clock seconds with a millisecond fraction: 1500 ms gives 1.5. The clock can be set back, so
// a difference of two values may be negative.
double now() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

void hangOnTestFiles() {
    const QByteArray hang = qgetenv("FURROW_TEST_HANG_ON");
    if (hang.isEmpty()) return;
    const QString name = QString::fromUtf8(hang);
    Indexer::setReadHook([name](const QString& path) {
        // The slash makes the whole file name match: "a.pdf" hangs on "/x/a.pdf" but not on
        // "/x/ba.pdf".
        if (path.endsWith(QLatin1Char('/') + name))
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    });
}

} // namespace IndexingSupport
