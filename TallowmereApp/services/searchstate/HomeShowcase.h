// The home section's showcase band: which band it shows (with the names the
// band's switch and the stored setting use), the counts of the hero band
// (kept empty for now), and how many cards of a band fit two rows of the
// given width. Pure values; any thread.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

enum class HomeShowcaseMode { recentlyAdded, pinned, related };

namespace HomeShowcaseModes {

// Every mode in the order the switch offers them.
inline constexpr std::array<HomeShowcaseMode, 3> all{HomeShowcaseMode::recentlyAdded, HomeShowcaseMode::pinned,
                                                     HomeShowcaseMode::related};

// "Recently Added", "Pinned", "Related": the mode's identity.
inline QString rawValue(HomeShowcaseMode mode)
{
    switch (mode) {
    case HomeShowcaseMode::recentlyAdded: return QStringLiteral("Recently Added");
    case HomeShowcaseMode::pinned: return QStringLiteral("Pinned");
    case HomeShowcaseMode::related: return QStringLiteral("Related");
    }
    return {};
}

// The mode of a raw value, compared exactly; none for anything else.
inline std::optional<HomeShowcaseMode> fromRawValue(const QString& raw)
{
    for (HomeShowcaseMode mode : all)
        if (rawValue(mode) == raw) return mode;
    return std::nullopt;
}

// The switch's label before localisation: "Recent", "Pinned", "Related".
inline QString titleKey(HomeShowcaseMode mode)
{
    return mode == HomeShowcaseMode::recentlyAdded ? QStringLiteral("Recent") : rawValue(mode);
}

} // namespace HomeShowcaseModes

struct HomeMetricsSnapshot {
    std::int64_t desktopLooseCount = 0;
    std::int64_t downloadsLooseCount = 0;
    std::int64_t staleDownloadsCount = 0;
    std::int64_t forgottenDownloadsBytes = 0;
    std::int64_t staleScreenshotsCount = 0;
    std::int64_t staleScreenshotsBytes = 0;
    std::int64_t vaultItemsCount = 0;

    static HomeMetricsSnapshot empty() { return {}; }
    bool operator==(const HomeMetricsSnapshot&) const = default;
};

namespace HomeShowcaseLayout {

// Cards are at least 140 points wide with 12 between them.
inline constexpr double minimumCardWidth = 140;
inline constexpr double spacing = 12;
// The picture height of a home card.
inline constexpr double cardHeight = 90;
// The width assumed until the band has been measured (five columns).
inline constexpr double initialWidth = 796;

inline int columns(double width)
{
    const int count = int((width + spacing) / (minimumCardWidth + spacing));
    return count < 1 ? 1 : count;
}

// Two rows of cards.
inline int collapsedLimit(double width) { return 2 * columns(width); }

// The rows that fill two rows of cards; an expanded pinned band shows all.
template <typename Row>
std::vector<Row> displayedRows(const std::vector<Row>& rows, HomeShowcaseMode mode, double width,
                               bool isPinnedExpanded)
{
    if (mode == HomeShowcaseMode::pinned && isPinnedExpanded) return rows;
    const std::size_t shown = std::size_t(collapsedLimit(width));
    if (rows.size() <= shown) return rows;
    return std::vector<Row>(rows.begin(), rows.begin() + std::ptrdiff_t(shown));
}

} // namespace HomeShowcaseLayout
