#include "indexing/MeasuredCosts.h"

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
    // This platform gives the helper no graphics processor.
    EXPECT_FALSE(MeasuredCosts::Speed::measure());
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
