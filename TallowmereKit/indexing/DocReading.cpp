// Text documents in the batch run: the first reading extracts the whole text,
// cuts it into overlapping chunks and keeps the job's range (40 chunks at a
// time); a later step of a plain text reads only its own part of the file,
// from the byte where the step before it ended. The writer embeds the chunks that have words and writes one row per
// chunk, leaving a long document "partial" with its progress marks.
// Preparation on the preparation queue, writing on the helper's thread.
#include "indexing/DocReading.h"
#include "indexing/Indexer.h"

#include "extract/DocExtractor.h"
#include "extract/ReadCancellation.h"
#include "extract/Excerpt.h"
#include "index/IndexStore.h"
#include "search/SearchText.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// A step of a plain text read from where the last step ended: a window of the
// file just large enough for the step's chunks and the start of the next.
void readStep(const Indexer::Job& job, Indexer::Payload::Doc& out) {
    const QString& path = job.files.front().path;
    const Indexer::TextPlace& from = *job.from;
    const int count = job.step->count();
    const QByteArray codec = from.codec.toLatin1();
    // The usual bytes per character of the encoding; a window that holds
    // too few chunks (wider characters, white space the chunker drops) grows.
    const double width = codec == "UTF-32LE" || codec == "UTF-32BE" ? 4
        : codec == "UTF-16LE" || codec == "UTF-16BE"                 ? 2
        : codec == "UTF-8"                                           ? 1.25
                                                                     : 1;
    qint64 window = qint64(double(count + 1) * DocReading::chunkSize * width) + 4096;
    for (;;) {
        bool atEnd = false;
        const QString text = DocExtractor::readTextFrom(path, from.byte, codec, window, atEnd);
        std::vector<qsizetype> starts;
        // One chunk more than the step holds: then the step's last chunk is
        // whole (not cut by the window's end), and the next one's start is known.
        QStringList all = DocExtractor::chunks(text, DocReading::chunkSize, DocReading::chunkOverlap, count + 1, &starts);
        if (all.size() <= count && !atEnd) {
            window *= 4;
            continue;
        }
        const bool more = all.size() > count;
        if (more) all = all.mid(0, count);
        out.chunks = all;
        out.read = Indexer::Range{job.step->lower, job.step->lower + int(all.size())};
        // A text that ends within this step ends the file here, whatever the
        // first reading counted.
        out.total = more ? from.total : out.read.upper;
        out.characters = from.characters;
        if (more) {
            Indexer::TextPlace next = from;
            next.byte = from.byte + DocExtractor::encodedSize(QStringView(text).left(starts[size_t(count)]), codec);
            out.next = next;
        }
        return;
    }
}

} // namespace

void Indexer::prepareDoc(const Job& job, const IndexOptions& options, Prepared& prepared) {
    const QString& path = job.files.front().path;
    const bool plain = DocExtractor::isPlainText(path);
    if (job.step && job.from && plain) {
        Payload::Doc doc;
        readStep(job, doc);
        prepared.payload.value = doc;
        return;
    }
    DocExtractor::DecodedText decoded;
    if (plain) decoded = DocExtractor::readDecodedText(path);
    else decoded.text = DocExtractor::text(path);
    const QString& text = decoded.text;
    std::vector<qsizetype> starts;
    const QStringList all = DocExtractor::chunks(text, DocReading::chunkSize, DocReading::chunkOverlap,
                                                 options.maxChunks + 1, decoded.codec.isEmpty() ? nullptr : &starts);
    const int lower = job.step ? job.step->lower : 0;
    const int upper = job.step ? job.step->upper : options.docStep;
    const int cap = std::min(options.maxChunks, int(all.size()));
    const Range range{std::max(0, std::min(lower, cap)), std::min(cap, std::max(upper, 0))};
    Payload::Doc doc{all.mid(range.lower, range.count()), range, int(all.size()), int(text.size()), std::nullopt};
    if (range.upper < cap && size_t(range.upper) < starts.size()) {
        const qint64 byte = decoded.markBytes
            + DocExtractor::encodedSize(QStringView(text).left(starts[size_t(range.upper)]), decoded.codec);
        doc.next = TextPlace{byte, QString::fromLatin1(decoded.codec), int(all.size()), int(text.size())};
    }
    prepared.payload.value = doc;
}

