// Counting orphan vowel signs and alef placeholders. See PageTextProblem.h.
#include "search/PageTextProblem.h"

#include <QList>
#include <QStringView>
#include <unicode/uchar.h>

namespace {

// Takes in dependent vowel signs alone, including the Bengali length mark U+09D7; independent
// vowel letters, virama and nasal marks are left out, so they never count as orphans.
bool isVowelSign(char32_t c) {
    if (c == 0x093A || c == 0x093B || (c >= 0x093E && c <= 0x094C) || c == 0x094E || c == 0x094F
        || (c >= 0x0955 && c <= 0x0957) || c == 0x0962 || c == 0x0963)
        return true; // Devanagari
    return (c >= 0x09BE && c <= 0x09C4) || c == 0x09C7 || c == 0x09C8 || c == 0x09CB || c == 0x09CC
        || c == 0x09D7 || c == 0x09E2 || c == 0x09E3; // Bengali
}

// The nukta (U+093C, U+09BC) counts as a base because a sign may follow consonant plus nukta, a
// pair that NFC keeps apart for letters such as U+0958.
bool isBase(char32_t c) {
    if ((c >= 0x0915 && c <= 0x0939) || c == 0x093C || (c >= 0x0958 && c <= 0x095F) || (c >= 0x0979 && c <= 0x097F))
        return true; // Devanagari
    return (c >= 0x0995 && c <= 0x09B9) || c == 0x09BC || c == 0x09CE || c == 0x09DC || c == 0x09DD || c == 0x09DF
        || c == 0x09F0 || c == 0x09F1; // Bengali
}

bool isPlaceholder(char32_t c) { return c == U'?' || c == U'.' || c == 0xFFFD; }

} // namespace

std::optional<PageTextProblem> PageTextProblem::check(const QString& pageText) {
    // NFC joins two-part Bengali signs: U+09C7 U+09BE becomes U+09CB. Left apart, the second half
    // would follow a sign and count as an orphan.
    const QString text = pageText.normalized(QString::NormalizationForm_C);
    // Starting with spaces makes a vowel sign at the very start of the page an orphan.
    char32_t p1 = U' ', p2 = U' ';
    int vowels = 0, orphans = 0, placeholders = 0;
    for (char32_t s : QStringView(text).toUcs4()) {
        if (isVowelSign(s)) {
            ++vowels;
            if (!isBase(p1)) ++orphans;
        }
        // Requiring an Arabic letter after the placeholder leaves out an alef that merely ends a
        // sentence.
        if (p2 == 0x0627 && isPlaceholder(p1) && s >= 0x0600 && s <= 0x06FF && u_isUAlphabetic(UChar32(s)))
            ++placeholders;
        p2 = p1;
        p1 = s;
    }
    // Orphans must reach 5% of at least ten signs: one in 20 is enough, one in 21 is not. This
    // test goes first, so a page with both kinds of damage reports vowel signs.
    if (vowels >= 10 && 20 * orphans >= vowels) return PageTextProblem(orphanVowelSigns);
    if (placeholders >= 2) return PageTextProblem(arabicPlaceholders);
    return std::nullopt;
}
