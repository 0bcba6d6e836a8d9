// MomentStudioExportAction: see MomentStudioExportAction.h.
#include "media/MomentStudioExportAction.h"

#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "Platform/StringTable.h"
#include "components/OffGuiThread.h"
#include "components/ToastManager.h"
#include "media/MomentStudioState.h"
#include "media/VideoExporter.h"
#include "Platform/AppPaths.h"

#include <QDir>

using namespace MomentStudioMath;

namespace {

const QString checkIcon = QStringLiteral("checkmark.circle.fill");
const QString triangleIcon = QStringLiteral("exclamationmark.triangle");
const QString crossIcon = QStringLiteral("xmark.circle");

// A clip whose URL isn't a local file keeps its full URL text as the source, so the exporter gets
// something to name in its failure rather than an empty path.
QString localPath(const QUrl& url) { return url.isLocalFile() ? url.toLocalFile() : url.toString(); }

// A chosen file that is already there was confirmed in the panel (Replace).
bool chosenToReplace(const QString& path) {
    // A folder or a missing entry gives false, so the replace flag is set for a regular file
    // alone.
    return FileSystem::entryType(path) == FileSystem::EntryType::regularFile;
}

// One clip's export request with the run's snapshot.
VideoExporter::Segment segmentFor(const TimelineClip& clip, const QString& destination, const ExportSettingsSignature& snapshot,
                                  bool replace) {
    // The source and the trim come from the clip, and the encoding choices come from the snapshot.
    // Clips of one batch therefore share the same settings, even if the page's controls change
    // between two of them.
    VideoExporter::Segment segment;
    segment.source = localPath(clip.fileURL);
    segment.start = clip.startTime;
    segment.end = clip.endTime;
    segment.destination = destination;
    segment.quality = snapshot.quality;
    segment.framing = snapshot.aspectCrop;
    segment.caption = snapshot.captionText;
    segment.normalizeAudio = snapshot.normalizeAudio;
    segment.replaceExisting = replace;
    return segment;
}

} // namespace

// The progress of one batch, kept alive by the shared pointer that each step hands to the next
// through its callbacks. `next` is the index of the clip to start next and moves on before that
// clip is exported, so a failed clip is not tried again.
struct MomentStudioExportAction::Batch {
    QList<TimelineClip> clips;
    QString folder;
    MomentStudioMath::StudioExportSettings settings;
    int next = 0;
    int exported = 0;
    QList<ExportFailure> failures;
    bool cancelled = false;
    // Artifacts gather here by clip id and reach the page's state in finishBatch, so the records
    // change once per batch and not after each clip.
    QHash<QUuid, ExportedArtifact> collected;
    std::optional<QString> latest;
};

QStringList MomentStudioExportAction::saveFilters(ExportQuality quality) {
    switch (quality) {
    case ExportQuality::proRes: return {StringTable::localized(QStringLiteral("QuickTime movie (*.mov)"))};
    case ExportQuality::audioOnly: return {StringTable::localized(QStringLiteral("MPEG-4 audio (*.m4a)"))};
    default: return {StringTable::localized(QStringLiteral("MPEG-4 movie (*.mp4)"))};
    }
}

// Has to agree with saveFilters case by case: the panel offers one file type, and this suffix is
// the one that goes with it. Qualities without a case of their own are mp4 in both.
QString MomentStudioExportAction::saveSuffix(ExportQuality quality) {
    switch (quality) {
    case ExportQuality::proRes: return QStringLiteral("mov");
    case ExportQuality::audioOnly: return QStringLiteral("m4a");
    default: return QStringLiteral("mp4");
    }
}

