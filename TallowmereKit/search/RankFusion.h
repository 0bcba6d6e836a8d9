// The arithmetic of a hybrid search: per-modality z-scores of the vector
// similarities and the fused score of one candidate from its vector rank,
// word rank, coverage and name evidence. Pure functions; the searcher calls
// them once per search on its own queue.
#pragma once

#include "index/Model.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace RankFusion {

// Per row, non-zero when the row takes part in the statistics.
using ScaleFlags = std::span<const std::uint8_t>;

// Mean similarity per modality over the rows that set the scale (all rows
// when `setsScale` is empty); a modality with 19 rows or fewer uses the
// overall mean.
std::map<Modality, double> modalityMeans(std::span<const float> scores, std::span<const Modality> modalities,
                                         ScaleFlags setsScale = {});

// The affine map from a row's similarity to its z-score: the mean of the
// row's modality and the centre taken away, divided by the spread. `meaning`
// applies it to every row; a search that needs the z-score of a few rows only
// (the best of each file) applies it where it reads them, with the same bits.
struct ZScale {
    std::array<double, 4> means{};
    double centre = 0;
    double spread = 0.02;

    double z(float score, Modality modality) const
    {
        const double value = (double(score) - means[std::size_t(modality)] - centre) / spread;
        return std::isfinite(value) ? value : 0.0;
    }
};
ZScale zScale(std::span<const float> scores, std::span<const Modality> modalities, ScaleFlags setsScale = {});

// One z-score per row: centred on its modality's mean, scaled by the spread
// of the scale-setting rows (never below 0.02). Always finite for finite input.
std::vector<double> meaning(std::span<const float> scores, std::span<const Modality> modalities,
                            ScaleFlags setsScale = {});
// The same into `z`, whose memory is reused from search to search.
void meaning(std::span<const float> scores, std::span<const Modality> modalities, ScaleFlags setsScale,
             std::vector<double>& z);

// Strength of a file's vector evidence, used for ranks and the bonus.
double strength(double z, double cosine);

// Whether the evidence earns a vector rank at all.
bool hasRankableEvidence(double z, double cosine);

// vector factor × (bonus + 60 / (rank + 60) × gate); the bonus grows with the
// strength above `noise`, the z-score the embedder gives unrelated texts.
double vectorPart(double z, double cosine, int rank, double zGate, double vectorFactor, double noise = 2.0);

// Word evidence of a file: rank (absent without a word hit) and coverage 0…1.
double wordPart(std::optional<int> keywordRank, double coverage, double wordWeight);

// How telling a term is that `holders` of an index's `files` files hold:
// log(files / holders) / ((1 - fullyTelling) · log files), at most 1, so a
// term held by at most files^fullyTelling files counts fully and one that
// every file holds not at all. A term no file holds counts fully.
double termWeight(double holders, double files);
// Chosen on the tuning half of the everyday library
// (tests/search/data/everyday-library.json) as the page nothing answers uses
// it: of 0, 0.3, 0.4 and 0.5 (and no discount), the best for descriptions
// with misspellings as they were.
inline constexpr double fullyTelling = 0.4;

// Orders by a key that may not be trusted to be a number: NaN sorts last.
inline double sortable(double value) { return value == value ? value : -1e308; }

} // namespace RankFusion
