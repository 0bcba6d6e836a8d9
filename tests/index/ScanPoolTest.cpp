// The shared pool hands out parts: each once, part 0 on the caller, and a
// run returns only after all of them, however many parts and runs.
#include "index/ScanPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

TEST(ScanPool, EveryPartRunsOnceAndTheRunWaitsForAll) {
    ScanPool& pool = ScanPool::shared();
    const std::thread::id caller = std::this_thread::get_id();
    // Fewer parts than threads, as many, and many more (taken in turn).
    for (const unsigned parts : {1u, 2u, pool.size(), 4 * pool.size() + 3, 257u}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<std::atomic<int>> runs(parts);
            std::vector<std::atomic<int>> inside(parts);
            std::atomic<bool> overlapped{false}, partZeroElsewhere{false};
            pool.run(parts, [&](unsigned part) {
                if (inside[part].fetch_add(1) != 0) overlapped = true;
                if (part == 0 && std::this_thread::get_id() != caller) partZeroElsewhere = true;
                // Uneven work, so threads finish at different times.
                if (part % 7 == 3) std::this_thread::sleep_for(std::chrono::microseconds(200));
                runs[part].fetch_add(1);
                inside[part].fetch_sub(1);
            });
            for (unsigned part = 0; part < parts; ++part) ASSERT_EQ(runs[part].load(), 1) << parts << " parts, part " << part;
            EXPECT_FALSE(overlapped.load());
            EXPECT_FALSE(partZeroElsewhere.load());
        }
    }
    int zeroParts = 0;
    pool.run(0, [&](unsigned) { ++zeroParts; });
    EXPECT_EQ(zeroParts, 0);
}

TEST(ScanPool, RunsFromManyThreadsTakeTurns) {
    // Callers on several threads at once: each run still sees all its parts
    // and only its own.
    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                const unsigned parts = unsigned(3 + (t + round) % 13);
                std::vector<std::atomic<int>> runs(parts);
                ScanPool::shared().run(parts, [&](unsigned part) { runs[part].fetch_add(1); });
                for (auto& count : runs)
                    if (count.load() != 1) ++wrong;
            }
        });
    for (std::thread& thread : callers) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
