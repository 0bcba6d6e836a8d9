// Small text helpers of the query language: trimming in the sense of "white
// space and line breaks", canonical-equivalence equality, capitalisation and
// counting characters as the user sees them (grapheme clusters).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace QueryText {

bool isWhitespaceOrNewline(QChar c);
// Spaces and tabs only (and other horizontal spaces), not line breaks.
bool isHorizontalSpace(QChar c);
QString trimmed(QStringView text);
QString trimmedHorizontal(QStringView text);
// Split at runs of white space and line breaks, empty pieces dropped.
QStringList words(QStringView text);
// Each word's first character in upper case, the rest in lower case; words are
// separated by spaces, tabs and line breaks.
QString capitalized(const QString& text);
// Equal under Unicode canonical equivalence (NFC of both sides).
bool canonicallyEqual(const QString& a, const QString& b);
bool canonicallyEqual(const std::optional<QString>& a, const std::optional<QString>& b);
// A whole decimal integer with an optional sign that fits 64 bits.
std::optional<qint64> wholeInteger(QStringView text);

} // namespace QueryText
