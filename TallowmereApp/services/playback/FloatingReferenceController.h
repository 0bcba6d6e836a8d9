// The one floating reference panel of the application: keeps one pinned
// result in view above other windows while the user goes on working. A
// video plays in a player that takes the video's shape, a sound file in a
// small capsule, anything else shows as a pinned preview. Pinning another
// result while the panel is open replaces its content and reshapes it
// (left and top edges kept); closing fades it out and forgets it. A result
// in a cloaked folder is refused while the privacy shield hides those.
//
// The panel's video width follows four presets (remembered for the rest of
// the run, as is the last video's shape) and can be stepped by 80 points;
// a video's real shape, once known, reshapes the panel within 0.42 to 2.6.
// Nothing is stored between runs; a new panel opens centred on the screen.
//
// Every service it and its views use is in `Services`, so tests run it with
// a fake media engine and a fixed screen. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "extract/libraries/MediaStreamProbe.h"
#include "playback/FloatingReferencePanel.h"
#include "playback/VideoPlayerSizePreset.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

class FloatingReferencePanel;
class PlaybackBackend;
class PreviewPlayback;
class PrivacyShieldStore;
class Previews;
class ToastManager;

class FloatingReferenceController : public QObject {
    Q_OBJECT
public:
    struct Services {
        // A media engine for each floating player; null: Qt Multimedia.
        std::function<std::unique_ptr<PlaybackBackend>()> makeBackend;
        // The inline player the floating one takes over from; null: the shared one.
        PreviewPlayback* inlinePlayer = nullptr;
        // Reads a media file's length and picture shape (run off the GUI
        // thread); null: MediaStreamProbe.
        std::function<std::optional<MediaStreamFacts>(const QString& path)> probe;
        // Opens a file in its default application; null: the desktop's.
        std::function<void(const QString& path)> openFile;
        // Shows a file in the file manager; null: FileManagerReveal.
        std::function<void(const QString& path)> revealFile;
        // The usable area of the panel's screen; null: the screen's own
        // (none when there is no screen).
        std::function<std::optional<QRect>()> visibleFrame;
        PrivacyShieldStore* shield = nullptr;  // null: the shared one
        ToastManager* toasts = nullptr;        // null: the shared one
        Previews* previews = nullptr;          // null: the shared one
    };

    static FloatingReferenceController& shared();
    explicit FloatingReferenceController(QObject* parent = nullptr);
    explicit FloatingReferenceController(Services services, QObject* parent = nullptr);
    ~FloatingReferenceController() override;

    // Pins `row`: a new centred panel, or the open one with new content.
    void show(const ResultRow& row);
    // Fades the panel out and forgets it; nothing without a panel.
    void close();
    // Remembers the preset and, with a panel, resizes it to the preset.
    void setPresetSize(VideoPlayerSizePreset preset);
    // Large and theater become standard, compact and standard large.
    void toggleZoom();
    // Grows or shrinks the panel by 80 points of width (320 to 1400).
    void stepSize(bool enlarge);
    // A video's real width ÷ height, reported once known; ignored unless
    // `row` is the pinned video.
    void adjustAspectRatio(double ratio, const ResultRow& row);

    // The size of a video panel for a wanted width, a ratio and the
    // screen's usable height.
    static QSizeF videoTargetSize(double preferredWidth, double aspectRatio, double visibleHeight);
    // `frame` moved inside `visible`: right, then left, then bottom, then top.
    static QRectF keptOnScreen(QRectF frame, const QRectF& visible);
    // The content and minimum sizes of a panel for a row's kind.
    static QSizeF contentSize(FileKind kind, VideoPlayerSizePreset preset, double aspectRatio);
    static QSizeF minimumSize(FileKind kind);
    static constexpr double defaultAspectRatio = 16.0 / 9.0;
    // Registers the symbols the floating views draw (once).
    static void ensureSymbols();

    FloatingReferencePanel* panel() const { return m_panel; }
    const std::optional<ResultRow>& activeRow() const { return m_activeRow; }
    double currentAspectRatio() const { return m_aspectRatio; }
    VideoPlayerSizePreset activeSizePreset() const { return m_preset; }
    // Whether the panel is fading out.
    bool isClosing() const { return m_closing; }

    // The services, resolved.
    std::unique_ptr<PlaybackBackend> makeBackend() const;
    PreviewPlayback& inlinePlayer() const;
    PrivacyShieldStore& shield() const;
    Previews& previews() const;
    // The reader of a media file's facts, safe to run on any thread.
    std::function<std::optional<MediaStreamFacts>(const QString& path)> prober() const;
    void openFile(const QString& path) const;
    void revealFile(const QString& path) const;
    // Collapses the panel to its pill (a frameless panel has no taskbar
    // entry to come back from); a click on the pill or the next pin restores it.
    void miniaturize();
    // The pinned file's name as the panel shows it (masked while the shield
    // masks titles); empty without a pin.
    QString pinnedTitle() const;

Q_SIGNALS:
    void activeRowChanged();
    void activeSizePresetChanged();

private:
    std::optional<QRect> visibleFrame() const;
    double visibleHeight() const;
    QWidget* makeContent(const ResultRow& row);
    void setActiveRow(std::optional<ResultRow> row);

    Services m_services;
    QPointer<FloatingReferencePanel> m_panel;
    std::optional<ResultRow> m_activeRow;
    double m_aspectRatio = defaultAspectRatio;
    VideoPlayerSizePreset m_preset = VideoPlayerSizePreset::standard;
    bool m_closing = false;
    QList<QPointer<FloatingReferencePanel>> m_retired;
};
