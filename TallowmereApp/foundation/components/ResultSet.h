// A search's hits as the result views show them: every hit as a row in
// ranked order, and the same rows grouped by kind of result, each group
// capped at the caller's number of rows while keeping its full count; the
// searcher's guesses scoring below half of the first hit are kept apart as
// the weaker matches. After
// a move or rename the set rewrites the affected rows in place. A plain
// value; built in one pass over the hits.
#pragma once

#include "components/ResultRow.h"

#include <QSet>
#include <array>
#include <optional>
#include <vector>

enum class ResultGroupKind { screenshots, images, documents, video, audio, code };

inline constexpr std::array<ResultGroupKind, 6> allResultGroupKinds{
    ResultGroupKind::screenshots, ResultGroupKind::images, ResultGroupKind::documents,
    ResultGroupKind::video,       ResultGroupKind::audio,  ResultGroupKind::code};

namespace ResultGroupKinds {
QString toText(ResultGroupKind kind);
// The group's English title: "Screenshots", "Images", "Documents", "Video",
// "Audio", "Code".
QString title(ResultGroupKind kind);
std::optional<ResultGroupKind> fromText(QStringView text);
QSet<FileKind> kinds(ResultGroupKind kind);
// images, documents, video, audio.
const std::array<ResultGroupKind, 4>& files();
// The group a row of this kind lands in; never `screenshots`.
ResultGroupKind groupOf(FileKind kind);
} // namespace ResultGroupKinds

struct ResultGroup {
    ResultGroupKind kind = ResultGroupKind::documents;
    std::vector<ResultRow> rows;
    int total = 0;
    bool operator==(const ResultGroup&) const = default;
};

struct ResultSet {
    std::vector<ResultGroup> groups;
    std::vector<ResultRow> ranked;
    std::vector<ResultRow> weaker;

    ResultSet() = default;
    ResultSet(const std::vector<SearchHit>& hits, const QString& query, int rowsPerGroup);
    static const ResultSet& empty();

    // Every row whose file is `from` or lies below it follows to `to`; group
    // order, membership and totals stay.
    void remapRenamedPath(const QString& from, const QString& to);

    bool operator==(const ResultSet&) const = default;
};
