// How the whole system compares text. `normalized` is the one normalization
// applied to every name and text before it enters the full-text table and to
// every typed query; `matches` and `snippet` find and mark query words in
// texts for excerpts and previews; `hasWords` judges extracted text. Pure
// functions of their arguments, callable from any thread; callers keep texts
// to the size of one segment, passage or page.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace SearchText {

// A half-open range of UTF-16 offsets into the text it was found in; both
// ends lie on user-perceived character boundaries.
struct Range {
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const Range&) const = default;
};

// At most this many ranges come back from matches().
inline constexpr int maximumMatches = 500;

// NFKC, then invisible formatting characters and Arabic marks dropped, zero
// width space made a space and Arabic alef forms unified. Case is kept.
QString normalized(const QString& text);
// At least one letter (categories L and M), and other non-space scalars at
// most four times the letters.
bool hasWords(const QString& text);
// Arabic or Indic script, whose words take attached endings.
bool inflects(const QString& text);
// Whole-word matches of `term` in `text`, ignoring case and diacritics; in
// inflecting scripts a match may be the start of a longer word and covers it.
std::vector<Range> matches(const QString& term, const QString& text);
// A window of about `words` words around the first match with every match in
// it marked «like this»; nothing when no term matches.
std::optional<QString> snippet(const QString& text, const QStringList& terms, int words);

} // namespace SearchText
