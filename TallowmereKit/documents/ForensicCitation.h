// A quoted passage behind an answer of the document analysis library, with
// the file, page and moment it is taken from, and whether the verifier found
// it in the document. Plain value.
#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>

struct ForensicCitation {
    QString id;  // upper-case UUID text, fresh per citation
    QString quote;
    QUrl fileURL;
    std::optional<std::int64_t> pageNumber;
    std::optional<double> timecode;
    bool isVerified = false;

    // A citation of `quote` with a fresh id, not yet verified.
    static ForensicCitation make(const QString& quote, const QUrl& fileURL, std::optional<std::int64_t> pageNumber,
                                 std::optional<double> timecode);

    // "p. 3", "01:05", "p. 3, 01:05", or the file name when neither is known.
    // A timecode that is not finite or beyond a 64-bit count of seconds is
    // left out.
    QString displayCitation() const;

    bool operator==(const ForensicCitation&) const = default;
};
