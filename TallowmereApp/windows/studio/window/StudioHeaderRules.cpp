// StudioHeaderRules: see StudioHeaderRules.h.
#include "studio/window/StudioHeaderRules.h"

#include "components/StringTable.h"
#include "Platform/PathText.h"
#include "search/ItemGrouping.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioDrawerRules.h"
#include "studio/window/StudioWindowContext.h"
#include "studio/window/StudioWindowState.h"


namespace StudioHeaderRules {

namespace {

bool isLibraryKind(const StudioNavSection& section, ResultGroupKind kind)
{
    return section.kind() == StudioNavSection::Kind::library && section.libraryKind() == kind;
}

} // namespace

QString kindTitle(ResultGroupKind kind)
{
    switch (kind) {
    case ResultGroupKind::screenshots: return say("Screenshots");
    case ResultGroupKind::images: return say("Pictures");
    case ResultGroupKind::documents: return say("Documents");
    case ResultGroupKind::video: return say("Videos");
    case ResultGroupKind::audio: return say("Audio");
    case ResultGroupKind::code: return say("Code");
    }
    return {};
}

bool isPreviewShown(const StudioWindowContext& context)
{
    if (context.search.viewMode() == StudioViewMode::columns) return context.search.showsPreview();
    return StudioDrawerRules::isRightDrawerOpen(context) && context.state.openRightDrawerTab() == StudioRightDrawerTab::preview;
}

int toolbarLeadingInset(bool showsSidebar, bool isFullScreen)
{
    return showsSidebar || isFullScreen ? 0 : 64;
}

QString placeholder(const SearchModel& search)
{
    if (search.filter() == ResultGroupKind::code) return say("Search code…");
    const auto browsing = search.currentBrowsingFolder();
    if (browsing && search.effectiveSearchFolder())
        return StringTable::formatted(QStringLiteral("Search in %@…"), {PathText::lastComponent(*browsing)});
    if (search.navSection().kind() == StudioNavSection::Kind::timeline)
        return search.timelineRecentScope() == TimelineRecentScope::opened ? say("Search recently opened files…")
                                                                            : say("Search recent files…");
    return say("Search your files…");
}

QString filterButtonHelpText(int activeFilterCount, const StudioNavSection& section)
{
    if (activeFilterCount == 1) return say("1 active filter (Click to modify or reset)");
    if (activeFilterCount > 1)
        return StringTable::formatted(QStringLiteral("%lld active filters (Click to modify or reset)"),
                                      {qint64(activeFilterCount)});
    const auto kind = section.libraryKind();
    if (section.kind() != StudioNavSection::Kind::library || !kind)
        return say("Search filters (Folder, File Type, Date, Size)");
    if (*kind == ResultGroupKind::images) return say("Filter pictures (Folder, Date, Size, Color)");
    return StringTable::formatted(QStringLiteral("Filter %@ (Folder, Date, Size)"), {kindTitle(*kind)});
}

QString filterButtonAccessibleLabel(int activeFilterCount)
{
    if (activeFilterCount > 0)
        return StringTable::formatted(QStringLiteral("Search Filters (%lld active)"), {qint64(activeFilterCount)});
    return say("Search Filters");
}

QString previewButtonHelpText(StudioViewMode viewMode, bool showsPreview)
{
    if (viewMode == StudioViewMode::columns)
        return showsPreview ? say("Hide Preview Column (⇧⌘P)") : say("Show Preview Column (⇧⌘P)");
    return say("Preview Pane (⇧⌘P)");
}

QString viewOptionsToolTip(bool isHomeLaunchpad, StudioSortOrder sortOrder)
{
    if (isHomeLaunchpad || sortOrder == StudioSortOrder::relevance) return say("View Options, Sort & Tools");
    return StringTable::formatted(QStringLiteral("View Options & Sort (%@)"),
                                  {StudioSortOrders::shortLabel(sortOrder)});
}

bool viewOptionsFaceActive(bool isHomeLaunchpad, StudioSortOrder sortOrder, ItemGroupMode groupMode)
{
    return !isHomeLaunchpad && (sortOrder != StudioSortOrder::relevance || groupMode != ItemGroupMode::none);
}

QString sortMenuTitle(StudioSortOrder sortOrder)
{
    if (sortOrder == StudioSortOrder::relevance) return say("Sort By");
    return StringTable::formatted(QStringLiteral("Sort By: %@"), {StudioSortOrders::shortLabel(sortOrder)});
}

QString groupMenuTitle(ItemGroupMode groupMode)
{
    if (groupMode == ItemGroupMode::none) return say("Use Groups");
    return StringTable::formatted(QStringLiteral("Group: %@"), {StringTable::localized(toText(groupMode))});
}

QString privacyShieldAccessibleLabel(bool isActive)
{
    return isActive ? say("Privacy Shield active") : say("Privacy Shield disabled");
}

QString privacyShieldToolTip(bool isActive)
{
    return isActive ? say("Privacy Shield Active (⌥⌘H) · Click to Disable")
                    : say("Enable Privacy Shield for Screen Sharing (⌥⌘H)");
}

bool keepsFilterPopoverOpen(const StudioNavSection& from, const StudioNavSection& to)
{
    return (isLibraryKind(from, ResultGroupKind::screenshots) && isLibraryKind(to, ResultGroupKind::images)) ||
           (isLibraryKind(from, ResultGroupKind::images) && isLibraryKind(to, ResultGroupKind::screenshots));
}

bool shouldShowColorFilter(const StudioNavSection& section, std::optional<ResultGroupKind> activeKind)
{
    using Kind = StudioNavSection::Kind;
    switch (section.kind()) {
    case Kind::library:
        if (const auto kind = section.libraryKind())
            return *kind == ResultGroupKind::screenshots || *kind == ResultGroupKind::images;
        [[fallthrough]];
    case Kind::timeline:
    case Kind::folder:
    case Kind::tag:
    case Kind::recent:
        return !activeKind || *activeKind == ResultGroupKind::screenshots || *activeKind == ResultGroupKind::images;
    default:
        return false;
    }
}

bool isFileTypeFilterActive(const StudioNavSection& section, std::optional<ResultGroupKind> activeKind)
{
    if (!activeKind) return false;
    const auto sectionKind =
        section.kind() == StudioNavSection::Kind::library ? section.libraryKind() : std::nullopt;
    return activeKind != sectionKind;
}

QString footerStatusText(int activeFilterCount, const StudioNavSection& section)
{
    if (activeFilterCount == 1) return say("1 filter applied");
    if (activeFilterCount > 1)
        return StringTable::formatted(QStringLiteral("%lld filters applied"), {qint64(activeFilterCount)});
    using Kind = StudioNavSection::Kind;
    switch (section.kind()) {
    case Kind::library:
        if (const auto kind = section.libraryKind())
            return StringTable::formatted(QStringLiteral("Browsing %@"), {kindTitle(*kind)});
        return say("Searching all indexed files");
    case Kind::timeline:
    case Kind::recent:
        return say("Browsing recent files");
    case Kind::folder:
        return StringTable::formatted(QStringLiteral("Browsing %@"),
                                      {PathText::lastComponent(section.folderPath().value_or(QString()))});
    case Kind::tag:
        return StringTable::formatted(QStringLiteral("Browsing tag: %@"), {section.tagName().value_or(QString())});
    default:
        return say("Searching all indexed files");
    }
}

bool showsSaveButton(int activeFilterCount, const QString& query)
{
    return activeFilterCount > 0 || !query.isEmpty();
}

KindEntry kindEntry(ResultGroupKind kind)
{
    switch (kind) {
    case ResultGroupKind::images: return {false, say("Pictures"), QStringLiteral("photo"), kind};
    case ResultGroupKind::documents: return {false, say("Documents"), QStringLiteral("doc.text"), kind};
    case ResultGroupKind::video: return {false, say("Videos"), QStringLiteral("film"), kind};
    case ResultGroupKind::audio: return {false, say("Audio"), QStringLiteral("waveform"), kind};
    case ResultGroupKind::code:
        return {false, say("Code"), QStringLiteral("chevron.left.forwardslash.chevron.right"), kind};
    case ResultGroupKind::screenshots:
        return {false, say("Screenshots Only"), QStringLiteral("camera.viewfinder"), kind};
    }
    return {};
}

std::vector<KindEntry> fileTypeEntries(const StudioNavSection& section, bool hasCodeFolders)
{
    static constexpr ResultGroupKind listKinds[] = {ResultGroupKind::images, ResultGroupKind::documents,
                                                    ResultGroupKind::video, ResultGroupKind::audio};
    const KindEntry divider{true, {}, {}, std::nullopt};
    const KindEntry allTypes{false, say("All File Types"), {}, std::nullopt};
    std::vector<KindEntry> entries;
    const auto sectionKind =
        section.kind() == StudioNavSection::Kind::library ? section.libraryKind() : std::nullopt;
    if (!sectionKind) {
        entries.push_back(allTypes);
        entries.push_back(divider);
        for (const ResultGroupKind kind : listKinds) entries.push_back(kindEntry(kind));
        if (hasCodeFolders) entries.push_back(kindEntry(ResultGroupKind::code));
        return entries;
    }
    const ResultGroupKind own = *sectionKind;
    QString ownTitle;
    switch (own) {
    case ResultGroupKind::screenshots: ownTitle = say("Screenshots Only"); break;
    case ResultGroupKind::images: ownTitle = say("All Pictures"); break;
    case ResultGroupKind::documents: ownTitle = say("All Documents"); break;
    case ResultGroupKind::video: ownTitle = say("All Videos"); break;
    case ResultGroupKind::audio: ownTitle = say("All Audio"); break;
    case ResultGroupKind::code: ownTitle = say("All Code Files"); break;
    }
    entries.push_back({false, ownTitle, {}, own});
    if (own == ResultGroupKind::images) entries.push_back(kindEntry(ResultGroupKind::screenshots));
    entries.push_back(divider);
    for (const ResultGroupKind kind : listKinds)
        if (kind != own) entries.push_back(kindEntry(kind));
    if (own != ResultGroupKind::code && hasCodeFolders) entries.push_back(kindEntry(ResultGroupKind::code));
    entries.push_back(divider);
    entries.push_back(allTypes);
    return entries;
}

std::vector<TextEntry> locationEntries(const std::optional<QString>& effectiveSearchFolder, const QStringList& roots)
{
    std::vector<TextEntry> entries{{false, say("All Indexed Folders"), {}, {}}, {true, {}, {}, {}}};
    if (effectiveSearchFolder && !effectiveSearchFolder->isEmpty() && !roots.contains(*effectiveSearchFolder))
        entries.push_back({false, PathText::lastComponent(*effectiveSearchFolder), {}, *effectiveSearchFolder});
    for (const QString& root : roots) entries.push_back({false, PathText::lastComponent(root), {}, root});
    return entries;
}

std::vector<TextEntry> sourceEntries()
{
    return {{false, say("Any Source"), {}, {}},
            {true, {}, {}, {}},
            {false, say("GitHub"), {}, QStringLiteral("github")},
            {false, say("Slack"), {}, QStringLiteral("slack")},
            {false, say("Safari"), {}, QStringLiteral("safari")},
            {false, say("Chrome"), {}, QStringLiteral("chrome")},
            {false, say("Arc"), {}, QStringLiteral("arc")}};
}

} // namespace StudioHeaderRules
