/*
 * Maps each category to its stored text, its title and its icon name, and reads the stored text
 * back. A title can be reworded freely, while a changed stored text makes values saved earlier
 * unreadable.
 */
#include "tags/SourceCategory.h"

QString toText(SourceCategory category) {
    switch (category) {
    case SourceCategory::all: return QStringLiteral("all");
    case SourceCategory::web: return QStringLiteral("web");
    case SourceCategory::messaging: return QStringLiteral("messaging");
    case SourceCategory::local: return QStringLiteral("local");
    case SourceCategory::other: return QStringLiteral("other");
    }
    // Reached only by a value outside the enum; as the switch has no default label, compilers can
    // warn when a new category lacks a case.
    return {};
}

template <> std::optional<SourceCategory> fromText<SourceCategory>(QStringView text) {
    // Searching through toText keeps both directions in step. The match is exact, so "Web" gives
    // none.
    for (const SourceCategory category : SourceCategories::allCases)
        if (toText(category) == text) return category;
    return std::nullopt;
}

namespace SourceCategories {

QString title(SourceCategory category) {
    switch (category) {
    case SourceCategory::all: return QStringLiteral("All Sources");
    case SourceCategory::web: return QStringLiteral("Web Downloads");
    case SourceCategory::messaging: return QStringLiteral("Transfers & Messaging");
    case SourceCategory::local: return QStringLiteral("Local & System");
    case SourceCategory::other: return QStringLiteral("Other");
    }
    return {};
}

QString icon(SourceCategory category) {
    switch (category) {
    case SourceCategory::all: return QStringLiteral("square.grid.2x2");
    case SourceCategory::web: return QStringLiteral("globe");
    case SourceCategory::messaging: return QStringLiteral("paperplane.fill");
    case SourceCategory::local: return QStringLiteral("macbook");
    case SourceCategory::other: return QStringLiteral("tray.full.fill");
    }
    return {};
}

} // namespace SourceCategories
