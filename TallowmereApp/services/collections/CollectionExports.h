// How a collection leaves the application: as a Final Cut Pro XML or a CMX
// 3600 EDL timeline (one file chosen in a save dialog, written atomically on
// a worker thread), and as a batch of rendered MP4 clips, one per video
// moment, into a chosen folder, one clip after another, with the banner's
// state (status line, progress) and a Cancel. While a batch runs the export
// menu is closed to a second batch, so one run owns the banner and the
// exporter. Every outcome is one toast. One instance per drawer; GUI thread.
#pragma once

#include "collections/CollectionRecords.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class ClipExporter;
class CollectionsStore;
class FilePicker;
class PrivacyShieldStore;
class SecretVaultManager;
class ToastManager;

struct CollectionExportServices {
    CollectionsStore* store = nullptr;     // null: the shared one
    PrivacyShieldStore* shield = nullptr;  // null: the shared one
    SecretVaultManager* vault = nullptr;   // null: the shared one
    ToastManager* toasts = nullptr;        // null: the shared one
    FilePicker* picker = nullptr;          // null: the desktop's dialogs
    std::function<std::unique_ptr<ClipExporter>()> makeExporter;  // null: VideoClipExporter (the clip exporter)
    std::function<void(const QString&)> suppress;  // null: SafeSpecManager for 30 s
    std::function<bool(const QString&)> exists;    // null: a file is there
};

class CollectionExports : public QObject {
    Q_OBJECT
public:
    using Services = CollectionExportServices;
    enum class Timeline { fcpxml, edl };

    explicit CollectionExports(Services services = {}, QObject* parent = nullptr);
    ~CollectionExports() override;

    void exportTimeline(const ProjectCollection& collection, Timeline format);
    void exportAllVideos(const ProjectCollection& collection);
    void cancelBatch();

    bool isExportingBatch() const { return m_isExporting; }
    double batchExportProgress() const { return m_progress; }
    const QString& batchExportStatus() const { return m_status; }
    // "33%": the whole percent of the progress.
    QString percentText() const;
    // The export menu's label and whether it may start anything now.
    static QString menuTitle(qsizetype clipCount);
    bool menuEnabled() const { return !m_batch; }
    // Whether the menu offers the clip batch (a visible video is among the clips).
    static bool offersClips(const std::vector<CollectionItem>& exportableClips);

    // The clip's range: from m − 2 (not below 0) to the end or m + 3.
    static std::pair<double, double> clipBounds(double moment, std::optional<double> momentEnd);
    // "<base>_clip_<s>s_<e>s.mp4", then "_(k)" while the name is taken in the
    // folder or was given earlier in this run.
    static QString clipFileName(const QString& sourcePath, double start, double end, const QString& folder,
                                const QSet<QString>& given, const std::function<bool(const QString&)>& exists);

Q_SIGNALS:
    // The banner's state changed.
    void batchChanged();
    // A timeline file was written or failed (tests wait for it).
    void timelineFinished();

private:
    struct Batch;
    void nextClip();
    void finishBatch();
    ToastManager& toasts() const;
    FilePicker& picker() const;

    Services m_services;
    bool m_isExporting = false;
    double m_progress = 0;
    QString m_status;
    std::shared_ptr<Batch> m_batch;
    std::unique_ptr<ClipExporter> m_currentExporter;
};
