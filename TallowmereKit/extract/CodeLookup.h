// Answers three questions for searches in the code index: whether a query
// names an identifier (and its word parts), on which line of a stored
// stretch that identifier is defined, and which line of a stretch first
// mentions the query's words. Plain text in, numbers out; no file or index
// access. The code searcher calls it for up to 300 stretches of one file per
// result. Stateless over immutable tables; any thread.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace CodeLookup {

struct Definition {
    int line = 0;
    int strength = 0;  // 1 declaration, 2 definition
    bool operator==(const Definition&) const = default;
};

// Keywords that introduce a definition ("def", "class", "#define", ...);
// shared with the code extractor's summaries.
const QSet<QString>& definers();
// Keywords that show a name is used rather than defined.
const QSet<QString>& users();

// The query's lower-cased word parts when it names an identifier.
std::optional<QStringList> identifier(const QString& query);
std::optional<Definition> definition(const QString& name, const QString& text, int first);
std::optional<int> firstLine(const QStringList& words, const QString& text, int first);

// Inner steps, exposed for their tests.
// Start offsets (UTF-16) of the whole-word, case-insensitive occurrences.
std::vector<qsizetype> occurrences(const QString& name, QStringView line);
int definitionStrength(QStringView before, QStringView after, QStringView line);
bool has(const QString& word, QStringView line);

// Shared text steps of the code readers.
// Horizontal white space only (spaces, tabs, other space separators).
bool isHorizontalSpace(QChar c);
QStringView trimSpaces(QStringView text);
// Splits at LF and CR LF, keeping empty lines; the views point into `text`.
std::vector<QStringView> splitLines(QStringView text);
// A line whose first four words include a definer other than let, var,
// const and val.
bool isDefinitionLine(QStringView line);

} // namespace CodeLookup
