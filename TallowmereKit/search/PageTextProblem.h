// Recognises two script-specific kinds of damage in text extracted from a PDF
// page: Devanagari or Bengali vowel signs cut off from their consonants, and
// Arabic words in which an alef is followed by a placeholder character. The
// PDF reader falls back to recognising the page picture, and an index upgrade
// re-queues PDFs whose stored page text shows either. Pure, any thread.
#pragma once

#include <QString>
#include <optional>

struct PageTextProblem {
    enum Case { orphanVowelSigns, arabicPlaceholders };

    constexpr PageTextProblem(Case value) : value(value) {}
    Case value;
    bool operator==(const PageTextProblem&) const = default;

    static std::optional<PageTextProblem> check(const QString& pageText);
};
