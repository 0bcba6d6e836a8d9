// The small vocabularies of the browsing window that its model, its views
// and its saved view settings share: the timeline window, the timeline's
// scope, the sort orders, the date and size filters of a search, and the two
// tab sets that ride on browsing sections (the stale cleaner's and the
// settings page's). Every enum has a raw text; fromRaw() matches it exactly
// (case and spacing included) and gives nothing for any other text.
#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

enum class StudioTimelineFilter { past24Hours, past48Hours, past7Days, past30Days, past90Days, all };
enum class TimelineRecentScope { added, opened };
enum class StudioSortOrder { relevance, dateDesc, dateAsc, sizeDesc, sizeAsc, nameAsc, nameDesc };
enum class SearchDateFilter { anytime, past24Hours, past7Days, past30Days, pastYear };
enum class SearchSizeFilter { any, small, medium, large, huge };
enum class StaleCleanerTab { screenshots, downloads };
enum class SettingsTab { general, results, menuBar, shortcuts, folders, code, capture, privacy, engine, storage };

namespace StudioTimelineFilters {
inline constexpr std::array all = {StudioTimelineFilter::past24Hours, StudioTimelineFilter::past48Hours,
                                   StudioTimelineFilter::past7Days,   StudioTimelineFilter::past30Days,
                                   StudioTimelineFilter::past90Days,  StudioTimelineFilter::all};
// "Past 24h" … "All Time": what "recentTimelineFilter" stores.
QString rawValue(StudioTimelineFilter filter);
std::optional<StudioTimelineFilter> fromRaw(const QString& raw);
// "Past 24 Hours" …, localised.
QString label(StudioTimelineFilter filter);
// The symbol of the window's pill.
QString symbol(StudioTimelineFilter filter);
// The start of the window counted back from `now` in local time (hours for
// the first two, calendar days for the rest); nothing for `all`.
std::optional<QDateTime> sinceDate(StudioTimelineFilter filter, const QDateTime& now = QDateTime::currentDateTime());
} // namespace StudioTimelineFilters

namespace TimelineRecentScopes {
inline constexpr std::array all = {TimelineRecentScope::added, TimelineRecentScope::opened};
// "Recently Added", "Recently Opened".
QString rawValue(TimelineRecentScope scope);
std::optional<TimelineRecentScope> fromRaw(const QString& raw);
} // namespace TimelineRecentScopes

namespace StudioSortOrders {
inline constexpr std::array all = {StudioSortOrder::relevance, StudioSortOrder::dateDesc, StudioSortOrder::dateAsc,
                                   StudioSortOrder::sizeDesc,  StudioSortOrder::sizeAsc,  StudioSortOrder::nameAsc,
                                   StudioSortOrder::nameDesc};
// "Relevance", "Date (Newest)", … "Name (A–Z)" (en dash).
QString rawValue(StudioSortOrder order);
std::optional<StudioSortOrder> fromRaw(const QString& raw);
// "Newest", … "A–Z", localised.
QString shortLabel(StudioSortOrder order);
} // namespace StudioSortOrders

namespace SearchDateFilters {
inline constexpr std::array all = {SearchDateFilter::anytime, SearchDateFilter::past24Hours,
                                   SearchDateFilter::past7Days, SearchDateFilter::past30Days,
                                   SearchDateFilter::pastYear};
QString rawValue(SearchDateFilter filter);
std::optional<SearchDateFilter> fromRaw(const QString& raw);
// The earliest modification time admitted, in seconds since 1970, counted
// back in calendar days (or one year) from `now` in local time; nothing for
// `anytime`.
std::optional<double> sinceTimestamp(SearchDateFilter filter, const QDateTime& now = QDateTime::currentDateTime());
} // namespace SearchDateFilters

namespace SearchSizeFilters {
inline constexpr std::array all = {SearchSizeFilter::any, SearchSizeFilter::small, SearchSizeFilter::medium,
                                   SearchSizeFilter::large, SearchSizeFilter::huge};
// "Any Size", "< 1 MB", "1 – 50 MB" (en dash), "> 50 MB", "> 500 MB".
QString rawValue(SearchSizeFilter filter);
std::optional<SearchSizeFilter> fromRaw(const QString& raw);
// Byte bounds in decimal megabytes; nothing leaves that side open.
std::optional<std::int64_t> minimumBytes(SearchSizeFilter filter);
std::optional<std::int64_t> maximumBytes(SearchSizeFilter filter);
} // namespace SearchSizeFilters

namespace StaleCleanerTabs {
QString rawValue(StaleCleanerTab tab);
std::optional<StaleCleanerTab> fromRaw(const QString& raw);
} // namespace StaleCleanerTabs

namespace SettingsTabs {
inline constexpr std::array all = {SettingsTab::general, SettingsTab::results, SettingsTab::menuBar,
                                   SettingsTab::shortcuts, SettingsTab::folders, SettingsTab::code,
                                   SettingsTab::capture, SettingsTab::privacy, SettingsTab::engine,
                                   SettingsTab::storage};
// The case name exactly ("menuBar").
QString rawValue(SettingsTab tab);
std::optional<SettingsTab> fromRaw(const QString& raw);
QString title(SettingsTab tab);
QString subtitle(SettingsTab tab);
QString symbol(SettingsTab tab);
} // namespace SettingsTabs
