// PDFs in the batch run: the preparation picks the job's page range (a long
// PDF is read 30 pages at a time) and reads those pages; the writer embeds
// text pages as text, drawn pages as pictures and damaged text layers as text,
// writes one row per page, and leaves a long file "partial" with its progress
// marks. Preparation on the preparation queue, writing on the helper's thread.
#include "indexing/PDFReading.h"
#include "indexing/Indexer.h"

#include "extract/Excerpt.h"
#include "index/IndexStore.h"
#include "search/SearchText.h"

#include <QFileInfo>
#include <algorithm>

// Picks the pages one job reads from a PDF, extracts them, and turns them into embeddings, index
// rows and a final state for the file. The page window is settled only once the page count is
// known, through a callback, and travels in the payload beside the pages, the total and the title.
// Writing embeds everything first and then stores rows and progress marks in one transaction.
// Windows are 0-based and half-open, and the upper end measured against the page cap decides
// between "partial" and "done".
PDFReading::PageRange PDFReading::range(int pages, bool continuation, int stepLower, int stepUpper, int pdfStep,
                                        int bigPDFPages, int maxPages) {
    const int lower = continuation ? stepLower : 0;
    // A first read of a long PDF stops after one step, while a shorter one may run up to the page
    // limit. With bigPDFPages 40, pdfStep 30 and maxPages 80, a 100-page file gets 30 here and a
    // 35-page file gets 80, which the clamp below cuts to 35.
    const int upper = continuation ? stepUpper : (pages > bigPDFPages ? pdfStep : maxPages);
    const int cap = std::min(maxPages, pages);
    // Both ends are held within 0 and the cap. With a cap of 80, a continuation of 60 to 90
    // becomes 60 to 80, and one of 90 to 120 becomes the empty window 80 to 80.
    return {std::max(0, std::min(lower, cap)), std::min(cap, std::max(upper, 0))};
}

void Indexer::preparePdf(const Job& job, const IndexOptions& options, const QString& folder, Prepared& prepared) {
    PDFReading::PageRange chosen;
    // The page count is known only inside the extractor, so the window is worked out in this
    // callback and also kept in `chosen`, which the payload needs afterwards. If the callback is
    // never called, `chosen` stays 0 to 0.
    const auto rangeOf = [&](int pages) {
        chosen = PDFReading::range(pages, job.step.has_value(), job.step ? job.step->lower : 0,
                                   job.step ? job.step->upper : 0, options.pdfStep, options.bigPDFPages,
                                   options.maxPages);
        return std::pair<int, int>{chosen.lower, chosen.upper};
    };
    PDFExtractor::Result read = PDFExtractor::pages(job.files.front().path, rangeOf, options.minPageText,
                                                    PDFReading::renderPixels, folder);
    prepared.payload.value = Payload::Pdf{read.pages, Range{chosen.lower, chosen.upper}, read.total, read.title};
}