// The reel is decided first, so the number of clips doesn't matter to it. For separate clips, Save
// As with one clip gives singleClip and a save panel, while Save As with three gives a batch and a
// folder panel. With no clips the default plan comes back, with Task::none.
MomentStudioExportAction::Plan MomentStudioExportAction::plan(const MomentStudioExportInput& input, bool saveAs) {
    Plan plan;
    if (input.stagedClips.isEmpty()) return plan;
    const ExportQuality quality = input.settings.quality;
    // The save panel's name is found later, off the GUI thread (proposeSaveLocation).
    const auto saveRequest = [&] {
        FilePickerRequest request;
        request.nameFilters = saveFilters(quality);
        request.defaultSuffix = saveSuffix(quality);
        request.directory = input.exportDestination;
        return request;
    };
    if (input.stitchedReel) {
        plan.task = Task::reel;
        if (saveAs) {
            plan.panel = Panel::saveFile;
            plan.request = saveRequest();
        } else {
            plan.destination = input.exportDestination;
        }
        return plan;
    }
    // Without Save As even a single clip goes out as a batch of one, since the destination is then
    // a folder and the file name is found per clip.
    if (!saveAs) {
        plan.task = Task::batch;
        plan.destination = input.exportDestination;
        return plan;
    }
    if (input.stagedClips.size() == 1) {
        plan.task = Task::singleClip;
        plan.panel = Panel::saveFile;
        plan.request = saveRequest();
        return plan;
    }
    plan.task = Task::batch;
    plan.panel = Panel::chooseFolder;
    plan.request.prompt = StringTable::localized(QStringLiteral("Export Here"));
    plan.request.directory = input.exportDestination;
    return plan;
}

FilePickerRequest MomentStudioExportAction::proposeSaveLocation(const MomentStudioExportInput& input, FilePickerRequest request) {
    if (input.stagedClips.isEmpty()) return request;
    QString folder = input.exportDestination;
    if (!folder.isEmpty() && FileSystem::entryType(folder) != FileSystem::EntryType::folder) {
        // The export folder is gone (or is no folder now): the panel starts in
        // the nearest folder above it that is still there, the home folder at
        // worst, and its title says why.
        QString above = PathText::standardized(folder);
        // Climbs one level per round. With "/a/b/c" where only "/a" is left, it tries "/a/b" and
        // stops at "/a". A slash at index 0, or none at all, gives "/", which ends the loop
        // without asking the file system.
        while (!above.isEmpty() && above != QLatin1String("/") &&
               FileSystem::entryType(above) != FileSystem::EntryType::folder) {
            const qsizetype slash = above.lastIndexOf(QLatin1Char('/'));
            above = slash <= 0 ? QStringLiteral("/") : above.left(slash);
        }
        // Reaching the root means that no folder below it was left, and the home folder is a more
        // useful place to start than "/".
        if (above.isEmpty() || above == QLatin1String("/")) above = AppPaths::home();
        request.message = StringTable::formatted(
            QStringLiteral("The export folder \u201C%@\u201D is no longer there. Choose where to save."),
            {PathText::lastComponent(folder)});
        // The name search below has to look in the folder where the panel will open; a name that
        // is free in the lost folder could be taken here.
        folder = above;
        request.directory = above;
    }
    const ExportQuality quality = input.settings.quality;
    // The name the export would take there without a panel: a free one, " (n)" when taken.
    QString proposed;
    if (input.stitchedReel) {
        proposed = VideoExporter::defaultReelDestination(input.sequenceName, folder, quality);
    } else {
        const TimelineClip& clip = input.stagedClips.first();
        proposed = VideoExporter::defaultDestination(localPath(clip.fileURL), clip.startTime, clip.endTime, folder, quality);
    }
    // The folder already travels in request.directory, so just the file name is handed on.
    request.suggestedName = PathText::lastComponent(proposed);
    return request;
}

StudioExportSettings MomentStudioExportAction::settingsOf(const MomentStudioState& state) {
    StudioExportSettings settings;
    settings.quality = state.exportQuality();
    settings.aspectCrop = state.aspectCrop();
    settings.burnInCaptions = state.burnInCaptions();
    settings.captionText = state.captionText();
    settings.normalizeAudio = state.normalizeAudio();
    settings.stitchedReel = state.batchMode() == BatchAssemblyMode::stitchedReel;
    return settings;
}

