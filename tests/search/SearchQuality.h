// Search quality over the described documents (tests/search/data/
// described-documents.json), measured as a person meets it: the documents are
// indexed by `furrow index` into a scratch folder and every query runs through
// `furrow search --json`. For each kind of query the mean reciprocal rank of
// the document it means, counting the weaker matches too (a document found
// nowhere counts 0); for the unrelated queries, how many meet results and how
// many meet only guesses. Shared by the quality test and its benchmark; the
// encoder is deterministic, so the figures are too.
#pragma once

#include <QString>
#include <QStringList>
#include <map>

struct SearchQuality {
    // By kind of query ("words", "misspelling", "description").
    std::map<QString, double> reciprocalRank;
    std::map<QString, int> queries;
    int unrelated = 0;
    // Unrelated queries whose page holds a result that is not a guess.
    int unrelatedWithResults = 0;
    // Those queries and the first file each meets, for the failure message.
    QStringList unrelatedAnswers;
    // Unrelated queries whose page holds guesses only.
    int unrelatedWithGuessesOnly = 0;
    // Set when meaning search was off (no encoder), or something failed.
    QString problem;

    // `furrow` is the program to measure. The documents and the index go to
    // a scratch folder of a neutral name (a program's name such as
    // "search_tests" in the paths would match queries by name), removed after.
    static SearchQuality measure(const QString& furrow, const QString& set);
};
