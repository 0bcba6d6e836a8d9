// Turns a text into one that is safe to show while the privacy shield is on:
// access keys and tokens, payment-card numbers, 3-2-4 identity numbers and
// e-mail addresses become fixed masks (bullets, U+2022) that keep at most a
// short tail. The patterns are ICU regular expressions compiled once and
// shared; runs for every visible title and excerpt, on any thread.
#pragma once

#include <QString>

namespace PrivacyMasker {

// The patterns and replacement templates ($1, $2: capture groups), in the
// order mask() applies them.
QString apiKeyPattern();
inline const QString creditCard16Pattern = QStringLiteral(R"(\b(?:\d{4}[ \t-]+){3}(\d{4})\b)");
inline const QString creditCard15AmexPattern = QStringLiteral(R"(\b\d{4}[ \t-]+\d{6}[ \t-]+\d?(\d{4})\b)");
inline const QString creditCardContiguousPattern = QStringLiteral(R"(\b(?:\d{11}|\d{12})(\d{4})\b)");
inline const QString ssnTaxPattern = QStringLiteral(R"(\b\d{3}-\d{2}-\d{4}\b)");
inline const QString emailPattern =
    QStringLiteral(R"(\b([A-Za-z0-9._%+-])[A-Za-z0-9._%+-]*@([A-Za-z0-9.-]+\.[A-Za-z]{2,})\b)");

// Every shape above replaced, left to right without overlaps, step by step
// over the text as the previous step left it. Never fails; a text without
// any of the shapes comes back unchanged.
QString mask(const QString& text);

} // namespace PrivacyMasker
