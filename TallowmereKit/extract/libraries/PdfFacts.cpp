// poppler-qt6 stands in for the platform's PDF document: page count,
// encryption and the Title, Author and Creator attributes of the info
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

} // namespace PdfFactsReader
