// The text rules the document analysis library shares: a character is a
// user-perceived character, lower-casing is Unicode's full mapping without a
// locale, containment matches canonically equivalent sequences, and words are
// the runs of letters, marks and numbers. Pure; any thread.
#pragma once

#include <QString>
#include <QStringList>

namespace ForensicText {

QString lowered(const QString& text);
// Whether `needle` occurs in `haystack`, canonically equivalent forms matching.
bool contains(const QString& haystack, const QString& needle);
qsizetype characterCount(const QString& text);
// The lower-cased text split at every character outside the letters, marks
// and numbers; the pieces of at least `shortest` characters, in order,
// duplicates included.
QStringList words(const QString& text, qsizetype shortest);
// White space and line breaks removed from both ends.
QString trimmed(const QString& text);
// `text` split at every line-break character (U+000A to U+000D, U+0085,
// U+2028, U+2029); pieces untrimmed, empty ones kept.
QStringList lines(const QString& text);
// The text's sentences (Unicode sentence boundaries, the current locale),
// each trimmed, empty ones dropped, in document order.
QStringList sentences(const QString& text);

}  // namespace ForensicText
