// One search result, the record every search by words or by meaning, every
// similar-file search, every browse of recent files, the application catalogue
// and the search of folders outside the index return. A plain value: two hits
// for the same file are two values. Fields in the order of the member-wise
// initialiser; `focus` is the only field callers change after the fact.
#pragma once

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

    bool operator==(const SearchHit&) const = default;
};
