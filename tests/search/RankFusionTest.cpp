#include "search/RankFusion.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace RankFusion;

TEST(RankFusion, SmallModalitiesUseTheOverallMean)
{
    // 20 image rows get their own mean; 3 text rows fall back to the overall mean.
    std::vector<float> scores;
    std::vector<Modality> modalities;
    for (int i = 0; i < 20; ++i) {
        scores.push_back(0.5f);
        modalities.push_back(Modality::image);
    }
    for (int i = 0; i < 3; ++i) {
        scores.push_back(0.1f);
        modalities.push_back(Modality::text);
    }
    const auto means = modalityMeans(scores, modalities);
    EXPECT_NEAR(means.at(Modality::image), 0.5, 1e-6);
    const double overall = (20 * 0.5 + 3 * double(0.1f)) / 23;
    EXPECT_NEAR(means.at(Modality::text), overall, 1e-6);
    EXPECT_NEAR(means.at(Modality::audio), overall, 1e-6);
}

TEST(RankFusion, DeepRowsDoNotShiftTheStatistics)
{
    const std::vector<float> scores{0.1f, 0.2f, 0.3f, 0.9f};
    const std::vector<Modality> modalities(4, Modality::text);
    const std::uint8_t flags[] = {1, 1, 1, 0};
    const auto z = meaning(scores, modalities, RankFusion::ScaleFlags(flags, 4));
    // Over the first three rows: overall mean 0.2, centred -0.1, 0, 0.1; sd = sqrt(0.02/3).
    const double sd = std::sqrt(0.02 / 3);
    EXPECT_NEAR(z[0], -0.1 / sd, 1e-4);
    EXPECT_NEAR(z[1], 0.0, 1e-4);
    EXPECT_NEAR(z[3], 0.7 / sd, 1e-3);
}

TEST(RankFusion, SpreadNeverFallsBelowTheFloorAndNothingIsNaN)
{
    const std::vector<float> same(5, 0.4f);
    const std::vector<Modality> modalities(5, Modality::image);
    for (double z : meaning(same, modalities))
        EXPECT_EQ(z, 0.0);
    const std::vector<float> withNaN{0.1f, std::nanf(""), 0.3f};
    const std::vector<Modality> three(3, Modality::text);
    for (double z : meaning(withNaN, three))
        EXPECT_TRUE(std::isfinite(z));
    EXPECT_TRUE(meaning({}, {}).empty());
}

TEST(RankFusion, VectorAndWordParts)
{
    // Full gate, strength from the cosine: bonus (2.4 - 2) / 2.
    EXPECT_NEAR(vectorPart(1.0, 0.8, 1, 2.0, 1.0), 0.2 + 60.0 / 61, 1e-9);
    // Half gate under a z gate of 2, no bonus, lookup factor.
    EXPECT_NEAR(vectorPart(1.0, 0.3, 2, 2.0, 0.5), 0.5 * (60.0 / 62 * 0.5), 1e-9);
    // A tiny z gate divides by 0.1 instead.
    EXPECT_NEAR(vectorPart(0.05, 0.3, 1, 0.05, 1.0), 60.0 / 61, 1e-9);
    EXPECT_NEAR(wordPart(1, 1.0, 2.0), 2.0 * 60 / 61, 1e-9);
    EXPECT_NEAR(wordPart(std::nullopt, 0.25, 2.0), 1.0 * 0.125, 1e-9);
    EXPECT_EQ(wordPart(std::nullopt, 0.0, 2.0), 0.0);
    EXPECT_EQ(strength(-1.0, 0.2), 0.0);
    EXPECT_FALSE(hasRankableEvidence(-0.5, 0.69));
    EXPECT_TRUE(hasRankableEvidence(-0.5, 0.7));
}

TEST(RankFusion, ATermCountsByHowFewFilesHoldIt)
{
    // A term no file holds, or few enough (at most files^0.4), counts fully;
    // one every file holds not at all; in between, less the more files hold it.
    const struct {
        double holders;
        double files;
        double weight;
    } cases[] = {
        {0, 1000, 1.0},
        {1, 1000, 1.0},
        {15, 1000, 1.0},
        {1000, 1000, 0.0},
        {100, 1000, 0.5555555555555556},
        {5, 1, 1.0},
    };
    for (const auto& each : cases)
        EXPECT_NEAR(termWeight(each.holders, each.files), each.weight, 1e-9) << each.holders << " of " << each.files;
    EXPECT_GT(termWeight(50, 1000), termWeight(200, 1000));
}
