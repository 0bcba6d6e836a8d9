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
        const auto kind = m_searcher.m_fileKind.find(file);
        const bool kindKnown = kind != m_searcher.m_fileKind.end();
        if (m_kinds && kindKnown && !m_kinds->contains(kind->second))
            return false;
        if (!m_filters)
            return true;
        // A colour filter keeps pictures only; their palettes are read later,
        // for the ranked files alone.
        if (m_filters->color && kindKnown && kind->second != FileKind::image && kind->second != FileKind::screenshot)
            return false;
        const auto path = m_searcher.m_filePath.find(file);
        const auto modified = m_searcher.m_fileMtime.find(file);
        const auto size = m_searcher.m_fileSize.find(file);
        return m_filters->matches(path == m_searcher.m_filePath.end() ? QString() : path->second,
                                  kindKnown ? kind->second : FileKind::doc,
                                  modified == m_searcher.m_fileMtime.end() ? 0 : modified->second,
                                  size == m_searcher.m_fileSize.end() ? 0 : size->second, std::nullopt);
    }

    const Searcher& m_searcher;
    const std::optional<QSet<FileKind>>& m_kinds;
    const std::optional<QueryFilters>& m_filters;
    std::unordered_map<std::int64_t, bool> m_memo;
};