MomentStudioExportInput MomentStudioExportAction::inputFrom(const MomentStudioState& state) {
    MomentStudioExportInput input;
    input.stagedClips = state.stagedClips();
    input.settings = settingsOf(state);
    input.stitchedReel = input.settings.stitchedReel;
    input.sequenceName = state.sequenceName();
    input.exportDestination = state.exportDestination();
    return input;
}

std::optional<QString> MomentStudioExportAction::matchingShareExportURL(const MomentStudioState& state,
                                                                       const std::function<bool(const QString&)>& fileExists) {
    ShareMatchInput input;
    const StudioExportSettings settings = settingsOf(state);
    input.stitchedReel = settings.stitchedReel;
    input.stagedClips = state.stagedClips();
    input.activeClipIndex = state.activeClipIndex();
    input.clipArtifacts = state.exportedClipArtifacts();
    input.lastReelArtifact = state.lastReelArtifact();
    input.current = currentSignature(settings);
    return MomentStudioMath::matchingShareExportURL(input, fileExists);
}

// Answers at once from m_presence, because this runs on the GUI thread. `asked` keeps the last
// path the matcher enquired about, and that one is checked afresh even when its answer is known,
// since the file may have been deleted or put back since.
std::optional<QString> MomentStudioExportAction::shareMatch() {
    std::optional<QString> asked;
    const std::optional<QString> match = matchingShareExportURL(m_state, [this, &asked](const QString& path) {
        asked = path;
        return m_presence.value(path, false);
    });
    if (asked) checkPresence(*asked);
    return match;
}

void MomentStudioExportAction::checkPresence(const QString& path) {
    // Asked again while a check runs: that check may have looked before the
    // change, so one more follows it.
    const auto pending = m_presenceChecks.find(path);
    if (pending != m_presenceChecks.end()) {
        *pending = true;
        return;
    }
    // The value under a path means "look again": false while a plain check runs, true once another
    // request has come in during it. At most one worker check per path is therefore under way.
    m_presenceChecks.insert(path, false);
    OffGuiThread::run<bool>(
        this, [path] { return FileSystem::entryType(path) != FileSystem::EntryType::missing; },
        [this, path](bool present) {
            // The entry has to be taken out before checkPresence is called again below; with it
            // still there, that call would just mark it and start no check.
            const bool again = m_presenceChecks.take(path);
            const auto known = m_presence.constFind(path);
            // A first answer counts as a change even when the file is missing. After that, an
            // equal answer stays silent, which ends the circle of report, new shareMatch and new
            // check.
            const bool changed = known == m_presence.constEnd() || *known != present;
            m_presence.insert(path, present);
            if (again) checkPresence(path);
            if (changed) m_state.noteShareExportMatchChanged();
        });
}

MomentStudioExportAction::MomentStudioExportAction(MomentStudioState& state, FilePicker* picker, ToastManager* toasts,
                                                   QObject* parent)
    : QObject(parent), m_state(state), m_exporter(state.exporter()), m_picker(picker), m_toasts(toasts) {
    // The exporter's own notices ("Re-encoding to apply framing…") reach the user here.
    connect(&m_exporter, &VideoExporter::toastRequested, this,
            [this](const QString& message, const QString& icon) { this->toasts().show(message, icon); });
}

MomentStudioExportAction::~MomentStudioExportAction() = default;

// The pointer is weak, so if the presenter passed in has been destroyed by the time a worker or an
// export reports, the toast goes to the shared one.
ToastManager& MomentStudioExportAction::toasts() { return m_toasts ? *m_toasts : ToastManager::shared(); }

