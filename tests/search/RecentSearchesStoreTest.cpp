/*
 * Tests the list of recent searches together with the settings it is stored in: adding, removing,
 * capping, switching history off and on, loading, and change signals. Each test starts with a
 * fixture of its own and builds its store on that fixture's settings. Many checks read both the
 * store and the settings, as an edit has to reach both.
 */
#include "search/RecentSearchesStore.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class RecentSearches : public ::testing::Test {
protected:
    // Must stay above defaults, whose initialiser takes this folder's path: members are built in
    // the order of declaration.
    TempFolder folder;
    UserDefaults defaults{"suite", folder.path()};
};

TEST_F(RecentSearches, addTrimsDeduplicatesAndCaps) {
    RecentSearchesStore store(defaults);
    EXPECT_TRUE(store.isHistoryEnabled());
    EXPECT_EQ(store.maxCount(), 10);
    // Trimmed, this is a single character and isn't recorded, while the two characters of "ab"
    // are.
    store.add("  a ");
    EXPECT_TRUE(store.queries().isEmpty());
    store.add("ab");
    store.add("report");
    // Matches "report" once trimmed and with case ignored, so the newer spelling takes its place
    // instead of making a third entry.
    store.add("Report ");
    EXPECT_EQ(store.queries(), QStringList({"Report", "ab"}));
    for (int i = 0; i < 10; ++i) store.add(QString("query %1").arg(i));
    EXPECT_EQ(store.queries().size(), 10);
    EXPECT_EQ(store.queries().first(), "query 9");
    EXPECT_FALSE(store.queries().contains("ab"));
    EXPECT_EQ(defaults.stringArray(RecentSearchesStore::key), store.queries());
}

TEST_F(RecentSearches, disabledHistoryRecordsNothingButRemoves) {
    RecentSearchesStore store(defaults);
    store.add("alpha");
    store.add("beta");
    store.setHistoryEnabled(false);
    EXPECT_TRUE(store.queries().isEmpty());
    EXPECT_FALSE(defaults.contains(RecentSearchesStore::key));
    EXPECT_EQ(defaults.boolValue(RecentSearchesStore::enabledKey), false);
    store.add("gamma");
    EXPECT_TRUE(store.queries().isEmpty());
    // Replacing and removing still work while history is off, and after the removal neither
    // spelling of "x1" is left.
    store.setQueries({"x1", "X1", "y2"});
    store.remove("x1");
    EXPECT_EQ(store.queries(), QStringList({"y2"}));
    EXPECT_EQ(defaults.stringArray(RecentSearchesStore::key), QStringList({"y2"}));
    // On first, so that the next call is a real change to off. That drops "y2", and switching on
    // again doesn't bring it back.
    store.setHistoryEnabled(true);
    store.setHistoryEnabled(false);
    store.setHistoryEnabled(true);
    EXPECT_TRUE(store.queries().isEmpty());
}

TEST_F(RecentSearches, loadingFromTheDefaults) {
    // A negative maximum in the settings is passed over for the default of 10.
    defaults.setInteger(RecentSearchesStore::maxCountKey, -3);
    defaults.setStringArray(RecentSearchesStore::key, {"a1", "a2", "a3"});
    {
        RecentSearchesStore store(defaults);
        EXPECT_EQ(store.maxCount(), 10);
        EXPECT_EQ(store.queries(), QStringList({"a1", "a2", "a3"}));
        store.setMaxCount(2);
        EXPECT_EQ(store.queries(), QStringList({"a1", "a2"}));
        EXPECT_EQ(defaults.stringArray(RecentSearchesStore::key), QStringList({"a1", "a2"}));
        EXPECT_EQ(defaults.integerValue(RecentSearchesStore::maxCountKey), 2);
    }
    defaults.setBool(RecentSearchesStore::enabledKey, false);
    RecentSearchesStore disabled(defaults);
    EXPECT_TRUE(disabled.queries().isEmpty());
    // Still stored until the next clear.
    EXPECT_TRUE(defaults.contains(RecentSearchesStore::key));
}

TEST_F(RecentSearches, signalsOnRealChangesAndEveryEdit) {
    RecentSearchesStore store(defaults);
    int queries = 0;
    int maximum = 0;
    QObject::connect(&store, &RecentSearchesStore::queriesChanged, [&] { ++queries; });
    QObject::connect(&store, &RecentSearchesStore::maxCountChanged, [&] { ++maximum; });
    store.setQueries({});
    EXPECT_EQ(queries, 0);
    store.add("one");
    // Removing an entry that isn't there still signals, hence 2 after one add and one remove.
    store.remove("none");
    EXPECT_EQ(queries, 2);
    store.setMaxCount(10);
    EXPECT_EQ(maximum, 0);
    store.setMaxCount(3);
    EXPECT_EQ(maximum, 1);
}

} // namespace
