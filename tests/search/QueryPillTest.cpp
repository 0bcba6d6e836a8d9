/*
 * Pins down the text a query pill shows, its id, its accessible description and when two pills are
 * equal. The tests build their pills through one helper, so that cases differ only in title, kind
 * and range. Expected strings are compared whole, so a changed prefix, separator or letter case
 * fails a test.
 */
#include "search/QueryPill.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

QueryPill pill(const QString& title, QueryPill::Kind kind, std::optional<QString> range = std::nullopt) {
    return QueryPill{title, "icon", std::move(kind), "phrase", std::move(range)};
}

TEST(QueryPill, displayTitle) {
    using Kind = QueryPill::Kind;
    // A title gains its kind's prefix unless it already says as much: "Projects" becomes "Folder:
    // Projects", while "in Projects" and "folder:x" stay as they are. The tag case shows a title
    // that gets no prefix.
    const std::vector<std::pair<QueryPill, QString>> cases{
        {pill("in Projects", Kind::location()), "in Projects"},
        {pill("Projects", Kind::location()), "Folder: Projects"},
        {pill("folder:x", Kind::location()), "folder:x"},
        {pill("Video", Kind::ofFileKind(FileKind::video)), "Kind: Video"},
        {pill("Kind: Video", Kind::ofFileKind(FileKind::video)), "Kind: Video"},
        {pill("Without: draft", Kind::negative("draft")), "Without: draft"},
        {pill("From: web", Kind::provenance("web")), "From: web"},
        {pill("web", Kind::provenance("web")), "Source: web"},
        {pill("Last Week", Kind::temporal()), "Modified: Last Week"},
        {pill("date:2024", Kind::temporal()), "date:2024"},
        {pill("Work", Kind::tag("work")), "Work"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(value.displayTitle(), expected);
}

TEST(QueryPill, idsLabelsAndDescriptions) {
    // The first part comes from the kind and the second from the title, which is why "work" and
    // "Work" both appear.
    EXPECT_EQ(pill("Work", QueryPill::Kind::tag("work")).id(), "tag_work:Work");
    EXPECT_EQ(pill("Blue", QueryPill::Kind::ofColor(DominantColorName::blue)).id(), "color_Blue:Blue");
    EXPECT_EQ(pill("PDF", QueryPill::Kind::ofFileKind(FileKind::pdf)).id(), "kind_pdf:PDF");
    EXPECT_EQ(pill("x", QueryPill::Kind::fileSize()).id(), "file_size:x");
    EXPECT_EQ(pill("Blue", QueryPill::Kind::ofColor(DominantColorName::blue)).accessibleDescription(), "Color: Blue");
    EXPECT_EQ(pill("Exact Match", QueryPill::Kind::exact()).accessibleDescription(), "Match: Exact Match");
    EXPECT_EQ(pill("This Week", QueryPill::Kind::temporal(), QString("R")).accessibleDescription(),
              "Modified Date: This Week (R)");
}

TEST(QueryPill, equality) {
    EXPECT_NE(pill("Today", QueryPill::Kind::temporal()), pill("Today", QueryPill::Kind::temporal(), QString("R")));
    EXPECT_EQ(pill("Today", QueryPill::Kind::temporal()), pill("Today", QueryPill::Kind::temporal()));
    EXPECT_NE(QueryPill::Kind::tag("a"), QueryPill::Kind::negative("a"));
    // One accented letter against "e" plus a combining accent: they must make equal tags, though a
    // plain code-unit comparison of the two strings would differ.
    EXPECT_EQ(QueryPill::Kind::tag(QString::fromUtf8("caf\u00e9")), QueryPill::Kind::tag(QString::fromUtf8("cafe\u0301")));
}

} // namespace
