// PDF facts through the poppler document wrapper: page count, encryption,
// creation date and the Title, Author and Creator attributes of the info
// dictionary.
#include "extract/libraries/PdfFacts.h"

#include "extract/libraries/PdfDocument.h"

namespace PdfFactsReader {

std::optional<PdfFacts> read(const QString& path) {
    const PdfDocument document(path);
    if (document.status() == PdfDocument::Status::cantOpen) return std::nullopt;
    PdfFacts facts;
    facts.isEncrypted = document.isEncrypted();
    if (document.status() == PdfDocument::Status::locked) return facts;  // no pages or attributes to read
    facts.pageCount = document.pageCount();
    facts.title = document.info(QStringLiteral("Title"));
    facts.author = document.info(QStringLiteral("Author"));
    facts.creator = document.info(QStringLiteral("Creator"));
    facts.created = document.creationDate();
    return facts;
}

std::optional<int> pageCount(const QString& path) {
    // A locked document has no page count to read; it is estimated like one of unknown length.
    const PdfDocument document(path);
    if (document.status() != PdfDocument::Status::ok) return std::nullopt;
    const int pages = document.pageCount();
    return pages > 0 ? std::optional<int>(pages) : std::nullopt;
}

} // namespace PdfFactsReader
