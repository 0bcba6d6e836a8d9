#include "extract/PDFExtractor.h"

#include "extract/ExtractError.h"
#include "extract/ImageExtractor.h"
#include "extract/OCR.h"
#include "extract/TextUnits.h"
#include "Platform/Linux/PdfDocument.h"

#include <QUuid>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace {

// The Arabic pass draws the page at this size for a sharper recognition.
constexpr int arabicSide = 2000;
constexpr double arabicTimeout = 120;

bool inIndicBlock(UChar32 c) { return (c >= 0x0900 && c <= 0x097F) || (c >= 0x0980 && c <= 0x09FF); }

bool isVowelSign(UChar32 c) {
    return inIndicBlock(c) && u_getIntPropertyValue(c, UCHAR_INDIC_SYLLABIC_CATEGORY) == U_INSC_VOWEL_DEPENDENT;
}

bool carriesVowelSign(UChar32 c) {
    if (!inIndicBlock(c)) return false;
    switch (u_getIntPropertyValue(c, UCHAR_INDIC_SYLLABIC_CATEGORY)) {
    case U_INSC_CONSONANT:
    case U_INSC_CONSONANT_DEAD:
    case U_INSC_CONSONANT_PLACEHOLDER:
    case U_INSC_CONSONANT_WITH_STACKER:
    case U_INSC_CONSONANT_PREFIXED:
    case U_INSC_CONSONANT_PRECEDING_REPHA:
    case U_INSC_CONSONANT_SUCCEEDING_REPHA:
    case U_INSC_CONSONANT_SUBJOINED:
    case U_INSC_CONSONANT_MEDIAL:
    case U_INSC_NUKTA:
        return true;
    default:
        return false;
    }
}

QString newPicturePath(const QString& folder) {
    return folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png");
}

bool hasArabicLetter(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
    return false;
}

}  // namespace

namespace PDFExtractor {

std::optional<PageTextProblem> checkPageText(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::nullopt;
    const icu::UnicodeString source(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    const icu::UnicodeString composed = nfc->normalize(source, status);
    if (U_FAILURE(status)) return std::nullopt;

    std::vector<UChar32> scalars;
    scalars.reserve(std::size_t(composed.length()));
    for (int32_t i = 0; i < composed.length(); i = composed.moveIndex32(i, 1)) scalars.push_back(composed.char32At(i));

    int signs = 0, stray = 0;
    for (std::size_t i = 0; i < scalars.size(); ++i) {
        if (!isVowelSign(scalars[i])) continue;
        ++signs;
        if (i == 0 || !carriesVowelSign(scalars[i - 1])) ++stray;
    }
    if (signs > 9 && stray * 20 >= signs) return PageTextProblem::brokenMarks;

    int broken = 0;
    for (std::size_t i = 0; i + 2 < scalars.size(); ++i) {
        const UChar32 mark = scalars[i + 1], next = scalars[i + 2];
        if (scalars[i] == 0x0627 && (mark == '?' || mark == '.' || mark == 0xFFFD) && next >= 0x0600 && next <= 0x06FF &&
            u_isUAlphabetic(next))
            ++broken;
    }
    if (broken >= 2) return PageTextProblem::arabic;
    return std::nullopt;
}

Result pages(const QString& path, const PageRange& range, int minText, int renderPixels, const QString& folder) {
    const PdfDocument document(path);
    if (document.status() == PdfDocument::Status::cantOpen) throw ExtractError::unreadable(QStringLiteral("can't open PDF"));
    if (document.status() == PdfDocument::Status::locked) throw ExtractError::locked();

    Result result;
    result.total = document.pageCount();
    result.title = document.title();
    auto [from, to] = range ? range(result.total) : std::pair<int, int>{0, result.total};
    from = std::clamp(from, 0, result.total);
    to = std::clamp(to, 0, result.total);

    for (int index = from; index < to; ++index) {
        const int number = index + 1;
        const auto layer = document.pageText(index);
        if (!layer) continue;
        QString text = TextUnits::trimmed(*layer);
        const auto problem = checkPageText(text);

        if (problem == PageTextProblem::arabic && OCR::readsArabic()) {
            const QImage picture = document.render(index, arabicSide);
            if (!picture.isNull()) {
                const QString recognised = TextUnits::trimmed(OCR::recognizedText(picture, arabicTimeout));
                if (TextUnits::count(recognised) >= minText && !checkPageText(recognised) && hasArabicLetter(recognised)) {
                    result.pages.push_back({number, recognised, std::nullopt, true, std::nullopt});
                    continue;
                }
            }
        }

        std::optional<QString> garbled;
        bool recognise = true;
        if (problem == PageTextProblem::brokenMarks) {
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
        ImageExtractor::write(picture, picturePath, true);
        bool ocr = false;
        if (recognise) {
            const QString recognised = TextUnits::trimmed(OCR::textOfImageAt(picturePath));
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
