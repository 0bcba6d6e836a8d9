// How strong meaning evidence must be before a file that holds none of the
// query's words joins a word query's results, per embedder. The gate is set
// by the embedder's own distribution of scores of unrelated query and file
// pairs (`furrow meaning-gate` measures it), fixed per model name and
// revision and kept here in a table: a least cosine per modality of the
// file's best row (text rows, picture rows), so a folder of five files has
// the same gate as one of fifty thousand. A z-score among the index's rows
// cannot serve as that gate: with n rows the largest z is about sqrt(n - 1),
// so a small index never reaches it. The table's z still says where the
// vector bonus of a file starts, and gates the modalities without a measured
// cosine. An embedder missing from the table has no calibrated gate and the
// caller's z gate stands. Plain values and a constant table; any thread.
#pragma once

#include "index/Model.h"

#include <QString>
#include <array>
#include <optional>

struct MeaningGate {
    // Least z-score of meaning-only evidence where no cosine is measured
    // for the row's modality; also where the vector bonus of every file starts.
    double z = 2.0;
    // Where the numbers came from, for the log and the calibration verb.
    QString basis;
    // Least cosine of meaning-only evidence by the modality of the file's
    // best row (indexed by Modality); absent where the z gate applies.
    std::array<std::optional<double>, allModalities.size()> cosine{};

    // Least cosine of a weaker match by the same modality, as measured by
    // `furrow meaning-gate` (the share of descriptions and unrelated queries
    // above it). The search itself no longer stops its guesses there: when
    // nothing answers a query, the nearest files by meaning come back as
    // guesses whatever their cosine. Absent where none is measured.
    std::array<std::optional<double>, allModalities.size()> guessCosine{};

    // A sentence encoder's cosines rank the files of one query well but are
    // not comparable between queries: a description's document may sit a
    // little below the query's closest file and below the least cosine above.
    // `furrow meaning-gate` reports how many descriptions reach their document
    // within `guessMargin` of a closest file at `nearGuessCosine` or more (by
    // its modality). Absent where none is measured.
    std::array<std::optional<double>, allModalities.size()> nearGuessCosine{};
    double guessMargin = 0;

    std::optional<double> cosineFor(Modality modality) const { return cosine[std::size_t(modality)]; }
    std::optional<double> guessCosineFor(Modality modality) const { return guessCosine[std::size_t(modality)]; }
    std::optional<double> nearGuessCosineFor(Modality modality) const { return nearGuessCosine[std::size_t(modality)]; }

    // The measured gate of one embedder: its model name and revision (the
    // first seven characters of the revision are enough).
    static std::optional<MeaningGate> forModel(const QString& model, const QString& revision);
    // The same from an index's vector source ("model@rev7 runtime dtype").
    static std::optional<MeaningGate> forVectorSource(const std::optional<QString>& source);

    bool operator==(const MeaningGate&) const = default;
};
