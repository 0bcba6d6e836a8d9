#include "search/FileSlots.h"

#include <algorithm>

namespace {

// The array may span at most this many entries per row (and a little more
// for a small index) before the ids count as spread out.
constexpr std::uint64_t denseEntriesPerRow = 4;
constexpr std::uint64_t denseSlack = 4096;

} // namespace

FileSlots FileSlots::fromRows(std::span<const std::int64_t> rowFile, std::vector<std::uint32_t>& rowSlot)
{
    FileSlots slots;
    rowSlot.clear();
    rowSlot.reserve(rowFile.size());
    if (rowFile.empty())
        return slots;
    // At most one file per row: the list never moves as it grows.
    slots.m_files.reserve(rowFile.size());
    const auto [lowest, highest] = std::minmax_element(rowFile.begin(), rowFile.end());
    const std::uint64_t span = std::uint64_t(*highest) - std::uint64_t(*lowest) + 1;
    // (A span of 0 is the whole range of ids, wrapped.)
    if (span != 0 && span <= denseEntriesPerRow * rowFile.size() + denseSlack) {
        slots.m_lowest = *lowest;
        slots.m_dense.assign(std::size_t(span), none);
        for (const std::int64_t file : rowFile) {
            std::uint32_t& slot = slots.m_dense[std::size_t(file - slots.m_lowest)];
            if (slot == none) {
                slot = std::uint32_t(slots.m_files.size());
                slots.m_files.push_back(file);
            }
            rowSlot.push_back(slot);
        }
        return slots;
    }
    slots.m_spread.reserve(rowFile.size());
    for (const std::int64_t file : rowFile) {
        const auto [it, added] = slots.m_spread.emplace(file, std::uint32_t(slots.m_files.size()));
        if (added)
            slots.m_files.push_back(file);
        rowSlot.push_back(it->second);
    }
    return slots;
}

std::uint32_t FileSlots::find(std::int64_t file) const
{
    if (!m_dense.empty()) {
        if (file < m_lowest || std::uint64_t(file) - std::uint64_t(m_lowest) >= m_dense.size())
            return none;
        return m_dense[std::size_t(file - m_lowest)];
    }
    const auto it = m_spread.find(file);
    return it == m_spread.end() ? none : it->second;
}
