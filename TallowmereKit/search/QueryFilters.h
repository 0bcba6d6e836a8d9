// The filters of one typed query: modification and size bounds, folder and
// name texts, kinds, colour, tags and origin. Made by the query parser and the
// application's filter controls; `matches` is the one test of a file against
// them, shared by the searcher, the application catalogue and the local folder
// search. A plain value, safe to pass between threads.
#pragma once

#include "index/Model.h"
#include "search/QueryNeighbours.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

struct QueryFilters {
    std::optional<double> minModified;
    std::optional<double> maxModified;
    std::optional<QString> pathSubstring;
    std::optional<QString> pathPrefix;
    std::optional<qint64> minSize;
    std::optional<qint64> maxSize;
    std::optional<QSet<FileKind>> kinds;
    std::optional<DominantColorName> color;
    QStringList tags;
    std::optional<QString> provenance;
    std::optional<QString> filenameSubstring;
    // The kinds come from a plain word of the query ("video notes"), not from
    // a "kind:" field: a search they would leave empty drops them and ranks
    // files of those kinds first instead. Not part of equality.
    bool kindsFromWord = false;

    QueryFilters() = default;
    // A non-empty `tags` wins over `tag`; otherwise `tags` holds `tag` when given.
    QueryFilters(std::optional<double> minModified, std::optional<double> maxModified,
                 std::optional<QString> pathSubstring, std::optional<QString> pathPrefix,
                 std::optional<qint64> minSize, std::optional<qint64> maxSize,
                 std::optional<QSet<FileKind>> kinds, std::optional<DominantColorName> color,
                 std::optional<QString> tag, QStringList tags, std::optional<QString> provenance,
                 std::optional<QString> filenameSubstring);

    // Single-tag view of `tags`.
    std::optional<QString> tag() const;
    // Absent clears `tags`; a value already among them (same tag) leaves them,
    // any other value replaces them with just that value.
    void setTag(const std::optional<QString>& value);
    bool isEmpty() const;

    // Whether one file passes every filter (colour plays no part here). Tag
    // names given by the caller are used as they are; without them the file's
    // own tags are read. Touches the file only for tags and origin.
    bool matches(const QString& path, FileKind kind, double modified, qint64 size,
                 const std::optional<QStringList>& fileTags = std::nullopt) const;

    // The tag test of `setTag` and of the parser: localised case-insensitive
    // equality, or "gray"/"grey" on both sides.
    static bool sameTag(const QString& a, const QString& b);

    bool operator==(const QueryFilters& other) const;
};

