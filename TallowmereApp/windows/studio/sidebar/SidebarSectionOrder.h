// The sidebar's five sections and the rules of their stored order: reading
// the comma-separated text the user's moves leave under
// "studioSidebarSectionOrder" (unknown pieces dropped, a missing collections
// entry placed under the library, missing sections appended), moving one
// section a place up or down, resetting, and which sections can be hidden.
// Pure functions; the frame calls them each time it lays its sections out
// and each time a header's menu is opened.
#pragma once

#include <QString>
#include <optional>
#include <vector>

enum class SidebarSection { library, collections, workflows, locations, tags };

namespace SidebarSectionOrder {

inline const QString orderKey = QStringLiteral("studioSidebarSectionOrder");
inline const QString defaultOrderText = QStringLiteral("library,collections,workflows,locations,tags");
// What "Reset Sections Order" stores: the collections entry is left to the
// parsing rule, which puts it right after the library.
inline const QString resetOrderText = QStringLiteral("library,workflows,locations,tags");

// Every section in declaration order.
const std::vector<SidebarSection>& allSections();
QString rawValue(SidebarSection section);
// Exact, case-sensitive match of a stored piece; no trimming.
std::optional<SidebarSection> fromRawValue(const QString& piece);
// The English title, the key of its localised text.
QString title(SidebarSection section);
// The user-defaults key of the section's fold ("sidebarLibraryExpanded", ...).
QString expansionKey(SidebarSection section);
// The settings key written when the section is hidden, for the two sections
// that can be hidden (workflows and tags); none for the others.
std::optional<QString> hideSettingKey(SidebarSection section);

// The complete order for a stored text: every section exactly once. A
// text naming no section gives the standard order. A
// section the text names twice keeps its first place, so the layout, the
// menus' enablement and a move all see the same list (and a move stores a
// text without the repeat).
std::vector<SidebarSection> ordered(const QString& stored);
// The text to store after moving `section` by `offset` places within the
// complete order; none when the section is absent or the target lies outside
// the list (nothing changes then).
std::optional<QString> moved(const QString& stored, SidebarSection section, int offset);
// Whether the header's "Move Section Up" / "Move Section Down" are enabled.
bool canMoveUp(const QString& stored, SidebarSection section);
bool canMoveDown(const QString& stored, SidebarSection section);

} // namespace SidebarSectionOrder
