/*
 * Checks the cache's eviction order twice: with a short fixed sequence, and with 5,000 random
 * steps run side by side on the cache and a plain model made of two maps. Both rest on one rule,
 * that an insert and a successful find each make their key the most recent.
 */
#include "tags/BoundedCache.h"

#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

TEST(BoundedCacheTest, DropsTheLeastRecentlyUsed) {
    BoundedCache<QString, int> cache(2);
    cache.insert(QStringLiteral("a"), 1);
    cache.insert(QStringLiteral("b"), 2);
    EXPECT_EQ(cache.find(QStringLiteral("a")), 1);  // a is now the most recent
    cache.insert(QStringLiteral("c"), 3);
    EXPECT_FALSE(cache.find(QStringLiteral("b")));
    EXPECT_EQ(cache.find(QStringLiteral("a")), 1);
    EXPECT_EQ(cache.find(QStringLiteral("c")), 3);
    cache.insert(QStringLiteral("c"), 4);
    EXPECT_EQ(cache.find(QStringLiteral("c")), 4);
    cache.remove(QStringLiteral("c"));
    EXPECT_FALSE(cache.find(QStringLiteral("c")));
    // Only a is left: writing c a second time replaced its value and pushed nothing out.
    EXPECT_EQ(cache.size(), 1);
}

TEST(BoundedCacheTest, NeverExceedsItsCapacityAndAgreesWithAReferenceModel) {
    constexpr int capacity = 16;
    BoundedCache<int, int> cache(capacity);
    std::map<int, int> reference;  // key -> value for keys the model still holds
    std::map<int, int> lastUse;
    // The fixed seed repeats the same run, so a failing step can be reproduced.
    std::mt19937 random(7);
    for (int step = 0; step < 5000; ++step) {
        // 40 keys for 16 places bring on both evictions and misses.
        const int key = int(random() % 40);
        if (random() % 2) {
            cache.insert(key, step);
            reference[key] = step;
            lastUse[key] = step;
            if (reference.size() > size_t(capacity)) {
                auto oldest = reference.begin();
                // Each step stamps one key at most, so no two held keys tie. `lastUse` keeps the
                // times of dropped keys too, but only held keys are compared.
                for (auto it = reference.begin(); it != reference.end(); ++it)
                    if (lastUse[it->first] < lastUse[oldest->first]) oldest = it;
                reference.erase(oldest);
            }
        } else {
            const auto found = cache.find(key);
            const auto it = reference.find(key);
            ASSERT_EQ(found.has_value(), it != reference.end()) << step;
            if (found) {
                EXPECT_EQ(*found, it->second);
                lastUse[key] = step;
            }
        }
        ASSERT_LE(cache.size(), capacity);
    }
}

} // namespace
