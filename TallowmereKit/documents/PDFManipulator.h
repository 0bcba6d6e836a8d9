// The PDF page tools: the page-range language typed by the user, checking a
// PDF, writing chosen pages as a new PDF, a copy without chosen pages, one PDF
// per page, and the names of everything they create. Stateless functions;
// each call opens its own documents, so any thread may run them, and the cut
// sheet runs them off the main thread with a token to stop them.
//
// Every output is written whole to a hidden staged file in its destination's
// folder and then published without replacing anything unless the caller
// asked for it; the source is never written. Errors are PDFManipulatorError,
// file-system errors are SystemError, a stop is CancellationError.
#pragma once

#include "documents/CancellationToken.h"
#include "documents/PDFManipulatorError.h"
#include "documents/PDFValidationResult.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <optional>
#include <set>

// 0-based page indices, ascending, without repeats.
using PageIndexSet = std::set<int>;

namespace PDFManipulator {

// --- Page ranges typed by the user ("1-3, 5"), pages counted from 1 ---

// Strict: the indices named, never empty; throws PDFManipulatorError
// (noPagesSelected for blank text, else invalidPageRangeExplanation with a
// sentence naming the first offending entry).
PageIndexSet validateAndParsePageRange(const QString& text, int maxPages);
// Lenient: what can be read, the rest dropped silently; ranges past the last
// page end at the last page. Never fails; may be empty.
PageIndexSet parsePageRange(const QString& text, int maxPages);
// "No pages", "Page 5", "Pages 1-3, 5, 7-8".
QString formatPageRange(const PageIndexSet& pages);

// --- Checking and cutting ---

PDFValidationResult validate(const QString& path);
std::future<PDFValidationResult> validateAsync(const QString& path);

// Whether two paths name one file: equal once links are resolved, or the
// same device and inode (a hard link).
bool resolvesToSameFile(const QString& first, const QString& second);

// Writes the given pages (indices outside the document are dropped) to
// `destination`, or to a free name beside it when it is taken and
// `allowOverwrite` is false; returns the path written.
QString extractPages(const QString& source, const PageIndexSet& pageIndices, const QString& destination,
                     bool allowOverwrite, const CancellationToken& cancel = {});
// Writes every page but the given ones; returns the path written.
QString deletePages(const QString& source, const PageIndexSet& pageIndices, const QString& destination,
                    bool allowOverwrite, const CancellationToken& cancel = {});

// Called after each page of a split with (pages done, page count).
using SplitProgress = std::function<void(int done, int count)>;
// One PDF per page in `folder` (created when missing), in page order. Runs
// on a thread of its own, calls `onProgress` there, and gives way when the
// machine is warm or saving power. On any failure the page files it wrote are
// removed again.
std::future<QStringList> splitAllPagesAsync(const QString& source, const QString& folder,
                                            SplitProgress onProgress = {}, CancellationToken cancel = {});
// The same on the caller's thread, without progress.
QStringList splitAllPages(const QString& source, const QString& folder, const CancellationToken& cancel = {});

// Moves a finished staged file onto `destination`; replaces an existing one
// only with `allowOverwrite`.
void publishStagedPDF(const QString& staged, const QString& destination, bool allowOverwrite);

// --- Names of what the tools create ---

QString defaultDestination(const QString& source, const PageIndexSet& pageIndices,
                           const std::optional<QString>& folder = std::nullopt);
QString defaultDestinationAfterRemoving(const QString& source, const PageIndexSet& removedIndices,
                                        const std::optional<QString>& folder = std::nullopt);
QString defaultSplitDirectory(const QString& source);

// The rules the cuts apply themselves, open for their tests.
// The first free name for an extraction onto a taken `destination`.
QString freeDestination(const QString& destination, const QString& source);
// The page files of a split of a `pageCount`-page `source` into `folder`.
QStringList splitPageFiles(const QString& source, int pageCount, const QString& folder);
// `text` cut to at most `maxBytes` UTF-8 bytes at a character boundary;
// "PDF" when not even one character fits.
QString truncatedUTF8Prefix(const QString& text, int maxBytes);
// " (Pages 1-3)", " (Without Page 5)", " (57 Pages)"; empty for no pages.
QString safeSuffixLabel(const PageIndexSet& pages, const QString& prefix);

} // namespace PDFManipulator
