// Checking a PDF and cutting it: extraction, removal and the split into one
// file per page. poppler (PdfDocument) answers whether a file is a PDF and
// whether it is locked; libqpdf copies the pages. Every output goes through
// a hidden staged file that is removed whatever happens.
#include "documents/PDFManipulator.h"

#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "Platform/PowerState.h"
#include "Platform/SystemError.h"
#include "documents/ExportPublication.h"
#include "documents/libraries/QpdfPageSource.h"
#include "extract/libraries/PdfDocument.h"
#include "index/SafeSpecManager.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace {

// Checks PDFs and copies chosen pages into new files. Extraction has poppler accept the source
// before libqpdf opens it, settles the target, writes a staged file in the target's folder and
// publishes it. Removal inverts the selection and hands the rest to extraction. The split plans
// all its names first, then stages and publishes one page at a time, deleting the published pages
// if a later step throws.
QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

using FileSystem::exists;

// Links resolved as far as the path exists, "." and ".." removed.
QString resolved(const QString& path) {
    const QString standard = PathText::standardized(path);
    // canonicalFilePath is empty for a path that does not exist, as with a new destination. Then
    // only the folder is resolved and the last component put back, so a destination reached
    // through a linked folder still compares correctly.
    const QString canonical = QFileInfo(standard).canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    const QString folder = QFileInfo(folderOf(standard)).canonicalFilePath();
    return folder.isEmpty() ? standard : folder + QLatin1Char('/') + standard.section(QLatin1Char('/'), -1);
}

using FileSystem::makeFolder;

// Lies in the target's folder, and so normally on its file system, because a rename cannot cross
// file systems. The random part keeps parallel runs apart.
QString stagedName(const QString& folder, const char* kind) {
    return folder + QLatin1Char('/') + QLatin1String(kind)
         + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".pdf");
}

// Removes the staged file when the scope ends, whatever happened.
class StagedFile {
public:
    explicit StagedFile(QString path) : m_path(std::move(path)) {}
    // The result is ignored: after a rename nothing is left at this path, and the failed removal
    // is the normal outcome.
    ~StagedFile() { QFile::remove(m_path); }
    // A copy would delete the file at the end of its own scope while the other object still needs
    // it.
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// The page count of a source that poppler opens unlocked.
int checkedPageCount(const QString& source) {
    const PdfDocument document(source);
    if (document.status() == PdfDocument::Status::cantOpen)
        throw PDFManipulatorError::unreadable(QStringLiteral("Failed to open source PDF."));
    if (document.status() == PdfDocument::Status::locked) throw PDFManipulatorError::passwordLocked();
    return document.pageCount();
}

// destinations[i] belongs to the zero-based page i, so the list must hold exactly pageCount
// entries.
struct SplitPlan {
    std::unique_ptr<QpdfPageSource> source;
    int pageCount = 0;
    QStringList destinations;
};

SplitPlan prepareSplitPlan(const QString& source, const QString& folder, const CancellationToken& cancel) {
    cancel.check();
    // poppler's count only decides whether to go on. The plan is sized by libqpdf's count, because
    // that library copies the pages.
    if (checkedPageCount(source) <= 0) throw PDFManipulatorError::noPagesSelected();
    SplitPlan plan;
    plan.source = std::make_unique<QpdfPageSource>(source);
    plan.pageCount = plan.source->pageCount();
    if (plan.pageCount <= 0) throw PDFManipulatorError::noPagesSelected();
    if (!exists(folder)) makeFolder(folder);
    plan.destinations = PDFManipulator::splitPageFiles(source, plan.pageCount, folder);
    // Has to come before the first page is written. The second argument stays at 45 up to 90 pages
    // and then grows: 200 pages give 100.
    SafeSpecManager::shared().suppress(plan.destinations, std::max(0.5 * plan.pageCount, 45.0));
    return plan;
}

void writeSingleSplitPage(QpdfPageSource& source, int index, const QString& destination,
                          const CancellationToken& cancel) {
    const QString folder = folderOf(destination);
    makeFolder(folder);
    // Declared before the write, so the staged file is removed after publication and also when
    // either call below throws.
    const StagedFile staged(stagedName(folder, ".pdf-split-"));
    source.writePages({index}, staged.path(), QStringLiteral("Failed to write split page %1.").arg(index + 1), cancel);
    ExportPublication::publish(staged.path(), destination);
}

// yielding pauses after each page and also reacts to serious heat and low power mode; blocking
// pauses before each page, and only in the critical state.
enum class Pacing { yielding, blocking };

// Gives way to the machine between pages: longer when it is hot or saving power.
void pace(int index, Pacing pacing, const CancellationToken& cancel) {
    const PowerConditions now = PowerState::shared().conditions();
    if (pacing == Pacing::blocking) {
        if (now.thermalState == ThermalState::critical) cancel.sleep(std::chrono::milliseconds(50));
        return;
    }
    // The critical state is tested first, so it gets the longer pause even when low power mode is
    // on as well.
    if (now.thermalState == ThermalState::critical)
        cancel.sleep(std::chrono::milliseconds(80));
    else if (now.thermalState == ThermalState::serious || now.isLowPowerMode)
        cancel.sleep(std::chrono::milliseconds(20));
    else if (index % 8 == 7)
        std::this_thread::yield();
}

QStringList split(const QString& source, const QString& folder, const PDFManipulator::SplitProgress& onProgress,
                  const CancellationToken& cancel, Pacing pacing) {
    SplitPlan plan = prepareSplitPlan(source, folder, cancel);
    QStringList written;
    try {
        for (int index = 0; index < plan.pageCount; ++index) {
            cancel.check();
            if (pacing == Pacing::blocking) pace(index, pacing, cancel);
            writeSingleSplitPage(*plan.source, index, plan.destinations[index], cancel);
            // Added only once publication has returned, so the cleanup below deletes pages this
            // run has published and no others.
            written << plan.destinations[index];
            // Runs on the thread doing the split, and an exception thrown by the callback also
            // undoes the split.
            if (onProgress) onProgress(index + 1, plan.pageCount);
            if (pacing == Pacing::yielding) pace(index, pacing, cancel);
        }
    } catch (...) {
        // Only the files go; the folder stays even if the plan created it. The bare throw passes
        // on the original exception with its type intact.
        for (const QString& file : std::as_const(written)) QFile::remove(file);
        throw;
    }
    SafeSpecManager::shared().suppress(written, 30);
    return written;
}

} // namespace

