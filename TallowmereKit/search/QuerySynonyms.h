// Word and relational synonyms that widen the word side of a search: related
// words for people, animals, vehicles, nature and devices, and words for
// pictures of people together. Asked by the searcher while it builds the
// full-text expression; pure, the table is built once and shared read-only.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace QuerySynonyms {

const QHash<QString, QStringList>& dictionary();
// The synonyms of the word lowercased, in table order; empty without an entry.
QStringList synonyms(const QString& word);
// Extra words for the whole query (mixed female and male words, a couple);
// no repeats, order without meaning.
QStringList relationalSynonyms(const QStringList& words);

} // namespace QuerySynonyms