Indexer::PiecePrompts Indexer::docPrompts(const FileRecord& file, const QStringList& chunks) {
    const QString title = QFileInfo(file.path).completeBaseName();
    const QString context = chunks.isEmpty() ? QString() : chunks.front().left(DocReading::contextLimit).trimmed();
    PiecePrompts prompts;
    for (int i = 0; i < chunks.size(); ++i) {
        prompts.excerpts << excerpt(chunks[i], DocReading::excerptLimit).toUtf8();
        prompts.bodies.push_back(SegmentText::of(chunks[i]));
        if (!SearchText::hasWords(chunks[i])) continue;
        prompts.pieces.push_back(i);
        prompts.texts << Prompts::document(title, context, chunks[i]);
    }
    return prompts;
}

Indexer::Result Indexer::doc(const FileRecord& file, const QStringList& chunks, Range read, int total, int characters,
                             bool later, const std::optional<TextPlace>& next) {
    return doc(file, chunks, read, total, characters, later, next, docPrompts(file, chunks));
}

Indexer::Result Indexer::doc(const FileRecord& file, const QStringList& chunks, Range read, int total, int characters,
                             bool later, const std::optional<TextPlace>& next, const PiecePrompts& prompts) {
    if (total < 1) {
        m_store->finish(file.id, QStringLiteral("skipped"), QStringLiteral("no text"), {});
        return {QStringLiteral("skipped"), QStringLiteral("no text")};
    }
    const int cap = std::min(m_options.maxChunks, total);
    // Each vector is moved into its chunk's row once, not copied.
    std::vector<std::vector<float>> vectors = embedTexts(file.id, prompts);
    std::map<int, std::vector<float>*> vectorOf;
    for (size_t i = 0; i < prompts.pieces.size() && i < vectors.size(); ++i)
        if (!vectors[i].empty()) vectorOf[prompts.pieces[i]] = &vectors[i];

    const bool partial = read.upper < cap;
    // Made as the job was read, unless the prompts came from elsewhere.
    const bool made = prompts.excerpts.size() == chunks.size() && prompts.bodies.size() == size_t(chunks.size());
    QMap<QString, QString> info;
    info.insert(QStringLiteral("chunks"), QString::number(cap));
    info.insert(QStringLiteral("chars"), QString::number(characters));
    std::optional<QString> detail;
    if (partial) {
        detail = QStringLiteral("read to chunk %1 of %2").arg(read.upper).arg(cap);
        info.insert(QStringLiteral("read_to"), QString::number(read.upper));
        info.insert(QStringLiteral("read_end"), QString::number(cap));
        // A text cut at the chunk limit says so when its last step is read;
        // the steps only know how far to read, so the count in all goes along.
        if (m_options.maxChunks < total) info.insert(QStringLiteral("read_total"), QString::number(total));
        if (next) {
            info.insert(QStringLiteral("read_byte"), QString::number(next->byte));
            info.insert(QStringLiteral("read_codec"), next->codec);
        }
    } else if (m_options.maxChunks < total) {
        detail = QStringLiteral("the first %1 chunks").arg(cap);
    }
    const QString state = partial ? QStringLiteral("partial") : QStringLiteral("done");
    // Refused before anything is written (see Database::transactionInGroup).
    for (const auto& [piece, vector] : vectorOf) IndexStore::checkVector(*vector);
    const auto write = [&] {
        // A whole file is checked by its finishing write, which comes first.
        if (later) ensureUnread(file, read.lower);
        else finishUnread(file, state, detail, info);
        for (int i = 0; i < chunks.size(); ++i) {
            const auto found = vectorOf.find(i);
            std::optional<std::vector<float>> vector;
            if (found != vectorOf.end()) vector = std::move(*found->second);
            if (made)
                m_store->addSegment(file.id, SegmentKind::chunk, Modality::text, double(read.lower + i + 1),
                                    std::nullopt, prompts.excerpts[i], prompts.bodies[i], vector);
            else
                m_store->addSegment(file.id, SegmentKind::chunk, Modality::text, double(read.lower + i + 1),
                                    std::nullopt, excerpt(chunks[i], DocReading::excerptLimit), chunks[i], vector);
        }
        if (later) m_store->finish(file.id, state, detail, info);
    };
    if (later) m_store->db().transaction(write);
    else m_store->db().transactionInGroup(write);

    QString note;
    if (later) note = QStringLiteral("chunks %1\u2013%2 of %3").arg(read.lower + 1).arg(read.upper).arg(cap);
    else if (partial) note = QStringLiteral("%1 of %2 chunks").arg(chunks.size()).arg(cap);
    else note = QStringLiteral("%1 chunks").arg(chunks.size());
    const qsizetype keywordsOnly = chunks.size() - qsizetype(prompts.pieces.size());
    if (keywordsOnly > 0) note += QStringLiteral(", %1 for keywords only").arg(keywordsOnly);
    return {partial ? QStringLiteral("partial") : QStringLiteral("done"), note};
}
