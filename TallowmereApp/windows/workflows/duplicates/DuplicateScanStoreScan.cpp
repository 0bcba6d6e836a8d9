// DuplicateScanStore: the scan run (the engine's files → exact and
// look-alike groups, dismissed signatures dropped) and the pruning of files
// that left the disk. The store's state changes only on its own thread;
// matching and existence checks run on worker threads over copies, and each
// step after a wait first checks that its run was not cancelled, so a
// superseded run can never write its result.
#include "workflows/duplicates/DuplicateScanStore.h"

#include "cleanup/DuplicateScanner.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "engine/Engine.h"
#include "appcore/BackgroundJobs.h"

#include "Platform/PowerState.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <chrono>
#include <future>

// Carries a scan from the request to the stored result, and drops files that have left the disk.
// `startScan` decides whether to run and asks the source; the reply is queued to the store's
// thread, which counts the files and hands copies to a worker for matching; `finishScan` then
// writes the groups back. A shared `ScanRun` travels along with the cancel flag and the waiting
// callbacks, and `m_scan` names the current one. `prunedGroup` keeps the keeper maps in step with
// a shrunken group, for the disk check here and for `removeBatchFiles`.
struct DuplicateScanStore::ScanRun {
    // Held by a pointer of its own, so the matching job can share the flag without touching the
    // run, whose callbacks belong to the store's thread.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    bool isScheduled = false;
    std::vector<std::function<void()>> done;

    bool isCancelled() const { return cancelled->load(); }
    // The callbacks are moved out before the first one runs, so each runs at most once.
    // `cancelScan` finishes a run early, and the late worker result that calls this again finds an
    // empty list.
    void finish() {
        auto callbacks = std::move(done);
        done.clear();
        for (auto& callback : callbacks)
            if (callback) callback();
    }
};

namespace {

// Runs `work` on a thread of its own (lowered for background work), which a
// quit waits for, and hands its result to `context`'s thread.
template <typename Result>
void runDetached(QObject* context, bool background, std::function<Result()> work,
                 std::function<void(Result)> deliver) {
    BackgroundJobs::startThen<Result>(
        QStringLiteral("duplicate scan"), context,
        [background, work = std::move(work)] {
            // Set inside the job, since it acts on the current thread; outside, it would slow the
            // caller's thread instead.
            if (background) QThread::currentThread()->setPriority(QThread::IdlePriority);
            return work();
        },
        std::move(deliver));
}

// `stored` is captured by value, so a scan keeps the picture source it started with even if
// `setStoredPictures` is called while it runs.
DuplicateScanStore::Matcher defaultMatcher(DuplicateScanStore::StoredPictures stored) {
    DuplicateScanStore::Matcher matcher;
    matcher.exact = [](const std::vector<DuplicateItem>& items, const std::atomic<bool>* cancelled) {
        return DuplicateScanner::findExactDuplicates(items, cancelled);
    };
    matcher.lookAlike = [stored](const std::vector<DuplicateItem>& items, float threshold, const std::atomic<bool>* cancelled) {
        DuplicateScanner::LookAlikeScan scan;
        scan.cancelled = cancelled;
        // The inner function refers to the copy held by the matcher's own closure, so `scan` must
        // not be used after that matcher is gone. Without a source, `scan.stored` stays unset.
        if (stored)
            scan.stored = [&stored, cancelled](const std::vector<DuplicateItem>& pictures) { return stored(pictures, cancelled); };
        return DuplicateScanner::findPerceptualDuplicates(items, threshold, scan);
    };
    return matcher;
}

} // namespace

DuplicateScanStore::ItemSource DuplicateScanStore::engineSource(Engine& engine) {
    return [engine = &engine](std::function<void(SourceResult)> reply) {
        engine->allIndexedDuplicateItems(
            [reply = std::move(reply)](std::variant<std::vector<DuplicateItem>, Engine::SearchFailure> result) {
                if (auto* items = std::get_if<std::vector<DuplicateItem>>(&result)) return reply(std::move(*items));
                // Any failure other than an unavailable index counts as a failed query.
                // `startScan` treats both alike.
                reply(std::get<Engine::SearchFailure>(result) == Engine::SearchFailure::indexUnavailable
                          ? SourceFailure::indexUnavailable
                          : SourceFailure::queryFailed);
            });
    };
}

