// The one object through which clips, reels and animated pictures are made.
// Each screen that exports owns one; it runs one export at a time, reports
// progress and outcome through `status` (statusChanged only when the value
// changes), and can be stopped with cancel() or reset(). Media facts,
// loudness measurement, encoding and publication run on the global thread
// pool; their results come back to the exporter's thread and are applied
// only while their run is current (the run generation). GUI thread.
#pragma once

#include "documents/TimelineClip.h"
#include "media/ExportNames.h"
#include "media/ExportTypes.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ClipExportSession;
struct ClipExportRequest;

class VideoExporter : public QObject {
    Q_OBJECT
public:
    explicit VideoExporter(QObject* parent = nullptr);
    // Stops what still runs: a session left writing for nobody would only waste the machine.
    ~VideoExporter() override;

    const ExportStatus& status() const { return m_status; }
    bool isBusy() const { return m_status.isBusy(); }
    qint64 exportGeneration() const { return m_generation; }
    bool isCancelled() const { return m_cancelled; }
    bool hasActiveSession() const { return m_session != nullptr; }
    bool hasProgressTimer() const { return m_progressTimer.isActive(); }
    bool hasActiveAnalysis() const { return m_analysisCancel != nullptr; }
    bool hasActiveGifTask() const { return m_gifCancel != nullptr; }

    struct Segment {
        QString source;
        double start = 0;
        double end = 0;
        QString destination;
        ExportQuality quality = ExportQuality::highQuality;
        AspectCropMode framing = AspectCropMode::original;
        std::optional<QString> caption;
        bool normalizeAudio = false;
        // The user agreed to replace what is at `destination` (a save panel's
        // Replace): the finished file takes its place in one rename, and no
        // " (n)" name is chosen. A source file is never replaced.
        bool replaceExisting = false;
    };
    // Writes one stretch of one file (the outcome is `status`; runFinished
    // when the run is over). False, and nothing changes, while busy.
    bool exportSegment(const Segment& segment);

    // Writes the clips end to end into one file. False, and nothing
    // changes, while busy or for no clips. `replaceExisting` as for a segment.
    bool exportReel(const QList<TimelineClip>& clips, const QString& destination, ExportQuality quality,
                    AspectCropMode framing, const std::optional<QString>& caption, bool normalizeAudio,
                    bool replaceExisting = false);

    // The result of an animated picture: the GIF's bytes, or an error code
    // (409 busy, 500, 501, 502, or -1 for cancelled) with its message.
    struct GifResult {
        QByteArray data;
        int errorCode = 0;
        QString message;
        bool cancelled() const { return errorCode == -1; }
    };
    // `done` is called once on this thread: at once for 409, else when the run ends.
    void generateGIF(const QString& source, double start, double end, double fps, int maxWidth,
                     std::function<void(const GifResult&)> done);

    // Stops whatever runs; a busy status becomes cancelled.
    void cancel();
    // Stops whatever runs (the session too) and sets idle.
    void reset();

    static QString defaultDestination(const QString& source, double start, double end, const QString& folder,
                                      std::optional<ExportQuality> quality) {
        return ExportNames::defaultDestination(source, start, end, folder, quality);
    }
    static QString defaultReelDestination(const QString& name, const QString& folder,
                                          std::optional<ExportQuality> quality) {
        return ExportNames::defaultReelDestination(name, folder, quality);
    }

    // The clip stretch actually exported of [start, end) in a file of `duration` s.
    struct Stretch {
        double start = 0;
        double end = 0;
    };
    static std::optional<Stretch> correctedStretch(double start, double end, double duration);

    // Tests point the scratch folder elsewhere (empty: the application's).
    void setScratchFolder(const QString& folder) { m_scratchFolder = folder; }

    // Message texts of the run.
    static inline const QString reencodeToast = QStringLiteral("Re-encoding to apply framing, caption, or audio level adjustments.");
    static inline const QString reencodeIcon = QStringLiteral("wand.and.stars");
    static inline const QString fallbackToast = QStringLiteral("Lossless cut incompatible; re-encoding clip...");
    static inline const QString fallbackIcon = QStringLiteral("arrow.triangle.2.circlepath");

Q_SIGNALS:
    void statusChanged(const ExportStatus& status);
    // A notice for the screen's toast ("wand.and.stars", ...).
    void toastRequested(const QString& message, const QString& icon);
    // An export call has ended (also a stale one, whose status was set by whoever stopped it).
    void runFinished();

private:
    struct Plan;
    void setStatus(const ExportStatus& status);
    // Starts a run: generation, flag, preparing.
    qint64 beginRun();
    // The run check after a wait: false when the run must stop (status set when cancelled).
    bool runStillCurrent(qint64 generation);
    void endRun() { Q_EMIT runFinished(); }

    void continueSegment(std::shared_ptr<Plan> plan);
    void measureThen(std::shared_ptr<Plan> plan, std::function<void()> next);
    void performExport(std::shared_ptr<Plan> plan, ExportQuality quality, bool fallback);
    void settleOutcome(std::shared_ptr<Plan> plan, ExportQuality quality, bool fallback, const struct ExportOutcome& outcome);
    void stopWork(bool cancelSession);

    ExportStatus m_status;
    qint64 m_generation = 0;
    bool m_cancelled = false;
    std::shared_ptr<ClipExportSession> m_session;
    std::shared_ptr<std::atomic<bool>> m_analysisCancel;
    std::shared_ptr<std::atomic<bool>> m_gifCancel;
    QTimer m_progressTimer;
    QString m_scratchFolder;
};
