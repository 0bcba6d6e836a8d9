// How strong meaning evidence must be before a file that holds none of the
// query's words joins a word query's results, per embedder. The z-scores an
// embedder gives unrelated texts depend on the embedder (feature hashing puts
// unrelated texts at z 3 to 5), so the gate is measured on each one: the
// distribution of scores of unrelated query and file pairs (`furrow
// meaning-gate`) sets it, and it is kept here in a table keyed by model name
// and revision. An embedder missing from the table has no calibrated gate and
// the caller's z gate stands. Plain values and a constant table; any thread.
#pragma once

#include <QString>
#include <optional>

struct MeaningGate {
    // Least z-score of meaning-only evidence; also where the vector bonus of
    // every file starts.
    double z = 2.0;
    // Where the numbers came from, for the log and the calibration verb.
    QString basis;

    // The measured gate of one embedder: its model name and revision (the
    // first seven characters of the revision are enough).
    static std::optional<MeaningGate> forModel(const QString& model, const QString& revision);
    // The same from an index's vector source ("model@rev7 runtime dtype").
    static std::optional<MeaningGate> forVectorSource(const std::optional<QString>& source);

    bool operator==(const MeaningGate&) const = default;
};
