/*
 * Sorts the pages of a PDF by how far their own text can be used. checkPageText judges the trimmed
 * text layer, and the verdict together with minText picks the path: a sharper Arabic recognition,
 * the layer alone, or a drawn PNG with optional recognition. Pages whose layer or drawing can't be
 * had are left out, so result.pages may hold fewer entries than the range, while result.total
 * still counts the whole document. Callers should go by Page::number, not by the position in the
 * list.
 */
#include "extract/PDFExtractor.h"

#include "extract/ExtractError.h"
#include "extract/ImageExtractor.h"
#include "extract/OCR.h"
#include "extract/TextUnits.h"
#include "extract/libraries/PdfDocument.h"

#include <QUuid>


namespace {

// The Arabic pass draws the page at this size for a sharper recognition.
constexpr int arabicSide = 2000;
constexpr double arabicTimeout = 120;

QString newPicturePath(const QString& folder) {
    return folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png");
}

// Looks at the basic Arabic block only; one letter in it is enough. Presentation forms, from
// U+FB50 on, don't count.
bool hasArabicLetter(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
    return false;
}

}  // namespace

namespace PDFExtractor {

std::optional<::PageTextProblem> checkPageText(const QString& text) { return ::PageTextProblem::check(text); }

Result pages(const QString& path, const PageRange& range, int minText, int renderPixels, const QString& folder) {
    const PdfDocument document(path);
    if (document.status() == PdfDocument::Status::cantOpen) throw ExtractError::unreadable(QStringLiteral("can't open PDF"));
    if (document.status() == PdfDocument::Status::locked) throw ExtractError::locked();

    Result result;
    result.total = document.pageCount();
    result.title = document.title();
    // An empty range function means the whole document. Both ends are clamped afterwards: (5, 50)
    // on 12 pages reads indexes 5 to 11, numbered 6 to 12, and a start at or past the end reads
    // nothing.
    auto [from, to] = range ? range(result.total) : std::pair<int, int>{0, result.total};
    from = std::clamp(from, 0, result.total);
    to = std::clamp(to, 0, result.total);

    for (int index = from; index < to; ++index) {
        const int number = index + 1;
        const auto layer = document.pageText(index);
        if (!layer) continue;
        QString text = TextUnits::trimmed(*layer);
        const auto problem = checkPageText(text);

        if (problem == ::PageTextProblem::arabicPlaceholders && OCR::readsArabic()) {
            const QImage picture = document.render(index, arabicSide);
            if (!picture.isNull()) {
                const QString recognised = TextUnits::trimmed(OCR::recognizedText(picture, arabicTimeout));
                // Recognised text replaces the layer only when it is long enough, passes the same
                // check as a layer and really holds Arabic. Otherwise the page goes on with its
                // own text to the steps below.
                if (TextUnits::count(recognised) >= minText && !checkPageText(recognised) && hasArabicLetter(recognised)) {
                    result.pages.push_back({number, recognised, std::nullopt, true, std::nullopt});
                    continue;
                }
            }
        }

        std::optional<QString> garbled;
        bool recognise = true;
        // The broken text moves to garbled and the page is kept as a picture with empty text;
        // recognition is skipped, so ocr stays false.
        if (problem == ::PageTextProblem::orphanVowelSigns) {
            garbled = text;
            text.clear();
            recognise = false;
        } else if (TextUnits::count(text) >= minText) {
            result.pages.push_back({number, text, std::nullopt, false, std::nullopt});
            continue;
        }

        const QImage picture = document.render(index, renderPixels);
        if (picture.isNull()) continue;
        const QString picturePath = newPicturePath(folder);
        // Written before recognition, which reads the picture back from this path.
        ImageExtractor::write(picture, picturePath, true);
        bool ocr = false;
        if (recognise) {
            const QString recognised = TextUnits::trimmed(OCR::textOfImageAt(picturePath));
            // Only a strictly longer recognition wins; on a tie the layer's text stays and ocr
            // remains false.
            if (TextUnits::count(recognised) > TextUnits::count(text)) {
                text = recognised;
                ocr = true;
            }
        }
        result.pages.push_back({number, text, picturePath, ocr, garbled});
    }
    return result;
}

}  // namespace PDFExtractor
