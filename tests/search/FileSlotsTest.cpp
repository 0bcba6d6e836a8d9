#include "search/FileSlots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// The slots as a plain map gives them: in the order the files first appear.
struct Reference {
    std::vector<std::uint32_t> rowSlot;
    std::map<std::int64_t, std::uint32_t> slot;
    std::vector<std::int64_t> files;
};

Reference reference(const std::vector<std::int64_t>& rowFile)
{
    Reference r;
    for (const std::int64_t file : rowFile) {
        const auto [it, added] = r.slot.emplace(file, std::uint32_t(r.files.size()));
        if (added) r.files.push_back(file);
        r.rowSlot.push_back(it->second);
    }
    return r;
}

std::vector<std::int64_t> shuffled(std::int64_t first, std::int64_t count, std::uint32_t seed)
{
    std::vector<std::int64_t> files(static_cast<std::size_t>(count));
    std::iota(files.begin(), files.end(), first);
    std::shuffle(files.begin(), files.end(), std::mt19937(seed));
    return files;
}

struct SlotCase {
    std::string name;
    std::vector<std::int64_t> rowFile;
};

std::vector<SlotCase> cases()
{
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    std::vector<SlotCase> table = {
        {"no rows", {}},
        {"one row", {7}},
        {"ascending, a file's rows together", {1, 1, 2, 3, 3, 3, 5}},
        // Rows as the index hands them: by segment, the files in the order
        // they were read, a file's later rows far from its first.
        {"files in reading order, rows apart", {40, 12, 40, 33, 12, 12, 90, 33, 40}},
        {"negative and zero ids", {-3, 0, -3, 2, -1, 0}},
        {"ids spread far wider than the files", {1, 1'000'000'000, 5, 1'000'000'000, 1, 77'777'777'777}},
        {"the extremes of the ids", {highest, lowest, 0, lowest, highest}},
        {"the extremes next to each other", {highest - 1, highest, highest - 1}},
    };
    SlotCase many{"100,000 files in shuffled order, some with two rows", shuffled(1, 100'000, 11)};
    for (std::int64_t i = 0; i < 100'000; i += 7) many.rowFile.push_back(many.rowFile[std::size_t(i)]);
    table.push_back(std::move(many));
    // Every fourth id in use: still an array, at its widest.
    SlotCase sparse{"a quarter of the ids in use", {}};
    for (const std::int64_t file : shuffled(0, 20'000, 5)) sparse.rowFile.push_back(file * 4);
    table.push_back(std::move(sparse));
    return table;
}

} // namespace

// Each row's slot, each slot's file and the slot found for a file are those
// of a plain map, whatever the order and spread of the ids; files without
// rows (below, above and between the ids in use) have none.
TEST(FileSlots, SlotsAsAPlainMapGivesThem)
{
    for (const SlotCase& c : cases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> rowSlot = {99, 98};  // replaced, not appended to
        const FileSlots slots = FileSlots::fromRows(c.rowFile, rowSlot);
        const Reference expected = reference(c.rowFile);
        EXPECT_EQ(rowSlot, expected.rowSlot);
        EXPECT_EQ(slots.files(), expected.files);
        ASSERT_EQ(slots.size(), expected.files.size());
        for (const auto& [file, slot] : expected.slot) ASSERT_EQ(slots.find(file), slot) << file;
        std::vector<std::int64_t> probes = {std::numeric_limits<std::int64_t>::min(),
                                            std::numeric_limits<std::int64_t>::max(), -1, 0, 1};
        for (const auto& [file, slot] : expected.slot) {
            (void)slot;
            if (file > std::numeric_limits<std::int64_t>::min()) probes.push_back(file - 1);
            if (file < std::numeric_limits<std::int64_t>::max()) probes.push_back(file + 1);
            if (probes.size() > 400) break;
        }
        for (const std::int64_t probe : probes)
            if (!expected.slot.contains(probe)) EXPECT_EQ(slots.find(probe), FileSlots::none) << probe;
    }
}