Indexer::Result Indexer::pdf(const FileRecord& file, const QList<PDFExtractor::Page>& pages, Range read, int total,
                             const std::optional<QString>& title, bool later) {
    // Must be the same cap as in range(), because reaching it is what ends the reading of a file.
    const int cap = std::min(m_options.maxPages, total);
    // No pages means "skipped" only for a first read whose window already reaches the cap, as with
    // a total of 0. An empty continuation goes on to the normal ending, so its progress is still
    // recorded.
    if (pages.isEmpty() && !later && read.upper >= cap) {
        m_store->finish(file.id, QStringLiteral("skipped"), QStringLiteral("no pages"), {});
        return {QStringLiteral("skipped"), QStringLiteral("no pages")};
    }
    const QString name = title ? *title : QFileInfo(file.path).completeBaseName();
    std::optional<QString> context;
    // Taken from the first page of this batch, so a continuation uses the page it starts at. The
    // cut comes before the trim, so the context can be shorter than the limit.
    if (!pages.isEmpty()) context = pages.front().text.left(PDFReading::contextLimit).trimmed();

    std::vector<const PDFExtractor::Page*> textPages, wordPages, rendered, damaged;
    for (const auto& page : pages) {
        // A page with a picture is handled as an image even if it also has text; the others are
        // text pages. Being garbled is independent of that, so one page can be in `damaged` and in
        // another list too.
        if (page.imagePath) rendered.push_back(&page);
        else {
            textPages.push_back(&page);
            // A text page without words still gets its row later, only without a vector.
            if (SearchText::hasWords(page.text)) wordPages.push_back(&page);
        }
        if (page.garbled) damaged.push_back(&page);
    }

    std::map<int, std::vector<float>> textVectors;
    std::vector<Embedding> pictureVectors;
    std::vector<std::vector<float>> damagedVectors;
    std::vector<const PDFExtractor::Page*> recognisedPages;
    std::vector<std::vector<float>> recognisedVectors;
    if (!wordPages.empty() || !rendered.empty()) {
        QStringList texts;
        for (const auto* page : wordPages)
            texts << Prompts::document(name, context, page->text.left(PDFReading::pageTextLimit));
        const auto vectors = embedTexts(texts);
        // Vectors are matched to pages by position and then kept by page number, since `textPages`
        // is longer than `wordPages` when some pages have no words. An empty or absent vector
        // leaves its page out of the map.
        for (size_t i = 0; i < wordPages.size() && i < vectors.size(); ++i)
            if (!vectors[i].empty()) textVectors[wordPages[i]->number] = vectors[i];
        QStringList paths;
        for (const auto* page : rendered) paths << *page->imagePath;
        pictureVectors = embedImages(paths, m_options.pageBudget);
        // Text recognised on a scanned page gets a text vector of its own,
        // like the text of any other page.
        QStringList recognisedTexts;
        for (const auto* page : rendered) {
            if (!SearchText::hasWords(page->text)) continue;
            recognisedPages.push_back(page);
            recognisedTexts << Prompts::document(name, context, page->text.left(PDFReading::pageTextLimit));
        }
        recognisedVectors = embedTexts(recognisedTexts);
        QStringList garbled;
        for (const auto* page : damaged)
            garbled << Prompts::document(name, context, page->garbled->left(PDFReading::pageTextLimit));
        damagedVectors = embedTexts(garbled);
    }

    const auto optionalVector = [](const std::vector<float>& v) {
        return v.empty() ? std::optional<std::vector<float>>() : std::optional<std::vector<float>>(v);
    };
    // Set inside the transaction and read again for the returned result, so both stay outside the
    // lambda.
    QString state;
    std::optional<QString> detail;
    m_store->db().transaction([&] {
        ensureUnread(file, later ? std::optional<int>(read.lower) : std::nullopt);
        // This row holds only the vector of the garbled text, with no excerpt and no stored words.
        // It comes in addition to the page's other rows: a garbled page that was rendered and
        // recognised can end up with three.
        for (size_t i = 0; i < damaged.size() && i < damagedVectors.size(); ++i)
            m_store->addSegment(file.id, SegmentKind::page, Modality::text, double(damaged[i]->number), std::nullopt,
                                std::nullopt, std::nullopt, optionalVector(damagedVectors[i]));
        for (const auto* page : textPages) {
            const auto found = textVectors.find(page->number);
            m_store->addSegment(file.id, SegmentKind::page, Modality::text, double(page->number), std::nullopt,
                                excerpt(page->text, PDFReading::excerptLimit), page->text,
                                found == textVectors.end() ? std::nullopt
                                                           : std::optional<std::vector<float>>(found->second));
        }
        for (size_t i = 0; i < rendered.size() && i < pictureVectors.size(); ++i) {
            const auto* page = rendered[i];
            const Embedding& embedding = pictureVectors[i];
            m_store->addSegment(file.id, SegmentKind::pageImage, Modality::image, double(page->number), std::nullopt,
                                page->text.isEmpty() ? std::nullopt
                                                     : std::optional<QString>(excerpt(page->text, PDFReading::excerptLimit)),
                                page->text,
                                embedding.vector && !embedding.vector->empty() ? embedding.vector : std::nullopt);
        }
        // The words stay on the picture's row; this row carries their meaning.
        for (size_t i = 0; i < recognisedPages.size() && i < recognisedVectors.size(); ++i) {
            if (recognisedVectors[i].empty()) continue;
            const auto* page = recognisedPages[i];
            m_store->addSegment(file.id, SegmentKind::page, Modality::text, double(page->number), std::nullopt,
                                excerpt(page->text, PDFReading::excerptLimit), std::nullopt, recognisedVectors[i]);
        }
        // A continuation starts from the stored marks so that counts add up over the steps: 4
        // scanned pages from before and 3 now give 7. A first read starts from an empty map, which
        // drops marks of an earlier reading.
        QMap<QString, QString> info = later ? m_store->info(file.id) : QMap<QString, QString>();
        info.remove(QStringLiteral("attempts"));
        bool ok = false;
        int scanned = info.value(QStringLiteral("scanned_pages")).toInt(&ok);
        if (!ok) scanned = 0;
        info.insert(QStringLiteral("pages"), QString::number(total));
        info.insert(QStringLiteral("scanned_pages"), QString::number(scanned + int(rendered.size())));
        // With 100 pages, a cap of 80 and a window ending at 30, the file is left partial with
        // read_to 30 and read_end 80. The exclusive 0-based upper end equals the 1-based number of
        // the last page read, so it goes into the text unchanged.
        if (read.upper < cap) {
            state = QStringLiteral("partial");
            detail = QStringLiteral("read to page %1 of %2").arg(read.upper).arg(total);
            info.insert(QStringLiteral("read_to"), QString::number(read.upper));
            info.insert(QStringLiteral("read_end"), QString::number(cap));
        } else {
            state = QStringLiteral("done");
            // Marks copied from an earlier step must go here, or a finished file would still carry
            // a reading position.
            info.remove(QStringLiteral("read_to"));
            info.remove(QStringLiteral("read_end"));
            if (m_options.maxPages < total) detail = QStringLiteral("the first %1 of %2 pages").arg(cap).arg(total);
        }
        m_store->finish(file.id, state, detail, info);
    });

    // The lower end is 0-based and needs the 1 added: a window of 30 to 60 reads as pages 31–60.
    QString note = later ? QStringLiteral("pages %1\u2013%2 of %3").arg(read.lower + 1).arg(read.upper).arg(total)
                         : QStringLiteral("%1/%2 pages").arg(pages.size()).arg(total);
    note += QStringLiteral(", %1 as images").arg(rendered.size());
    const auto recognised = std::count_if(pages.begin(), pages.end(), [](const auto& p) { return p.ocr; });
    if (recognised > 0) note += QStringLiteral(", %1 read by OCR").arg(recognised);
    return {state, note};
}
