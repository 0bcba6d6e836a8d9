#include "LogMelSpectrogram.h"

#include "layers/RowRanges.h"

#include "Platform/Error.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Slaney's mel scale: linear below 1 kHz, logarithmic above.
constexpr double minLogHertz = 1000.0;
constexpr double minLogMel = 15.0;

double hertzToMel(double hertz) {
    if (hertz < minLogHertz) return 3.0 * hertz / 200.0;
    return minLogMel + std::log(hertz / minLogHertz) * (27.0 / std::log(6.4));
}

double melToHertz(double mel) {
    if (mel < minLogMel) return 200.0 * mel / 3.0;
    return minLogHertz * std::exp(std::log(6.4) / 27.0 * (mel - minLogMel));
}

} // namespace

std::vector<double> LogMelSpectrogram::filterBank(int bands) {
    // Band edges evenly spaced in mels from 0 Hz to the Nyquist frequency;
    // each filter rises from its lower edge to its centre and falls to its
    // upper edge, scaled to the same area (2 / its width in hertz).
    const double top = sampleRate / 2;
    const double melTop = hertzToMel(top), melBottom = hertzToMel(0.0);
    std::vector<double> edges(size_t(bands) + 2);
    for (size_t i = 0; i < edges.size(); ++i) {
        // As numpy's linspace computes its points: start + i · step.
        const double step = (melTop - melBottom) / double(bands + 1);
        edges[i] = melToHertz(i + 1 == edges.size() ? melTop : melBottom + double(i) * step);
    }
    std::vector<double> filters(size_t(frequencies) * size_t(bands));
    for (int f = 0; f < frequencies; ++f) {
        const double hertz = double(f) * (top / double(frequencies - 1));
        for (int b = 0; b < bands; ++b) {
            const double down = -(edges[size_t(b)] - hertz) / (edges[size_t(b) + 1] - edges[size_t(b)]);
            const double up = (edges[size_t(b) + 2] - hertz) / (edges[size_t(b) + 2] - edges[size_t(b) + 1]);
            const double area = 2.0 / (edges[size_t(b) + 2] - edges[size_t(b)]);
            filters[size_t(f) * size_t(bands) + size_t(b)] = std::max(0.0, std::min(down, up)) * area;
        }
    }
    return filters;
}

LogMelSpectrogram::LogMelSpectrogram(int bands) : m_bands(bands) {
    if (bands <= 0 || bands > 256) throw TallowmereError(QStringLiteral("a spectrogram of %1 mel bands").arg(bands));
    std::vector<float> transform(size_t(windowLength) * 2 * size_t(frequencies));
    for (int n = 0; n < windowLength; ++n) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(n) / double(windowLength));
        for (int k = 0; k < frequencies; ++k) {
            // The angle reduced modulo a whole turn first, so it stays exact.
            const double angle = 2.0 * std::numbers::pi * double((int64_t(k) * n) % windowLength) / double(windowLength);
            float* row = transform.data() + size_t(n) * 2 * size_t(frequencies);
            row[k] = float(window * std::cos(angle));
            row[frequencies + k] = float(-window * std::sin(angle));
        }
    }
    m_transform = PackedMatrix(transform.data(), windowLength, 2 * frequencies);
    const std::vector<double> filters = filterBank(bands);
    const std::vector<float> single(filters.begin(), filters.end());
    m_filters = PackedMatrix(single.data(), frequencies, bands);
}

std::vector<float> LogMelSpectrogram::compute(std::span<const float> samples, const ParallelRun& parallel) const {
    // The chunk, reflected by half a window at each end (the edge sample
    // itself not repeated).
    constexpr int half = windowLength / 2;
    std::vector<float> padded(size_t(chunkSamples) + 2 * half, 0.0f);
    const size_t used = std::min(samples.size(), size_t(chunkSamples));
    std::copy(samples.begin(), samples.begin() + ptrdiff_t(used), padded.begin() + half);
    for (int i = 0; i < half; ++i) {
        padded[size_t(i)] = padded[size_t(2 * half - i)];
        padded[size_t(half + chunkSamples + i)] = padded[size_t(half + chunkSamples - 2 - i)];
    }
    // Frame f is the windowLength samples from f · hopLength: the product's
    // rows overlap where they lie.
    std::vector<float> spectrum(size_t(frames) * 2 * size_t(frequencies));
    m_transform.multiply(padded.data(), hopLength, frames, spectrum.data(), 2 * size_t(frequencies), nullptr,
                         PackedMatrix::Activation::none, parallel);
    std::vector<float> power(size_t(frames) * size_t(frequencies));
    Layers::forRowRanges(parallel, frames, [&](int begin, int end) {
        for (int f = begin; f < end; ++f) {
            const float* row = spectrum.data() + size_t(f) * 2 * size_t(frequencies);
            for (int k = 0; k < frequencies; ++k) {
                const float re = row[k], im = row[frequencies + k];
                power[size_t(f) * size_t(frequencies) + size_t(k)] = re * re + im * im;
            }
        }
    });
    std::vector<float> features(size_t(frames) * size_t(m_bands));
    m_filters.multiply(power.data(), size_t(frequencies), frames, features.data(), size_t(m_bands), nullptr,
                       PackedMatrix::Activation::none, parallel);
    float largest = -std::numeric_limits<float>::infinity();
    for (float& value : features) {
        value = std::log10(std::max(value, 1e-10f));
        largest = std::max(largest, value);
    }
    const float floor = largest - 8.0f;
    for (float& value : features) value = (std::max(value, floor) + 4.0f) / 4.0f;
    return features;
}
