// The stored section order: how a text reads, what a move stores, which
// moves are offered, the reset text and the duplicate rule.
#include "studio/sidebar/SidebarSectionOrder.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

namespace Order = SidebarSectionOrder;
using S = SidebarSection;

QString names(const std::vector<S>& list)
{
    QStringList out;
    for (S section : list) out.append(Order::rawValue(section));
    return out.join(QLatin1Char(','));
}

TEST(SidebarSectionOrder, ReadsEveryStoredTextAsAllFiveSections)
{
    struct Case {
        const char* stored;
        const char* expected;
    };
    const Case cases[] = {
        {"", "library,collections,workflows,locations,tags"},
        {"library,collections,workflows,locations,tags", "library,collections,workflows,locations,tags"},
        // collections goes right after library, the missing ones follow in declaration order
        {"tags,library", "tags,library,collections,workflows,locations"},
        // no library: collections is appended first, then the rest
        {"locations,tags", "locations,tags,collections,library,workflows"},
        // exact, case-sensitive, untrimmed pieces
        {"Library,Tags", "library,collections,workflows,locations,tags"},
        {"library, tags", "library,collections,workflows,locations,tags"},
        {" library,tags ", "library,collections,workflows,locations,tags"},
        // one piece that matches keeps its place; the rest follow the rules
        {"Library,tags", "tags,collections,library,workflows,locations"},
        {",,,", "library,collections,workflows,locations,tags"},
        {"garbage;text", "library,collections,workflows,locations,tags"},
        // the reset text names no collections section
        {"library,workflows,locations,tags", "library,collections,workflows,locations,tags"},
        // a repeated name keeps its first place
        {"tags,library,tags,locations", "tags,library,collections,locations,workflows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(names(Order::ordered(QString::fromUtf8(c.stored))).toStdString(), std::string(c.expected));
    }
}

TEST(SidebarSectionOrder, AMoveStoresTheWholeOrderAndRefusesToLeaveTheList)
{
    const QString standard = Order::defaultOrderText;
    EXPECT_EQ(Order::moved(standard, S::locations, -1), QStringLiteral("library,collections,locations,workflows,tags"));
    EXPECT_EQ(Order::moved(standard, S::library, 1), QStringLiteral("collections,library,workflows,locations,tags"));
    EXPECT_EQ(Order::moved(standard, S::library, -1), std::nullopt);
    EXPECT_EQ(Order::moved(standard, S::tags, 1), std::nullopt);
    EXPECT_EQ(Order::moved(standard, S::tags, -5), std::nullopt);
    // From a partial text the stored result names every section once.
    EXPECT_EQ(Order::moved(QStringLiteral("tags,library"), S::library, -1),
              QStringLiteral("library,tags,collections,workflows,locations"));
    // A repeat in the stored text does not survive a move.
    EXPECT_EQ(Order::moved(QStringLiteral("tags,tags,library"), S::library, 1),
              QStringLiteral("tags,collections,library,workflows,locations"));
}

TEST(SidebarSectionOrder, OnlyTheEndsOfTheCompleteOrderDisableAMove)
{
    const QString stored = QStringLiteral("collections,library");
    EXPECT_FALSE(Order::canMoveUp(stored, S::collections));
    EXPECT_TRUE(Order::canMoveDown(stored, S::collections));
    EXPECT_TRUE(Order::canMoveUp(stored, S::library));
    EXPECT_TRUE(Order::canMoveUp(stored, S::tags));
    EXPECT_FALSE(Order::canMoveDown(stored, S::tags));
}

TEST(SidebarSectionOrder, NamesKeysAndTitles)
{
    EXPECT_EQ(Order::resetOrderText, QStringLiteral("library,workflows,locations,tags"));
    EXPECT_EQ(Order::expansionKey(S::library), QStringLiteral("sidebarLibraryExpanded"));
    EXPECT_EQ(Order::expansionKey(S::collections), QStringLiteral("sidebarCollectionsExpanded"));
    EXPECT_EQ(Order::expansionKey(S::tags), QStringLiteral("sidebarTagsExpanded"));
    EXPECT_EQ(Order::hideSettingKey(S::workflows), QStringLiteral("showSidebarWorkflows"));
    EXPECT_EQ(Order::hideSettingKey(S::tags), QStringLiteral("showSidebarTags"));
    for (S section : {S::library, S::collections, S::locations}) EXPECT_EQ(Order::hideSettingKey(section), std::nullopt);
    EXPECT_EQ(Order::title(S::locations), QStringLiteral("Locations"));
    EXPECT_EQ(Order::fromRawValue(QStringLiteral("Tags")), std::nullopt);
}

} // namespace
