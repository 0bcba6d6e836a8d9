// CollectionBinRules: see CollectionBinRules.h.
#include "studio/canvas/CollectionBinRules.h"

#include "collections/CollectionsStore.h"
#include "components/Formatters.h"
#include "components/StringTable.h"

namespace CollectionBinRules {

Page page(bool collectionExists, bool hasRows, StudioViewMode mode)
{
    if (!collectionExists) return Page::missing;
    if (!hasRows) return Page::empty;
    switch (mode) {
    case StudioViewMode::list: return Page::list;
    case StudioViewMode::columns: return Page::columns;
    case StudioViewMode::grid:
    case StudioViewMode::gallery: return Page::grid;
    }
    return Page::grid;
}

bool hasActiveFilter(const QString& query)
{
    for (const QChar c : query)
        if (c != u' ' && c != u'\t') return true;
    return false;
}

Placeholder missingCollection()
{
    return {QStringLiteral("folder.badge.questionmark"), say("Collection Not Found"),
            say("This collection may have been removed or renamed."), say("Return to Library")};
}

Placeholder emptyCollection(const QString& binName, bool hasActiveFilter)
{
    if (hasActiveFilter)
        return {QStringLiteral("line.3.horizontal.decrease.circle"),
                says("No matching files in \u201C%@\u201D", {binName}), say("Try a different search query."),
                std::nullopt};
    return {QStringLiteral("rectangle.stack"), says("\u201C%@\u201D is empty", {binName}),
            say("Find a file, then use its menu to save it to this collection."), std::nullopt};
}

QString storedCount(qint64 count, const QLocale& locale)
{
    return locale.toString(count);
}

QString shownCount(qint64 count, const QLocale& locale)
{
    return count == 1 ? say("1 item") : says("%@ items", {locale.toString(count)});
}

std::optional<QString> sizeText(qint64 bytes)
{
    if (bytes < 1) return std::nullopt;
    return Formatters::byteCount(bytes);
}

std::optional<QUuid> itemToRemove(const ProjectCollection& collection, const ResultRow& row)
{
    const QUuid rowID = QUuid::fromString(row.id);
    if (!rowID.isNull())
        for (const CollectionItem& item : collection.items)
            if (item.id == rowID) return item.id;
    for (const CollectionItem& item : collection.items)
        if (CollectionsStore::matches(item, row)) return item.id;
    return std::nullopt;
}

} // namespace CollectionBinRules
