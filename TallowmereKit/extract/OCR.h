// Recognises the text in a picture, as lines of plain text or as blocks with
// boxes. Called by the indexing pipeline (screenshots), PDF pages, table
// extraction, rename suggestions, previews and screenshot tools, from their
// own threads. All recognitions in the process take turns under one recursive
// lock; a caller waits for the one running, however long it takes.
#pragma once

#include "extract/RecognizedTextBlock.h"

#include <QImage>
#include <QList>
#include <QString>
#include <atomic>
#include <optional>

namespace OCR {

// The recognised lines joined by line breaks. The accurate pass is cancelled
// after `timeoutSeconds`; then a fast pass without a time-out runs. Empty text
// when both fail.
QString recognizedText(const QImage& picture, double timeoutSeconds);
// recognizedText with 120 seconds.
QString text(const QImage& picture);
// The recognised text of a picture file; empty when nothing can be read.
QString textOfImageAt(const QString& path);

// One block per recognised line, box normalised with the origin at the lower
// left; empty when nothing is recognised.
QList<RecognizedTextBlock> blocks(const QImage& picture, double timeoutSeconds,
                                  const std::atomic<bool>* cancel = nullptr);
// Blocks per phrase: each line cut where its words are further apart than
// the line is tall, as a table's cells or a form's label and value are.
QList<RecognizedTextBlock> phraseBlocks(const QImage& picture, double timeoutSeconds);
// Blocks of a picture file, or of a PDF's first page drawn at 1800 pixels.
// Setting `cancel` stops the recognition (also one still waiting for its
// turn) and gives no blocks.
QList<RecognizedTextBlock> blocksOfImageAt(const QString& path, const std::atomic<bool>* cancel = nullptr);

// Whether the recogniser has Arabic installed; fixed at first use.
bool readsArabic();

// Why recognition can't run at all on this machine (no language data), or
// nothing. Callers that index recognised text check it, so a missing engine is
// reported instead of indexing empty text.
std::optional<QString> problem();

// Converts a pixel box (origin top-left) to the normalised lower-left form.
QRectF normalisedBox(const QRect& box, QSize picture);

}  // namespace OCR
