// View mode names, symbols and shortcuts.
#include "components/StudioViewMode.h"

#include "components/StringTable.h"

namespace StudioViewModes {

QString rawValue(StudioViewMode mode) {
    switch (mode) {
    case StudioViewMode::grid: return QStringLiteral("Grid");
    case StudioViewMode::list: return QStringLiteral("List");
    case StudioViewMode::columns: return QStringLiteral("Columns");
    case StudioViewMode::gallery: return QStringLiteral("Gallery");
    }
    return {};
}

QString symbol(StudioViewMode mode) {
    switch (mode) {
    case StudioViewMode::grid: return QStringLiteral("square.grid.2x2");
    case StudioViewMode::list: return QStringLiteral("list.bullet");
    case StudioViewMode::columns: return QStringLiteral("rectangle.split.3x1");
    case StudioViewMode::gallery: return QStringLiteral("rectangle.bottomthird.inset.filled");
    }
    return {};
}

QString shortcut(StudioViewMode mode) {
    switch (mode) {
    case StudioViewMode::grid: return QStringLiteral("⌃⌘1");
    case StudioViewMode::list: return QStringLiteral("⌃⌘2");
    case StudioViewMode::columns: return QStringLiteral("⌃⌘3");
    case StudioViewMode::gallery: return QStringLiteral("⌃⌘4");
    }
    return {};
}

QString tooltip(StudioViewMode mode) {
    return StringTable::localized(rawValue(mode)) + QStringLiteral(" (") + StringTable::localized(shortcut(mode))
         + u')';
}

QString accessibleName(StudioViewMode mode) {
    return StringTable::localized(rawValue(mode)) + StringTable::localized(QStringLiteral(" view"));
}

} // namespace StudioViewModes
