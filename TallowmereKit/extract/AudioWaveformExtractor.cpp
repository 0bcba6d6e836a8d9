// Loudness outlines. The decode runs on the caller's thread (the application
// calls from a worker thread); cancellation is observed before every probe
// window and every decoded packet. A decode in which any read failed (the
// file could not be opened again, a seek failed, FFmpeg stalled) still gives
// the caller its outline but is not cached, so a passing failure does not
// stick as a flat outline.
#include "extract/AudioWaveformExtractor.h"

#include "extract/libraries/AudioLoudnessReader.h"

#include <algorithm>
#include <cmath>

namespace {

// A null pointer means the caller cannot cancel. Relaxed order is enough because the flag
// announces no other data.
bool isCancelled(const std::atomic<bool>* cancelled) {
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

// Times are cut to hundredths of a second, so 1.231 and 1.239 share an entry. A missing duration,
// meaning up to the end of the file, is keyed as -100.
QString cacheKey(const QString& path, double start, std::optional<double> duration, int sampleCount) {
    const auto hundredths = [](double seconds) { return static_cast<long long>(seconds * 100.0); };
    return QStringLiteral("%1:%2:%3:%4")
        .arg(path)
        .arg(hundredths(start))
        .arg(duration ? hundredths(*duration) : -100LL)
        .arg(sampleCount);
}

} // namespace

// Built on the first call; the power state is asked anew at each extraction, not captured here.
AudioWaveformExtractor& AudioWaveformExtractor::shared() {
    static AudioWaveformExtractor instance([] { return PowerState::shared().conditions(); });
    return instance;
}

AudioWaveformExtractor::AudioWaveformExtractor(PowerSource power) : m_power(std::move(power)) {}

void AudioWaveformExtractor::setPowerSource(PowerSource power) {
    std::lock_guard lock(m_powerMutex);
    m_power = std::move(power);
}

// The source runs with the lock held, so replacing it from another thread waits until a running
// call has returned. Without a source the default conditions apply.
PowerConditions AudioWaveformExtractor::currentConditions() const {
    std::lock_guard lock(m_powerMutex);
    return m_power ? m_power() : PowerConditions{};
}

void AudioWaveformExtractor::clearCache() { m_cache.clear(); }

// Sets how long a span may be decoded whole and how many short windows sample a longer one. A hot
// or power-saving machine gets 90 s and at most 48 windows, otherwise 300 s and 96; there are
// never more windows than samples asked for.
AudioWaveformExtractor::DecodeBudget AudioWaveformExtractor::decodeBudget(double durationSeconds, int sampleCount,
                                                                          ThermalState thermalState,
                                                                          bool isLowPowerMode) {
    // The negated comparison also catches a duration that is not a number.
    if (!(durationSeconds > 0) || thermalState == ThermalState::critical || sampleCount < 1) return {true, 0, 0};
    if (thermalState == ThermalState::serious || isLowPowerMode) return {false, 90, std::min(48, sampleCount)};
    return {false, 300, std::min(96, sampleCount)};
}

std::vector<float> AudioWaveformExtractor::resample(const std::vector<float>& values, int targetCount) {
    if (targetCount < 1) return {};
    std::vector<float> slots(std::size_t(targetCount), 0.0f);
    if (values.empty()) return slots;
    const std::size_t count = values.size();
    const double ratio = double(count) / double(targetCount);
    for (int i = 0; i < targetCount; ++i) {
        // Each slot takes the peak of its share of the values. Shrinking 10 values to 4 slots
        // gives a ratio of 2.5 and the ranges 0-2, 2-5, 5-7 and 7-10, upper ends excluded.
        const std::size_t lo = std::size_t(ratio * i);
        std::size_t hi = std::size_t(ratio * (i + 1));
        // When stretching, a slot's range can be empty, so it is widened to one value: 3 values in
        // 6 slots appear twice each.
        hi = std::min(std::max(hi, lo + 1), count);
        float peak = 0;
        for (std::size_t j = lo; j < hi; ++j) peak = std::max(peak, values[j]);
        slots[std::size_t(i)] = peak;
    }
    const float peak = *std::max_element(slots.begin(), slots.end());
    // Scales the outline so that its highest slot is 0.95; a peak of 0.5 gives a factor of 1.9.
    // Outlines at or below 0.05 stay as they are, so near silence is not blown up to full height.
    if (peak > 0.05f) {
        const float scale = 0.95f / peak;
        for (float& slot : slots) slot *= scale;
    }
    return slots;
}

std::vector<float> AudioWaveformExtractor::extractWaveform(const QString& path, int sampleCount, double start,
                                                           std::optional<double> duration,
                                                           const std::atomic<bool>* cancelled,
                                                           DecodeReport* report) {
    DecodeReport scratch;
    DecodeReport& out = report ? *report : scratch;
    // Reset before any return, so a report the caller reuses carries nothing over from an earlier
    // call.
    out = DecodeReport{};
    if (sampleCount < 1) return {};
    // The early returns below hand back this flat outline, so the caller still gets `sampleCount`
    // values.
    const std::vector<float> zeros(std::size_t(sampleCount), 0.0f);
    if (isCancelled(cancelled)) return zeros;

    const QString key = cacheKey(path, start, duration, sampleCount);
    // Taken before decoding and used again for storing, so a file that changes meanwhile is not
    // filed under its newer stamp.
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    if (!stamp) return zeros;
    // Looked up before the power conditions, so a cached outline is served even in the critical
    // thermal state.
    if (auto cached = m_cache.find(key, *stamp)) {
        out.fromCache = true;
        return *cached;
    }

    const PowerConditions conditions = currentConditions();
    if (conditions.thermalState == ThermalState::critical) return zeros;

    AudioLoudnessReader reader(path);
    const std::optional<double> total = reader.duration();
    if (isCancelled(cancelled) || !total || !std::isfinite(*total) || *total <= 0) return zeros;
    if (!reader.hasAudio()) return zeros;

    // The check above ensured a positive total, which the clamp needs as its upper bound. In a 200
    // s file, a start of 150 with 100 s requested leaves a span of 50; a start of 250 leaves 0 and
    // ends flat.
    const double clampedStart = std::clamp(start, 0.0, *total);
    const double requested = duration ? *duration : *total - clampedStart;
    const double span = std::min(*total - clampedStart, requested);
    if (!(span > 0.05)) return zeros;

    const DecodeBudget budget = decodeBudget(span, sampleCount, conditions.thermalState, conditions.isLowPowerMode);
    bool readFailed = false;
    std::vector<float> result;
    if (span <= budget.maxContinuousSeconds) {
        AudioLoudnessReader::Range range = reader.read(clampedStart, span, cancelled);
        out.decodedSamples = reader.decodedSamples();
        // A cancelled decode drops its partial values rather than returning or caching half an
        // outline.
        if (range.status == AudioLoudnessReader::Status::cancelled || isCancelled(cancelled)) return zeros;
        if (range.status == AudioLoudnessReader::Status::failed) return zeros;  // not cached
        result = range.values.empty() ? zeros : resample(range.values, sampleCount);
    } else {
        out.probeWindows = true;
        if (budget.sparseWindowCount < 1) {
            result = zeros;
        } else {
            // Windows start at equal steps across the span. Example: 600 s in 96 windows gives a
            // step of 6.25 s and windows of 0.25 s, so about 24 s are requested instead of 600.
            const double step = span / budget.sparseWindowCount;
            const double window = std::clamp(step * 0.5, 0.05, 0.25);
            out.windowCount = budget.sparseWindowCount;
            out.windowSeconds = window;
            std::vector<float> peaks;
            peaks.reserve(std::size_t(budget.sparseWindowCount));
            for (int i = 0; i < budget.sparseWindowCount; ++i) {
                if (isCancelled(cancelled)) return zeros;
                AudioLoudnessReader::Range range = reader.read(clampedStart + step * i, window, cancelled);
                if (range.status == AudioLoudnessReader::Status::cancelled) return zeros;
                // One failed window does not stop the rest; it only keeps the finished outline out
                // of the cache.
                if (range.status == AudioLoudnessReader::Status::failed) readFailed = true;
                // A window without values still adds a 0, because a peak's position in the list
                // stands for its place in time.
                peaks.push_back(range.values.empty() ? 0.0f : *std::max_element(range.values.begin(), range.values.end()));
            }
            out.decodedSamples = reader.decodedSamples();
            result = resample(peaks, sampleCount);
        }
    }
    // Checked once more so that a result finished after cancellation is neither stored nor
    // returned.
    if (isCancelled(cancelled)) return zeros;
    if (!readFailed) {
        m_cache.store(key, *stamp, result);
        out.cached = true;
    }
    return result;
}
