// The cores a process may keep busy: its affinity mask (as taskset sets it),
// and the cgroup v2 quotas of its group and the groups above it.
#include "Platform/ProcessorCount.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <thread>

TEST(ProcessorCount, ReadsQuotasAndTakesTheTightestOfTheGroupsAbove) {
    struct Case { const char* text; std::optional<double> cores; };
    const Case cases[] = {
        {"max 100000", std::nullopt}, {"150000 100000", 1.5}, {"50000 100000", 0.5}, {"400000 100000\n", 4.0},
        {"", std::nullopt}, {"100000", std::nullopt}, {"x 100000", std::nullopt}, {"100000 0", std::nullopt},
        {"-1 100000", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ProcessorCount::quotaCores(c.text), c.cores) << c.text;

    TempFolder root;
    root.write(QStringLiteral("cpu.max"), "max 100000\n");
    root.write(QStringLiteral("user.slice/cpu.max"), "300000 100000\n");
    root.write(QStringLiteral("user.slice/box/cpu.max"), "max 100000\n");
    root.write(QStringLiteral("user.slice/box/job/cpu.max"), "600000 100000\n");
    root.write(QStringLiteral("free/cpu.max"), "max 100000\n");
    const std::string mount = root.path().toStdString();
    EXPECT_EQ(ProcessorCount::groupQuota(mount, "/user.slice/box/job"), 3.0);  // the parent's limit holds
    EXPECT_EQ(ProcessorCount::groupQuota(mount, "/user.slice/box/job/"), 3.0);
    EXPECT_EQ(ProcessorCount::groupQuota(mount, "/free"), std::nullopt);
    EXPECT_EQ(ProcessorCount::groupQuota(mount, "/"), std::nullopt);
    EXPECT_EQ(ProcessorCount::groupQuota(mount, "/gone/away"), std::nullopt);

    EXPECT_EQ(ProcessorCount::capped(8, std::nullopt), 8u);
    EXPECT_EQ(ProcessorCount::capped(8, 1.5), 2u);
    EXPECT_EQ(ProcessorCount::capped(8, 0.5), 1u);
    EXPECT_EQ(ProcessorCount::capped(8, 3.0), 3u);
    EXPECT_EQ(ProcessorCount::capped(2, 16.0), 2u);
    EXPECT_EQ(ProcessorCount::capped(0, std::nullopt), 1u);
}

// A thread bound to one core (as `taskset -c N` binds a process) counts one,
// whatever the machine has.
TEST(ProcessorCount, CountsOnlyTheCoresOfTheAffinityMask) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_LE(ProcessorCount::usable(), unsigned(CPU_COUNT(&all)));
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    unsigned bound = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0) bound = ProcessorCount::usable();
    }).join();
    EXPECT_EQ(bound, 1u);
}
