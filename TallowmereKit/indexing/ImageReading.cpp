// Pictures and screenshots in the batch run: the preparation makes a scaled
// copy of each picture of a job (on the preparation queue), reads the text of
// screenshots, the labels of every picture and its feature print (from the
// copy, for the look-alike scan); the writer stores each picture's vector,
// text, labels and print after one embedding of the whole job (on the
// helper's thread, inside the job's transaction).
#include "indexing/ImageReading.h"
#include "indexing/Indexer.h"

#include "extract/Excerpt.h"
#include "extract/ExtractError.h"
#include "extract/OCR.h"
#include "extract/PictureFeaturePrinter.h"
#include "extract/VisionClassifier.h"
#include "index/IndexStore.h"
#include "index/Model.h"
#include "search/SearchText.h"

#include <QDateTime>
#include <QFileInfo>

namespace {
// Seconds since 1970 with a millisecond fraction, as stored in indexed_at.
double now() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }
}

// Fills the payload with the pictures that could be read and records an outcome for each one that
// couldn't, so one bad picture doesn't fail the others. Slots are positions in job.files and tie
// the two together: if slot 1 of three is too small, ready holds slots 0 and 2 and outcomes gets
// slot 1 as skipped.
void Indexer::prepareImages(const Job& job, const IndexOptions& options, const QString& folder, Prepared& prepared) {
    // The first file speaks for the whole job, as batches puts only files of one kind together.
    const bool screenshot = job.files.front().kind == FileKind::screenshot;
    Payload::Images images{screenshot, {}};
    for (size_t slot = 0; slot < job.files.size(); ++slot) {
        if (prepared.outcomes.count(int(slot))) continue;  // decided before reading: never read again
        const QString& path = job.files[slot].path;
        startReading(path);
        ImageExtractor::Prepared copy;
        try {
            copy = ImageExtractor::prepare(path,
                                           screenshot ? ImageReading::screenshotPixels : ImageReading::picturePixels,
                                           options.minImageSide, folder, screenshot);
        } catch (const ExtractError& error) {
            const bool small = error.errorCase() == ExtractError::Case::tooSmall;
            prepared.outcomes[int(slot)] = Outcome{small ? QStringLiteral("skipped") : QStringLiteral("failed"),
                                                   error.description()};
            continue;
        }
        const QString ocr = screenshot ? OCR::textOfImageAt(path) : QString();
        const QString tags = VisionClassifier::tagsOfImageAt(path).join(QLatin1Char(' '));
        const auto print = PictureFeaturePrinter::shared().printOfFile(copy.path);
        // An empty print means none could be made, and writeImage then stores none.
        images.ready.push_back(ReadyImage{int(slot), copy, ocr, tags, print ? print->toBlob() : QByteArray()});
    }
    prepared.payload.value = std::move(images);
}

// Embeds all copies in one call and the recognised texts in a second, then writes every picture in
// one transaction. Embeddings go by position in ready, results by slot, and the two differ once a
// picture has been left out.
void Indexer::images(const std::vector<FileRecord>& files, bool screenshot, const std::vector<ReadyImage>& ready,
                     std::vector<Result>& results) {
    if (ready.empty()) return;
    QStringList paths;
    for (const ReadyImage& image : ready) paths << image.image.path;
    const std::vector<Embedding> embeddings
        = embedImages(paths, screenshot ? m_options.screenshotBudget : m_options.photoBudget);
    // Recognised text is searched by meaning like any other text.
    QStringList prompts;
    // Maps each prompt back to its picture. If only pictures 0 and 2 of three have words,
    // withWords is {0, 2} and the second text vector belongs to picture 2.
    std::vector<size_t> withWords;
    for (size_t i = 0; i < ready.size(); ++i) {
        if (!SearchText::hasWords(ready[i].ocr)) continue;
        withWords.push_back(i);
        // Only the embedded text is cut: of 5000 recognised characters 4000 go into the prompt,
        // while writeImage stores all 5000.
        prompts << Prompts::document(QFileInfo(files[size_t(ready[i].slot)].path).completeBaseName(), std::nullopt,
                                     ready[i].ocr.left(ImageReading::textLimit));
    }
    const std::vector<std::vector<float>> textVectors = embedTexts(prompts);
    // Points into textVectors, which must stay alive and unchanged until the transaction is over.
    // A null entry means the text is stored without a vector.
    std::vector<const std::vector<float>*> textVectorOf(ready.size(), nullptr);
    for (size_t k = 0; k < withWords.size() && k < textVectors.size(); ++k)
        if (!textVectors[k].empty()) textVectorOf[withWords[k]] = &textVectors[k];
    m_store->db().transaction([&] {
        for (size_t i = 0; i < ready.size(); ++i)
            writeImage(files, screenshot, ready[i], i < embeddings.size() ? embeddings[i] : Embedding{},
                       textVectorOf[i], results);
    });
}

