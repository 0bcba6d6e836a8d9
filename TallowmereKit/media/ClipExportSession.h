// The encoding session behind every clip and reel export: FFmpeg's libraries
// read one or more stretches of media files and write them, end to end, into
// a scratch file ("<UUID>.<ext>" in the application's scratch folder), which
// is then published at the destination without replacing anything (a file
// that appears there meanwhile fails the run; across file systems the file
// is copied beside the destination first), unless the request says the user
// chose to replace it. The scratch file is removed on
// every way out.
//
// Qualities: passthrough copies the streams of a single stretch (cut at the
// key frame before its start, the cut recorded in the container's edit
// list); highQuality writes H.264 (libx264, CRF 18, yuv420p) with AAC,
// hevc H.265 (libx265, tagged hvc1) with AAC, proRes ProRes 422 (prores_ks
// profile 2) with 16-bit PCM in a QuickTime movie, audioOnly AAC in an M4A
// file. MP4, QuickTime and M4A files are written with the index first
// (+faststart). Re-encoded pictures are turned upright, filled into the
// framing's frame and centred, at a constant rate, with the caption blended
// in; the sound is 48 kHz stereo, the used sound tracks of each stretch
// (ExportTracks: the enabled ones) mixed, each with its own levelling gain.
// Stretches without a picture or sound are filled with black and silence.
//
// `run` blocks (a worker thread); `progress` and `cancel` may be called from
// any thread while it runs. One run per session.
#pragma once

#include "media/ExportNames.h"
#include "media/ExportTypes.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

struct ClipExportRequest {
    struct Piece {
        QString path;
        double start = 0;     // seconds into the file
        double duration = 0;  // seconds, above 0
        float gain = 1;       // applied to this piece's sound
        // The gain of each used sound track (ExportTracks), in order; a track
        // past the list's end takes `gain`.
        std::vector<float> trackGains;
    };
    std::vector<Piece> pieces;      // in play order
    QString target;                 // the wished destination; its extension may change
    ExportQuality quality = ExportQuality::highQuality;
    AspectCropMode framing = AspectCropMode::original;
    std::optional<QString> caption;  // already trimmed; none for no caption
    // The rate of the written picture; none: from the first piece's video.
    std::optional<int> frameRate;
    QString scratchFolder;          // empty: the application's scratch folder
    // The user agreed to replace the target: the finished file takes the
    // place of what is there in one rename (only at the target's own name).
    bool replaceTarget = false;
};

class ClipExportSession {
public:
    explicit ClipExportSession(ClipExportRequest request);
    ~ClipExportSession();
    ClipExportSession(const ClipExportSession&) = delete;
    ClipExportSession& operator=(const ClipExportSession&) = delete;

    // Encodes and publishes. success carries the final path; incompatible
    // when passthrough cannot copy these streams into the container; failed
    // with a message for the user; cancelled after cancel().
    ExportOutcome run();

    // 0 … 1: the share of the output's length written so far.
    double progress() const { return m_progress.load(std::memory_order_relaxed); }
    // Stops the run at its next packet (and interrupts a stalled read or write).
    void cancel() { m_cancelled.store(true); }
    bool isCancelled() const { return m_cancelled.load(); }
    // The scratch file of the run (for the tests' checks that nothing is left).
    QString scratchPath() const { return m_scratchPath; }

    // Removes the scratch clips that exports which are gone (killed, crashed)
    // left in `folder` (empty: the application's scratch folder), never the
    // one of a run still going; their names.
    static QStringList sweepLeftoverScratch(const QString& folder = {});
    // True for a name a run gives its scratch clip ("<uuid>.mp4").
    static bool isScratchClipName(const QString& name);

    // The container a run would write, from the quality and the target.
    static ExportContainer containerFor(const ClipExportRequest& request);

private:
    ExportOutcome encode(const QString& scratch, ExportContainer container);
    ExportOutcome copyStreams(const QString& scratch, ExportContainer container);

    ClipExportRequest m_request;
    std::atomic<double> m_progress{0};
    std::atomic<bool> m_cancelled{false};
    QString m_scratchPath;
};
