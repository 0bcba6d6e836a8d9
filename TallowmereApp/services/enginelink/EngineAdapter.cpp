// EngineAdapter: the engine behind the shell's EngineLink.
#include "enginelink/EngineAdapter.h"

#include "engine/IndexSchedule.h"
#include "appcore/AppLog.h"
#include "appcore/LogText.h"
#include "Platform/UserDefaults.h"
#include "opening/Opener.h"
#include "worker/TextModelFiles.h"

namespace {

// Maps by name, not by casting, so the engine's and the shell's enums may list their cases in
// different orders. Without a default branch, a compiler that warns about unhandled enum cases can
// point here when the engine gains an activity.
IndexActivity::Kind activityKind(EngineStatus::Activity::Case kind) {
    using Case = EngineStatus::Activity::Case;
    switch (kind) {
    case Case::indexing: return IndexActivity::Kind::indexing;
    case Case::finishing: return IndexActivity::Kind::finishing;
    case Case::failed: return IndexActivity::Kind::failed;
    case Case::starting: return IndexActivity::Kind::starting;
    case Case::idle: return IndexActivity::Kind::idle;
    case Case::syncing: return IndexActivity::Kind::syncing;
    case Case::upgrading: return IndexActivity::Kind::upgrading;
    }
    // Reached only by a value outside the cases above; without it the function would end without
    // returning a value, which is undefined behaviour.
    return IndexActivity::Kind::starting;
}

// Works like activityKind, but a value outside the listed cases reads as needed.
DownloadState::Phase downloadPhase(ModelDownload::Phase::Case kind) {
    using Case = ModelDownload::Phase::Case;
    switch (kind) {
    case Case::retrying: return DownloadState::Phase::retrying;
    case Case::failed: return DownloadState::Phase::failed;
    case Case::needed: return DownloadState::Phase::needed;
    case Case::downloading: return DownloadState::Phase::downloading;
    case Case::verifying: return DownloadState::Phase::verifying;
    case Case::ready: return DownloadState::Phase::ready;
    }
    return DownloadState::Phase::needed;
}

} // namespace

// Each field is copied by hand, so one added to both records keeps the shell's default until it is
// also assigned here. The constructor's status callback runs this for every status it passes on.
IndexStatus EngineAdapter::indexStatus(const EngineStatus& s) {
    IndexStatus status;
    // The braces fill the activity by position, so these five values must stay in the order
    // IndexActivity takes them.
    status.activity = {activityKind(s.activity.kind), s.activity.done, s.activity.total, s.activity.files,
                       s.activity.message};
    status.files = s.files;
    status.searchable = s.searchable;
    status.vectors = s.vectors;
    status.pending = s.pending;
    status.unfinished = s.unfinished;
    status.failed = s.failed;
    status.skipped = s.skipped;
    status.paused = s.paused;
    status.waitingFor = s.waitingFor;
    status.estimatedSecondsRemaining = s.estimatedSecondsRemaining;
    status.heldUntil = s.heldUntil;
    status.waitingForModel = s.waitingForModel;
    status.missingRoots = s.missingRoots;
    status.unreadableRoots = s.unreadableRoots;
    status.indexDamaged = s.indexDamaged;
    status.code.files = s.code.files;
    status.code.searchable = s.code.searchable;
    status.code.vectors = s.code.vectors;
    status.code.pending = s.code.pending;
    // The engine's optional progress becomes a flag and two numbers. When it is absent the numbers
    // keep IndexStatus's defaults, so they mean something only while the flag is true.
    status.code.indexing = s.code.indexing.has_value();
    if (s.code.indexing) {
        status.code.progressDone = s.code.indexing->done;
        status.code.progressTotal = s.code.indexing->total;
    }
    status.code.missingRoots = s.code.missingRoots;
    status.code.unreadableRoots = s.code.unreadableRoots;
    return status;
}

// Takes plain values, so a state can be built without a ModelDownload. With the reason "disk full"
// and the progress text "3 of 9" the state shows "disk full"; with an empty reason it shows "3 of
// 9".
DownloadState EngineAdapter::downloadState(const ModelDownload::Phase& phase, qint64 received, qint64 total,
                                           std::optional<double> secondsLeft, const QString& progressText) {
    DownloadState state;
    state.phase = downloadPhase(phase.kind);
    state.received = received;
    state.total = total;
    state.secondsLeft = secondsLeft;
    // A retry or failure shows its reason where the progress would be.
    state.progressText = phase.reason.isEmpty() ? progressText : phase.reason;
    return state;
}

// A snapshot of the download at this moment; later progress needs another call.
DownloadState EngineAdapter::downloadState(const ModelDownload& download) {
    return downloadState(download.phase(), download.received(), download.total(), download.secondsLeft(),
                         download.progressText());
}

EngineSettings EngineAdapter::engineSettings(const AppSettings& settings, const QString& helper) {
    EngineSettings values;
    values.indexDirectory = settings.indexDirectory;
    values.modelsDirectory = settings.modelsDirectory;
    values.encoderIdleSeconds = settings.encoderIdleSeconds;
    values.roots = settings.roots;
    values.excludedFolders = settings.excludedFolders;
    values.excludedTypes = settings.excludedTypes;
    values.codeRoots = settings.codeRoots;
    values.codeExcluded = settings.codeExcluded;
    values.codeQuietSeconds = settings.codeQuietSeconds;
    values.helperExecutable = helper;
    // Nothing to download when the sentence encoder came with the
    // installation or the build tree, or is turned off for comparisons;
    // otherwise the model download fetches it into the models folder.
    values.builtInEmbedder = qEnvironmentVariable("FURROW_TEXT_MODEL") == QLatin1String("none")
                             || TextModelFiles::locate().has_value();
    values.developmentWords = developmentWords(UserDefaults::standard());
    return values;
}

