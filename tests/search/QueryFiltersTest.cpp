/*
 * Tests the filter values and the check of a file against them. The first tests cover
 * construction, the tag setter and equality; the rest call matches() with a path, kind,
 * modification time and size. Most calls also pass the file's tags as a list; where it is left
 * out, the tags come from the file's extended attributes. Tests that write such attributes skip
 * themselves on file systems that refuse them.
 */
#include "search/QueryFilters.h"

#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/xattr.h>

namespace {

TEST(QueryFilters, emptiness) {
    QueryFilters filters;
    EXPECT_TRUE(filters.isEmpty());
    // A set with no kinds counts as no filter here, yet matches() lets nothing through with it.
    // Code that asks isEmpty() first therefore behaves differently from code that goes straight to
    // matches().
    filters.kinds = QSet<FileKind>{};
    EXPECT_TRUE(filters.isEmpty());
    filters.minSize = 1;
    EXPECT_FALSE(filters.isEmpty());
    QueryFilters tagged;
    tagged.tags = {"x"};
    EXPECT_FALSE(tagged.isEmpty());
}

// Fills just the ninth and tenth constructor arguments, the single tag and the tag list, to show
// how the two combine.
QueryFilters made(std::optional<QString> tag, QStringList tags) {
    return QueryFilters(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                        std::nullopt, std::nullopt, std::move(tag), std::move(tags), std::nullopt, std::nullopt);
}

TEST(QueryFilters, initialiserTagAndTags) {
    // A non-empty list wins and the single tag is ignored; the single tag counts only when the
    // list is empty.
    EXPECT_EQ(made(QString("Red"), {"Blue"}).tags, QStringList({"Blue"}));
    EXPECT_EQ(made(QString("Red"), {}).tags, QStringList({"Red"}));
    EXPECT_TRUE(made(std::nullopt, {}).tags.isEmpty());
    EXPECT_EQ(made(std::nullopt, {}), QueryFilters());
}

TEST(QueryFilters, tagSetter) {
    QueryFilters filters;
    filters.tags = {"Home", "Urgent"};
    EXPECT_EQ(filters.tag(), QString("Home"));
    // Setting a tag the list already holds, compared without case, leaves the whole list alone.
    filters.setTag(QString("urgent"));
    EXPECT_EQ(filters.tags, QStringList({"Home", "Urgent"}));
    // A tag the list lacks replaces the whole list instead of joining it.
    filters.setTag(QString("Work"));
    EXPECT_EQ(filters.tags, QStringList({"Work"}));
    filters.setTag(std::nullopt);
    EXPECT_TRUE(filters.tags.isEmpty());
    EXPECT_FALSE(filters.tag());
    filters.tags = {"gray"};
    // Blanks are trimmed and both spellings of grey count as one tag, so the stored spelling
    // stays.
    filters.setTag(QString(" Grey "));
    EXPECT_EQ(filters.tags, QStringList({"gray"}));
}

TEST(QueryFilters, equalityIsCanonical) {
    QueryFilters composed;
    composed.pathSubstring = QString::fromUtf8("caf\u00e9");
    QueryFilters decomposed;
    // The same word with the accent as a separate combining character: equal text, different code
    // units.
    decomposed.pathSubstring = QString::fromUtf8("cafe\u0301");
    EXPECT_EQ(composed, decomposed);
    decomposed.kinds = QSet<FileKind>{FileKind::pdf, FileKind::doc};
    composed.kinds = QSet<FileKind>{FileKind::doc, FileKind::pdf};
    EXPECT_EQ(composed, decomposed);
    composed.tags = {"a", "b"};
    // Unlike the kinds, which are a set, tags keep their order and the order counts. It has to,
    // since tag() returns the first one.
    decomposed.tags = {"b", "a"};
    EXPECT_NE(composed, decomposed);
}

TEST(QueryFilters, matchesBoundsAndTexts) {
    QueryFilters filters;
    filters.minModified = 100;
    filters.maxSize = 50;
    // Both bounds are inclusive: time 100 and size 50 sit exactly on them and pass, while 99.5 and
    // 51 do not.
    EXPECT_TRUE(filters.matches("/a/b.txt", FileKind::doc, 100, 50, QStringList{}));
    EXPECT_FALSE(filters.matches("/a/b.txt", FileKind::doc, 99.5, 50, QStringList{}));
    EXPECT_FALSE(filters.matches("/a/b.txt", FileKind::doc, 100, 51, QStringList{}));

    QueryFilters kinds;
    kinds.kinds = QSet<FileKind>{};
    EXPECT_FALSE(kinds.matches("/a", FileKind::doc, 0, 0, QStringList{}));
    kinds.kinds = QSet<FileKind>{FileKind::doc};
    EXPECT_TRUE(kinds.matches("/a", FileKind::doc, 0, 0, QStringList{}));

    QueryFilters names;
    names.filenameSubstring = "REPORT";
    EXPECT_TRUE(names.matches("/x/report/annual Report.pdf", FileKind::pdf, 0, 0, QStringList{}));
    // The name filter reads the last path component only, so the folder called report does not
    // help.
    EXPECT_FALSE(names.matches("/x/report/annual.pdf", FileKind::pdf, 0, 0, QStringList{}));
    // Cleared so that the path filter is tested on its own; the name filter would reject this
    // path.
    names.filenameSubstring.reset();
    names.pathSubstring = "Downloads";
    EXPECT_TRUE(names.matches("/home/me/downloads/a", FileKind::doc, 0, 0, QStringList{}));
}

TEST(QueryFilters, pathPrefix) {
    QueryFilters filters;
    // The trailing slash is ignored, so the folder itself matches. The prefix must end at a
    // component boundary, which keeps Docs2 out, and unlike the path substring it respects case.
    filters.pathPrefix = "/Users/me/Docs/";
    EXPECT_TRUE(filters.matches("/Users/me/Docs", FileKind::doc, 0, 0, QStringList{}));
    EXPECT_TRUE(filters.matches("/Users/me/Docs/a.txt", FileKind::doc, 0, 0, QStringList{}));
    EXPECT_FALSE(filters.matches("/Users/me/Docs2/a.txt", FileKind::doc, 0, 0, QStringList{}));
    EXPECT_FALSE(filters.matches("/users/me/docs/a.txt", FileKind::doc, 0, 0, QStringList{}));
    filters.pathPrefix = "/";
    EXPECT_TRUE(filters.matches("/anything", FileKind::doc, 0, 0, QStringList{}));
    filters.pathPrefix = "";
    EXPECT_TRUE(filters.matches("relative", FileKind::doc, 0, 0, QStringList{}));
}

TEST(QueryFilters, tags) {
    QueryFilters filters;
    // A file must carry all the wanted tags. Gray alone answers grey but leaves Work unmet.
    filters.tags = {"grey", "Work"};
    EXPECT_TRUE(filters.matches("/a", FileKind::doc, 0, 0, QStringList{"Gray", "work"}));
    EXPECT_FALSE(filters.matches("/a", FileKind::doc, 0, 0, QStringList{"Gray"}));
    EXPECT_FALSE(filters.matches("/nonexistent/a", FileKind::doc, 0, 0, QStringList{}));

    TempFolder folder;
    const QString path = folder.write("tagged.txt", "x");
    // The attribute holds the tags as one comma-separated text.
    const QByteArray value = "Work,Grey";
    if (setxattr(QFile::encodeName(path).constData(), "user.xdg.tags", value.constData(), size_t(value.size()), 0) != 0)
        GTEST_SKIP() << "the temporary folder takes no user attributes";
    // No tag list is passed, so the tags are read from the file.
    EXPECT_TRUE(filters.matches(path, FileKind::doc, 0, 0));
    filters.tags = {"Red"};
    EXPECT_FALSE(filters.matches(path, FileKind::doc, 0, 0));
}

TEST(QueryFilters, provenance) {
    TempFolder folder;
    const QString path = folder.write("clip.mp4", "x");
    const QByteArray origin = "https://www.instagram.com/p/abc";
    QueryFilters filters;
    filters.provenance = "";
    // An empty origin filter passes a file that has no origin attribute yet; this must run before
    // the attribute is set below.
    EXPECT_TRUE(filters.matches(path, FileKind::video, 0, 0, QStringList{}));
    if (setxattr(QFile::encodeName(path).constData(), "user.xdg.origin.url", origin.constData(),
                 size_t(origin.size()), 0) != 0)
        GTEST_SKIP() << "the temporary folder takes no user attributes";
    // Part of the host name is enough, and case does not matter.
    for (const char* word : {"insta", "instagram", "Instagram.com"}) {
        filters.provenance = QString::fromUtf8(word);
        EXPECT_TRUE(filters.matches(path, FileKind::video, 0, 0, QStringList{})) << word;
    }
    filters.provenance = "x";
    EXPECT_FALSE(filters.matches(path, FileKind::video, 0, 0, QStringList{}));
}

} // namespace
