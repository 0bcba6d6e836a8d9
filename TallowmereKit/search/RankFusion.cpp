// Z-scores per modality and the fused score of a search candidate.
#include "search/RankFusion.h"

#include <algorithm>
#include <cmath>

namespace RankFusion {

namespace {
bool counts(ScaleFlags setsScale, size_t row)
{
    return setsScale.empty() || (row < setsScale.size() && setsScale[row]);
}
} // namespace

std::map<Modality, double> modalityMeans(std::span<const float> scores, std::span<const Modality> modalities,
                                         ScaleFlags setsScale)
{
    std::map<Modality, double> sums;
    std::map<Modality, int> countsByModality;
    const size_t n = std::min(scores.size(), modalities.size());
    for (size_t i = 0; i < n; ++i) {
        if (!counts(setsScale, i))
            continue;
        sums[modalities[i]] += double(scores[i]);
        countsByModality[modalities[i]] += 1;
    }
    double total = 0;
    int totalCount = 0;
    for (const auto& [modality, sum] : sums) {
        total += sum;
        totalCount += countsByModality[modality];
    }
    const double overall = total / (totalCount < 2 ? 1.0 : double(totalCount));
    std::map<Modality, double> means;
    for (Modality modality : allModalities) {
        const int count = countsByModality[modality];
        means[modality] = count > 19 ? sums[modality] / count : overall;
    }
    return means;
}

std::vector<double> meaning(std::span<const float> scores, std::span<const Modality> modalities,
                            ScaleFlags setsScale)
{
    const size_t n = std::min(scores.size(), modalities.size());
    const auto means = modalityMeans(scores, modalities, setsScale);
    std::vector<double> centred(n);
    for (size_t i = 0; i < n; ++i)
        centred[i] = double(scores[i]) - means.at(modalities[i]);

    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        if (counts(setsScale, i)) {
            sum += centred[i];
            ++count;
        }
    }
    const double c = count <= 1 ? sum : sum / double(count);
    double squares = 0;
    for (size_t i = 0; i < n; ++i)
        if (counts(setsScale, i))
            squares += (centred[i] - c) * (centred[i] - c);
    double sd = std::sqrt(squares / (count <= 1 ? 1.0 : double(count)));
    // `!(sd >= 0.02)` also catches a NaN spread.
    if (!(sd >= 0.02))
        sd = 0.02;
    std::vector<double> z(n);
    for (size_t i = 0; i < n; ++i) {
        const double value = (centred[i] - c) / sd;
        z[i] = std::isfinite(value) ? value : 0.0;
    }
    return z;
}

double strength(double z, double cosine)
{
    return cosine >= 0.7 ? std::max(z, 3.0 * cosine) : std::max(z, 0.0);
}

bool hasRankableEvidence(double z, double cosine)
{
    return z > 0 || cosine >= 0.7;
}

double vectorPart(double z, double cosine, int rank, double zGate, double vectorFactor)
{
    double gate;
    if (z >= zGate || cosine >= 0.7)
        gate = 1;
    else if (zGate > 0.1)
        gate = std::max(z / zGate, 0.0);
    else
        gate = std::max(z / 0.1, 0.0);
    const double s = strength(z, cosine);
    const double bonus = s > 2 ? (s - 2) / 2 : 0;
    return vectorFactor * (bonus + 60.0 / (rank + 60.0) * gate);
}

double wordPart(std::optional<int> keywordRank, double coverage, double wordWeight)
{
    if (keywordRank)
        return wordWeight * 60.0 / (*keywordRank + 60.0) * std::pow(std::max(coverage, 0.0), 1.5);
    if (coverage > 0)
        return wordWeight / 2 * std::pow(coverage, 1.5);
    return 0;
}

} // namespace RankFusion