QStringList EngineAdapter::developmentWords(const UserDefaults& standard) {
    const std::optional<QString> suite = standard.text(QStringLiteral("defaultsSuite"));
    const std::optional<QString> words = standard.text(QStringLiteral("debugHelperArgs"));
    // Both keys must be present, but the suite's value is not used. The words "--a  --b" give two
    // arguments, as the doubled space adds no empty one; quotes are not interpreted, so an
    // argument cannot contain a space.
    if (!suite || !words) return {};
    return words->split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

EngineAdapter::EngineAdapter(const AppSettings& settings, const QString& helper, EngineHost host) {
    // Must come first: the log is copied into the schedule and called below without a check, and
    // calling an empty std::function throws.
    if (!host.log) host.log = [](const QString& line) { AppLog::shared().write(line); };
    // A missing helper is only logged; the engine is still created, with an empty helper path.
    if (helper.isEmpty()) AppLog::shared().write(QStringLiteral("engine: the indexing helper furrow is missing"));
    std::optional<double> heldUntil;
    if (settings.indexHoursOn) {
        // The schedule reports to the engine once it exists; its first answer
        // (made in its constructor) is handed over at the engine's creation.
        m_schedule = std::make_unique<IndexSchedule>(
            settings.indexHours,
            [this](std::optional<double> until) {
                // While the schedule's constructor runs, m_engine is still null, so that first
                // answer is dropped here and read back through waitsUntil() below.
                if (m_engine) m_engine->setHeldUntil(until);
            },
            host.log);
        heldUntil = m_schedule->waitsUntil();
        // The schedule reports its later changes itself; a launch outside
        // the hours is said here.
        if (heldUntil) host.log(IndexSchedule::waitLine(*heldUntil));
    }
    // The host is moved away here, so nothing after this may use it. The callback looks up
    // onStatus at each status, so the shell can set it after construction; statuses arriving
    // before that are dropped.
    m_engine = std::make_unique<Engine>(
        engineSettings(settings, helper), std::nullopt, heldUntil,
        [this](const EngineStatus& status) {
            if (onStatus) onStatus(indexStatus(status));
        },
        std::move(host));
}

EngineAdapter::~EngineAdapter() {
    // The schedule goes first, so it can never reach a closing engine.
    m_schedule.reset();
    // Left to themselves, the members would go in reverse order of declaration, the engine before
    // the schedule, so both resets are spelled out.
    m_engine.reset();
}

// This and the forwards below use m_engine unchecked: it exists from the end of the constructor
// until the destructor.
void EngineAdapter::start() { m_engine->start(); }
void EngineAdapter::setPaused(bool paused) { m_engine->setPaused(paused); }
void EngineAdapter::setFolders(const QStringList& roots, const QStringList& excluded, const QStringList& excludedTypes) {
    m_engine->setFolders(roots, excluded, excludedTypes);
}
void EngineAdapter::setCodeFolders(const QStringList& roots, const QStringList& excluded) {
    m_engine->setCodeFolders(roots, excluded);
}
void EngineAdapter::volumesChanged() { m_engine->volumesChanged(); }
void EngineAdapter::setBackfillBlocker(const std::optional<QString>& blocker) { m_engine->setBackfillBlocker(blocker); }
// Reaches the same engine setter as the schedule's callback; the adapter does not combine the two
// dates or tell the schedule.
void EngineAdapter::setHeldUntil(const std::optional<double>& date) { m_engine->setHeldUntil(date); }
void EngineAdapter::modelArrived() { m_engine->modelArrived(); }
void EngineAdapter::rescan() { m_engine->rescan(); }
void EngineAdapter::rebuildDamagedIndex(std::function<void(const QString&, const std::optional<QString>&)> done) {
    // The lambda keeps its own copy of the callback, so the caller's may go before the engine
    // answers. An empty callback is allowed, and the outcome is then ignored.
    m_engine->rebuildDamagedIndex([done](const Engine::SetAside& outcome) {
        if (done) done(outcome.keptAs, outcome.error);
    });
}
void EngineAdapter::moveFileInIndex(const QString& from, const QString& to) { m_engine->moveFileInIndex(from, to); }
void EngineAdapter::deleteFileFromIndex(const QString& path) { m_engine->deleteFileFromIndex(path); }

// The one dry-run switch is the opener's; this is its older name.
bool EngineAdapter::dryRun() { return Opener::dryRun(); }
void EngineAdapter::setDryRun(bool on) { Opener::setDryRun(on); }

void EngineAdapter::open(const QString& path, const QString& kind, std::optional<double> location,
                         const std::optional<QString>& excerpt) {
    Opener::shared().open(Opener::rowAt(path, kind, location, excerpt));
}

void EngineAdapter::watchChangedFiles(std::function<void(const QStringList&)> listener)
{
    m_engine->setOnWatchedFilesChanged(std::move(listener));
}

void EngineAdapter::watchIndexMoves(std::function<void(const MovedPaths&)> listener)
{
    m_engine->setOnIndexMovedFiles(std::move(listener));
}

void EngineAdapter::recentFilePaths(int limit, std::function<void(QStringList)> reply)
{
    // The reply gets bare paths in the order of the hits, an empty list when there are none.
    // Unlike the callback of rebuildDamagedIndex it is called unchecked, so it must not be empty.
    m_engine->recentFiles(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, limit, 0, {},
                          [reply = std::move(reply)](std::vector<SearchHit> hits) {
                              QStringList paths;
                              for (const SearchHit& hit : hits) paths << hit.path;
                              reply(paths);
                          });
}
