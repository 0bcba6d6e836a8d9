// The moment studio page's state: the staged clips with their trim ranges,
// the active clip and its preview player, the live trim (in, out, playhead,
// length) and the texts of the trim fields, the preview switches, the export
// settings the inspector edits, the records of what was exported, and the
// page's flags (drawer, drop ring, sheet, focus). It owns the page's one
// exporter. Every operation of the rail, the deck, the trim card and the
// stage is here, as plain code the widgets call; `changed(field)` tells the
// widgets what to redraw, only when a value really changed. The browsing
// window's pages keep one for the whole run, so a page built again finds the
// user's work as it was left; a page of its own (tests) starts from the
// initial values. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "documents/TimelineClip.h"
#include "media/ExportTypes.h"
#include "media/MomentStudioMath.h"
#include "media/MomentStudioPlayer.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VideoExporter;

// The page's focusable text fields.
enum class TrimFieldFocus { start, end, caption, reelName };

// Separate files, or one joined reel.
enum class BatchAssemblyMode { individual, stitchedReel };
namespace BatchAssemblyModes {
const QList<BatchAssemblyMode>& all();
QString rawValue(BatchAssemblyMode mode);  // "Individual", "Highlight Reel"
std::optional<BatchAssemblyMode> fromRawValue(const QString& raw);
} // namespace BatchAssemblyModes

class MomentStudioState : public QObject {
    Q_OBJECT
public:
    enum class Field {
        stagedClips, activeClipIndex, activePlayer, clipThumbnails,
        startTime, endTime, currentTime, totalDuration,
        startInputText, endInputText,
        isLooping, isMuted, isTimelineScrubbing, snapToSpeech, speechBoundaries,
        aspectCrop, burnInCaptions, captionText, normalizeAudio, exportQuality, batchMode, sequenceName,
        exportDestination, exportStatus, lastExportedURL, exportedClipArtifacts, lastReelArtifact,
        showingNLEExportSheet, showInspector, isDropTargeted, hoveredClipID, trimInputNotice, focusedField,
        // The active player's facts (playing, ready, error, picture size) changed.
        playerState,
        // What the share match answers may have changed (an exported file was found or has gone).
        shareExportMatch,
    };
    Q_ENUM(Field)

    // Makes the preview player of one file; none (the default) leaves the page without a player.
    using PlayerFactory = std::function<std::unique_ptr<MomentStudioPlayer>(const QUrl& fileURL)>;

    explicit MomentStudioState(QObject* parent = nullptr);
    ~MomentStudioState() override;

    void setPlayerFactory(PlayerFactory factory) { m_playerFactory = std::move(factory); }

    // ---- Page lifecycle ----
    // Rows to stage when the page comes on screen with an empty stage.
    void setInitialRows(std::vector<ResultRow> rows) { m_initialRows = std::move(rows); }
    const std::vector<ResultRow>& initialRows() const { return m_initialRows; }
    // Stages the initial rows into an empty stage (audio and video rows, or all when there are none).
    void loadInitialRowsIfNeeded();
    // Leaving: the exporter stops and the player is cleaned up and dropped.
    void pageDisappeared();
    // Coming back (the window shown again): the active clip gets its player again.
    void pageReappeared()
    {
        m_pageShown = true;
        ensurePlayerForActiveClip();
    }
    // Whether the page is on screen (true until it first leaves): a panel asked for meanwhile is not opened.
    bool isPageShown() const { return m_pageShown; }

    // ---- Staged clips ----
    const QList<TimelineClip>& stagedClips() const { return m_stagedClips; }
    int activeClipIndex() const { return m_activeClipIndex; }
    std::optional<TimelineClip> activeClip() const;
    bool isActiveAudioOnly() const;
    bool hasAnyVideoClip() const;
    // One row per staged clip for the timeline export sheet (reads file attributes).
    std::vector<ResultRow> stagedRows() const;
    // The clips of `rows` as the page stages them (pure).
    static QList<TimelineClip> clipsForRows(const std::vector<ResultRow>& rows);
    // The row the Cut Clip sheet hands over: one video moment of `path` from
    // `start` to `end` (reads the file's date and size; the current date and 0 when they cannot be read).
    static ResultRow handOffRow(const QString& path, double start, double end);

    // Index outside the stage: nothing. Selecting the active clip again only
    // writes its live trim back; its player keeps playing.
    void selectClip(int index, bool syncPrevious);
    void moveClip(int index, int offset);
    void removeClip(int index);
    void clearAllStagedClips();
    // Appends clips at the end; the first becomes active when the stage was empty.
    void appendStagedClips(const QList<TimelineClip>& clips);
    void syncActiveClipTimes();

