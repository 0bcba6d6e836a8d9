// The vector slots of a searcher's files: one slot per file that has rows in
// the vector matrix, numbered in the order the files first appear among the
// rows. Built once per vector load (tens of thousands of rows, on the
// searcher's queue); looked up for every file the word phase and the filters
// name, a few hundred per search.
//
// File ids are the index's row ids, given out one after another, so they
// fill a range little larger than the number of files: a file's slot is kept
// in an array over that range, built in one pass without an allocation per
// file (a hash table of 100,000 files cost a search several milliseconds
// before its first score). Ids spread far wider than the files (many files
// removed) fall back to a hash table, with the same slots.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class FileSlots {
public:
    static constexpr std::uint32_t none = 0xFFFFFFFFu;

    FileSlots() = default;
    // The slots of `rowFile`'s files; `rowSlot` receives each row's slot
    // (replacing what it held). Throws std::bad_alloc.
    static FileSlots fromRows(std::span<const std::int64_t> rowFile, std::vector<std::uint32_t>& rowSlot);

    // The file in each slot.
    const std::vector<std::int64_t>& files() const { return m_files; }
    std::size_t size() const { return m_files.size(); }
    // The slot of `file`, or `none` when it has no rows.
    std::uint32_t find(std::int64_t file) const;

private:
    std::vector<std::int64_t> m_files;
    // The slot of file id m_lowest + i at [i], or `none`; empty when the ids
    // are too spread out for it, and then m_spread holds the slots.
    std::vector<std::uint32_t> m_dense;
    std::int64_t m_lowest = 0;
    std::unordered_map<std::int64_t, std::uint32_t> m_spread;
};
