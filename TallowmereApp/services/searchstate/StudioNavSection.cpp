// Browsing sections: construction, payload readers, page ids, equality and
// hashing.
#include "searchstate/StudioNavSection.h"

namespace {

// QUuid writes its hexadecimal digits in lower case; upper-casing them fixes one spelling, so ids
// compared as text agree only with other upper-case text.
QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Mixes one value into the running hash. The shifted seed takes part, so the order of calls
// matters, and hash() must feed its parts in a fixed order. The arithmetic is unsigned and wraps
// on overflow by definition.
void combine(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

// Without a kind this equals a default-constructed section. Like the other factories it sets only
// its own payload field, which operator== depends on.
StudioNavSection StudioNavSection::library(std::optional<ResultGroupKind> kind)
{
    StudioNavSection s(Kind::library);
    s.m_group = kind;
    return s;
}
StudioNavSection StudioNavSection::applications() { return StudioNavSection(Kind::applications); }
StudioNavSection StudioNavSection::recent() { return StudioNavSection(Kind::recent); }
StudioNavSection StudioNavSection::timeline(StudioTimelineFilter window)
{
    StudioNavSection s(Kind::timeline);
    s.m_window = window;
    return s;
}
StudioNavSection StudioNavSection::bin(const QUuid& id)
{
    StudioNavSection s(Kind::bin);
    s.m_id = id;
    return s;
}
// Shares m_id with bin(); only the case number separates a collection from a smart collection with
// the same id.
StudioNavSection StudioNavSection::smartBin(const QUuid& id)
{
    StudioNavSection s(Kind::smartBin);
    s.m_id = id;
    return s;
}
StudioNavSection StudioNavSection::folder(const QString& path)
{
    StudioNavSection s(Kind::folder);
    s.m_text = path;
    return s;
}
StudioNavSection StudioNavSection::smartOrganizer() { return StudioNavSection(Kind::smartOrganizer); }
StudioNavSection StudioNavSection::findDuplicates() { return StudioNavSection(Kind::findDuplicates); }
StudioNavSection StudioNavSection::secretVault() { return StudioNavSection(Kind::secretVault); }
StudioNavSection StudioNavSection::staleAssets(StaleCleanerTab tab)
{
    StudioNavSection s(Kind::staleAssets);
    s.m_staleTab = tab;
    return s;
}
StudioNavSection StudioNavSection::settings(SettingsTab tab)
{
    StudioNavSection s(Kind::settings);
    s.m_settingsTab = tab;
    return s;
}
StudioNavSection StudioNavSection::featureGuide() { return StudioNavSection(Kind::featureGuide); }
StudioNavSection StudioNavSection::tag(const QString& name)
{
    StudioNavSection s(Kind::tag);
    s.m_text = name;
    return s;
}
StudioNavSection StudioNavSection::momentStudio() { return StudioNavSection(Kind::momentStudio); }
// No origin leaves m_text empty, which stands for the page of all origins. The argument is taken
// by value so it can be moved into the field.
StudioNavSection StudioNavSection::sources(std::optional<QString> origin)
{
    StudioNavSection s(Kind::sources);
    s.m_text = std::move(origin);
    return s;
}

// Nothing has two meanings here: another case, or the library showing all files. Check kind() to
// tell them apart.
std::optional<ResultGroupKind> StudioNavSection::libraryKind() const
{
    return m_kind == Kind::library ? m_group : std::nullopt;
}

// The case is tested first because m_window holds a value in every section; returning it directly
// would report `all` for a folder, say.
std::optional<StudioTimelineFilter> StudioNavSection::timelineWindow() const
{
    if (m_kind != Kind::timeline)
        return std::nullopt;
    return m_window;
}

std::optional<QUuid> StudioNavSection::binID() const
{
    if (m_kind != Kind::bin && m_kind != Kind::smartBin)
        return std::nullopt;
    return m_id;
}

std::optional<QString> StudioNavSection::folderPath() const
{
    return m_kind == Kind::folder ? m_text : std::nullopt;
}

std::optional<QString> StudioNavSection::tagName() const
{
    return m_kind == Kind::tag ? m_text : std::nullopt;
}

// As with libraryKind(), a sources section without an origin also reads as nothing.
std::optional<QString> StudioNavSection::sourceName() const
{
    return m_kind == Kind::sources ? m_text : std::nullopt;
}

std::optional<StaleCleanerTab> StudioNavSection::staleTab() const
{
    if (m_kind != Kind::staleAssets)
        return std::nullopt;
    return m_staleTab;
}

std::optional<SettingsTab> StudioNavSection::settingsTab() const
{
    if (m_kind != Kind::settings)
        return std::nullopt;
    return m_settingsTab;
}

// Built from raw texts rather than labels, so an id does not change with the language. It is
// coarser than equality: settings sections on two different tabs are unequal but share the id
// "settings", and staleAssets ignores its tab likewise.
QString StudioNavSection::pageID() const
{
    switch (m_kind) {
    case Kind::library: {
        const auto kind = libraryKind();
        return QStringLiteral("library-") + (kind ? ResultGroupKinds::toText(*kind) : QStringLiteral("all"));
    }
    case Kind::applications: return QStringLiteral("applications");
    case Kind::recent: return QStringLiteral("recent");
    // Dereferencing the reader's result relies on this branch: for its own case timelineWindow()
    // holds a value. The same goes for binID(), folderPath() and tagName() below, whose factories
    // always fill the field.
    case Kind::timeline: return QStringLiteral("timeline-") + StudioTimelineFilters::rawValue(*timelineWindow());
    case Kind::bin: return QStringLiteral("bin-") + uuidText(*binID());
    case Kind::smartBin: return QStringLiteral("smartBin-") + uuidText(*binID());
    case Kind::folder: return QStringLiteral("folder-") + *folderPath();
    case Kind::smartOrganizer: return QStringLiteral("smartOrganizer");
    case Kind::findDuplicates: return QStringLiteral("findDuplicates");
    case Kind::secretVault: return QStringLiteral("secretVault");
    case Kind::staleAssets: return QStringLiteral("staleAssets");
    case Kind::settings: return QStringLiteral("settings");
    case Kind::featureGuide: return QStringLiteral("featureGuide");
    case Kind::tag: return QStringLiteral("tag-") + *tagName();
    case Kind::momentStudio: return QStringLiteral("momentStudio");
    case Kind::sources: return QStringLiteral("sources-") + sourceName().value_or(QStringLiteral("all"));
    }
    return {};
}

bool StudioNavSection::isWorkflow() const
{
    switch (m_kind) {
    case Kind::staleAssets:
    case Kind::settings:
    case Kind::sources:
    case Kind::smartOrganizer:
    case Kind::findDuplicates:
    case Kind::secretVault:
    case Kind::featureGuide:
    case Kind::momentStudio:
        return true;
    // The file-listing pages end here, and so does any case added later until it is named above.
    default:
        return false;
    }
}

// Comparing unused fields is harmless because they hold the same initial values in every section
// of a case. A factory that set a foreign field would make matching pages unequal. A new payload
// field has to be added here too.
bool StudioNavSection::operator==(const StudioNavSection& other) const
{
    return m_kind == other.m_kind && m_group == other.m_group && m_window == other.m_window && m_id == other.m_id
        && m_text == other.m_text && m_staleTab == other.m_staleTab && m_settingsTab == other.m_settingsTab;
}

// Follows operator==: equal sections take the same branch and mix the same payload, so they hash
// alike, as hash containers require. Starting from the case number keeps a folder and a tag with
// the same text on different seeds.
std::size_t StudioNavSection::hash() const
{
    std::size_t seed = static_cast<std::size_t>(m_kind);
    switch (m_kind) {
    case Kind::library:
        // Mixes in whether a kind is present before the kind itself, so library() contributes a 0
        // and library(kind) a 1 followed by the hash of its text.
        combine(seed, m_group ? 1 : 0);
        if (m_group)
            combine(seed, qHash(ResultGroupKinds::toText(*m_group)));
        break;
    case Kind::timeline: combine(seed, qHash(StudioTimelineFilters::rawValue(m_window))); break;
    case Kind::bin:
    case Kind::smartBin: combine(seed, qHash(m_id)); break;
    case Kind::folder:
    case Kind::tag:
    case Kind::sources:
        combine(seed, m_text ? 1 : 0);
        if (m_text)
            combine(seed, qHash(*m_text));
        break;
    case Kind::staleAssets: combine(seed, qHash(StaleCleanerTabs::rawValue(m_staleTab))); break;
    case Kind::settings: combine(seed, qHash(SettingsTabs::rawValue(m_settingsTab))); break;
    // Cases without a payload hash to their bare number, for example 1 for applications and 2 for
    // recent. A new case with a payload would still satisfy equality here, but all its sections
    // would collide.
    default: break;
    }
    return seed;
}