DuplicateScanStore::StoredPictures DuplicateScanStore::engineStoredPictures(Engine& engine) {
    return [engine = &engine](const std::vector<DuplicateItem>& items, const std::atomic<bool>* cancelled) {
        using Stored = std::map<std::int64_t, DuplicateScanner::StoredPicture>;
        // Shared with the callback, because the wait below may be given up first; a late answer
        // then still has a promise to write to.
        auto answer = std::make_shared<std::promise<Stored>>();
        std::future<Stored> future = answer->get_future();
        engine->storedPictures(items, [answer](Stored stored) { answer->set_value(std::move(stored)); });
        // The maintenance queue answers after the work queued before; a scan
        // cancelled meanwhile (a quit) stops waiting and makes no use of it.
        while (future.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
            if (cancelled && cancelled->load()) return Stored{};
        try {
            return future.get();
        } catch (const std::future_error&) {
            return Stored{};
        }
    };
}

// The checks run in order: cache not read yet (the request is parked), a scan already running
// (`done` runs at once, without waiting for that scan), and, for scheduled scans alone, the power
// conditions. A scan the user asks for therefore runs on battery too.
void DuplicateScanStore::startScan(ItemSource source, bool isScheduled, std::function<void()> done) {
    if (!m_loaded) {
        m_pendingStarts.push_back({std::move(source), isScheduled, std::move(done)});
        return;
    }
    if (m_isScanning) {
        if (done) done();
        return;
    }
    if (isScheduled) {
        PowerState& power = m_options.power ? *m_options.power : PowerState::shared();
        const PowerConditions conditions = power.conditions();
        if (conditions.isOnBattery || conditions.thermalState != ThermalState::nominal || conditions.isLowPowerMode) {
            if (done) done();
            return;
        }
    }
    if (m_scan) m_scan->cancelled->store(true);
    setScanning(true);
    setScanFailed(false);
    setProgressText(StringTable::localized(QStringLiteral("Checking your indexed folders...")));
    auto run = std::make_shared<ScanRun>();
    run->isScheduled = isScheduled;
    run->done.push_back(std::move(done));
    m_scan = run;

    QPointer<DuplicateScanStore> self = this;
    auto reply = [self, run](SourceResult result) {
        // The engine answers on its own queue; the store's state is touched
        // on the store's thread only.
        if (!self) return;
        // Queued even when the source replies at once, so this part runs from the event loop after
        // `startScan` has returned.
        QMetaObject::invokeMethod(self.data(), [self, run, result = std::move(result)]() mutable {
            if (!self) return;
            DuplicateScanStore& store = *self;
            if (std::holds_alternative<SourceFailure>(result)) {
                // A cancelled run leaves the state alone, since `isScanning` and `m_scan` may
                // belong to a newer run by now. Its callbacks are still finished.
                if (!run->isCancelled()) {
                    store.setScanning(false);
                    store.setScanFailed(true);
                    if (store.m_scan == run) store.m_scan.reset();
                }
                run->finish();
                return;
            }
            if (run->isCancelled()) {
                run->finish();
                return;
            }
            auto items = std::get<std::vector<DuplicateItem>>(std::move(result));
            // Counts every picture, not just the compared ones: with 350 pictures indexed, the
            // count is 350 while the look-alike scan takes the first 200.
            std::int64_t images = 0;
            for (const DuplicateItem& item : items)
                if (isImage(item)) ++images;
            store.assign(store.m_scannedFilesCount, std::int64_t(items.size()),
                         &DuplicateScanStore::scannedFilesCountChanged);
            store.assign(store.m_visualImageCount, images, &DuplicateScanStore::visualImageCountChanged);
            store.setProgressText(StringTable::formatted(QStringLiteral("Comparing %@ files..."),
                                                         {Formatters::groupedInteger(qint64(items.size()))}));
            const KeySet ignored = store.m_ignoredGroupKeys;
            // A matcher without `exact` counts as not set, and the default replaces it whole,
            // including any `lookAlike` it has. One with `exact` alone yields no look-alike
            // groups.
            const Matcher matcher = store.m_options.matcher.exact ? store.m_options.matcher : defaultMatcher(store.m_storedPictures);
            const std::shared_ptr<std::atomic<bool>> cancelled = run->cancelled;
            runDetached<std::vector<DuplicateGroup>>(
                &store, run->isScheduled,
                [items = std::move(items), ignored, matcher, cancelled]() {
                    const std::atomic<bool>* flag = cancelled.get();
                    // The flag is looked at before and after each matching step. The empty list
                    // returned on a cancel does not wipe the stored groups, because `finishScan`
                    // sees the same flag and drops it.
                    if (flag->load()) return std::vector<DuplicateGroup>{};
                    std::vector<DuplicateGroup> exact = matcher.exact(items, flag);
                    if (flag->load()) return std::vector<DuplicateGroup>{};
                    std::vector<DuplicateItem> images;
                    for (const DuplicateItem& item : items) {
                        if (images.size() >= lookAlikeInputCap) break;
                        if (isImage(item)) images.push_back(item);
                    }
                    // The threshold measured for the application's picture
                    // prints (see DuplicateScanner).
                    std::vector<DuplicateGroup> alike =
                        matcher.lookAlike ? matcher.lookAlike(images, DuplicateScanner::featurePrintDistanceThreshold, flag)
                                          : std::vector<DuplicateGroup>{};
                    if (flag->load()) return std::vector<DuplicateGroup>{};
                    std::vector<DuplicateGroup> merged;
                    // Signatures are compared after joining, since a dismissed signature was taken
                    // from a group as listed, not from the separate exact and look-alike results.
                    for (DuplicateGroup& group : DuplicateScanner::combine(exact, alike))
                        if (!ignored.count(signature(group))) merged.push_back(std::move(group));
                    return merged;
                },
                [self, run](std::vector<DuplicateGroup> groups) {
                    // With the store gone there is nothing to write, but whoever waits for the run
                    // is still told.
                    if (self) self->finishScan(run, std::move(groups));
                    else run->finish();
                });
        }, Qt::QueuedConnection);
    };
    try {
        // A source that throws takes the same path as a failed query; otherwise `isScanning` would
        // stay true and `done` would not run.
        source(reply);
    } catch (const std::exception&) {
        reply(SourceFailure::queryFailed);
    }
}

// The order matters: the groups are stored before the keeper choices are filtered by them, and the
// callbacks come last, when `isScanning` is false and `m_scan` is empty, so a callback may start
// the next scan.
void DuplicateScanStore::finishScan(const std::shared_ptr<ScanRun>& run, std::vector<DuplicateGroup> groups) {
    if (run->isCancelled()) {
        run->finish();
        return;
    }
    setDuplicateGroups(std::move(groups));
    keepOnlyKeepersOf(m_duplicateGroups);
    assign(m_lastScanDate, std::optional<double>(now()), &DuplicateScanStore::lastScanDateChanged);
    setScanning(false);
    if (m_scan == run) m_scan.reset();
    save();
    run->finish();
}

// Drops the choices of groups the new result no longer has; a choice survives a rescan when its
// group comes up under the same id. New maps are built and handed to `assign`, so nothing is
// emitted if none was dropped.
void DuplicateScanStore::keepOnlyKeepersOf(const std::vector<DuplicateGroup>& groups) {
    std::set<QString> ids;
    for (const DuplicateGroup& group : groups) ids.insert(group.id);
    KeeperMap custom;
    for (const auto& entry : m_customKeepers)
        if (ids.count(entry.first)) custom.insert(entry);
    MultiKeeperMap multi;
    for (const auto& entry : m_multiKeepers)
        if (ids.count(entry.first)) multi.insert(entry);
    assign(m_customKeepers, std::move(custom), &DuplicateScanStore::customKeepersChanged);
    assign(m_multiKeepers, std::move(multi), &DuplicateScanStore::multiKeepersChanged);
}

void DuplicateScanStore::stopMatchingAtQuit() {
    if (m_scan) m_scan->cancelled->store(true);
}

void DuplicateScanStore::cancelScan() {
    // Moved out first, so a callback that asks for another scan adds to a fresh list, not to the
    // one being walked.
    std::vector<PendingStart> pending = std::move(m_pendingStarts);
    m_pendingStarts.clear();
    for (PendingStart& start : pending)
        if (start.done) start.done();
    if (m_scan) {
        // The worker is not waited for. It stops at its next look at the flag, and `finishScan`
        // drops whatever it delivers.
        m_scan->cancelled->store(true);
        // Whoever waits for the run hears now that it is over.
        std::shared_ptr<ScanRun> run = std::move(m_scan);
        m_scan.reset();
        run->finish();
    }
    setScanning(false);
}

// Expects at least two remaining files; both callers drop smaller groups beforehand. It edits the
// keeper maps and emits, but leaves saving to the caller. No value means the group needs no
// decision any more and should leave the list.
std::optional<DuplicateGroup> DuplicateScanStore::prunedGroup(const DuplicateGroup& group,
                                                              std::vector<DuplicateItem> remaining) {
    std::set<std::int64_t> remainingIDs;
    for (const DuplicateItem& file : remaining) remainingIDs.insert(file.id);
    auto dropCustomUnlessRemaining = [&] {
        const auto custom = m_customKeepers.find(group.id);
        if (custom != m_customKeepers.end() && !remainingIDs.count(custom->second)) {
            m_customKeepers.erase(custom);
            notify(&DuplicateScanStore::customKeepersChanged);
        }
    };
    if (const auto multi = m_multiKeepers.find(group.id); multi != m_multiKeepers.end()) {
        std::set<std::int64_t> kept;
        for (std::int64_t id : multi->second)
            if (remainingIDs.count(id)) kept.insert(id);
        // Keepers {3, 5, 8} without file 8 stay a multiple choice {3, 5}. Without 5 and 8, the
        // entry goes and 3 becomes the single keeper, so the copy the user kept stays chosen.
        if (kept.size() > 1) {
            multi->second = kept;
            notify(&DuplicateScanStore::multiKeepersChanged);
            const auto custom = m_customKeepers.find(group.id);
            // Beside a multiple choice, the single keeper must be one of its members. If it is
            // not, the first kept file in the group's order takes its place.
            if (custom == m_customKeepers.end() || !kept.count(custom->second)) {
                for (const DuplicateItem& file : remaining)
                    if (kept.count(file.id)) {
                        m_customKeepers[group.id] = file.id;
                        break;
                    }
                notify(&DuplicateScanStore::customKeepersChanged);
            }
        } else {
            m_multiKeepers.erase(multi);
            notify(&DuplicateScanStore::multiKeepersChanged);
            if (kept.size() == 1) {
                m_customKeepers[group.id] = *kept.begin();
                notify(&DuplicateScanStore::customKeepersChanged);
            } else {
                // None of the chosen copies is left, so a single choice stands if its file
                // remains; otherwise the group has no choice of its own.
                dropCustomUnlessRemaining();
            }
        }
    } else {
        dropCustomUnlessRemaining();
    }
    // The old `chosenKeeperID` is not carried over, as it may name a removed file. The map has
    // been put right above, so an id found there belongs to a remaining file.
    DuplicateGroup next{group.id, group.kind, group.similarity, std::move(remaining), std::nullopt};
    if (const auto custom = m_customKeepers.find(group.id); custom != m_customKeepers.end())
        next.chosenKeeperID = custom->second;
    // With 3 and 5 left and both kept, nothing is left to clean up, so the group goes. A
    // look-alike group without a choice has nothing to trash either, but it still waits for the
    // user and stays.
    if (filesToTrash(next).empty() && !keepsEveryCopy(next)) {
        eraseKeeperEntries(group.id);
        return std::nullopt;
    }
    return next;
}

void DuplicateScanStore::pruneMissingFilesOnDisk(std::function<void()> done) {
    auto finish = [&done] {
        if (done) done();
    };
    // A running scan will replace the groups anyway, so checking the old ones would be wasted.
    if (m_isScanning || m_duplicateGroups.empty()) return finish();
    // A set, so a path listed in several groups is looked up once.
    std::set<QString> paths;
    for (const DuplicateGroup& group : m_duplicateGroups)
        for (const DuplicateItem& file : group.files) paths.insert(file.path);
    if (paths.empty()) return finish();
    // Copied here because the worker must not reach into the store; without one, the worker asks
    // the file system itself.
    std::function<bool(const QString&)> exists = m_options.exists;
    QPointer<DuplicateScanStore> self = this;
    runDetached<std::set<QString>>(
        this, false,
        [paths = std::move(paths), exists]() {
            std::set<QString> missing;
            for (const QString& path : paths)
                if (!(exists ? exists(path) : QFileInfo::exists(path))) missing.insert(path);
            return missing;
        },
        [self, done = std::move(done)](std::set<QString> missing) {
            auto finishLater = [&done] {
                if (done) done();
            };
            // Checked again, since a scan may have started or the store may have gone during the
            // disk check; `done` runs in either case.
            if (!self || missing.empty() || self->m_isScanning) return finishLater();
            DuplicateScanStore& store = *self;
            std::vector<DuplicateGroup> next;
            // Walks the groups as they are now, not as they were when the check began, so edits
            // made meanwhile are kept. Files are matched by path, the one thing the worker was
            // given.
            for (const DuplicateGroup& group : store.m_duplicateGroups) {
                std::vector<DuplicateItem> remaining;
                for (const DuplicateItem& file : group.files)
                    if (!missing.count(file.path)) remaining.push_back(file);
                if (remaining.size() < 2) {
                    store.eraseKeeperEntries(group.id);
                } else if (remaining.size() == group.files.size()) {
                    next.push_back(group);
                } else if (auto pruned = store.prunedGroup(group, std::move(remaining))) {
                    next.push_back(std::move(*pruned));
                }
            }
            // The missing files may belong to groups removed in the meantime; then nothing differs
            // and no save is made.
            if (next != store.m_duplicateGroups) {
                store.setDuplicateGroups(std::move(next));
                store.save();
            }
            finishLater();
        });
}
