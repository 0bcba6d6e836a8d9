/*
 * Feeds typed phrases to extractActionIntent and checks which action comes out, with its title and
 * descriptive text. A table covers the phrases that trigger an action, and the other tests cover
 * texts that trigger none and application names holding shell syntax.
 */
#include "search/QueryParser.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using QueryParser::Detail::extractActionIntent;
using Kind = ActionIntent::Kind;

TEST(ActionIntent, triggerTable) {
    // Verbs match in either case, while an application name keeps its own. The folder in "Find
    // duplicates in Pictures" is not used, the scope stays "all". Extra blanks before a name are
    // dropped, and so is a repeated verb: "Open open office" gives "office".
    const std::vector<std::tuple<QString, Kind, QString>> cases{
        {"Find duplicates in Pictures", Kind::duplicates("all"), "Find Duplicate Files"},
        {"clean duplicate downloads", Kind::duplicates("all"), "Find Duplicate Files"},
        {"tidy desktop", Kind::organize(QString("desktop")), "Auto-Organize Desktop"},
        {"organize downloads folder", Kind::organize(QString("downloads")), "Auto-Organize Downloads"},
        {"large file", Kind::storage(std::nullopt), "Storage Space Analysis"},
        {"Free up space now", Kind::storage(std::nullopt), "Storage Space Analysis"},
        {"smart rename", Kind::renameScreenshots(), "Smart Rename Screenshots"},
        {"Open Calculator", Kind::openApp("Calculator"), "Launch Calculator"},
        {"launch  Script Editor", Kind::openApp("Script Editor"), "Launch Script Editor"},
        {"Open open office", Kind::openApp("office"), "Launch office"},
    };
    for (const auto& [query, kind, title] : cases) {
        const auto intent = extractActionIntent(query);
        ASSERT_TRUE(intent) << query.toStdString();
        EXPECT_EQ(intent->kind, kind) << query.toStdString();
        EXPECT_EQ(intent->title, title);
        // The phrase is the whole query as typed, with its capitals and double spaces.
        EXPECT_EQ(intent->matchedPhrase, query);
    }
    const auto duplicates = extractActionIntent("find duplicates");
    EXPECT_EQ(duplicates->detail, "Scan indexed storage for identical files and reclaim disk space");
    EXPECT_EQ(duplicates->systemImage, "square.2.layers.3d.top.filled");
}

TEST(ActionIntent, noIntent) {
    // An application name needs 1 to 30 characters: a bare "open" and 31 letters give nothing,
    // while 30 letters still pass below. "reopen notes" shows that the verb must not be found
    // inside a longer word.
    for (const QString& query : {QString("open"), QString("open ") + QString(31, u'x'), QString("reopen notes"),
                                 QString(""), QString("   "), QString("holiday photos")})
        EXPECT_FALSE(extractActionIntent(query)) << query.toStdString();
    EXPECT_TRUE(extractActionIntent(QString("open ") + QString(30, u'x')));
}

TEST(ActionIntent, applicationNameStaysOneValue) {
    // Shell syntax in the name is kept as text; nothing here interprets it.
    const auto intent = extractActionIntent("open x; rm -rf ~");
    ASSERT_TRUE(intent);
    EXPECT_EQ(intent->kind, Kind::openApp("x; rm -rf ~"));
}

} // namespace
