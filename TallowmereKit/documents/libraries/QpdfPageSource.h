// One source PDF opened with libqpdf for page cuts: pages are copied into a
// new document with everything they use (fonts, pictures, inherited
// resources, media box and rotation) and the new document is written to a
// file the caller names. Page contents are read from the source file while
// writing, never held whole in memory. Whether a file is locked is asked of
// poppler (PdfDocument) before a source is opened here. One instance per
// cut, on the caller's thread (a libqpdf document is not shared between
// threads).
#pragma once

#include "documents/CancellationToken.h"

#include <QString>
#include <memory>
#include <vector>

class QpdfPageSource {
public:
    // Throws PDFManipulatorError::unreadable("Failed to open source PDF.")
    // when libqpdf cannot read the file.
    explicit QpdfPageSource(const QString& path);
    ~QpdfPageSource();
    QpdfPageSource(const QpdfPageSource&) = delete;
    QpdfPageSource& operator=(const QpdfPageSource&) = delete;

    int pageCount() const { return m_pageCount; }

    // Writes the pages at `indices` (valid, in the order given) as a new PDF
    // into `file`, which must not exist yet: it is created exclusively,
    // written, and flushed to disk. Checks `cancel` before each page and
    // while writing. Throws PDFManipulatorError::unreadable with
    // `unreadablePage(index)` when a page cannot be copied, `writeFailed` with
    // `writeFailure` when the file cannot be written, CancellationError on a
    // stop. A file it created is left for the caller to remove.
    void writePages(const std::vector<int>& indices, const QString& file, const QString& writeFailure,
                    const CancellationToken& cancel);

    // "Failed to read page N of COUNT." for a 0-based index.
    QString unreadablePage(int index) const;

private:
    struct Document;
    std::unique_ptr<Document> m_document;
    int m_pageCount = 0;
};
