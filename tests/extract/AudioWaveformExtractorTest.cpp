#include "extract/AudioWaveformExtractor.h"
#include "MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using Budget = AudioWaveformExtractor::DecodeBudget;
using Report = AudioWaveformExtractor::DecodeReport;

namespace {

float peakOf(const std::vector<float>& values) {
    return values.empty() ? 0.0f : *std::max_element(values.begin(), values.end());
}

bool allZero(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return v == 0.0f; });
}

// The fixtures every test of this file shares, made once: ffmpeg runs take
// most of this suite's time.
class Fixtures {
public:
    static Fixtures& get() {
        static Fixtures fixtures;
        return fixtures;
    }
    TempFolder folder;
    QString shortTone = MediaFixtures::tone(folder.file("short.flac"), 20, {}, 8000);
    QString longTone = MediaFixtures::tone(folder.file("long.flac"), 120, {}, 8000);
    QString quiet = MediaFixtures::silence(folder.file("quiet.wav"), 5);
    QString mute = MediaFixtures::video(folder.file("mute.mkv"), 1, false, "64x48", 5);
};

AudioWaveformExtractor::PowerSource conditions(ThermalState state, bool lowPower = false) {
    return [=] { return PowerConditions{state, lowPower}; };
}

} // namespace

TEST(WaveformBudget, Rules) {
    struct Case { double seconds; int count; ThermalState state; bool low; Budget expected; };
    const Case cases[] = {
        {240, 128, ThermalState::nominal, false, {false, 300, 96}},
        {240, 10, ThermalState::fair, false, {false, 300, 10}},
        {240, 128, ThermalState::serious, false, {false, 90, 48}},
        {240, 128, ThermalState::nominal, true, {false, 90, 48}},
        {240, 128, ThermalState::critical, false, {true, 0, 0}},
        {0, 128, ThermalState::nominal, false, {true, 0, 0}},
        {std::nan(""), 128, ThermalState::nominal, false, {true, 0, 0}},
        {240, 0, ThermalState::nominal, false, {true, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AudioWaveformExtractor::decodeBudget(c.seconds, c.count, c.state, c.low), c.expected) << c.seconds;
}

TEST(WaveformResample, PeaksAndScaling) {
    EXPECT_TRUE(AudioWaveformExtractor::resample({0.5f}, 0).empty());
    EXPECT_EQ(AudioWaveformExtractor::resample({}, 3), (std::vector<float>{0, 0, 0}));
    // Longer lists give each slot its group's peak; the loudest becomes 0.95.
    const auto reduced = AudioWaveformExtractor::resample({0.1f, 0.5f, 0.2f, 0.25f}, 2);
    ASSERT_EQ(reduced.size(), 2u);
    EXPECT_FLOAT_EQ(reduced[0], 0.95f);
    EXPECT_FLOAT_EQ(reduced[1], 0.25f * 0.95f / 0.5f);
    // Shorter lists repeat values over neighbouring slots.
    const auto stretched = AudioWaveformExtractor::resample({0.2f, 0.4f}, 4);
    EXPECT_EQ(stretched, (std::vector<float>{0.475f, 0.475f, 0.95f, 0.95f}));
    // Near-silence is not blown up; negative values never come out.
    EXPECT_EQ(AudioWaveformExtractor::resample({0.01f, -0.5f, 0.04f}, 3), (std::vector<float>{0.01f, 0, 0.04f}));
}

TEST(Waveform, ContinuousPassOfAShortFile) {
    Fixtures& f = Fixtures::get();
    ASSERT_FALSE(f.shortTone.isEmpty());
    AudioWaveformExtractor extractor(conditions(ThermalState::nominal));
    EXPECT_TRUE(extractor.extractWaveform(f.shortTone, 0).empty());
    Report report;
    const auto values = extractor.extractWaveform(f.shortTone, 128, 0, std::nullopt, nullptr, &report);
    ASSERT_EQ(values.size(), 128u);
    EXPECT_FALSE(report.probeWindows);
    EXPECT_TRUE(report.cached);
    EXPECT_NEAR(double(report.decodedSamples), 20 * 8000, 2000);
    EXPECT_FLOAT_EQ(peakOf(values), 0.95f);
    EXPECT_GT(*std::min_element(values.begin(), values.end()), 0.5f);  // a steady tone
    // Served from the cache the second time.
    EXPECT_EQ(extractor.extractWaveform(f.shortTone, 128, 0, std::nullopt, nullptr, &report), values);
    EXPECT_TRUE(report.fromCache);
    // Critically hot: the cached outline still comes back, a new key gets zeros.
    extractor.setPowerSource(conditions(ThermalState::critical));
    EXPECT_EQ(extractor.extractWaveform(f.shortTone, 128), values);
    EXPECT_TRUE(allZero(extractor.extractWaveform(f.shortTone, 64)));
}

TEST(Waveform, RangesAndSpans) {
    Fixtures& f = Fixtures::get();
    AudioWaveformExtractor extractor(conditions(ThermalState::nominal));
    Report report;
    // A start beyond the end, or a span of 0.04 s: zeros, not cached.
    EXPECT_TRUE(allZero(extractor.extractWaveform(f.shortTone, 16, 500, std::nullopt, nullptr, &report)));
    EXPECT_FALSE(report.cached);
    EXPECT_TRUE(allZero(extractor.extractWaveform(f.shortTone, 16, 2, 0.04, nullptr, &report)));
    EXPECT_EQ(extractor.extractWaveform(f.shortTone, 16, 2, 0.04).size(), 16u);
    // A duration past the end covers the rest of the file.
    extractor.extractWaveform(f.shortTone, 16, 15, 100, nullptr, &report);
    EXPECT_NEAR(double(report.decodedSamples), 5 * 8000, 2000);
    extractor.extractWaveform(f.shortTone, 16, 4, 2, nullptr, &report);
    EXPECT_NEAR(double(report.decodedSamples), 2 * 8000, 2000);
}

TEST(Waveform, ProbeWindowsWhenHotOrSaving) {
    Fixtures& f = Fixtures::get();
    ASSERT_FALSE(f.longTone.isEmpty());
    struct Case { ThermalState state; bool low; bool probe; int windows; };
    const Case cases[] = {
        {ThermalState::nominal, false, false, 0},
        {ThermalState::serious, false, true, 48},
        {ThermalState::fair, true, true, 48},
    };
    for (const Case& c : cases) {
        AudioWaveformExtractor extractor(conditions(c.state, c.low));
        Report report;
        const auto values = extractor.extractWaveform(f.longTone, 128, 0, std::nullopt, nullptr, &report);
        ASSERT_EQ(values.size(), 128u);
        EXPECT_EQ(report.probeWindows, c.probe);
        EXPECT_EQ(report.windowCount, c.windows);
        EXPECT_FLOAT_EQ(peakOf(values), 0.95f);
        if (c.probe) {
            EXPECT_DOUBLE_EQ(report.windowSeconds, 0.25);
            // 48 windows of a quarter second, not the whole file.
            EXPECT_LT(report.decodedSamples, 48 * 8000);
            EXPECT_GT(report.decodedSamples, 48 * 1000);
        }
    }
}

TEST(Waveform, FlatOutlinesAndWhatIsCached) {
    Fixtures& f = Fixtures::get();
    AudioWaveformExtractor extractor(conditions(ThermalState::nominal));
    Report report;
    // Silence stays at zero without being scaled up; it is a real result.
    const auto silent = extractor.extractWaveform(f.quiet, 32, 0, std::nullopt, nullptr, &report);
    EXPECT_LE(peakOf(silent), 0.05f);
    EXPECT_TRUE(report.cached);
    // A video without sound: zeros, not cached.
    ASSERT_FALSE(f.mute.isEmpty());
    EXPECT_TRUE(allZero(extractor.extractWaveform(f.mute, 128, 0, std::nullopt, nullptr, &report)));
    EXPECT_FALSE(report.cached);
    EXPECT_FALSE(report.fromCache);
    // Missing, empty, text and wrongly named files.
    TempFolder folder;
    EXPECT_TRUE(allZero(extractor.extractWaveform(folder.file("gone.wav"), 8)));
    EXPECT_TRUE(allZero(extractor.extractWaveform(folder.write("empty.wav", ""), 8)));
    EXPECT_TRUE(allZero(extractor.extractWaveform(folder.write("text.mp3", "no sound here"), 8)));
    const QString fifo = folder.file("pipe.wav");
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    EXPECT_TRUE(allZero(extractor.extractWaveform(fifo, 8)));
    QFile::copy(f.shortTone, folder.file("tone.mp4"));
    EXPECT_FLOAT_EQ(peakOf(extractor.extractWaveform(folder.file("tone.mp4"), 8)), 0.95f);
}

TEST(Waveform, PassingFailuresAndCancellationAreNotCached) {
    Fixtures& f = Fixtures::get();
    TempFolder folder;
    const QString copy = folder.file("copy.flac");
    ASSERT_TRUE(QFile::copy(f.shortTone, copy));
    AudioWaveformExtractor extractor(conditions(ThermalState::nominal));
    Report report;

    std::atomic<bool> cancelled{true};
    EXPECT_TRUE(allZero(extractor.extractWaveform(copy, 16, 0, std::nullopt, &cancelled, &report)));
    EXPECT_FALSE(report.cached);

    if (::geteuid() != 0) {
        const auto permissions = QFile::permissions(copy);
        QFile::setPermissions(copy, QFileDevice::Permissions());
        EXPECT_TRUE(allZero(extractor.extractWaveform(copy, 16, 0, std::nullopt, nullptr, &report)));
        EXPECT_FALSE(report.cached);
        QFile::setPermissions(copy, permissions);
    }
    EXPECT_FLOAT_EQ(peakOf(extractor.extractWaveform(copy, 16, 0, std::nullopt, nullptr, &report)), 0.95f);
    EXPECT_TRUE(report.cached);
}

TEST(Waveform, ChangedFileIsReadAgainAndCacheIsBounded) {
    Fixtures& f = Fixtures::get();
    TempFolder folder;
    const QString path = folder.file("swap.wav");
    ASSERT_TRUE(QFile::copy(f.quiet, path));
    AudioWaveformExtractor extractor(conditions(ThermalState::nominal));
    EXPECT_LE(peakOf(extractor.extractWaveform(path, 16)), 0.05f);
    QFile::remove(path);
    ASSERT_FALSE(MediaFixtures::tone(path, 3, {}, 8000).isEmpty());
    EXPECT_FLOAT_EQ(peakOf(extractor.extractWaveform(path, 16)), 0.95f);

    // Many keys: the cache keeps at most its capacity and stays usable.
    Report report;
    for (int count = 1; count <= int(AudioWaveformExtractor::cacheCapacity) + 10; ++count)
        extractor.extractWaveform(path, count, 0, 1.0);
    extractor.extractWaveform(path, 1, 0, 1.0, nullptr, &report);
    EXPECT_FALSE(report.fromCache);  // the oldest entry left
    extractor.extractWaveform(path, int(AudioWaveformExtractor::cacheCapacity) + 10, 0, 1.0, nullptr, &report);
    EXPECT_TRUE(report.fromCache);
    extractor.clearCache();
    extractor.extractWaveform(path, 16, 0, 1.0, nullptr, &report);
    EXPECT_FALSE(report.fromCache);
}

TEST(Waveform, TruncatedCopiesNeverCrash) {
    Fixtures& f = Fixtures::get();
    TempFolder folder;
    AudioWaveformExtractor extractor(conditions(ThermalState::nominal));
    for (const QString& source : {f.shortTone, f.mute}) {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (double fraction : {0.0, 0.01, 0.05, 0.3, 0.75, 0.99}) {
            const QString copy = folder.write(QStringLiteral("%1-%2").arg(fraction).arg(QFileInfo(source).fileName()),
                                              bytes.left(qsizetype(bytes.size() * fraction)));
            const auto values = extractor.extractWaveform(copy, 24);
            ASSERT_EQ(values.size(), 24u);
            for (float v : values) EXPECT_TRUE(v >= 0 && v <= 1);
        }
    }
}

TEST(Waveform, TheSharedExtractorReadsTheMachinesPowerState) {
    Fixtures& f = Fixtures::get();
    AudioWaveformExtractor& shared = AudioWaveformExtractor::shared();
    shared.clearCache();
    PowerState::shared().setSource([] { return PowerReadings{std::nullopt, std::nullopt, ThermalState::critical}; });
    Report hot;
    EXPECT_TRUE(allZero(shared.extractWaveform(f.shortTone, 32, 0, std::nullopt, nullptr, &hot)));
    EXPECT_EQ(hot.decodedSamples, 0);
    PowerState::shared().setSource([] { return PowerReadings{std::nullopt, QStringLiteral("power-saver"), std::nullopt}; });
    Report saving;
    shared.extractWaveform(f.longTone, 32, 0, std::nullopt, nullptr, &saving);
    EXPECT_TRUE(saving.probeWindows);
    EXPECT_EQ(saving.windowCount, 32);
    PowerState::shared().setSource(&PowerState::systemReadings);
    shared.clearCache();
}
