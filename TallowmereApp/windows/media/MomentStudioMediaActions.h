// The moment studio's actions on the active clip besides exporting it: copy
// the clip file (a file reference, never its bytes), copy or save the frame
// under the playhead as PNG (the exact frame at full size, decoded off the
// GUI thread), and copy or save the trimmed range as a looping GIF of 12
// frames a second within 480 × 480 (made by the page's exporter, so the
// footer shows its progress and Cancel). Every clipboard write goes through
// SafeClipboard with the privacy shield read when the action starts; files
// are written whole (a temporary file that then replaces the target) on a
// worker. Outcomes are toasts: failures carry the error style and a warning
// symbol, confirmations are announced only (a file name never decides the
// style), and "(transient)" is said only when the copy really carries the
// markers. The actions belong to the page: results that arrive after it has
// gone are dropped, so a late frame never overwrites the clipboard.
// GUI thread; one instance per page (a child of it).
#pragma once

#include "documents/TimelineClip.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class FilePicker;
class Pasteboard;
class PrivacyShieldStore;
class ToastManager;
class VideoExporter;

class MomentStudioMediaActions : public QObject {
    Q_OBJECT
public:
    static constexpr double gifFramesPerSecond = 12;
    static constexpr int gifMaxWidth = 480;

    // Null members: the general pasteboard, the shared shield, the shared presenter, the desktop's panels.
    struct Services {
        Pasteboard* pasteboard = nullptr;
        const PrivacyShieldStore* shield = nullptr;
        ToastManager* toasts = nullptr;
        FilePicker* picker = nullptr;
    };

    MomentStudioMediaActions(VideoExporter& exporter, Services services, QObject* parent = nullptr);
    ~MomentStudioMediaActions() override;

    // Without an active clip each does nothing and says nothing.
    void copyClipFileToClipboard(const std::optional<TimelineClip>& clip);
    void copyCurrentFrameToClipboard(const std::optional<TimelineClip>& clip, double currentTime);
    void saveCurrentFrameToDisk(const std::optional<TimelineClip>& clip, double currentTime, const QString& exportDestination);
    // Also nothing while the exporter is busy.
    void copyClipAsGIF(const std::optional<TimelineClip>& clip, double start, double end);
    void saveClipAsGIF(const std::optional<TimelineClip>& clip, double start, double end, const QString& exportDestination);

    // Actions started and not yet reported (tests wait for 0).
    int pending() const { return m_pending; }

Q_SIGNALS:
    // One action has reported its outcome (toast or announcement).
    void actionFinished();

private:
    struct Grab;
    bool markersWritten(bool shieldActive) const;
    bool shieldActive() const;
    void grabFrame(const QString& path, double seconds, std::function<void(const Grab&)> done);
    void writeFile(const QByteArray& bytes, const QString& path, std::function<void(const QString& error)> done);
    void confirm(const QString& message, const QString& quoted, const QString& icon);
    void fail(const QString& message, const QString& icon = QStringLiteral("exclamationmark.triangle"));
    void info(const QString& message, const QString& icon);
    void begin() { ++m_pending; }
    void end();
    ToastManager& toasts();
    FilePicker& picker();
    const PrivacyShieldStore& shield() const;

    VideoExporter& m_exporter;
    Services m_services;
    int m_pending = 0;
};
