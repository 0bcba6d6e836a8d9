// Text documents in the batch run: the preparation extracts the whole text,
// cuts it into overlapping chunks and keeps the job's range (40 chunks at a
// time); the writer embeds the chunks that have words and writes one row per
// chunk, leaving a long document "partial" with its progress marks.
// Preparation on the preparation queue, writing on the helper's thread.
#include "indexing/DocReading.h"
#include "indexing/Indexer.h"

#include "extract/DocExtractor.h"
#include "extract/Excerpt.h"
#include "index/IndexStore.h"
#include "search/SearchText.h"

#include <QFileInfo>
#include <algorithm>

void Indexer::prepareDoc(const Job& job, const IndexOptions& options, Prepared& prepared) {
    const QString text = DocExtractor::text(job.files.front().path);
    const QStringList all
        = DocExtractor::chunks(text, DocReading::chunkSize, DocReading::chunkOverlap, options.maxChunks + 1);
    const int lower = job.step ? job.step->lower : 0;
    const int upper = job.step ? job.step->upper : options.docStep;
    const int cap = std::min(options.maxChunks, int(all.size()));
    const Range range{std::max(0, std::min(lower, cap)), std::min(cap, std::max(upper, 0))};
    prepared.payload.value
        = Payload::Doc{all.mid(range.lower, range.count()), range, int(all.size()), int(text.size())};
}

Indexer::Result Indexer::doc(const FileRecord& file, const QStringList& chunks, Range read, int total, int characters,
                             bool later) {
    if (total < 1) {
        m_store->finish(file.id, QStringLiteral("skipped"), QStringLiteral("no text"), {});
        return {QStringLiteral("skipped"), QStringLiteral("no text")};
    }
    const int cap = std::min(m_options.maxChunks, total);
    const QString title = QFileInfo(file.path).completeBaseName();
    const QString context = chunks.isEmpty() ? QString() : chunks.front().left(DocReading::contextLimit).trimmed();
    QStringList prompts;
    std::vector<int> withWords;
    for (int i = 0; i < chunks.size(); ++i) {
        if (!SearchText::hasWords(chunks[i])) continue;
        withWords.push_back(i);
        prompts << Prompts::document(title, context, chunks[i]);
    }
    const std::vector<std::vector<float>> vectors = embedTexts(prompts);
    std::map<int, const std::vector<float>*> vectorOf;
    for (size_t i = 0; i < withWords.size() && i < vectors.size(); ++i)
        if (!vectors[i].empty()) vectorOf[withWords[i]] = &vectors[i];

    const bool partial = read.upper < cap;
    m_store->db().transaction([&] {
        ensureUnread(file, later ? std::optional<int>(read.lower) : std::nullopt);
        for (int i = 0; i < chunks.size(); ++i) {
            const auto found = vectorOf.find(i);
            m_store->addSegment(file.id, SegmentKind::chunk, Modality::text, double(read.lower + i + 1), std::nullopt,
                                excerpt(chunks[i], DocReading::excerptLimit), chunks[i],
                                found == vectorOf.end() ? std::nullopt
                                                        : std::optional<std::vector<float>>(*found->second));
        }
        QMap<QString, QString> info;
        info.insert(QStringLiteral("chunks"), QString::number(cap));
        info.insert(QStringLiteral("chars"), QString::number(characters));
        std::optional<QString> detail;
        if (partial) {
            detail = QStringLiteral("read to chunk %1 of %2").arg(read.upper).arg(cap);
            info.insert(QStringLiteral("read_to"), QString::number(read.upper));
            info.insert(QStringLiteral("read_end"), QString::number(cap));
        } else if (m_options.maxChunks < total) {
            detail = QStringLiteral("the first %1 chunks").arg(cap);
        }
        m_store->finish(file.id, partial ? QStringLiteral("partial") : QStringLiteral("done"), detail, info);
    });

    QString note;
    if (later) note = QStringLiteral("chunks %1\u2013%2 of %3").arg(read.lower + 1).arg(read.upper).arg(cap);
    else if (partial) note = QStringLiteral("%1 of %2 chunks").arg(chunks.size()).arg(cap);
    else note = QStringLiteral("%1 chunks").arg(chunks.size());
    const qsizetype keywordsOnly = chunks.size() - qsizetype(withWords.size());
    if (keywordsOnly > 0) note += QStringLiteral(", %1 for keywords only").arg(keywordsOnly);
    return {partial ? QStringLiteral("partial") : QStringLiteral("done"), note};
}
