// The speech recogniser's front end: 30 s of 16 kHz mono sound as the log-mel
// spectrogram its encoder reads. The sound is padded with silence (or cut) to
// 30 s, padded again by reflection at both ends, cut into frames of 400
// samples (25 ms) every 160 (10 ms), each weighted by a periodic Hann window;
// the power of every frequency of a frame's discrete Fourier transform is
// summed by a bank of triangular mel filters (Slaney's scale and area
// normalisation, 0 to 8 kHz), the logarithm taken (base 10, at least 1e-10),
// clamped to 8 below the largest value, shifted and scaled as (x + 4) / 4.
// The filters are computed here in double precision as the reference
// feature extractor computes them. The window is folded into the transform's
// matrix, so the frames are read where they lie in the sound and both the
// transform and the filters are products through PackedMatrix: the same bits
// however many threads share them. Immutable after construction; any thread.
#pragma once

#include "PackedMatrix.h"
#include "ParallelRun.h"

#include <span>
#include <vector>

class LogMelSpectrogram {
public:
    static constexpr int sampleRate = 16000;
    static constexpr int windowLength = 400;
    static constexpr int hopLength = 160;
    static constexpr int chunkSamples = 30 * sampleRate;
    static constexpr int frames = chunkSamples / hopLength;
    static constexpr int frequencies = windowLength / 2 + 1;

    explicit LogMelSpectrogram(int bands = 80);

    int bands() const { return m_bands; }
    // `frames` rows of bands() values (time-major) of the first chunkSamples
    // samples, silence after the last.
    std::vector<float> compute(std::span<const float> samples, const ParallelRun& parallel = {}) const;

    // The filters: `frequencies` rows (0 to 8 kHz in even steps) of `bands`.
    static std::vector<double> filterBank(int bands);

private:
    int m_bands = 0;
    PackedMatrix m_transform; // windowLength × 2 · frequencies: the window times cosines, then sines
    PackedMatrix m_filters;   // frequencies × bands
};
