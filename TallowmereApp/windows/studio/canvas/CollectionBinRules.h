// The decisions of the collection page, kept apart from its widgets: which
// page shows (missing, empty, list, columns, cards), the placeholder texts,
// the counts of the column view and which stored item a card's "Remove from
// Collection" takes out. Pure.
#pragma once

#include "collections/CollectionRecords.h"
#include "components/ResultRow.h"
#include "components/StudioViewMode.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace CollectionBinRules {

enum class Page { missing, empty, list, columns, grid };

// No collection: missing; no rows: empty whatever the view mode; gallery
// shows the cards like the grid.
Page page(bool collectionExists, bool hasRows, StudioViewMode mode);

// A query filters the collection when it holds more than spaces and tabs
// (a line break alone still counts as text).
bool hasActiveFilter(const QString& query);

struct Placeholder {
    QString symbol;
    QString title;
    QString message;
    std::optional<QString> actionTitle;
};
Placeholder missingCollection();
Placeholder emptyCollection(const QString& binName, bool hasActiveFilter);

// The collections column's number: the stored count, hidden items included.
QString storedCount(qint64 count, const QLocale& locale = QLocale());
// The file column's header: the rows shown. "1 item", "12 items".
QString shownCount(qint64 count, const QLocale& locale = QLocale());
// The size beside a file, none below one byte.
std::optional<QString> sizeText(qint64 bytes);

// The stored item a card stands for: the item whose id the row carries,
// else the first (in stored order) with the row's path, moment and page.
// None when nothing matches.
std::optional<QUuid> itemToRemove(const ProjectCollection& collection, const ResultRow& row);

} // namespace CollectionBinRules
