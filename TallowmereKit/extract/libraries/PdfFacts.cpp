// PDF facts through poppler-qt6: page count, encryption and the Title,
// Author and Creator attributes of the info dictionary.
#include "extract/libraries/PdfFacts.h"

#include <mutex>
#include <poppler-qt6.h>

namespace {

void quietPoppler() {
    static std::once_flag once;
    // Damaged files make poppler print to stderr; the inspector reports
    // absent fields instead.
    std::call_once(once, [] { Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant()); });
}

} // namespace

namespace PdfFactsReader {

std::optional<PdfFacts> read(const QString& path) {
    quietPoppler();
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document) return std::nullopt;
    PdfFacts facts;
    facts.isEncrypted = document->isEncrypted();
    facts.pageCount = document->numPages();
    const QStringList keys = document->infoKeys();
    if (keys.contains(QStringLiteral("Title"))) facts.title = document->info(QStringLiteral("Title"));
    if (keys.contains(QStringLiteral("Author"))) facts.author = document->info(QStringLiteral("Author"));
    if (keys.contains(QStringLiteral("Creator"))) facts.creator = document->info(QStringLiteral("Creator"));
    return facts;
}

std::optional<int> pageCount(const QString& path) {
    quietPoppler();
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document) return std::nullopt;
    const int pages = document->numPages();
    return pages > 0 ? std::optional<int>(pages) : std::nullopt;
}

} // namespace PdfFactsReader
