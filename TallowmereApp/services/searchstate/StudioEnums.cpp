// Raw texts, labels and date/size bounds of the browsing window's small
// vocabularies.
#include "searchstate/StudioEnums.h"

#include "components/StringTable.h"

namespace {

// Shared lookup behind every fromRaw() here. It turns each listed case into text with the raw
// function it is handed and compares, so there is no second text table to keep in step with
// rawValue(). Two rules follow: a case missing from the array can never be read back, and if two
// cases shared a text the earlier one in the array would win.
template <typename Enum, std::size_t N>
std::optional<Enum> matchRaw(const std::array<Enum, N>& cases, QString (*raw)(Enum), const QString& text)
{
    for (Enum value : cases) {
        if (raw(value) == text)
            return value;
    }
    return std::nullopt;
}

} // namespace

namespace StudioTimelineFilters {

// These texts are matched again by fromRaw(), so rewording one makes a value stored under the old
// wording come back as nothing. They differ from label() on purpose of lookup: "Past 24h" is read
// back, "Past 24 Hours" is not.
QString rawValue(StudioTimelineFilter filter)
{
    switch (filter) {
    case StudioTimelineFilter::past24Hours: return QStringLiteral("Past 24h");
    case StudioTimelineFilter::past48Hours: return QStringLiteral("Past 48h");
    case StudioTimelineFilter::past7Days: return QStringLiteral("Past 7 days");
    case StudioTimelineFilter::past30Days: return QStringLiteral("Past 30 days");
    case StudioTimelineFilter::past90Days: return QStringLiteral("Past 90 days");
    case StudioTimelineFilter::all: return QStringLiteral("All Time");
    }
    // Reached only by a number cast to the enum that names no case. With no default above,
    // compilers that check switches over enums can point out a newly added case.
    return {};
}

// Here `all` is the namespace's array of cases, not the enumerator, which needs its
// StudioTimelineFilter:: prefix because the enum is scoped.
std::optional<StudioTimelineFilter> fromRaw(const QString& raw) { return matchRaw(all, &rawValue, raw); }

// Display text only. The English wording is the argument handed to the string table, and fromRaw()
// does not look at it, so a label can change without touching stored values.
QString label(StudioTimelineFilter filter)
{
    switch (filter) {
    case StudioTimelineFilter::past24Hours: return StringTable::localized(QStringLiteral("Past 24 Hours"));
    case StudioTimelineFilter::past48Hours: return StringTable::localized(QStringLiteral("Past 48 Hours"));
    case StudioTimelineFilter::past7Days: return StringTable::localized(QStringLiteral("Past 7 Days"));
    case StudioTimelineFilter::past30Days: return StringTable::localized(QStringLiteral("Past 30 Days"));
    case StudioTimelineFilter::past90Days: return StringTable::localized(QStringLiteral("Past 90 Days"));
    case StudioTimelineFilter::all: return StringTable::localized(QStringLiteral("All Time"));
    }
    return {};
}

// Symbols do not identify a window: past48Hours and all share one, so a filter cannot be worked
// out from its symbol.
QString symbol(StudioTimelineFilter filter)
{
    switch (filter) {
    case StudioTimelineFilter::past24Hours: return QStringLiteral("clock");
    case StudioTimelineFilter::past48Hours: return QStringLiteral("clock.arrow.circlepath");
    case StudioTimelineFilter::past7Days: return QStringLiteral("calendar.badge.clock");
    case StudioTimelineFilter::past30Days: return QStringLiteral("calendar");
    case StudioTimelineFilter::past90Days: return QStringLiteral("calendar.day.timeline.leading");
    case StudioTimelineFilter::all: return QStringLiteral("clock.arrow.circlepath");
    }
    return {};
}

// An invalid `now` stays invalid through the arithmetic and ends as nothing, which a caller cannot
// tell apart from the answer for `all`.
std::optional<QDateTime> sinceDate(StudioTimelineFilter filter, const QDateTime& now)
{
    QDateTime since;
    switch (filter) {
    // Seconds count elapsed time, so this window is exactly 86,400 seconds long even when the
    // clocks change inside it.
    case StudioTimelineFilter::past24Hours: since = now.addSecs(-24 * 3600); break;
    case StudioTimelineFilter::past48Hours: since = now.addSecs(-48 * 3600); break;
    // Days keep the clock time: from the 10th at 15:00 this goes to the 3rd at 15:00. Across a
    // clock change in local time the window therefore lasts 167 or 169 hours instead of 168.
    case StudioTimelineFilter::past7Days: since = now.addDays(-7); break;
    case StudioTimelineFilter::past30Days: since = now.addDays(-30); break;
    case StudioTimelineFilter::past90Days: since = now.addDays(-90); break;
    case StudioTimelineFilter::all: return std::nullopt;
    }
    if (!since.isValid())
        return std::nullopt;
    return since;
}

} // namespace StudioTimelineFilters

