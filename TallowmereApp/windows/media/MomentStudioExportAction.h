// The moment studio's export action: the staged clips go out one file each
// (a batch into a folder), as one file chosen in a save panel, or joined into
// one highlight reel, always through the page's VideoExporter. It chooses the
// destination (the plan: assembly mode × Save As × number of clips → panel
// and destination), takes one snapshot of the export settings, awaits each
// export (the exporter's runFinished) and then reads its status, records what
// was written (the page state's records) and reports the outcome by toasts.
//
// A file chosen in the save panel that already exists was confirmed there
// (the panel's Replace): that choice goes to the exporter before anything is
// encoded, and the finished file then takes the old one's place in one
// rename. Nothing else is ever overwritten: default destinations are free
// names. The encoding itself runs off the GUI thread in the exporter; the
// file-system questions (free names, whether a chosen file is there, whether
// an exported file still is) go to a worker as well. GUI thread; one instance
// per page.
#pragma once

#include "collections/FilePicker.h"
#include "documents/TimelineClip.h"
#include "media/MomentStudioExportMath.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class MomentStudioState;
class ToastManager;
class VideoExporter;

// What the action reads of the page when it starts.
struct MomentStudioExportInput {
    QList<TimelineClip> stagedClips;  // with the active clip's trim written back
    bool stitchedReel = false;
    MomentStudioMath::StudioExportSettings settings;
    QString sequenceName = QStringLiteral("Highlight Reel");
    QString exportDestination;  // the export folder
};

class MomentStudioExportAction : public QObject {
    Q_OBJECT
public:
    enum class Task { none, reel, singleClip, batch };
    enum class Panel { none, saveFile, chooseFolder };

    // Where an export goes before any panel is shown.
    struct Plan {
        Task task = Task::none;
        Panel panel = Panel::none;
        QString destination;        // the export folder (a reel's free name is found when it starts); empty when a panel chooses
        FilePickerRequest request;  // for the panel
    };
    // The table of the export action; touches no file system (a save panel's
    // proposed name is left to proposeSaveLocation).
    static Plan plan(const MomentStudioExportInput& input, bool saveAs);
    // A save panel's request with its proposed name: the last component of
    // the destination the export would take without a panel (a free name,
    // " (n)" when taken). When the export folder is gone, the panel starts in
    // the nearest folder above it that is still there (the home folder at
    // worst), the name is the free one there, and the panel's title says the
    // folder is no longer there. Touches the file system: any thread but the GUI's.
    static FilePickerRequest proposeSaveLocation(const MomentStudioExportInput& input, FilePickerRequest request);
    // The one file type a save panel offers for a quality.
    static QStringList saveFilters(ExportQuality quality);
    static QString saveSuffix(ExportQuality quality);

    // What the page's state holds now, for the plan and the export.
    static MomentStudioExportInput inputFrom(const MomentStudioState& state);
    static MomentStudioMath::StudioExportSettings settingsOf(const MomentStudioState& state);
    // The share match over the page's records and settings, given whether a file is there.
    static std::optional<QString> matchingShareExportURL(const MomentStudioState& state,
                                                         const std::function<bool(const QString&)>& fileExists);

    // `state` (with its exporter) outlives the action; `picker` null: the
    // desktop's panels; `toasts` null: the shared presenter.
    MomentStudioExportAction(MomentStudioState& state, FilePicker* picker = nullptr, ToastManager* toasts = nullptr,
                             QObject* parent = nullptr);
    ~MomentStudioExportAction() override;

    // Writes the active clip's trim back first and reads the settings.
    // Ignored (Task::none) with no clips, a busy exporter, a task already
    // running or a panel open, and when the folder panel is dismissed.
    // Otherwise returns once the task is under way (its snapshot taken; the
    // first export starts when a worker has found its destination) — or, for
    // a save panel, once a worker is finding the panel's proposed name: the
    // panel opens when that is back, and dismissing it ends the task quietly.
    Task perform(bool saveAs);

    // The state's share resolver: the match as far as the last file checks
    // know (a file never checked counts as absent). Each answer asks a worker
    // whether the candidate file is there; when that changes the answer, the
    // state reports Field::shareExportMatch.
    std::optional<QString> shareMatch();

    // The settings snapshot of the running task (tests check it is kept).
    const std::optional<MomentStudioMath::ExportSettingsSignature>& runningSnapshot() const { return m_snapshot; }
    bool isRunning() const { return m_snapshot.has_value(); }
    // A panel is being prepared or is open.
    bool isChoosing() const { return m_choosing; }

Q_SIGNALS:
    // The records changed (the footer's Reveal Export, the share match).
    void recordsChanged();
    // A task has ended and reported.
    void taskFinished();

private:
    struct Batch;
    // Takes the snapshot and starts the task once a worker has settled the
    // destination; false when the exporter or another task is busy.
    bool begin(Task task, const QString& destination, bool fromPanel, const MomentStudioExportInput& input);
    void startReel(const QList<TimelineClip>& clips, const QString& destination, bool replace,
                   const MomentStudioMath::StudioExportSettings& settings);
    void startSingle(const TimelineClip& clip, const QString& destination, bool replace,
                     const MomentStudioMath::StudioExportSettings& settings);
    void runBatchStep(std::shared_ptr<Batch> batch);
    void exportBatchClip(std::shared_ptr<Batch> batch, const TimelineClip& clip,
                         const MomentStudioMath::ExportSettingsSignature& snapshot, const QString& destination);
    void finishBatch(std::shared_ptr<Batch> batch);
    // Calls `then` once the export call that `start` makes has ended (at once
    // when the exporter refused it).
    void awaitRun(const std::function<bool()>& start, std::function<void()> then);
    // Ends a clip or reel run by the exporter's status: on success the last
    // export, the run's own record (`recordArtifact`) and the report.
    void finishRun(const std::function<void(const QString& written)>& recordArtifact);
    void reportWritten(const QString& path);
    void reportFailed(const QString& message);
    void reportCancelled();
    void finishTask();
    ToastManager& toasts();

    MomentStudioState& m_state;
    VideoExporter& m_exporter;
    FilePicker* m_picker;
    QPointer<ToastManager> m_toasts;
    void checkPresence(const QString& path);

    std::optional<MomentStudioMath::ExportSettingsSignature> m_snapshot;
    bool m_choosing = false;
    QHash<QString, bool> m_presence;  // exported files found (true) or missing (false) by the worker
    QHash<QString, bool> m_presenceChecks;  // asked, not answered yet: asked again meanwhile
};
