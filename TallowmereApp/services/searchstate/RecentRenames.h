// The renames the browsing window saw in the last 30 seconds, oldest first,
// so that a search or feed started before a rename and finished after it can
// be brought up to date before it is shown. Times are wall-clock seconds
// given by the caller. Entries older than the window are skipped when
// applying and dropped when the next rename is remembered.
#pragma once

#include "components/ResultRow.h"
#include "components/ResultSet.h"
#include "search/SearchHit.h"

#include <QString>
#include <optional>
#include <vector>

class RecentRenames {
public:
    static constexpr double window = 30;

    struct Entry {
        QString from;
        QString to;
        double at = 0;
    };

    void remember(const QString& from, const QString& to, double now);
    const std::vector<Entry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.empty(); }

    // The input with every current rename applied in order, so that A → B
    // then B → C turns A into C.
    std::vector<ResultRow> applying(std::vector<ResultRow> rows, double now) const;
    std::vector<SearchHit> applying(std::vector<SearchHit> hits, double now) const;
    ResultSet applying(ResultSet set, double now) const;

    // The row moved to the rewritten path, none when the rename does not
    // touch it.
    static std::optional<ResultRow> rewritten(const ResultRow& row, const QString& from, const QString& to);

private:
    bool isCurrent(const Entry& entry, double now) const { return entry.at >= now - window; }

    std::vector<Entry> m_entries;
};