MomentStudioExportAction::Task MomentStudioExportAction::perform(bool saveAs) {
    // Has to come before inputFrom, which copies the staged clips: otherwise the export would use
    // the active clip's trim from before the latest drag.
    m_state.syncActiveClipTimes();
    const MomentStudioExportInput input = inputFrom(m_state);
    if (input.stagedClips.isEmpty() || m_exporter.isBusy() || isRunning() || m_choosing) return Task::none;
    // The snapshot: the same four values go to the exporter and into the
    // artifacts; the settings are read now, before any panel.
    const Plan chosen = plan(input, saveAs);
    if (chosen.panel == Panel::saveFile) {
        // The proposed free name is found on a worker; the panel opens when it is back.
        m_choosing = true;
        // m_choosing is set before the worker starts and cleared on each way out of the callback,
        // so a second perform() is refused both while the name is being found and while the panel
        // is up. A way out that left it set would block later exports.
        OffGuiThread::run<FilePickerRequest>(
            this, [input, request = chosen.request] { return proposeSaveLocation(input, request); },
            [this, input, task = chosen.task](FilePickerRequest request) {
                // Something else took the exporter meanwhile (a GIF), or the
                // page has left the screen: no panel.
                if (m_exporter.isBusy() || !m_state.isPageShown()) {
                    m_choosing = false;
                    return;
                }
                FilePicker& picker = m_picker ? *m_picker : FilePicker::system();
                const std::optional<QString> path = picker.chooseSaveLocation(request);
                m_choosing = false;
                if (!path || path->isEmpty()) return;
                // The input was copied before the panel was prepared, so changes to the stage or
                // the settings made since then don't reach this export. The true marks a path from
                // the save panel, which lets begin look for a file to replace.
                begin(task, *path, true, input);
            });
        // Returned before the panel opens, so the caller can't tell from this value whether the
        // user will go on to dismiss it.
        return chosen.task;
    }
    QString destination = chosen.destination;
    if (chosen.panel == Panel::chooseFolder) {
        FilePicker& picker = m_picker ? *m_picker : FilePicker::system();
        m_choosing = true;
        const std::optional<QString> folder = picker.chooseFolder(chosen.request);
        m_choosing = false;
        if (!folder || folder->isEmpty()) return Task::none;
        destination = *folder;
    }
    // fromPanel is false even after the folder panel: the user confirmed a folder, not a file, so
    // clips get free names in it and replace nothing.
    return begin(chosen.task, destination, false, input) ? chosen.task : Task::none;
}

bool MomentStudioExportAction::begin(Task task, const QString& destination, bool fromPanel, const MomentStudioExportInput& input) {
    // A panel is modal: an export may have started meanwhile.
    if (m_exporter.isBusy() || isRunning()) return false;
    const StudioExportSettings settings = input.settings;
    // The snapshot is taken now; the worker finds the reel's free name or
    // whether the chosen file is there (the panel's Replace), then the task starts.
    m_snapshot = currentSignature(settings);
    struct Target {
        QString destination;
        bool replace = false;
    };
    const QString sequenceName = input.sequenceName;
    const ExportQuality quality = settings.quality;
    OffGuiThread::run<Target>(
        this,
        [task, fromPanel, destination, sequenceName, quality] {
            Target target{destination, false};
            if (task == Task::reel && !fromPanel)
                target.destination = VideoExporter::defaultReelDestination(sequenceName, destination, quality);
            else if (fromPanel)
                target.replace = chosenToReplace(destination);
            return target;
        },
        [this, task, clips = input.stagedClips, settings](Target target) {
            switch (task) {
            case Task::reel: startReel(clips, target.destination, target.replace, settings); break;
            case Task::singleClip: startSingle(clips.first(), target.destination, target.replace, settings); break;
            case Task::batch: {
                auto batch = std::make_shared<Batch>();
                batch->clips = clips;
                batch->folder = target.destination;
                batch->settings = settings;
                runBatchStep(batch);
                break;
            }
            case Task::none: break;
            }
        });
    return true;
}

