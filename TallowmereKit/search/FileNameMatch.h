// Comparison of a query with file names: whole and prefix matches of the typed
// text, the words of names written with underscores, camel case or digits, and
// names one or two typing errors away. Pure functions over the searcher's
// in-memory path map; the searcher calls them for every file of the index in
// its name sweep and fuzzy pass, so they avoid work on names that cannot match.
#pragma once

#include "Platform/PathText.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace FileNameMatch {

struct Result {
    bool isMatch = false;
    double boost = 0;
    bool operator==(const Result&) const = default;
};

// Last path component (PathText's) and that component without its extension.
using PathText::lastComponent;
QString stem(const QString& name);

// Lower-cased words of a name without its extension; the whole name first.
QStringList filenameTokens(const QString& name);

// Optimal string alignment distance when it is at most `maxDistance`.
std::optional<int> optimalStringAlignmentDistance(const QStringList& a, const QStringList& b, int maxDistance);

// Name match of one path against the lowered query and the terms.
Result match(const QString& path, const QString& loweredQuery, const QStringList& terms);

// Boost for a name within one or two typing errors of every term.
std::optional<double> fuzzyFilenameBoost(const QString& path, const QStringList& terms);

// The terms of one search prepared once for the fuzzy pass over every file
// of the index: same answers as `fuzzyFilenameBoost`, but a name that cannot
// be near a term is ruled out by counting letters before any token is made.
class FuzzyTerms {
public:
    explicit FuzzyTerms(const QStringList& terms);
    std::optional<double> boost(const QString& path) const;
    // The same the general way, every character a string of its own (for
    // tests comparing the two; `boost` takes a quicker path over names and
    // terms of plain ASCII, where every character is one byte).
    std::optional<double> boostWithoutQuickTest(const QString& path) const;

private:
    struct Term {
        QString text;
        QStringList characters;
        int bound = 1;
        bool ascii = false;
        std::string bytes; // the text, when ASCII
        std::array<std::uint8_t, 128> counts{};
    };
    // The boost of a path whose name is ASCII without a carriage return, when
    // every term is ASCII too, worked out on bytes; none when that is not so.
    std::optional<std::optional<double>> asciiBoost(const QString& path) const;
    std::vector<Term> m_terms;
    bool m_allAscii = true;
};

} // namespace FileNameMatch
