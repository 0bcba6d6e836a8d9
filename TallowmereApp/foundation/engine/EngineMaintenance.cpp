// Engine: the maintenance queries of the file-care tools and the orderly stop
// before a data reset. The queries run on the maintenance queue with a
// searcher that never loads vectors.
#include "engine/Engine.h"

#include "Platform/MemoryRelief.h"
#include "engine/FolderWatcher.h"
#include "engine/IndexWriter.h"
#include "cleanup/StaleAssetsScanner.h"
#include "engine/SupervisedProcess.h"
#include "index/Worker.h"
#include "search/Searcher.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <thread>

void Engine::allIndexedDuplicateItems(
    std::function<void(std::variant<std::vector<DuplicateItem>, SearchFailure>)> reply) {
    dispatch(Queue::maintenance, [this, reply] {
        using Result = std::variant<std::vector<DuplicateItem>, SearchFailure>;
        Searcher* searcher = ensureMaintenanceSearcherIfPresent();
        if (!searcher) {
            answer<Result>(ResultTicket(), reply, SearchFailure::indexUnavailable);
            return;
        }
        try {
            answer<Result>(ResultTicket(), reply, searcher->duplicateItems());
        } catch (const std::exception& error) {
            log(QStringLiteral("duplicate scan could not read the index: ") + QString::fromUtf8(error.what()));
            answer<Result>(ResultTicket(), reply, SearchFailure::queryFailed);
        }
    });
}

void Engine::storedPictures(std::vector<DuplicateItem> items,
                            std::function<void(std::map<std::int64_t, DuplicateScanner::StoredPicture>)> reply) {
    dispatch(Queue::maintenance, [this, items = std::move(items), reply = std::move(reply)] {
        std::map<std::int64_t, DuplicateScanner::StoredPicture> stored;
        if (Searcher* searcher = ensureMaintenanceSearcherIfPresent()) {
            try {
                stored = searcher->storedPictures(items);
            } catch (const std::exception& error) {
                // The scan then makes the prints itself.
                log(QStringLiteral("look-alike scan could not read the index's prints: ") + QString::fromUtf8(error.what()));
            }
        }
        reply(std::move(stored));
    });
}

// The index's old screenshots and those lying in the screenshot folders;
// without an index (or with one that cannot be read) the folders still answer.
void Engine::staleScreenshots(double cutoffDate,
                              std::function<void(std::variant<std::vector<StaleScreenshotItem>, SearchFailure>)> reply) {
    dispatch(Queue::maintenance, [this, cutoffDate, reply] {
        using Result = std::variant<std::vector<StaleScreenshotItem>, SearchFailure>;
        Searcher* searcher = ensureMaintenanceSearcherIfPresent();
        answer<Result>(ResultTicket(), reply,
                       StaleAssetsScanner::scanScreenshotsChecked(cutoffDate, searcher, m_host.screenshotFolders));
    });
}

// Stops everything in the order watch, index, encoder, search, keyword,
// maintenance, each queue dropping its own resources after the work already
// queued on it. A helper that outlives "stop" and then SIGTERM is killed and
// waited for, so no process writes the index once this returns; its forced
// exit counts as asked for, not as a crash.
void Engine::prepareForDataReset(std::function<void()> done) {
    {
        std::lock_guard guard(m_lock);
        m_paused = true;
    }
    update([](EngineStatus& s) {
        s.paused = true;
        s.activity = EngineStatus::Activity::idle();
        s.estimatedSecondsRemaining.reset();
        s.code.indexing.reset();
    });
    dispatch(Queue::watch, [this, done] {
        m_watcher.reset();
        m_codeWatcher.reset();
        m_syncDebounce.cancel();
        m_deferredSyncWorkItem.cancel();
        m_deferredPending = false;
        m_codeSyncDebounce.cancel();
        m_pendingWatchedPaths.clear();
        m_codeChangedSince.reset();
        dispatch(Queue::index, [this, done] {
            m_restartHelper = false;
            m_syncWantedAt.reset();
            if (m_helper) {
                const auto waitFor = [this](double seconds) {
                    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
                    while (!m_helper->hasEnded() && std::chrono::steady_clock::now() < until)
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    return m_helper->hasEnded();
                };
                m_stoppingHelperID = m_helper->identity();
                send(QStringLiteral("stop"));
                if (!waitFor(1.5)) {
                    m_helper->sendSignal(SIGTERM);
                    if (!waitFor(1.0)) {
                        log(QStringLiteral("indexer: still running after stop and SIGTERM; killing it"));
                        m_helper->sendSignal(SIGKILL);
                        waitFor(10.0);
                    }
                }
            }
            dispatch(Queue::encoder, [this, done] {
                stopEncoder();
                m_encoderFailed = false;
                dispatch(Queue::search, [this, done] {
                    m_searcher.reset();
                    m_codeSearcher.reset();
                    m_writer.reset();
                    m_codeWriter.reset();
                    dispatch(Queue::keyword, [this, done] {
                        m_keywordSearcher.reset();
                        m_keywordCodeSearcher.reset();
                        dispatch(Queue::maintenance, [this, done] {
                            m_maintenanceSearcher.reset();
                            m_maintenanceCodeStore.reset();
                            MemoryRelief::releaseFreeMemory();
                            update([](EngineStatus& s) {
                                s.files = s.searchable = s.pending = s.unfinished = s.failed = s.skipped = s.vectors = 0;
                                s.waitingForModel = false;
                                s.code = EngineStatus::Code();
                            });
                            const EngineStatus copy = statusNow();
                            // The link lock only tells whether the engine still
                            // exists (it goes on the main thread, where this
                            // runs); the status callback runs without it, as the
                            // regular status posts do, so a callback that
                            // reaches back into the engine cannot deadlock.
                            postToMain([link = m_link, copy, done] {
                                Engine* engine = nullptr;
                                {
                                    std::lock_guard guard(link->lock);
                                    engine = link->engine;
                                }
                                if (!engine) return;
                                if (engine->m_onStatus) engine->m_onStatus(copy);
                                if (done) done();
                            });
                        });
                    });
                });
            });
        });
    });
}