namespace TimelineRecentScopes {

QString rawValue(TimelineRecentScope scope)
{
    // Any value other than `added` reads as "Recently Opened", so a third scope would need its own
    // branch here before fromRaw() could tell it from `opened`.
    return scope == TimelineRecentScope::added ? QStringLiteral("Recently Added") : QStringLiteral("Recently Opened");
}

std::optional<TimelineRecentScope> fromRaw(const QString& raw) { return matchRaw(all, &rawValue, raw); }

} // namespace TimelineRecentScopes

namespace StudioSortOrders {

// The names use an en dash, written as an escape so it does not depend on the source file's
// encoding. fromRaw() needs that same character: "Name (A-Z)" with a plain hyphen matches nothing.
QString rawValue(StudioSortOrder order)
{
    switch (order) {
    case StudioSortOrder::relevance: return QStringLiteral("Relevance");
    case StudioSortOrder::dateDesc: return QStringLiteral("Date (Newest)");
    case StudioSortOrder::dateAsc: return QStringLiteral("Date (Oldest)");
    case StudioSortOrder::sizeDesc: return QStringLiteral("Size (Largest)");
    case StudioSortOrder::sizeAsc: return QStringLiteral("Size (Smallest)");
    case StudioSortOrder::nameAsc: return QStringLiteral("Name (A\u2013Z)");
    case StudioSortOrder::nameDesc: return QStringLiteral("Name (Z\u2013A)");
    }
    return {};
}

std::optional<StudioSortOrder> fromRaw(const QString& raw) { return matchRaw(all, &rawValue, raw); }

// The switch picks the English text first and the single call at the end localises it, so a new
// case only has to set `text`.
QString shortLabel(StudioSortOrder order)
{
    QString text;
    switch (order) {
    case StudioSortOrder::relevance: text = QStringLiteral("Relevance"); break;
    case StudioSortOrder::dateDesc: text = QStringLiteral("Newest"); break;
    case StudioSortOrder::dateAsc: text = QStringLiteral("Oldest"); break;
    case StudioSortOrder::sizeDesc: text = QStringLiteral("Largest"); break;
    case StudioSortOrder::sizeAsc: text = QStringLiteral("Smallest"); break;
    case StudioSortOrder::nameAsc: text = QStringLiteral("A\u2013Z"); break;
    case StudioSortOrder::nameDesc: text = QStringLiteral("Z\u2013A"); break;
    }
    return StringTable::localized(text);
}

} // namespace StudioSortOrders

