// Z-scores per modality and the fused score of a search candidate.
#include "search/RankFusion.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace RankFusion {

namespace {
// Without flags every row counts; with flags, a row beyond their end does not.
bool counts(ScaleFlags setsScale, size_t row)
{
    return setsScale.empty() || (row < setsScale.size() && setsScale[row]);
}
} // namespace

namespace {

// Means per modality as a small array indexed by the enumeration, for the
// per-row loops over a million rows.
std::array<double, 4> meanArray(std::span<const float> scores, std::span<const Modality> modalities,
                                ScaleFlags setsScale)
{
    std::array<double, 4> sums{};
    std::array<std::int64_t, 4> countsByModality{};
    const size_t n = std::min(scores.size(), modalities.size());
    for (size_t i = 0; i < n; ++i) {
        if (!counts(setsScale, i))
            continue;
        const auto m = size_t(modalities[i]);
        sums[m] += double(scores[i]);
        countsByModality[m] += 1;
    }
    double total = 0;
    std::int64_t totalCount = 0;
    for (size_t m = 0; m < 4; ++m) {
        total += sums[m];
        totalCount += countsByModality[m];
    }
    // With no counting row the divisor is 1, so the overall mean is 0 rather than NaN.
    const double overall = total / (totalCount < 2 ? 1.0 : double(totalCount));
    std::array<double, 4> means{};
    // A mean of few rows would be mostly noise. With 25 rows averaging 0.3 in one modality and 5
    // averaging 0.6 in another, the first keeps 0.3 and the second takes the overall (7.5 + 3) /
    // 30 = 0.35.
    for (size_t m = 0; m < 4; ++m)
        means[m] = countsByModality[m] > 19 ? sums[m] / double(countsByModality[m]) : overall;
    return means;
}

} // namespace

std::map<Modality, double> modalityMeans(std::span<const float> scores, std::span<const Modality> modalities,
                                         ScaleFlags setsScale)
{
    const auto means = meanArray(scores, modalities, setsScale);
    std::map<Modality, double> result;
    for (Modality modality : allModalities)
        result[modality] = means[size_t(modality)];
    return result;
}

std::vector<double> meaning(std::span<const float> scores, std::span<const Modality> modalities,
                            ScaleFlags setsScale)
{
    std::vector<double> z;
    meaning(scores, modalities, setsScale, z);
    return z;
}

ZScale zScale(std::span<const float> scores, std::span<const Modality> modalities, ScaleFlags setsScale)
{
    const size_t n = std::min(scores.size(), modalities.size());
    ZScale scale;
    scale.means = meanArray(scores, modalities, setsScale);
    const auto& means = scale.means;
    // Centred values are recomputed in each pass rather than stored: a second
    // array of a million rows costs more in memory traffic than the subtraction.
    const auto centred = [&](size_t i) { return double(scores[i]) - means[size_t(modalities[i])]; };

    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        if (counts(setsScale, i)) {
            sum += centred(i);
            ++count;
        }
    }
    // The centre is not simply zero: a modality that fell back to the overall mean leaves a
    // remainder. In the example of 25 and 5 rows it is 5 × (0.6 - 0.35) / 30, about 0.042.
    const double c = count <= 1 ? sum : sum / double(count);
    double squares = 0;
    for (size_t i = 0; i < n; ++i) {
        if (counts(setsScale, i)) {
            const double d = centred(i) - c;
            squares += d * d;
        }
    }
    // One counting row or none gives a spread of 0, which the floor below raises to 0.02, so z()
    // never divides by zero.
    double sd = std::sqrt(squares / (count <= 1 ? 1.0 : double(count)));
    // `!(sd >= 0.02)` also catches a NaN spread.
    if (!(sd >= 0.02))
        sd = 0.02;
    scale.centre = c;
    scale.spread = sd;
    return scale;
}

void meaning(std::span<const float> scores, std::span<const Modality> modalities, ScaleFlags setsScale,
             std::vector<double>& z)
{
    const size_t n = std::min(scores.size(), modalities.size());
    const ZScale scale = zScale(scores, modalities, setsScale);
    z.resize(n);
    for (size_t i = 0; i < n; ++i)
        z[i] = scale.z(scores[i], modalities[i]);
}

// A cosine of 0.7 or more guarantees at least 2.1 even where the z-score is low, as when most rows
// are similar: z 1 with cosine 0.8 gives 2.4. Below that, a negative z counts as 0.
double strength(double z, double cosine)
{
    return cosine >= 0.7 ? std::max(z, 3.0 * cosine) : std::max(z, 0.0);
}

// Keep the cosine limit equal to the one in strength() and vectorPart(): as it stands, evidence
// that passes here also has a strength above 0.
bool hasRankableEvidence(double z, double cosine)
{
    return z > 0 || cosine >= 0.7;
}

// The gate fades the rank share of weak evidence. With rank 0, zGate 2, factor 1 and noise 2, z 1
// at cosine 0.5 gives 0.5 and no bonus; z 4 gives 1 plus a bonus of 1. A zGate of 0.1 or less is
// not used as divisor, as it may be zero or negative.
double vectorPart(double z, double cosine, int rank, double zGate, double vectorFactor, double noise)
{
    double gate;
    if (z >= zGate || cosine >= 0.7)
        gate = 1;
    else if (zGate > 0.1)
        gate = std::max(z / zGate, 0.0);
    else
        gate = std::max(z / 0.1, 0.0);
    const double s = strength(z, cosine);
    const double bonus = s > noise ? (s - noise) / 2 : 0;
    return vectorFactor * (bonus + 60.0 / (rank + 60.0) * gate);
}

double wordPart(std::optional<int> keywordRank, double coverage, double wordWeight)
{
    // Coverage is held at 0 or above because a negative base with the exponent 1.5 gives NaN.
    if (keywordRank)
        return wordWeight * 60.0 / (*keywordRank + 60.0) * std::pow(std::max(coverage, 0.0), 1.5);
    // Coverage without a rank earns half the weight, as much as a hit of rank 60 with the same
    // coverage.
    if (coverage > 0)
        return wordWeight / 2 * std::pow(coverage, 1.5);
    return 0;
}

double termWeight(double holders, double files)
{
    // Written as negations so that NaN counts fully too; one file would make the divisor log 1 =
    // 0.
    if (!(holders > 0) || !(files > 1))
        return 1;
    // With 10,000 files, a term in 100 of them gets 0.5 / 0.6, about 0.83; one in 39 passes 1 and
    // is clamped.
    const double weight = std::log(files / holders) / ((1 - fullyTelling) * std::log(files));
    return std::clamp(weight, 0.0, 1.0);
}

} // namespace RankFusion
