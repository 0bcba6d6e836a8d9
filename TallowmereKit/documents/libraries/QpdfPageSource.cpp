#include "documents/libraries/QpdfPageSource.h"

#include "documents/PDFManipulatorError.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
// Only std::shared_ptr in the library's interfaces, no compatibility holder.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <unistd.h>

namespace {

// Stops a write part way when the token is cancelled: libqpdf reports its
// progress as it writes objects, and an exception thrown from the report
// unwinds the writer.
class CancellingReporter : public QPDFWriter::ProgressReporter {
public:
    explicit CancellingReporter(const CancellationToken& cancel) : m_cancel(cancel) {}
    void reportProgress(int) override { m_cancel.check(); }

private:
    CancellationToken m_cancel;
};

// A FILE opened on a new file (never an existing one), closed on destruction.
class NewFile {
public:
    explicit NewFile(const QString& path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return;
        m_stream = fdopen(fd, "wb");
        if (!m_stream) ::close(fd);
    }
    ~NewFile() {
        if (m_stream) fclose(m_stream);
    }
    FILE* stream() const { return m_stream; }
    // Flushes to disk and closes; false on any failure.
    bool finish() {
        bool ok = fflush(m_stream) == 0 && fsync(fileno(m_stream)) == 0;
        ok = fclose(m_stream) == 0 && ok;
        m_stream = nullptr;
        return ok;
    }

private:
    FILE* m_stream = nullptr;
};

} // namespace

struct QpdfPageSource::Document {
    QPDF pdf;
    std::vector<QPDFPageObjectHelper> pages;
};

QpdfPageSource::QpdfPageSource(const QString& path) : m_document(std::make_unique<Document>()) {
    try {
        m_document->pdf.setSuppressWarnings(true);
        m_document->pdf.processFile(QFile::encodeName(path).constData());
        QPDFPageDocumentHelper pages(m_document->pdf);
        // Resources, media box and rotation a page inherits from the page
        // tree go onto the page itself, so a copied page carries them along.
        pages.pushInheritedAttributesToPage();
        m_document->pages = pages.getAllPages();
        m_pageCount = int(m_document->pages.size());
    } catch (const std::exception&) {
        throw PDFManipulatorError::unreadable(QStringLiteral("Failed to open source PDF."));
    }
}

QpdfPageSource::~QpdfPageSource() = default;

QString QpdfPageSource::unreadablePage(int index) const {
    return QStringLiteral("Failed to read page %1 of %2.").arg(index + 1).arg(m_pageCount);
}

void QpdfPageSource::writePages(const std::vector<int>& indices, const QString& file, const QString& writeFailure,
                                const CancellationToken& cancel) {
    QPDF output;
    output.setSuppressWarnings(true);
    output.emptyPDF();
    {
        const std::vector<QPDFPageObjectHelper>& all = m_document->pages;
        QPDFPageDocumentHelper outputPages(output);
        for (const int index : indices) {
            cancel.check();
            try {
                if (index < 0 || std::size_t(index) >= all.size()) throw std::out_of_range("page");
                outputPages.addPage(all[std::size_t(index)], false);
            } catch (const std::exception&) {
                throw PDFManipulatorError::unreadable(unreadablePage(index));
            }
        }
    }
    cancel.check();
    NewFile target(file);
    if (!target.stream()) throw PDFManipulatorError::writeFailed(writeFailure);
    // The writer keeps the description's pointer, not a copy.
    const QByteArray description = QFile::encodeName(file);
    try {
        QPDFWriter writer(output, description.constData(), target.stream(), false);
        writer.registerProgressReporter(std::make_shared<CancellingReporter>(cancel));
        writer.write();
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception&) {
        throw PDFManipulatorError::writeFailed(writeFailure);
    }
    if (!target.finish()) throw PDFManipulatorError::writeFailed(writeFailure);
}