namespace SearchDateFilters {

// These texts are separate from the timeline's even where they look alike: this set has "Past 7
// Days" and the timeline "Past 7 days", so a text from one must not be passed to the other's
// fromRaw().
QString rawValue(SearchDateFilter filter)
{
    switch (filter) {
    case SearchDateFilter::anytime: return QStringLiteral("Any Time");
    case SearchDateFilter::past24Hours: return QStringLiteral("Past 24 Hours");
    case SearchDateFilter::past7Days: return QStringLiteral("Past 7 Days");
    case SearchDateFilter::past30Days: return QStringLiteral("Past 30 Days");
    case SearchDateFilter::pastYear: return QStringLiteral("Past Year");
    }
    return {};
}

std::optional<SearchDateFilter> fromRaw(const QString& raw) { return matchRaw(all, &rawValue, raw); }

std::optional<double> sinceTimestamp(SearchDateFilter filter, const QDateTime& now)
{
    QDateTime since;
    switch (filter) {
    case SearchDateFilter::anytime: return std::nullopt;
    // One calendar day, unlike the timeline's 24 hours of seconds. In local time the two starts
    // differ by an hour when the clocks changed in between.
    case SearchDateFilter::past24Hours: since = now.addDays(-1); break;
    case SearchDateFilter::past7Days: since = now.addDays(-7); break;
    case SearchDateFilter::past30Days: since = now.addDays(-30); break;
    // A calendar year, so its length is 365 or 366 days. From 29 February, Qt falls back to 28
    // February of the year before, as that year has no 29th.
    case SearchDateFilter::pastYear: since = now.addYears(-1); break;
    }
    if (!since.isValid())
        return std::nullopt;
    // The count of milliseconds runs from the UTC epoch, whatever zone `since` is in. Dividing by
    // a floating-point number keeps the fraction: 1,500 ms becomes 1.5, where integer division
    // would give 1.
    return static_cast<double>(since.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace SearchDateFilters

namespace SearchSizeFilters {

QString rawValue(SearchSizeFilter filter)
{
    switch (filter) {
    case SearchSizeFilter::any: return QStringLiteral("Any Size");
    case SearchSizeFilter::small: return QStringLiteral("< 1 MB");
    case SearchSizeFilter::medium: return QStringLiteral("1 \u2013 50 MB");
    case SearchSizeFilter::large: return QStringLiteral("> 50 MB");
    case SearchSizeFilter::huge: return QStringLiteral("> 500 MB");
    }
    return {};
}

std::optional<SearchSizeFilter> fromRaw(const QString& raw) { return matchRaw(all, &rawValue, raw); }

// Together with maximumBytes() this forms a range: medium runs from 1,000,000 to 50,000,000 bytes,
// while large and huge have a minimum only. The two overlap, so a file of 600,000,000 bytes lies
// above the minimum of both.
std::optional<std::int64_t> minimumBytes(SearchSizeFilter filter)
{
    switch (filter) {
    case SearchSizeFilter::medium: return 1'000'000;
    case SearchSizeFilter::large: return 50'000'000;
    case SearchSizeFilter::huge: return 500'000'000;
    // Covers any and small, which have no lower bound. A new case would also land here and be left
    // open below until it gets its own line.
    default: return std::nullopt;
    }
}

std::optional<std::int64_t> maximumBytes(SearchSizeFilter filter)
{
    switch (filter) {
    case SearchSizeFilter::small: return 1'000'000;
    case SearchSizeFilter::medium: return 50'000'000;
    // Covers any, large and huge, which have no upper bound.
    default: return std::nullopt;
    }
}

} // namespace SearchSizeFilters

namespace StaleCleanerTabs {

QString rawValue(StaleCleanerTab tab)
{
    return tab == StaleCleanerTab::screenshots ? QStringLiteral("screenshots") : QStringLiteral("downloads");
}

std::optional<StaleCleanerTab> fromRaw(const QString& raw)
{
    // The cases are listed on the spot because this namespace has no `all` array; a new tab must
    // be added to this list to be readable from text.
    return matchRaw(std::array{StaleCleanerTab::screenshots, StaleCleanerTab::downloads}, &rawValue, raw);
}

} // namespace StaleCleanerTabs

namespace SettingsTabs {

namespace {
// One row of settings page texts. The pointers refer to string literals, which live as long as the
// program, so nothing here is owned or freed.
struct TabText {
    const char* raw;
    const char* title;
    const char* subtitle;
    const char* symbol;
};

// The enumerator's position is the row index, so rows must stay in the order of SettingsTab:
// menuBar is number 2 and takes the third row. Inserting or moving a tab means doing the same in
// the table, or later tabs show their neighbour's texts. The index is used unchecked, so `tab`
// must be a declared case.
const TabText& texts(SettingsTab tab)
{
    static const TabText table[] = {
        {"general", "General", "Appearance, sidebar, and how Tallow starts.", "gearshape"},
        {"results", "Search & Results", "What results show and what Return does.", "list.bullet.rectangle"},
        {"menuBar", "Menu Bar", "What the menu bar menu includes.", "menubar.rectangle"},
        {"shortcuts", "Shortcuts", "Tallow Bar's shortcut and other keys to know.", "keyboard"},
        {"folders", "Indexed Folders", "The folders Tallow searches, and its access to them.", "folder"},
        {"code", "Code", "Code folders and the editor that opens them.", "chevron.left.forwardslash.chevron.right"},
        {"capture", "Screenshots", "What happens after you take a screenshot.", "camera.viewfinder"},
        {"privacy", "Privacy", "What stays hidden while sharing your screen.", "hand.raised"},
        {"engine", "AI Engine", "The on-device model and when it can work.", "cpu"},
        {"storage", "Storage", "How much space Tallow uses on this Mac.", "internaldrive"},
    };
    return table[static_cast<int>(tab)];
}
} // namespace

QString rawValue(SettingsTab tab) { return QString::fromLatin1(texts(tab).raw); }
std::optional<SettingsTab> fromRaw(const QString& raw) { return matchRaw(all, &rawValue, raw); }
// Title and subtitle go through the string table, while the raw text and symbol name are returned
// as they stand, since they are identifiers and must not vary with the language.
QString title(SettingsTab tab) { return StringTable::localized(QString::fromUtf8(texts(tab).title)); }
QString subtitle(SettingsTab tab) { return StringTable::localized(QString::fromUtf8(texts(tab).subtitle)); }
QString symbol(SettingsTab tab) { return QString::fromLatin1(texts(tab).symbol); }

} // namespace SettingsTabs
