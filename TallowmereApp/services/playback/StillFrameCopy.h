// Copies a video's frame to the clipboard: the frame at the inline player's
// playhead when it holds the result, else at the result's moment, else at
// 0 s; decoded exactly (not the nearest key frame) at full size on a worker,
// turned upright, written through the safe clipboard as PNG and reported in
// a toast ("Copied Still Frame (1920×1080) at 1:23", "Copied 4K Still Frame
// (3840×2160) at 0:05", or "Frame grab failed: …"). The result always
// belongs to the result the copy was asked for. Called on the GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QImage>
#include <QSize>
#include <functional>

class Pasteboard;
class PreviewPlayback;

class StillFrameCopy {
public:
    // Decodes the frame of `path` at `seconds`; a null image and `error`
    // set when it cannot. Runs on a worker.
    using Decoder = std::function<QImage(const QString& path, double seconds, QString* error)>;

    // The time the copy takes the frame at.
    static double time(const ResultRow& row, const PreviewPlayback& playback);
    // "Copied {label} at {clock}".
    static QString message(QSize pixels, double seconds);

    // `pasteboard` null: the general one; `decoder` empty: FFmpeg; `done`
    // runs on the GUI thread after the toast.
    static void copy(const ResultRow& row, const PreviewPlayback& playback, bool isPrivacyShieldActive,
                     Pasteboard* pasteboard = nullptr, Decoder decoder = {}, std::function<void()> done = {});
};
