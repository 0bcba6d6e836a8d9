// How long indexing a set of files will take and what they hold, for the
// folder chooser's estimates (`furrow estimate`). Works from the sizes the
// crawl already has, a PDF's page count and a media file's duration; never
// reads a whole file. Runs synchronously on the caller's thread, no shared state.
#pragma once

#include "index/Model.h"
#include "indexing/Candidate.h"
#include "indexing/Costs.h"

#include <QMap>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The estimate for a set of files.
struct Estimate {
    std::map<FileKind, int> files;
    int pdfPages = 0;          // read in the first pass
    int pdfPagesTotal = 0;     // all pages, before any limit
    double audioSeconds = 0;
    double videoSeconds = 0;
    int docChunks = 0;         // read in the first pass
    double seconds = 0;        // first pass
    int longFiles = 0;         // left partly to the long-file continuation
    double laterSeconds = 0;   // that later part
    int codeStretches = 0;
    double bytes = 0;          // what code files add to the code index
    std::map<FileKind, double> kindSeconds;

    Estimate& operator+=(const Estimate& other);
    bool operator==(const Estimate&) const = default;
};

Estimate operator+(Estimate left, const Estimate& right);

// The size a code file adds to the code index.
namespace CodeIndexSize {
inline constexpr double bytesPerSourceByte = 2.4;
inline constexpr double bytesPerStretch = 1600;
inline double of(double textBytes, int stretches) {
    return bytesPerSourceByte * textBytes + bytesPerStretch * stretches;
}
} // namespace CodeIndexSize

namespace Estimator {

// Where page counts and durations come from; tests replace them.
struct Probes {
    std::function<std::optional<int>(const QString& path)> pageCount;     // null: PdfFactsReader::pageCount
    std::function<std::optional<double>(const QString& path)> duration;   // null: MediaInfo::duration
};

Estimate estimate(const std::vector<Candidate>& candidates, const IndexOptions& options, const Costs& costs,
                  const Probes& probes = {});
// One estimate per first-level subfolder of `root` (files directly in the
// root, and files under neither the root nor its real path, go under `root`
// exactly as passed).
QMap<QString, Estimate> estimates(const std::vector<Candidate>& candidates, const QString& root,
                                  const IndexOptions& options, const Costs& costs, const Probes& probes = {});
// The key a candidate is grouped under (exposed for tests).
QString subfolderKey(const QString& path, const QString& root, const QString& resolvedRoot);

} // namespace Estimator
