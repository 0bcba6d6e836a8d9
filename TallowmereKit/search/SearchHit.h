// One search result, the record every search by words or by meaning, every
// similar-file search, every browse of recent files, the application catalogue
// and the search of folders outside the index return. A plain value: two hits
// for the same file are two values. Fields in the order of the member-wise
// initialiser; `focus` is the only field callers change after the fact.
#pragma once

#include "Platform/Calendar.h"
#include "index/Model.h"

#include <QMap>
#include <QString>
#include <optional>

struct SearchHit {
    QString path;
    FileKind kind = FileKind::doc;
    double score = 0;
    std::optional<double> z;
    std::optional<double> cosine;
    std::optional<int> keywordRank;
    SegmentKind segment = SegmentKind::name;
    qint64 segmentID = 0;
    std::optional<double> loc;
    std::optional<double> locEnd;
    std::optional<QString> excerpt;
    double modified = 0;
    qint64 size = 0;
    QMap<QString, QString> info;
    std::optional<double> focus;
    bool isSemanticGuess = false;

    // The capture date of info["taken"] read in the calendar's time zone, or none.
    std::optional<double> takenDate(const Calendar& calendar) const;
    std::optional<double> takenDate() const { return takenDate(Calendar::current()); }
    // The capture date when known, else the modification time.
    double effectiveArchiveDate(const Calendar& calendar) const;
    double effectiveArchiveDate() const { return effectiveArchiveDate(Calendar::current()); }
    // "2023:05:17 14:22:01", "2021-07-04" (noon) …: year 1900–2100, month,
    // day, then optional hour, minute, second (clamped); none for a day that
    // does not exist.
    static std::optional<double> parseTakenDate(const QString& text, const Calendar& calendar);

    // A copy whose path follows a move of `from` (a folder or file) to `to`;
    // unchanged when the hit lies outside what moved. Keeps cached result
    // lists valid after a move or rename.
    SearchHit remappingPath(const QString& from, const QString& to) const;

    bool operator==(const SearchHit&) const = default;
};
