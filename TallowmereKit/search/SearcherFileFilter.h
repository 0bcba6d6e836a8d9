// The file filter of one search: kinds and query filters tested against the
// searcher's file maps, each file at most once per search. Private to the
// searcher's files; lives for one search on the searcher's queue.
#pragma once

#include "search/Searcher.h"

class Searcher::FileFilter {
public:
    FileFilter(const Searcher& searcher, const std::optional<QSet<FileKind>>& kinds,
               const std::optional<QueryFilters>& filters)
        : m_searcher(searcher), m_kinds(kinds), m_filters(filters) {}

    // No kinds and no filters: the per-row test of the vector pass is skipped.
    bool passesEverything() const { return !m_kinds && !m_filters; }

    bool passes(std::int64_t file)
    {
        if (const auto it = m_memo.find(file); it != m_memo.end())
            return it->second;
        const bool result = evaluate(file);
        m_memo.emplace(file, result);
        return result;
    }

private:
    bool evaluate(std::int64_t file) const
    {
        const FileTable& files = *m_searcher.m_files;
        const std::uint32_t slot = files.slotOf(file);
        const bool known = slot != FileTable::noSlot;
        const std::optional<FileKind> kind = known ? files.kind(slot) : std::nullopt;
        if (m_kinds && kind && !m_kinds->contains(*kind))
            return false;
        if (!m_filters)
            return true;
        // A colour filter keeps pictures only; their palettes are read later,
        // for the ranked files alone.
        if (m_filters->color && kind && *kind != FileKind::image && *kind != FileKind::screenshot)
            return false;
        return m_filters->matches(known ? files.path(slot) : QString(), kind.value_or(FileKind::doc),
                                  known ? files.mtime(slot) : 0, known ? files.size(slot) : 0, std::nullopt);
    }

    const Searcher& m_searcher;
    const std::optional<QSet<FileKind>>& m_kinds;
    const std::optional<QueryFilters>& m_filters;
    std::unordered_map<std::int64_t, bool> m_memo;
};