QStringList Engine::removeIndexFiles(const QString& indexDirectory) {
    QStringList names;
    for (const QString& file : {IndexStore::mainFile, IndexStore::codeFile})
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral(".lock"),
                                      QStringLiteral(".reading"), QStringLiteral(".vectors"), QStringLiteral(".files"),
                                      QStringLiteral(".tokens"), QStringLiteral(".names")})
            names << file + suffix;
    names << QStringLiteral("costs.json") << QStringLiteral("indexer.log") << QStringLiteral("indexer.log.1")
          << QStringLiteral("worker-query.log");
    QStringList failed;
    for (const QString& name : names) {
        const QString path = indexDirectory + QLatin1Char('/') + name;
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink()) continue;
        if (info.isDir() && !info.isSymLink()) {
            failed << name;  // not one of ours: left alone
            continue;
        }
        if (!QFile::remove(path)) failed << name;
    }
    // The folder itself goes only when nothing else is in it.
    QDir().rmdir(indexDirectory);
    return failed;
}

bool Engine::isDamagedIndexFile(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    int code = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    bool damaged = false;
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_stmt* statement = nullptr;
        code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
        if (code == SQLITE_OK) {
            code = sqlite3_step(statement);
            if (code == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                damaged = !text || std::strcmp(text, "ok") != 0;
                code = SQLITE_OK;
            }
        }
        sqlite3_finalize(statement);
        if (code != SQLITE_OK && code != SQLITE_DONE) code = sqlite3_extended_errcode(db);
    }
    const int primary = code & 0xff;
    damaged = damaged || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    sqlite3_close_v2(db);
    return damaged;
}

void Engine::rebuildDamagedIndex(std::function<void(SetAside)> done) {
    const auto finish = [this, done](SetAside outcome) {
        // As for the data reset: the lock only tells whether the engine is
        // still there; `done` runs without it.
        postToMain([link = m_link, outcome, done] {
            bool there = false;
            {
                std::lock_guard guard(link->lock);
                there = link->engine != nullptr;
            }
            if (there && done) done(outcome);
        });
    };
    // The helper cannot have the damaged file open for writing, but one
    // started by a watcher may still be on its way out: it is stopped first.
    dispatch(Queue::index, [this, finish] {
        if (m_helper) {
            m_stoppingHelperID = m_helper->identity();
            send(QStringLiteral("stop"));
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!m_helper->hasEnded() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!m_helper->hasEnded()) {
                finish({{}, QStringLiteral("the indexer is still running")});
                return;
            }
        }
        dispatch(Queue::search, [this, finish] {
            const QString main = m_indexDirectory + QLatin1Char('/') + IndexStore::mainFile;
            if (m_searcher || !isDamagedIndexFile(main)) {
                finish({{}, QStringLiteral("the index is not damaged")});
                return;
            }
            m_writer.reset();
            // The database, its journal and what was worked out from it go
            // together, so the kept copy opens as it was.
            const QString kept = IndexStore::mainFile + QStringLiteral(".damaged-")
                                 + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            QStringList moved;
            std::optional<QString> error;
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                          QStringLiteral(".vectors"), QStringLiteral(".files"), QStringLiteral(".tokens"),
                                          QStringLiteral(".names")}) {
                const QString from = main + suffix;
                const QString to = m_indexDirectory + QLatin1Char('/') + kept + suffix;
                if (!QFileInfo::exists(from)) continue;
                if (QFileInfo::exists(to) || ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
                    error = QStringLiteral("couldn't rename %1: %2").arg(QFileInfo(from).fileName(),
                                                                          QString::fromLocal8Bit(std::strerror(errno)));
                    break;
                }
                moved << suffix;
            }
            if (error) {
                // Back as it was: a half-moved index is worse than a damaged one.
                for (const QString& suffix : moved)
                    ::rename(QFile::encodeName(m_indexDirectory + QLatin1Char('/') + kept + suffix).constData(),
                             QFile::encodeName(main + suffix).constData());
                log(QStringLiteral("index: couldn't set the damaged index aside: ") + *error);
                finish({{}, error});
                return;
            }
            log(QStringLiteral("index: the damaged index was set aside as %1; a new one is built").arg(kept));
            update([](EngineStatus& s) {
                s.activity = EngineStatus::Activity::starting();
                s.indexDamaged = false;
            });
            if (!openSearcher()) {
                update([](EngineStatus& s) { s.activity = EngineStatus::Activity::failed(QStringLiteral("Can't open the index")); });
                finish({kept, QStringLiteral("the new index could not be made")});
                return;
            }
            dispatch(Queue::index, [this] {
                m_indexOpened = true;
                startHelper();
            });
            finish({kept, std::nullopt});
        });
    });
}