// The connection is made before `start` is called, so a run that ends inside that call is still
// caught. The handler has to cut its own connection, which doesn't exist yet when the lambda is
// built, so both share it through a pointer.
void MomentStudioExportAction::awaitRun(const std::function<bool()>& start, std::function<void()> then) {
    // runFinished may come during the call itself (a failure found at once).
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto pending = std::make_shared<std::function<void()>>(std::move(then));
    *connection = connect(&m_exporter, &VideoExporter::runFinished, this, [connection, pending] {
        QObject::disconnect(*connection);
        if (*pending) {
            // `then` is moved out and cleared before it runs, so it runs once at most: if the run
            // has already ended inside `start`, the refusal branch below finds it empty. Cutting
            // the connection first keeps a later run from ending up here.
            const auto next = std::move(*pending);
            *pending = nullptr;
            next();
        }
    });
    if (!start()) {
        // Refused (busy): no run ends; the call counts as neither done nor failed.
        QObject::disconnect(*connection);
        if (*pending) {
            const auto next = std::move(*pending);
            *pending = nullptr;
            // A refused call has to go on as well, because `then` is what leads to finishTask or
            // to the batch's next clip; without it the snapshot would stay set and later exports
            // would be turned away.
            next();
        }
    }
}

void MomentStudioExportAction::startReel(const QList<TimelineClip>& clips, const QString& destination, bool replace,
                                         const StudioExportSettings& settings) {
    const ExportSettingsSignature snapshot = currentSignature(settings);
    // Taken from the same list that goes to the exporter, before the run starts, so the record
    // describes the clips in the file even if the stage is changed during encoding.
    const QString signature = reelSignature(clips);
    m_snapshot = snapshot;
    awaitRun(
        [this, clips, destination, replace, snapshot] {
            return m_exporter.exportReel(clips, destination, snapshot.quality, snapshot.aspectCrop, snapshot.captionText,
                                         snapshot.normalizeAudio, replace);
        },
        [this, snapshot, signature] {
            // finishRun calls this lambda before it returns, so capturing by reference is sound
            // here. The outer lambda runs later and has to hold copies.
            finishRun([&](const QString& written) {
                ExportedArtifact artifact;
                artifact.url = QUrl::fromLocalFile(written);
                artifact.isReel = true;
                artifact.reelSignature = signature;
                artifact.settings = snapshot;
                m_state.setLastReelArtifact(artifact);
            });
        });
}

void MomentStudioExportAction::startSingle(const TimelineClip& clip, const QString& destination, bool replace,
                                           const StudioExportSettings& settings) {
    const ExportSettingsSignature snapshot = currentSignature(settings);
    m_snapshot = snapshot;
    awaitRun(
        [this, clip, destination, replace, snapshot] {
            return m_exporter.exportSegment(segmentFor(clip, destination, snapshot, replace));
        },
        [this, clip, snapshot] {
            finishRun([&](const QString& written) {
                // The trim is recorded as exported, from the clip's copy, so a later change to the
                // staged clip can be told apart from what the file holds.
                m_state.setExportedClipArtifact(clip.id, ExportedArtifact{QUrl::fromLocalFile(written), clip.id,
                                                                          clip.startTime, clip.endTime, false, std::nullopt, snapshot});
            });
        });
}

// Runs once per clip and once more to end. With three clips, `next` is 0, 1 and 2 on the working
// calls and 3 on the fourth, which goes to finishBatch. A cancelled clip ends the batch here,
// while a failed one doesn't stop those after it.
void MomentStudioExportAction::runBatchStep(std::shared_ptr<Batch> batch) {
    if (batch->cancelled || batch->next >= batch->clips.size()) {
        finishBatch(batch);
        return;
    }
    const TimelineClip clip = batch->clips.at(batch->next++);
    // Set for the whole batch: begin fills it before the first step, and finishTask, which clears
    // it, runs after the last.
    const ExportSettingsSignature snapshot = *m_snapshot;
    // The clip's free name is found on a worker.
    const QString source = localPath(clip.fileURL), folder = batch->folder;
    // Each name is looked up just before its own export, when the files of earlier clips are
    // already on disk. Names found for all clips in advance could give two clips with the same
    // source and trim the same file.
    OffGuiThread::run<QString>(
        this,
        [source, clip, folder, quality = snapshot.quality] {
            return VideoExporter::defaultDestination(source, clip.startTime, clip.endTime, folder, quality);
        },
        [this, batch, clip, snapshot](QString destination) { exportBatchClip(batch, clip, snapshot, destination); });
}

