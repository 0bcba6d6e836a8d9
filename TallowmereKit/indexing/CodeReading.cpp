// Code files in the batch run: the preparation splits the file into stretches
// through the code extractor; the writer embeds the stretches that have words
// and writes one "lines" (or "cells") row per stretch. Preparation on the
// preparation queue, writing on the helper's thread.
#include "indexing/CodeReading.h"
#include "indexing/Indexer.h"

#include "index/IndexStore.h"
#include "search/SearchText.h"

QString CodeReading::prompt(const QString& title, const QString& text) { return Prompts::document(title, text); }

void Indexer::prepareCode(const Job& job, const IndexOptions& options, Prepared& prepared) {
    prepared.payload.value = CodeExtractor::read(job.files.front().path, options);
}

Indexer::PiecePrompts Indexer::codePrompts(const CodeExtractor::File& read) {
    PiecePrompts prompts;
    for (size_t i = 0; i < read.pieces.size(); ++i) {
        prompts.excerpts << CodeExtractor::summary(read.pieces[i].text).toUtf8();
        prompts.bodies.push_back(SegmentText::of(read.pieces[i].text));
        if (!SearchText::hasWords(read.pieces[i].text)) continue;
        prompts.pieces.push_back(int(i));
        prompts.texts << CodeReading::prompt(read.title, read.pieces[i].text);
    }
    return prompts;
}

Indexer::Result Indexer::code(const FileRecord& file, const CodeExtractor::File& read) {
    return code(file, read, codePrompts(read));
}

Indexer::Result Indexer::code(const FileRecord& file, const CodeExtractor::File& read, const PiecePrompts& prompts) {
    if (read.pieces.empty()) {
        m_store->finish(file.id, QStringLiteral("skipped"), QStringLiteral("no code"), {});
        return {QStringLiteral("skipped"), QStringLiteral("no code")};
    }
    const std::vector<std::vector<float>> vectors = embedTexts(file.id, prompts);
    std::map<size_t, const std::vector<float>*> vectorOf;
    for (size_t i = 0; i < prompts.pieces.size() && i < vectors.size(); ++i)
        if (!vectors[i].empty()) vectorOf[size_t(prompts.pieces[i])] = &vectors[i];

    const SegmentKind kind = read.cells ? SegmentKind::cells : SegmentKind::lines;
    // Made as the job was read, unless the prompts came from elsewhere.
    const bool made = prompts.excerpts.size() == qsizetype(read.pieces.size()) && prompts.bodies.size() == read.pieces.size();
    QMap<QString, QString> info;
    info.insert(QStringLiteral("lines"), QString::number(read.lines));
    if (read.cells) info.insert(QStringLiteral("cells"), QString::number(*read.cells));
    if (read.repo) info.insert(QStringLiteral("repo"), *read.repo);
    // Refused before anything is written (see Database::transactionInGroup).
    for (const auto& [piece, vector] : vectorOf) IndexStore::checkVector(*vector);
    m_store->db().transactionInGroup([&] {
        // The check that the file is still unread is its finishing write, the first.
        finishUnread(file, QStringLiteral("done"), std::nullopt, info);
        for (size_t i = 0; i < read.pieces.size(); ++i) {
            const CodeExtractor::Piece& piece = read.pieces[i];
            const auto found = vectorOf.find(i);
            const auto vector = found == vectorOf.end() ? std::nullopt
                                                        : std::optional<std::vector<float>>(*found->second);
            if (made)
                m_store->addSegment(file.id, kind, Modality::text, double(piece.first), double(piece.last),
                                    prompts.excerpts[qsizetype(i)], prompts.bodies[i], vector);
            else
                m_store->addSegment(file.id, kind, Modality::text, double(piece.first), double(piece.last),
                                    CodeExtractor::summary(piece.text), piece.text, vector);
        }
    });
    QString note = QStringLiteral("%1 stretches, ").arg(read.pieces.size())
        + (read.cells ? QStringLiteral("%1 cells").arg(*read.cells) : QStringLiteral("%1 lines").arg(read.lines));
    const size_t keywordsOnly = read.pieces.size() - prompts.pieces.size();
    if (keywordsOnly > 0) note += QStringLiteral(", %1 for keywords only").arg(keywordsOnly);
    return {QStringLiteral("done"), note};
}