    const QHash<QUuid, QImage>& clipThumbnails() const { return m_clipThumbnails; }
    // A thumbnail for a clip still staged; dropped for any other id.
    void storeThumbnail(const QUuid& clipID, const QImage& picture);

    std::optional<QUuid> hoveredClipID() const { return m_hoveredClipID; }
    void hoverEntered(const QUuid& clipID);
    void hoverLeft(const QUuid& clipID);

    // ---- Player ----
    MomentStudioPlayer* activePlayer() const { return m_activePlayer.get(); }
    void togglePlayPause();

    // ---- Live trim and transport ----
    double startTime() const { return m_startTime; }
    double endTime() const { return m_endTime; }
    double currentTime() const { return m_currentTime; }
    double totalDuration() const { return m_totalDuration; }
    // The timeline's writes (drags of the handles or the range).
    void setTrimFromTimeline(double start, double end);
    void timelineTrimChanged() { syncActiveClipTimes(); }
    void timelineScrubStateChanged(bool scrubbing);
    void timelineSeek(double seconds);
    void setSpeechBoundaries(std::vector<double> boundaries);
    const std::vector<double>& speechBoundaries() const { return m_speechBoundaries; }

    void jumpToIn();
    void jumpToOut();
    void stepFrame(bool backward);
    void markInAtPlayhead();
    void markOutAtPlayhead();
    void resetActiveTrim();
    // Shown while the trim is narrower than the clip by more than 0.05 s at either end.
    bool showsResetTrim() const;
    void toggleLooping();
    void toggleMuted();
    bool isLooping() const { return m_isLooping; }
    bool isMuted() const { return m_isMuted; }
    bool isTimelineScrubbing() const { return m_isTimelineScrubbing; }
    // The trimmed length the deck and the trim card show (at least 0.1 s).
    QString trimmedDurationText() const;

    // ---- Trim fields ----
    const QString& startInputText() const { return m_startInputText; }
    const QString& endInputText() const { return m_endInputText; }
    void setStartInputText(const QString& text);
    void setEndInputText(const QString& text);
    void commitStartInput();
    void commitEndInput();
    const std::optional<QString>& trimInputNotice() const { return m_trimInputNotice; }
    bool snapToSpeech() const { return m_snapToSpeech; }
    void setSnapToSpeech(bool on);
    // The switch's second line ("1 quiet-gap marker detected" ...).
    QString snapSubtitle() const;

    // Focus moves run the commit rules of the trim fields.
    std::optional<TrimFieldFocus> focusedField() const { return m_focusedField; }
    void setFocusedField(std::optional<TrimFieldFocus> focus);

    // ---- Export settings (the inspector edits them) ----
    AspectCropMode aspectCrop() const { return m_aspectCrop; }
    void setAspectCrop(AspectCropMode mode);
    bool burnInCaptions() const { return m_burnInCaptions; }
    void setBurnInCaptions(bool on);
    const QString& captionText() const { return m_captionText; }
    void setCaptionText(const QString& text);
    bool normalizeAudio() const { return m_normalizeAudio; }
    void setNormalizeAudio(bool on);
    ExportQuality exportQuality() const { return m_exportQuality; }
    void setExportQuality(ExportQuality quality);
    BatchAssemblyMode batchMode() const { return m_batchMode; }
    void setBatchMode(BatchAssemblyMode mode);
    const QString& sequenceName() const { return m_sequenceName; }
    void setSequenceName(const QString& name);
    // A folder path; starts as the user's Movies folder (the temporary folder when there is none).
    const QString& exportDestination() const { return m_exportDestination; }
    void setExportDestination(const QString& folder);
    static QString defaultExportDestination();

