// The form checks of the bus arguments: which paths and URIs name a local
// file, how they are standardized, and the limits on counts and lengths.
#include "integration/BusArguments.h"

#include <gtest/gtest.h>

// The comparison is between optionals, so a refused item must give no path at all, not an empty
// string. Accepted items come out absolute, percent-decoded and without a trailing slash; a file
// URI passes when its host is empty or localhost, and its scheme may be in capitals.
TEST(BusArguments, LocalPathsOnly) {
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"/home/u/a.txt", QStringLiteral("/home/u/a.txt")},
        {"/home/u/./x/../a.txt", QStringLiteral("/home/u/a.txt")},
        {"/home/u/dir/", QStringLiteral("/home/u/dir")},
        {"file:///home/u/My%20File.pdf", QStringLiteral("/home/u/My File.pdf")},
        {"file://localhost/home/u/a.txt", QStringLiteral("/home/u/a.txt")},
        {"FILE:///a", QStringLiteral("/a")},
        {"file://server/share/a.txt", std::nullopt},
        {"a.txt", std::nullopt},
        {"./a.txt", std::nullopt},
        {"~/a.txt", std::nullopt},
        {"", std::nullopt},
        {"https://example.com/a.txt", std::nullopt},
        {"smb://server/a.txt", std::nullopt},
        {QStringLiteral("/a") + QChar(0) + QStringLiteral("b"), std::nullopt},
        {QStringLiteral("/") + QString(5000, QLatin1Char('a')), std::nullopt},
    };
    for (const auto& [item, path] : cases) EXPECT_EQ(BusArguments::localPath(item), path) << item.toStdString();
}

TEST(BusArguments, ListsAndTexts) {
    BusArguments::Paths checked = BusArguments::paths({"/a", "file:///b"});
    EXPECT_TRUE(checked.error.isEmpty());
    EXPECT_EQ(checked.paths, (QStringList{"/a", "/b"}));
    // One bad item refuses the whole call and hands out nothing.
    checked = BusArguments::paths({"/a", "b", "/c"});
    // The number in the message counts from 1: "b" sits at index 1 and is reported as item 2.
    EXPECT_EQ(checked.error, QStringLiteral("Item 2 is not an absolute path or a local file URI"));
    EXPECT_TRUE(checked.paths.isEmpty());
    // An empty list is not an error by itself.
    EXPECT_TRUE(BusArguments::paths({}).error.isEmpty());
    QStringList many;
    // The loop runs up to and including maxItems, so it makes maxItems + 1 paths, one too many.
    // Removing the last leaves exactly the limit, which must pass.
    for (int i = 0; i <= BusArguments::maxItems; ++i) many << QStringLiteral("/f%1").arg(i);
    EXPECT_FALSE(BusArguments::paths(many).error.isEmpty());
    many.removeLast();
    EXPECT_TRUE(BusArguments::paths(many).error.isEmpty());

    // The text limit is inclusive as well: maxText characters pass and one more is refused.
    EXPECT_TRUE(BusArguments::textError(QString(BusArguments::maxText, QLatin1Char('x'))).isEmpty());
    EXPECT_FALSE(BusArguments::textError(QString(BusArguments::maxText + 1, QLatin1Char('x'))).isEmpty());
}
