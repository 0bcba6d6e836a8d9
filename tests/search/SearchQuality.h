// Search quality over a described set (tests/search/data/described-documents
// .json, the larger everyday-library.json, or the photos of photo-library
// .json), measured as a person meets it: the files are written into a scratch
// folder (plain text, or Markdown, HTML, rich text, PDF, or a PNG picture of
// one colour, by their name's ending; a photo copied from the file a Debian
// package installs, under its neutral name), indexed by `furrow index`, and
// every query runs through `furrow search --json`. For each kind of query the
// mean reciprocal rank of the file it means, counting the weaker matches too
// (a file found nowhere counts 0), over the whole set and, at most ten places
// deep, for each half of the set; for the unrelated queries, how many meet
// results and how many meet only guesses. Shared by the quality tests and
// their benchmark; the encoder is deterministic, so the figures are too.
//
// The halves: a query about a file is in the held-out half when the FNV-1a
// (32 bits) of the file's name, as UTF-8, is odd, else in the tuning half; an
// unrelated query goes by its own text the same way. Every query of one file
// is so in the same half, and a weight chosen on the tuning half has never
// seen the held-out files.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <map>

struct SearchQuality {
    // By kind of query ("words", "misspelling", "description", "picture").
    std::map<QString, double> reciprocalRank;
    std::map<QString, int> queries;
    int unrelated = 0;
    // Unrelated queries whose page holds a result that is not a guess.
    int unrelatedWithResults = 0;
    // Those queries and the first file each meets, for the failure message.
    QStringList unrelatedAnswers;
    // Unrelated queries whose page holds guesses only.
    int unrelatedWithGuessesOnly = 0;

    // The figures of one half.
    struct Half {
        // Mean reciprocal rank within the first ten places, by kind of query.
        std::map<QString, double> reciprocalRankAt10;
        std::map<QString, int> queries;
        // Queries about a file whose page is empty.
        int emptyAnswers = 0;
        // Those queries, for the failure message.
        QStringList emptyQueries;
    };
    // "tuning" and "held-out".
    std::map<QString, Half> halves;

    // Set when meaning search was off (no encoder), or something failed.
    QString problem;

    // "tuning" or "held-out": the half of a query about the file `name`, or
    // of an unrelated query of that text.
    static QString halfOf(const QString& name);

    // The bytes of a document the set copies from an installed package: the
    // file "source" itself, or the file "resource" inside the Qt resource
    // archive "source" (an .rcc the package installs). Empty, with `problem`
    // set, when the package is missing.
    static QByteArray installedBytes(const QJsonObject& document, QString& problem);

    // `furrow` is the program to measure. The documents and the index go to
    // a scratch folder of a neutral name (a program's name such as
    // "search_tests" in the paths would match queries by name), removed after.
    static SearchQuality measure(const QString& furrow, const QString& set);
};
