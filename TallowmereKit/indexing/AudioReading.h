// Audio in the batch run: its metadata, and when a speech model is installed
// the windows of its sound (30 s every 25 s, the first 30 minutes), each
// written as a 16 kHz WAV file for the worker, which hears the words said in
// it. Used by Indexer (AudioReading.cpp).
#pragma once

#include "indexing/MediaPiece.h"

#include <QString>
#include <vector>

namespace AudioReading {
// The duration as the file's info and note write it.
QString durationText(double seconds);  // one decimal
QString wholeSeconds(double seconds);  // cut toward zero; "0" when not finite
// Writes 16-bit mono PCM samples (-1 to 1, clamped) at `rate` as a WAV file;
// false when it can't be written.
bool writeWave(const QString& path, const std::vector<float>& samples, int rate);
// The windows of the sound of `path` (audio or video) as WAV files in
// `folder`, each with its place in the file; none without a speech model
// installed, or a sound track that decodes.
std::vector<MediaPiece> cutWindows(const QString& path, const QString& folder);
// Windows of sound sent to the worker in one request: each takes a second
// or so to hear, well inside the worker's time-out.
inline constexpr int windowsPerRequest = 4;
} // namespace AudioReading
