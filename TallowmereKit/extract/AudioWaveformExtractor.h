// The loudness outline of a file's sound: a fixed number of bars between 0
// and 1 for the clip exporter's trim timeline. Short spans are decoded whole;
// long ones through evenly spread probe windows, fewer when the machine runs
// hot or saves power, none when it is critically hot. Every failure gives a
// flat outline. Finished outlines are kept in a bounded cache tied to the
// file's size and modification time.
//
// `extractWaveform` blocks while it decodes; call it off the main thread.
// Any number of threads may call it at once.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "extract/StampedCache.h"
#include "Platform/PowerState.h"

class AudioWaveformExtractor {
public:
    struct DecodeBudget {
        bool shouldSkip = false;
        double maxContinuousSeconds = 0;
        int sparseWindowCount = 0;
        bool operator==(const DecodeBudget&) const = default;
    };

    // What one decode did (for tests and the benchmark).
    struct DecodeReport {
        bool probeWindows = false;
        int windowCount = 0;
        double windowSeconds = 0;
        std::int64_t decodedSamples = 0;
        bool fromCache = false;
        bool cached = false;
    };

    using PowerSource = std::function<PowerConditions()>;

    static constexpr std::size_t cacheCapacity = 64;

    // The application's instance, reading the machine's PowerState (its
    // conditions are read once per call).
    static AudioWaveformExtractor& shared();
    explicit AudioWaveformExtractor(PowerSource power = {});

    void setPowerSource(PowerSource power);

    // Exactly `sampleCount` values in [0, 1] (empty below 1). `duration`
    // absent means up to the end. When `cancelled` becomes true the caller
    // gets zeros and nothing is cached.
    std::vector<float> extractWaveform(const QString& path, int sampleCount, double start = 0,
                                       std::optional<double> duration = std::nullopt,
                                       const std::atomic<bool>* cancelled = nullptr,
                                       DecodeReport* report = nullptr);

    void clearCache();

    static DecodeBudget decodeBudget(double durationSeconds, int sampleCount, ThermalState thermalState,
                                     bool isLowPowerMode);
    // Peak per slot, scaled so the loudest slot is 0.95 (unless near-silent).
    static std::vector<float> resample(const std::vector<float>& values, int targetCount);

private:
    PowerConditions currentConditions() const;

    mutable std::mutex m_powerMutex;
    PowerSource m_power;
    StampedCache<std::vector<float>> m_cache{cacheCapacity};
};