    // ---- Export progress and records ----
    VideoExporter& exporter() { return *m_exporter; }
    const VideoExporter& exporter() const { return *m_exporter; }
    // Busy while the exporter is preparing or exporting.
    bool isExportBusy() const;
    const ExportStatus& exportStatus() const;
    const std::optional<QString>& lastExportedURL() const { return m_lastExportedURL; }
    void setLastExportedURL(std::optional<QString> path);
    const QHash<QUuid, MomentStudioMath::ExportedArtifact>& exportedClipArtifacts() const { return m_exportedClipArtifacts; }
    void setExportedClipArtifact(const QUuid& clipID, const MomentStudioMath::ExportedArtifact& artifact);
    const std::optional<MomentStudioMath::ExportedArtifact>& lastReelArtifact() const { return m_lastReelArtifact; }
    void setLastReelArtifact(std::optional<MomentStudioMath::ExportedArtifact> artifact);
    // The exported file that still fits the active clip (or the reel) and the
    // current settings, as the export side judges it; none until it is told how.
    using ShareExportResolver = std::function<std::optional<QString>(const MomentStudioState&)>;
    void setShareExportResolver(ShareExportResolver resolver) { m_shareExportResolver = std::move(resolver); }
    // The resolver's answer changed without a field changing (its file check came back).
    void noteShareExportMatchChanged() { Q_EMIT changed(Field::shareExportMatch); }
    std::optional<QString> matchingShareExportURL() const;
    // What the share button shares: the matching export, else the active clip's file.
    std::optional<QString> shareTarget() const;

    // ---- Page flags ----
    bool showingNLEExportSheet() const { return m_showingNLEExportSheet; }
    void setShowingNLEExportSheet(bool on);
    bool showInspector() const { return m_showInspector; }
    void setShowInspector(bool on);
    bool isDropTargeted() const { return m_isDropTargeted; }
    void setDropTargeted(bool on);

    // ---- Header and drawer texts ----
    // "3 clips · 2:00"; none with nothing staged.
    std::optional<QString> headerSubtitle() const;
    // The drawer's subtitle: the active clip's name for one clip, "3 Staged Clips · Batch" for more.
    std::optional<QString> drawerSubtitle() const;

Q_SIGNALS:
    void changed(MomentStudioState::Field field);

private:
    template <typename T>
    bool assign(T& slot, const T& value, Field field);
    void emitField(Field field) { Q_EMIT changed(field); }
    void setStartTime(double value);
    void setEndTime(double value);
    void setCurrentTime(double value);
    void setTotalDuration(double value);
    void setNotice(std::optional<QString> notice);
    void commitInput(bool start);
    void setActiveIndex(int index);
    void setEmptyTrimState();
    void dropPlayer();
    // Builds the player when the active clip's id differs from the loaded one.
    void ensurePlayerForActiveClip();
    void loadActiveClipIntoPlayer();
    void playerLoaded(MomentStudioPlayer* player, QUuid clipID);
    void playerTimeChanged(double seconds);
    void handleStagedCountChanged();
    void setStagedClips(QList<TimelineClip> clips);

    PlayerFactory m_playerFactory;
    std::vector<ResultRow> m_initialRows;
    bool m_pageShown = true;

    QList<TimelineClip> m_stagedClips;
    int m_activeClipIndex = 0;
    std::unique_ptr<MomentStudioPlayer> m_activePlayer;
    std::optional<QUuid> m_playerClipID;  // the clip the player was built for
    QHash<QUuid, QImage> m_clipThumbnails;
    double m_startTime = 0;
    double m_endTime = 5;
    double m_currentTime = 0;
    double m_totalDuration = 5;
    QString m_startInputText = QStringLiteral("0:00.0");
    QString m_endInputText = QStringLiteral("0:05.0");
    QString m_startInputInitialText;
    QString m_endInputInitialText;
    bool m_isLooping = true;
    bool m_isMuted = false;
    bool m_isTimelineScrubbing = false;
    bool m_snapToSpeech = true;
    std::vector<double> m_speechBoundaries;
    AspectCropMode m_aspectCrop = AspectCropMode::original;
    bool m_burnInCaptions = false;
    QString m_captionText;
    bool m_normalizeAudio = false;
    ExportQuality m_exportQuality = ExportQuality::highQuality;
    BatchAssemblyMode m_batchMode = BatchAssemblyMode::individual;
    QString m_sequenceName = QStringLiteral("Highlight Reel");
    QString m_exportDestination;
    std::unique_ptr<VideoExporter> m_exporter;
    std::optional<QString> m_lastExportedURL;
    QHash<QUuid, MomentStudioMath::ExportedArtifact> m_exportedClipArtifacts;
    std::optional<MomentStudioMath::ExportedArtifact> m_lastReelArtifact;
    ShareExportResolver m_shareExportResolver;
    bool m_showingNLEExportSheet = false;
    bool m_showInspector = true;
    bool m_isDropTargeted = false;
    std::optional<QUuid> m_hoveredClipID;
    std::optional<QString> m_trimInputNotice;
    std::optional<TrimFieldFocus> m_focusedField;
};