namespace PDFManipulator {

PDFValidationResult validate(const QString& path) {
    const QFileInfo info(path);
    // QFileInfo::exists follows links, so a link that leads nowhere is reported as missing, and so
    // is a folder.
    if (!info.exists() || info.isDir()) return PDFValidationResult::invalid(QStringLiteral("File does not exist."));
    const PdfDocument document(path);
    if (document.status() == PdfDocument::Status::cantOpen)
        return PDFValidationResult::invalid(QStringLiteral("File is not a valid PDF document."));
    if (document.status() == PdfDocument::Status::locked)
        return PDFValidationResult::invalid(QStringLiteral("PDF is password-protected."), true);
    const int pages = document.pageCount();
    if (pages <= 0) return PDFValidationResult::invalid(QStringLiteral("PDF has 0 pages."));
    return PDFValidationResult::valid(pages);
}

std::future<PDFValidationResult> validateAsync(const QString& path) {
    // The path is captured by value, as the caller's string may be gone before the task runs. The
    // future's destructor waits for the task, so dropping it blocks.
    return std::async(std::launch::async, [path] { return validate(path); });
}

bool resolvesToSameFile(const QString& first, const QString& second) {
    const QString a = resolved(first);
    const QString b = resolved(second);
    // Equal paths are enough even when nothing exists there yet, where stat would fail.
    if (a == b) return true;
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // Device and inode together identify a file, which catches hard links whose paths differ.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString extractPages(const QString& source, const PageIndexSet& pageIndices, const QString& destination,
                     bool allowOverwrite, const CancellationToken& cancel) {
    cancel.check();
    // Holds even with allowOverwrite: the pages are still to be read from the source.
    if (resolvesToSameFile(source, destination)) throw PDFManipulatorError::cannotOverwriteSource();
    const int popplerCount = checkedPageCount(source);
    QpdfPageSource document(source);
    // The smaller count is used so that an index is valid in both libraries' view of the file.
    const int count = std::min(popplerCount, document.pageCount());
    std::vector<int> kept;
    // Indices outside the document are dropped without an error: 0, 5 and 99 in ten pages keep 0
    // and 5. Only an empty remainder is refused.
    for (const int index : pageIndices)
        if (index >= 0 && index < count) kept.push_back(index);
    if (kept.empty()) throw PDFManipulatorError::noPagesSelected();

    const QString requestedFolder = folderOf(destination);
    if (!exists(requestedFolder)) makeFolder(requestedFolder);
    QString target = destination;
    // A taken destination is replaced by the next free name, so callers must use the returned
    // path, not the one they passed in.
    if (!allowOverwrite && (exists(target) || resolvesToSameFile(target, source)))
        target = freeDestination(target, source);
    // Checked again because target may be a different path by now and the folder may only just
    // have been created.
    if (resolvesToSameFile(target, source)) throw PDFManipulatorError::cannotOverwriteSource();

    cancel.check();
    const QString folder = folderOf(target);
    makeFolder(folder);
    const StagedFile staged(stagedName(folder, ".pdf-extract-"));
    document.writePages(kept, staged.path(), QStringLiteral("PDFKit write operation failed."), cancel);
    // The last point at which cancelling leaves the target untouched.
    cancel.check();
    SafeSpecManager::shared().suppress(PathText::standardized(target), 30);
    publishStagedPDF(staged.path(), target, allowOverwrite);
    return target;
}

QString deletePages(const QString& source, const PageIndexSet& pageIndices, const QString& destination,
                    bool allowOverwrite, const CancellationToken& cancel) {
    cancel.check();
    if (resolvesToSameFile(source, destination)) throw PDFManipulatorError::cannotOverwriteSource();
    const int count = checkedPageCount(source);
    PageIndexSet kept;
    // Removal indices beyond the document have no effect: with three pages, removing 1 and 9 keeps
    // 0 and 2. Removing every page ends in the error below, as no empty PDF is written.
    for (int index = 0; index < count; ++index)
        if (!pageIndices.count(index)) kept.insert(index);
    if (kept.empty()) throw PDFManipulatorError::noPagesSelected();
    return extractPages(source, kept, destination, allowOverwrite, cancel);
}

std::future<QStringList> splitAllPagesAsync(const QString& source, const QString& folder, SplitProgress onProgress,
                                            CancellationToken cancel) {
    // Everything is captured by value, so the task does not depend on the caller's arguments
    // staying alive.
    return std::async(std::launch::async, [source, folder, onProgress = std::move(onProgress), cancel] {
        return split(source, folder, onProgress, cancel, Pacing::yielding);
    });
}

QStringList splitAllPages(const QString& source, const QString& folder, const CancellationToken& cancel) {
    // Runs on the calling thread and returns when the last page is published; the empty callback
    // means no progress is reported.
    return split(source, folder, {}, cancel, Pacing::blocking);
}

} // namespace PDFManipulator
