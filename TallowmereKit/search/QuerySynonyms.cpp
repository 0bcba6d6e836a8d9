/*
 * Looks up related words in one fixed table and adds a few more when the words of a query together
 * suggest a couple or a mixed group. One function answers for a single word from the table; the
 * other reads the whole word list and does not use the table. Both compare whole lowercased words
 * without stemming, so "girls" finds nothing in either.
 */
#include "search/QuerySynonyms.h"

#include <QSet>

namespace QuerySynonyms {

// Entries lead one way and one step: "man" gives "gentleman", which has no entry of its own. Keys
// must be lowercase, since synonyms() lowercases the word before the lookup.
const QHash<QString, QStringList>& dictionary() {
    static const QHash<QString, QStringList> table{
        {"girl", {"woman", "female", "lady"}},
        {"boy", {"man", "male", "guy"}},
        {"woman", {"girl", "female", "lady"}},
        {"man", {"boy", "male", "guy", "gentleman"}},
        {"lady", {"woman", "girl", "female"}},
        {"guy", {"man", "boy", "male"}},
        {"female", {"woman", "girl"}},
        {"male", {"man", "boy", "guy"}},
        {"child", {"kid", "boy", "girl", "toddler"}},
        {"children", {"kids", "boys", "girls"}},
        {"kid", {"child", "boy", "girl", "toddler"}},
        {"kids", {"children", "boys", "girls"}},
        {"baby", {"infant", "toddler", "newborn"}},
        {"couple", {"pair", "lovers", "people"}},
        {"people", {"person", "humans", "crowd", "adult"}},
        {"person", {"human", "someone", "individual", "adult"}},
        {"adult", {"man", "woman", "person", "people"}},
        {"dog", {"puppy", "canine", "hound", "pet"}},
        {"cat", {"kitten", "feline", "pet"}},
        {"car", {"automobile", "vehicle", "sportscar"}},
        {"bike", {"bicycle", "motorcycle", "motorbike"}},
        {"nature", {"outdoor", "landscape", "scenery"}},
        {"computer", {"laptop", "pc", "macbook", "workstation"}},
        {"phone", {"smartphone", "mobile", "iphone", "android"}},
    };
    return table;
}

QStringList synonyms(const QString& word) {
    return dictionary().value(word.toLower());
}

QStringList relationalSynonyms(const QStringList& words) {
    QSet<QString> set;
    for (const QString& word : words) set.insert(word.toLower());
    auto holdsAny = [&](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&](const char* name) { return set.contains(QString::fromUtf8(name)); });
    };
    const bool female = holdsAny({"girl", "woman", "female", "lady"});
    const bool male = holdsAny({"boy", "man", "male", "guy"});
    QStringList extra;
    auto add = [&](const QStringList& list) {
        for (const QString& word : list)
            if (!extra.contains(word)) extra << word;
    };
    // The words "Girl", "man" and "couple" give people, two people, woman, man, girl, boy, then
    // couple, adult, pair. Words the query already holds are not left out.
    if (female && male) add({"people", "two people", "woman", "man", "girl", "boy"});
    if (set.contains(QStringLiteral("couple")) || set.contains(QStringLiteral("pair")))
        add({"couple", "people", "adult", "pair"});
    return extra;
}

} // namespace QuerySynonyms
