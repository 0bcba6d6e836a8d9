// The home section's showcase band: which band it shows, the counts of its
// hero band (kept empty for now), and how many cards of a band fit two rows
// of the given width.
#pragma once

#include <cstdint>
#include <vector>

enum class HomeShowcaseMode { recentlyAdded, pinned, related };

struct HomeMetricsSnapshot {
    int desktopLooseCount = 0;
    int downloadsLooseCount = 0;
    int staleDownloadsCount = 0;
    std::int64_t forgottenDownloadsBytes = 0;
    int staleScreenshotsCount = 0;
    std::int64_t staleScreenshotsBytes = 0;
    int vaultItemsCount = 0;

    static HomeMetricsSnapshot empty() { return {}; }
    bool operator==(const HomeMetricsSnapshot&) const = default;
};

namespace HomeShowcaseLayout {

// Cards are 140 points wide with 12 between them.
inline int columns(double width)
{
    const int count = int((width + 12) / 152);
    return count < 1 ? 1 : count;
}

// The rows that fill two rows of cards; an expanded pinned band shows all.
template <typename Row>
std::vector<Row> displayedRows(const std::vector<Row>& rows, HomeShowcaseMode mode, double width,
                               bool isPinnedExpanded)
{
    if (mode == HomeShowcaseMode::pinned && isPinnedExpanded) return rows;
    const std::size_t shown = std::size_t(2 * columns(width));
    if (rows.size() <= shown) return rows;
    return std::vector<Row>(rows.begin(), rows.begin() + std::ptrdiff_t(shown));
}

} // namespace HomeShowcaseLayout
