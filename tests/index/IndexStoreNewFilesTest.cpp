// The set of new files kept in the index: stored as id ranges, read back
// whole, cleared; a damaged value is read as far as it makes sense.
#include "index/IndexStore.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(IndexStoreNewFiles, RoundTripsAsRangesAndClears) {
    TempFolder dir;
    IndexStore store(dir.path(), IndexStore::mainFile);
    EXPECT_EQ(store.newFiles(), std::nullopt);
    const QSet<std::int64_t> ids{1, 2, 3, 4, 7, 9, 10, 12000000000};
    store.setNewFiles(ids);
    EXPECT_EQ(store.meta(QStringLiteral("new_files")), QStringLiteral("1-4,7,9-10,12000000000"));
    EXPECT_EQ(store.newFiles(), std::optional<QSet<std::int64_t>>(ids));
    store.setNewFiles(QSet<std::int64_t>());
    EXPECT_EQ(store.newFiles(), std::optional<QSet<std::int64_t>>(QSet<std::int64_t>()));
    store.setNewFiles(std::nullopt);
    EXPECT_EQ(store.newFiles(), std::nullopt);
    store.setMeta(QStringLiteral("new_files"), QStringLiteral("5,x,9-7,3-4"));
    EXPECT_EQ(store.newFiles(), std::optional<QSet<std::int64_t>>(QSet<std::int64_t>{3, 4, 5}));
}
