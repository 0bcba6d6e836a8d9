// SidebarSectionOrder: see SidebarSectionOrder.h.
#include "studio/sidebar/SidebarSectionOrder.h"

#include <QStringList>
#include <algorithm>

namespace SidebarSectionOrder {

// This list drives parsing as well as the standard order: fromRawValue searches it and ordered
// fills gaps from it. A new section has to be added here and in rawValue, or its stored name is
// dropped as unknown.
const std::vector<SidebarSection>& allSections()
{
    static const std::vector<SidebarSection> all = {SidebarSection::library, SidebarSection::collections,
                                                    SidebarSection::workflows, SidebarSection::locations,
                                                    SidebarSection::tags};
    return all;
}

QString rawValue(SidebarSection section)
{
    switch (section) {
    case SidebarSection::library: return QStringLiteral("library");
    case SidebarSection::collections: return QStringLiteral("collections");
    case SidebarSection::workflows: return QStringLiteral("workflows");
    case SidebarSection::locations: return QStringLiteral("locations");
    case SidebarSection::tags: return QStringLiteral("tags");
    }
    return {};
}

// Searches by way of rawValue, so reading and writing share one spelling. "tags" matches, while
// "Tags" and " tags" give none.
std::optional<SidebarSection> fromRawValue(const QString& piece)
{
    for (SidebarSection section : allSections())
        if (rawValue(section) == piece) return section;
    return std::nullopt;
}

QString title(SidebarSection section)
{
    switch (section) {
    case SidebarSection::library: return QStringLiteral("Library");
    case SidebarSection::collections: return QStringLiteral("Collections");
    case SidebarSection::workflows: return QStringLiteral("Workflows");
    case SidebarSection::locations: return QStringLiteral("Locations");
    case SidebarSection::tags: return QStringLiteral("Tags");
    }
    return {};
}

// Upper-cases the first letter of the stored name, so workflows gives "sidebarWorkflowsExpanded".
// Changing a raw value would therefore change this key too, and the fold saved under the old one
// would no longer be found. The indexing needs a non-empty name, which each of the five sections
// has.
QString expansionKey(SidebarSection section)
{
    QString name = rawValue(section);
    name[0] = name[0].toUpper();
    return QStringLiteral("sidebar%1Expanded").arg(name);
}

std::optional<QString> hideSettingKey(SidebarSection section)
{
    if (section == SidebarSection::workflows) return QStringLiteral("showSidebarWorkflows");
    if (section == SidebarSection::tags) return QStringLiteral("showSidebarTags");
    return std::nullopt;
}

// Works in three steps: keep known names at their first place, place collections, append the rest.
// For example, "tags,library,bogus,tags" is read as tags, library; collections goes in after
// library, then workflows and locations follow. The result is never empty.
std::vector<SidebarSection> ordered(const QString& stored)
{
    std::vector<SidebarSection> list;
    for (const QString& piece : stored.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const auto section = fromRawValue(piece);
            section && std::find(list.begin(), list.end(), *section) == list.end())
            list.push_back(*section);
    // A text that names no section at all (empty, garbled, wrong case) is
    // the standard order, not one led by the collections section.
    if (list.empty()) return allSections();
    // Captures the list by reference, so each check sees the sections inserted so far.
    auto contains = [&list](SidebarSection section) {
        return std::find(list.begin(), list.end(), section) != list.end();
    };
    // Has to run before the loop that appends missing sections, which would otherwise put
    // collections at the end instead of under the library.
    if (!contains(SidebarSection::collections)) {
        const auto library = std::find(list.begin(), list.end(), SidebarSection::library);
        if (library != list.end())
            list.insert(library + 1, SidebarSection::collections);
        else
            list.push_back(SidebarSection::collections);
    }
    for (SidebarSection section : allSections())
        if (!contains(section)) list.push_back(section);
    return list;
}

// Works on the completed order, so the text it returns names all five sections even when the
// stored one did not. Moving workflows by -1 in the standard order takes it from 2 to 1 and gives
// "library,workflows,collections,locations,tags".
std::optional<QString> moved(const QString& stored, SidebarSection section, int offset)
{
    std::vector<SidebarSection> list = ordered(stored);
    const auto found = std::find(list.begin(), list.end(), section);
    if (found == list.end()) return std::nullopt;
    const long from = long(found - list.begin());
    const long to = from + offset;
    // Checked before the list is touched; the erase and insert below rely on both indexes being in
    // range.
    if (to < 0 || to >= long(list.size())) return std::nullopt;
    list.erase(list.begin() + from);
    // The target counts places in the finished list, so it needs no correction after the erase.
    // Moving to 4 in a list of five inserts at the end of the remaining four.
    list.insert(list.begin() + to, section);
    QStringList names;
    for (SidebarSection entry : list) names.append(rawValue(entry));
    return names.join(QLatin1Char(','));
}

// Taking the front is valid because ordered never returns an empty list. The answer agrees with
// moved, which gives none for an offset of -1 on the first section.
bool canMoveUp(const QString& stored, SidebarSection section)
{
    const std::vector<SidebarSection> list = ordered(stored);
    return list.front() != section;
}

bool canMoveDown(const QString& stored, SidebarSection section)
{
    const std::vector<SidebarSection> list = ordered(stored);
    return list.back() != section;
}

} // namespace SidebarSectionOrder
