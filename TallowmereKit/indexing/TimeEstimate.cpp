// The time estimate: counts per kind times the cost per unit.
#include "indexing/TimeEstimate.h"

#include "index/FolderSelection.h"
#include "extract/MediaInfo.h"
#include "extract/libraries/PdfFacts.h"

#include <algorithm>
#include <cmath>

// Predicts what indexing a set of files will cost, as one total or split by the folders directly
// below a root. Each candidate adds its units and seconds to an Estimate according to its kind,
// with page counts and durations coming from probes that the caller can replace. Work beyond the
// first step of a long PDF or document is kept apart in laterSeconds and is not part of seconds.
// Estimates add up field by field, so a new field has to be added to the sum as well or it is lost
// there.
Estimate& Estimate::operator+=(const Estimate& other) {
    for (const auto& [kind, count] : other.files) files[kind] += count;
    pdfPages += other.pdfPages;
    pdfPagesTotal += other.pdfPagesTotal;
    audioSeconds += other.audioSeconds;
    videoSeconds += other.videoSeconds;
    docChunks += other.docChunks;
    seconds += other.seconds;
    longFiles += other.longFiles;
    laterSeconds += other.laterSeconds;
    codeStretches += other.codeStretches;
    bytes += other.bytes;
    for (const auto& [kind, value] : other.kindSeconds) kindSeconds[kind] += value;
    return *this;
}

Estimate operator+(Estimate left, const Estimate& right) {
    left += right;
    return left;
}

namespace Estimator {

Estimate estimate(const std::vector<Candidate>& candidates, const IndexOptions& options, const Costs& costs,
                  const Probes& probes) {
    auto pageCount = [&](const QString& path) {
        return probes.pageCount ? probes.pageCount(path) : PdfFactsReader::pageCount(path);
    };
    // An unreadable, non-finite or non-positive duration becomes 0, so the file is still counted
    // but adds no time, and no NaN can spread into the totals.
    auto duration = [&](const QString& path) -> double {
        const std::optional<double> seconds = probes.duration ? probes.duration(path) : MediaInfo::duration(path);
        return seconds && std::isfinite(*seconds) && *seconds > 0 ? *seconds : 0.0;
    };

    Estimate result;
    for (const Candidate& candidate : candidates) {
        const std::int64_t n = candidate.size;
        result.files[candidate.kind] += 1;
        double cost = 0;
        switch (candidate.kind) {
        case FileKind::screenshot: cost = costs.screenshot; break;
        case FileKind::image: cost = costs.image; break;
        case FileKind::pdf: {
            const std::optional<int> counted = pageCount(candidate.path);
            // A PDF whose pages cannot be counted is charged as one page.
            const int pages = counted && *counted > 0 ? *counted : 1;
            const int capped = std::min(pages, options.maxPages);
            // Mirrors the first window of PDFReading::range() and has to change with it. With
            // bigPDFPages 40, pdfStep 30 and maxPages 80, a 100-page file adds 100 to
            // pdfPagesTotal, 30 to pdfPages and the cost of 50 pages to laterSeconds.
            const int now = pages > options.bigPDFPages ? std::min(capped, options.pdfStep) : capped;
            result.pdfPagesTotal += pages;
            result.pdfPages += now;
            cost = costs.pdfPage * now;
            if (now < capped) {
                result.longFiles += 1;
                result.laterSeconds += costs.pdfPage * (capped - now);
            }
            break;
        }
        case FileKind::doc: {
            // Chunks are guessed from the size alone, without opening the file: a size of 10000
            // gives 5, and anything below 4000 gives 1. With a docStep of 3, those 5 split into 3
            // now and 2 later.
            const std::int64_t total = std::max<std::int64_t>(std::min<std::int64_t>(n / 2000, options.maxChunks), 1);
            const std::int64_t now = std::min<std::int64_t>(total, options.docStep);
            result.docChunks += int(now);
            cost = costs.docChunk * double(now);
            if (now < total) {
                result.longFiles += 1;
                result.laterSeconds += costs.docChunk * double(total - now);
            }
            break;
        }
        case FileKind::audio: {
            const double d = duration(candidate.path);
            result.audioSeconds += d;
            cost = costs.audioSecond * d;
            break;
        }
        case FileKind::video: {
            const double d = duration(candidate.path);
            result.videoSeconds += d;
            cost = costs.videoSecond * d;
            break;
        }
        case FileKind::code: {
            const bool notebook = candidate.path.toLower().endsWith(QLatin1String(".ipynb"));
            // Only an eighth of a notebook's size is counted as text, so a size of 28000 is
            // treated as 3500.
            const std::int64_t text = notebook ? n / 8 : n;
            // Rounds up, with at least one stretch even for an empty file: 1400 gives 1, 1401
            // gives 2 and 3500 gives 3.
            const std::int64_t stretches = text > 0 ? (text + 1399) / 1400 : 1;
            result.codeStretches += int(stretches);
            cost = costs.codeStretch * double(stretches);
            result.bytes += CodeIndexSize::of(double(text), int(stretches));
            break;
        }
        }
        result.seconds += cost;
        result.kindSeconds[candidate.kind] += cost;
    }
    return result;
}

// Gives the folder directly below the root that holds the path, or the root itself for files lying
// in it and for paths outside it. For root "/a/b", "/a/b/x/y/f.txt" gives "/a/b/x" and
// "/a/b/f.txt" gives "/a/b".
QString subfolderKey(const QString& path, const QString& root, const QString& resolvedRoot) {
    // The closing slash keeps "/a/bc" from matching the root "/a/b".
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    const QString resolvedPrefix = resolvedRoot + QLatin1Char('/');
    QString rest;
    if (path.startsWith(prefix)) rest = path.mid(prefix.size());
    else if (path.startsWith(resolvedPrefix)) rest = path.mid(resolvedPrefix.size());
    else return root;
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    // Built on the root as given even when the path matched the resolved one, so both spellings of
    // a folder share one key.
    return slash < 0 ? root : prefix + rest.left(slash);
}

QMap<QString, Estimate> estimates(const std::vector<Candidate>& candidates, const QString& root,
                                  const IndexOptions& options, const Costs& costs, const Probes& probes) {
    // Resolved once for the whole list, not for every candidate.
    const QString resolved = FolderSelection::realPath(root);
    QMap<QString, std::vector<Candidate>> groups;
    for (const Candidate& candidate : candidates)
        groups[subfolderKey(candidate.path, root, resolved)].push_back(candidate);
    QMap<QString, Estimate> result;
    // Each candidate is in exactly one group, and a folder without candidates has no entry.
    for (auto it = groups.begin(); it != groups.end(); ++it)
        result.insert(it.key(), estimate(it.value(), options, costs, probes));
    return result;
}

} // namespace Estimator
