// Loudness levelling of exported sound: one fixed gain per track that brings
// the RMS level of the first 90 s of the exported stretch to −14 dBFS
// (0.19952624), kept within 0.25 … 3.98, and a soft limiter on boosted
// samples above 0.85 that never passes 0.95. The level is measured on a
// 16 kHz mono float rendition, mixed down as the plain mean of the channels
// (FFmpeg's own downmix weighs a stereo pair by 0.707 and would read 3 dB
// low). Measuring blocks and is run off the GUI thread; the rest is pure.
#pragma once

#include <QString>
#include <atomic>
#include <cstddef>
#include <optional>

namespace LoudnessLevel {

inline constexpr double targetRms = 0.19952624;
inline constexpr double longestWindow = 90;   // seconds measured at most
inline constexpr double silentRms = 0.00001;  // below it there is nothing to level

// The RMS of every sample of [start, start + min(length, 90 s)) of the
// file's used sound track number `track` (ExportTracks: the enabled ones, in
// order, counting from 0), at 16 kHz mono float. None when the window is
// empty, the file has no such decodable track, or `cancelled` was set.
std::optional<double> measureRms(const QString& path, double start, double length,
                                 const std::atomic<bool>* cancelled = nullptr, int track = 0);

// The gain for a measured RMS: none for silence (or none measured), else
// targetRms / rms within 0.25 … 3.98.
std::optional<float> gainForRms(std::optional<double> rms);

// Whether a gain changes anything: it differs from 1 by 0.03 or more.
bool needsGain(std::optional<float> gain);

// The limiter curve for one boosted sample.
float limited(float sample);

// Multiplies `count` samples in place by `gain`, and limits them when the gain is above 1.
void apply(float* samples, std::size_t count, float gain);

} // namespace LoudnessLevel
