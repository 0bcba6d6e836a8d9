// Text helpers shared by the document reader and the excerpt: regular
// expressions with ICU's syntax and semantics, and the user-perceived
// characters (extended grapheme clusters) that every length and cut point of
// this subsystem counts. Pure functions; any thread.
#pragma once

#include <QString>
#include <QByteArray>
#include <QStringView>
#include <optional>
#include <vector>

namespace TextUnits {

// Replaces every match of the ICU regular expression `pattern` by `replacement`
// (taken literally). An invalid pattern leaves the text unchanged.
QString replaceAll(const QString& text, const QString& pattern, const QString& replacement);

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

}  // namespace TextUnits
