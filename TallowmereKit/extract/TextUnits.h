// Text helpers of the core: regular expressions with ICU's syntax and
// semantics, charset decoding, and the one reckoning of user-perceived
// characters (extended grapheme clusters) that every length and cut point
// counts, in the readers as in the search and the index: a carriage return
// followed by a line feed is one character, so is a letter with its combining
// marks. Text below U+0300 takes a fast path. Pure functions; any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QStringView>
#include <optional>
#include <vector>

namespace TextUnits {

// Replaces every match of the ICU regular expression `pattern` by `replacement`
// (taken literally). An invalid pattern leaves the text unchanged.
QString replaceAll(const QString& text, const QString& pattern, const QString& replacement);

// `text` with every run of scalars with the White_Space property (what \s
// matches in a pattern) made one space, in one walk without a pattern.
QString collapsedWhiteSpace(QStringView text);

// Offsets (UTF-16 units) of the character boundaries of `text`: 0, then the end
// of each character, so character i spans [result[i], result[i+1]). At most
// `maxCharacters` characters are walked (the rest of the text is not looked at).
std::vector<qsizetype> boundaries(QStringView text, qsizetype maxCharacters = -1);

// The character's own white-space property: that of its first scalar (the
// Unicode White_Space property, which includes line breaks).
bool isWhiteSpace(QStringView character);
// A blank: a space separator (general category Zs) or the tab.
bool isBlank(QStringView character);

// `text` without the scalars with the White_Space property (or, with
// `blanksOnly`, only space separators and the tab) at both ends.
QString trimmed(const QString& text, bool blanksOnly = false);

// Decodes `bytes` from the ICU charset `charset`; nothing when the charset is
// unknown or the bytes hold a sequence that is invalid in it.
std::optional<QString> decode(const QByteArray& bytes, const char* charset);

// Number of characters in `text`.
qsizetype count(QStringView text);
// The first `characters` characters of `text` (all of it when shorter).
QString left(const QString& text, qsizetype characters);
// Each character of `text` as a text of its own.
QStringList characters(const QString& text);

}  // namespace TextUnits
