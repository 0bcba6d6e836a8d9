// View mode names, symbols and shortcuts; the keys come from CommandKeys.
#include "components/StudioViewMode.h"

#include "components/CommandKeys.h"
#include "components/StringTable.h"

namespace StudioViewModes {

// Maps each view mode to fixed strings and builds the texts the user sees from them. The raw value
// doubles as the string-table key, and the command identifier is what the shortcut is looked up
// by, so the tooltip and the accessible name follow from those two. Nothing is stored here, so the
// functions may be called in any order.
QString rawValue(StudioViewMode mode) {
    switch (mode) {
    case StudioViewMode::grid: return QStringLiteral("Grid");
    case StudioViewMode::list: return QStringLiteral("List");
    case StudioViewMode::columns: return QStringLiteral("Columns");
    case StudioViewMode::gallery: return QStringLiteral("Gallery");
    }
    // Reached only by a value outside the four enumerators; it gives a null string.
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

QString commandID(StudioViewMode mode) {
    switch (mode) {
    case StudioViewMode::grid: return QStringLiteral("view.grid");
    case StudioViewMode::list: return QStringLiteral("view.list");
    case StudioViewMode::columns: return QStringLiteral("view.columns");
    case StudioViewMode::gallery: return QStringLiteral("view.gallery");
    }
    return {};
}

QString shortcut(StudioViewMode mode) { return CommandKeys::text(commandID(mode)); }

QString tooltip(StudioViewMode mode) {
    const QString title = StringTable::localized(rawValue(mode));
    const QString key = shortcut(mode);
    // A command without a key shows its title alone, so no empty parentheses appear.
    return key.isEmpty() ? title : title + QStringLiteral(" (") + key + u')';
}

QString accessibleName(StudioViewMode mode) {
    // The second key brings its own leading blank, so the parts join directly.
    return StringTable::localized(rawValue(mode)) + StringTable::localized(QStringLiteral(" view"));
}

} // namespace StudioViewModes
