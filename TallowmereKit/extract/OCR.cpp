/*
 * Runs Tesseract over pictures and shapes its lines into plain text or boxed blocks. Files are
 * first decoded, or a PDF's first page rendered, outside the lock; the recognition itself then
 * runs while holding it. Most entry points go through recognizeWithFallback, which tries the
 * accurate pass and then the fast one. Pixel boxes are converted by normalisedBox on the way out.
 */
#include "extract/OCR.h"
#include "Platform/PathText.h"

#include "extract/ImageExtractor.h"
#include "extract/libraries/PdfDocument.h"
#include "extract/libraries/TesseractEngine.h"

#include <QFileInfo>
#include <QStringList>
#include <QUuid>

#include <mutex>

namespace {

constexpr double defaultTimeout = 120;
// Side of the square a PDF's first page is drawn into for blocks.
constexpr int pdfBlockSide = 1800;
// Pictures decoded from files are read at most this large: Tesseract's time
// grows with the area, and text stays legible.
constexpr int fileSide = 6000;

// Recursive because textOfImageAt calls recognizedText while it already holds the lock; a plain
// mutex would deadlock there.
std::recursive_mutex& recognitionLock() {
    static std::recursive_mutex lock;
    return lock;
}

QString joined(const Recognition& r) {
    QStringList lines;
    for (const auto& line : r.lines) lines << line.text;
    return lines.join(QLatin1Char('\n'));
}

// The accurate pass under the time-out, then the fast pass without one; a
// cancelled pass has no fallback.
Recognition recognizeWithFallback(const QImage& picture, std::optional<double> timeout,
                                  const std::atomic<bool>* cancel = nullptr) {
    Recognition first = TesseractEngine::recognize(picture, timeout, false, cancel);
    // A cancelled pass is returned as it is, so callers must still look at ok or at the cancel
    // flag.
    if (first.ok || (cancel && cancel->load())) return first;
    return TesseractEngine::recognize(picture, std::nullopt, true, cancel);
}

}  // namespace

namespace OCR {

QRectF normalisedBox(const QRect& box, QSize picture) {
    if (picture.width() <= 0 || picture.height() <= 0) return QRectF();
    const double w = picture.width(), h = picture.height();
    const double left = std::clamp(box.left() / w, 0.0, 1.0);
    // QRect::right() is the last column inside the box, left plus width minus 1, so 1 is added to
    // reach the edge; bottom() works the same way.
    const double right = std::clamp((box.right() + 1) / w, 0.0, 1.0);
    const double top = std::clamp(box.top() / h, 0.0, 1.0);
    const double bottom = std::clamp((box.bottom() + 1) / h, 0.0, 1.0);
    return QRectF(left, 1.0 - bottom, right - left, bottom - top);
}

QString recognizedText(const QImage& picture, double timeoutSeconds) {
    std::lock_guard<std::recursive_mutex> hold(recognitionLock());
    const Recognition r = recognizeWithFallback(picture, timeoutSeconds);
    return r.ok ? joined(r) : QString();
}

QString text(const QImage& picture) { return recognizedText(picture, defaultTimeout); }

QString textOfImageAt(const QString& path) {
    // Decoding happens outside the lock: only recognitions take turns.
    const QImage picture = ImageExtractor::decode(path, fileSide);
    if (picture.isNull()) return QString();
    std::lock_guard<std::recursive_mutex> hold(recognitionLock());
    // The first attempt has no time-out; only if it fails does the timed pass with its fast
    // fallback follow, under the same hold of the lock.
    const Recognition first = TesseractEngine::recognize(picture, std::nullopt, false);
    if (first.ok) return joined(first);
    return recognizedText(picture, defaultTimeout);
}

QList<RecognizedTextBlock> blocks(const QImage& picture, double timeoutSeconds, const std::atomic<bool>* cancel) {
    std::lock_guard<std::recursive_mutex> hold(recognitionLock());
    QList<RecognizedTextBlock> out;
    // Cancelled while waiting for the turn.
    if (cancel && cancel->load()) return out;
    const Recognition r = recognizeWithFallback(picture, timeoutSeconds, cancel);
    // A cancel set during the recognition discards the result even if the pass succeeded.
    if (!r.ok || (cancel && cancel->load())) return out;
    for (const auto& line : r.lines)
        out.push_back({QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), line.text,
                       normalisedBox(line.box, picture.size()), line.confidence});
    return out;
}

QList<RecognizedTextBlock> phraseBlocks(const QImage& picture, double timeoutSeconds) {
    std::lock_guard<std::recursive_mutex> hold(recognitionLock());
    const Recognition r = recognizeWithFallback(picture, timeoutSeconds);
    QList<RecognizedTextBlock> out;
    if (!r.ok) return out;
    // Each phrase gets its own identifier and box but carries the confidence of its whole line.
    const auto add = [&](const QString& text, const QRect& box, float confidence) {
        out.push_back({QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), text,
                       normalisedBox(box, picture.size()), confidence});
    };
    for (const auto& line : r.lines) {
        // A line without separate words cannot be cut, so it becomes one block.
        if (line.words.empty()) {
            add(line.text, line.box, line.confidence);
            continue;
        }
        // A gap wider than the line is tall parts two phrases.
        const int widestGap = std::max(1, line.box.height());
        QStringList words;
        QRect box;
        for (const auto& word : line.words) {
            if (!words.isEmpty() && word.box.left() - box.right() > widestGap) {
                add(words.join(QLatin1Char(' ')), box, line.confidence);
                words.clear();
                // Cleared so that the next word starts a new box instead of stretching the
                // finished phrase's.
                box = QRect();
            }
            // Words without text are skipped and do not widen the box, so the next gap is still
            // measured from the last word that has text.
            if (word.text.isEmpty()) continue;
            words << word.text;
            box = box.isNull() ? word.box : box.united(word.box);
        }
        // The loop emits a phrase only when a wide gap follows it, so the last one of the line is
        // added here.
        if (!words.isEmpty()) add(words.join(QLatin1Char(' ')), box, line.confidence);
    }
    return out;
}

QList<RecognizedTextBlock> blocksOfImageAt(const QString& path, const std::atomic<bool>* cancel) {
    if (cancel && cancel->load()) return {};
    // A file named as a PDF that cannot be opened or rendered as one falls through and is tried as
    // a picture.
    if (PathText::typeExtensionOf(path) == QLatin1String("pdf")) {
        const PdfDocument document(path);
        if (document.status() == PdfDocument::Status::ok) {
            const QImage page = document.render(0, pdfBlockSide);
            if (!page.isNull()) return blocks(page, defaultTimeout, cancel);
        }
    }
    const QImage picture = ImageExtractor::decode(path, fileSide);
    if (!picture.isNull()) return blocks(picture, defaultTimeout, cancel);
    return {};
}

bool readsArabic() {
    // Asked once per process: a language installed later is not noticed until the next start.
    static const bool value = TesseractEngine::languages().contains(QStringLiteral("ara"));
    return value;
}

std::optional<QString> problem() { return TesseractEngine::problem(); }

}  // namespace OCR