// Writes one picture's rows and its result. The checks that end early come before the first
// segment is added, so a picture read by another writer or without a vector gets no segments from
// here.
void Indexer::writeImage(const std::vector<FileRecord>& files, bool screenshot, const ReadyImage& ready,
                         const Embedding& embedding, const std::vector<float>* textVector,
                         std::vector<Result>& results) {
    const FileRecord& file = files[size_t(ready.slot)];
    if (std::optional<QString> state = readMeanwhile(file, std::nullopt)) {
        results[size_t(ready.slot)] = Result{*state, QStringLiteral("read meanwhile by another writer")};
        return;
    }
    // Without an image vector the picture counts as failed, even if its text and labels were read.
    if (!embedding.vector || embedding.vector->empty()) {
        m_store->db().run(
            QStringLiteral("UPDATE files SET state = ?, browsable = 0, detail = ?, info = ?, indexed_at = ? WHERE id = ?"),
            {QStringLiteral("failed"), SQLValue::optional(embedding.error), SQLValue(), now(), file.id});
        results[size_t(ready.slot)] = Result{QStringLiteral("failed"), embedding.error};
        return;
    }
    m_store->addSegment(file.id, SegmentKind::image, Modality::image, std::nullopt, std::nullopt, std::nullopt,
                        std::nullopt, *embedding.vector);
    // Text without a vector is still stored. Photos don't get here, as prepareImages leaves their
    // text empty.
    if (!ready.ocr.isEmpty())
        m_store->addSegment(file.id, SegmentKind::ocr, Modality::text, std::nullopt, std::nullopt,
                            excerpt(ready.ocr, ImageReading::excerptLimit), ready.ocr,
                            textVector ? std::optional<std::vector<float>>(*textVector) : std::nullopt);
    // Labels are stored as text alone, with no modality and no vector.
    if (!ready.tags.isEmpty())
        m_store->addSegment(file.id, SegmentKind::visualTag, Modality::none, std::nullopt, std::nullopt, std::nullopt,
                            ready.tags, std::nullopt);
    if (!ready.featurePrint.isEmpty()) m_store->setPicturePrint(file.id, ready.featurePrint);
    QMap<QString, QString> info;
    info.insert(QStringLiteral("width"), QString::number(ready.image.width));
    info.insert(QStringLiteral("height"), QString::number(ready.image.height));
    if (!ready.tags.isEmpty()) info.insert(QStringLiteral("visual_tags"), ready.tags);
    if (ready.image.taken) info.insert(QStringLiteral("taken"), *ready.image.taken);
    // Written for a screenshot without text too, as 0. The size counts UTF-16 units, so a
    // character outside the basic plane counts as two.
    if (screenshot) info.insert(QStringLiteral("ocr_chars"), QString::number(ready.ocr.size()));
    // Marks the file done after its segments and print are stored.
    m_store->finish(file.id, QStringLiteral("done"), std::nullopt, info);
    results[size_t(ready.slot)]
        = screenshot ? Result{QStringLiteral("done"), QStringLiteral("ocr %1 chars").arg(ready.ocr.size())}
                     : Result{QStringLiteral("done"), std::nullopt};
}