void MomentStudioExportAction::exportBatchClip(std::shared_ptr<Batch> batch, const TimelineClip& clip,
                                               const ExportSettingsSignature& snapshot, const QString& destination) {
    awaitRun(
        [this, clip, snapshot, destination] {
            return m_exporter.exportSegment(segmentFor(clip, destination, snapshot, false));
        },
        [this, batch, clip, snapshot] {
            // Has to be read before the next clip starts, because the exporter's status then
            // describes that newer run.
            const ExportStatus status = m_exporter.status();
            switch (status.kind) {
            case ExportStatus::Kind::success:
                ++batch->exported;
                batch->latest = status.outputPath;
                batch->collected.insert(clip.id, ExportedArtifact{QUrl::fromLocalFile(status.outputPath), clip.id, clip.startTime, clip.endTime,
                                                                  false, std::nullopt, snapshot});
                break;
            case ExportStatus::Kind::failed: batch->failures.append({clip.fileName, status.message}); break;
            case ExportStatus::Kind::cancelled: batch->cancelled = true; break;
            default: break;
            }
            // The next clip starts from the event loop, not inside the exporter's signal.
            QMetaObject::invokeMethod(this, [this, batch] { runBatchStep(batch); }, Qt::QueuedConnection);
        });
}

void MomentStudioExportAction::finishBatch(std::shared_ptr<Batch> batch) {
    // `latest` is set by successes alone, so a batch that exported nothing leaves the previous
    // last export in place. A batch cancelled after two of five clips still records those two.
    if (batch->latest) m_state.setLastExportedURL(batch->latest);
    for (auto it = batch->collected.constBegin(); it != batch->collected.constEnd(); ++it)
        m_state.setExportedClipArtifact(it.key(), it.value());
    // Emitted after the records are in the state, so a slot that reads them sees the new values.
    if (batch->latest || !batch->collected.isEmpty()) Q_EMIT recordsChanged();
    if (const std::optional<StudioToastFeedback> feedback = batchExportFeedback(batch->exported, batch->failures, batch->cancelled))
        toasts().show(feedback->message, feedback->icon, feedback->style);
    finishTask();
}

// The artifact is recorded between the last export and the signal, so listeners find both up to
// date. Failure and cancellation leave the records alone, and each outcome still goes on to
// finishTask.
void MomentStudioExportAction::finishRun(const std::function<void(const QString& written)>& recordArtifact) {
    const ExportStatus status = m_exporter.status();
    switch (status.kind) {
    case ExportStatus::Kind::success:
        m_state.setLastExportedURL(status.outputPath);
        recordArtifact(status.outputPath);
        Q_EMIT recordsChanged();
        reportWritten(status.outputPath);
        break;
    case ExportStatus::Kind::failed: reportFailed(status.message); break;
    case ExportStatus::Kind::cancelled: reportCancelled(); break;
    default: break;
    }
    finishTask();
}

void MomentStudioExportAction::reportWritten(const QString& path) {
    // The file's name never decides the toast's style: a name holding
    // "error" must not turn a confirmation into an error.
    const QString message = StringTable::formatted(QStringLiteral("Exported %@"), {PathText::lastComponent(path)});
    // The second text is the same message with an empty name, which gives the presenter the
    // wording without the file name in it.
    toasts().showQuoting(message, StringTable::formatted(QStringLiteral("Exported %@"), {QString()}), checkIcon);
}

void MomentStudioExportAction::reportFailed(const QString& message) {
    toasts().show(StringTable::formatted(QStringLiteral("Export failed: %@"), {message}), triangleIcon, ToastStyle::error);
}

void MomentStudioExportAction::reportCancelled() {
    toasts().show(StringTable::localized(QStringLiteral("Export cancelled")), crossIcon, ToastStyle::info);
}

void MomentStudioExportAction::finishTask() {
    // Cleared before the signal, so a slot that starts another export from taskFinished isn't
    // refused by isRunning().
    m_snapshot.reset();
    Q_EMIT taskFinished();
}
