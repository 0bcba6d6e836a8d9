// The speed probes: the sample screen's words, the comparison with the
// reference times, the order of the probes, the built-in probes on this
// machine's processor and recogniser, and the first run storing the speed
// where the estimates read their costs.
#include "indexing/MeasuredCosts.h"

#include "extract/OCR.h"
#include "support/TestSupport.h"

#include <QFile>

#include <QStringList>
#include <gtest/gtest.h>

TEST(SpeedProbes, SampleLinesFollowTheWordPattern) {
    EXPECT_EQ(MeasuredCosts::Speed::sampleLine(0),
              "invoice notes report payment about lunch declined budget with meeting travel draft");
    const QStringList line1 = MeasuredCosts::Speed::sampleLine(1).split(' ');
    ASSERT_EQ(line1.size(), 12);
    EXPECT_EQ(line1.first(), "meeting");
    EXPECT_EQ(line1.last(), "invoice");
}

TEST(SpeedProbes, ComparesRawTimesWithTheBaseline) {
    const auto speed = MeasuredCosts::Speed::compared({0.092, 0.43});
    EXPECT_DOUBLE_EQ(speed.embedding, 2);
    EXPECT_DOUBLE_EQ(speed.ocr, 1);
    EXPECT_FALSE(speed.kinds || speed.device || speed.checks || speed.doubtful);
}

TEST(SpeedProbes, WithoutAMatrixTimeNoRecognitionRuns) {
    int recognitions = 0;
    MeasuredCosts::Speed::Probes probes;
    probes.matrixSeconds = [] { return std::nullopt; };
    probes.ocrSeconds = [&]() -> std::optional<double> { ++recognitions; return 1.0; };
    EXPECT_FALSE(MeasuredCosts::Speed::measure(probes));
    EXPECT_EQ(recognitions, 0);
    probes.matrixSeconds = []() -> std::optional<double> { return 0.046; };
    const auto speed = MeasuredCosts::Speed::measure(probes);
    ASSERT_TRUE(speed);
    EXPECT_EQ(recognitions, 1);
    EXPECT_DOUBLE_EQ(speed->embedding, 1);
    EXPECT_DOUBLE_EQ(speed->ocr, 1 / 0.43);
}

TEST(SpeedProbes, TheBuiltInProbesTimeThisMachine) {
    if (OCR::problem()) GTEST_SKIP() << "no text recognition here: " << OCR::problem()->toStdString();
    const auto seconds = MeasuredCosts::Speed::measuredSeconds();
    ASSERT_TRUE(seconds) << "the embedding or the recognition probe gave no time";
    EXPECT_GT(seconds->multiplies, 0);
    EXPECT_GT(seconds->ocr, 0);
}

TEST(SpeedProbes, TheFirstRunStoresTheSpeedWhereEstimatesReadCosts) {
    TempFolder folder;
    int runs = 0;
    MeasuredCosts::Speed::Probes probes;
    probes.matrixSeconds = [&]() -> std::optional<double> { ++runs; return 0.092; };
    probes.ocrSeconds = []() -> std::optional<double> { return 0.86; };
    const MeasuredCosts first = MeasuredCosts::Speed::withMeasuredSpeed(folder.path(), probes);
    ASSERT_TRUE(first.speed);
    EXPECT_DOUBLE_EQ(first.speed->embedding, 2);
    EXPECT_DOUBLE_EQ(first.speed->ocr, 2);
    EXPECT_EQ(MeasuredCosts::load(folder.path()).speed, first.speed);
    // Estimates from then on read the stored speed; the probes don't run again.
    const MeasuredCosts second = MeasuredCosts::Speed::withMeasuredSpeed(folder.path(), probes);
    EXPECT_EQ(second.speed, first.speed);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(second.costs(), first.costs());
}
